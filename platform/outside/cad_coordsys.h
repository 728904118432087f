/* cad_coordsys.h - the product's local coordinate system, kept by the CAD service as a
 * stack of systems (each the matrix from local to world coordinates; the world at the
 * bottom). */
#pragma once

#include "AcGeMatrix3d.h"

namespace ov::outside::cad {

/* The current local system: from local to world coordinates. */
const AcGeMatrix3d& localToWorld();
/* Back to the world system alone. */
void resetCoordSys();

} // namespace ov::outside::cad
