/* nested_transform.h - the transform that moves an identifier's data into the drawing being
 * edited, as application data and extended data of picks apply it. */
#pragma once

#include "ov_cadobjid.h"
#include "ov_rotmatrix.h"

namespace ovcad {

/* True when the identifier comes from an attached drawing whose transform is not the
 * identity (an origin off (0,0,0) or a rotation part that differs from the identity by the
 * tolerance in absolute value, so a mirror is never taken for it); origin and rotation then
 * hold it. */
bool nestedTransform(const ov_CADObjId* id, double* origin, ov_RotMatrix* rotation);

} // namespace ovcad
