/* test_db_module.cpp - a custom entity class from a loaded module: registered through the
 * entry point, made by its class, filed through both filers and read back equal, and gone
 * after unloading. */
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_test_util.h"

TEST_F(DbModule, ClassComesFromTheEntryPoint) {
    // The class is registered by a module, derives from AcDbEntity, and files under its own DXF
    // and application names.
    EXPECT_NE(postClass->registeringModule(), nullptr);
    EXPECT_TRUE(postClass->isDerivedFrom(AcDbEntity::desc()));
    EXPECT_STREQ(postClass->dxfName(), _T("OVTESTPOST"));
    EXPECT_STREQ(postClass->appName(), _T("OvTestApp"));
}

TEST_F(DbModule, PostsComeBackEqualThroughBothFilers) {
    AcDbEntity* original = newPost(4);
    ASSERT_EQ(original->setColorIndex(3), Acad::eOk);
    ASSERT_EQ(original->setLinetypeScale(2.5), Acad::eOk);
    AcDbObjectId id = addToModelSpace(original);
    // After it is added to model space the post is reopened for read through its id; it is closed
    // at the end, not deleted.
    ASSERT_EQ(acdbOpenObject(original, id, AcDb::kForRead), Acad::eOk);

    AcDbDwgFiler dwg(AcDb::kFileFiler, db);
    ASSERT_EQ(ovdb_dwgOutObject(&dwg, original), Acad::eOk);
    // The reader starts at the beginning of the written bytes, so no seek is needed.
    AcDbDwgFiler reader(dwg.bytes(), AcDb::kFileFiler, db);
    AcDbObject* read = nullptr;
    ASSERT_EQ(ovdb_dwgInObject(&reader, read), Acad::eOk);
    EXPECT_EQ(read->isA(), postClass);
    EXPECT_TRUE(equal(original, read));
    // The copy read back keeps its owner, model space, and the reader has used every byte.
    EXPECT_EQ(read->ownerId(), db->modelSpaceId());
    EXPECT_TRUE(reader.atEnd());
    delete read;

    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(original->dxfOut(&dxf), Acad::eOk);
    AcDbEntity* fromDxf = AcDbEntity::cast(postClass->create());
    // The DXF filer is rewound so the new object reads the items just written; atEOF then shows it
    // took all of them.
    dxf.rewind();
    ASSERT_EQ(fromDxf->dxfIn(&dxf), Acad::eOk);
    EXPECT_TRUE(equal(original, fromDxf));
    EXPECT_TRUE(dxf.atEOF());
    delete fromDxf;

    AcDbObject* copy = AcDbObject::cast(original->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(equal(original, copy));
    // A clone belongs to no database.
    EXPECT_EQ(copy->database(), nullptr);
    delete copy;
    original->close();
}

TEST_F(DbModule, ModuleStaysWhileItsObjectsLive) {
    addToModelSpace(newPost(1));
    // While a post lives in the drawing the module refuses to unload, and its service stays
    // registered.
    EXPECT_FALSE(acrxUnloadModule(_T("ovtestdb.dbx")));
    EXPECT_TRUE(acrxServiceIsRegistered(_T("OVTESTDB"))); // not told to unload
    // The fixture deletes the drawing first; then the module goes.
}

TEST_F(DbModule, NewerVersionsAndUnknownClassesAreRefused) {
    AcDbEntity* post = newPost(3);
    AcDbDwgFiler dwg(AcDb::kCopyFiler, nullptr);
    ASSERT_EQ(ovdb_dwgOutObject(&dwg, post), Acad::eOk);
    // The version word follows the class name and the entity part: make it 2.
    AcDbDwgFiler prefix(AcDb::kCopyFiler, nullptr);
    prefix.writeString(postClass->name());
    post->AcDbEntity::dwgOutFields(&prefix);
    delete post;
    std::vector<unsigned char> bytes = dwg.bytes();
    size_t versionAt = prefix.bytes().size() + 1; // after the item's type tag
    // With the class name, the entity part and the item's type tag skipped, the next byte is the
    // class's version, 1 as written.
    ASSERT_EQ(bytes[versionAt], 1);
    AcDbObject* read = nullptr;
    bytes[versionAt] = 2;
    AcDbDwgFiler newer(bytes, AcDb::kCopyFiler, nullptr);
    // A version above 1 is handed back as eMakeMeProxy, with no object.
    EXPECT_EQ(ovdb_dwgInObject(&newer, read), Acad::eMakeMeProxy);
    EXPECT_EQ(read, nullptr);

    AcDbDwgFiler unknown(AcDb::kCopyFiler, nullptr);
    unknown.writeString(_T("NoSuchClass"));
    unknown.seek(0);
    EXPECT_EQ(ovdb_dwgInObject(&unknown, read), Acad::eUnknownClass);
    EXPECT_EQ(read, nullptr);

    // Truncated data: every cut gives an error, never a crash.
    for (size_t cut = 0; cut < dwg.bytes().size(); cut += 7) {
        std::vector<unsigned char> part(dwg.bytes().begin(), dwg.bytes().begin() + cut);
        AcDbDwgFiler truncated(part, AcDb::kCopyFiler, nullptr);
        EXPECT_NE(ovdb_dwgInObject(&truncated, read), Acad::eOk) << cut;
        EXPECT_EQ(read, nullptr);
    }
}

TEST_F(DbModule, DxfRecordWithoutTheSubclassMarkerIsRefused) {
    AcDbEntity* post = newPost(5);
    AcDbDxfFiler dxf;
    ASSERT_EQ(post->dxfOutFields(&dxf), Acad::eOk);
    // Drop the "OvTestPost" marker.
    resbuf* items = acutCopyRbList(dxf.items());
    // The loop looks one item ahead so the marker can be unlinked from the item before it; the
    // head itself is never checked.
    for (resbuf* item = items; item->rbnext != nullptr; item = item->rbnext) {
        if (item->rbnext->restype == 100 &&
            _tcscmp(item->rbnext->resval.rstring, _T("OvTestPost")) == 0) {
            resbuf* marker = item->rbnext;
            item->rbnext = marker->rbnext;
            // The marker's link is cleared before release so that only the marker is freed, not
            // the rest of the list.
            marker->rbnext = nullptr;
            acutRelRb(marker);
            break;
        }
    }
    AcDbDxfFiler broken;
    broken.setItems(items);
    acutRelRb(items);
    EXPECT_EQ(post->dxfInFields(&broken), Acad::eBadDxfSequence);
    delete post;
}

TEST_F(DbModule, EntmodKeepsAModuleClassToItsOwnRecord) {
    AcDbObjectId id = addToModelSpace(newPost(2));
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    // The class's record as it writes it, with a colour after the layer: taken.
    resbuf* withColour = acdbEntGet(name);
    ASSERT_NE(withColour, nullptr);
    resbuf** tail = &withColour;
    // Walks to the layer item (group 8) and splices a colour item for index 4 in after it, keeping
    // every other group the class wrote.
    while ((*tail)->restype != 8)
        tail = &(*tail)->rbnext;
    resbuf* colour = acutBuildList(62, 4, 0);
    colour->rbnext = (*tail)->rbnext;
    (*tail)->rbnext = colour;
    EXPECT_EQ(acdbEntMod(withColour), RTNORM);
    acutRelRb(withColour);
    AcDbEntity* post = nullptr;
    ASSERT_EQ(acdbOpenObject(post, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(post->colorIndex(), 4);
    post->close();
    // Without its subclass markers it is refused: only the host's own entities take that.
    resbuf* bare = acutBuildList(-1, name, 62, 5, 0);
    EXPECT_EQ(acdbEntMod(bare), RTERROR);
    acutRelRb(bare);
    ASSERT_EQ(acdbOpenObject(post, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(post->colorIndex(), 4);
    post->close();
}

TEST(HiddenLineModule, RegistersTheHiddenLineServiceWhileLoaded) {
    // The modules are loaded from the directory in OV_BIN_DIR, which must be set.
    const char* bin = getenv("OV_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ov::os::setBinDirectory(bin);
    for (const TCHAR* module : {_T("AsdkHlrApi16.dbx"), _T("AsdkHlrApi17.dbx")}) {
        // The hidden-line service is registered only while each module is loaded, and is gone once
        // it is unloaded.
        ASSERT_TRUE(acrxLoadModule(module, false));
        EXPECT_TRUE(acrxServiceIsRegistered(_T("ASDK_HLR_API_SERVICES")));
        EXPECT_TRUE(acrxUnloadModule(module));
        EXPECT_FALSE(acrxServiceIsRegistered(_T("ASDK_HLR_API_SERVICES")));
    }
}
