/* ge_test_util.h - comparisons of points, vectors and matrices for the geometry tests. */
#pragma once

#include "AcGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>

constexpr double kPi = 3.14159265358979323846;

/* The check measures the straight-line distance between the two triples, not each component on its
   own. A point off by 1e-9 on each of x, y and z is about 1.7e-9 away, so it fails at the default
   tolerance. ae and be are the source texts of the two arguments and appear only in the failure
   message. */
inline ::testing::AssertionResult near3(const char* ae, const char* be, double ax, double ay,
                                        double az, double bx, double by, double bz,
                                        double tol = 1e-9) {
    double d = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz));
    if (d <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ae << " = (" << ax << ", " << ay << ", " << az << ") but " << be << " = (" << bx
           << ", " << by << ", " << bz << "), distance " << d;
}

inline ::testing::AssertionResult pointsNear(const char* ae, const char* be, const AcGePoint3d& a,
                                             const AcGePoint3d& b) {
    return near3(ae, be, a.x, a.y, a.z, b.x, b.y, b.z);
}

inline ::testing::AssertionResult vectorsNear(const char* ae, const char* be, const AcGeVector3d& a,
                                              const AcGeVector3d& b) {
    return near3(ae, be, a.x, a.y, a.z, b.x, b.y, b.z);
}

/* EXPECT_PRED_FORMAT2 hands the predicate the two argument texts before their values, so a failure
   prints the expressions as written. These macros always compare at the default tolerance of 1e-9. */
#define EXPECT_POINT_NEAR(a, b) EXPECT_PRED_FORMAT2(pointsNear, a, b)
#define EXPECT_VECTOR_NEAR(a, b) EXPECT_PRED_FORMAT2(vectorsNear, a, b)
