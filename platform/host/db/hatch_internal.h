/* hatch_internal.h - what the hatch's drawing and filing halves share: the pattern name and
 * the checks and flattening of loop edges. */
#pragma once

#include <vector>

#include "db_hatch.h"

namespace ovdb {

extern const TCHAR* const kLinePattern;

/* True for a line edge with finite ends, or an arc edge with a radius above 0 and finite
 * angles and centre. */
bool isSoundEdge(const AcDbHatch::Edge& edge);
/* Appends the points of an edge in plane coordinates: a line's two ends, an arc's chord
 * points (at least 8, 256 to the full turn). */
void flattenEdge(const AcDbHatch::Edge& edge, std::vector<AcGePoint2d>& points);

} // namespace ovdb
