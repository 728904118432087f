/* Tests of the per-viewport draw-mode dictionary: writing, rewriting and removing the current
 * viewport's entry, and the effective word read for a viewport, with the keys of the stand-in
 * user-interface module ("M<viewport>_00", the current viewport is 2). */
#include "cust_dict.h"
#include "cust_settings.h"
#include "dict_fixture.h"
#include "gi_displaylist.h"

namespace {

struct ViewportDrawMode : DrawingTest {
    void SetUp() override {
        DrawingTest::SetUp();
        ov_CustomDrawMode_setMesh();
        moduleWord = ov_CustomDrawMode_get();
    }
    /* The chain of the entry under the key, as "group:value" items. */
    std::string entry(const TCHAR* key) {
        AcDbDictionary* named = nullptr;
        database->getNamedObjectsDictionary(named, AcDb::kForRead);
        AcDbObject* object = nullptr;
        std::string items = "(none)";
        if (named->getAt(OV_CUST_VIEWPORTDRAWMODE_DICT, object, AcDb::kForRead) == Acad::eOk) {
            AcDbObject* record = nullptr;
            if (AcDbDictionary::cast(object)->getAt(key, record, AcDb::kForRead) == Acad::eOk) {
                resbuf* chain = nullptr;
                AcDbXrecord::cast(record)->rbChain(&chain);
                items.clear();
                for (resbuf* item = chain; item != nullptr; item = item->rbnext)
                    items += std::to_string(item->restype) + ":" +
                             std::to_string(item->resval.rint) + " ";
                acutRelRb(chain);
                record->close();
            }
            object->close();
        }
        named->close();
        return items;
    }
    int moduleWord = 0;
};

} // namespace

TEST_F(ViewportDrawMode, WithoutTheDictionaryEveryViewportDrawsWithTheModuleWord) {
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 2), moduleWord);
    loadUserInterface();
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 2), moduleWord);
    EXPECT_EQ(ov_Cust_deleteViewportDrawModeXrecord(), Acad::eOk);
    EXPECT_EQ(keysOf(OV_CUST_VIEWPORTDRAWMODE_DICT), std::vector<std::string>{"(none)"});
}

TEST_F(ViewportDrawMode, TheLastModeWrittenForAViewportIsItsOnlyGroup) {
    loadUserInterface();
    ov_Cust_createViewportDrawModeXrecord(OV_CUSTDRAW_WIREFRAME);
    ov_Cust_createViewportDrawModeXrecord(OV_CUSTDRAW_MESH);
    EXPECT_EQ(entry(_T("M2_00")), "70:16 ");
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 2), OV_CUSTDRAW_MESH);
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 3), moduleWord);

    /* A viewport drawing reads the entry of its window. */
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    settings.view.windowId = 2;
    ovgi::Recorder recorder(list, settings);
    EXPECT_EQ(ov_Cust_getViewportDrawMode(recorder.viewportDraw()), OV_CUSTDRAW_MESH);

    /* Removing the entry gives the viewport the module word again; removing it once more
     * changes nothing. */
    EXPECT_EQ(ov_Cust_deleteViewportDrawModeXrecord(), Acad::eOk);
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 2), moduleWord);
    EXPECT_EQ(keysOf(OV_CUST_VIEWPORTDRAWMODE_DICT), std::vector<std::string>{});
    EXPECT_EQ(ov_Cust_deleteViewportDrawModeXrecord(), Acad::eOk);
    EXPECT_EQ(keysOf(OV_CUST_VIEWPORTDRAWMODE_DICT), std::vector<std::string>{});
}

TEST_F(ViewportDrawMode, AnEntryIsTheWordItHoldsUnlessItsFirstGroupIsNoSmallInteger) {
    loadUserInterface();
    struct Case {
        const TCHAR* key;
        resbuf* chain;
        int expected;
    } cases[] = {
        {_T("M3_00"), acutBuildList(70, 0, 0), 0},         // no bits, not the module word
        {_T("M4_00"), acutBuildList(70, -2, 0), -2},       // sign-extended
        {_T("M5_00"), acutBuildList(71, 3, 70, 16, 0), 3}, // the first group counts
        {_T("M6_00"), acutBuildList(40, 1.5, 70, 16, 0), moduleWord}, // a real is no word
    };
    for (const Case& c : cases) {
        putEntry(OV_CUST_VIEWPORTDRAWMODE_DICT, c.key, c.chain);
        acutRelRb(c.chain);
    }
    for (int viewport = 3; viewport <= 6; ++viewport)
        EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, viewport), cases[viewport - 3].expected)
            << viewport;
}

TEST_F(ViewportDrawMode, WithoutADrawingNothingIsWrittenAndTheModuleWordIsRead) {
    loadUserInterface();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    ov_Cust_createViewportDrawModeXrecord(OV_CUSTDRAW_MESH);
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 2), moduleWord);
    EXPECT_NE(ov_Cust_deleteViewportDrawModeXrecord(), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(database);
    EXPECT_EQ(keysOf(OV_CUST_VIEWPORTDRAWMODE_DICT), std::vector<std::string>{"(none)"});
}
