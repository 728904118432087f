/* db_line.h - the host's line entity: a segment between two points, with a thickness along
 * its normal. Its parameter is the distance from the start point. */
#pragma once

#include <vector>

#include "db_curve.h"
#include "db_entity_parts.h"

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbLine : public AcDbCurve, public ovdb::Extruded<AcDbLine> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbLine);
    /* A line from the origin to the origin, normal +z, no thickness. */
    AcDbLine();
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    ~AcDbLine() override;

    /* thickness, normal and their setters: ovdb::Extruded (a zero normal answers eInvalidInput). */

    AcGePoint3d startPoint() const;
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
    AcGePoint3d endPoint() const;
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);

    /* worldDraw: draws the segment; with a thickness, the face swept by it along the normal. list:
     * lists the common properties, then the points, the length and the thickness. getGeomExtents:
     * the box of the end points (and of their copies moved by the thickness). transformBy: moves
     * the points; the normal follows the transform and the thickness scales with it. Extended-data
     * points follow too. Grips: start (end snap), middle (mid snap, moves the whole line), end (end
     * snap). moveGripPointsAt: indices outside 0 to 2 are ignored. */
    OVDB_ENTITY_OVERRIDES

    /* Stretch points: start (0) and end (1). */
    OVDB_STRETCH_OVERRIDES

    /* Snaps: end (the two points), middle, nearest to the pick point, perpendicular (the foot from
     * the last point on the segment). */
    OVDB_OSNAP_OVERRIDE
    /* Parameters run from 0 at the start point to the length at the end point.
     * getProjectedCurve: a line between the projected end points, normal the plane's, no thickness.
     */
    OVDB_CURVE_OVERRIDES

    /* Filing after the entity part: DWG start, end, thickness, normal; DXF 100 "AcDbLine", 39
     * thickness (when not 0), 10 start, 11 end, 210 normal (when not +z). The DXF reader takes
     * these groups in any order; a zero normal is refused (eBadDxfSequence, the DWG reader
     * eDwgCorrupt). */
    OVDB_FILING_OVERRIDES

private:
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;

    AcGePoint3d m_start;
    AcGePoint3d m_end;
};
