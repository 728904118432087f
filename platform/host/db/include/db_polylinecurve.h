/* db_polylinecurve.h - the curve part the host's 2D and 3D polylines share: the closed flag,
 * and a path of line and arc segments through the vertices that answers the snaps, explosion,
 * intersections and the curve protocol. Parameter i + f lies on segment i of the path at the
 * fraction f of its own parameter range: the parameters run from 0 to the number of segments, and
 * whole parameters fall on the vertices. */
#pragma once

#include <memory>
#include <vector>

#include "AcGeCurve3d.h"
#include "db_curve.h"

namespace ovdb {
/* The segments of a path, in order. */
using Segments = std::vector<std::unique_ptr<AcGeCurve3d>>;
} // namespace ovdb

class OV_HOST_API OvDbPolylineCurve : public AcDbCurve {
public:
    ~OvDbPolylineCurve() override;

    bool isClosed() const override;
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();

    /* New lines and arcs in no database (the caller owns them), one per segment of the path,
     * with the polyline's properties. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* End, middle, nearest and perpendicular snaps on the path (centre and quadrants of its
     * arcs). */
    OVDB_OSNAP_OVERRIDE
    /* getPointAtParam and getParamAtPoint answer eInvalidInput for a parameter or point off
     * the path. */
    OVDB_CURVE_PROTOCOL_OVERRIDES

protected:
    explicit OvDbPolylineCurve(bool closed = false);
    /* The path, its segments in order. */
    virtual ovdb::Segments pathSegments() const = 0;

    /* Keeps the DXF flags (70) and curve type (75) read that no other field models: the
     * linetype generation, curve-fit and spline-fit flags and the curve type (cubic, Bezier
     * ...), but not those of a quadratic fit, which is a type of the polyline. Answers whether
     * they make a quadratic fit. */
    bool keepDxfFit(Adesk::Int16 flags, Adesk::Int16 curve);
    /* Forgets the curve-fit and spline-fit flags and curve type kept: the type set replaces
     * the fit a file gave. */
    void forgetKeptFit();

    bool m_closed = false;
    // The DXF flags read that no other field models (ovdb::kPolylineKeptFlags), written back.
    Adesk::Int16 m_keptFlags = 0;
    // The DXF curve type (75) read that no other field models, written back; 0: none.
    Adesk::Int16 m_keptCurveType = 0;
};
