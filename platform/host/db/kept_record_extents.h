/* kept_record_extents.h - the extents of an entity record kept as it is (a DXF record of a
 * type the host has no class for, or one its class refused), from the point groups of its
 * kept groups: what the drawing's extents ($EXTMIN, $EXTMAX) and a zoom to them take of a kept
 * record that keeps no graphics. */
#pragma once

#include <string_view>

#include "db_entity.h"

namespace ovdb {

/* The box of an entity record of the type (its name) whose groups after its shared part are
 * given (as dxfRecordOf gives them): the points its type places it by, in the world or in the
 * plane of its normal (210) as the type has them; a light polyline's vertices and the arcs
 * of its bulges; a raster image's or a wipeout's corners; a paragraph text's box; a circle's or an
 * arc's square. Types not listed take every point of group 10. False when the record gives no
 * point: an infinite line (XLINE, RAY), a 3D solid (its body elsewhere), a point without a number.
 * Coordinates that are no finite number are passed over. */
bool keptRecordExtents(std::string_view recordName, std::string_view groups, AcDbExtents& box);

} // namespace ovdb
