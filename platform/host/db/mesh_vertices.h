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
    /* Adds the positions of the vertices of the class (all when null) to the box. */
    void addPositions(AcDbExtents& box, AcRxClass* only = nullptr) const;

    /* Binary filing: the count, then each vertex's class name and fields. The reader
     * refuses a count the data cannot hold and a vertex of a class other than the ones
     * accepted (eDwgCorrupt); the list is replaced only when all vertices were read. */
    Acad::ErrorStatus dwgOut(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer, AcRxClass* first, AcRxClass* second = nullptr);

private:
    List m_items;
};

} // namespace ovdb
