/* tol.cpp - the tolerance type, the global tolerance and parameter intervals. */
#include "AcGeInterval.h"
#include "AcGeTol.h"

#include <cmath>
#include <utility>

// Both defaults are 1e-10, the value the global tolerance starts with.
AcGeTol::AcGeTol() : mEqualPoint(1e-10), mEqualVector(1e-10) {}

AcGeTol AcGeContext::gTol;

// Open on both sides, so isBounded reports false until bounds are set.
AcGeInterval::AcGeInterval() : mLower(-HUGE_VAL), mUpper(HUGE_VAL), mTol(1e-12) {}

AcGeInterval::AcGeInterval(double lower, double upper, double tol)
    : mLower(lower), mUpper(upper), mTol(tol) {
    // Reversed bounds are swapped: (10, 0) becomes [0, 10].
    if (mLower > mUpper)
        std::swap(mLower, mUpper);
}

void AcGeInterval::getBounds(double& lower, double& upper) const {
    lower = mLower;
    upper = mUpper;
}

AcGeInterval& AcGeInterval::set(double lower, double upper) {
    *this = AcGeInterval(lower, upper, mTol);
    return *this;
}

AcGeInterval& AcGeInterval::setTolerance(double tol) {
    // Stored as an absolute value, so a negative tolerance widens contains rather than narrowing
    // it.
    mTol = std::fabs(tol);
    return *this;
}

bool AcGeInterval::isBounded() const {
    return std::isfinite(mLower) && std::isfinite(mUpper);
}

bool AcGeInterval::contains(double value) const {
    // Widened by the tolerance on each side.
    return value >= mLower - mTol && value <= mUpper + mTol;
}
