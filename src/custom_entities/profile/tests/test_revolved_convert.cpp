/* Tests of the revolved profile solid's conversions: host solids judged by their volumes
 * against Pappus's theorem (area times the path of the centroid), a chain that gives no
 * region, the flat views with their silhouette and end profile lines, and the axis as
 * sub-entity. */
#include <cmath>

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGePolyline3d.h"
#include "cust_settings.h"
#include "cust_test_util.h"
#include "db_line.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_revolved.h"
#include "cust_angles.h"

namespace {

struct RevolvedConvertTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Revolved::rxInit();
    }
    void TearDown() override {
        ov_CustomDrawMode_reset();
        CustDrawTest::TearDown();
    }
};

/* The curves about the z axis from the origin to (0, 0, 3), swept by the angle. */
Ov_Revolved aboutZ(std::initializer_list<AcGeCurve3d*> curves, double sweep) {
    AcArray<AcGeCurve3d*> list;
    AcArray<int> densities;
    for (AcGeCurve3d* curve : curves) {
        list.append(curve);
        densities.append(0);
    }
    return Ov_Revolved(list, densities, AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 3)),
                       sweep, 0, 0, 0);
}

AcGeCircArc3d* circle(double x, double z, double radius) {
    return new AcGeCircArc3d(AcGePoint3d(x, 0, z), AcGeVector3d(0, 1, 0), radius);
}

AcGeLineSeg3d* segment(double x0, double z0, double x1, double z1) {
    return new AcGeLineSeg3d(AcGePoint3d(x0, 0, z0), AcGePoint3d(x1, 0, z1));
}

/* The closed polyline round the square of the side with its lower left corner at (x, 0, z). */
AcGePolyline3d* square(double x, double z, double side) {
    const AcGePoint3d corners[5] = {AcGePoint3d(x, 0, z), AcGePoint3d(x + side, 0, z),
                                    AcGePoint3d(x + side, 0, z + side), AcGePoint3d(x, 0, z + side),
                                    AcGePoint3d(x, 0, z)};
    return new AcGePolyline3d(5, corners);
}

TEST_F(RevolvedConvertTest, SolidsHaveTheVolumesOfPappus) {
    struct Case {
        const char* what;
        Ov_Revolved revolved;
        double volume;
    };
    const double ring = kPi * 0.25 * 3.0; // circle area times its centre's distance
    const Case cases[] = {
        {"circle, full turn", aboutZ({circle(3, 1, 0.5)}, 2 * kPi), ring * 2 * kPi},
        {"circle, partial turn", aboutZ({circle(3, 1, 0.5)}, 1.25), ring * 1.25},
        // An open segment is closed to the axis: a solid cylinder, or a sector of one.
        {"segment, full turn", aboutZ({segment(2, 0.5, 2, 2.5)}, 2 * kPi), kPi * 4 * 2},
        {"segment, quarter turn", aboutZ({segment(2, 0.5, 2, 2.5)}, kPi / 2), kPi * 4 * 2 / 4},
        // A closed polyline (its segments make the region) and a full ellipse.
        {"square polyline", aboutZ({square(2, 0, 1)}, 2 * kPi), 1.0 * 2.5 * 2 * kPi},
        {"ellipse, full turn",
         aboutZ({new AcGeEllipArc3d(AcGePoint3d(4, 0, 1), AcGeVector3d(1, 0, 0),
                                    AcGeVector3d(0, 0, 1), 1.0, 0.5, 0.0, 2 * kPi)},
                2 * kPi),
         kPi * 0.5 * 4 * 2 * kPi},
        // Two touching segments make one chain; a full circle stands alone: united.
        {"chain and circle",
         aboutZ({segment(1, 0, 2, 0), segment(2, 0, 2, 1), circle(5, 1, 0.5)}, 2 * kPi),
         kPi * 4 * 1 + 0.25 * kPi * 5.0 * 2 * kPi},
    };
    for (const Case& c : cases) {
        AcDb3dSolid* solid = c.revolved.asAcDb3dSolid();
        ASSERT_NE(solid, nullptr) << c.what;
        EXPECT_NEAR(measureSolid(*solid).volume, c.volume, 1e-6 * c.volume) << c.what;
        delete solid;
    }

    // The list form appends the solid; no profile gives an empty solid.
    AcArray<void*> entities;
    cases[0].revolved.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ASSERT_EQ(entities.length(), 1);
    delete static_cast<AcDb3dSolid*>(entities[0]);
    AcDb3dSolid* empty = aboutZ({}, kPi).asAcDb3dSolid();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isNull());
    delete empty;
}

TEST_F(RevolvedConvertTest, AChainWithoutARegionGivesNoSolid) {
    // A segment on the axis closes no area, also with the lines to the axis: no solid, and
    // nothing for the list form to append.
    const Ov_Revolved onAxis = aboutZ({circle(3, 1, 0.5), segment(0, 0, 0, 1)}, kPi);
    EXPECT_EQ(onAxis.asAcDb3dSolid(), nullptr);
    AcArray<void*> entities;
    onAxis.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    EXPECT_EQ(entities.length(), 0);
}

/* The lines among the entities (deleting all of them). */
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> takeLines(AcArray<void*>& entities) {
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
    for (int i = 0; i < entities.length(); ++i) {
        auto* entity = static_cast<AcDbEntity*>(entities[i]);
        if (const AcDbLine* line = AcDbLine::cast(entity))
            lines.emplace_back(line->startPoint(), line->endPoint());
        delete entity;
    }
    entities.setLogicalLength(0);
    return lines;
}

/* The lines at x = +2 and x = -2 from the x of the centre of the length that a z segment of
 * length 2 projects to in the plane of the normal (so that projected circles seen edge-on do
 * not count). */
int silhouettesAt2(const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& lines,
                   const AcGeVector3d& normal, double centre = 0.0) {
    const double length = 2.0 * std::sqrt(1.0 - std::pow(normal.normal().z, 2));
    int found = 0;
    for (const auto& line : lines) {
        const AcGeVector3d run = line.second - line.first;
        if (std::fabs(std::fabs(line.first.x - centre) - 2.0) < 1e-6 &&
            std::fabs(line.first.x - line.second.x) < 1e-6 &&
            std::fabs(run.length() - length) < 1e-6)
            ++found;
    }
    return found;
}

TEST_F(RevolvedConvertTest, FlatViewsShowSilhouettesAndSweepEnds) {
    // Seen from the front, and from above at an angle (the paths then project as ellipses
    // and the silhouette lines are found tangent to both); near the origin and moved far out,
    // where the view is the near one moved.
    for (const AcGeVector3d& offset : {AcGeVector3d(0, 0, 0), AcGeVector3d(1e7, -1e7, 1e7)}) {
        Ov_Revolved cylinder = aboutZ({segment(2, 0.5, 2, 2.5)}, 2 * kPi);
        cylinder.transformBy(AcGeMatrix3d::translation(offset));
        AcArray<void*> entities;
        for (const AcGeVector3d& normal : {AcGeVector3d(0, -1, 0), AcGeVector3d(0, -1, 0.2)}) {
            ASSERT_EQ(cylinder.copyAs2DView(entities, AcGePlane(AcGePoint3d::kOrigin, normal)),
                      Acad::eOk);
            const auto lines = takeLines(entities);
            EXPECT_EQ(silhouettesAt2(lines, normal, offset.x), 2) << normal.z << " " << offset.x;
        }
    }

    // A partial sweep adds the profile where it begins and where it ends.
    AcArray<void*> entities;
    const Ov_Revolved half = aboutZ({segment(2, 0.5, 2, 2.5)}, kPi);
    ASSERT_EQ(half.copyAs2DView(entities, AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 0))),
              Acad::eOk);
    EXPECT_EQ(silhouettesAt2(takeLines(entities), AcGeVector3d(0, -1, 0)), 2 + 2);
}

TEST_F(RevolvedConvertTest, NegativeSweepViewAndAxisSubentity) {
    // About the x axis, seen from above (the user interface's view direction): a sweep of
    // -90 degrees turns the profile at z = 2 over to y = +2; the view shows the profile at
    // both ends of the sweep and, in centre-line mode, the axis on the current layer.
    custUi<void (*)()>("ovtestCustUi_log");
    AcArray<AcGeCurve3d*> curves;
    curves.append(new AcGeLineSeg3d(AcGePoint3d(0.5, 0, 2), AcGePoint3d(2.5, 0, 2)));
    AcArray<int> densities;
    densities.append(0);
    Ov_Revolved revolved(curves, densities,
                         AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0)), -kPi / 2, 0, 0,
                         0);
    ov_CustomDrawMode_set(0x1);
    EXPECT_EQ(revolved.copyAs2DView(), 1);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    bool atY2 = false, atY0 = false, axis = false;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbLine* line = nullptr;
        if (acdbOpenObject(line, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        const AcGePoint3d start = line->startPoint(), end = line->endPoint();
        EXPECT_GE(std::min(start.y, end.y), -1e-9); // nothing on the side of a positive sweep
        EXPECT_NEAR(start.z, 0.0, 1e-9);
        if (std::fabs(start.y - 2) < 1e-9 && std::fabs(end.y - 2) < 1e-9)
            atY2 = true;
        if (std::fabs(start.y) < 1e-9 && std::fabs(end.y) < 1e-9 &&
            std::fabs(std::fabs(end.x - start.x) - 2.0) < 1e-9)
            atY0 = true;
        if (std::fabs(std::fabs(end.x - start.x) - 3.0) < 1e-9) {
            axis = true;
            EXPECT_EQ(line->layerId(), db->clayer());
        }
        line->close();
    }
    EXPECT_TRUE(atY2);
    EXPECT_TRUE(atY0);
    EXPECT_TRUE(axis);

    AcDbEntity* sub = revolved.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbLine::cast(sub), nullptr);
    EXPECT_POINT_NEAR(AcDbLine::cast(sub)->endPoint(), 3, 0, 0);
    delete sub;

    AcArray<AcDbObjectId> meshIds;
    revolved.asAcDbPolyFaceMesh(4, meshIds);
    EXPECT_EQ(meshIds.length(), 0);
}

} // namespace
