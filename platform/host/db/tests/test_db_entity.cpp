/* test_db_entity.cpp - the entity base: common properties through both filers, the host's
 * defaults of the entity protocol, listing, persistent reactors and the records of the
 * symbol tables through the binary filer. */
#include <cstdlib>
#include <string>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_test_util.h"

namespace {

// Tests of the host's entity base class, run against the DbTest fixture's database db or on their
// own. Common properties are filed out through the binary and DXF filers into fresh TestEntity
// objects and compared, and spoiled byte vectors check that reading refuses bad data. Other tests
// cover copying and assignment, the colour type, the entity protocol's default answers, extents,
// listing captured through the printer hook into gPrinted, persistent reactors counted by Watcher,
// and a binary round trip for each kind of symbol table record.
std::basic_string<TCHAR> gPrinted;

// Printer hook handed to ovrx_setPrinter; it appends each printed piece, so the listing test can
// search the whole output once list has returned.
void capture(const TCHAR* text) {
    gPrinted += text;
}

/* A database object that counts what the objects it reacts to tell it. */
class Watcher : public AcDbObject {
public:
    // Counters that the reactor test reads directly through the pointer it kept when it made the
    // watcher.
    int modifiedCount = 0;
    int erasedCount = 0;
    // Each notification adds one, whatever object sends it; the test expects one modified call for
    // a changed entity that is closed once.
    void modified(const AcDbObject*) override { ++modifiedCount; }
    void erased(const AcDbObject*, bool) override { ++erasedCount; }
};

} // namespace

// The colour (10, 20, 30), linetype, scale and visibility are all set away from their defaults, so
// a filer that dropped any of them would fail a check below. A scale of 0 is refused with
// eInvalidInput before 3.0 is set.
TEST_F(DbTest, CommonPropertiesFileInBothFilers) {
    AcDbEntity* entity = new TestEntity;
    entity->setColor(AcCmEntityColor(10, 20, 30));
    ASSERT_EQ(entity->setLinetype(_T("Continuous")), Acad::eOk);
    EXPECT_EQ(entity->setLinetypeScale(0.0), Acad::eInvalidInput);
    ASSERT_EQ(entity->setLinetypeScale(3.0), Acad::eOk);
    ASSERT_EQ(entity->setVisibility(AcDb::kInvisible), Acad::eOk);
    AcDbObjectId id = addToModelSpace(entity);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);

    TestEntity fromDwg;
    AcDbDwgFiler dwg(AcDb::kFileFiler, db);
    ASSERT_EQ(entity->dwgOutFields(&dwg), Acad::eOk);
    // The binary filer reads from where it wrote, so its position goes back to the start; the DXF
    // filer below reads its items without a seek.
    dwg.seek(0);
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    TestEntity fromDxf;
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(entity->dxfOutFields(&dxf), Acad::eOk);
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    // Both copies face the same checks: the colour must stay by-colour with green 20, and the
    // layer and linetype ids must equal the original's.
    for (const TestEntity* copy : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(copy->entityColor(), entity->entityColor());
        EXPECT_TRUE(copy->entityColor().isByColor());
        EXPECT_EQ(copy->entityColor().green(), 20);
        EXPECT_EQ(copy->layerId(), entity->layerId());
        EXPECT_EQ(copy->linetypeId(), entity->linetypeId());
        EXPECT_EQ(copy->linetypeScale(), 3.0);
        EXPECT_EQ(copy->visibility(), AcDb::kInvisible);
    }
    // Only the DXF copy is checked for its owner, which must be model space, the owner the
    // original was added to.
    EXPECT_EQ(fromDxf.ownerId(), db->modelSpaceId());
    entity->close();

    // A colour word with an unknown method is corrupt data, not a colour.
    AcDbDwgFiler bad(AcDb::kCopyFiler, nullptr);
    TestEntity plain;
    plain.dwgOutFields(&bad);
    // The filed bytes are copied out so that one byte can be changed before they are read back.
    std::vector<unsigned char> bytes = bad.bytes();
    bytes[bytes.size() - 12] = 0x7F; // top byte (the method) of the colour word
    // A filer built over the changed bytes reads them from the first byte.
    AcDbDwgFiler corrupt(bytes, AcDb::kCopyFiler, nullptr);
    EXPECT_EQ(plain.dwgInFields(&corrupt), Acad::eDwgCorrupt);
}

// The copy constructor takes the colour and layer but no identity: no object id and no owner, and
// the copy is write-enabled as a fresh object is.
TEST_F(DbTest, CopiesTakePropertiesButNoIdentity) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    // The static_cast holds because only a TestEntity was added under this id.
    auto* entity = static_cast<TestEntity*>(opened);
    entity->setColorIndex(6);
    TestEntity copy(*entity);
    EXPECT_EQ(copy.colorIndex(), 6);
    EXPECT_EQ(copy.layerId(), entity->layerId());
    EXPECT_TRUE(copy.objectId().isNull());
    EXPECT_TRUE(copy.ownerId().isNull());
    EXPECT_TRUE(copy.isWriteEnabled());
    TestEntity assigned;
    assigned = copy;
    EXPECT_EQ(assigned.colorIndex(), 6);
    *entity = assigned; // an assignment keeps the target's identity (and asks nothing)
    EXPECT_EQ(entity->objectId(), id);
    entity->close();
}

// Index 256 is by layer and 0 is by block, so 257 is out of range. Setting RGB (250, 5, 5) maps
// back to index 1, the nearest palette entry, and the colour word copied into another colour gives
// an equal colour.
TEST(Colors, IndexTrueColourAndWords) {
    AcCmEntityColor color;
    EXPECT_TRUE(color.isByLayer());
    EXPECT_EQ(color.colorIndex(), 256);
    EXPECT_EQ(color.setColorIndex(257), Acad::eInvalidInput);
    ASSERT_EQ(color.setColorIndex(0), Acad::eOk);
    EXPECT_TRUE(color.isByBlock());
    ASSERT_EQ(color.setColorIndex(1), Acad::eOk);
    EXPECT_EQ(color.red(), 255);
    EXPECT_EQ(color.green(), 0);
    color.setRGB(250, 5, 5);
    EXPECT_EQ(color.colorIndex(), 1); // the nearest palette colour
    AcCmEntityColor copy;
    ASSERT_EQ(copy.setColor(color.color()), Acad::eOk);
    EXPECT_EQ(copy, color);
    EXPECT_EQ(copy.setColor(0x03000000), Acad::eInvalidInput); // palette index 0
    EXPECT_EQ(AcCmEntityColor::lookUpRGB(7), 0xFFFFFFu);
}

// The calls run while cases is being built, so every output argument is settled before the checks
// after the loop. The base answers each geometric request with eNotApplicable, its extents with
// eInvalidExtents and highlighting with eOk.
TEST_F(DbTest, EntityProtocolDefaults) {
    TestEntity entity;
    AcDbExtents extents;
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    AcDbVoidPtrArray parts;
    AcGeMatrix3d identity;
    AcDbEntity* copy = &entity;
    // numPaths starts at 5, and copy at the entity itself, so the checks below show that the
    // defaults reset them to 0 and null.
    int numPaths = 5;
    AcDbFullSubentPath* paths = nullptr;
    const struct {
        Acad::ErrorStatus status;
        Acad::ErrorStatus expected;
    } cases[] = {
        {entity.getGeomExtents(extents), Acad::eInvalidExtents},
        {entity.transformBy(identity), Acad::eNotApplicable},
        {entity.getTransformedCopy(identity, copy), Acad::eNotApplicable},
        {entity.explode(parts), Acad::eNotApplicable},
        {entity.getGripPoints(points, modes, ids), Acad::eNotApplicable},
        {entity.moveGripPointsAt(ids, AcGeVector3d()), Acad::eNotApplicable},
        {entity.getStretchPoints(points), Acad::eNotApplicable},
        {entity.moveStretchPointsAt(ids, AcGeVector3d()), Acad::eNotApplicable},
        {entity.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), identity, points,
                               ids),
         Acad::eNotApplicable},
        {entity.intersectWith(&entity, AcDb::kOnBothOperands, points), Acad::eNotApplicable},
        {entity.getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, 1, AcGePoint3d(), identity,
                                         numPaths, paths),
         Acad::eNotApplicable},
        {entity.getGsMarkersAtSubentPath(AcDbFullSubentPath(), ids), Acad::eNotApplicable},
        {entity.highlight(), Acad::eOk},
        {entity.unhighlight(), Acad::eOk},
    };
    // The index is streamed into the failure message to tell which call gave the wrong status.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].status, cases[i].expected) << i;
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(numPaths, 0);
    EXPECT_TRUE(points.isEmpty());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(entity.subentPtr(AcDbFullSubentPath()), nullptr);
    EXPECT_TRUE(entity.worldDraw(nullptr));
    EXPECT_TRUE(extents.isEmpty());
    /* The base lies in world coordinates: its coordinate system is the identity. */
    AcGeMatrix3d ecs = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3));
    entity.getEcs(ecs);
    EXPECT_TRUE(ecs.isEqualTo(AcGeMatrix3d::kIdentity));
}

// Two points grow the box to the per-axis minimum (-1,0,3) and maximum (1,2,5). set with min x 1
// above max x 0 is refused and leaves the box alone. A move of 10 along x shifts both corners, and
// adding an empty extents changes nothing, so the max becomes (11,2,5).
TEST(Extents, GrowAndTransform) {
    AcDbExtents box;
    box.addPoint(AcGePoint3d(1, 2, 3));
    box.addPoint(AcGePoint3d(-1, 0, 5));
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(-1, 0, 3)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(1, 2, 5)));
    EXPECT_EQ(box.set(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 1)), Acad::eInvalidExtents);
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(10, 0, 0));
    box.transformBy(move);
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(9, 0, 3)));
    AcDbExtents empty;
    box.addExt(empty);
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(11, 2, 5)));
}

// list prints through the hook, so capture is installed only around that call. The handle text is
// written with getIntoAsciiBuffer into 17 characters, room for 16 and the terminator.
TEST_F(DbTest, ListShowsTheCommonProperties) {
    AcDbEntity* entity = new TestEntity;
    entity->setColorIndex(3);
    AcDbObjectId id = addToModelSpace(entity);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    gPrinted.clear();
    ovrx_setPrinter(capture);
    entity->list();
    // Null removes the hook before any other test prints.
    ovrx_setPrinter(nullptr);
    entity->close();
    TCHAR handle[17];
    id.handle().getIntoAsciiBuffer(handle);
    EXPECT_NE(gPrinted.find(_T("Layer: \"0\"")), std::basic_string<TCHAR>::npos);
    EXPECT_NE(gPrinted.find(std::basic_string<TCHAR>(_T("Handle = ")) + handle),
              std::basic_string<TCHAR>::npos);
    EXPECT_NE(gPrinted.find(_T("Color: 3")), std::basic_string<TCHAR>::npos);
}

// The watcher is added to the database as an object of its own, so that its id can serve as a
// persistent reactor.
TEST_F(DbTest, PersistentReactorsAreToldOfChanges) {
    auto* watcher = new Watcher;
    AcDbObjectId watcherId;
    ASSERT_EQ(db->addAcDbObject(watcherId, watcher), Acad::eOk);
    watcher->close();
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->addPersistentReactor(watcherId);
    // Adding the same reactor id a second time leaves a single entry.
    entity->addPersistentReactor(watcherId); // once only
    EXPECT_EQ(entity->persistentReactors().length(), 1);
    entity->setColorIndex(4);
    entity->close();
    EXPECT_EQ(watcher->modifiedCount, 1);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // The erase reaches the reactor at once: the erased count is 1 although the reactor is removed
    // before the close.
    entity->erase();
    EXPECT_EQ(entity->removePersistentReactor(watcherId), Acad::eOk);
    EXPECT_EQ(entity->removePersistentReactor(watcherId), Acad::eKeyNotFound);
    entity->close();
    EXPECT_EQ(watcher->erasedCount, 1);
    EXPECT_EQ(watcher->modifiedCount, 1); // removed before the close
}

// Five kinds of record, each with values away from its defaults, are filed out, read back into
// whatever object ovdb_dwgInObject makes, and filed again. Equal bytes show that every filed field
// came back. A negative viewport height is refused with eInvalidInput.
TEST_F(DbTest, RecordsFileThroughTheBinaryFiler) {
    auto* ucs = new AcDbUCSTableRecord;
    ucs->setName(_T("Side"));
    ucs->setOrigin(AcGePoint3d(1, 2, 3));
    ucs->setXAxis(AcGeVector3d(0, 1, 0));
    auto* view = new AcDbViewportTableRecord;
    view->setName(_T("*Active"));
    EXPECT_EQ(view->setHeight(-1), Acad::eInvalidInput);
    view->setHeight(25);
    view->setViewDirection(AcGeVector3d(1, 1, 1));
    auto* linetype = new AcDbLinetypeTableRecord;
    linetype->setName(_T("Dashed"));
    linetype->setComments(_T("- - -"));
    linetype->setPatternLength(0.75);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(_T("Hidden"));
    layer->setIsFrozen(true);
    layer->setColorIndex(9);
    auto* block = new AcDbBlockTableRecord;
    block->setName(_T("Valve"));
    block->setPathName(_T("c:\\parts\\valve.dwg"));
    block->setOrigin(AcGePoint3d(0, 0, 1));
    for (AcDbSymbolTableRecord* record :
         std::initializer_list<AcDbSymbolTableRecord*>{ucs, view, linetype, layer, block}) {
        AcDbDwgFiler filer(AcDb::kCopyFiler, nullptr);
        ASSERT_EQ(ovdb_dwgOutObject(&filer, record), Acad::eOk);
        filer.seek(0);
        // read starts null; ovdb_dwgInObject makes the object from the record itself.
        AcDbObject* read = nullptr;
        ASSERT_EQ(ovdb_dwgInObject(&filer, read), Acad::eOk);
        AcDbDwgFiler again(AcDb::kCopyFiler, nullptr);
        ovdb_dwgOutObject(&again, read);
        // The class name goes into the failure message, converted by ov::os::toDisk for the
        // stream.
        EXPECT_EQ(again.bytes(), filer.bytes()) << ov::os::toDisk(record->isA()->name());
        const TCHAR* name = nullptr;
        AcDbSymbolTableRecord::cast(read)->getName(name);
        const TCHAR* original = nullptr;
        record->getName(original);
        EXPECT_STREQ(name, original);
        // Neither the read object nor the original was ever added to a database, so both are
        // deleted here.
        delete read;
        delete record;
    }
}

// A count read as 0xFFFFFFFF inside an otherwise valid record must be refused with eInvalidCount
// instead of being read.
TEST(DwgFiler, HostileCountInsideAnObjectIsRefused) {
    TestEntity entity;
    AcDbDwgFiler out(AcDb::kCopyFiler, nullptr);
    entity.dwgOutFields(&out);
    std::vector<unsigned char> bytes = out.bytes();
    // The extended-data count follows the owner id (tag and 8 bytes): make it huge.
    ASSERT_EQ(bytes[9], 7); // UInt32 tag
    // All four bytes of the count become 0xFF, the largest 32-bit value.
    bytes[10] = bytes[11] = bytes[12] = bytes[13] = 0xFF;
    AcDbDwgFiler in(bytes, AcDb::kCopyFiler, nullptr);
    EXPECT_EQ(entity.dwgInFields(&in), Acad::eInvalidCount);
}
