/* db_vertex.h - the vertices of the host's 2D and 3D polylines. A polyline owns its
 * vertices (appendVertex); each is an entity of its own for the DXF file, where the VERTEX
 * records follow their POLYLINE record. */
#pragma once

#include "db_entity.h"
#include "db_entity_parts.h"

namespace AcDb {
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
} // namespace AcDb

class OV_HOST_API AcDbVertex : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbVertex);
    ~AcDbVertex() override;

    /* Filing after the entity part: DXF 100 "AcDbVertex" (the class's own groups follow). */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

protected:
    AcDbVertex();
};

/* A vertex of a 3D polyline: a world point. */
class OV_HOST_API AcDb3dPolylineVertex : public AcDbVertex,
                                         public ovdb::Positioned<AcDb3dPolylineVertex> {
public:
    OV_RX_DECLARE_MEMBERS(AcDb3dPolylineVertex);
    AcDb3dPolylineVertex();
    explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
    ~AcDb3dPolylineVertex() override;

    /* position and setPosition: ovdb::Positioned. */

    AcDb::Vertex3dType vertexType() const;
    Acad::ErrorStatus setVertexType(AcDb::Vertex3dType type);

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;

    /* DWG position, type, identifier, kept flags (drawing files before the format's
     * kDxfRoundTripGroups have no identifier, before kVertexFlagsAsRead no kept flags: 32);
     * DXF (after 100 "AcDbVertex") 100 "AcDb3dPolylineVertex", 10 position, 70
     * flags (16 for a control vertex, 8 for a fit one; every other flag as read, 32 for a 3D
     * vertex made here), 91 identifier as read (when not 0). */
    OVDB_FILING_OVERRIDES

private:
    AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
    Adesk::Int32 m_id = 0;
    // The DXF flag of a 3D polyline's vertex.
    static const Adesk::Int16 kVertex3dFlag = 32;
    // The DXF flags read that the type does not model.
    Adesk::Int16 m_keptFlags = kVertex3dFlag;
};

/* A vertex of a 2D polyline: a point in the polyline's plane (x and y in its plane's
 * coordinates; the polyline's elevation gives z), the widths of the segment that starts
 * here and its bulge (the tangent of a quarter of the included angle of the arc to the
 * next vertex, positive counter-clockwise). */
class OV_HOST_API AcDb2dVertex : public AcDbVertex, public ovdb::Positioned<AcDb2dVertex> {
public:
    OV_RX_DECLARE_MEMBERS(AcDb2dVertex);
    AcDb2dVertex();
    AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                 double endWidth = 0.0);
    ~AcDb2dVertex() override;

    /* position and setPosition: ovdb::Positioned. */

    double bulge() const;
    /* eInvalidInput for a non-finite bulge. */
    Acad::ErrorStatus setBulge(double bulge);
    double startWidth() const;
    Acad::ErrorStatus setStartWidth(double width);
    double endWidth() const;
    Acad::ErrorStatus setEndWidth(double width);
    AcDb::Vertex2dType vertexType() const;
    Acad::ErrorStatus setVertexType(AcDb::Vertex2dType type);
    /* The curve-fit tangent: whether the vertex has one, and its direction in the polyline's
     * plane (radians from the plane's x axis; 0 without one). setTangent gives it one
     * (eInvalidInput for an angle that is no finite number). */
    bool isTangentUsed() const;
    double tangent() const;
    Acad::ErrorStatus setTangent(double angle);

    /* DWG position, bulge, widths, type, then the kept flags, the tangent (whether given and
     * its angle) and the identifier (drawing files before the format's
     * kDxfRoundTripGroups have none); DXF (after 100 "AcDbVertex") 100 "AcDb2dVertex",
     * 10 position, 40 start width, 41 end width, 42 bulge (each when not 0), 70 flags (16 for
     * a control vertex, 8 for a fit one; every other flag as read: 1 made by curve fitting, 2
     * tangent given ...), 50 curve-fit tangent (when given), 91 identifier as read (when not 0). A
     * tangent that is no finite number is refused. */
    OVDB_FILING_OVERRIDES

private:
    // The DXF flags read that the type does not model.
    Adesk::Int16 m_keptFlags = 0;
    bool m_hasTangent = false;
    double m_tangent = 0.0; // radians
    Adesk::Int32 m_id = 0;
    double m_bulge = 0.0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    AcDb::Vertex2dType m_type = AcDb::k2dVertex;
};

/* The end of a polyline's vertices in the DXF file (SEQEND); it has no data of its own. */
class OV_HOST_API AcDbSequenceEnd : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbSequenceEnd);
    AcDbSequenceEnd();
    ~AcDbSequenceEnd() override;
};
