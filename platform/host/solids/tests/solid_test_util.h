/* solid_test_util.h - what the kernel's tests share: volume checks against formulas to a
 * relative error and small shape builders. */
#pragma once

#include "db_region.h"
#include "solid_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using P = AcGePoint3d;

const double kPi = 3.14159265358979323846;

// The shape's volume, or NaN when it has none.
inline double volumeOf(const SolidShape& shape) {
    double v = std::nan("");
    return shape.volume(v) == SolidStatus::kOk ? v : std::nan("");
}

// Relative agreement to 1e-6 (absolute near zero).
inline ::testing::AssertionResult near(double actual, double expected, double rel = 1e-6) {
    const double scale = std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= rel * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "actual " << actual << " expected " << expected << " relative error "
           << std::fabs(actual - expected) / scale;
}

// The one region the curves make; fails the test when there is not exactly one.
inline SolidShape regionOf(const std::vector<const AcGeCurve3d*>& curves) {
    std::vector<SolidShape> regions;
    EXPECT_EQ(SolidShape::createRegions(curves, regions), SolidStatus::kOk);
    EXPECT_EQ(regions.size(), 1u);
    return regions.empty() ? SolidShape() : regions.front();
}

// A region entity of the one region the curves make.
inline std::unique_ptr<AcDbRegion> regionOfCurves(const std::vector<const AcGeCurve3d*>& curves) {
    auto region = std::make_unique<AcDbRegion>();
    EXPECT_EQ(region->setShape(regionOf(curves)), Acad::eOk);
    return region;
}
