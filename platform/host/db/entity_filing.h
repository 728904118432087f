/* entity_filing.h - DXF reading shared by the host's entity classes: the groups of one
 * subclass, taken in any order. */
#pragma once

#include "db_dxffiler.h"

namespace ovdb {

/* Hands each next item to take(item), which answers false for a group that is not its own:
 * that item is pushed back for whoever reads on. Answers the filer's status (take reports
 * bad values with setError). */
template <class Take> Acad::ErrorStatus dxfInGroups(AcDbDxfFiler* filer, Take take) {
    resbuf item;
    while (filer->filerStatus() == Acad::eOk && filer->readItem(&item) == Acad::eOk) {
        if (!take(item)) {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}

/* Reads the groups of one subclass: its 100 marker must come next (eBadDxfSequence with a
 * message otherwise), then its groups as dxfInGroups takes them. */
template <class Take>
Acad::ErrorStatus dxfInSubclass(AcDbDxfFiler* filer, const TCHAR* subclass, Take take) {
    if (!filer->atSubclassData(subclass)) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass %s"), subclass);
        return Acad::eBadDxfSequence;
    }
    return dxfInGroups(filer, take);
}

} // namespace ovdb
