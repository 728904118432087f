/* test_db_objects.cpp - the database and its objects: default contents, the open protocol,
 * reactors, erasing, identity swaps, extended data, extension dictionaries, handles and
 * several databases. */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "db_filer.h"
#include "db_host.h"
#include "db_line.h"
#include "db_test_util.h"

namespace {

// Counts each kind of notice, so tests can check how often an object reported a change, an erase
// or its deletion; it does not record which object sent a notice.
struct CountingReactor : AcDbObjectReactor {
    int modifiedCount = 0;
    int erasedCount = 0;
    int goodbyeCount = 0;
    void modified(const AcDbObject*) override { ++modifiedCount; }
    void erased(const AcDbObject*, bool) override { ++erasedCount; }
    void goodbye(const AcDbObject*) override { ++goodbyeCount; }
};

} // namespace

// Checks what a new database holds before any edit, then checks that refused setters leave values
// as they were while accepted ones change them and raise the modification count.
TEST_F(DbTest, NewDatabaseHoldsTheDefaultDrawing) {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(blocks->has(_T("*MODEL_SPACE"))); // names without regard to case
    EXPECT_TRUE(blocks->has(ACDB_PAPER_SPACE));
    blocks->close();
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, db->clayer(), AcDb::kForRead), Acad::eOk);
    const TCHAR* name = nullptr;
    layer->getName(name);
    EXPECT_STREQ(name, _T("0"));
    EXPECT_EQ(layer->colorIndex(), 7);
    layer->close();
    for (const TCHAR* linetype : {_T("ByBlock"), _T("ByLayer"), _T("Continuous")}) {
        // Each linetype found comes back as a result chain, which the test releases.
        resbuf* found = acdbTblSearch(_T("ltype"), linetype, 0);
        EXPECT_NE(found, nullptr) << ov::os::toDisk(linetype);
        acutRelRb(found);
    }
    EXPECT_FALSE(db->groupDictionaryId().isNull());
    EXPECT_EQ(db->lunits(), 2);
    EXPECT_EQ(db->luprec(), 4);
    EXPECT_EQ(db->facetres(), 0.5);
    EXPECT_EQ(db->saveproxygraphics(), 1);
    EXPECT_FALSE(db->dispSilh());
    // Zero here shows that building the default drawing does not count as a modification.
    EXPECT_EQ(db->modificationCount(), 0u);

    // Every setter runs while the array is initialized, in the order written, so the checks below
    // see their combined effect: lunits 6 is refused, then 4 is accepted, leaving 4.
    const struct {
        Acad::ErrorStatus status;
        Acad::ErrorStatus expected;
    } setters[] = {{db->setLunits(6), Acad::eInvalidInput},
                   {db->setLunits(4), Acad::eOk},
                   {db->setLuprec(9), Acad::eInvalidInput},
                   {db->setFacetres(0.001), Acad::eInvalidInput},
                   {db->setFacetres(2.0), Acad::eOk},
                   {db->setSaveproxygraphics(2), Acad::eInvalidInput},
                   {db->setDispSilh(true), Acad::eOk},
                   {db->setClayer(db->modelSpaceId()), Acad::eKeyNotFound},
                   {db->setUcs(AcGePoint3d(), AcGeVector3d(1, 0, 0), AcGeVector3d(2, 0, 0)),
                    Acad::eInvalidInput}};
    // Each entry compares the status a setter returned with the one expected.
    for (const auto& setter : setters)
        EXPECT_EQ(setter.status, setter.expected);
    // The refused 6 left no trace; only the accepted 4 shows.
    EXPECT_EQ(db->lunits(), 4);
    EXPECT_TRUE(db->dispSilh());
    // The accepted setters count as modifications.
    EXPECT_GT(db->modificationCount(), 0u);
}

// Changes the product name held by the shared host services and puts it back; a null name restores
// the default.
TEST(HostServices, ProductName) {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    EXPECT_STREQ(services->product(), _T("OvHost"));
    services->setProduct(_T("Other"));
    EXPECT_STREQ(services->product(), _T("Other"));
    services->setProduct(nullptr);
    EXPECT_STREQ(services->product(), _T("OvHost"));
}

// The UCS has origin (10,0,0), its x axis along world y and its y axis along world -x, so the UCS
// point (1,0,0) is the origin plus one x step: (10,0,0)+(0,1,0) = (10,1,0).
TEST_F(DbTest, UcsMatrixMapsUcsToWorld) {
    ASSERT_EQ(db->setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)),
              Acad::eOk);
    AcGeMatrix3d matrix;
    // Called without a database, it yields the UCS that setUcs just set on db.
    ASSERT_TRUE(acdbUcsMatrix(matrix));
    AcGePoint3d point(1, 0, 0);
    point.transformBy(matrix);
    EXPECT_TRUE(point.isEqualTo(AcGePoint3d(10, 1, 0)));
}

// Walks one object through the open protocol: read opens are counted on the object, a write open
// is exclusive, and each refusal names the state that caused it.
TEST_F(DbTest, OpenProtocolStatuses) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbEntity* reader = nullptr;
    AcDbEntity* other = nullptr;
    ASSERT_EQ(acdbOpenObject(reader, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForRead), Acad::eOk); // two readers
    // A write open is refused while any read open remains, and the out pointer is left null.
    EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForWrite), Acad::eWasOpenedForRead);
    EXPECT_EQ(other, nullptr);
    // Two read opens are outstanding, so the upgrade is refused.
    EXPECT_EQ(reader->upgradeOpen(), Acad::eWasOpenedForRead);
    // Closes one of the two read opens; the one left can then be upgraded in place.
    EXPECT_EQ(reader->close(), Acad::eOk);
    EXPECT_EQ(reader->upgradeOpen(), Acad::eOk);
    // While the object is open for write, even a read open is refused.
    EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
    EXPECT_EQ(reader->downgradeOpen(), Acad::eOk);
    // The first downgrade already turned the write open back into a read open, so the second finds
    // no write open.
    EXPECT_EQ(reader->downgradeOpen(), Acad::eNotOpenForWrite);
    EXPECT_EQ(reader->close(), Acad::eOk);
    // The last open was closed on the line above, so closing again reports that the object was not
    // open.
    EXPECT_EQ(reader->close(), Acad::eWasNotOpen);
    // A closed object is not open even for read, so it cannot be upgraded.
    EXPECT_EQ(reader->upgradeOpen(), Acad::eNotOpenForRead);

    AcDbObject* object = nullptr;
    // A null id is refused before any lookup.
    EXPECT_EQ(acdbOpenAcDbObject(object, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    AcDbDictionary* wrongKind = nullptr;
    // The entity exists, but opening it as a dictionary is refused by class.
    EXPECT_EQ(acdbOpenObject(wrongKind, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
    // This open succeeds, which shows that the refused opens above left nothing open.
    ASSERT_EQ(acdbOpenObject(reader, id, AcDb::kForRead), Acad::eOk); // not left open above
    reader->close();

    // Using a closed object stops the host; the stop is catchable here.
    EXPECT_THROW(reader->assertReadEnabled(), HostStopped);
    // Setters check write access in the same way, so they stop the host too.
    EXPECT_THROW(reader->setColorIndex(1), HostStopped);
}

// A locked layer refuses user write opens of its entities, both direct opens and upgrades, while
// opens that build stored data pass the lock.
TEST_F(DbTest, LockedLayerRefusesWriteAccess) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, db->clayer(), AcDb::kForWrite), Acad::eOk);
    layer->setIsLocked(true);
    layer->close();
    AcDbEntity* entity = nullptr;
    // The entity sits on the current layer, which was just locked.
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOnLockedLayer);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->upgradeOpen(), Acad::eOnLockedLayer);
    // Building what stored data holds (a read, undo) is no user's edit: the lock does not
    // refuse it, the open protocol still holds, and the user's edit is refused after it.
    AcDbObject* built = nullptr;
    // The build open still follows the open protocol, so it is refused while the entity is open
    // for read.
    EXPECT_EQ(ovdb_openToBuild(built, id, false), Acad::eWasOpenedForRead);
    entity->close();
    // With the read open closed, the build open passes the lock and yields a write-enabled object.
    ASSERT_EQ(ovdb_openToBuild(built, id, false), Acad::eOk);
    EXPECT_TRUE(built->isWriteEnabled());
    EXPECT_EQ(built->erase(), Acad::eOk);
    built->close();
    // With false as the last argument, an erased object is refused; true, on the next line, opens
    // it anyway.
    EXPECT_EQ(ovdb_openToBuild(built, id, false), Acad::eWasErased);
    ASSERT_EQ(ovdb_openToBuild(built, id, true), Acad::eOk);
    EXPECT_EQ(built->erase(false), Acad::eOk);
    built->close();
    // Unerasing through a build open does not lift the lock for user opens.
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOnLockedLayer);
}

// Follows reactor notices through a change, an erase, an unerase and the deletion of the database.
TEST_F(DbTest, ReactorsEraseAndUnerase) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    CountingReactor reactor;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->addReactor(&reactor);
    // Opening for write and closing without a change sends no modified notice.
    entity->close(); // no change: nothing told
    EXPECT_EQ(reactor.modifiedCount, 0);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // Color index 300 is out of range, so it is refused.
    EXPECT_EQ(entity->setColorIndex(300), Acad::eInvalidInput);
    EXPECT_EQ(entity->setColorIndex(1), Acad::eOk);
    EXPECT_EQ(entity->erase(), Acad::eOk);
    EXPECT_EQ(entity->erase(), Acad::eWasErased);
    entity->close();
    // The color change and the erase, made in one open, produce a single modified notice when it
    // closes.
    EXPECT_EQ(reactor.modifiedCount, 1);
    EXPECT_EQ(reactor.erasedCount, 1);
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eWasErased);
    // With true as the last argument, the erased object opens, so it can be unerased.
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(entity->erase(false), Acad::eOk);
    // The object is no longer erased, so a second unerase is refused.
    EXPECT_EQ(entity->erase(false), Acad::eWasNotErased);
    entity->close();
    EXPECT_FALSE(id.isErased());
    delete db; // the database tells its objects' reactors goodbye
    db = nullptr;
    // One goodbye, because the reactor was attached to one object.
    EXPECT_EQ(reactor.goodbyeCount, 1);
    // The id outlives its database but no longer names anything, so opening it reports an invalid
    // id.
    EXPECT_FALSE(id.isValid());
    AcDbObject* stale = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(stale, id, AcDb::kForRead), Acad::eInvalidObjectId);
}

// The write hook is called when an open object is first changed, not on every setter.
TEST_F(DbTest, WriteHookSeesFirstChangeOnly) {
    // The counter is static because the lambda captures nothing and can still reach it this way.
    static int calls = 0;
    calls = 0;
    ovdb_setWriteHook([](AcDbObject*) { ++calls; });
    AcDbObjectId id = addToModelSpace(new TestEntity);
    // Adding the entity may call the hook itself, so the count starts over here.
    calls = 0;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->setColorIndex(2);
    entity->setColorIndex(3);
    entity->close();
    // The hook is cleared before the check, so it does not outlive this test.
    ovdb_setWriteHook(nullptr);
    // Two color changes in one open count as one first change.
    EXPECT_EQ(calls, 1);
}

// Swaps the identities of two objects, with both extra arguments asking that the data go along.
TEST_F(DbTest, SwapIdWithMovesIdentityAndOptionallyData) {
    ASSERT_EQ(acdbRegApp(_T("OV_TEST")), RTNORM);
    AcDbObjectId firstId = addToModelSpace(new TestEntity);
    AcDbObjectId secondId = addToModelSpace(new TestEntity);
    AcDbEntity* first = nullptr;
    ASSERT_EQ(acdbOpenObject(first, firstId, AcDb::kForWrite), Acad::eOk);
    resbuf* data = acutBuildList(1001, _T("OV_TEST"), 1070, 5, 0);
    ASSERT_EQ(first->setXData(data), Acad::eOk);
    acutRelRb(data);
    AcDbHandle firstHandle = first->objectHandle();
    // An object cannot swap ids with itself.
    EXPECT_EQ(first->swapIdWith(firstId), Acad::eInvalidInput);
    // Afterwards first holds secondId and that id's handle, and the other object holds firstId and
    // firstHandle.
    ASSERT_EQ(first->swapIdWith(secondId, true, true), Acad::eOk);
    EXPECT_EQ(first->objectId(), secondId);
    EXPECT_NE(first->objectHandle(), firstHandle);
    resbuf* moved = first->xData();
    EXPECT_EQ(moved, nullptr); // the data stayed with the first id
    first->close();
    AcDbEntity* second = nullptr;
    ASSERT_EQ(acdbOpenObject(second, firstId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(second->objectHandle(), firstHandle);
    // Application names match without regard to case, so lower case finds OV_TEST.
    resbuf* kept = second->xData(_T("ov_test"));
    ASSERT_NE(kept, nullptr);
    // The first node is the application name, and the 1070 integer follows it.
    EXPECT_EQ(kept->rbnext->resval.rint, 5);
    acutRelRb(kept);
    second->close();
}

// Extended data is kept per registered application: checks writing, refusals, replacing one
// application's data, and how a transform treats each group code.
TEST_F(DbTest, ExtendedDataPerApplication) {
    ASSERT_EQ(acdbRegApp(_T("APP_A")), RTNORM);
    ASSERT_EQ(acdbRegApp(_T("APP_B")), RTNORM);
    // A name containing '*' is refused at registration.
    EXPECT_EQ(acdbRegApp(_T("bad*name")), RTERROR);
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    const double position[3] = {1, 0, 0};
    const double moved[3] = {2, 5, 0};
    // Two applications in one chain: APP_A with a string, and APP_B with a real, a world position
    // and a distance, so the test can see below what a transform changes.
    resbuf* data = acutBuildList(1001, _T("APP_A"), 1000, _T("a"), 1001, _T("APP_B"), 1040, 2.0,
                                 1011, position, 1041, 3.0, 0);
    // A read-only open refuses setXData.
    EXPECT_EQ(entity->setXData(data), Acad::eNotOpenForWrite);
    ASSERT_EQ(entity->upgradeOpen(), Acad::eOk);
    ASSERT_EQ(entity->setXData(data), Acad::eOk);
    acutRelRb(data);
    resbuf* unregistered = acutBuildList(1001, _T("NOT_REGISTERED"), 1000, _T("x"), 0);
    // Data for an application that is not registered is refused as a whole.
    EXPECT_EQ(entity->setXData(unregistered), Acad::eKeyNotFound);
    acutRelRb(unregistered);
    resbuf* badCode = acutBuildList(1001, _T("APP_A"), 40, 1.0, 0);
    // Group 40 is not an extended-data code, so the chain is refused.
    EXPECT_EQ(entity->setXData(badCode), Acad::eInvalidResBuf);
    acutRelRb(badCode);
    // Replacing one application keeps the other; an application alone removes its data.
    resbuf* replace = acutBuildList(1001, _T("APP_A"), 0);
    ASSERT_EQ(entity->setXData(replace), Acad::eOk);
    acutRelRb(replace);
    EXPECT_EQ(entity->xData(_T("APP_A")), nullptr);
    AcGeMatrix3d scale;
    scale.setToScaling(2.0);
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(0, 5, 0));
    // The matrix scales by 2 and then moves by (0,5,0): the 1011 position (1,0,0) becomes (2,0,0)
    // and then (2,5,0), the 1041 distance 3 becomes 6, and the 1040 real 2 is left alone.
    ASSERT_EQ(entity->xDataTransformBy(move * scale), Acad::eOk);
    resbuf* b = entity->xData(_T("APP_B"));
    ASSERT_NE(b, nullptr);
    resbuf* expected = acutBuildList(1001, _T("APP_B"), 1040, 2.0, 1011, moved, 1041, 6.0, 0);
    EXPECT_TRUE(acutRbListsEqual(b, expected));
    acutRelRb(b);
    acutRelRb(expected);
    entity->close();
}

// Changes the code of one extended-data item in a filed line and checks that reading the record
// back is refused.
TEST_F(DbTest, FiledExtendedDataOfAnotherFormIsRefused) {
    ASSERT_EQ(acdbRegApp(_T("APP_A")), RTNORM);
    AcDbLine line;
    resbuf* data = acutBuildList(1001, _T("APP_A"), 1000, _T("a"), 0);
    ASSERT_EQ(line.setXData(data), Acad::eOk);
    acutRelRb(data);
    AcDbDwgFiler out;
    // Writes the line's fields to a filer in memory; the bytes are copied into a vector so they
    // can be read back and then altered.
    ASSERT_EQ(line.dwgOutFields(&out), Acad::eOk);
    std::vector<unsigned char> bytes = out.bytes();
    // Reading the untouched bytes succeeds, so the failure below comes only from the altered code.
    AcDbDwgFiler good(bytes, AcDb::kFileFiler, nullptr);
    AcDbLine read;
    ASSERT_EQ(read.dwgInFields(&good), Acad::eOk);
    // The application name's code (a 16-bit item 1001) turned into group 1, a text too: the
    // chain reads, but is no extended data (setXData refuses it), so the record is refused.
    const unsigned char appCode[] = {0xE9, 0x03}, textCode[] = {0x01, 0x00};
    // std::search finds the first place where the two bytes occur; the overwrite keeps the same
    // length, so everything after it stays where the reader expects it.
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(appCode), std::end(appCode));
    ASSERT_NE(at, bytes.end());
    std::copy(std::begin(textCode), std::end(textCode), at);
    AcDbDwgFiler bad(bytes, AcDb::kFileFiler, nullptr);
    EXPECT_EQ(read.dwgInFields(&bad), Acad::eDwgCorrupt);
}

// Creates, fills, empties and releases an entity's extension dictionary.
TEST_F(DbTest, ExtensionDictionary) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    TestEntity loose;
    // An object that is in no database cannot get an extension dictionary.
    EXPECT_EQ(loose.createExtensionDictionary(), Acad::eNotInDatabase);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(entity->createExtensionDictionary(), Acad::eOk);
    // A second create finds the dictionary already there.
    EXPECT_EQ(entity->createExtensionDictionary(), Acad::eAlreadyInDb);
    AcDbDictionary* xdict = nullptr;
    ASSERT_EQ(acdbOpenObject(xdict, entity->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
    // The dictionary is owned by the entity.
    EXPECT_EQ(xdict->ownerId(), id);
    AcDbObjectId entryId;
    auto* record = new AcDbXrecord;
    ASSERT_EQ(xdict->setAt(_T("DATA"), record, entryId), Acad::eOk);
    // The record is closed after setAt and before its dictionary.
    record->close();
    xdict->close();
    // Release refuses a dictionary that still holds entries, and the dictionary stays in place.
    EXPECT_EQ(entity->releaseExtensionDictionary(), Acad::eInvalidInput); // not empty
    ASSERT_EQ(acdbOpenObject(xdict, entity->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
    // The entry was added as "DATA"; removing "data" works because keys match without regard to
    // case, which the successful release below confirms.
    xdict->remove(_T("data"));
    xdict->close();
    // Once empty, the dictionary is released and the entity's reference to it becomes null.
    EXPECT_EQ(entity->releaseExtensionDictionary(), Acad::eOk);
    EXPECT_TRUE(entity->extensionDictionary().isNull());
    entity->close();
}

// Covers handle text round trips, lookup by handle, and handles and objects kept apart across two
// databases.
TEST_F(DbTest, HandlesAndSeveralDatabases) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbHandle handle = id.handle();
    // Sixteen hex digits hold a 64-bit handle, and one more place holds the terminator.
    TCHAR text[17];
    ASSERT_TRUE(handle.getIntoAsciiBuffer(text));
    EXPECT_EQ(AcDbHandle(text), handle);
    // A one-character buffer has no room for a digit and its terminator, so the call fails.
    EXPECT_FALSE(handle.getIntoAsciiBuffer(text, 1));
    // 'G' is not a hex digit, so the text gives a null handle.
    EXPECT_TRUE(AcDbHandle(_T("12G")).isNull());
    // Seventeen digits exceed 64 bits, so this handle is null too.
    EXPECT_TRUE(AcDbHandle(_T("11112222333344445")).isNull());
    AcDbObjectId found;
    ASSERT_EQ(db->getAcDbObjectId(found, false, handle), Acad::eOk);
    EXPECT_EQ(found, id);
    // The handle seed is the next handle to hand out, so no object has it yet.
    EXPECT_EQ(db->getAcDbObjectId(found, false, db->handseed()), Acad::eKeyNotFound);

    AcDbDatabase other;
    AcDbObjectId otherFound;
    AcDbHandle modelSpace = db->modelSpaceId().handle();
    ASSERT_EQ(other.getAcDbObjectId(otherFound, false, modelSpace), Acad::eOk);
    // Handles belong to their database: other's own model space has the same handle under a
    // different id.
    EXPECT_NE(otherFound, db->modelSpaceId()); // the same handle names another object there
    // The entity's handle was given out only in db.
    EXPECT_EQ(other.getAcDbObjectId(otherFound, false, handle), Acad::eKeyNotFound);
    ASSERT_EQ(other.getAcDbObjectId(otherFound, false, modelSpace), Acad::eOk);
    // Ids found in other belong to other.
    EXPECT_EQ(otherFound.database(), &other);
    // Objects of one database cannot join another through a dictionary.
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(other.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObject* foreign = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(foreign, id, AcDb::kForRead), Acad::eOk);
    AcDbObjectId ignored;
    // other's named-objects dictionary refuses an object that belongs to db.
    EXPECT_EQ(named->setAt(_T("X"), foreign, ignored), Acad::eInvalidInput);
    foreign->close();
    named->close();
}

// Handles far apart and out of order, as a file may give them: each is found, the rest are
// not, and every object comes back in ascending order of handles.
TEST_F(DbTest, HandlesOutOfOrderAndFarApart) {
    // The first value is near the top of the 64-bit range and the next four come out of order; the
    // loop then adds 3000 more in descending order, each 0x10000 apart.
    std::vector<Adesk::UInt64> handles = {0xFFFFFFFFFFFFFF00ull, 0x100011, 0x100010, 0x10001F,
                                          0x100020};
    const int kStrided = 3000; // enough runs of handles for the index to grow many times
    for (int i = kStrided; i > 0; --i)
        handles.push_back(0x200000000ull + (Adesk::UInt64)i * 0x10000);
    const Adesk::Int32 before = db->approxNumObjects();
    for (Adesk::UInt64 value : handles) {
        AcDbObjectId id;
        auto* object = new TestEntity;
        // Each object takes the handle it is given, as the next check shows.
        ASSERT_EQ(db->addAcDbObject(id, object, AcDbHandle(value)), Acad::eOk);
        object->close();
        EXPECT_EQ(id.handle(), AcDbHandle(value));
    }
    EXPECT_EQ(db->approxNumObjects(), before + (Adesk::Int32)handles.size());
    // The seed moves to one past the largest handle given: 0xFFFFFFFFFFFFFF00 + 1.
    EXPECT_EQ(db->handseed(), AcDbHandle(0xFFFFFFFFFFFFFF01ull));
    for (Adesk::UInt64 value : handles) {
        AcDbObjectId found;
        ASSERT_EQ(db->getAcDbObjectId(found, false, AcDbHandle(value)), Acad::eOk);
        EXPECT_EQ(found.handle(), AcDbHandle(value));
    }
    AcDbObjectId none;
    // Each value lies near handles that were added but was never added itself: between 0x100011
    // and 0x10001F, just past 0x100020, below the lowest strided handle 0x200010000, and at the
    // seed.
    for (Adesk::UInt64 value : {0x100012ull, 0x100021ull, 0x200008000ull, 0xFFFFFFFFFFFFFF01ull})
        EXPECT_EQ(db->getAcDbObjectId(none, false, AcDbHandle(value)), Acad::eKeyNotFound);
    auto* twin = new TestEntity;
    // A handle already in use is refused and the object is not added, so the test still owns it
    // and deletes it.
    EXPECT_EQ(db->addAcDbObject(none, twin, AcDbHandle(0x100010)), Acad::eDuplicateKey);
    delete twin;

    AcDbObjectIdArray all;
    db->getAllObjectIds(all);
    // Here the approximate count matches the number of ids returned exactly.
    ASSERT_EQ(all.length(), db->approxNumObjects());
    // Strictly ascending order also shows that no handle is listed twice.
    for (int i = 1; i < all.length(); ++i)
        EXPECT_LT(all[i - 1].handle().value(), all[i].handle().value());
}

// Sets the current layer, linetype, color and other header variables, checks the range refusals
// and read-backs, and then checks how a loose entity picks up the current settings.
TEST_F(DbTest, HeaderVariablesAndEntityDefaults) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(_T("Steel"));
    AcDbObjectId steel;
    ASSERT_EQ(layers->add(steel, layer), Acad::eOk);
    layer->close();
    layers->close();
    AcDbObjectId continuous;
    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
    linetypes->getAt(_T("Continuous"), continuous);
    linetypes->close();
    AcCmEntityColor red;
    red.setColorIndex(1);
    ASSERT_EQ(db->setClayer(steel), Acad::eOk);
    ASSERT_EQ(db->setCeltype(continuous), Acad::eOk);
    // A layer's id is refused as a linetype.
    ASSERT_EQ(db->setCeltype(steel), Acad::eKeyNotFound);
    ASSERT_EQ(db->setCecolor(red), Acad::eOk);
    ASSERT_EQ(db->setCeltscale(0.5), Acad::eOk);
    // A zero linetype scale is refused, and so is a negative ltscale.
    EXPECT_EQ(db->setCeltscale(0), Acad::eInvalidInput);
    EXPECT_EQ(db->setLtscale(-1), Acad::eInvalidInput);
    ASSERT_EQ(db->setLtscale(2), Acad::eOk);
    // Angular unit 5 is out of range, while 1 is accepted.
    EXPECT_EQ(db->setAunits(5), Acad::eInvalidInput);
    ASSERT_EQ(db->setAunits(1), Acad::eOk);
    ASSERT_EQ(db->setAuprec(3), Acad::eOk);
    ASSERT_EQ(db->setPdmode(34), Acad::eOk);
    ASSERT_EQ(db->setPdsize(0.25), Acad::eOk);
    ASSERT_EQ(db->setTilemode(false), Acad::eOk);
    ASSERT_EQ(db->setElevation(3), Acad::eOk);
    ASSERT_EQ(db->setInsbase(AcGePoint3d(1, 1, 0)), Acad::eOk);
    ASSERT_EQ(db->setExtmin(AcGePoint3d(-1, -1, 0)), Acad::eOk);
    ASSERT_EQ(db->setExtmax(AcGePoint3d(9, 9, 0)), Acad::eOk);
    // The file name and xref block id are stored as given and read back below.
    db->setFilename(_T("/tmp/plant.dwg"));
    db->setXrefBlockId(db->modelSpaceId());
    const TCHAR* fileName = nullptr;
    db->getFilename(fileName);
    EXPECT_STREQ(fileName, _T("/tmp/plant.dwg"));
    EXPECT_EQ(db->xrefBlockId(), db->modelSpaceId());
    EXPECT_EQ(db->ltscale(), 2.0);
    EXPECT_EQ(db->aunits(), 1);
    EXPECT_EQ(db->auprec(), 3);
    EXPECT_EQ(db->pdmode(), 34);
    EXPECT_EQ(db->pdsize(), 0.25);
    EXPECT_FALSE(db->tilemode());
    EXPECT_EQ(db->elevation(), 3.0);
    EXPECT_TRUE(db->insbase().isEqualTo(AcGePoint3d(1, 1, 0)));
    EXPECT_TRUE(db->extmin().isEqualTo(AcGePoint3d(-1, -1, 0)));
    EXPECT_TRUE(db->extmax().isEqualTo(AcGePoint3d(9, 9, 0)));

    // An entity in no database takes the working database's current settings.
    TestEntity entity;
    entity.setDatabaseDefaults();
    EXPECT_EQ(entity.layerId(), steel);
    EXPECT_EQ(entity.linetypeId(), continuous);
    EXPECT_EQ(entity.colorIndex(), 1);
    EXPECT_EQ(entity.linetypeScale(), 0.5);
    // The current layer cannot be frozen.
    AcDbLayerTableRecord* current = nullptr;
    ASSERT_EQ(acdbOpenObject(current, steel, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(current->setIsFrozen(true), Acad::eInvalidInput);
    current->close();
    // clearModified resets the count raised by all the setters above.
    db->clearModified();
    EXPECT_EQ(db->modificationCount(), 0u);
}

// Checks that a downgrade reports the change at once and that a notify open works alongside a read
// open.
TEST_F(DbTest, DowngradeTellsReactorsAndNotifyOpens) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    CountingReactor reactor;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->addReactor(&reactor);
    entity->setColorIndex(5);
    // The downgrade tells reactors of the change at once, before any close.
    ASSERT_EQ(entity->downgradeOpen(), Acad::eOk);
    EXPECT_EQ(reactor.modifiedCount, 1);
    EXPECT_TRUE(entity->isReadEnabled());
    EXPECT_FALSE(entity->isWriteEnabled());
    AcDbEntity* notified = nullptr;
    // A notify open is granted while the object is open for read.
    ASSERT_EQ(acdbOpenObject(notified, id, AcDb::kForNotify), Acad::eOk);
    EXPECT_TRUE(notified->isNotifyEnabled());
    notified->assertNotifyEnabled();
    notified->close();
    // The reactor is a local variable, so it is removed before the test ends.
    entity->removeReactor(&reactor);
    entity->close();
    // The pointer still names the object held by the database; after its last close the object
    // reports no read access.
    EXPECT_FALSE(entity->isReadEnabled());
}
