/* shape_drawing.h - how the solid and region entities draw: their shape as a shell of
 * triangles at the database's facet resolution. */
#pragma once

#include "db_database.h"
#include "gi_draw.h"
#include "solid_shape.h"

namespace shape_drawing {

/* Draws the shape's triangles as one shell into the world context, meshed at the facet
 * resolution (FACETRES) of database, or of the working database when it is null, or 0.5
 * without either. Only the edges that bound a face of the shape are visible, not those
 * between its triangles. Draws nothing for an empty shape or when meshing fails. Answers
 * true (nothing is left for a viewport drawing). */
bool worldDraw(const SolidShape& shape, AcDbDatabase* database, AcGiWorldDraw* mode);

} // namespace shape_drawing
