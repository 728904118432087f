/* db_polyfacemesh.h - the host's polyface mesh: a list of vertices and a list of face
 * records over them (1-based numbers, negative for an invisible edge). The mesh owns the
 * vertices and face records appended to it. */
#pragma once

#include <memory>

#include "db_meshvertex.h"

namespace ovdb {
class MeshVertices;
}

class OV_HOST_API AcDbPolyFaceMesh : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbPolyFaceMesh);
    AcDbPolyFaceMesh();
    ~AcDbPolyFaceMesh() override;

    /* Take the vertex or face record: the mesh owns it from now on (closing it afterwards
     * does nothing to an object in no database) and gives it its properties.
     * eNullObjectPointer, eAlreadyInDb for one in a database, eInvalidInput beyond 32,767
     * vertices or faces (the caller keeps it then). */
    Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* vertex);
    Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* face);
    Adesk::Int16 numVertices() const;
    Adesk::Int16 numFaces() const;
    /* The vertices and faces in the order appended, kept by the mesh; null outside the
     * lists. The DXF vertex records follow the mesh's in that order: vertices, then faces. */
    const AcDbPolyFaceMeshVertex* vertexAt(int index) const;
    const AcDbFaceRecord* faceAt(int index) const;

    /* worldDraw: draws the faces as one shell; an edge whose starting number is negative is
     * invisible. Faces with a number of 0 among their first three corners or a number beyond the
     * vertices are left out. Grips and stretch points are the vertices. */
    OVDB_ENTITY_OVERRIDES

    /* Filing after the entity part: DWG the vertices and faces; DXF 100 "AcDbPolyFaceMesh", 66 1,
     * 10 (0,0,0), 70 64, 71 vertex count, 72 face count. The vertices and faces are DXF records of
     * their own (VERTEX), written and read through vertexAt, faceAt, appendVertex and
     * appendFaceRecord. */
    OVDB_FILING_OVERRIDES

private:
    std::unique_ptr<ovdb::MeshVertices> m_vertices;
    std::unique_ptr<ovdb::MeshVertices> m_faces;
};
