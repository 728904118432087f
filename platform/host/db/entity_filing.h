/* entity_filing.h - filing and listing shared by the host's entity classes: the groups of
 * one subclass taken in any order, points and normals out of filer items, list lines. */
#pragma once

#include "AcGePoint3d.h"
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

/* The point or vector of a point-valued item. */
inline AcGePoint3d pointOf(const resbuf& item) {
    return AcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}
inline AcGeVector3d vectorOf(const resbuf& item) {
    return AcGeVector3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

/* Takes a normal from a DXF item as its unit vector; a zero normal sets eBadDxfSequence on
 * the filer ("zero normal of <what>") and leaves normal unchanged. */
void takeDxfNormal(AcDbDxfFiler* filer, const resbuf& item, AcGeVector3d& normal,
                   const TCHAR* what);

/* Reads a vector that must not be zero, as its unit vector; a zero one sets eDwgCorrupt on
 * the filer. Answers the filer's status (normal unchanged on failure). */
Acad::ErrorStatus readDwgNormal(AcDbDwgFiler* filer, AcGeVector3d& normal);

/* Prints one line of an entity listing: the label right-aligned after the indentation,
 * then the point's coordinates. */
void listPoint(const TCHAR* label, const AcGePoint3d& point);
/* Prints one line of an entity listing: the label, then the value with four decimals. */
void listValue(const TCHAR* label, double value);

} // namespace ovdb
