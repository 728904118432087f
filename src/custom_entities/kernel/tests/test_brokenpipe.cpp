/* Tests of the broken-pipe dictionary: reading a pipe's entry for a viewport, the keys
 * brought into their short form for external references, and the keys carried over to the
 * new file name at a save, never onto another drawing's name. */
#include "cust_dict.h"
#include "db_line.h"
#include "dict_fixture.h"

namespace {

using Keys = std::vector<std::string>;

struct BrokenPipe : DrawingTest {
    /* Fills the dictionary with xrecords under the keys. */
    void putKeys(const std::vector<const TCHAR*>& keys) {
        for (const TCHAR* key : keys) {
            // Each xrecord holds groups 40, 40 and 70, which readEntry reports as "40 40 70 ".
            resbuf* chain = acutBuildList(40, 1.0, 40, 2.0, 70, 1, 0);
            putEntry(OV_CUST_BROKENPIPE_DICT, key, chain);
            acutRelRb(chain);
        }
    }
    /* Adds an external reference block of the path. */
    void addReference(const TCHAR* name, const TCHAR* path) {
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(database->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        block->setName(name);
        // The path name makes the block an external reference, whose file name
        // ov_Cust_updateBrokenPipeDictionary uses to shorten keys.
        block->setPathName(path);
        ASSERT_EQ(blocks->add(block), Acad::eOk);
        block->close();
        blocks->close();
    }
    /* A line in model space, closed. */
    AcDbObjectId addPipe() {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
        space->close();
        return id;
    }
    /* Reads the pipe's entry for the viewport: the chain's items as "group:value", or
     * "(none)". */
    static std::string readEntry(AcDbObjectId pipe, int viewport) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, pipe, AcDb::kForRead), Acad::eOk);
        resbuf* chain = nullptr;
        int found =
            ov_Cust_getBrokenPipeXrecord(OV_CUST_BROKENPIPE_DICT, entity, &viewport, &chain);
        // The entity is closed before the chain is read. A missing entry must leave the chain
        // null, and only the group codes are compared, not the values.
        entity->close();
        if (!found) {
            EXPECT_EQ(chain, nullptr);
            return "(none)";
        }
        std::string items;
        for (resbuf* item = chain; item != nullptr; item = item->rbnext)
            items += std::to_string(item->restype) + " ";
        acutRelRb(chain);
        return items;
    }
};

} // namespace

TEST_F(BrokenPipe, KeyTextsOfFileNames) {
    using namespace custkeys;
    // The old form is '$' and then the whole path backwards and upper-cased, with '.', '\\', ':'
    // and blank as '_'. A bare file name without a folder keeps its case and its '.'. savedKey
    // keeps the first 13 characters and puts the new file's key after them.
    EXPECT_EQ(ov::os::toDisk(oldKeyForm(_T("D:\\Plant\\Area 1.dwg"))), "$GWD_1_AERA_TNALP__D");
    EXPECT_EQ(ov::os::toDisk(referenceFileKey(_T("D:\\Refs\\Ref1.dwg"))), "$GWD_1FER");
    EXPECT_EQ(ov::os::toDisk(referenceFileKey(_T("Ref1.dwg"))), "$gwd.1feR");
    EXPECT_EQ(ov::os::toDisk(savedKey(_T("1F$M0_00_0_00$gwd_1_epiP"), 13, _T("D:\\B\\Line 2.dwg"))),
              "1F$M0_00_0_00$GWD_2_ENIL");
    // '/' separates folders as '\' does: only the file's own name counts.
    EXPECT_EQ(ov::os::toDisk(referenceFileKey(_T("D:/Refs/Ref1.dwg"))), "$GWD_1FER");
    EXPECT_EQ(ov::os::toDisk(savedKey(_T("1F$M0_00_0_00$gwd_1_epiP"), 13, _T("D:\\B/Line 2.dwg"))),
              "1F$M0_00_0_00$GWD_2_ENIL");
}

TEST_F(BrokenPipe, APipeFindsItsEntryForTheViewportOnly) {
    database->setFilename(_T("D:\\A\\Pipe 1.dwg"));
    AcDbObjectId pipe = addPipe();
    // No dictionary exists yet, and the user-interface module is not loaded, so the module has no
    // key to look up.
    EXPECT_EQ(readEntry(pipe, 2), "(none)"); // no dictionary
    loadUserInterface();
    EXPECT_EQ(readEntry(pipe, 2), "(none)");

    TCHAR key[OV_CUST_KEY_SIZE];
    TCHAR handle[17];
    pipe.handle().getIntoAsciiBuffer(handle);
    _sntprintf(key, OV_CUST_KEY_SIZE, _T("%s$M2_00$gwd_1_epiP"), handle);
    putKeys({key});
    EXPECT_EQ(readEntry(pipe, 2), "40 40 70 ");
    // Other viewports give another "M" part, so their keys miss the entry.
    EXPECT_EQ(readEntry(pipe, 3), "(none)");
    EXPECT_EQ(readEntry(pipe, 0), "(none)");

    /* Saved under another name, the entry follows the drawing's file name. */
    EXPECT_EQ(
        ov_Cust_updateBrokenPipeDictionaryOnSave(_T("D:\\A\\Pipe 1.dwg"), _T("D:\\B\\Line 2.dwg")),
        Acad::eOk);
    database->setFilename(_T("D:\\B\\Line 2.dwg"));
    EXPECT_EQ(readEntry(pipe, 2), "40 40 70 ");

    acrxUnloadModule(OV_CUSTUI_MODULE);
    EXPECT_EQ(readEntry(pipe, 2), "(none)"); // no keys without the user interface
}

TEST_F(BrokenPipe, ADrawingWithoutTheDictionaryStaysWithoutIt) {
    addReference(_T("REF1"), _T("D:\\Refs\\Ref1.dwg"));
    // Both updates fail, and neither creates the missing dictionary.
    EXPECT_NE(ov_Cust_updateBrokenPipeDictionary(), Acad::eOk);
    EXPECT_NE(ov_Cust_updateBrokenPipeDictionaryOnSave(_T("D:\\A\\P.dwg"), _T("D:\\A\\Q.dwg")),
              Acad::eOk);
    EXPECT_EQ(keysOf(OV_CUST_BROKENPIPE_DICT), Keys{"(none)"});
}

TEST_F(BrokenPipe, SavingCarriesTheDrawingsOwnKeysToTheNewName) {
    struct Case {
        const char* what;
        const TCHAR* oldName;
        const TCHAR* newName;
        std::vector<const TCHAR*> keys;
        Keys expected;
    } cases[] = {
        {"own entry",
         _T("D:\\A\\Pipe 1.dwg"),
         _T("D:\\B\\Line 2.dwg"),
         {_T("1F$M0_00_0_00$gwd_1_epiP")},
         {"1F$M0_00_0_00$GWD_2_ENIL"}},
        {"an old key with the whole path",
         _T("D:\\A\\Pipe 1.dwg"),
         _T("D:\\B\\Line 2.dwg"),
         {_T("1F$M0_00_0_00$GWD_1_EPIP_A__D")},
         {"1F$M0_00_0_00$GWD_2_ENIL"}},
        {"a template's and an automatic save's entries move at any save",
         _T("D:\\A\\P.dwg"),
         _T("D:\\B\\Line 2.dwg"),
         {_T("20$M2_00$twd_etalpmet"), _T("21$M2_00$$vs_4321_1gniwarD")},
         {"20$M2_00$GWD_2_ENIL", "21$M2_00$GWD_2_ENIL"}},
        {"an exchange file's own entries move like a drawing's, another's stay",
         _T("D:\\A\\Pipe 1.dxf"),
         _T("D:\\B\\Line 2.dwg"),
         {_T("1F$M0_00_0_00$fxd_1_epiP"), _T("22$M0_00_0_00$fxd_rehtO")},
         {"1F$M0_00_0_00$GWD_2_ENIL", "22$M0_00_0_00$fxd_rehtO"}},
        {"other drawings stay, also one whose name ends the old name",
         _T("D:\\A\\Pipe 1.dwg"),
         _T("D:\\B\\Line 2.dwg"),
         {_T("22$M0_00_0_00$gwd_rehtO"), _T("23$M0_00_0_00$gwd_1"),
          _T("24$M0_00_0_00$gwd_1_epiPX")},
         {"22$M0_00_0_00$gwd_rehtO", "23$M0_00_0_00$gwd_1", "24$M0_00_0_00$gwd_1_epiPX"}},
        {"a new key is cut to 30 characters",
         _T("D:\\A\\Pipe 1.dwg"),
         _T("D:\\B\\A long name of a line.dwg"),
         {_T("1F$M0_00_0_00$gwd_1_epiP")},
         {"1F$M0_00_0_00$GWD_ENIL_A_FO_EM"}},
        {"a cut key matches the name it begins",
         _T("D:\\A\\A long name of a line.dwg"),
         _T("D:\\B\\Pipe 1.dwg"),
         {_T("1F$M0_00_0_00$GWD_ENIL_A_FO_EM")},
         {"1F$M0_00_0_00$GWD_1_EPIP"}},
        {"a taken key leaves the entry",
         _T("D:\\A\\Pipe 1.dwg"),
         _T("D:\\B\\Line 2.dwg"),
         {_T("1F$M2_00$gwd_1_epiP"), _T("1F$M2_00$GWD_2_ENIL")},
         {"1F$M2_00$gwd_1_epiP", "1F$M2_00$GWD_2_ENIL"}},
    };
    // The 30-character case: 13 characters of prefix, '$' and 16 of the name's key,
    // "GWD_ENIL_A_FO_EM". When the new key is already taken, the old entry stays where it is.
    for (const Case& c : cases) {
        // Each case starts from a fresh drawing, so entries moved in one case cannot meet the
        // next.
        TearDown();
        SetUp();
        putKeys(c.keys);
        EXPECT_EQ(ov_Cust_updateBrokenPipeDictionaryOnSave(c.oldName, c.newName), Acad::eOk);
        EXPECT_EQ(keysOf(OV_CUST_BROKENPIPE_DICT), c.expected) << c.what;
    }
}

TEST_F(BrokenPipe, KeysOfReferencesAreCutBackToTheReferencesName) {
    addReference(_T("REF1"), _T("D:\\Refs\\Ref1.dwg"));
    addReference(_T("XREF1"), _T("D:\\Refs\\xRef1.dwg"));
    putKeys({_T("1A$M0_00$GWD_1FER_SFER__D"), _T("1B$M0_00$GWD_1FER"), _T("1C$M0_00$gwd_1feR"),
             _T("1D$M0_00$GWD_1FERX_SFER__D"), _T("1E$M0_00$REF1")});
    // A key ending in a reference's whole-path form is cut back to that reference's file key, so
    // "1D" becomes "GWD_1FERX" through "xRef1". Keys already short stay as they are, as does
    // "REF1", which is not in a path form.
    EXPECT_EQ(ov_Cust_updateBrokenPipeDictionary(), Acad::eOk);
    EXPECT_EQ(keysOf(OV_CUST_BROKENPIPE_DICT),
              (Keys{"1A$M0_00$GWD_1FER", "1B$M0_00$GWD_1FER", "1C$M0_00$gwd_1feR",
                    "1D$M0_00$GWD_1FERX", "1E$M0_00$REF1"}));
}
