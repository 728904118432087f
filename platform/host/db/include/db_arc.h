/* db_arc.h - the host's arc entity: a circular arc about a centre in the plane of a normal,
 * from a start angle counter-clockwise to an end angle, both measured from the x axis of
 * the plane (the arbitrary-axis rule), with a thickness along the normal. Its parameter is
 * the angle: from the start angle to the end angle, raised by a full turn when it lies
 * below the start angle. */
#pragma once

#include <vector>

#include "AcGeCircArc3d.h"
#include "db_curve.h"
#include "db_entity_parts.h"

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbArc : public AcDbCurve, public ovdb::Circular<AcDbArc> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbArc);
    /* Centre at the origin, radius 0, angles 0, normal +z. */
    AcDbArc();
    /* In the plane parallel to the world XY plane through the centre. */
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    /* A zero normal is taken as +z, a negative radius as its size (a non-finite one, or
     * angle, as 0); angles are kept in [0, 2 pi). */
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    ~AcDbArc() override;

    /* center, radius, normal, thickness and their setters: ovdb::Circular. The angles stay
     * measured in the plane of a new normal. */

    /* Angles in [0, 2 pi); setters reduce any finite angle into that range
     * (eInvalidInput for a non-finite one). */
    double startAngle() const;
    Acad::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Acad::ErrorStatus setEndAngle(double angle);
    /* The arc as a geometry-library arc. */
    AcGeCircArc3d arc() const;

    /* worldDraw: draws the arc primitive; with a thickness, also the arc raised by it. list: lists
     * the common properties, then centre, radius, angles and length. transformBy: eNotApplicable
     * (arc unchanged) for a transform that would make it elliptical. Grips: centre (centre snap),
     * start, middle, end. Moving the centre grip (or several grips) moves the arc; moving the
     * start, middle or end grip makes the arc through the three points with the moved one
     * (collinear points change nothing). */
    OVDB_ENTITY_OVERRIDES

    /* Stretch points: start and end; moving both moves the arc, one makes the arc through the moved
     * end, the middle and the other end. */
    OVDB_STRETCH_OVERRIDES
    /* End, middle, centre, quadrant, nearest and perpendicular snaps. */
    OVDB_OSNAP_OVERRIDE
    /* getPointAtParam: eInvalidInput for a parameter outside the arc's range.
     * getProjectedCurve: an arc (seen along its normal), an elliptical arc, or a line (seen
     * edge-on). */
    OVDB_CURVE_OVERRIDES

    /* Planar: the plane through the centre with the normal. */
    bool isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

    /* Filing after the curve part: DWG centre, radius, thickness, normal, start and end angle; DXF
     * 100 "AcDbCircle", 39, 10 centre, 40 radius, 210 normal (as the circle, the centre in the
     * coordinates of the normal's plane), then 100 "AcDbArc", 50 start angle, 51 end angle
     * (radians, as all angles in the filer). Bad values are refused as by the circle. */
    OVDB_FILING_OVERRIDES

private:
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;
    double sweep() const;

    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};
