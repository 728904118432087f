/* cust_markers.h - the graphics markers the entity classes give the parts they draw, so that
 * object snaps and grips know which part was picked: the centre line, the body and, where
 * there is one, the wire frame. A class's other parts have markers of its own. */
#pragma once

#include "gi_types.h"

inline constexpr Adesk::GsMarker kCenterLineMarker = 1;
inline constexpr Adesk::GsMarker kBodyMarker = 2;
inline constexpr Adesk::GsMarker kWireMarker = 3;
