/* Tests of the round pipe's clipped ends: the cut ellipse of a front or back clip plane, the
 * baseball and quads section symbols on a front cut, their hide-regeneration forms, cut
 * points beyond the pipe's end left out, and the transform of a pipe in an external
 * reference. */
#include <cmath>

#include "cust_test_util.h"
#include "cylinder_values.h"
#include "db_blockreference.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"

namespace {

using ovgi::PrimitiveKind;

struct CylinderClipTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
        /* Looking along the pipe from beyond its end: the clip planes cross the axis. */
        settings.view.target = AcGePoint3d(5, 0, 0);
        settings.view.camera = AcGePoint3d(20, 0, 0);
        settings.view.up = AcGeVector3d(0, 0, 1);
    }
    /* The marker-7 primitives of the pipe along x (length 10, radius 1) drawn in the view. */
    std::vector<ovgi::Primitive> clipped(short drawStyle) {
        Ov_Cylinder pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, drawStyle, 0);
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&pipe);
        std::vector<ovgi::Primitive> found;
        for (const ovgi::Primitive& primitive : list.primitives) {
            if (primitive.traits.selectionMarker == 7)
                found.push_back(primitive);
        }
        return found;
    }
};

/* Every point lies on the pipe's wall in the cut plane moved 0.0001 towards the kept side. */
void expectOnCut(const std::vector<AcGePoint3d>& points, double planeX, bool allOnWall) {
    for (const AcGePoint3d& point : points) {
        EXPECT_NEAR(point.x, planeX, 1e-9);
        const double d = std::hypot(point.y, point.z);
        if (allOnWall)
            EXPECT_NEAR(d, 1.0, 1e-9);
        else
            EXPECT_LE(d, 1.0 + 1e-9);
    }
}

TEST_F(CylinderClipTest, FrontAndBackPlanesDrawTheCutEllipse) {
    settings.view.clipFront = true;
    settings.view.front = 2.0; // the plane x = 7
    std::vector<ovgi::Primitive> found = clipped(0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, PrimitiveKind::kPolyline);
    EXPECT_GT(found[0].points.size(), 16u);
    expectOnCut(found[0].points, 7.0 - 0.0001, true);
    EXPECT_NEAR(found[0].points.front().distanceTo(found[0].points.back()), 0.0, 1e-9);

    /* The back plane draws only the ellipse, whatever drawStyle asks. */
    settings.view.clipFront = false;
    settings.view.clipBack = true;
    settings.view.back = -4.0; // distances run from the target towards the camera: x = 1
    found = clipped(0x10);
    ASSERT_EQ(found.size(), 1u);
    expectOnCut(found[0].points, 1.0 + 0.0001, true);

    /* A plane beyond the pipe cuts nothing. */
    settings.view.back = 8.0;
    EXPECT_TRUE(clipped(0x10).empty());
}

TEST_F(CylinderClipTest, BaseballHalfFilledWithItsSeam) {
    settings.view.clipFront = true;
    settings.view.front = 2.0;
    ov_Cust_setClipType(0);
    const std::vector<ovgi::Primitive> found = clipped(0x10);
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[0].kind, PrimitiveKind::kPolyline); // the filled half's rim
    expectOnCut(found[0].points, 7.0 - 0.0001, true);
    for (size_t i = 1; i < found.size(); ++i) {
        EXPECT_EQ(found[i].kind, PrimitiveKind::kPolygon);
        EXPECT_EQ(found[i].traits.fillType, kAcGiFillAlways);
        expectOnCut(found[i].points, 7.0 - 0.0001, false);
    }
    /* The seam passes through the centre. */
    bool throughCentre = false;
    for (size_t i = 1; i < found.size(); ++i) {
        for (const AcGePoint3d& point : found[i].points)
            throughCentre = throughCentre || std::hypot(point.y, point.z) < 1e-6;
    }
    EXPECT_TRUE(throughCentre);

    /* In the hide regeneration: no rim polyline, the figure and its half-turned copy. */
    settings.regenType = kAcGiHideOrShadeCommand;
    const std::vector<ovgi::Primitive> hidden = clipped(0x10);
    ASSERT_GE(hidden.size(), 2u);
    for (const ovgi::Primitive& primitive : hidden)
        EXPECT_EQ(primitive.kind, PrimitiveKind::kPolygon);
    /* Without the symbol bit the hide regeneration draws nothing at the cut. */
    EXPECT_TRUE(clipped(0).empty());
}

TEST_F(CylinderClipTest, QuadsFillOppositeQuarters) {
    settings.view.clipFront = true;
    settings.view.front = 2.0;
    ov_Cust_setClipType(1);
    std::vector<ovgi::Primitive> found = clipped(0x10);
    ASSERT_EQ(found.size(), 4u);
    for (size_t q = 0; q < 4; ++q) {
        EXPECT_EQ(found[q].kind, PrimitiveKind::kPolygon);
        EXPECT_EQ(found[q].traits.fillType, q % 2 == 0 ? kAcGiFillAlways : kAcGiFillNever);
        expectOnCut(found[q].points, 7.0 - 0.0001, false);
    }
    /* In the hide regeneration quarters 0 and 2 become wedges of triangles. */
    settings.regenType = kAcGiHideOrShadeCommand;
    found = clipped(0x10);
    int triangles = 0, quarters = 0;
    for (const ovgi::Primitive& primitive : found)
        (primitive.points.size() == 3 ? triangles : quarters) += 1;
    EXPECT_EQ(quarters, 2);
    EXPECT_GT(triangles, 2);

    /* Any other type draws no symbol on the front cut. */
    settings.regenType = kAcGiStandardDisplay;
    ov_Cust_setClipType(2);
    EXPECT_TRUE(clipped(0x10).empty());
}

/* A slanted plane near the end: only the points of the ellipse on the pipe are kept. */
TEST_F(CylinderClipTest, PointsBeyondTheEndAreLeftOut) {
    settings.view.target = AcGePoint3d(9.5, 0, 0);
    settings.view.camera = AcGePoint3d(19.5, 0, 10); // the plane leans 45 degrees
    settings.view.clipFront = true;
    settings.view.front = 0.0;
    const std::vector<ovgi::Primitive> found = clipped(0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_GT(found[0].points.size(), 4u);
    for (const AcGePoint3d& point : found[0].points)
        EXPECT_LE(point.x, 10.0 + 1e-3);
}

} // namespace

namespace {

/* A block record of the name in the drawing and a reference to it at the position in its model
 * space; the record's id. */
AcDbObjectId referencedBlock(AcDbDatabase* drawing, const TCHAR* name,
                             const AcGePoint3d& position) {
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(drawing->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbObjectId blockId;
    EXPECT_EQ(blocks->add(blockId, block), Acad::eOk);
    block->close();
    blocks->close();
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, drawing->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* reference = new AcDbBlockReference(position, blockId);
    AcDbObjectId referenceId;
    EXPECT_EQ(space->appendAcDbEntity(referenceId, reference), Acad::eOk);
    reference->close();
    space->close();
    return blockId;
}

/* A pipe in the working drawing has no external-reference transform (status 5); one in an
 * external reference takes its reference's transform, and one in a reference nested in
 * another the inner transform times the outer. */
TEST_F(CylinderClipTest, TransformOfAPipeInAnExternalReference) {
    const auto addPipe = [](AcDbDatabase* drawing) {
        auto* pipe = new Ov_Cylinder(AcGePoint3d(), AcGePoint3d(1, 0, 0), 0.5, 2, 16, 0, 0);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, drawing->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, pipe), Acad::eOk);
        space->close();
        return pipe; // open for write
    };
    Ov_Cylinder* local = addPipe(db);
    AcGeMatrix3d xform = AcGeMatrix3d::kIdentity;
    EXPECT_EQ(ov_Cust_getXrefBlockTransform(&xform, local), static_cast<Acad::ErrorStatus>(5));
    EXPECT_TRUE(xform.isEqualTo(AcGeMatrix3d::kIdentity));
    local->close();

    /* db holds reference A at (100, 0, 0) to the drawing outer; outer holds reference B at
     * (0, 10, 0) to the drawing inner, which holds the pipe. */
    auto* outer = new AcDbDatabase;
    auto* inner = new AcDbDatabase;
    outer->setXrefBlockId(referencedBlock(db, _T("OUTER"), AcGePoint3d(100, 0, 0)));
    inner->setXrefBlockId(referencedBlock(outer, _T("INNER"), AcGePoint3d(0, 10, 0)));
    Ov_Cylinder* nested = addPipe(inner);
    ASSERT_EQ(ov_Cust_getXrefBlockTransform(&xform, nested), Acad::eOk);
    EXPECT_POINT_NEAR(xform * AcGePoint3d::kOrigin, 100, 10, 0);
    nested->close();
    Ov_Cylinder* once = addPipe(outer);
    xform = AcGeMatrix3d::kIdentity;
    ASSERT_EQ(ov_Cust_getXrefBlockTransform(&xform, once), Acad::eOk);
    EXPECT_POINT_NEAR(xform * AcGePoint3d::kOrigin, 100, 0, 0);
    once->close();
    delete inner;
    delete outer;
}

} // namespace
