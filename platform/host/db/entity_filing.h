/* entity_filing.h - filing shared by the host's entity classes: the DXF groups of one
 * subclass, taken in any order, and the vertex lists the polylines own and file counted. */
#pragma once

#include <initializer_list>
#include <vector>

#include "db_dxffiler.h"
#include "db_entity.h"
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

/* A group of a record that the DXF reference lists and a writer may give at its default value,
 * where the class has no use for it. */
struct ListedDefault {
    int code;
    double value;
};

/* Whether the item is one of the listed groups at its default: such a group is read over. */
inline bool isListedDefault(const resbuf& item, std::initializer_list<ListedDefault> listed) {
    for (const ListedDefault& group : listed) {
        if (item.restype != group.code)
            continue;
        switch (acutGroupCodeType(item.restype)) {
        case RTREAL:
            return item.resval.rreal == group.value;
        case RTSHORT:
            return item.resval.rint == group.value;
        default:
            return false;
        }
    }
    return false;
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

/* The DXF flags (group 70) of the 2D and 3D polylines: closed, curve fitted (curve-fit
 * vertices added), spline fitted; and the curve type (group 75) of a quadratic fit. */
const Adesk::Int16 kPolylineClosed = 1;
const Adesk::Int16 kPolylineCurveFit = 2;
const Adesk::Int16 kPolylineSplineFit = 4;
const Adesk::Int16 kQuadraticCurve = 5;
/* The linetype pattern runs on through the vertices. */
const Adesk::Int16 kPolylineLinetypeGeneration = 128;
/* The DXF flags of polylines kept as read where no other field of theirs models them (the
 * spline-fit flag of a quadratic fit is its type). */
const Adesk::Int16 kPolylineKeptFlags =
    kPolylineLinetypeGeneration | kPolylineCurveFit | kPolylineSplineFit;

/* The flags of a polyline: others (the 3D polyline's own flag) with the closed and spline fit
 * flags. */
inline Adesk::Int16 polylineFlags(Adesk::Int16 others, bool closed, bool quadratic) {
    Adesk::Int16 flags = others;
    if (closed)
        flags |= kPolylineClosed;
    if (quadratic)
        flags |= kPolylineSplineFit;
    return flags;
}
/* Whether a polyline's DXF flags and curve type make it a quadratic fit. */
inline bool isQuadraticPolyline(Adesk::Int16 flags, Adesk::Int16 curve) {
    return (flags & kPolylineSplineFit) != 0 && curve == kQuadraticCurve;
}

/* Deletes the vertices a polyline owns and empties its list. */
template <class Vertex> void deleteVertices(std::vector<Vertex*>& vertices) {
    for (Vertex* vertex : vertices)
        delete vertex;
    vertices.clear();
}

/* Takes a vertex into a polyline's list: eInvalidInput for none or for one already in a
 * database; else asserts write on the polyline, gives the vertex the polyline's properties
 * and appends it (the polyline owns it from now on). */
template <class Vertex>
Acad::ErrorStatus appendVertex(AcDbEntity* polyline, std::vector<Vertex*>& vertices,
                               Vertex* vertex) {
    if (vertex == nullptr || !vertex->objectId().isNull())
        return Acad::eInvalidInput;
    polyline->assertWriteEnabled();
    vertex->setPropertiesFrom(polyline);
    vertices.push_back(vertex);
    return Acad::eOk;
}

/* The vertex at index (null outside the list), handed out with the polyline's present
 * properties. Asserts read on the polyline. */
template <class Vertex>
const Vertex* vertexAt(const AcDbEntity* polyline, const std::vector<Vertex*>& vertices,
                       int index) {
    polyline->assertReadEnabled();
    if (index < 0 || index >= (int)vertices.size())
        return nullptr;
    vertices[index]->setPropertiesFrom(polyline);
    return vertices[index];
}

/* Writes the count, then each vertex with the polyline's properties and its own
 * dwgOutFields (stopping at the first failure). Answers the filer's status. */
template <class Vertex>
Acad::ErrorStatus dwgOutVertices(const AcDbEntity* polyline, AcDbDwgFiler* filer,
                                 const std::vector<Vertex*>& vertices) {
    filer->writeUInt32((Adesk::UInt32)vertices.size());
    for (Vertex* vertex : vertices) {
        vertex->setPropertiesFrom(polyline);
        if (vertex->dwgOutFields(filer) != Acad::eOk)
            break;
    }
    return filer->filerStatus();
}

/* Reads count vertices of the class Vertex, each with its own dwgInFields. The count is
 * refused first when the data left cannot hold that many points. On any failure every
 * vertex read is deleted and the filer's status answered, out unchanged; on success the
 * vertices out held are deleted and out receives the new ones. */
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
    deleteVertices(out);
    out = vertices;
    return Acad::eOk;
}

/* The end of a polyline's DWG record: the vertex count, then the vertices as dwgInVertices
 * reads them. A polyline type that is not good (knownType false) makes the record corrupt
 * (eDwgCorrupt) before any vertex is read. Answers the filer's status; out changes only on
 * success. */
template <class Vertex>
Acad::ErrorStatus dwgInPolylineVertices(AcDbDwgFiler* filer, bool knownType,
                                        std::vector<Vertex*>& out) {
    Adesk::UInt32 count = 0;
    if (filer->readUInt32(&count) != Acad::eOk)
        return filer->filerStatus();
    if (!knownType) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    return dwgInVertices(filer, count, out);
}

} // namespace ovdb
