/* cust_solidcut.h - the cut of a solid by a plane that the classes whose solids are blocks or
 * cones cut to shape share. */
#pragma once

#include "AcGePlane.h"
#include "db_3dsolid.h"

/* Keeps the part of the solid on the side the plane's normal points to. True when it did, and
 * when the plane is none (three points that span no plane: the cut is left out and the solid
 * stays as it is); false when the kernel failed to cut, the solid then being no longer the
 * shape it should be. */
bool ov_Cust_cutSolid(AcDb3dSolid* solid, const AcGePlane& plane);
