/* ed_shapes.h - private: entities as outlines in the display plane, and the window,
 * crossing, polygon and fence tests of selections. */
#pragma once

#include <vector>

#include "db_ids.h"
#include "ed_frames.h"

namespace hosted {

struct Point2 {
    double x = 0.0, y = 0.0;
};

/* An entity as seen in the display plane: the polylines its drawing makes (circles and arcs
 * as short chords); an entity that draws nothing is the box of its extents. */
struct Outline {
    std::vector<std::vector<Point2>> paths;
    bool box = false; // the extents' box: the area inside counts as the entity
};

/* The outline of an entity; false when it cannot be opened or has neither a drawing nor
 * extents. */
bool outlineOf(AcDbObjectId id, const Frame& display, Outline& outline);

/* Whether a point lies inside the closed polygon or on its edge. */
bool pointInPolygon(Point2 point, const std::vector<Point2>& polygon);

/* Whether every point lies inside the closed polygon. */
bool insidePolygon(const Outline& outline, const std::vector<Point2>& polygon);
/* Whether a point lies inside the polygon, or a segment crosses one of its edges. */
bool crossesPolygon(const Outline& outline, const std::vector<Point2>& polygon);
/* Whether a segment crosses the open fence line. */
bool crossesFence(const Outline& outline, const std::vector<Point2>& fence);

} // namespace hosted
