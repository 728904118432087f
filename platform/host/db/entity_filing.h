/* entity_filing.h - filing shared by the host's entity classes: the DXF groups of one
 * subclass, taken in any order, and the counted vertex lists of the polylines. */
#pragma once

#include <vector>

#include "db_dxffiler.h"
#include "db_filer.h"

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

/* Reads count vertices of the class Vertex, each with its own dwgInFields. The count is
 * refused first when the data left cannot hold that many points. On any failure every
 * vertex read is deleted and the filer's status answered, out unchanged; on success out
 * receives the new vertices (the caller owns them). */
template <class Vertex>
Acad::ErrorStatus dwgInVertices(AcDbDwgFiler* filer, Adesk::UInt32 count,
                                std::vector<Vertex*>& out) {
    if (!filer->hasRoomFor(count, 3 * sizeof(double)))
        return filer->filerStatus();
    std::vector<Vertex*> vertices;
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        auto* vertex = new Vertex;
        vertices.push_back(vertex);
        if (vertex->dwgInFields(filer) != Acad::eOk)
            break;
    }
    if (filer->filerStatus() != Acad::eOk) {
        for (Vertex* vertex : vertices)
            delete vertex;
        return filer->filerStatus();
    }
    out = vertices;
    return Acad::eOk;
}

} // namespace ovdb
