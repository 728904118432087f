/* db_angles.h - the turn and half turn in radians, shared by the sources of the curves and
 * entities that measure angles. Not a public header. */
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
