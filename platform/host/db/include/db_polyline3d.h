/* db_polyline3d.h - the host's 3D polyline: vertices in space joined by straight segments
 * (the simple type) or, for the quadratic type, the quadratic B-spline that the vertices
 * control. The polyline owns its vertices. Its parameter is whole at the points of the
 * drawn path (the vertices of a simple polyline). */
#pragma once

#include <vector>

#include "db_polylinecurve.h"
#include "db_vertex.h"

namespace AcDb {
/* Cubic fitting is not built: polylines refuse that type. */
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
} // namespace AcDb

/* The closed flag, snaps, explosion and the curve protocol: OvDbPolylineCurve. */
class OV_HOST_API AcDb3dPolyline : public OvDbPolylineCurve {
public:
    OV_RX_DECLARE_MEMBERS(AcDb3dPolyline);
    /* Simple, open, no vertices. */
    AcDb3dPolyline();
    /* One simple vertex per point. */
    AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
    ~AcDb3dPolyline() override;
    AcDb3dPolyline(const AcDb3dPolyline&) = delete;
    AcDb3dPolyline& operator=(const AcDb3dPolyline&) = delete;

    /* Takes the vertex (the polyline owns it from now on; it takes the polyline's
     * properties). eInvalidInput for null or a vertex in a database (not taken). */
    Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* vertex);
    /* The vertices in order, for reading (the DXF file writes them after the polyline);
     * vertexAt answers null outside 0 .. numVerts() - 1. Vertices carry the polyline's
     * properties: they take them when appended, handed out and filed. */
    int numVerts() const;
    const AcDb3dPolylineVertex* vertexAt(int index) const;

    AcDb::Poly3dType polyType() const;
    /* eInvalidInput for a type that is neither simple nor quadratic. The vertices of a
     * quadratic polyline are its control vertices. The type set replaces the curve-fit and
     * spline-fit flags and curve type a DXF file gave. */
    Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);

    /* worldDraw: draws the path as one polyline. Grips and stretch points: the vertices; moving one
     * moves that vertex. */
    OVDB_ENTITY_OVERRIDES
    /* A simple 3D polyline through the projected points of the path. */
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;

    /* Filing after the curve part: DWG type, closed flag, kept flags (drawing files before the
     * format's kDxfRoundTripGroups have none), kept curve type (none before kPolylineFitKept),
     * vertex count and the vertices; DXF 100 "AcDb3dPolyline", 10 (0,0,0), 70 flags (8 a 3D
     * polyline, 1 closed, 4 spline fitted; 2 curve fitted, 4 spline fitted and 128 linetype
     * generation as read), 75 curve type (5 quadratic, else as read: 0 when none). The DXF record
     * holds no vertices: the file's VERTEX records follow it and are appended by the reader; a 66
     * group of older files is read over. */
    OVDB_FILING_OVERRIDES

protected:
    ovdb::Segments pathSegments() const override;

private:
    /* The points of the drawn path, the first repeated at the end when closed. */
    AcGePoint3dArray pathPoints() const;
    void clearVertices();

    std::vector<AcDb3dPolylineVertex*> m_vertices;
    AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
};
