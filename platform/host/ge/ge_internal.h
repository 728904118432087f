/* ge_internal.h - helpers shared by the geometry library's sources (not exported). */
#pragma once

#include "AcGeVector3d.h"

namespace ovge {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The x axis of the plane with unit normal n by the arbitrary-axis rule (the 1/64 rule):
// unit(Y x n) when |n.x| < 1/64 and |n.y| < 1/64, else unit(Z x n).
AcGeVector3d arbitraryXAxis(const AcGeVector3d& n);

// The vector of length len made a unit vector; one that is a unit vector to rounding already
// is kept as given, so that an axis a curve gives, filed and read back, is the one it gave to
// the bit.
AcGeVector3d unitKept(const AcGeVector3d& v, double len);

// The vector's part square to the unit axis; a vector square to it to rounding already is kept
// as given (as unitKept keeps a unit vector).
AcGeVector3d squareKept(const AcGeVector3d& v, const AcGeVector3d& unitAxis);

// The angle brought into [0, 2*pi).
double normalizeAngle(double angle);

} // namespace ovge
