/* Tests of object identifiers and their lists: handles and names against an independent
 * reader of the saved drawing, the identity and ownership rules, and drawing identifiers
 * carried through Lisp. */
#include <cstdio>

#include "cad_dwgid.h"
#include "cad_test_util.h"
#include "ovhost_run.h"
#include "db_database.h"
#include "os_live.h"
#include "outside_services.h"
#include "ov_cadobjid.h"
#include "ov_error.h"
#include "rx_linker.h"

namespace {

/* The model-space handles of a DXF file in file order, one a line, as ezdxf reads them. */
std::string ezdxfHandles(const std::string& path) {
    // Starts at -1 so that, unless the script's exit status is written here, the check below
    // cannot pass as a zero.
    int status = -1;
    // Runs the script with the DXF path as its argument. It prints each model-space handle
    // followed by a newline, the same form the test builds in ours.
    const std::string out =
        ovtest::outputOf("/usr/bin/python3",
                         {"-c",
                          "import ezdxf,sys\n"
                          "for e in ezdxf.readfile(sys.argv[1]).modelspace(): print(e.dxf.handle)",
                          path},
                         &status);
    // On a failing status the script's output is printed, so an import or read error can be seen.
    EXPECT_EQ(status, 0) << out;
    return out;
}

// Each test gets a fresh drawing. TearDown unloads the CAD service module before the base
// teardown, whether or not the test loaded it.
struct ObjIdFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
    void TearDown() override {
        acrxUnloadModule(OV_CADSERVICE_MODULE);
        cadtest::LispFixture::TearDown();
    }
};

} // namespace

TEST_F(ObjIdFixture, HandlesAndIdentifiersAgreeWithTheSavedDrawing) {
    std::string ours;
    for (int i = 0; i < 3; ++i) {
        ads_name name;
        drawing.addLine(name);
        // Each handle is collected with a trailing newline, so the whole string can be compared
        // line for line with what ezdxf prints.
        const TCHAR* handle = ov_Ename_toHandle(name);
        ASSERT_NE(handle, nullptr);
        ours += cadtest::narrow(handle) + "\n";

        /* every way to the entity names the same one */
        ov_CADObjId* byHandle = ov_CADObjId_create(handle);
        ov_CADObjId* byName = ov_CADObjId_fromADSEname(name);
        AcDbObjectId objectId;
        // The handle-built identifier must resolve to a database id (answer 1). That id then seeds
        // the third route to the entity.
        ASSERT_EQ(ov_CADObjId_getAcDbObjectId(&objectId, byHandle), 1);
        ov_CADObjId* byObjectId = ov_CADObjId_fromAcDbObjectId(objectId);
        EXPECT_EQ(ov_CADObjId_isEqual(byHandle, byName), 1);
        EXPECT_EQ(ov_CADObjId_isEqual(byObjectId, byName), 1);
        // Seventeen characters: sixteen hex digits of a 64-bit handle and the terminator.
        TCHAR back[17];
        ASSERT_EQ(ov_AcCAD_getHandleFromAcDbObjectId(back, objectId), 1);
        EXPECT_EQ(cadtest::narrow(back), cadtest::narrow(handle));
        // The database behind the entity name must be the fixture's own drawing.
        EXPECT_EQ(ov_AcCAD_getAcDbDatabaseFromEname(name), drawing.db);
        // Each of the three identifiers is destroyed in the round that created it.
        ov_CADObjId_destroy(byHandle);
        ov_CADObjId_destroy(byName);
        ov_CADObjId_destroy(byObjectId);
    }
    ASSERT_EQ(drawing.db->dxfOut(_T("objid.dxf")), Acad::eOk);
    // Equality requires model space to hold exactly these three lines, in the order they were
    // added.
    EXPECT_EQ(ezdxfHandles("objid.dxf"), ours);
    std::remove("objid.dxf");
}

TEST_F(ObjIdFixture, AFailedObjectIdLookupIsQueuedAsError11) {
    // Clears the error queue, so the isOk check below reflects only this failed lookup.
    ov_Error_clearAll();
    ads_name name;
    drawing.addLine(name);
    ov_CADObjId stale{};
    stale.entityName[0] = name[0] + 977; // a name the host never handed out
    AcDbObjectId objectId;
    // The lookup answers 0 and leaves an error in the queue.
    EXPECT_EQ(ov_CADObjId_getAcDbObjectId(&objectId, &stale), 0);
    ASSERT_EQ(ov_Error_isOk(), 0);
    // Output is cleared before printing. rfind with position 0 matches only at the start, so the
    // text must begin with this prefix; the status after the colon is not checked.
    cadtest::printed().clear();
    ov_Error_outputAll(OV_ERROR_OUT_CMDLINE);
    EXPECT_EQ(
        cadtest::printed().rfind("11, ARX function acdbGetObjectId returned error status: ", 0), 0u)
        << cadtest::printed();
    // Emptied again, so the successful lookup below is judged on a clean queue.
    ov_Error_clearAll();
    // A lookup that succeeds queues nothing.
    ov_CADObjId* real = ov_CADObjId_fromADSEname(name);
    EXPECT_EQ(ov_CADObjId_getAcDbObjectId(&objectId, real), 1);
    EXPECT_EQ(ov_Error_isOk(), 1);
    ov_CADObjId_destroy(real);
}

TEST_F(ObjIdFixture, HandlesThatNameNothingGiveNullIdentifiers) {
    ads_name name;
    drawing.addLine(name);
    // Each text yields an identifier that exists but is null, and fills no entity name.
    for (const TCHAR* handle : {_T("FFFFF"), _T("not hex"), _T("")}) {
        ov_CADObjId* id = ov_CADObjId_create(handle);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(ov_CADObjId_isNull(id), 1) << cadtest::narrow(handle);
        ov_CADObjId_destroy(id);
        // Preset to 7,7 so the check below shows that a failed lookup zeroes the name instead of
        // leaving it as it was.
        ads_name found = {7, 7};
        EXPECT_EQ(ov_Ename_fromHandle(found, handle), 0);
        EXPECT_EQ(found[0] | found[1], 0);
    }
    // A null handle also gives a null identifier. This one is filled later by setFromDwgId.
    ov_CADObjId* id = ov_CADObjId_create(nullptr);
    EXPECT_EQ(ov_CADObjId_isNull(id), 1);
    /* a handle of another drawing's record is looked up in that drawing's database */
    AcDbDatabase other;
    // The record points at other, a fresh database that lacks this drawing's line, so the handle
    // found in the current drawing resolves to nothing there.
    OvCadDwgRecord record = {{'O', 'V', '_', 'D'}, nullptr, &other};
    const TCHAR* handle = ov_Ename_toHandle(name);
    ov_CADObjId* elsewhere = ov_CADObjId_createFromDwgId(handle, &record);
    EXPECT_EQ(ov_CADObjId_isNull(elsewhere), 1);
    // With no record, the handle is looked up in the current drawing, and the existing identifier
    // takes the line's entity name.
    EXPECT_EQ(ov_CADObjId_setFromDwgId(id, handle, nullptr), 1);
    EXPECT_EQ(id->entityName[0], name[0]);
    ov_CADObjId_destroy(elsewhere);
    ov_CADObjId_destroy(id);
}

TEST_F(ObjIdFixture, IdentityIgnoresTransformAndCopiesOwnTheirs) {
    ads_name name;
    drawing.addLine(name);
    ov_CADObjId* picked = ov_CADObjId_fromADSEname(name);
    double origin[3] = {1, 2, 3};
    ASSERT_EQ(ov_CADObjId_setOrigin(picked, origin), 1);
    ov_CADObjId_setNestedState(picked, OV_CADOBJID_PICKED_NESTED);
    ov_CADObjId* plain = ov_CADObjId_fromADSEname(name);
    // Equality looks only at the entity: the origin and nested state set on picked do not matter.
    EXPECT_EQ(ov_CADObjId_isEqual(picked, plain), 1);

    ov_CADObjId* copy = ov_CADObjId_copy(picked);
    ASSERT_NE(copy, nullptr);
    // The copy holds a transform object of its own, not a pointer shared with the original.
    EXPECT_NE(ov_CADObjId_getTMatrix(copy), ov_CADObjId_getTMatrix(picked));
    EXPECT_EQ(ov_CADObjId_getNestedState(copy), OV_CADOBJID_PICKED_NESTED);
    ov_CADObjId_destroy(picked); // the copy keeps a transform of its own
    double read[3] = {0, 0, 0};
    // The origin survives on the copy after picked is gone, with z still 3.
    ASSERT_EQ(ov_CADObjId_getOrigin(read, copy), 1);
    EXPECT_EQ(read[2], 3);
    ov_CADObjId_setTMatrix(copy, ov_TMatrix_create()); // the old one is freed
    // plain never had an origin set, so reading one fails.
    EXPECT_EQ(ov_CADObjId_getOrigin(read, plain), 0);

    /* layers: a leading asterisk accepts without reading, names match without case */
    EXPECT_EQ(ov_CADObjId_isOnLayer(plain, _T("*x")), 1);
    // New lines go on layer 0. A plain name is compared with the layer, so PIPES does not match.
    EXPECT_EQ(ov_CADObjId_isOnLayer(plain, _T("0")), 1);
    EXPECT_EQ(ov_CADObjId_isOnLayer(plain, _T("PIPES")), 0);
    ov_CADObjId_destroy(copy);
    ov_CADObjId_destroy(plain);
}

TEST_F(ObjIdFixture, ListsOwnTheirIdentifiersAndSearchAnswersTheLength) {
    ads_name first, second;
    drawing.addLine(first);
    drawing.addLine(second);
    // The argument list ends at nullptr, and the list takes ownership of the identifiers. The
    // second line is added twice, so the length is 3.
    ov_CADObjIdList* list =
        ov_CADObjIdList_create(ov_CADObjId_fromADSEname(first), ov_CADObjId_fromADSEname(second),
                               ov_CADObjId_fromADSEname(second), nullptr);
    ASSERT_EQ(ov_CADObjIdList_length(list), 3);
    ov_CADObjId* probe = ov_CADObjId_fromADSEname(first);
    // The match is at the front, yet the answer is 3, the list's length, and the cursor is left
    // past the end.
    EXPECT_EQ(ov_CADObjIdList_search(list, probe), 3);
    EXPECT_EQ(ov_CADObjIdList_eol(list), 1);
    EXPECT_EQ(ov_CADObjIdList_isOnLayer(list, _T("0")), 1);
    EXPECT_EQ(ov_CADObjIdList_isOnLayer(list, _T("other")), 0);
    // Removing index 0 removes the only entry for the first line; the two entries for the second
    // remain.
    ASSERT_EQ(ov_CADObjIdList_delNth(list, 0), 1);
    EXPECT_EQ(ov_CADObjIdList_search(list, probe), -1);
    EXPECT_EQ(ov_CADObjIdList_search(nullptr, probe), -1);
    // The probe was never added to the list, so the caller still owns it.
    ov_CADObjId_destroy(probe);
    /* the cursor is past the end: the whole list still goes, with its identifiers */
    EXPECT_EQ(ov_CADObjIdList_delCurr(list), 1);
}

TEST_F(ObjIdFixture, TheServiceListsTheEntitiesOfALayer) {
    ads_name name;
    drawing.addLine(name);
    ASSERT_TRUE(acrxLoadModule(OV_CADSERVICE_MODULE, false));
    // An empty layer name gives no list at all.
    EXPECT_EQ(ov_CADObjIdList_fromLayer(nullptr, _T("")), nullptr);
    ov_CADObjIdList* list = ov_CADObjIdList_fromLayer(nullptr, _T("0"));
    ASSERT_NE(list, nullptr);
    ov_CADObjId* id = ov_CADObjId_fromADSEname(name);
    // The line is the only entity on layer 0, so the answer, like the length, is 1.
    EXPECT_EQ(ov_CADObjIdList_search(list, id), 1);
    ov_CADObjId_destroy(id);
    ov_CADObjIdList_destroy(list);
    // Nothing was printed, so no missing-service message was queued.
    EXPECT_EQ(cadtest::printed(), "");
}

TEST_F(ObjIdFixture, DrawingIdentifiersCrossLispAsLiveKeysOnly) {
    // Saved first, so the Lisp call can open the drawing by its file name.
    ASSERT_EQ(drawing.db->saveAs(_T("objid.dwg")), Acad::eOk);
    ASSERT_TRUE(acrxLoadModule(OV_CADSERVICE_MODULE, false));
    // d keeps the drawing identifier in Lisp. Its name must contain the file name.
    std::string path = run("(ov_CADDwgId_getName (setq d (ov_CADDwgId_create \"objid.dwg\")))");
    EXPECT_NE(path.find("objid.dwg"), std::string::npos) << path;

    /* an entity's own name, a guessed key and a destroyed identifier name no drawing */
    ads_name line;
    drawing.addLine(line);
    // An entity name from entlast is no key of a live drawing identifier.
    EXPECT_EQ(run("(ov_CADDwgId_getName (entlast))"), "nil");
    // The first destroy answers an empty result. After it, d names nothing, and a second destroy
    // answers nil.
    EXPECT_EQ(run("(ov_CADDwgId_destroy d)"), "");
    EXPECT_EQ(run("(ov_CADDwgId_getName d)"), "nil");
    EXPECT_EQ(run("(ov_CADDwgId_destroy d)"), "nil");

    /* a record's raw address is no key; the tag check refuses a record of another kind */
    ov_CADDwgId* current = ov_CADDwgId_create(nullptr, 64);
    ASSERT_NE(current, nullptr);
    // The record's address packed into a name is refused when the second argument is 0.
    ads_name raw = {reinterpret_cast<std::intptr_t>(current), 0};
    EXPECT_EQ(ov_CADDwgId_fromADSName(raw, 0), nullptr);
    ads_name keyed = {0, 0};
    // A key made by toADSName maps back to the same identifier when the second argument is 1.
    ov_CADDwgId_toADSName(keyed, current);
    EXPECT_EQ(ov_CADDwgId_fromADSName(keyed, 1), current);
    OvCadDwgRecord untagged = {{'X', 'X', 'X', 'X'}, nullptr, nullptr};
    // With checking on, a record carrying another tag is refused; with 0 the same pointer is
    // returned unchanged.
    EXPECT_EQ(ov_CADDwgId_check(&untagged, 1), nullptr);
    EXPECT_EQ(ov_CADDwgId_check(&untagged, 0), &untagged);
    ov_CADDwgId_destroy(current);
    std::remove("objid.dwg");
}
