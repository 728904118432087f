/* solid_test_util.h - what the kernel's tests share: volume checks against formulas to a
 * relative error, small shape builders and a drawing to put solids in. */
#pragma once

#include "AcGePolyline3d.h"
#include "db_database.h"
#include "db_region.h"
#include "db_symtab.h"
#include "rx_host.h"
#include "solid_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using P = AcGePoint3d;

const double kPi = 3.14159265358979323846;

// The shape's volume, or NaN when it has none.
inline double volumeOf(const SolidShape& shape) {
    double v = std::nan("");
    return shape.volume(v) == SolidStatus::kOk ? v : std::nan("");
}

/* The kernel's text behind the header the host gives it: its length and its 64-bit FNV-1a
 * hash. */
inline std::string withHeader(const std::string& body) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char byte : body) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ull;
    }
    char line[64];
    std::snprintf(line, sizeof line, "OVBREP %zu %016llx\n", body.size(),
                  static_cast<unsigned long long>(hash));
    return line + body;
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

// The 3-D polyline through the points.
inline AcGePolyline3d polyline(std::initializer_list<AcGePoint3d> points) {
    AcGePoint3dArray array;
    for (const AcGePoint3d& p : points)
        array.append(p);
    return AcGePolyline3d(array);
}

/* A new drawing, the working one while a test runs, whose model space the test fills. */
class SolidDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete db;
    }
    /* Appends the entity to model space and closes it; its id. */
    AcDbObjectId add(AcDbEntity* entity) {
        AcDbBlockTableRecord* space = nullptr;
        AcDbObjectId id;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        if (space == nullptr)
            return id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }
    AcDbDatabase* db = nullptr;
};
