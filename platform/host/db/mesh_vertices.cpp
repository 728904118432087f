/* mesh_vertices.cpp - the vertex list of the host's meshes. */
#include "mesh_vertices.h"

namespace ovdb {

// The caller hands over the vertex; it gets the mesh's id as owner and the mesh's properties, then
// goes to the end, so a vertex's index is also its grip index.
void MeshVertices::append(const AcDbEntity* mesh, OvDbMeshVertex* vertex) {
    vertex->setOwnerId(mesh->objectId());
    vertex->setPropertiesFrom(mesh);
    m_items.emplace_back(vertex);
}

Acad::ErrorStatus MeshVertices::transformBy(const AcGeMatrix3d& transform) {
    Acad::ErrorStatus result = Acad::eOk;
    for (const std::unique_ptr<OvDbMeshVertex>& vertex : m_items) {
        Acad::ErrorStatus status = vertex->transformBy(transform);
        // Only the first error is kept: statuses eOk, A, B give A, yet every vertex is still
        // transformed.
        if (result == Acad::eOk)
            result = status;
    }
    return result;
}

Acad::ErrorStatus MeshVertices::getExtents(AcDbExtents& extents) const {
    AcDbExtents box;
    for (const std::unique_ptr<OvDbMeshVertex>& vertex : m_items)
        box.addPoint(vertex->position());
    // An empty list leaves the box empty, so this returns eInvalidExtents and the extents are not
    // touched.
    if (box.isEmpty())
        return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

void MeshVertices::appendGripPoints(AcGePoint3dArray& points) const {
    for (const std::unique_ptr<OvDbMeshVertex>& vertex : m_items)
        points.append(vertex->position());
}

void MeshVertices::moveGripPoints(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    for (int i = 0; i < indices.length(); ++i) {
        // Negative indices and those past the end are skipped silently; an index given twice moves
        // its vertex twice.
        if (indices[i] >= 0 && (size_t)indices[i] < m_items.size()) {
            OvDbMeshVertex* vertex = m_items[indices[i]].get();
            vertex->setPosition(vertex->position() + offset);
        }
    }
}

Acad::ErrorStatus MeshVertices::dwgOut(AcDbDwgFiler* filer) const {
    // The count goes first so dwgIn knows how many vertices follow; a vertex that fails to write
    // stops the loop, and the filer status reports it.
    filer->writeUInt32((Adesk::UInt32)m_items.size());
    for (const std::unique_ptr<OvDbMeshVertex>& vertex : m_items) {
        if (ovdb_dwgOutObject(filer, vertex.get()) != Acad::eOk)
            break;
    }
    return filer->filerStatus();
}

Acad::ErrorStatus MeshVertices::dwgIn(AcDbDwgFiler* filer, AcRxClass* first, AcRxClass* second) {
    Adesk::UInt32 count = 0;
    // The count comes from the file, so it is checked against the data left, at 8 per vertex,
    // before it sizes the reserve below.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, 8))
        return filer->filerStatus();
    // Vertices go into a local list; on an early return that list deletes the ones already read,
    // and m_items is swapped only after all of them have been read.
    List items;
    items.reserve(count);
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbObject* object = nullptr;
        Acad::ErrorStatus status = ovdb_dwgInObject(filer, object);
        if (status != Acad::eOk)
            return status;
        // The object must derive from first or, when it is given, from second; any other class is
        // deleted and marks the filer eDwgCorrupt.
        if (!object->isA()->isDerivedFrom(first) &&
            (second == nullptr || !object->isA()->isDerivedFrom(second))) {
            delete object;
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return Acad::eDwgCorrupt;
        }
        items.emplace_back(static_cast<OvDbMeshVertex*>(object));
    }
    m_items.swap(items);
    return Acad::eOk;
}

} // namespace ovdb
