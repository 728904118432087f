/* db_circle.h - the host's circle entity: a centre, a radius and a normal, with a thickness
 * along the normal. Its parameter is the angle from the x axis of its plane (the
 * arbitrary-axis rule). Classes may derive from it and keep its filing, grips, snaps and
 * listing. */
#pragma once

#include <vector>

#include "db_curve.h"
#include "db_entity_parts.h"

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbCircle : public AcDbCurve, public ovdb::Circular<AcDbCircle> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbCircle);
    /* Centre at the origin, radius 0, normal +z. */
    AcDbCircle();
    /* A zero normal is taken as +z; a negative radius as its size, a non-finite one as
     * 0. */
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    ~AcDbCircle() override;

    /* center, radius, normal, thickness and their setters: ovdb::Circular. */

    double circumference() const;

    /* worldDraw: draws the circle primitive; with a thickness, also the circle raised by it. list:
     * lists the common properties, then centre, radius, circumference and area. transformBy:
     * eNotApplicable (circle unchanged) for a transform that would make it an ellipse; mirrors keep
     * the circle and turn its normal. Grips: the centre (centre snap), then the quadrants at 0, 90,
     * 180 and 270 degrees (quadrant snap). Moving the centre grip (or several grips) moves the
     * circle; moving one quadrant grip sets the radius to its distance from the centre (a distance
     * below 1e-5 changes nothing). */
    OVDB_ENTITY_OVERRIDES

    /* Centre, quadrant, nearest and perpendicular snaps. */
    OVDB_OSNAP_OVERRIDE
    /* Parameters run from 0 to 2 pi. getProjectedCurve: a circle (seen along its
     * normal), an ellipse, or a line (seen edge-on). */
    OVDB_CURVE_OVERRIDES

    /* Planar: the plane through the centre with the normal. */
    bool isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isClosed() const override { return true; }

    /* Filing after the curve part: DWG centre, radius, thickness, normal; DXF 100 "AcDbCircle", 39
     * thickness (when not 0), 10 centre, 40 radius, 210 normal (when not +z), read in any order;
     * the centre in the coordinates of the plane of the normal (world ones for +z). A zero normal
     * or a negative radius is refused (eBadDxfSequence; DWG eDwgCorrupt). */
    OVDB_FILING_OVERRIDES

private:
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;
};
