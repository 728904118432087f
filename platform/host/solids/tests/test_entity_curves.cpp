/* test_entity_curves.cpp - regions made from the host's curve entities in any order, and
 * solids swept along a host curve, against analytic areas and volumes. */
#include "solid_test_util.h"

#include "db_3dsolid.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_point.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Entities = std::vector<std::unique_ptr<AcDbEntity>>;

// Copies the listed points, in order, into the array form that the polyline constructors take.
AcGePoint3dArray pointsOf(std::initializer_list<AcGePoint3d> list) {
    AcGePoint3dArray points;
    for (const AcGePoint3d& point : list)
        points.append(point);
    return points;
}

/* The regions createFromCurves makes of the entities (owned by the answer). */
std::vector<std::unique_ptr<AcDbRegion>> regionsOf(const Entities& entities,
                                                   Acad::ErrorStatus& status) {
    // The curves array borrows pointers to the entities, which the caller's vector keeps owning;
    // made receives only the new objects.
    AcDbVoidPtrArray curves, made;
    for (const auto& entity : entities)
        curves.append(entity.get());
    status = AcDbRegion::createFromCurves(curves, made);
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    // Every pointer made is adopted whatever the status, and cast to a region because
    // createFromCurves fills made with regions, so the regions are deleted with the returned
    // vector.
    for (int i = 0; i < made.length(); ++i)
        regions.emplace_back(static_cast<AcDbRegion*>(made[i]));
    return regions;
}

double areaOf(const AcDbRegion& region) {
    // Starting from NaN, a failed getArea that leaves the value unset cannot pass for a real area.
    double area = std::nan("");
    EXPECT_EQ(region.getArea(area), Acad::eOk);
    return area;
}

// Takes ownership of each newly allocated entity, so a case's curves are deleted when its vector
// goes.
Entities entities(std::initializer_list<AcDbEntity*> list) {
    Entities made;
    for (AcDbEntity* entity : list)
        made.emplace_back(entity);
    return made;
}

TEST(EntityCurves, RegionsFromCurveEntitiesInAnyOrder) {
    // A bulge is the tangent of a quarter of the included angle, so 1 gives a half turn; on a side
    // of length 4 that is a half circle of radius 2, area 2π, added to the square's 16.
    AcGeDoubleArray bulges;
    bulges.append(1.0); // a half circle below the first side, outside the square
    struct Case {
        const char* name;
        std::function<Entities()> curves;
        std::vector<double> areas;
    };
    const Case cases[] = {
        {"lines and an arc, shuffled and reversed",
         [] {
             // The arc from 0 to π about (2, 2) ends at (4, 2) and (0, 2), closing a 4 by 2
             // rectangle: 8 plus a half circle of area 2π.
             return entities(
                 {new AcDbArc(P(2, 2, 0), 2, 0, kPi), new AcDbLine(P(4, 2, 0), P(4, 0, 0)),
                  new AcDbLine(P(0, 0, 0), P(4, 0, 0)), new AcDbLine(P(0, 0, 0), P(0, 2, 0))});
         },
         {8 + 2 * kPi}},
        {"a circle and an ellipse, two regions",
         [] {
             // The circle of radius 2 gives 4π; the ellipse's major radius 3 times its ratio 1/3
             // gives a minor radius of 1, so 3π. They lie apart, so they make two regions.
             return entities({new AcDbCircle(P(20, 0, 0), AcGeVector3d::kZAxis, 2),
                              new AcDbEllipse(P(0, 0, 0), AcGeVector3d::kZAxis,
                                              AcGeVector3d(3, 0, 0), 1.0 / 3)});
         },
         {4 * kPi, 3 * kPi}},
        {"a 2D polyline with a bulge",
         [&] {
             // Captures bulges by reference, because the polyline is built, and reads the array,
             // only when the case runs.
             return entities({new AcDb2dPolyline(
                 AcDb::k2dSimplePoly, pointsOf({P(0, 0, 0), P(4, 0, 0), P(4, 4, 0), P(0, 4, 0)}),
                 1.0, true, 0.0, 0.0, &bulges)});
         },
         {16 + 2 * kPi}},
        {"a closed 3D polyline in a tilted plane",
         [] {
             // The sides (3, 0, 0) and (0, 4, 4) cross to (0, -12, 12), of length 12√2, so the
             // triangle's area is 6√2.
             return entities({new AcDb3dPolyline(
                 AcDb::k3dSimplePoly, pointsOf({P(0, 0, 0), P(3, 0, 0), P(0, 4, 4)}), true)});
         },
         {6 * std::sqrt(2.0)}},
        {"an elliptical arc closed by its chord",
         [] {
             // Major radius 3 and ratio 0.5 give a minor radius of 1.5; the half from 0 to π spans
             // the chord from (-3, 0) to (3, 0), area π·3·1.5/2 = 2.25π.
             return entities({new AcDbLine(P(-3, 0, 0), P(3, 0, 0)),
                              new AcDbEllipse(P(0, 0, 0), AcGeVector3d::kZAxis,
                                              AcGeVector3d(3, 0, 0), 0.5, 0, kPi)});
         },
         {2.25 * kPi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entities curves = c.curves();
        Acad::ErrorStatus status = Acad::eOk;
        auto regions = regionsOf(curves, status);
        ASSERT_EQ(status, Acad::eOk);
        // Checked before indexing, since areas and wanted are walked by the same index.
        ASSERT_EQ(regions.size(), c.areas.size());
        std::vector<double> areas;
        for (const auto& region : regions)
            areas.push_back(areaOf(*region));
        // The order of the regions made is not fixed, so both lists are sorted and matched by
        // rank; the circle and ellipse give 3π, then 4π.
        std::sort(areas.begin(), areas.end());
        std::vector<double> wanted = c.areas;
        std::sort(wanted.begin(), wanted.end());
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_TRUE(near(areas[i], wanted[i]));
    }
}

TEST(EntityCurves, CurvesThatBoundNothingMakeNoRegion) {
    // An open pair of lines, a circle beside a point, and a circle of radius 0; the circle beside
    // the point makes no region either, since the whole set is refused.
    const std::function<Entities()> sets[] = {
        [] {
            return entities(
                {new AcDbLine(P(0, 0, 0), P(1, 0, 0)), new AcDbLine(P(1, 0, 0), P(1, 1, 0))});
        },
        [] {
            return entities(
                {new AcDbCircle(P(0, 0, 0), AcGeVector3d::kZAxis, 1), new AcDbPoint(P(5, 5, 5))});
        },
        [] { return entities({new AcDbCircle(P(0, 0, 0), AcGeVector3d::kZAxis, 0)}); },
    };
    for (const auto& set : sets) {
        Entities curves = set();
        Acad::ErrorStatus status = Acad::eOk;
        EXPECT_TRUE(regionsOf(curves, status).empty());
        EXPECT_EQ(status, Acad::eInvalidInput);
    }
    // A null entry is refused as well, and nothing is made.
    AcDbVoidPtrArray withNull, made;
    withNull.append(nullptr);
    EXPECT_EQ(AcDbRegion::createFromCurves(withNull, made), Acad::eInvalidInput);
    EXPECT_TRUE(made.isEmpty());
}

/* The region of a circle of radius 0.5 about the point, normal to the direction. */
std::unique_ptr<AcDbRegion> roundProfile(const AcGePoint3d& center, const AcGeVector3d& normal) {
    Entities circle = entities({new AcDbCircle(center, normal, 0.5)});
    Acad::ErrorStatus status = Acad::eOk;
    auto regions = regionsOf(circle, status);
    EXPECT_EQ(status, Acad::eOk);
    EXPECT_EQ(regions.size(), 1u);
    // Returns null when nothing was made, so front() is never read from an empty vector.
    return regions.empty() ? nullptr : std::move(regions.front());
}

TEST(EntityCurves, SolidsSweptAlongCurveEntities) {
    const double area = kPi * 0.25;
    // Up 10 and across 10 with a mitred corner: the mitre keeps the volume of the legs.
    AcDb3dPolyline corner(AcDb::k3dSimplePoly, pointsOf({P(0, 0, 0), P(0, 0, 10), P(10, 0, 10)}));
    // The profile lies at the path's start, normal to its first leg along z.
    auto upward = roundProfile(P(0, 0, 0), AcGeVector3d::kZAxis);
    AcDb3dSolid mitred;
    // Both legs are 10 long, so the swept volume is 20 times the profile's area of π/4.
    ASSERT_EQ(mitred.extrudeAlongPath(upward.get(), &corner), Acad::eOk);
    double volume = std::nan("");
    ASSERT_EQ(mitred.shape().volume(volume), SolidStatus::kOk);
    EXPECT_TRUE(near(volume, area * 20));

    // A run of 10, a quarter bend of radius 5 (a bulged segment), a run of 10: the volume is
    // the profile's area times the path's length.
    AcGeDoubleArray bulges;
    bulges.append(0.0);
    // tan(π/8) makes a quarter turn on the second segment, whose chord from (10, 0) to (15, 5) is
    // 5√2 long; that gives radius 5 and an arc of 2.5π between the two straight runs of 10.
    bulges.append(std::tan(kPi / 8));
    AcDb2dPolyline bend(AcDb::k2dSimplePoly,
                        pointsOf({P(0, 0, 0), P(10, 0, 0), P(15, 5, 0), P(15, 15, 0)}), 0.0, false,
                        0.0, 0.0, &bulges);
    // The normal is along x, the path's first direction, so the same profile also fits the arc
    // below.
    auto along = roundProfile(P(0, 0, 0), AcGeVector3d::kXAxis);
    AcDb3dSolid pipe;
    ASSERT_EQ(pipe.extrudeAlongPath(along.get(), &bend), Acad::eOk);
    ASSERT_EQ(pipe.shape().volume(volume), SolidStatus::kOk);
    EXPECT_TRUE(near(volume, area * (20 + 2.5 * kPi)));

    // An arc entity alone as the path: a quarter torus (Pappus).
    AcDbArc quarter(P(0, 5, 0), 5, -kPi / 2, 0);
    // The arc about (0, 5) from -π/2 starts at the origin heading along x and turns a quarter of
    // radius 5, so its length is 2.5π.
    AcDb3dSolid elbow;
    ASSERT_EQ(elbow.extrudeAlongPath(along.get(), &quarter), Acad::eOk);
    ASSERT_EQ(elbow.shape().volume(volume), SolidStatus::kOk);
    EXPECT_TRUE(near(volume, area * 2.5 * kPi));

    // A null path or profile is refused, and a third argument of 0.1 is reported as not
    // implemented; the volume read afterwards shows that none of these calls changed the elbow.
    EXPECT_EQ(elbow.extrudeAlongPath(along.get(), nullptr), Acad::eInvalidInput);
    EXPECT_EQ(elbow.extrudeAlongPath(nullptr, &quarter), Acad::eInvalidInput);
    EXPECT_EQ(elbow.extrudeAlongPath(along.get(), &quarter, 0.1), Acad::eNotImplementedYet);
    ASSERT_EQ(elbow.shape().volume(volume), SolidStatus::kOk);
    EXPECT_TRUE(near(volume, area * 2.5 * kPi));
}

} // namespace
