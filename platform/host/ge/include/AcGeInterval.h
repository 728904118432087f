/* AcGeInterval.h - closed parameter intervals [lower, upper] with a tolerance, for curve
 * parameters and surface heights. An open end is an infinite bound. */
#pragma once

#include "ovge_export.h"

class OVGE_API AcGeInterval {
public:
    // The unbounded interval (-infinity, +infinity) with tolerance 1e-12.
    AcGeInterval();
    // [lower, upper], the bounds swapped when given in the wrong order.
    AcGeInterval(double lower, double upper, double tol = 1e-12);

    double lowerBound() const { return mLower; }
    double upperBound() const { return mUpper; }
    void getBounds(double& lower, double& upper) const;
    double length() const { return mUpper - mLower; }
    // True when both bounds are finite.
    bool isBounded() const;
    double tolerance() const { return mTol; }
    AcGeInterval& set(double lower, double upper);
    AcGeInterval& setTolerance(double tol);
    // True when value lies in [lower - tol, upper + tol].
    bool contains(double value) const;

private:
    double mLower;
    double mUpper;
    double mTol;
};
