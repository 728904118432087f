/* Tests of the user-interface module's parts in one process: the command table, the viewport
 * and pipe-break keys, break entries made, copied between viewports and re-keyed, the display
 * preferences, and the clip-plane queries. Keys are checked against the key the entity module
 * reads (ov_AcCustUtil_getCustKey, the function it binds). */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "custui_module.h"
#include "custui_selection.h"
#include "db_3dsolid.h"
#include "db_blockreference.h"
#include "db_filer.h"
#include "db_line.h"
#include "db_viewport.h"
#include "ed_api.h"
#include "db_proc.h"
#include "ed_commands.h"
#include "ap_host.h"
#include "ap_window.h"
#include "ed_host.h"
#include "os_answer.h"
#include "gs_view.h"
#include "os_path.h"
#include "os_text.h"
#include "ov_cust_dict.h"
#include "ov_cust_highlight.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "ov_dwgdata.h"
#include "ov_fld.h"
#include "rx_dictionary.h"
#include "rx_host.h"

namespace {

/* What the host printed since it was last emptied. */
std::string& lastPrinted() {
    // One buffer lives for the whole process. The printer installed by the selection-wrapper test
    // appends every printed line to it, and that test empties it before the call it checks.
    static std::string printed;
    return printed;
}

// Turns a CustUiText into its disk form, so comparisons run against narrow literals and gtest can
// print both sides on failure.
std::string text(const CustUiText& value) {
    return ov::os::toDisk(value);
}

// Builds an RTSHORT result buffer. The value is narrowed to short before it reaches acedSetVar.
// Because ASSERT_EQ sits in a void helper, a refused value ends only this helper, not the calling
// test.
void setShort(const TCHAR* name, int value) {
    resbuf item{};
    item.restype = RTSHORT;
    item.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &item), RTNORM);
}

// Each test gets a fresh working database and starts in model space (TILEMODE 1) with window 2
// current. The custom cylinder class is registered once per process, so later SetUps skip rxInit.
struct CustUiTest : ::testing::Test {
    void SetUp() override {
        database = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(database);
        setShort(_T("TILEMODE"), 1);
        setShort(_T("CVPORT"), 2);
        if (Ov_Cylinder::desc() == nullptr)
            Ov_Cylinder::rxInit();
    }
    // TILEMODE is reset while the test's database is still the working one, and only then is the
    // database detached and deleted. The break style and prompt setters take no database, so they
    // are put back to 0 and off here; otherwise a value set by one test would carry into the next.
    void TearDown() override {
        setShort(_T("TILEMODE"), 1);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete database;
        ov_CustUi_setBreakStyle(0);
        ov_CustUi_setPromptForBreakStyle(false);
    }
    /* Names the drawing's file (written in the test's folder). */
    void saveAs(const std::string& name) {
        // Writes the drawing into the test's current folder. The keys read later take the file
        // name from this save, so tests that check keys call it before adding entities.
        ASSERT_EQ(
            database->saveAs(
                ov::os::windowsPath(std::filesystem::current_path().string() + "/" + name).c_str()),
            Acad::eOk);
    }
    /* Appends the entity to model space or paper space; its id. */
    AcDbObjectId append(AcDbEntity* entity, const TCHAR* space = ACDB_MODEL_SPACE) {
        // ASSERT_* cannot be used in a function that returns a value, so this helper checks with
        // EXPECT_* and goes on. The table is closed before the append, and the entity and record
        // after it, so the caller keeps only the id and must reopen the object to use it.
        AcDbBlockTable* table = nullptr;
        AcDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(database->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(table->getAt(space, record, AcDb::kForWrite), Acad::eOk);
        table->close();
        AcDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        record->close();
        return id;
    }
    // Adds a paper-space viewport whose number is the one a later CVPORT value selects when
    // TILEMODE is 0.
    AcDbObjectId viewport(int number) {
        auto* made = new AcDbViewport;
        made->setNumber(static_cast<Adesk::Int16>(number));
        return append(made, ACDB_PAPER_SPACE);
    }
    /* The key the entity module reads for the entity in the current viewport. */
    std::string readerKey(AcDbObjectId id) {
        // The buffer starts empty and is sized OV_CUST_KEY_SIZE. The null third argument asks for
        // the current viewport, so the key changes whenever CVPORT or TILEMODE changes.
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        TCHAR key[OV_CUST_KEY_SIZE] = _T("");
        ov_AcCustUtil_getCustKey(key, entity, nullptr);
        entity->close();
        return ov::os::toDisk(key);
    }
    /* Adds a break pair with the style to the entity's entry in the current viewport. */
    void addBreak(AcDbObjectId id, double from, double to, int style) {
        // The list holds two group-40 reals for the break's start and end, then a group-70 style,
        // closed by 0. Only a read open of the entity is made; the data is stored under
        // OV_CUST_BROKENPIPE_DICT.
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        ov_CustUi_addBrokenPipeData(OV_CUST_BROKENPIPE_DICT, entity,
                                    acutBuildList(40, from, 40, to, 70, style, 0));
        entity->close();
    }
    /* The chain under the key as "code=value ..."; "(none)" without such an entry. */
    std::string entry(const std::string& key) {
        // Walks named objects, then OV_CUST_BROKENPIPE_DICT, then the xrecord under the key. Group
        // 70 prints as an integer and every other group as a real through std::to_string, so 0.58
        // shows as "0.580000".
        AcDbDictionary* named = nullptr;
        EXPECT_EQ(database->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
        AcDbObject* object = nullptr;
        std::string values = "(none)";
        if (named->getAt(OV_CUST_BROKENPIPE_DICT, object, AcDb::kForRead) == Acad::eOk) {
            AcDbObject* record = nullptr;
            if (AcDbDictionary::cast(object)->getAt(ov::os::fromDisk(key).c_str(), record,
                                                    AcDb::kForRead) == Acad::eOk) {
                resbuf* chain = nullptr;
                AcDbXrecord::cast(record)->rbChain(&chain);
                // The text is cleared only once the record exists. An entry with an empty chain
                // therefore reads "", while a missing entry stays "(none)"; the insulation test
                // relies on that difference.
                values.clear();
                for (resbuf* item = chain; item != nullptr; item = item->rbnext)
                    values += (values.empty() ? "" : " ") + std::to_string(item->restype) + "=" +
                              (item->restype == 70 ? std::to_string(item->resval.rint)
                                                   : std::to_string(item->resval.rreal));
                acutRelRb(chain);
                record->close();
            }
            object->close();
        }
        named->close();
        return values;
    }
    AcDbDatabase* database = nullptr;
};

// After registration every name must be found as a global command under its own name, and as a
// local command under the same name with a leading underscore. After unregistering, BREAKCYLINDER
// is the one name checked for removal.
TEST_F(CustUiTest, CommandsAreOnTheHostsStackUnderBothNamesUntilRemoved) {
    const char* names[] = {"UPDATEBROKENPIPEDICTIONARY",
                           "COPYASMESH",
                           "COPYASPOLYFACEMESH",
                           "COPYASACIS",
                           "REPLACEWITHACIS",
                           "COPYAS2DVIEW",
                           "BREAKCYLINDER",
                           "MENDCYLINDER",
                           "MENDALLCYLINDERS",
                           "COPYPIPEBREAKS",
                           "COPYPIPEBREAKSFROM",
                           "COPYPIPEBREAKSTO",
                           "SETBREAKSTYLEPROMPTON",
                           "SETBREAKSTYLEPROMPTOFF",
                           "SETBREAKSTYLECURVED",
                           "SETBREAKSTYLESTRAIGHT",
                           "SETBREAKSTYLEINVISIBLE"};
    // Registration has to come before the lookups; until ov_CustUi_unregisterCommands runs, the
    // commands stay on the host's stack for the rest of this test.
    ov_CustUi_registerCommands();
    for (const char* name : names) {
        EXPECT_NE(acedRegCmds()->lookupGlobalCmd(ov::os::fromDisk(name).c_str()), nullptr) << name;
        EXPECT_NE(acedRegCmds()->lookupLocalCmd(ov::os::fromDisk(std::string("_") + name).c_str()),
                  nullptr)
            << name;
    }
    ov_CustUi_unregisterCommands();
    EXPECT_EQ(acedRegCmds()->lookupGlobalCmd(_T("BREAKCYLINDER")), nullptr);
}

// The key reads handle, "$", viewport part, "$", then the file name reversed with its folders
// dropped. In the expected text, the '.' and ' ' of "Plant 1.dwg" appear as '_': "gwd_1_tnalP".
TEST_F(CustUiTest, KeysNameTheViewportAndTheDrawingFileBackwards) {
    saveAs("Plant 1.dwg");
    const AcDbObjectId pipe = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
    // Seventeen TCHARs hold the sixteen hex digits of a 64-bit handle plus the terminator.
    TCHAR handle[17];
    pipe.handle().getIntoAsciiBuffer(handle);
    // With no entity, the viewport part for model space and window 2 is the one both keys below
    // contain.
    EXPECT_EQ(text(ov_CustUi_viewportPart(nullptr)), "M0_00_0_00");
    EXPECT_EQ(readerKey(pipe), ov::os::toDisk(handle) + "$M0_00_0_00$gwd_1_tnalP");
    /* A name with '/' between its folders names the same file: its folders stay out. */
    database->setFilename(_T("D:/Plant/Plant 1.dwg"));
    EXPECT_EQ(readerKey(pipe), ov::os::toDisk(handle) + "$M0_00_0_00$gwd_1_tnalP");
    /* Window -1 writes nothing. */
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, pipe, AcDb::kForRead), Acad::eOk);
    // The buffer is pre-filled so the test can see that window -1 leaves it untouched; the call
    // also answers 0.
    TCHAR key[OV_CUST_KEY_SIZE] = _T("kept");
    const int none = -1;
    EXPECT_EQ(ov_AcCustUtil_getCustKey(key, entity, &none), 0);
    EXPECT_STREQ(key, _T("kept"));
    entity->close();
    /* A long file name is cut with the key at 30 characters. */
    saveAs("A rather long drawing name.dwg");
    EXPECT_EQ(readerKey(pipe),
              (ov::os::toDisk(handle) + "$M0_00_0_00$gwd_eman_gniward_rehtar_A").substr(0, 30));
}

// Both breaks go into the same viewport's entry. The second pair is appended after the first, and
// the single group-70 item takes the latest style, 2.
TEST_F(CustUiTest, ASecondBreakAddsItsPairAndReplacesTheStyle) {
    saveAs("pipe.dwg");
    const AcDbObjectId pipe = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
    addBreak(pipe, 0.58, 0.6, 0);
    addBreak(pipe, 0.1, 0.2, 2);
    EXPECT_EQ(entry(readerKey(pipe)), "40=0.580000 40=0.600000 40=0.100000 40=0.200000 70=2");
    // The new viewport 3 lives in paper space. With TILEMODE 0 and CVPORT 3, the viewport part of
    // the key changes, so the lookup below finds no entry.
    viewport(3);
    setShort(_T("TILEMODE"), 0);
    setShort(_T("CVPORT"), 3); // another viewport: no entry there
    EXPECT_EQ(entry(readerKey(pipe)), "(none)");
}

/* Copies between two paper-space viewports whose handles differ in length: the new keys are
 * cut where the reader cuts them, in both directions. */
TEST_F(CustUiTest, CopiedBreaksAreFoundByThePipeInTheTargetViewport) {
    // The long file name pushes every key for this drawing past 30 characters, so both the copied
    // key and the reader's key are cut.
    saveAs("A rather long drawing name.dwg");
    const AcDbObjectId pipe = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
    const AcDbObjectId shortHandle = viewport(2);
    // Appending throw-away lines raises the handle seed to at least 0x100. The second viewport's
    // handle then has at least three hex digits, unlike the first, so the two keys cut at
    // different points of the file part.
    while (database->handseed().value() < 0x100)
        append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId longHandle = viewport(3);
    setShort(_T("TILEMODE"), 0);
    // Each pass copies in one direction; the second pass uses the first pass's target as its
    // source.
    const struct {
        AcDbObjectId from, to;
        int fromNumber, toNumber;
    } copies[] = {{shortHandle, longHandle, 2, 3}, {longHandle, shortHandle, 3, 2}};
    for (const auto& copy : copies) {
        // A null entity is refused with eInvalidInput before any lookup, on each pass.
        ASSERT_EQ(ov_CustUi_removeBrokenPipeData(nullptr), Acad::eInvalidInput);
        setShort(_T("CVPORT"), copy.fromNumber);
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, pipe, AcDb::kForRead), Acad::eOk);
        // Clears any entry the pipe has in the source viewport, so the copy carries only the
        // single pair added next.
        ov_CustUi_removeBrokenPipeData(entity);
        entity->close();
        addBreak(pipe, 0.25, 0.5, 1);
        TCHAR from[17], to[17];
        copy.from.handle().getIntoAsciiBuffer(from);
        copy.to.handle().getIntoAsciiBuffer(to);
        // Copies take the two viewport handles as hex strings, not as viewport numbers.
        ASSERT_EQ(ov_CustUi_copyPipeBreaks(from, to), Acad::eOk);
        setShort(_T("CVPORT"), copy.toNumber);
        const std::string key = readerKey(pipe);
        // A length of exactly 30 shows the key was cut, and the lookup finds the copy only if the
        // copier cut its new key at the same place.
        EXPECT_EQ(key.size(), 30u);
        EXPECT_EQ(entry(key), "40=0.250000 40=0.500000 70=1") << key;
        ASSERT_EQ(acdbOpenObject(entity, pipe, AcDb::kForRead), Acad::eOk);
        // The target's entry is removed so the next pass, whose source is this viewport, starts
        // from an empty entry.
        ov_CustUi_removeBrokenPipeData(entity);
        entity->close();
    }
}

/* The stored break style: 0 to 2 is the style, above 2 turns the prompt on and keeps the
 * style, negative changes nothing. */
TEST_F(CustUiTest, StoredPreferencesApplyOnlyWhatTheRecordHolds) {
    // Each case starts from style 1 with the prompt off, so a stored value that changes nothing
    // shows as 1/false. A stored 5 turns the prompt on and leaves the style at 1.
    const struct {
        int stored;
        int style;
        bool prompt;
    } cases[] = {{2, 2, false}, {5, 1, true}, {-1, 1, false}};
    for (const auto& c : cases) {
        ov_CustUi_setBreakStyle(1);
        ov_CustUi_setPromptForBreakStyle(false);
        ov_FldList* record = ov_FldList_create(nullptr);
        // Both fields go into one list stored under the application name and record name that
        // ov_AcCustUtil_loadPrefs reads.
        ov_FldList_appInt(record, _T("OV_VELKO_CUST_PREF_BREAKSTYLE"), c.stored);
        ov_FldList_appInt(record, _T("OV_VELKO_CUST_PREF_MAINTENANCEFLAGS"), 1);
        ASSERT_EQ(
            ov_DwgData_setFldList(nullptr, _T("OV_VELKO_APP"), _T("OV_VELKO_CUST_PREF"), record, 1),
            1);
        ov_FldList_destroy(record);
        ov_AcCustUtil_loadPrefs();
        EXPECT_EQ(ov_CustUi_getBreakStyle(), c.style) << c.stored;
        EXPECT_EQ(ov_CustUi_getPromptForBreakStyle(), c.prompt) << c.stored;
    }
    /* Saved from the settings and loaded back into changed ones. */
    ov_CustUi_setBreakStyle(2);
    ov_AcCustUtil_setCenterLineType(_T("HIDDEN"));
    ov_AcCustUtil_savePrefs();
    ov_AcCustUtil_setCenterLineType(_T("PHANTOM"));
    ov_CustUi_setBreakStyle(0);
    ov_AcCustUtil_loadPrefs();
    EXPECT_EQ(ov_CustUi_getBreakStyle(), 2);
    ov_FldList* saved =
        ov_DwgData_getFldList(nullptr, _T("OV_VELKO_APP"), _T("OV_VELKO_CUST_PREF"), nullptr);
    // The 257-character buffer with a limit of 256 leaves room for the terminator.
    TCHAR name[257] = _T("");
    EXPECT_EQ(ov_FldList_getChar(saved, _T("OV_VELKO_CUST_PREF_CENTERLINETYPE"), name, 256), 1);
    EXPECT_STREQ(name, _T("HIDDEN"));
    ov_FldList_destroy(saved);
}

// The centre-line and wireframe bits are checked together; the mask keeps the other drawing-mode
// bits out of the comparison.
TEST_F(CustUiTest, ConfigurationDisplayPreferencesApplyOnceUnlessForced) {
    const int centerWireFrame = OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME;
    // For DisplayMode 0 and for 7, loading from the mesh mode leaves both bits set.
    for (int mode : {0, 7}) {
        ov_CustomDrawMode_setMesh();
        ov_FldList* preferences = ov_FldList_create(nullptr);
        ov_FldList_appInt(preferences, _T("DisplayMode"), mode);
        ov_AcCustUtil_loadDisplayPrefs(preferences);
        EXPECT_EQ(ov_CustomDrawMode_get() & centerWireFrame, centerWireFrame) << mode;
        ov_FldList_destroy(preferences);
    }
    ov_FldList* preferences = ov_FldList_create(nullptr);
    ov_FldList_appInt(preferences, _T("DisplayMode"), 2);
    ov_CustomDrawMode_setMesh();
    // The first call with DisplayMode 2 applies the mode and answers -2, which clears the
    // wireframe bit.
    EXPECT_EQ(ov_AcCustUtil_loadConfigDisplayPrefs(0, preferences, 0), -2); // applied
    EXPECT_EQ(ov_CustomDrawMode_get() & OV_CUSTDRAW_WIREFRAME, 0);
    ov_CustomDrawMode_setMesh();
    const int mesh = ov_CustomDrawMode_get();
    // A second call without forcing answers nonzero and leaves the mesh mode as it is. The module
    // therefore remembers that it already applied this configuration.
    EXPECT_NE(ov_AcCustUtil_loadConfigDisplayPrefs(0, preferences, 0), 0); // the second time
    EXPECT_EQ(ov_CustomDrawMode_get(), mesh);
    // A final argument of 1 applies the preferences again even though they were applied before.
    ov_AcCustUtil_loadConfigDisplayPrefs(0, preferences, 1);
    EXPECT_NE(ov_CustomDrawMode_get(), mesh);
    ov_FldList_destroy(preferences);
}

/* A viewport looking down at the origin, its front clip plane at height 1 when on. */
TEST_F(CustUiTest, FrontClipQueriesFollowTheViewportsClipPlane) {
    // The viewport is numbered 2 and has its front clip on at distance 1.0. Setting these before
    // the append means it is filed with them.
    auto* made = new AcDbViewport;
    made->setNumber(2);
    made->setFrontClipDistance(1.0);
    made->setFrontClipOn();
    const AcDbObjectId clipped = append(made, ACDB_PAPER_SPACE);
    // The answer starts at 9 so that both 1 and 0 below are values the query wrote.
    char answer = 9;
    AcGeLineSeg3d crossing(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 2));
    AcGeLineSeg3d below(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    // The segment from z 0 to z 2 crosses the front plane, so the answer is 1. The segment along x
    // stays at z 0, so the answer is 0.
    EXPECT_EQ(ov_AcCustUtil_is_Cylinder_Front_Clipped_VPObjId(&clipped, &answer, &crossing), 0);
    EXPECT_EQ(answer, 1);
    ov_AcCustUtil_is_Cylinder_Front_Clipped_VPObjId(&clipped, &answer, &below);
    EXPECT_EQ(answer, 0);
    // backOn starts at 1 so the query's 0 shows that it writes the back flag even though that clip
    // is off.
    char frontOn = 0, backOn = 1;
    AcGePlane front, back;
    EXPECT_NE(ov_AcCustUtil_getClipPlanes_From_VPObjId(&clipped, &frontOn, &backOn, &front, &back),
              0);
    EXPECT_EQ(frontOn, 1);
    EXPECT_EQ(backOn, 0);
    // The origin is expected on the negative side of the front plane, 0.999 from it, within 1e-12.
    EXPECT_NEAR(front.signedDistanceTo(AcGePoint3d(0, 0, 0)), -0.999, 1e-12);

    const AcDbObjectId none;
    const AcGePoint3d start(0, 0, 0), end(5, 0, 0), lifted(0, 0, 0.8);
    const AcGeVector3d square(-1, 0, 0), slanted(-1, 0, 1), endNormal(1, 0, 0);
    const double radius = 0.5;
    // With a null viewport id the query answers 1 and does not look at the cylinder.
    EXPECT_EQ(ov_AcCustUtil_MiteredCylinder_IsFrontClipped(&none, &start, &square, &end, &endNormal,
                                                           &radius),
              1);
    // With square ends at height 0 and radius 0.5, the cylinder tops out at 0.5, below the plane
    // at 1, so it is not clipped.
    EXPECT_EQ(ov_AcCustUtil_MiteredCylinder_IsFrontClipped(&clipped, &start, &square, &end,
                                                           &endNormal, &radius),
              0);
    /* Raised to 0.8 the square cut reaches 1.3; slanted it meets the clip plane near the
     * axis. */
    const AcGePoint3d liftedEnd(5, 0, 0.8);
    EXPECT_EQ(ov_AcCustUtil_MiteredCylinder_IsFrontClipped(&clipped, &lifted, &slanted, &liftedEnd,
                                                           &endNormal, &radius),
              1);
}

/* The broken-end toggle shows an end broken, then whole again; another entity is left. */
TEST_F(CustUiTest, BackgroundColoursComeFromTheHostsScreen) {
    // The graphics manager outlives the fixture's database, so its colour is saved here and
    // restored at the end. The EXPECTs do not abort, so the restore always runs.
    AcGsManager* graphics = acgsGetGsManager();
    const Adesk::UInt32 before = graphics->backgroundColor();
    graphics->setBackgroundColor(0x203040);
    Adesk::UInt32 model = 0, layout = 0, paper = 0;
    // The model colour comes from the manager's background, while layout and paper both come back
    // as 0xFFFFFF.
    EXPECT_EQ(getBackgroundColors(&model, &layout, &paper), 1);
    EXPECT_EQ(model, 0x203040u);
    EXPECT_EQ(layout, 0xFFFFFFu);
    EXPECT_EQ(paper, 0xFFFFFFu);
    // Outputs not given are passed over; the same background reaches the graphics query.
    EXPECT_EQ(getBackgroundColors(nullptr, nullptr, nullptr), 1);
    Adesk::UInt32 colour = 0;
    // The graphics query answers the same colour it writes, so both equal the model background.
    EXPECT_EQ(getBackgroundAcGsColor(&colour), 0x203040u);
    EXPECT_EQ(colour, model);
    graphics->setBackgroundColor(before);
}

TEST_F(CustUiTest, BrokenEndToggleFlipsTheEndNamed) {
    // The cylinder runs from the origin to x 5 with radius 0.5; the line beside it is the
    // non-cylinder case.
    const AcDbObjectId pipe =
        append(new Ov_Cylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), 0.5, 2, 16, 0, 0));
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, pipe), Acad::eOk);
    // Each call reopens the cylinder for read, so it sees the state that ov_breakPipeEnd3D wrote
    // and closed.
    const auto ends = [&]() {
        Ov_Cylinder* cylinder = nullptr;
        EXPECT_EQ(acdbOpenObject(cylinder, pipe, AcDb::kForRead), Acad::eOk);
        const std::string shown = std::string(cylinder->startIsBroken() ? "broken" : "whole") +
                                  "/" + (cylinder->endIsBroken() ? "broken" : "whole");
        cylinder->close();
        return shown;
    };
    // The sequence shows that flag 128 toggles the start and flag 0 the end. Each call flips only
    // its own end: broken/whole, then broken/broken, then whole/broken.
    EXPECT_EQ(ov_breakPipeEnd3D(128, name, nullptr), Acad::eOk);
    EXPECT_EQ(ends(), "broken/whole");
    EXPECT_EQ(ov_breakPipeEnd3D(0, name, nullptr), Acad::eOk);
    EXPECT_EQ(ends(), "broken/broken");
    EXPECT_EQ(ov_breakPipeEnd3D(128, name, nullptr), Acad::eOk);
    EXPECT_EQ(ends(), "whole/broken");
    ASSERT_EQ(acdbGetAdsName(name, line), Acad::eOk);
    // For a line the call answers 0 rather than eOk.
    EXPECT_EQ(ov_breakPipeEnd3D(128, name, nullptr), 0);
}

/* Without the selection service the wrappers answer 0 and say so; once the service is
 * loaded the same wrapper binds it at its next call. */
TEST_F(CustUiTest, SelectionWrappersBindTheServiceWhenItIsThere) {
    // The lambda captures nothing, so it converts to a plain function pointer, and it reaches the
    // buffer through lastPrinted.
    ovrx_setPrinter([](const TCHAR* line) { lastPrinted() += ov::os::toDisk(line); });
    lastPrinted().clear();
    EXPECT_EQ(ov_SelectionData_create(0), nullptr);
    EXPECT_NE(lastPrinted().find("OV_SELECT service not loaded."), std::string::npos)
        << lastPrinted();
    // When OV_BIN_DIR is unset, the path becomes "/OV_SELEC.arx".
    const std::string bin = std::getenv("OV_BIN_DIR") != nullptr ? std::getenv("OV_BIN_DIR") : "";
    ASSERT_TRUE(acrxLoadModule(ov::os::windowsPath(bin + "/OV_SELEC.arx").c_str(), false));
    // The same wrapper that failed above now returns data. It looks the service up at call time
    // and does not keep the failure from its first call.
    void* data = ov_SelectionData_create(0);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(ov_SelectionData_setCaption(data, _T("Pick")), 1);
    ov_SelectionData_destroy(data);
    // The module is unloaded and the printer removed, so later tests neither bind the service nor
    // write into the buffer.
    acrxUnloadModule(_T("OV_SELEC.arx"));
    ovrx_setPrinter(nullptr);
}

/* ---- conversion commands ---- */

const double kPi = 3.14159265358979323846;

/* A round pipe of the radius from the origin along x. */
Ov_Cylinder* roundPipe(double length, double radius) {
    // The caller owns the new cylinder until it is appended to a database.
    return new Ov_Cylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0), radius, 2, 16, 0, 0);
}

/* The ids of model space's entities by class name, in drawing order. */
std::vector<std::string> modelSpaceClasses(AcDbDatabase* database,
                                           std::vector<AcDbObjectId>* ids = nullptr) {
    // Model space is opened for read only. The iterator walks the record's entities in stored
    // order, which is why new solids appear after the entities they were made from.
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(database->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForRead), Acad::eOk);
    table->close();
    std::vector<std::string> classes;
    AcDbBlockTableRecordIterator* walk = nullptr;
    record->newIterator(walk);
    for (; !walk->done(); walk->step()) {
        AcDbEntity* entity = nullptr;
        walk->getEntity(entity, AcDb::kForRead);
        classes.push_back(ov::os::toDisk(entity->isA()->name()));
        // Ids are collected only when a vector is given, in the same order as the class names.
        if (ids != nullptr)
            ids->push_back(entity->objectId());
        entity->close();
    }
    delete walk;
    record->close();
    return classes;
}

double solidVolume(AcDbObjectId id) {
    AcDb3dSolid* solid = nullptr;
    EXPECT_EQ(acdbOpenObject(solid, id, AcDb::kForRead), Acad::eOk);
    // A failed open has already failed the test through the EXPECT; 0 is returned so the caller's
    // comparison fails too instead of dereferencing null.
    if (solid == nullptr)
        return 0.0;
    double volume = 0.0;
    AcGePoint3d centroid;
    double inertia[3], products[3], moments[3], radii[3];
    AcGeVector3d axes[3];
    AcDbExtents box;
    EXPECT_EQ(solid->getMassProp(volume, centroid, inertia, products, moments, axes, radii, box),
              Acad::eOk);
    solid->close();
    return volume;
}

// "ALL" selects every entity and the empty line ends selection. The originals stay where they are,
// and the line gets no solid.
TEST_F(CustUiTest, CopyAsAcisAddsOneSolidPerPipeBesideIt) {
    append(roundPipe(5.0, 0.5));
    append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(5, 1, 0)));
    append(roundPipe(2.0, 0.25));
    hosted::clearInput();
    hosted::feedInput(_T("ALL\n\n"));
    ov_CustUi_copyAsAcisCommand();
    std::vector<AcDbObjectId> ids;
    const std::vector<std::string> classes = modelSpaceClasses(database, &ids);
    ASSERT_EQ(classes, (std::vector<std::string>{"Ov_Cylinder", "AcDbLine", "Ov_Cylinder",
                                                 "AcDb3dSolid", "AcDb3dSolid"}));
    // Volumes follow pi r squared L: 3.927 for radius 0.5 and length 5, and 0.3927 for radius 0.25
    // and length 2, each within 1e-3.
    EXPECT_NEAR(solidVolume(ids[3]), kPi * 0.5 * 0.5 * 5.0, 1e-3);
    EXPECT_NEAR(solidVolume(ids[4]), kPi * 0.25 * 0.25 * 2.0, 1e-3);
}

TEST_F(CustUiTest, ReplaceWithAcisGivesTheSolidThePipesIdAndExtendedData) {
    // The application must be registered before extended data under its name can be set on the
    // pipe.
    acdbRegApp(_T("OV_GRP"));
    Ov_Cylinder* made = roundPipe(4.0, 0.75);
    resbuf* data = acutBuildList(1001, _T("OV_GRP"), 1000, _T("P-101"), 0);
    ASSERT_EQ(made->setXData(data), Acad::eOk);
    acutRelRb(data);
    const AcDbObjectId pipe = append(made);
    const AcDbHandle handle = pipe.handle();
    hosted::clearInput();
    // "L" picks the last entity added, the pipe, and the empty line ends selection.
    hosted::feedInput(_T("L\n\n"));
    ov_CustUi_replaceWithAcisCommand();
    std::vector<AcDbObjectId> ids;
    // Model space holds only the solid, and it carries the pipe's id and handle. The pipe is
    // replaced in place, not deleted and added again.
    ASSERT_EQ(modelSpaceClasses(database, &ids), std::vector<std::string>{"AcDb3dSolid"});
    EXPECT_EQ(ids[0], pipe);
    EXPECT_EQ(ids[0].handle(), handle);
    // pi times 0.75 squared times 4 is about 7.069.
    EXPECT_NEAR(solidVolume(pipe), kPi * 0.75 * 0.75 * 4.0, 1e-3);
    AcDbEntity* solid = nullptr;
    ASSERT_EQ(acdbOpenObject(solid, pipe, AcDb::kForRead), Acad::eOk);
    // xData returns the entries for OV_GRP, starting with the 1001 application name. The next item
    // is the 1000 string copied from the pipe, and the returned list is released here.
    resbuf* kept = solid->xData(_T("OV_GRP"));
    solid->close();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->rbnext, nullptr);
    EXPECT_STREQ(kept->rbnext->resval.rstring, _T("P-101"));
    acutRelRb(kept);
}

/* A pipe with no solid (no length) stays; a line is no custom entity and stays too. */
TEST_F(CustUiTest, ReplaceWithAcisLeavesWhatHasNoSolid) {
    // A pipe of length zero gets no solid, so it remains as the cylinder it was.
    append(roundPipe(0.0, 0.5));
    append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(5, 1, 0)));
    hosted::clearInput();
    hosted::feedInput(_T("ALL\n\n"));
    ov_CustUi_replaceWithAcisCommand();
    EXPECT_EQ(modelSpaceClasses(database), (std::vector<std::string>{"Ov_Cylinder", "AcDbLine"}));
}

/* ---- insulation ---- */

/* The members of a group, and whether it is anonymous. */
std::vector<AcDbObjectId> groupMembers(AcDbObjectId groupId, bool* anonymous) {
    // The flag is written only when the group opens; on failure the caller's value stays as it was
    // and the list comes back empty.
    AcDbGroup* group = nullptr;
    EXPECT_EQ(acdbOpenObject(group, groupId, AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> members;
    if (group == nullptr)
        return members;
    *anonymous = group->isAnonymous();
    AcDbObjectIdArray ids;
    group->allEntityIds(ids);
    for (int index = 0; index < ids.length(); ++index)
        members.push_back(ids[index]);
    group->close();
    return members;
}

/* A pipe run from the origin to the end. */
AcGePoint3dArray runTo(const AcGePoint3d& end) {
    // A run of two points: the origin, then the given end.
    AcGePoint3dArray run;
    run.append(AcGePoint3d(0, 0, 0));
    run.append(end);
    return run;
}

// The run goes from the origin to y 6. The radius starts at 0, so the command asks for it, and a
// single Enter takes 1.0, which is written back through the pointer.
TEST_F(CustUiTest, InsulationAskedWithEnterIsABrokenPipeOfRadiusOneInItsOwnGroup) {
    const AcGePoint3dArray run = runTo(AcGePoint3d(0, 6, 0));
    double radius = 0.0;
    AcDbObjectId groupId;
    hosted::clearInput();
    hosted::feedInput(_T("\n"));
    ov_insulation(&radius, 0, run, groupId);
    EXPECT_EQ(radius, 1.0);
    bool anonymous = false;
    const std::vector<AcDbObjectId> members = groupMembers(groupId, &anonymous);
    EXPECT_TRUE(anonymous);
    ASSERT_EQ(members.size(), 1u);
    Ov_Cylinder* pipe = nullptr;
    ASSERT_EQ(acdbOpenObject(pipe, members[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(pipe->radius(), 1.0);
    // The stored draw style must have exactly the bits 0x80 and 0x100 and no others.
    EXPECT_EQ(pipe->drawStyle(), 0x80 | 0x100);
    pipe->close();
    /* An entry with no data for the current viewport. */
    EXPECT_EQ(entry(readerKey(members[0])), "");
    /* A given radius is not asked; a second call makes a second group. */
    radius = 0.5;
    AcDbObjectId second;
    ov_insulation(&radius, 0, run, second);
    EXPECT_NE(second, groupId);
    EXPECT_EQ(groupMembers(second, &anonymous).size(), 1u);
}

// With a mode of 1 the call draws outlines, not a cylinder. The group holds exactly every
// model-space entity, in drawing order.
TEST_F(CustUiTest, InsulationIn2DIsTheOutlinesOfThePipeGrouped) {
    const AcGePoint3dArray run = runTo(AcGePoint3d(6, 0, 0));
    double radius = 0.5;
    AcDbObjectId groupId;
    ov_insulation(&radius, 1, run, groupId);
    std::vector<AcDbObjectId> drawn;
    const std::vector<std::string> classes = modelSpaceClasses(database, &drawn);
    ASSERT_FALSE(classes.empty());
    for (const std::string& name : classes)
        EXPECT_NE(name, "Ov_Cylinder");
    bool anonymous = false;
    EXPECT_EQ(groupMembers(groupId, &anonymous), drawn);
}

/* Escape at the radius prompt draws nothing. */
TEST_F(CustUiTest, InsulationNotAnsweredDrawsNothing) {
    // Input is emptied and nothing is fed, so the radius prompt gets no answer. The group id stays
    // null and model space stays empty.
    const AcGePoint3dArray run = runTo(AcGePoint3d(6, 0, 0));
    double radius = 0.0;
    AcDbObjectId groupId;
    hosted::clearInput();
    ov_insulation(&radius, 0, run, groupId);
    EXPECT_TRUE(groupId.isNull());
    EXPECT_TRUE(modelSpaceClasses(database).empty());
}

/* ---- viewport reactors ---- */

struct ViewportReactorTest : CustUiTest {
    // The reactor classes are registered after the base setup, so the fixture's database already
    // exists when the reactors attach to it.
    void SetUp() override {
        CustUiTest::SetUp();
        ov_CustUi_registerViewportReactorClasses();
    }
    // The base teardown deletes the database holding the reactor objects while their classes are
    // still registered; the classes are removed only afterwards.
    void TearDown() override {
        ovgs_exportGetGsView(false);
        ovgs_resetViews();
        CustUiTest::TearDown();
        ov_CustUi_unregisterViewportReactorClasses();
    }
    // Puts the record reactor on the viewport table record and the table reactor on the viewport
    // table, in that order.
    void attach() {
        ov_CustUi_attachRecordReactor();
        ov_CustUi_attachTableReactor();
    }
    /* The object under the key of the named-objects dictionary (null id when none). */
    AcDbObjectId named(const TCHAR* key) {
        AcDbDictionary* dictionary = nullptr;
        EXPECT_EQ(database->getNamedObjectsDictionary(dictionary, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        // A missing key leaves the id null, which callers test with isNull.
        dictionary->getAt(key, id);
        dictionary->close();
        return id;
    }
    /* The persistent reactors of the viewport record (by name), or of the table (null). */
    AcDbObjectIdArray reactorsOf(const TCHAR* record) {
        AcDbViewportTable* table = nullptr;
        EXPECT_EQ(database->getViewportTable(table, AcDb::kForRead), Acad::eOk);
        // The table's list is taken first and is replaced by the record's list only when a name is
        // given.
        AcDbObjectIdArray reactors = table->persistentReactors();
        if (record != nullptr) {
            AcDbViewportTableRecord* found = nullptr;
            EXPECT_EQ(table->getAt(record, found, AcDb::kForRead), Acad::eOk);
            reactors = found->persistentReactors();
            found->close();
        }
        table->close();
        return reactors;
    }
    /* Adds a viewport configuration record of the name. */
    void addConfiguration(const TCHAR* name) {
        AcDbViewportTable* table = nullptr;
        ASSERT_EQ(database->getViewportTable(table, AcDb::kForWrite), Acad::eOk);
        // The table's add is what the table reactor watches; the new record is closed right after.
        auto* record = new AcDbViewportTableRecord;
        record->setName(name);
        ASSERT_EQ(table->add(record), Acad::eOk);
        record->close();
        table->close();
    }
    // The table is opened only for read, while the record is opened for write; closing the changed
    // record is what notifies the reactor on it.
    void setVisualStyle(const TCHAR* record, AcDbObjectId style) {
        AcDbViewportTable* table = nullptr;
        ASSERT_EQ(database->getViewportTable(table, AcDb::kForRead), Acad::eOk);
        AcDbViewportTableRecord* found = nullptr;
        ASSERT_EQ(table->getAt(record, found, AcDb::kForWrite), Acad::eOk);
        table->close();
        found->setVisualStyle(style);
        found->close();
    }
};

// Attaching twice must leave one reactor object under each named-objects key, and exactly one
// persistent reactor on the "*Active" record and on the table.
TEST_F(ViewportReactorTest, AttachingAgainAddsNoSecondReactor) {
    attach();
    attach();
    const AcDbObjectId recordReactor = named(_T("OV__VIEWPORT_TABLERECAORD_REACTOR"));
    const AcDbObjectId tableReactor = named(_T("OV__VIEWPORT_TABLE_REACTOR"));
    ASSERT_FALSE(recordReactor.isNull());
    ASSERT_FALSE(tableReactor.isNull());
    const AcDbObjectIdArray onRecord = reactorsOf(_T("*Active"));
    ASSERT_EQ(onRecord.length(), 1);
    EXPECT_EQ(onRecord[0], recordReactor);
    const AcDbObjectIdArray onTable = reactorsOf(nullptr);
    ASSERT_EQ(onTable.length(), 1);
    EXPECT_EQ(onTable[0], tableReactor);
}

// The record is added after the reactors are attached. The table reactor's change puts the record
// reactor's id on the new record "FOUR".
TEST_F(ViewportReactorTest, ANewConfigurationGetsTheRecordReactorWithTheTablesChange) {
    attach();
    addConfiguration(_T("FOUR"));
    const AcDbObjectIdArray onNew = reactorsOf(_T("FOUR"));
    ASSERT_EQ(onNew.length(), 1);
    EXPECT_EQ(onNew[0], named(_T("OV__VIEWPORT_TABLERECAORD_REACTOR")));
}

/* A new visual style redraws the tiled viewport's window and no other; the same style again
 * or a host that does not export the view function redraws nothing. */
TEST_F(ViewportReactorTest, ANewVisualStyleRedrawsThatViewportOnly) {
    attach();
    // With view export on, the views for windows 2 and 3 are created here, so their counts start
    // at zero.
    ovgs_exportGetGsView(true);
    AcGsView* tiled = acgsGetGsView(2, true);
    AcGsView* other = acgsGetGsView(3, true);
    // Any object id serves as the style value here; the test counts invalidations only.
    const AcDbObjectId style = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    setVisualStyle(_T("*Active"), style);
    EXPECT_EQ(tiled->invalidations(), 1);
    EXPECT_EQ(other->invalidations(), 0);
    // Setting the same style again is no change, so the count stays at 1.
    setVisualStyle(_T("*Active"), style);
    EXPECT_EQ(tiled->invalidations(), 1);
    // With the view function no longer exported, a real change of style still redraws nothing.
    ovgs_exportGetGsView(false);
    setVisualStyle(_T("*Active"), AcDbObjectId::kNull);
    EXPECT_EQ(tiled->invalidations(), 1);
}

/* The reactor objects are filed with the drawing and found again when it is read back. */
TEST_F(ViewportReactorTest, ReactorsSurviveSaveAndReopen) {
    attach();
    saveAs("reactors.dwg");
    // The second database is opened with no default drawing and no document, and receives the
    // saved file. The reactor classes are still registered, so the object is read as its own
    // class.
    AcDbDatabase reopened(false, true);
    ASSERT_EQ(reopened.readDwgFile(
                  ov::os::windowsPath(std::filesystem::current_path().string() + "/reactors.dwg")
                      .c_str()),
              Acad::eOk);
    AcDbDictionary* dictionary = nullptr;
    ASSERT_EQ(reopened.getNamedObjectsDictionary(dictionary, AcDb::kForRead), Acad::eOk);
    AcDbObject* reactor = nullptr;
    ASSERT_EQ(dictionary->getAt(_T("OV__VIEWPORT_TABLERECAORD_REACTOR"), reactor, AcDb::kForRead),
              Acad::eOk);
    EXPECT_STREQ(reactor->isA()->name(), _T("OV_VPTableRecord"));
    reactor->close();
    dictionary->close();
}

/* Both classes file a version: the one they write reads back, a later one asks to be kept
 * as a proxy. */
TEST_F(ViewportReactorTest, ALaterFiledVersionReadsAsAProxy) {
    // Both reactor classes are looked up by name in the class dictionary and created without a
    // database, so unique_ptr can delete them.
    for (const TCHAR* name : {_T("OV_ViewPortTableReactor"), _T("OV_VPTableRecord")}) {
        AcRxClass* objectClass = AcRxClass::cast(acrxClassDictionary()->at(name));
        ASSERT_NE(objectClass, nullptr);
        std::unique_ptr<AcDbObject> object(static_cast<AcDbObject*>(objectClass->create()));
        AcDbDwgFiler out;
        ASSERT_EQ(object->dwgOutFields(&out), Acad::eOk);
        // The filer's bytes are copied, so the same stream can be read back unchanged and then
        // read again with its version patched.
        std::vector<unsigned char> bytes = out.bytes();
        AcDbDwgFiler same(bytes, AcDb::kFileFiler, nullptr);
        EXPECT_EQ(object->dwgInFields(&same), Acad::eOk);
        /* The version is the last item, its four bytes little-endian. */
        bytes[bytes.size() - 4] = 2;
        AcDbDwgFiler later(bytes, AcDb::kFileFiler, nullptr);
        EXPECT_EQ(object->dwgInFields(&later), Acad::eMakeMeProxy);
    }
}

/* ---- editor, document and database reactors ---- */

/* The orbit turns the caching flag on; Escape turns it off at once, the orbit's end too. */
TEST_F(CustUiTest, OrbitCachesGraphicsUntilEscapeOrItsEnd) {
    // The editor reactor and the window watcher are both needed: the first sees the orbit command
    // start and end, the second sees the key presses.
    ov_CustUi_addEditorReactor();
    ov_CustUi_registerWindowWatcher();
    std::vector<int> seen;
    hosted::addHostCommand(_T("3DFORBIT"), [&seen]() {
        seen.push_back(ov_CustDb_cachingGraphicsFlag());
        // A plain key keeps the flag on, while 27, the Escape key, turns it off at once, inside
        // the command.
        SendMessage(adsw_acadMainWnd(), WM_KEYDOWN, 'A', 0);
        seen.push_back(ov_CustDb_cachingGraphicsFlag());
        SendMessage(adsw_acadMainWnd(), WM_KEYDOWN, 27, 0);
        seen.push_back(ov_CustDb_cachingGraphicsFlag());
        return RTNORM;
    });
    hosted::runCommand(_T("3DFORBIT"));
    // Adding a handler under the same name replaces the first. The second run pushes a single
    // value, which makes five values in all.
    hosted::addHostCommand(_T("3DFORBIT"), [&seen]() {
        seen.push_back(ov_CustDb_cachingGraphicsFlag());
        return RTNORM;
    });
    hosted::runCommand(_T("3DFORBIT"));
    // After the second orbit ends, the flag is off with no Escape pressed.
    seen.push_back(ov_CustDb_cachingGraphicsFlag());
    ov_CustUi_removeWindowWatcher();
    ov_CustUi_removeEditorReactor();
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 1, 0}));
}

TEST_F(CustUiTest, ChangingTheViewDirectionInvalidatesTheGraphics) {
    ov_CustUi_addEditorReactor();
    AcGsModel* model = acgsGetGsManager()->getDBModel();
    const int before = model->invalidations();
    // Setting CVPORT to the value it already holds changes no view direction, so the count must
    // stay the same.
    setShort(_T("CVPORT"), 2);
    EXPECT_EQ(model->invalidations(), before);
    /* Turning the UCS turns the view direction it shows. */
    hosted::runTyped(_T("_.UCS\n_3\n0,0,0\n1,0,0\n0,0,1\n"));
    ov_CustUi_removeEditorReactor();
    EXPECT_EQ(model->invalidations(), before + 1);
}

// A linear search of the current highlight array for the id.
bool highlighted(AcDbObjectId id) {
    AcDbObjectIdArray ids;
    ov_Cust_getHighlightArray(ids);
    for (int index = 0; index < ids.length(); ++index) {
        if (ids[index] == id)
            return true;
    }
    return false;
}

void eraseObject(AcDbObjectId id, bool erasing) {
    AcDbObject* object = nullptr;
    // The last argument opens erased objects too, so the same helper can unerase what it erased.
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite, true), Acad::eOk);
    ASSERT_EQ(object->erase(erasing), Acad::eOk);
    object->close();
}

/* A document of its own, with the manager and the database reactor of its drawing load. */
struct DocumentReactorTest : CustUiTest {
    // The manager is created before the document opens, so the document's load is seen. The
    // fixture's database pointer is swapped to the document's, so append and entry work in that
    // drawing.
    void SetUp() override {
        CustUiTest::SetUp();
        ov_CustUi_createDocumentManager();
        document = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
        ASSERT_NE(document, nullptr);
        ownDatabase = database;
        database = document->database();
        acdbHostApplicationServices()->setWorkingDatabase(database);
        // The database reactor is added twice on purpose; the highlight test below must still hold
        // with the second call made.
        ov_CustUi_addDatabaseReactor();
        ov_CustUi_addDatabaseReactor();
    }
    void TearDown() override {
        // The fixture's own database is put back first. The base teardown deletes that one, while
        // the document's database goes with the closed document.
        database = ownDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(database);
        EXPECT_TRUE(hostap::closeDocument(document));
        ov_CustUi_destroyDocumentManager();
        CustUiTest::TearDown();
    }
    AcApDocument* document = nullptr;
    AcDbDatabase* ownDatabase = nullptr;
};

/* New custom entities join the highlight set, erased ones leave it and do not come back when
 * unerased. */
TEST_F(DocumentReactorTest, DatabaseReactorKeepsTheHighlightSet) {
    // An appended custom entity joins the highlight set; a line does not.
    const AcDbObjectId pipe = append(roundPipe(2.0, 0.5));
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(5, 1, 0)));
    EXPECT_TRUE(highlighted(pipe));
    EXPECT_FALSE(highlighted(line));
    eraseObject(pipe, true);
    EXPECT_FALSE(highlighted(pipe));
    // Unerasing does not bring the pipe back into the set.
    eraseObject(pipe, false);
    EXPECT_FALSE(highlighted(pipe));
}

/* A stand-in of the architectural application's section line: it files six vectors, the
 * axes of its coordinate system last. */
class SectionLine : public AcDbObject {
public:
    // isA is overridden to return a class registered under the section-line name, so code that
    // checks the class name treats this object as a section line.
    static AcRxClass* sectionClass;
    AcRxClass* isA() const override { return sectionClass; }
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        AcDbObject::dwgOutFields(filer);
        // Of the six vectors, the last three are the axes. Their Y axis, the fifth vector filed,
        // is (0,0,1), the direction the test expects.
        const AcGeVector3d vectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                        {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
        for (const AcGeVector3d& vector : vectors)
            filer->writeVector3d(vector);
        return filer->filerStatus();
    }
};
// Stays null until the first test that needs the class registers it.
AcRxClass* SectionLine::sectionClass = nullptr;

void setCommandNames(const TCHAR* names) {
    // rstring is a non-const pointer, which is why the const_cast is needed; the value goes
    // through hosted::setSystemVariable.
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<TCHAR*>(names);
    ASSERT_EQ(hosted::setSystemVariable(_T("CMDNAMES"), &value), RTNORM);
}

/* Opens the object for write and changes nothing. */
void openForModify(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    // Opening for write alone is not enough; assertWriteEnabled marks the object as changed, so
    // closing it reports a modification.
    object->assertWriteEnabled();
    object->close();
}

/* While a section is generated, the section line's Y axis is the view direction; when no
 * section command runs there is none. */
TEST_F(DocumentReactorTest, SectionLineOpenedDuringASectionCommandGivesTheViewDirection) {
    // The class is created only once per process, because later runs find the pointer already set.
    if (SectionLine::sectionClass == nullptr)
        SectionLine::sectionClass = newAcRxClass(_T("AecDbBdgSectionLine"), _T("AcDbObject"));
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(database->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* section = new SectionLine;
    AcDbObjectId id;
    // The section line is stored in the named-objects dictionary, so it lives in the document's
    // drawing.
    ASSERT_EQ(named->setAt(_T("SECTION"), section, id), Acad::eOk);
    section->close();
    named->close();
    // With the section-generate command named in CMDNAMES, changing the section line records its Y
    // axis as the view direction.
    setCommandNames(_T("AECBLDGSECTIONLINEGENERATE"));
    openForModify(id);
    AcGeVector3d direction;
    EXPECT_EQ(ov_AcCustUtil_getADTSectionViewDir(&direction), 1);
    EXPECT_TRUE(direction.isEqualTo(AcGeVector3d(0, 0, 1))) << direction.x << direction.y;
    // Under any other command the same change records nothing, and the query answers 0.
    setCommandNames(_T("LINE"));
    openForModify(id);
    EXPECT_EQ(ov_AcCustUtil_getADTSectionViewDir(&direction), 0);
    // CMDNAMES is emptied so later tests see no command running.
    setCommandNames(_T(""));
}

/* ---- display commands ---- */

AcGsView::RenderMode renderMode(int window) {
    // The true argument creates the window's view when it does not exist yet.
    return acgsGetGsView(window, true)->mode();
}

/* In a layout, HIDEALL hides the viewports 2 to MAXACTVP that exist and then paper space; in
 * model space SHADEALL shades the tiled viewport alone, as the host refuses the other numbers;
 * CVPORT is given back. */
TEST_F(CustUiTest, HideAllAndShadeAllRunInEveryViewport) {
    // Viewports 2 and 3 exist, and windows 1 to 4 all start in 2D-optimized mode, so any change
    // can be seen.
    viewport(2);
    viewport(3);
    for (int window = 1; window <= 4; ++window)
        acgsGetGsView(window, true)->setMode(AcGsView::k2DOptimized);
    setShort(_T("TILEMODE"), 0);
    setShort(_T("MAXACTVP"), 64);
    // The command starts from paper space, window 1, and must leave CVPORT at 1.
    setShort(_T("CVPORT"), 1);
    ov_CustUi_hideAllCommand();
    // The modes are captured before the shade run changes them; the checks come at the end.
    const AcGsView::RenderMode afterHide[] = {renderMode(1), renderMode(2), renderMode(3),
                                              renderMode(4)};
    resbuf window{};
    ASSERT_EQ(acedGetVar(_T("CVPORT"), &window), RTNORM);
    EXPECT_EQ(window.resval.rint, 1);
    setShort(_T("TILEMODE"), 1);
    setShort(_T("CVPORT"), 2);
    ov_CustUi_shadeAllCommand();
    const AcGsView::RenderMode afterShade[] = {renderMode(1), renderMode(2), renderMode(3)};
    ASSERT_EQ(acedGetVar(_T("CVPORT"), &window), RTNORM);
    EXPECT_EQ(window.resval.rint, 2);
    EXPECT_EQ(afterHide[0], AcGsView::kHiddenLine);
    EXPECT_EQ(afterHide[1], AcGsView::kHiddenLine);
    EXPECT_EQ(afterHide[2], AcGsView::kHiddenLine);
    // There is no viewport 4, so window 4 keeps its starting mode even though MAXACTVP allows 64.
    EXPECT_EQ(afterHide[3], AcGsView::k2DOptimized);
    // In model space only window 2 gets shaded. Windows 1 and 3 still show the hidden-line mode
    // from the hide run.
    EXPECT_EQ(afterShade[0], AcGsView::kHiddenLine);
    EXPECT_EQ(afterShade[1], AcGsView::kFlatShaded);
    EXPECT_EQ(afterShade[2], AcGsView::kHiddenLine);
}

/* The setting commands store the value of the keyword or number answered; Enter keeps the
 * setting. */
TEST_F(CustUiTest, SettingCommandsStoreTheAnswersValue) {
    // The reading functions return different types, so each is wrapped in a lambda with no capture
    // that converts to a plain function pointer.
    const struct {
        void (*command)();
        const TCHAR* answer;
        double (*read)();
        double expected;
    } cases[] = {
        {ov_CustUi_setTorusCenterlineModeCommand, _T("Extended\n"),
         [] { return double(ov_Cust_getTorusCenterlineMode()); }, 2},
        {ov_CustUi_setTorusCenterlineModeCommand, _T("Modified\n"),
         [] { return double(ov_Cust_getTorusCenterlineMode()); }, 0},
        {ov_CustUi_setTorusCenterlineModeCommand, _T("True\n"),
         [] { return double(ov_Cust_getTorusCenterlineMode()); }, 1},
        {ov_CustUi_setClippedGraphicsTypeCommand, _T("Quadrants\n"),
         [] { return double(ov_Cust_getClipType()); }, 1},
        {ov_CustUi_setClippedGraphicsTypeCommand, _T("Baseball\n"),
         [] { return double(ov_Cust_getClipType()); }, 0},
        {ov_CustUi_setCircHatchFactorCommand, _T("0.25\n"),
         ov_CustomDrawMode_getSphereAsFilledCircHatchFactor, 0.25},
        {ov_CustUi_setCircHatchFactorCommand, _T("\n"),
         ov_CustomDrawMode_getSphereAsFilledCircHatchFactor, 0.25},
        {ov_CustUi_setSphereRelativeSizeCommand, _T("7.5\n"), ov_Cust_getSphereRelativeSizePercent,
         7.5},
    };
    // The hatch factor and sphere size are saved here and put back after the loop.
    const double hatchFactor = ov_CustomDrawMode_getSphereAsFilledCircHatchFactor();
    const double spherePercent = ov_Cust_getSphereRelativeSizePercent();
    for (const auto& c : cases) {
        hosted::clearInput();
        hosted::feedInput(c.answer);
        c.command();
        // 0.25 and 7.5 are exact binary fractions, so an exact comparison holds after parsing. The
        // Enter case keeps 0.25 from the case before it.
        EXPECT_EQ(c.read(), c.expected) << text(c.answer);
    }
    ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(hatchFactor);
    ov_Cust_setSphereRelativeSizePercent(spherePercent);
}

/* SETCENTERLINETYPE shows the host's linetype dialog: the linetype chosen there (one of the
 * linetype library's is loaded) becomes the centre-line linetype, a cancelled dialog keeps it;
 * CELTYPE is given back either way. */
TEST_F(CustUiTest, LinetypeDialogChoosesTheCentreLineLinetype) {
    // The current centre-line linetype is kept, both as the expected value for a cancelled dialog
    // and to restore it at the end.
    const CustUiText before = ov_AcCustUtil_getCenterLineType();
    const struct {
        const char* answer;
        std::string expected;
    } cases[] = {{"Cancel", text(before)}, {"Continuous", "Continuous"}, {"DASHDOT", "DASHDOT"}};
    for (const auto& c : cases) {
        ov::os::resetAnswerer();
        // One dialog answer is queued per case; none left over shows the dialog was shown once.
        ov::os::addAnswer(ov::os::fromDisk(c.answer));
        hosted::clearInput();
        ov_CustUi_setCenterLineTypeCommand();
        EXPECT_EQ(ov::os::remainingAnswers(), 0u) << c.answer;
        EXPECT_EQ(text(ov_AcCustUtil_getCenterLineType()), c.expected) << c.answer;
        AcDbLinetypeTable* linetypes = nullptr;
        ASSERT_EQ(database->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
        // A chosen linetype must be loaded into the drawing's table; after a cancel the test does
        // not check the table.
        EXPECT_TRUE(std::string(c.answer) == "Cancel" ||
                    linetypes->has(ov_AcCustUtil_getCenterLineType()))
            << c.answer;
        linetypes->close();
        resbuf current{};
        ASSERT_EQ(acedGetVar(_T("CELTYPE"), &current), RTNORM);
        // CELTYPE is back to ByLayer after every case, and the string acedGetVar returned is freed
        // here.
        EXPECT_EQ(ov::os::toDisk(current.resval.rstring), "ByLayer");
        std::free(current.resval.rstring);
    }
    ov_AcCustUtil_setCenterLineType(before.c_str());
    ov::os::resetAnswerer();
}

/* A new block definition of the name holding the entities; its id. */
AcDbObjectId defineBlock(AcDbDatabase* database, const TCHAR* name,
                         const std::vector<AcDbEntity*>& entities) {
    // The block is added to the table before its entities are appended, so each entity gets an id
    // in the database; the caller reads that id through objectId.
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(database->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    table->close();
    for (AcDbEntity* entity : entities) {
        EXPECT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
        entity->close();
    }
    block->close();
    return id;
}

/* The regeneration redraws the custom entities of model space and, through block
 * references, of nested definitions; a pipe on a locked layer and other entities are left,
 * and a definition that holds a reference to itself (a damaged drawing) ends the walk. */
TEST_F(CustUiTest, RegenerationRedrawsCustomEntitiesThroughNestedBlocks) {
    const AcDbObjectId pipe = append(roundPipe(5.0, 0.5));
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(5, 1, 0)));
    Ov_Cylinder* locked = roundPipe(1.0, 0.5);
    // The locked layer must exist before the pipe is put on it.
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(database->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(_T("LOCKED"));
    layer->setIsLocked(true);
    ASSERT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
    locked->setLayer(_T("LOCKED"));
    const AcDbObjectId lockedPipe = append(locked);
    Ov_Cylinder* nested = roundPipe(2.0, 0.25);
    // INNER holds the nested pipe, OUTER holds a reference to INNER, and model space references
    // OUTER. The pipe is reached two block levels down.
    const AcDbObjectId inner = defineBlock(database, _T("INNER"), {nested});
    const AcDbObjectId nestedPipe = nested->objectId();
    const AcDbObjectId outer =
        defineBlock(database, _T("OUTER"), {new AcDbBlockReference(AcGePoint3d(0, 0, 0), inner)});
    const AcDbObjectId outerReference = append(new AcDbBlockReference(AcGePoint3d(0, 5, 0), outer));
    Ov_Cylinder* looped = roundPipe(3.0, 0.25);
    const AcDbObjectId self = defineBlock(database, _T("SELF"), {looped});
    const AcDbObjectId loopedPipe = looped->objectId();
    AcDbBlockTableRecord* block = nullptr;
    // SELF is reopened so it can hold a reference to itself after being given its own id.
    ASSERT_EQ(acdbOpenObject(block, self, AcDb::kForWrite), Acad::eOk);
    auto* toItself = new AcDbBlockReference(AcGePoint3d(0, 0, 0), self);
    ASSERT_EQ(block->appendAcDbEntity(toItself), Acad::eOk);
    toItself->close();
    block->close();
    const AcDbObjectId selfReference = append(new AcDbBlockReference(AcGePoint3d(0, 9, 0), self));

    // The list is taken by reference, so entries added by the regeneration show up in it. Only
    // those past the saved size are counted.
    const std::vector<std::intptr_t>& told = acgsGetGsManager()->getDBModel()->graphicsModified();
    const size_t before = told.size();
    ov_CustUi_regenCustomEntities();
    const std::set<std::intptr_t> redrawn(told.begin() + static_cast<std::ptrdiff_t>(before),
                                          told.end());
    // The referenced pipes and the model-space references that reach them are redrawn. Reaching
    // loopedPipe shows that the walk through SELF stops at the loop instead of running forever.
    for (AcDbObjectId id : {pipe, nestedPipe, outerReference, loopedPipe, selfReference})
        EXPECT_EQ(redrawn.count(id.asOldId()), 1u) << id.handle().value();
    // The line is not a custom entity, and the pipe on the locked layer is left alone.
    for (AcDbObjectId id : {line, lockedPipe})
        EXPECT_EQ(redrawn.count(id.asOldId()), 0u) << id.handle().value();
}

} // namespace
