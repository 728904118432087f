/* db_point.h - the host's point entity: a position, with a thickness along its normal and
 * the angle of its x axis. */
#pragma once

#include <vector>

#include "db_entity.h"
#include "db_entity_parts.h"

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbPoint : public AcDbEntity,
                              public ovdb::Positioned<AcDbPoint>,
                              public ovdb::Extruded<AcDbPoint> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbPoint);
    AcDbPoint();
    explicit AcDbPoint(const AcGePoint3d& position);
    ~AcDbPoint() override;

    /* position, thickness, normal and their setters: ovdb::Positioned and ovdb::Extruded. */

    double ecsRotation() const;
    Acad::ErrorStatus setEcsRotation(double angle);

    /* worldDraw: draws the position as a polyline of one point repeated (a dot); with a thickness
     * the segment along the normal. One grip and stretch point, the position (node snap). */
    OVDB_ENTITY_OVERRIDES
    /* Node snap at the position. */
    OVDB_OSNAP_OVERRIDE

    /* Filing after the entity part: DWG position, thickness, normal, rotation; DXF 100 "AcDbPoint",
     * 10 position, 39 thickness (when not 0), 210 normal (when not +z), 50 rotation (when not 0),
     * read in any order; a zero normal is refused. */
    OVDB_FILING_OVERRIDES

private:
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;

    double m_rotation = 0.0;
};
