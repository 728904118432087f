/* test_gi_geometry.cpp - the recorded primitives: what each records in world coordinates,
 * the input each refuses, edge and face data, model transforms and the viewport's eye
 * system. */
#include <gtest/gtest.h>

#include <cmath>

#include "AcGePlane.h"
#include "gi_displaylist.h"

namespace {

const double kPi = 3.14159265358979323846;

// Each test gets a fresh display list and a recorder over it. geometry is the viewport draw's
// geometry, so every primitive a test draws lands in list. The default settings must have a
// viewport: Recorder::viewportDraw returns null without one, and SetUp dereferences its result.
class GiGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Target (1,1,0) and camera (1,-9,0) put the camera 10 units down -y, so the view
        // direction is (0,-1,0). The expected eye coordinates in the first test are worked out
        // from these two points.
        settings.view.target = AcGePoint3d(1, 1, 0);
        settings.view.camera = AcGePoint3d(1, -9, 0);
        settings.view.up = AcGeVector3d(0, 1, 1); // not perpendicular: straightened to +z
        settings.view.windowId = 7;
        // The corners span 400 by 300 in device coordinates, and only the width is checked.
        settings.view.lowerLeft = AcGePoint2d(10, 20);
        settings.view.upperRight = AcGePoint2d(410, 320);
        settings.view.clipBack = true;
        settings.view.back = -3.0;
        // The recorder is made only after the view is filled in, since its State builds the
        // viewport from settings.view when it is constructed.
        recorder.reset(new ovgi::Recorder(list, settings));
        geometry = &recorder->viewportDraw()->geometry();
    }
    // The most recently recorded primitive; call it only after something was recorded.
    const ovgi::Primitive& last() const { return list.primitives.back(); }
    /* The world point where a recorded arc ends. */
    static AcGePoint3d arcEnd(const ovgi::Primitive& arc) {
        // The unit start direction is turned by the sweep about the recorded normal. The sign of
        // the sweep and the direction of the normal together decide which end is reached.
        AcGeVector3d end = arc.startVector;
        end.rotateBy(arc.sweepAngle, arc.normal);
        return arc.center + end * arc.radius;
    }
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    std::unique_ptr<ovgi::Recorder> recorder;
    AcGiViewportGeometry* geometry = nullptr;
};

} // namespace

TEST_F(GiGeometryTest, ViewportEyeSystemCameraWindowCornersAndClipping) {
    const AcGiViewport& viewport = recorder->viewportDraw()->viewport();
    AcGeMatrix3d modelToEye;
    AcGeMatrix3d eyeToModel;
    viewport.getModelToEyeTransform(modelToEye);
    viewport.getEyeToModelTransform(eyeToModel);
    // The eye origin is the target, with z toward the camera and y along the up vector, so x is
    // (1,0,0). (1,-4,2) less the target is (0,-5,2), which gives eye x 0, y 2 and z 5.
    EXPECT_EQ(modelToEye * AcGePoint3d(1, -4, 2), AcGePoint3d(0, 2, 5));
    // Each transform is the other's inverse.
    EXPECT_EQ(modelToEye * eyeToModel, AcGeMatrix3d::kIdentity);
    EXPECT_EQ(viewport.viewDir(), AcGeVector3d(0, -1, 0));
    AcGeVector3d up;
    viewport.getCameraUpVector(up);
    // Up (0,1,1), with its part along the view direction (0,-1,0) taken out, is (0,0,1): the +z
    // expected.
    EXPECT_EQ(up, AcGeVector3d::kZAxis);
    AcGePoint3d camera;
    AcGePoint3d target;
    viewport.getCameraLocation(camera);
    viewport.getCameraTarget(target);
    EXPECT_EQ(camera - target, AcGeVector3d(0, -10, 0));
    EXPECT_EQ(viewport.acadWindowId(), 7);
    AcGePoint2d lowerLeft;
    AcGePoint2d upperRight;
    viewport.getViewportDcCorners(lowerLeft, upperRight);
    EXPECT_EQ(upperRight.x - lowerLeft.x, 400.0);
    // Each output starts at the opposite of the value expected, so the checks prove the call wrote
    // it. Front clipping is off because SetUp sets only clipBack.
    bool clipFront = true;
    bool clipBack = false;
    double front = 1.0;
    double back = 0.0;
    EXPECT_TRUE(viewport.getFrontAndBackClipValues(clipFront, clipBack, front, back));
    EXPECT_FALSE(clipFront);
    EXPECT_TRUE(clipBack);
    EXPECT_EQ(back, -3.0);

    // A pushed model transform is part of the model-to-eye transform.
    ASSERT_TRUE(geometry->pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 1))));
    // Model (1,-4,1), moved up by 1, is world (1,-4,2), the point checked above, so it lands on
    // the same eye point (0,2,5).
    viewport.getModelToEyeTransform(modelToEye);
    EXPECT_EQ(modelToEye * AcGePoint3d(1, -4, 1), AcGePoint3d(0, 2, 5));
}

TEST_F(GiGeometryTest, CirclesAndArcsInBothForms) {
    // (1,0,0), (0,1,0) and (-1,0,0) lie on the unit circle about the origin. Both a drawn and a
    // refused primitive return false, so the refusals below are checked through the list's size.
    ASSERT_FALSE(
        geometry->circle(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0)));
    EXPECT_EQ(last().kind, ovgi::PrimitiveKind::kCircle);
    EXPECT_EQ(last().center, AcGePoint3d::kOrigin);
    EXPECT_NEAR(last().radius, 1.0, 1e-12);

    // The arc runs counterclockwise seen from +z through (0,2,0), so its normal is +z, its start
    // is the unit vector toward (2,0,0) and its sweep is half a turn. The radius 2 is kept apart
    // from the unit start vector.
    geometry->circularArc(AcGePoint3d(2, 0, 0), AcGePoint3d(0, 2, 0), AcGePoint3d(-2, 0, 0),
                          kAcGiArcChord);
    EXPECT_EQ(last().kind, ovgi::PrimitiveKind::kCircularArc);
    EXPECT_EQ(last().normal, AcGeVector3d::kZAxis);
    EXPECT_EQ(last().startVector, AcGeVector3d::kXAxis);
    EXPECT_NEAR(last().sweepAngle, kPi, 1e-12);
    EXPECT_EQ(last().arcType, kAcGiArcChord);

    // A start vector out of the plane is projected into it.
    geometry->circularArc(AcGePoint3d(0, 0, 1), 3.0, AcGeVector3d(0, 0, 2), AcGeVector3d(0, 1, 1),
                          kPi / 2, kAcGiArcSector);
    // (0,1,1) less its part along the normal (0,0,2) leaves a unit +y.
    EXPECT_EQ(last().startVector, AcGeVector3d::kYAxis);
    // Worked: start (0,1,0) turned a quarter about +z gives (-1,0,0); times radius 3, plus centre
    // (0,0,1), that is (-3,0,1).
    EXPECT_EQ(arcEnd(last()), AcGePoint3d(-3, 0, 1));
    EXPECT_EQ(last().arcType, kAcGiArcSector);

    // Degenerate input draws nothing.
    const std::size_t before = list.primitives.size();
    // Each call below has one defect: p, q and r are collinear; the arc repeats q; a zero radius;
    // a zero normal; a start vector along the normal, which leaves nothing once projected into the
    // plane.
    const AcGePoint3d p(0, 0, 0);
    const AcGePoint3d q(1, 1, 1);
    const AcGePoint3d r(2, 2, 2);
    EXPECT_FALSE(geometry->circle(p, q, r));
    EXPECT_FALSE(geometry->circularArc(p, q, q));
    EXPECT_FALSE(geometry->circle(p, 0.0, AcGeVector3d::kZAxis));
    EXPECT_FALSE(geometry->circle(p, 1.0, AcGeVector3d(0, 0, 0)));
    EXPECT_FALSE(geometry->circularArc(p, 1.0, AcGeVector3d::kZAxis, AcGeVector3d::kZAxis, 1.0));
    EXPECT_EQ(list.primitives.size(), before);
}

/* A circle and an arc in a tilted plane, given by centre or by three points, record at any size
 * as at size 1 scaled: the same unit normal and start direction, the radius scaled. A circle a
 * millionth across is no straight line, and three points a billionth apart still define one. */
TEST_F(GiGeometryTest, CirclesAndArcsRecordAtEverySizeAsAtSizeOne) {
    // The three points lie in the plane y + z = 2, whose unit normal is this one, so the
    // three-point forms record the same plane as the centre forms.
    const AcGeVector3d normal = AcGeVector3d(0, 1, 1).normal();
    const AcGePoint3d first(1, 1, 1), second(0, 1.6, 0.4), third(-1, 1, 1);
    // Size 1 must come first: its four primitives fill atOne, and every later size is compared
    // against it.
    const double sizes[] = {1.0, 1e-9, 1e-6, 1e-3, 1e3, 1e6, 1e9};
    std::vector<ovgi::Primitive> atOne;
    for (double size : sizes) {
        SCOPED_TRACE(size);
        const AcGeMatrix3d scaling = AcGeMatrix3d::scaling(size);
        const std::size_t before = list.primitives.size();
        // The normal is scaled with the size too, so the recorded unit normal must not depend on
        // the length it was given.
        ASSERT_FALSE(geometry->circle(scaling * AcGePoint3d(1, 2, 3), 0.8 * size, normal * size));
        // The sweep of 1 radian does not scale, and the start vector's length is scaled away.
        ASSERT_FALSE(geometry->circularArc(AcGePoint3d::kOrigin, 0.5 * size, normal,
                                           AcGeVector3d(1, 1, 0) * size, 1.0, kAcGiArcSimple));
        ASSERT_FALSE(geometry->circle(scaling * first, scaling * second, scaling * third));
        ASSERT_FALSE(geometry->circularArc(scaling * first, scaling * second, scaling * third,
                                           kAcGiArcSimple));
        // None of the four is refused at any size, down to points a billionth apart.
        ASSERT_EQ(list.primitives.size(), before + 4);
        for (std::size_t i = 0; i < 4; ++i) {
            const ovgi::Primitive recorded = list.primitives.at(before + i);
            if (size == 1.0) {
                atOne.push_back(recorded);
                continue;
            }
            const ovgi::Primitive& one = atOne[i];
            // The radius divided back by the size must match size 1 within a relative 1e-12. The
            // centre is checked with a tolerance that grows with the size.
            EXPECT_NEAR(recorded.radius / size, one.radius, 1e-12 * one.radius) << i;
            EXPECT_TRUE(recorded.normal.isEqualTo(one.normal)) << i;
            EXPECT_TRUE(recorded.startVector.isEqualTo(one.startVector)) << i;
            EXPECT_LT(recorded.center.distanceTo(scaling * one.center), 1e-12 * size) << i;
            EXPECT_NEAR(recorded.sweepAngle, one.sweepAngle, 1e-12) << i;
        }
    }
}

TEST_F(GiGeometryTest, ModelTransformsTakePrimitivesToWorldAndMirroringKeepsArcEnds) {
    // A quarter arc from (1,0,0) to (0,1,0), mirrored in the YZ plane and moved by (10,0,0).
    const AcGeMatrix3d mirror =
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
    // A zero scaling has no inverse and is refused. Nothing is pushed, so only the two pushes
    // below need popping.
    EXPECT_FALSE(geometry->pushModelTransform(AcGeMatrix3d::scaling(0.0)));
    // Translation applied after the mirror: model (x,y,z) goes to world (10-x,y,z), so world
    // (9,1,0) maps back to model (1,1,0).
    ASSERT_TRUE(geometry->pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))));
    ASSERT_TRUE(geometry->pushModelTransform(mirror));
    AcGeMatrix3d worldToModel;
    geometry->getWorldToModelTransform(worldToModel);
    EXPECT_EQ(worldToModel * AcGePoint3d(9, 1, 0), AcGePoint3d(1, 1, 0));

    // Model start (1,0,0) becomes world (9,0,0), a start direction of -x from centre (10,0,0).
    // Turned a quarter about +z it would end at (10,-1,0). The recorded arc must therefore turn
    // the other way to end at the mirrored (0,1,0), which is (10,1,0).
    geometry->circularArc(AcGePoint3d::kOrigin, 1.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
                          kPi / 2);
    EXPECT_EQ(last().center, AcGePoint3d(10, 0, 0));
    EXPECT_EQ(last().startVector, -AcGeVector3d::kXAxis);
    EXPECT_EQ(arcEnd(last()), AcGePoint3d(10, 1, 0));
    const AcGeVector3d normal = AcGeVector3d::kZAxis;
    const AcGePoint3d line[2] = {{1, 0, 0}, {2, 0, 0}};
    // Model (2,0,0) becomes world (8,0,0). The normal passed in is kept, as hasNormal reports.
    geometry->polyline(2, line, &normal);
    EXPECT_EQ(last().points[1], AcGePoint3d(8, 0, 0));
    EXPECT_TRUE(last().hasNormal);

    // Two pops undo the two pushes. The third finds nothing pushed and fails.
    EXPECT_TRUE(geometry->popModelTransform());
    EXPECT_TRUE(geometry->popModelTransform());
    EXPECT_FALSE(geometry->popModelTransform());
}

TEST_F(GiGeometryTest, MeshKeepsEdgeAndFaceDataInHostEdgeOrder) {
    // 2 rows x 3 columns: 2x2 row edges + 1x3 column edges, 2 faces.
    const AcGePoint3d grid[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // There are seven entries, one per edge, with values 0, 1 and 2 mixed so the copy is checked
    // value for value.
    const Adesk::UInt8 edgeVisibility[7] = {1, 1, 2, 2, 0, 1, 0};
    const Adesk::GsMarker edgeMarkers[7] = {0, 1, 2, 3, 4, 5, 6};
    const Adesk::UInt8 faceVisibility[2] = {1, 0};
    AcGiEdgeData edges;
    edges.setVisibility(edgeVisibility);
    edges.setSelectionMarkers(edgeMarkers);
    AcGiFaceData faces;
    faces.setVisibility(faceVisibility);
    // Markers are set but colours are not. Only the arrays the caller set are recorded, as the
    // empty edgeColors shows.
    ASSERT_FALSE(geometry->mesh(2, 3, grid, &edges, &faces));
    EXPECT_EQ(last().kind, ovgi::PrimitiveKind::kMesh);
    EXPECT_EQ(last().rows, 2u);
    EXPECT_EQ(last().columns, 3u);
    EXPECT_EQ(last().points.size(), 6u);
    EXPECT_EQ(last().edgeVisibility, std::vector<Adesk::UInt8>(edgeVisibility, edgeVisibility + 7));
    EXPECT_EQ(last().edgeMarkers.size(), 7u);
    EXPECT_TRUE(last().edgeColors.empty());
    EXPECT_EQ(last().faceVisibility, std::vector<Adesk::UInt8>(faceVisibility, faceVisibility + 2));

    const std::size_t before = list.primitives.size();
    // With one row there is no face between rows, and the mesh records nothing.
    EXPECT_FALSE(geometry->mesh(1, 3, grid));
    EXPECT_EQ(list.primitives.size(), before);
}

TEST_F(GiGeometryTest, ShellCountsEdgesOverHolesAndRefusesMalformedFaceLists) {
    const AcGePoint3d points[7] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                   {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    // A square with a triangular hole, then a triangle: 4 + 3 + 3 edges, 2 faces.
    const Adesk::Int32 faceList[13] = {4, 0, 1, 2, 3, -3, 4, 5, 6, 3, 0, 1, 2};
    // Ten entries for the 4 + 3 + 3 edges. The hole's edges count, but the hole adds no face, so
    // two face entries.
    Adesk::UInt8 edgeVisibility[10] = {1, 1, 1, 1, 2, 2, 2, 0, 1, 0};
    const Adesk::UInt8 faceVisibility[2] = {1, 1};
    AcGiEdgeData edges;
    edges.setVisibility(edgeVisibility);
    AcGiFaceData faces;
    faces.setVisibility(faceVisibility);
    // 7 points and 13 entries in the face list.
    ASSERT_FALSE(geometry->shell(7, points, 13, faceList, &edges, &faces));
    EXPECT_EQ(last().kind, ovgi::PrimitiveKind::kShell);
    EXPECT_EQ(last().faceList.size(), 13u);
    EXPECT_EQ(last().edgeVisibility.size(), 10u);
    EXPECT_EQ(last().edgeVisibility[9], 0);
    EXPECT_EQ(last().faceVisibility.size(), 2u);

    struct Case {
        const char* name;
        std::vector<Adesk::Int32> faceList;
    };
    // Each list has one defect against the same 7 vertices. {3,0,1,2,4,0,1} asks for a loop of 4
    // with only 2 indices left. INT32_MIN has no positive counterpart in Int32, so it cannot be
    // read as a hole of that many vertices.
    const Case malformed[] = {
        {"zero vertex count", {3, 0, 1, 2, 0}},
        {"index outside the vertices", {3, 0, 1, 7}},
        {"negative index", {3, 0, -1, 2}},
        {"loop runs past the list", {3, 0, 1, 2, 4, 0, 1}},
        {"hole before any face", {-3, 0, 1, 2}},
        {"smallest count", {INT32_MIN, 0}},
        {"empty list", {}},
    };
    const std::size_t before = list.primitives.size();
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.name);
        // The size is narrowed to UInt32 as shell takes it; the empty vector gives a count of 0.
        EXPECT_FALSE(
            geometry->shell(7, points, (Adesk::UInt32)c.faceList.size(), c.faceList.data()));
    }
    EXPECT_EQ(list.primitives.size(), before);
}

TEST_F(GiGeometryTest, PolylinesPolygonsAndText) {
    const AcGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // One point is no polyline and two points are no polygon. Text without a string draws nothing,
    // and the list stays empty.
    EXPECT_FALSE(geometry->polyline(1, points));
    EXPECT_FALSE(geometry->polygon(2, points));
    EXPECT_FALSE(
        geometry->text(points[0], AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 1, 0, nullptr));
    EXPECT_TRUE(list.primitives.empty());

    geometry->polygon(3, points);
    EXPECT_EQ(last().kind, ovgi::PrimitiveKind::kPolygon);
    EXPECT_EQ(last().points.size(), 3u);
    // A uniform scaling by 2: position (1,2,3) records as (2,4,6) and height 2.5 as 5. The width
    // factor, a ratio, stays 0.8, and the direction stays a unit +y.
    ASSERT_TRUE(geometry->pushModelTransform(AcGeMatrix3d::scaling(2.0)));
    geometry->text(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, 2.5, 0.8, 0.1,
                   _T("PIPE-101"));
    EXPECT_EQ(last().kind, ovgi::PrimitiveKind::kText);
    EXPECT_EQ(last().text, _T("PIPE-101"));
    EXPECT_EQ(last().center, AcGePoint3d(2, 4, 6));
    EXPECT_EQ(last().direction, AcGeVector3d::kYAxis);
    EXPECT_DOUBLE_EQ(last().height, 5.0);
    EXPECT_DOUBLE_EQ(last().widthFactor, 0.8);
}
