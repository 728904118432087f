/* db_meshvertex.h - the vertices of the host's meshes: polygon-mesh vertices, polyface-mesh
 * vertices and polyface face records. A mesh owns the vertices appended to it; they are
 * entities in no database of their own and are filed with their mesh. */
#pragma once

#include "db_vertex.h"
#include "db_entity_parts.h"

/* A mesh vertex at one position. DWG position, then the flags by which those read differ
 * from the class's (drawing files before the format's kVertexFlagsAsRead have none); DXF
 * (after 100 "AcDbVertex"): the class's own marker, 10 position and 70 flags as read (the
 * class's for a vertex made here). */
class OV_HOST_API OvDbMeshVertex : public AcDbVertex, public ovdb::Positioned<OvDbMeshVertex> {
public:
    OV_RX_DECLARE_MEMBERS(OvDbMeshVertex);
    ~OvDbMeshVertex() override;

    /* position and setPosition: ovdb::Positioned. */

    /* Moves the position (and the extended data). */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;

    OVDB_FILING_OVERRIDES

protected:
    explicit OvDbMeshVertex(const AcGePoint3d& position = AcGePoint3d::kOrigin);
    /* The class's subclass marker and its DXF vertex flags (group 70). */
    virtual const TCHAR* subclassMarker() const = 0;
    virtual Adesk::Int16 vertexFlags() const = 0;

private:
    // The DXF flags read that differ from the class's (vertexFlags() ^ the flags read), but
    // for those of the kind of vertex, which are always the class's.
    Adesk::Int16 m_otherFlags = 0;
};

/* A vertex of a polygon mesh (DXF flags 64). */
class OV_HOST_API AcDbPolygonMeshVertex : public OvDbMeshVertex {
public:
    OV_RX_DECLARE_MEMBERS(AcDbPolygonMeshVertex);
    AcDbPolygonMeshVertex();
    explicit AcDbPolygonMeshVertex(const AcGePoint3d& position);
    ~AcDbPolygonMeshVertex() override;

protected:
    const TCHAR* subclassMarker() const override { return _T("AcDbPolygonMeshVertex"); }
    Adesk::Int16 vertexFlags() const override { return 64; }
};

/* A vertex of a polyface mesh (DXF flags 192). */
class OV_HOST_API AcDbPolyFaceMeshVertex : public OvDbMeshVertex {
public:
    OV_RX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex);
    AcDbPolyFaceMeshVertex();
    explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position);
    ~AcDbPolyFaceMeshVertex() override;

protected:
    const TCHAR* subclassMarker() const override { return _T("AcDbPolyFaceMeshVertex"); }
    Adesk::Int16 vertexFlags() const override { return 192; }
};

/* One face of a polyface mesh: up to four 1-based vertex numbers; a negative number makes
 * the edge that starts at that vertex invisible, 0 marks a missing fourth vertex. DXF: 100
 * "AcDbFaceRecord", 10 (0,0,0), 70 128, 71 to 74 the numbers (74 only when not 0). */
class OV_HOST_API AcDbFaceRecord : public OvDbMeshVertex {
public:
    OV_RX_DECLARE_MEMBERS(AcDbFaceRecord);
    AcDbFaceRecord();
    AcDbFaceRecord(Adesk::Int16 first, Adesk::Int16 second, Adesk::Int16 third,
                   Adesk::Int16 fourth = 0);
    ~AcDbFaceRecord() override;

    /* The signed number of corner 0 to 3: eOk, or eInvalidInput (value unchanged). */
    Acad::ErrorStatus getVertexAt(Adesk::UInt16 corner, Adesk::Int16& number) const;
    Acad::ErrorStatus setVertexAt(Adesk::UInt16 corner, Adesk::Int16 number);
    /* The edge from a corner to the next: eOk and the answer, or eInvalidInput. */
    Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 corner, bool& visible) const;
    Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 corner);
    Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 corner);

    /* A face record has no position of its own: a transform leaves it as it is. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    OVDB_FILING_OVERRIDES

protected:
    const TCHAR* subclassMarker() const override { return _T("AcDbFaceRecord"); }
    Adesk::Int16 vertexFlags() const override { return 128; }

private:
    Adesk::Int16 m_numbers[4] = {0, 0, 0, 0};
};
