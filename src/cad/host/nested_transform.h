/* nested_transform.h - the transform that moves an identifier's data into the drawing being
 * edited, as application data and extended data of picks apply it. */
#pragma once

#include <functional>

#include "ov_cadobjid.h"
#include "ov_rotmatrix.h"

namespace ovcad {

/* The field types a move into the drawing being edited changes: point, Mpoint, Dpoint and
 * vector. */
extern const TCHAR kPointLetters[];

/* Calls apply with the origin and rotation of the identifier's transform when it comes from
 * an attached drawing and the transform is not the identity (an origin off (0,0,0), or a
 * rotation part that differs from the identity by the tolerance in absolute value, so a
 * mirror or half turn is never taken for it). */
void applyNestedTransform(const ov_CADObjId* id,
                          const std::function<void(const double*, const ov_RotMatrix*)>& apply);

} // namespace ovcad
