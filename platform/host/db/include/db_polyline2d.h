/* db_polyline2d.h - the host's 2D polyline: vertices in the plane of a normal at an
 * elevation, joined by straight or bulged (circular) segments (the simple type), or, for
 * the quadratic type, the quadratic B-spline that the vertices control. The polyline owns
 * its vertices; their positions are in the plane's coordinates (the arbitrary-axis rule),
 * the elevation giving z. Its parameter is whole at the points of the drawn path (the
 * vertices of a simple polyline). */
#pragma once

#include <vector>

#include "db_polylinecurve.h"
#include "db_entity_parts.h"
#include "db_vertex.h"

namespace AcDb {
/* Curve and cubic fitting are not built: polylines refuse those types. */
enum Poly2dType {
    k2dSimplePoly = 0,
    k2dFitCurvePoly = 1,
    k2dQuadSplinePoly = 2,
    k2dCubicSplinePoly = 3
};
} // namespace AcDb

/* The closed flag, snaps, explosion and the curve protocol: OvDbPolylineCurve. */
class OV_HOST_API AcDb2dPolyline : public OvDbPolylineCurve, public ovdb::Extruded<AcDb2dPolyline> {
public:
    OV_RX_DECLARE_MEMBERS(AcDb2dPolyline);
    /* Simple, open, no vertices, normal +z, elevation 0. */
    AcDb2dPolyline();
    /* One vertex per point (its x and y; the elevation gives z), each with the default
     * widths and the bulge of the same index (0 where bulges is null or shorter). */
    AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                   bool closed = false, double defaultStartWidth = 0.0,
                   double defaultEndWidth = 0.0, const AcGeDoubleArray* bulges = nullptr);
    ~AcDb2dPolyline() override;

    AcDb2dPolyline(const AcDb2dPolyline&) = delete;
    AcDb2dPolyline& operator=(const AcDb2dPolyline&) = delete;

    /* normal, thickness and their setters: ovdb::Extruded. */

    /* Takes the vertex (the polyline owns it from now on; it takes the polyline's
     * properties). eInvalidInput for null or a vertex in a database (not taken). */
    Acad::ErrorStatus appendVertex(AcDb2dVertex* vertex);
    /* The vertices in order, for reading (the DXF file writes them after the polyline);
     * vertexAt answers null outside 0 .. numVerts() - 1. Vertices carry the polyline's
     * properties: they take them when appended, handed out and filed. */
    int numVerts() const;
    const AcDb2dVertex* vertexAt(int index) const;
    /* The world point of a vertex of this polyline. */
    AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;

    AcDb::Poly2dType polyType() const;
    /* eInvalidInput for a type that is neither simple nor quadratic. The type set replaces the
     * curve-fit and spline-fit flags and curve type a DXF file gave. */
    Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
    double elevation() const;
    Acad::ErrorStatus setElevation(double elevation);
    double defaultStartWidth() const;
    double defaultEndWidth() const;
    /* The widths new vertices take (the vertices keep their own). */
    Acad::ErrorStatus setDefaultStartWidth(double width);
    Acad::ErrorStatus setDefaultEndWidth(double width);

    /* worldDraw: draws the path: straight runs as polylines, bulged segments as arcs. transformBy:
     * eNotApplicable (unchanged) for a transform that does not keep circles in the plane (bulges
     * would stop being circular). Grips and stretch points: the vertices (world points); moving one
     * moves that vertex within the plane. */
    OVDB_ENTITY_OVERRIDES
    /* A simple 3D polyline through the projected points of the path (arcs sampled within a
     * thousandth of their radius). */
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;

    /* Filing after the curve part: DWG type, closed flag, elevation, normal, thickness, widths,
     * kept flags (drawing files before the format's kDxfRoundTripGroups have none), kept curve
     * type (none before kPolylineFitKept), vertex count and vertices; DXF 100 "AcDb2dPolyline",
     * 10 (0,0,elevation), 39 thickness, 70 flags (1 closed, 4 spline fitted; 2 curve fitted, 4
     * spline fitted and 128 linetype generation as read), 40 and 41 default widths, 75 curve
     * type (5 quadratic, else as read when not 0), 210 normal. The DXF record holds no vertices
     * (VERTEX records follow it in the file); a 66 group of older files is read over. */
    OVDB_FILING_OVERRIDES

protected:
    /* Straight or bulged segments between the vertices, or the quadratic fit of a quadratic
     * polyline as straight segments. */
    ovdb::Segments pathSegments() const override;

private:
    void clearVertices();

    std::vector<AcDb2dVertex*> m_vertices;
    AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
    double m_elevation = 0.0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
};
