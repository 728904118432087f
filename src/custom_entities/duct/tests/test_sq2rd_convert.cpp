/* Tests of the square-to-round transition's conversions: the solid against the volume of the
 * convex hull of its two ends (Simpson's rule is exact for it), its place, the polyface
 * meshes, the two-dimensional view in model space, the extents, the hidden-line centre line
 * and the axis as sub-entity. */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cust_test_util.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_symtab.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_sq2rd.h"

namespace {

struct Point2 {
    double x, y;
};

/* The convex hull of the points, counter-clockwise (monotone chain). */
std::vector<Point2> convexHull(std::vector<Point2> points) {
    std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto turn = [](const Point2& o, const Point2& a, const Point2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Point2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 1e-12)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 1e-12)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

double hullArea(const std::vector<Point2>& points) {
    const std::vector<Point2> hull = convexHull(points);
    double twice = 0.0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

/* The volume of the convex hull of two parallel convex polygons a length apart: its sections
 * are the Minkowski combinations of the two, so their area is quadratic along the length and
 * Simpson's rule holds exactly. */
double hullVolume(const std::vector<Point2>& bottom, const std::vector<Point2>& top,
                  double length) {
    std::vector<Point2> middle;
    for (const Point2& p : bottom) {
        for (const Point2& q : top)
            middle.push_back({(p.x + q.x) / 2.0, (p.y + q.y) / 2.0});
    }
    return length / 6.0 * (hullArea(bottom) + 4.0 * hullArea(middle) + hullArea(top));
}

/* count points of the circle of the radius about (cx, 0) from the first angle on, at steps
 * of 22.5 degrees. */
std::vector<Point2> arcPoints(double cx, double radius, double firstDegrees, int count) {
    std::vector<Point2> points;
    for (int j = 0; j < count; ++j) {
        const double angle = (firstDegrees + 22.5 * j) * M_PI / 180.0;
        points.push_back({cx + radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

Ov_Sq2Rd transitionAlong(const AcGePoint3d& start, const AcGePoint3d& end,
                         const AcGeVector3d& reference, double width, double height, double radius,
                         short drawStyle = 0) {
    return Ov_Sq2Rd(AcGeLineSeg3d(start, end), AcGeVector3d(), width, height, radius, reference, 16,
                    drawStyle, 0);
}

class Sq2RdConvertTest : public ZeroDrawModeTest<Ov_Sq2Rd> {
protected:
    /* The entities of model space, opened for read one after the other. */
    template <class Visit> void forEachInModelSpace(Visit visit) {
        for (const AcDbObjectId& id : modelSpaceIds(db)) {
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
            visit(entity);
            entity->close();
        }
    }
    int modelSpaceCount(AcRxClass* type) {
        int count = 0;
        forEachInModelSpace([&](AcDbEntity* entity) { count += entity->isKindOf(type); });
        return count;
    }
};

TEST_F(Sq2RdConvertTest, SolidIsTheHullOfItsEndsInItsPlace) {
    const struct {
        bool oval;
        double width, height, radius;
    } cases[] = {{false, 2.0, 1.0, 0.5}, {false, 0.6, 0.4, 1.0}, {true, 2.0, 1.0, 0.75}};
    const double length = 8.0;
    for (const auto& c : cases) {
        // Along +y from (1, 2, 3), W along z: k = y x z = x.
        const Ov_Sq2Rd transition =
            transitionAlong(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 10, 3), AcGeVector3d(0, 0, 4),
                            c.width, c.height, c.radius, c.oval ? Ov_Sq2Rd::kOval2Rd : 0);
        AcDb3dSolid* solid = transition.asAcDb3dSolid();
        ASSERT_NE(solid, nullptr);
        const double hw = c.width / 2.0, hh = c.height / 2.0;
        std::vector<Point2> end;
        if (c.oval) {
            end = arcPoints(-hw, hh, 90.0, 9);
            const std::vector<Point2> right = arcPoints(hw, hh, -90.0, 9);
            end.insert(end.end(), right.begin(), right.end());
        } else {
            end = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        }
        const double expected = hullVolume(end, arcPoints(0.0, c.radius, 0.0, 16), length);
        EXPECT_NEAR(measureSolid(*solid).volume, expected, 1e-6 * expected)
            << c.width << " " << c.oval;

        AcDbExtents extents;
        ASSERT_EQ(solid->getGeomExtents(extents), Acad::eOk);
        const double across = std::max(c.oval ? hw + hh : hw, c.radius);
        const double up = std::max(hh, c.radius);
        EXPECT_NEAR(extents.minPoint().y, 2.0, 1e-6);
        EXPECT_NEAR(extents.maxPoint().y, 10.0, 1e-6);
        EXPECT_NEAR(extents.minPoint().z, 3.0 - across, 1e-6);
        EXPECT_NEAR(extents.maxPoint().z, 3.0 + across, 1e-6);
        EXPECT_NEAR(extents.minPoint().x, 1.0 - up, 1e-6);
        EXPECT_NEAR(extents.maxPoint().x, 1.0 + up, 1e-6);
        delete solid;
    }

    // Without a round end the hull is a pyramid; the cuts through the missing ring leave it.
    const Ov_Sq2Rd pointed = transitionAlong(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 6),
                                             AcGeVector3d(1, 0, 0), 2.0, 1.5, 0.0);
    AcArray<void*> entities;
    pointed.asAcDb3dSolid(AcGeVector3d::kZAxis, entities);
    ASSERT_EQ(entities.length(), 1);
    auto* pyramid = static_cast<AcDb3dSolid*>(entities[0]);
    EXPECT_NEAR(measureSolid(*pyramid).volume, 6.0 * 2.0 * 1.5 / 3.0, 1e-6);
    delete pyramid;

    const Ov_Sq2Rd flat = transitionAlong(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0),
                                          AcGeVector3d(1, 0, 0), 2.0, 1.0, 0.5);
    EXPECT_EQ(flat.asAcDb3dSolid(), nullptr);
    Ov_Sq2Rd unplaced;
    unplaced.setRadius(1.0);
    EXPECT_EQ(unplaced.asAcDb3dSolid(), nullptr);
}

TEST_F(Sq2RdConvertTest, PolyfaceMeshesAreTrianglesOverTheShellVertices) {
    const struct {
        bool oval;
        int segments, vertices, faces;
    } cases[] = {{false, 16, 21, 20},
                 {false, 13, 21, 20},
                 {false, 17, 25, 24},
                 {true, 16, 68, 66},
                 {false, 0, 9, 8}};
    for (const auto& c : cases) {
        Ov_Sq2Rd transition =
            transitionAlong(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10), AcGeVector3d(1, 0, 0), 3.0,
                            2.0, 1.0, c.oval ? Ov_Sq2Rd::kOval2Rd : 0);
        AcArray<AcDbObjectId> ids;
        ASSERT_EQ(transition.asAcDbPolyFaceMesh(c.segments, ids), 1);
        ASSERT_EQ(ids.length(), 1);
        AcDbPolyFaceMesh* mesh = nullptr;
        ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(mesh->numVertices(), c.vertices) << c.segments;
        EXPECT_EQ(mesh->numFaces(), c.faces) << c.segments;
        for (int i = 0; i < mesh->numFaces(); ++i) {
            Adesk::Int16 number = 0;
            for (Adesk::UInt16 corner = 0; corner < 3; ++corner) {
                ASSERT_EQ(mesh->faceAt(i)->getVertexAt(corner, number), Acad::eOk);
                EXPECT_TRUE(number >= 1 && number <= c.vertices) << i;
            }
            ASSERT_EQ(mesh->faceAt(i)->getVertexAt(3, number), Acad::eOk);
            EXPECT_EQ(number, 0);
        }
        mesh->close();
    }
    Ov_Sq2Rd transition(1);
    EXPECT_EQ(transition.copyAsMesh(), 1);

    // Without a drawing to hold it nothing is made, and nothing is reported as made.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    AcArray<AcDbObjectId> ids;
    EXPECT_EQ(transition.asAcDbPolyFaceMesh(16, ids), 0);
    EXPECT_EQ(ids.length(), 0);
    EXPECT_EQ(transition.copyAsMesh(), 0);
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(Sq2RdConvertTest, TwoDimensionalViewLandsInModelSpace) {
    custUi<const char* (*)()>("ovtestCustUi_log"); // views from +z
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    // Seen along its axis: the centre line projects to a point and is left out.
    Ov_Sq2Rd square = transitionAlong(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10),
                                      AcGeVector3d(1, 0, 0), 2.0, 1.0, 0.5);
    EXPECT_EQ(square.copyAs2DView(), 1);
    EXPECT_EQ(modelSpaceCount(AcDbLine::desc()), 12);
    EXPECT_EQ(modelSpaceCount(AcDbCircle::desc()), 1);

    // The oval with its reference along y: the half circles run from one flat side to the
    // other through the oval's far ends.
    delete db;
    db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    ov_CustomDrawMode_set(0);
    Ov_Sq2Rd oval = transitionAlong(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10),
                                    AcGeVector3d(0, 1, 0), 2.0, 1.0, 0.5, Ov_Sq2Rd::kOval2Rd);
    EXPECT_EQ(oval.copyAs2DView(), 1);
    EXPECT_EQ(modelSpaceCount(AcDbLine::desc()), 8);
    EXPECT_EQ(modelSpaceCount(AcDbCircle::desc()), 1);
    AcGePoint3d b1, b2, b3, b4;
    oval.getBasePoints(b1, b2, b3, b4);
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> arcs;
    forEachInModelSpace([&](AcDbEntity* entity) {
        if (const AcDbArc* arc = AcDbArc::cast(entity)) {
            AcGePoint3d start, end;
            arc->getStartPoint(start);
            arc->getEndPoint(end);
            arcs.emplace_back(start, end);
            EXPECT_NEAR(arc->radius(), 0.5, 1e-12);
        }
    });
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_POINT_NEAR(arcs[0].first, b3.x, b3.y, b3.z);
    EXPECT_POINT_NEAR(arcs[0].second, b2.x, b2.y, b2.z);
    EXPECT_POINT_NEAR(arcs[1].first, b1.x, b1.y, b1.z);
    EXPECT_POINT_NEAR(arcs[1].second, b4.x, b4.y, b4.z);
}

TEST_F(Sq2RdConvertTest, ExtentsCentreLineForHideAndSubEntity) {
    Ov_Sq2Rd transition =
        transitionAlong(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10), AcGeVector3d(1, 0, 0), 4.0,
                        2.0, 0.5, Ov_Sq2Rd::kShowCenterlineOnHide);
    AcDbExtents extents;
    ASSERT_EQ(transition.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), -4, -4, 0);
    EXPECT_POINT_NEAR(extents.maxPoint(), 4, 4, 10);

    // Only with the centre-line bit of the draw-mode word; lifted by the largest size over
    // the sine, unshifted when seen along the axis.
    AcArray<void*> none;
    transition.getAcDbCenterlineForHide(AcGeVector3d(0, -1, 0), none);
    EXPECT_EQ(none.length(), 0);
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    const struct {
        AcGeVector3d view;
        AcGeVector3d shift;
    } cases[] = {{{0, -2, 0}, {0, -4, 0}},
                 {{0, -1, 1}, {0, -4, 4}},
                 {{0, 0, 5}, {0, 0, 0}},
                 {{0.001, 0, -1}, {0, 0, 0}}};
    for (const auto& c : cases) {
        AcArray<void*> lines;
        transition.getAcDbCenterlineForHide(3, c.view, lines);
        ASSERT_EQ(lines.length(), 1);
        auto* line = static_cast<AcDbLine*>(lines[0]);
        EXPECT_POINT_NEAR(line->startPoint(), c.shift.x, c.shift.y, c.shift.z);
        EXPECT_POINT_NEAR(line->endPoint(), c.shift.x, c.shift.y, 10 + c.shift.z);
        delete line;
    }

    transition.setColorIndex(3);
    for (int index : {0, 7}) {
        const AcDbFullSubentPath path(AcDbObjectId(), AcDbSubentId(AcDb::kEdgeSubentType, index));
        AcDbEntity* axis = transition.subentPtr(path);
        ASSERT_NE(AcDbLine::cast(axis), nullptr);
        EXPECT_POINT_NEAR(AcDbLine::cast(axis)->endPoint(), 0, 0, 10);
        EXPECT_EQ(axis->colorIndex(), 3);
        delete axis;
    }
}

} // namespace
