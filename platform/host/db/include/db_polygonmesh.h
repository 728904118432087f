/* db_polygonmesh.h - the host's polygon mesh: a grid of M by N vertices, open or closed in
 * each direction, of the simple type or a surface type (quadratic, cubic, Bezier). The mesh
 * owns the vertices appended to it. */
#pragma once

#include <memory>

#include "db_meshvertex.h"

namespace ovdb {
class MeshVertices;
}

namespace AcDb {
enum PolyMeshType {
    kSimpleMesh = 0,
    kQuadSurfaceMesh = 5,
    kCubicSurfaceMesh = 6,
    kBezierSurfaceMesh = 8,
};
} // namespace AcDb

class OV_HOST_API AcDbPolygonMesh : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbPolygonMesh);
    /* A simple mesh of size 0 by 0, open in both directions, without vertices. */
    AcDbPolygonMesh();
    ~AcDbPolygonMesh() override;

    AcDb::PolyMeshType polyMeshType() const;
    /* One of the four types (eInvalidInput otherwise, type unchanged). */
    Acad::ErrorStatus setPolyMeshType(AcDb::PolyMeshType type);
    Adesk::Int16 mSize() const;
    Adesk::Int16 nSize() const;
    /* Sizes of 0 to 256 (eInvalidInput otherwise, size unchanged). */
    Acad::ErrorStatus setMSize(Adesk::Int16 size);
    Acad::ErrorStatus setNSize(Adesk::Int16 size);
    bool isMClosed() const;
    bool isNClosed() const;
    Acad::ErrorStatus makeMClosed();
    Acad::ErrorStatus makeMOpen();
    Acad::ErrorStatus makeNClosed();
    Acad::ErrorStatus makeNOpen();

    /* Takes the vertex: the mesh owns it from now on (the caller may still close it, which
     * does nothing to a vertex in no database) and gives it its properties.
     * eNullObjectPointer, eAlreadyInDb for a vertex in a database, or eInvalidInput when the
     * mesh already has M x N vertices (the caller keeps the vertex then). */
    Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* vertex);
    /* The vertices in the order appended: row after row (M rows of N). */
    int numVertices() const;
    /* The vertex at an index, kept by the mesh; null outside 0 to numVertices() - 1. */
    const AcDbPolygonMeshVertex* vertexAt(int index) const;

    /* worldDraw: draws the grid as a mesh (a closed direction repeats its first row or column). A
     * mesh without its M x N vertices draws nothing. Grips and stretch points are the vertices. */
    OVDB_ENTITY_OVERRIDES

    /* Filing after the entity part: DWG type, sizes, closed flags, kept flags, smooth-surface
     * densities (drawing files before the format's kDxfRoundTripGroups have neither)
     * and the vertices; DXF 100 "AcDbPolygonMesh", 66 1, 10 (0,0,0), 70 flags (16 mesh, 1
     * closed in M, 32 closed in N; 4 smooth surface fitted and 128 linetype generation as
     * read), 71 M size, 72 N size, 73 M and 74 N smooth-surface density (when not 0), 75 type. The
     * DXF vertices are records of their own (VERTEX), which the drawing file writes after the
     * mesh's through vertexAt and reads back with appendVertex. The readers refuse sizes outside 0
     * to 256, an unknown type, and more vertices than M x N. */
    OVDB_FILING_OVERRIDES

private:
    AcDb::PolyMeshType m_type = AcDb::kSimpleMesh;
    Adesk::Int16 m_mSize = 0;
    Adesk::Int16 m_nSize = 0;
    bool m_mClosed = false;
    bool m_nClosed = false;
    Adesk::Int16 m_keptFlags = 0; // the DXF flags read that no other field models
    Adesk::Int16 m_mDensity = 0;  // the smooth-surface densities, as read
    Adesk::Int16 m_nDensity = 0;
    std::unique_ptr<ovdb::MeshVertices> m_vertices;
};
