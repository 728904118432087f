/* cust_angles.h - the half and the full turn in radians, for the entity classes' geometry. */
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
