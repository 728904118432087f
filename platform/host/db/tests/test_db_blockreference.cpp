/* test_db_blockreference.cpp - the host's block reference: the block transform and its
 * decomposition, drawing and extents of the block's entities, explode, the reference
 * iterator, external-reference blocks and filing. */
#include <cmath>

#include "db_blockreference.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "gi_displaylist.h"

namespace {

// Fixture whose SetUp builds block PART in each test's fresh database; blockId names it for the
// tests, and placed() gives a reference to it with known numbers.
class BlockReferenceTest : public DbTest {
protected:
    void SetUp() override {
        // The base SetUp must run first: it installs the throwing abort handler and the working
        // database that getBlockTable opens below.
        DbTest::SetUp();
        // Block "PART", origin (1,0,0), holding a line from its origin one unit along x.
        auto* block = new AcDbBlockTableRecord;
        block->setName(_T("PART"));
        block->setOrigin(AcGePoint3d(1, 0, 0));
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        // The record goes into the block table first, so blockId is set before the line is
        // appended; both line and block are closed so later tests can open them again.
        ASSERT_EQ(table->add(blockId, block), Acad::eOk);
        table->close();
        auto* line = new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0));
        ASSERT_EQ(block->appendAcDbEntity(line), Acad::eOk);
        line->close();
        block->close();
    }
    /* A reference of PART at (10,0,0), scale 2, turned a quarter. */
    AcDbBlockReference* placed() {
        // Worked numbers: the block line (1,0,0)-(2,0,0) less the origin (1,0,0) is
        // (0,0,0)-(1,0,0); scale 2 gives (0,0,0)-(2,0,0); a quarter turn gives (0,0,0)-(0,2,0);
        // moving to (10,0,0) gives (10,0,0)-(10,2,0). The caller owns the new reference and must
        // delete it or hand it to addToModelSpace.
        auto* reference = new AcDbBlockReference(AcGePoint3d(10, 0, 0), blockId);
        reference->setScaleFactors(AcGeScale3d(2.0));
        reference->setRotation(kPi / 2);
        return reference;
    }
    AcDbObjectId blockId;
};

} // namespace

TEST_F(BlockReferenceTest, BlockTransformDecomposesBackIntoThePlacement) {
    struct Case {
        const char* name;
        AcGePoint3d position;
        AcGeScale3d scale;
        double rotation;
        AcGeVector3d normal;
    };
    // The cases cover an even scale, unequal factors, a negative z factor (a mirror) and a normal
    // off the z axis, so decomposition is checked on each kind of placement.
    const Case cases[] = {
        {"plain", AcGePoint3d(10, 0, 0), AcGeScale3d(2.0), kPi / 2, AcGeVector3d::kZAxis},
        {"uneven scale", AcGePoint3d(0, 5, 1), AcGeScale3d(1, 3, 0.5), 0.3, AcGeVector3d::kZAxis},
        {"mirrored", AcGePoint3d(1, 2, 3), AcGeScale3d(1, 1, -1), 1.0, AcGeVector3d::kZAxis},
        {"tilted", AcGePoint3d(-4, 2, 7), AcGeScale3d(1.5), 5.0, AcGeVector3d(1, 1, 1).normal()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbBlockReference reference(c.position, blockId);
        reference.setScaleFactors(c.scale);
        reference.setRotation(c.rotation);
        reference.setNormal(c.normal);
        const AcGeMatrix3d transform = reference.blockTransform();
        // The block's origin lands on the position.
        EXPECT_TRUE((transform * AcGePoint3d(1, 0, 0)).isEqualTo(c.position));
        // A reference placed at the origin with no scale or turn takes the whole transform;
        // position, normal, rotation and scale are each recovered from the matrix alone, including
        // the -1 z factor of the mirrored case.
        AcDbBlockReference decomposed(AcGePoint3d::kOrigin, blockId);
        ASSERT_EQ(decomposed.setBlockTransform(transform), Acad::eOk);
        EXPECT_TRUE(decomposed.position().isEqualTo(c.position));
        EXPECT_TRUE(decomposed.normal().isEqualTo(c.normal));
        EXPECT_NEAR(decomposed.rotation(), c.rotation, 1e-9);
        EXPECT_TRUE(decomposed.scaleFactors().isEqualTo(c.scale));
        EXPECT_TRUE(decomposed.blockTransform().isEqualTo(transform));
    }
    // Identity with a 1 at row 0, column 1 adds y into x, a shear no scale and turn can express,
    // so it is refused; a zero scaling is refused too, and neither refusal moves the reference
    // from (3,3,3).
    AcGeMatrix3d skew;
    skew(0, 1) = 1.0;
    AcDbBlockReference reference(AcGePoint3d(3, 3, 3), blockId);
    EXPECT_EQ(reference.setBlockTransform(skew), Acad::eCannotScaleNonUniformly);
    EXPECT_EQ(reference.setBlockTransform(AcGeMatrix3d::scaling(0.0)), Acad::eInvalidInput);
    EXPECT_EQ(reference.position(), AcGePoint3d(3, 3, 3));
    EXPECT_EQ(reference.setScaleFactors(AcGeScale3d(1, 0, 1)), Acad::eInvalidInput);
}

TEST_F(BlockReferenceTest, DrawsExtendsExplodesAndMovesThroughTheBlockTransform) {
    AcDbBlockReference* reference = placed();
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(reference->drawable());
    // One primitive of two points: the block's one line carried to (10,0,0)-(10,2,0) as traced at
    // placed().
    ASSERT_EQ(list.primitives.size(), 1u);
    ASSERT_EQ(list.primitives[0].points.size(), 2u);
    EXPECT_TRUE(list.primitives[0].points[0].isEqualTo(AcGePoint3d(10, 0, 0)));
    EXPECT_TRUE(list.primitives[0].points[1].isEqualTo(AcGePoint3d(10, 2, 0)));

    AcDbExtents box;
    ASSERT_EQ(reference->getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(10, 2, 0)));

    AcDbVoidPtrArray parts;
    ASSERT_EQ(reference->explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 1);
    auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(parts[0]));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(10, 2, 0)));
    // Exploded parts are new entities outside the database, hence the null id; the caller owns and
    // deletes them.
    EXPECT_TRUE(line->objectId().isNull());
    delete line;

    // A quarter turn about z carries (10,0,0) to (0,10,0) and adds to the rotation, π/2 + π/2 = π,
    // while the scale factor stays 2.
    ASSERT_EQ(reference->transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)),
              Acad::eOk);
    EXPECT_TRUE(reference->position().isEqualTo(AcGePoint3d(0, 10, 0)));
    EXPECT_NEAR(reference->rotation(), kPi, 1e-9);
    EXPECT_NEAR(reference->scaleFactors().sx, 2.0, 1e-12);
    delete reference;
}

// PART is made to hold a reference to itself at (5,0,0); extents, drawing and explode must all
// return, and drawing still yields at least the block's own line.
TEST_F(BlockReferenceTest, ABlockHoldingItsOwnReferenceDoesNotRecurseForever) {
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
    auto* inner = new AcDbBlockReference(AcGePoint3d(5, 0, 0), blockId);
    ASSERT_EQ(block->appendAcDbEntity(inner), Acad::eOk);
    inner->close();
    block->close();
    AcDbBlockReference* reference = placed();
    AcDbExtents box;
    EXPECT_EQ(reference->getGeomExtents(box), Acad::eOk);
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(reference->drawable());
    EXPECT_FALSE(list.primitives.empty());
    AcDbVoidPtrArray parts;
    EXPECT_EQ(reference->explode(parts), Acad::eOk);
    for (int i = 0; i < parts.length(); ++i)
        delete static_cast<AcDbEntity*>(parts[i]);
    delete reference;
}

// Three references are appended in order and the middle one is erased: the iterator must give only
// the live ones, in the order they were appended.
TEST_F(BlockReferenceTest, IteratorFindsTheLiveReferencesOfABlock) {
    AcDbObjectId first = addToModelSpace(placed());
    AcDbObjectId erased = addToModelSpace(placed());
    AcDbObjectId second = addToModelSpace(placed());
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, erased, AcDb::kForWrite), Acad::eOk);
    object->erase();
    object->close();

    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
    AcDbBlockReferenceIdIterator* iterator = nullptr;
    ASSERT_EQ(block->newBlockReferenceIdIterator(iterator), Acad::eOk);
    // The block can be closed before iterating; the iterator lives on and is deleted by the
    // caller.
    block->close();
    AcDbObjectIdArray found;
    for (iterator->start(); !iterator->done(); iterator->step()) {
        AcDbObjectId id;
        ASSERT_EQ(iterator->getBlockReferenceId(id), Acad::eOk);
        found.append(id);
    }
    AcDbObjectId none;
    // Past the end, asking for an id is refused with eInvalidInput rather than yielding a stale
    // one.
    EXPECT_EQ(iterator->getBlockReferenceId(none), Acad::eInvalidInput);
    delete iterator;
    ASSERT_EQ(found.length(), 2);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);

    // A record outside any database has no references to walk: the call is refused and the out
    // pointer set to null.
    AcDbBlockTableRecord loose;
    EXPECT_EQ(loose.newBlockReferenceIdIterator(iterator), Acad::eNotInDatabase);
    EXPECT_EQ(iterator, nullptr);
}

TEST_F(BlockReferenceTest, ExternalReferenceBlocksKeepPathAndOverlayThroughFiling) {
    AcDbBlockTableRecord xref;
    EXPECT_FALSE(xref.isFromExternalReference());
    xref.setPathName(_T("C:\\plant\\area1.dwg"));
    xref.setOverlaid();
    EXPECT_TRUE(xref.isFromExternalReference());
    EXPECT_TRUE(xref.isFromOverlayReference());
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(xref.dwgOutFields(&dwg), Acad::eOk);
    // The copy filer is rewound before reading, so the second record reads what the first wrote.
    dwg.seek(0);
    AcDbBlockTableRecord read;
    ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
    EXPECT_STREQ(read.pathName(), _T("C:\\plant\\area1.dwg"));
    EXPECT_TRUE(read.isFromOverlayReference());

    // In a drawing, the block's table data tell the overlay and the path.
    auto* record = new AcDbBlockTableRecord;
    record->setName(_T("AREA1"));
    record->setPathName(_T("C:\\plant\\area1.dwg"));
    record->setOverlaid();
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId recordId;
    ASSERT_EQ(table->add(recordId, record), Acad::eOk);
    record->close();
    table->close();
    // The search asks for "area1" while the record is named "AREA1", so the lookup is expected to
    // match regardless of case; the returned list is the caller's to release with acutRelRb.
    resbuf* data = acdbTblSearch(_T("block"), _T("area1"), 0);
    ASSERT_NE(data, nullptr);
    int flags = -1;
    const TCHAR* path = nullptr;
    for (const resbuf* item = data; item != nullptr; item = item->rbnext) {
        if (item->restype == 70)
            flags = item->resval.rint;
        else if (item->restype == 1)
            path = item->resval.rstring;
    }
    // 12 is the DXF block-flag sum of external reference (4) and overlay (8).
    EXPECT_EQ(flags, 12);
    EXPECT_STREQ(path, _T("C:\\plant\\area1.dwg"));
    acutRelRb(data);

    // The drawing read for the reference knows its block and its file.
    AcDbDatabase attached;
    // Only a database tied to an xref block record reports a path; a fresh one and the test's
    // working database give null.
    EXPECT_EQ(acdbOriginalXrefFullPathFor(&attached), nullptr);
    attached.setXrefBlockId(recordId);
    attached.setFilename(_T("C:\\plant\\area1.dwg"));
    EXPECT_STREQ(acdbOriginalXrefFullPathFor(&attached), _T("C:\\plant\\area1.dwg"));
    EXPECT_EQ(acdbOriginalXrefFullPathFor(db), nullptr);
}

TEST_F(BlockReferenceTest, FilesThroughBothFilersAndRefusesUnknownBlocks) {
    AcDbBlockReference* reference = placed();
    reference->setNormal(AcGeVector3d(0, 1, 1));
    // The DWG copy filer needs a seek back to the start, while the DXF filer's items are read back
    // directly by dxfInFields.
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(reference->dwgOutFields(&dwg), Acad::eOk);
    dwg.seek(0);
    AcDbBlockReference fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(reference->dxfOutFields(&dxf), Acad::eOk);
    AcDbBlockReference fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    for (const AcDbBlockReference* copy : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(copy->blockTableRecord(), blockId);
        EXPECT_TRUE(copy->blockTransform().isEqualTo(reference->blockTransform()));
    }
    EXPECT_STREQ(AcDbBlockReference::desc()->dxfName(), _T("INSERT"));

    // A copy of the written groups has the block name's first letter changed, so reading must fail
    // with eBadDxfSequence and leave the block record unset.
    resbuf* items = acutCopyRbList(dxf.items());
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        if (item->restype == AcDb::kDxfShapeName)
            item->resval.rstring[0] = _T('Q'); // "QART": no such block
    }
    AcDbDxfFiler bad(AcDb::kFileFiler, db);
    ASSERT_EQ(bad.setItems(items), Acad::eOk);
    acutRelRb(items);
    AcDbBlockReference read;
    EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
    EXPECT_TRUE(read.blockTableRecord().isNull());
    delete reference;
}

// Worked numbers: cells are spaced in block axes, unscaled: column c moves 5c along +y, row r
// moves 4r along -x. Column 2 puts the line at (10,10)-(10,12), row 1 moves x to 6, giving extents
// (6,0)-(10,12) and the sixth part starting at (6,10,0).
TEST_F(BlockReferenceTest, AGridDrawsExtendsAndExplodesEachCellAlongItsOwnAxesAndFilesItsCounts) {
    // PART at (10,0,0), scale 2, turned a quarter: cells go along +y (columns) and -x (rows).
    AcDbMInsertBlock grid;
    grid.setBlockTableRecord(blockId);
    grid.setPosition(AcGePoint3d(10, 0, 0));
    grid.setScaleFactors(AcGeScale3d(2.0));
    grid.setRotation(kPi / 2);
    ASSERT_EQ(grid.setColumns(3), Acad::eOk);
    ASSERT_EQ(grid.setRows(2), Acad::eOk);
    grid.setColumnSpacing(5.0);
    grid.setRowSpacing(4.0);
    // The refused row count leaves rows at 2, which the six drawn primitives (3 × 2) confirm.
    EXPECT_EQ(grid.setRows(0), Acad::eInvalidInput);

    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(grid.drawable());
    EXPECT_EQ(list.primitives.size(), 6u);
    AcDbExtents box;
    ASSERT_EQ(grid.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(6, 0, 0))) << box.minPoint().x;
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(10, 12, 0))) << box.maxPoint().y;
    AcDbVoidPtrArray parts;
    ASSERT_EQ(grid.explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 6);
    auto* last = AcDbLine::cast(static_cast<AcDbEntity*>(parts[5]));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->startPoint().isEqualTo(AcGePoint3d(6, 10, 0)));
    for (int i = 0; i < parts.length(); ++i)
        delete static_cast<AcDbEntity*>(parts[i]);

    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(grid.dwgOutFields(&dwg), Acad::eOk);
    dwg.seek(0);
    AcDbMInsertBlock fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(grid.dxfOutFields(&dxf), Acad::eOk);
    AcDbMInsertBlock fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    for (const AcDbMInsertBlock* copy : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(copy->columns(), 3);
        EXPECT_EQ(copy->rows(), 2);
        EXPECT_EQ(copy->columnSpacing(), 5.0);
        EXPECT_EQ(copy->rowSpacing(), 4.0);
        EXPECT_TRUE(copy->blockTransform().isEqualTo(grid.blockTransform()));
    }
    // A count of 0 is refused, and a plain reference's record is not a grid's.
    resbuf* items = acutCopyRbList(dxf.items());
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        if (item->restype == 71)
            item->resval.rint = 0;
    }
    AcDbDxfFiler bad(AcDb::kFileFiler, db);
    ASSERT_EQ(bad.setItems(items), Acad::eOk);
    acutRelRb(items);
    AcDbMInsertBlock read;
    EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
    EXPECT_EQ(read.rows(), 1);
    // A plain reference's record lacks the grid's groups, so a grid must not read it as its own.
    AcDbBlockReference plain(AcGePoint3d(0, 0, 0), blockId);
    AcDbDxfFiler single(AcDb::kFileFiler, db);
    ASSERT_EQ(plain.dxfOutFields(&single), Acad::eOk);
    EXPECT_NE(read.dxfInFields(&single), Acad::eOk);
}
