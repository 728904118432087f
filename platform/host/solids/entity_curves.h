/* entity_curves.h - the host's curve entities as the geometry curves the kernel takes, for
 * regions made from curves and sweeps along a path. */
#pragma once

#include "AcGeCurve3d.h"
#include "db_entity.h"

#include <memory>
#include <vector>

namespace entity_curves {

using Curves = std::vector<std::unique_ptr<AcGeCurve3d>>;

/* Appends the geometry of a curve entity (open for read or in no database) to curves: a
 * line its segment, an arc or circle its circular arc, an ellipse its elliptical arc, a 2D
 * polyline its segments (bulged ones as arcs), a 3D polyline its segments. false (curves
 * as they were) for null, another kind of entity or a polyline that cannot be taken apart. */
bool appendCurves(const AcDbEntity* entity, Curves& curves);

/* The curves as the kernel takes them: plain pointers into the list. */
std::vector<const AcGeCurve3d*> pointersOf(const Curves& curves);

} // namespace entity_curves
