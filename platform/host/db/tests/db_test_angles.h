/* db_test_angles.h - half a turn in radians, for the drawing database tests' angles. */
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
