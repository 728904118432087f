/* mesh_vertices.h - the vertex list a mesh owns: appending, transforming, the box of the
 * positions and binary filing, shared by the polygon mesh and the polyface mesh. */
#pragma once

#include <memory>
#include <vector>

#include "db_filer.h"
#include "db_meshvertex.h"

namespace ovdb {

class MeshVertices {
public:
    typedef std::vector<std::unique_ptr<OvDbMeshVertex>> List;

    const List& items() const { return m_items; }
    size_t size() const { return m_items.size(); }
    /* Takes the vertex (the list owns it from now on): the mesh becomes its owner and
     * gives it its properties. */
    void append(const AcDbEntity* mesh, OvDbMeshVertex* vertex);
    /* Transforms every vertex; the first failure is answered (later ones still run). */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform);
    /* The box of every vertex's position: eInvalidExtents (extents unchanged) for none. */
    Acad::ErrorStatus getExtents(AcDbExtents& extents) const;
    /* The grips of a mesh: one at each vertex, in order. */
    void appendGripPoints(AcGePoint3dArray& points) const;
    /* Moves the vertices at the indices by offset; indices outside the list are passed over. */
    void moveGripPoints(const AcDbIntArray& indices, const AcGeVector3d& offset);

    /* Binary filing: the count, then each vertex's class name and fields. The reader
     * refuses a count the data cannot hold and a vertex of a class other than the ones
     * accepted (eDwgCorrupt); the list is replaced only when all vertices were read. */
    Acad::ErrorStatus dwgOut(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer, AcRxClass* first, AcRxClass* second = nullptr);

private:
    List m_items;
};

} // namespace ovdb
