/* cust_frustum.h - the coloured frustum solid between two points that the arrow and bolt
 * entities build their solids from. */
#pragma once

#include "db_3dsolid.h"

/* A new solid (the caller owns it, null when it cannot be allocated): a frustum with its
 * base circle of radius r1 centred on p1 and its top circle of radius r2 centred on p2,
 * coloured with the colour index, sub-entities included. A base radius of exactly 0 is
 * taken as 0.0001. Host failures while shaping it leave the solid as the host left it. */
AcDb3dSolid* ov_Cust_frustumSolid(const AcGePoint3d& p1, const AcGePoint3d& p2, double r1,
                                  double r2, int color);
