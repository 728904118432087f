/* test_kept_state.cpp - what a shape keeps so that it is not worked out again: its tight box,
 * measured once, carried along moves without turning and kept through the drawing file, and
 * its whole state, which an undo record shares instead of filing it. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"
#include "db_3dsolid.h"
#include "db_filer.h"
#include "db_format_versions.h"
#include "os_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Box {
    AcGePoint3d low, high;
};

// The box as extents() gives it; fails the test when it gives none.
Box extentsOf(const SolidShape& shape) {
    Box box;
    EXPECT_EQ(shape.extents(box.low, box.high), SolidStatus::kOk);
    return box;
}

// Whether the points agree to the tolerance on every axis (0: to the last bit).
::testing::AssertionResult samePoint(const AcGePoint3d& a, const AcGePoint3d& b,
                                     double tolerance = 0.0) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a.x << " " << a.y << " " << a.z << " against " << b.x << " " << b.y << " " << b.z;
}

// Whether the shape keeps a box, and that it is the one given (to the last bit by default).
::testing::AssertionResult keeps(const SolidShape& shape, const Box& expected,
                                 double tolerance = 0.0) {
    Box kept;
    if (!shape.keptExtents(kept.low, kept.high))
        return ::testing::AssertionFailure() << "no box kept";
    if (samePoint(kept.low, expected.low, tolerance) &&
        samePoint(kept.high, expected.high, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "kept " << kept.low.x << " " << kept.low.y << " " << kept.low.z << " to "
           << kept.high.x << " " << kept.high.y << " " << kept.high.z;
}

// A torus of radii 5 and 1 about the z axis: curved faces, whose tight box the kernel searches.
SolidShape torus() {
    SolidShape shape;
    EXPECT_EQ(shape.createTorus(5, 1), SolidStatus::kOk);
    return shape;
}

const AcGeVector3d kMove(1e3, -2e2, 3.5);
// How near two measures of one box are: the kernel widens a box by its tolerance (1e-7).
const double kSameBox = 2e-7;

TEST(KeptExtents, AreMeasuredOnceAndFollowMovesWithoutTurningOnly) {
    SolidShape shape = torus();
    Box unused;
    EXPECT_FALSE(shape.keptExtents(unused.low, unused.high));
    const Box measured = extentsOf(shape);
    EXPECT_TRUE(samePoint(measured.low, P(-6, -6, -1), kSameBox));
    EXPECT_TRUE(samePoint(measured.high, P(6, 6, 1), kSameBox));
    EXPECT_TRUE(keeps(shape, measured));
    // A copy shares the box.
    EXPECT_TRUE(keeps(SolidShape(shape), measured));

    // Moves: a translation carries the box, as a new measure of the moved torus finds it; a
    // turn, a scale or a mirror leaves it, and the box is measured again.
    const struct {
        const char* name;
        AcGeMatrix3d motion;
        bool carried;
    } motions[] = {
        {"translation", AcGeMatrix3d::translation(kMove), true},
        {"turn", AcGeMatrix3d::rotation(0.5, AcGeVector3d::kXAxis, P(1, 2, 3)), false},
        {"scale", AcGeMatrix3d::scaling(2, P(1, 2, 3)), false},
        {"mirror", AcGeMatrix3d::mirroring(AcGePlane(P(0, 0, 2), AcGeVector3d::kZAxis)), false},
    };
    for (const auto& m : motions) {
        SCOPED_TRACE(m.name);
        SolidShape moved = shape, measuredAfresh = torus();
        ASSERT_EQ(moved.transformBy(m.motion), SolidStatus::kOk);
        ASSERT_EQ(measuredAfresh.transformBy(m.motion), SolidStatus::kOk);
        const Box fresh = extentsOf(measuredAfresh);
        Box kept;
        EXPECT_EQ(moved.keptExtents(kept.low, kept.high), m.carried);
        extentsOf(moved);
        EXPECT_TRUE(keeps(moved, fresh, kSameBox));
    }

    // A turn and its way back, then a translation: the box is carried again once measured.
    SolidShape turned = shape;
    ASSERT_EQ(turned.transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d::kYAxis)),
              SolidStatus::kOk);
    const Box turnedBox = extentsOf(turned);
    ASSERT_EQ(turned.transformBy(AcGeMatrix3d::translation(kMove)), SolidStatus::kOk);
    EXPECT_TRUE(keeps(turned, {turnedBox.low + kMove, turnedBox.high + kMove}));

    // Any other change of the shape leaves the box.
    SolidShape cut = shape;
    ASSERT_EQ(cut.slice(AcGePlane(P(0, 0, 0), AcGeVector3d::kXAxis)), SolidStatus::kOk);
    EXPECT_FALSE(cut.keptExtents(unused.low, unused.high));
    EXPECT_TRUE(samePoint(extentsOf(cut).low, P(0, -6, -1), kSameBox));
}

TEST(KeptExtents, CarryTheReachOfMovesWithoutTurning) {
    // A measured torus moved without turning is judged within reach by the box it keeps,
    // carried along, and keeps it; one carried to 1e10 or beyond is refused and stays where it
    // was, whether it lies well within reach before the move or near its edge.
    SolidShape shape = torus();
    const Box measured = extentsOf(shape);
    const struct {
        double x;
        SolidStatus status;
        double landed;
    } moves[] = {
        {1e9, SolidStatus::kOk, 1e9},
        {4e9, SolidStatus::kOk, 5e9},
        {5e9 - 4, SolidStatus::kOutOfReach, 5e9},
        {4.99e9, SolidStatus::kOk, 9.99e9},
        {1e7, SolidStatus::kOutOfReach, 9.99e9},
        {-9.99e9, SolidStatus::kOk, 0},
        {-2e10, SolidStatus::kOutOfReach, 0},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.x);
        EXPECT_EQ(shape.transformBy(AcGeMatrix3d::translation({m.x, 0, 0})), m.status);
        const AcGeVector3d landed(m.landed, 0, 0);
        EXPECT_TRUE(keeps(shape, {measured.low + landed, measured.high + landed}));
    }
}

/* The solid's record in a file filer. */
std::vector<unsigned char> filed(const AcDb3dSolid& solid) {
    AcDbDwgFiler out(AcDb::kFileFiler, nullptr);
    EXPECT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    return out.bytes();
}

TEST(KeptExtents, TheDrawingFileKeepsTheBoxBesideTheBody) {
    AcDb3dSolid solid;
    ASSERT_EQ(solid.setShape(torus()), Acad::eOk);
    ASSERT_EQ(solid.transformBy(AcGeMatrix3d::translation(kMove)), Acad::eOk);
    // Not measured yet: the record holds no box, and its reader measures.
    AcDb3dSolid unmeasured;
    AcDbDwgFiler plain(filed(solid), AcDb::kFileFiler, nullptr);
    ASSERT_EQ(unmeasured.dwgInFields(&plain), Acad::eOk);
    Box unused;
    EXPECT_FALSE(unmeasured.shape().keptExtents(unused.low, unused.high));

    // Measured: the record keeps it to the last bit, and the solid read answers it while it
    // is the one read.
    const Box measured = extentsOf(solid.shape());
    const std::vector<unsigned char> bytes = filed(solid);
    AcDb3dSolid read;
    AcDbDwgFiler in(bytes, AcDb::kFileFiler, nullptr);
    ASSERT_EQ(read.dwgInFields(&in), Acad::eOk);
    EXPECT_TRUE(keeps(read.shape(), measured));
    EXPECT_TRUE(near(volumeOf(read.shape()), 2 * kPi * kPi * 5, 1e-9));

    // A file of the format before: the box is not looked for.
    AcDb3dSolid older;
    AcDbDwgFiler olderIn(bytes, AcDb::kFileFiler, nullptr);
    olderIn.setFormatVersion(ovdb::format::kSolidExtents - 1);
    ASSERT_EQ(older.dwgInFields(&olderIn), Acad::eOk);
    EXPECT_FALSE(older.shape().keptExtents(unused.low, unused.high));

    // A box that is none (its lowest and highest points swapped: the last two items) is
    // refused with the record, the solid unchanged.
    const size_t point = 1 + 3 * sizeof(double);
    std::vector<unsigned char> swapped = bytes;
    std::swap_ranges(swapped.end() - 2 * point, swapped.end() - point, swapped.end() - point);
    AcDb3dSolid target;
    ASSERT_EQ(target.createBox(1, 1, 1), Acad::eOk);
    AcDbDwgFiler bad(swapped, AcDb::kFileFiler, nullptr);
    EXPECT_EQ(target.dwgInFields(&bad), Acad::eDwgCorrupt);
    EXPECT_TRUE(near(volumeOf(target.shape()), 1));
}

/* How many of the model space's 3D solids keep their box, and how many there are. */
int solidsKeepingBoxes(AcDbDatabase& db, int& solids) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return -1;
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    int keeping = 0;
    solids = 0;
    for (int i = 0; i < ids.length(); ++i) {
        AcDb3dSolid* solid = nullptr;
        if (acdbOpenObject(solid, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        Box kept;
        keeping += solid->shape().keptExtents(kept.low, kept.high) ? 1 : 0;
        solid->close();
        ++solids;
    }
    return keeping;
}

TEST(KeptExtents, ADrawingFileOfTheFormatBeforeOpensAndSavesTheBoxes) {
    // The nine solids of solids_v11.dwg opened and saved by a build of the format before the
    // boxes were kept: they open without a box, and once measured the next save keeps them,
    // giving the same extents to the bit.
    const std::string fixture = std::string(std::getenv("OV_TEST_SOURCE_DIR")) +
                                "/platform/host/solids/tests/files/solids_v12.dwg";
    const int kSolids = 9;
    int solids = 0;
    AcDbDatabase old(false);
    ASSERT_EQ(old.readDwgFile(ov::os::fromDisk(fixture).c_str()), Acad::eOk);
    EXPECT_EQ(solidsKeepingBoxes(old, solids), 0);
    EXPECT_EQ(solids, kSolids);
    ASSERT_EQ(old.updateExt(true), Acad::eOk);
    const AcGePoint3d low = old.extmin(), high = old.extmax();
    ASSERT_EQ(old.saveAs(_T("solids_v13.dwg")), Acad::eOk);
    AcDbDatabase again(false);
    ASSERT_EQ(again.readDwgFile(_T("solids_v13.dwg")), Acad::eOk);
    EXPECT_EQ(solidsKeepingBoxes(again, solids), kSolids);
    ASSERT_EQ(again.updateExt(true), Acad::eOk);
    EXPECT_TRUE(samePoint(again.extmin(), low));
    EXPECT_TRUE(samePoint(again.extmax(), high));
}

TEST(UndoRecords, ShareTheShapeInsteadOfFilingIt) {
    AcDb3dSolid solid;
    ASSERT_EQ(solid.setShape(torus()), Acad::eOk);
    ASSERT_EQ(solid.transformBy(AcGeMatrix3d::translation(kMove)), Acad::eOk);
    const Box measured = extentsOf(solid.shape());
    std::string text;
    ASSERT_EQ(solid.shape().writeText(text), SolidStatus::kOk);

    AcDbDwgFiler undo(AcDb::kUndoFiler, nullptr);
    ASSERT_EQ(solid.dwgOutFields(&undo), Acad::eOk);
    // The record holds a reference, not the text.
    EXPECT_LT(undo.bytes().size(), text.size() / 10);
    undo.seek(0);
    AcDb3dSolid back;
    ASSERT_EQ(back.dwgInFields(&undo), Acad::eOk);
    // The shape itself comes back: what it kept (its box) with it, its text the same.
    EXPECT_TRUE(keeps(back.shape(), measured));
    std::string backText;
    ASSERT_EQ(back.shape().writeText(backText), SolidStatus::kOk);
    EXPECT_EQ(backText, text);

    // The record's bytes in another filer refer to nothing there; a region's record read into
    // a solid is refused. Either leaves the solid as it was.
    const AcGeCircArc3d circle(P(0, 0, 0), AcGeVector3d::kZAxis, 2);
    AcDbDwgFiler bytesAlone(undo.bytes(), AcDb::kUndoFiler, nullptr);
    AcDbDwgFiler regionRecord(AcDb::kUndoFiler, nullptr);
    ASSERT_EQ(regionOfCurves({&circle})->dwgOutFields(&regionRecord), Acad::eOk);
    regionRecord.seek(0);
    for (AcDbDwgFiler* in : {&bytesAlone, &regionRecord}) {
        AcDb3dSolid target;
        ASSERT_EQ(target.createBox(1, 1, 1), Acad::eOk);
        EXPECT_EQ(target.dwgInFields(in), Acad::eDwgCorrupt);
        EXPECT_TRUE(near(volumeOf(target.shape()), 1));
    }

    // A filer whose bytes leave the process takes no shared state.
    AcDbDwgFiler file(AcDb::kFileFiler, nullptr);
    EXPECT_EQ(file.writeSharedState(std::make_shared<const ovdb::SharedState>()),
              Acad::eInvalidInput);
    EXPECT_TRUE(file.bytes().empty());
}

} // namespace
