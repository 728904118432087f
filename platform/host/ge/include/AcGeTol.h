/* AcGeTol.h - tolerances of geometric comparisons and the library's global tolerance.
 *
 * Rules used by every member that takes a tolerance:
 * - two points are equal when their distance is at most equalPoint;
 * - two vectors are equal when the length of their difference is at most equalVector;
 * - a vector is of zero length when its length is at most equalVector;
 * - two non-zero vectors are parallel when the cross product of their unit vectors is at most
 *   equalVector long, codirectional when in addition their unit vectors differ by at most
 *   equalVector, perpendicular when the dot product of their unit vectors is at most
 *   equalVector in size; a zero-length vector is none of these. */
#pragma once

#include "ovge_export.h"

class OVGE_API AcGeTol {
public:
    // Both tolerances 1e-10.
    AcGeTol();

    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double value) { mEqualPoint = value; }
    void setEqualVector(double value) { mEqualVector = value; }

private:
    double mEqualPoint;
    double mEqualVector;
};

class OVGE_API AcGeContext {
public:
    // The global tolerance: the default of every member that takes a tolerance. Process-wide;
    // callers that need other values take a copy and change the copy.
    static AcGeTol gTol;
};
