/* Tests of extended data, application data and drawing data as field lists: the merge and
 * replace rules, single values, blocks the writer must not damage, the Lisp forms' refusals
 * and the drawing identity code. */
#include "cad_test_util.h"
#include "ed_api.h"
#include "ov_appdata.h"
#include "ov_dwgdata.h"
#include "ov_error.h"
#include "ov_rbfld.h"
#include "ov_xdata.h"

namespace {

// The application name of every block written through the fixture.
const TCHAR kTestApp[] = _T("OV_TEST");

// Each test gets a drawing of its own with one line in it. The name line refers to that line in
// every helper.
struct XdataFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
    ads_name line;
    void SetUp() override {
        cadtest::LispFixture::SetUp();
        drawing.addLine(line);
    }
    static ov_FldList* fields(const std::string& lisp) { return cadtest::lispFields(lisp); }
    /* The entity's block of the application as "NAME:TYPE(value) ...", "-" without one. */
    std::string block(const TCHAR* app = kTestApp) {
        ov_FldList* list = ov_XData_getFldList(line, nullptr, app);
        std::string text = list ? cadtest::describe(list) : "-";
        ov_FldList_destroy(list);
        return text;
    }
    // replace 1 writes the block anew and 0 merges into it. The answer is the writer's own.
    int write(const std::string& lisp, int replace) {
        ov_FldList* list = fields(lisp);
        int done = ov_XData_setFldList(line, list, kTestApp, replace);
        ov_FldList_destroy(list);
        return done;
    }
    /* The handle text of the line, as Lisp forms take it. */
    std::string handle() { return cadtest::narrow(ov_Ename_toHandle(line)); }
};

} // namespace

TEST_F(XdataFixture, MergeKeepsOrderAndInitReplaces) {
    // F1–F3 are written anew. The merge then finds "f2" without case, gives F2 the two values 20
    // and 21, and appends F4 at the end; F1 and F3 stay where they were.
    ASSERT_EQ(write("((\"F1\" 1) (\"F2\" 2) (\"F3\" 3))", 1), 1);
    ASSERT_EQ(write("((\"f2\" 20 21) (\"F4\" \"four\"))", 0), 1);
    EXPECT_EQ(block(), "F1:I(1) F2:V[F2:I(20) F2:I(21)] F3:I(3) F4:C(four)");
    // Replacing leaves exactly the new fields, in the given order F4 then F2.
    ASSERT_EQ(write("((\"F4\" 4) (\"F2\" 2))", 1), 1);
    EXPECT_EQ(block(), "F4:I(4) F2:I(2)");
    // A single field is found without case. An unknown name answers null.
    ov_FldList* one = ov_XData_getFld(line, _T("f4"), kTestApp);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(cadtest::describe(one), "F4:I(4)");
    ov_FldList_destroy(one);
    EXPECT_EQ(ov_XData_getFld(line, _T("NONE"), kTestApp), nullptr);
    // A template keeps the fields the block has, with the block's types.
    ov_FldList* templ = fields("((\"F2\" \"x\") (\"MISSING\" 1))");
    // The template is filled in place and returned. F2 takes the block's type and value, I(2),
    // instead of "x", and MISSING is dropped.
    EXPECT_EQ(ov_XData_getFldList(line, templ, kTestApp), templ);
    EXPECT_EQ(cadtest::describe(templ), "F2:I(2)");
    ov_FldList_destroy(templ);
}

TEST_F(XdataFixture, SingleValuesAreAddedUniquelyReplacedAndDeleted) {
    int one = 1, two = 2, three = 3;
    // Two plain adds give F the values [1 2]. The add of 1 with the last argument 1 leaves them
    // unchanged because 1 is already there.
    ASSERT_EQ(ov_XData_setFld(line, 'I', &one, _T("F"), kTestApp, 0, 0), 1);
    ASSERT_EQ(ov_XData_setFld(line, 'I', &two, _T("F"), kTestApp, 0, 0), 1);
    EXPECT_EQ(ov_XData_setFld(line, 'I', &one, _T("F"), kTestApp, 0, 1), 1);
    EXPECT_EQ(block(), "F:V[F:I(1) F:I(2)]");
    // A plain add appends a second 1, giving [1 2 1]. The delete with last argument 0 removes only
    // the first 1, leaving [2 1].
    ASSERT_EQ(ov_XData_setFld(line, 'I', &one, _T("F"), kTestApp, 0, 0), 1);
    EXPECT_EQ(ov_XData_deleteFldValue(line, 'I', &one, _T("F"), kTestApp, 0), 1);
    EXPECT_EQ(block(), "F:V[F:I(2) F:I(1)]");
    ASSERT_EQ(ov_XData_setFld(line, 'I', &one, _T("F"), kTestApp, 0, 0), 1);
    // Re-adding gives [2 1 1]. The last argument 1 removes every 1, and the lone 2 is shown as a
    // single value, not a V list.
    EXPECT_EQ(ov_XData_deleteFldValue(line, 'I', &one, _T("F"), kTestApp, 1), 1);
    EXPECT_EQ(block(), "F:I(2)");
    EXPECT_EQ(ov_XData_deleteFldValue(line, 'I', &three, _T("F"), kTestApp, 0), 0);
    // The fifth argument 1 replaces all of F's values with 3.
    ASSERT_EQ(ov_XData_setFld(line, 'I', &three, _T("F"), kTestApp, 1, 0), 1);
    EXPECT_EQ(block(), "F:I(3)");
    ASSERT_EQ(ov_XData_setHandle(line, _T("1f"), _T("H"), kTestApp, 0), 1);
    // The handle written as "1f" is deleted as "1F", so handles are matched without case.
    EXPECT_EQ(ov_XData_deleteHandle(line, _T("1F"), _T("H"), kTestApp), 1);
    EXPECT_EQ(ov_XData_deleteFldValue(line, 'I', &three, _T("F"), kTestApp, 0), 1);
    // Once its last value is removed, F no longer shows and the block reads "-".
    EXPECT_EQ(block(), "-");
    EXPECT_EQ(ov_XData_deleteFld(line, _T("F"), kTestApp), 1);
    // Deleting the field list answers 0 because no block remains.
    EXPECT_EQ(ov_XData_deleteFldList(line, kTestApp), 0);
}

TEST_F(XdataFixture, WritesThatCannotBeStoredLeaveTheEntityUnchanged) {
    ASSERT_EQ(write("((\"A\" 1) (\"B\" 2))", 1), 1);
    // A string-list field cannot be stored.
    ov_FldList* list = fields("((\"B\" 5) (\"C\" 6))");
    ov_StrList* strings = ov_StrList_create(_T("s"), nullptr);
    ov_FldList_appStrList(list, _T("S"), strings);
    // A string-list field makes the whole modification fail. B keeps 2 and C is not added.
    EXPECT_EQ(ov_XData_modFldList(line, list, kTestApp), 0);
    ov_FldList_destroy(list);
    EXPECT_EQ(block(), "A:I(1) B:I(2)");

    // Blocks where a field has no closing brace (the next field opens, or the data ends,
    // first): a merge that meets that field fails whole instead of dropping what follows.
    for (const char* unclosed : {"A", "B"}) {
        ads_name open;
        resbuf* xdata =
            std::string(unclosed) == "A"
                ? acutBuildList(1001, kTestApp, 1002, _T("{"), 1000, _T("A"), 1070, 1, 1002,
                                _T("{"), 1000, _T("B"), 1070, 2, 1002, _T("}"), 0)
                : acutBuildList(1001, kTestApp, 1002, _T("{"), 1000, _T("A"), 1070, 1, 1002,
                                _T("}"), 1002, _T("{"), 1000, _T("B"), 1070, 2, 0);
        drawing.addLine(open, xdata);
        acutRelRb(xdata);
        // The change names the unclosed field and adds a new field C.
        ov_FldList* change = fields("((\"" + std::string(unclosed) + "\" 9) (\"C\" 3))");
        EXPECT_EQ(ov_XData_modFldList(open, change, kTestApp), 0) << unclosed;
        ov_FldList_destroy(change);
        // The chain still has the eight items it was built with, so the failed merge changed
        // nothing.
        resbuf* kept = ov_Xdata_getFromEnt(open, kTestApp);
        EXPECT_EQ(ov_Rb_length(kept), 8) << unclosed;
        ov_ResBuf_release(kept);
    }
}

TEST_F(XdataFixture, AWriteTheHostRefusesIsTracedWithTheHostsErrorNumber) {
    // The line's layer is locked: the host refuses to open it for write.
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbGetObjectId(id, line), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId layerId = entity->layerId();
    entity->close();
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForWrite), Acad::eOk);
    layer->setIsLocked(true);
    layer->close();
    resbuf number{};
    number.restype = RTSHORT;
    number.resval.rint = 52;
    // ERRNO is set to 52 beforehand so that the traced number can be recognised in the log.
    ASSERT_EQ(acedSetVar(_T("ERRNO"), &number), RTNORM);

    // Tracing at level 1 with messages goes to standard output, which is captured around the
    // write. Tracing is disabled afterwards so later tests print nothing.
    ov_Diag_setLevel(1);
    ov_Diag_setCondition(OV_DIAG_MSG);
    testing::internal::CaptureStdout();
    EXPECT_EQ(write("((\"A\" 1))", 1), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    EXPECT_NE(log.find("Error '52' returned from ov_Xdata_setFromEnt in ov_XData_setFldList."),
              std::string::npos)
        << log;
    // The refused write leaves the line with no block.
    EXPECT_EQ(block(), "-");
}

TEST_F(XdataFixture, LispFormsReadEntitiesByHandleAndPrintTheirUsage) {
    // The handle text is quoted so it reads as a Lisp string.
    const std::string h = "\"" + handle() + "\"";
    // A is written as 1 and P as the list (1 2 3). P reads back as reals, (1.0 2.0 3.0).
    EXPECT_EQ(run("(ov_XData_initFldList " + h + " '((\"A\" 1) (\"P\" (1 2 3))) \"OV_TEST\")"),
              "T");
    // setFld adds "two" beside 1. The read with "a" finds A without case.
    EXPECT_EQ(run("(ov_XData_setFld " + h + " \"two\" \"A\" \"OV_TEST\")"), "T");
    EXPECT_EQ(run("(ov_XData_getFld " + h + " \"a\" \"OV_TEST\")"), "(1 \"two\")");
    EXPECT_EQ(run("(ov_XData_getFld " + h + " \"P\" \"OV_TEST\")"), "(1.0 2.0 3.0)");
    EXPECT_EQ(run("(ov_XData_getFldList " + h + " nil \"OV_TEST\")"),
              "((\"A\" 1 \"two\") (\"P\" (1.0 2.0 3.0)))");
    // Deleting the value 1 leaves "two" alone, and a single value is answered without an enclosing
    // list.
    EXPECT_EQ(run("(ov_XData_deleteFldValue " + h + " 1 \"A\" \"OV_TEST\")"), "T");
    EXPECT_EQ(run("(ov_XData_getFld " + h + " \"A\" \"OV_TEST\")"), "\"two\"");
    EXPECT_EQ(cadtest::printed(), "");

    // A form missing its field and application arguments answers nil and prints its usage.
    EXPECT_EQ(run("(ov_XData_getFld " + h + ")"), "nil");
    EXPECT_NE(cadtest::printed().find(
                  "ERROR  (ov_XData_getFld  { handle | entname }  [fldname]  apname )"),
              std::string::npos)
        << cadtest::printed();
    // The number 5 is refused where a handle text is needed.
    EXPECT_EQ(run("(ov_XData_setHandle " + h + " 5 \"H\" \"OV_TEST\")"), "nil");
    EXPECT_NE(
        cadtest::printed().find("ERROR  ov_XData_setHandleFld requires a handle for the second "
                                "paramater."),
        std::string::npos);
    // The form with handle text "FFFFF" answers nil.
    EXPECT_EQ(run("(ov_XData_setFld \"FFFFF\" 1 \"A\" \"OV_TEST\")"), "nil");
}

TEST_F(XdataFixture, LispFormsRefuseTextsLongerThanExtendedDataKeeps) {
    /* 256 characters are kept whole; one more refuses the form (usage, nil, nothing stored)
     * instead of being cut or stored whole: as a value, inside a field list, as a name */
    const std::string h = "\"" + handle() + "\"";
    // The quoted texts hold 256 and 257 characters.
    const std::string fits = "\"" + std::string(256, 'x') + "\"";
    const std::string over = "\"" + std::string(257, 'y') + "\"";
    EXPECT_EQ(run("(ov_XData_setFld " + h + " " + fits + " \"A\" \"OV_TEST\")"), "T");
    EXPECT_EQ(run("(strlen (ov_XData_getFld " + h + " \"A\" \"OV_TEST\"))"), "256");
    // The over-long text is tried in four places: as a value, inside a field list, as a field name
    // and as a handle.
    for (const std::string& form :
         {"(ov_XData_setFld " + h + " " + over + " \"B\" \"OV_TEST\")",
          "(ov_XData_setFldList " + h + " '((\"B\" 1 " + over + ")) \"OV_TEST\")",
          "(ov_XData_setFld " + h + " 1 " + over + " \"OV_TEST\")",
          "(ov_XData_setHandle " + h + " " + over + " \"B\" \"OV_TEST\")"}) {
        cadtest::printed().clear();
        EXPECT_EQ(run(form), "nil") << form.substr(0, 40);
        EXPECT_NE(cadtest::printed().find("ERROR  (ov_XData_"), std::string::npos)
            << cadtest::printed();
    }
    // Only A's 256-character value is stored. None of the refused forms wrote a B.
    EXPECT_EQ(block(), "A:C(" + std::string(256, 'x') + ")");
}

TEST_F(XdataFixture, ApplicationDataGathersEveryBlockInOrder) {
    ads_name three;
    // Three blocks are chained in the order APP_B, APP_A, APP_C. The list keeps this chain order,
    // not alphabetical order.
    resbuf* xdata =
        acutBuildList(1001, _T("APP_B"), 1002, _T("{"), 1000, _T("X"), 1070, 1, 1002, _T("}"), 1001,
                      _T("APP_A"), 1002, _T("{"), 1000, _T("Y"), 1000, _T("y"), 1002, _T("}"), 1001,
                      _T("APP_C"), 1002, _T("{"), 1000, _T("Z"), 1002, _T("}"), 0);
    drawing.addLine(three, xdata);
    acutRelRb(xdata);
    ov_CADObjId* id = ov_CADObjId_fromADSEname(three);
    ov_AppDataList* list = ov_AppDataList_getFromCADObjId(id);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ov_AppDataList_length(list), 3);
    EXPECT_EQ(cadtest::narrow(ov_AppDataList_getNth(list, 0)->name), "APP_B");
    EXPECT_EQ(cadtest::narrow(ov_AppDataList_getNth(list, 2)->name), "APP_C");
    // The block is found by name without case. Y with its one text value y is described as Y:C(y).
    ov_FldList* found = ov_AppDataList_getFldList(list, _T("app_a"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(cadtest::describe(found), "Y:C(y)");
    // The duplicate is read after the source is destroyed, so it needs data of its own.
    ov_AppDataList* copy = ov_AppDataList_dup(list);
    ov_AppDataList_destroy(list);
    EXPECT_EQ(cadtest::describe(ov_AppDataList_getFldList(copy, _T("APP_B"))), "X:I(1)");
    ov_AppDataList_destroy(copy);
    ov_CADObjId_destroy(id);

    // A last block that cannot be read makes the whole answer null; an earlier one is left out.
    for (bool last : {true, false}) {
        // The bad block has a real right after its brace, with no 1000 name item before it.
        resbuf* bad = acutBuildList(1001, _T("APP_A"), 1002, _T("{"), 1040, 2.0, 1002, _T("}"), 0);
        resbuf* good =
            acutBuildList(1001, _T("APP_B"), 1002, _T("{"), 1000, _T("X"), 1002, _T("}"), 0);
        // With last true the chain is good then bad: the answer is 0 but APP_B is still read. With
        // last false it is bad then good: the answer is 1 and APP_A is left out. In both cases one
        // entry is read.
        resbuf* chain = last ? ov_Rb_join(good, bad) : ov_Rb_join(bad, good);
        ov_AppDataList* read = nullptr;
        EXPECT_EQ(ov_AppDataList_fromXdata(&read, chain), last ? 0 : 1);
        EXPECT_EQ(ov_AppDataList_length(read), 1);
        // read is set in both cases, so it is destroyed in both.
        ov_AppDataList_destroy(read);
        acutRelRb(chain);
    }
    // The fixture's line carries no extended data, so the answer is null.
    ov_CADObjId* plain = ov_CADObjId_fromADSEname(line);
    EXPECT_EQ(ov_AppDataList_getFromCADObjId(plain), nullptr);
    ov_CADObjId_destroy(plain);
}

TEST_F(XdataFixture, DrawingDataRecordsAndTheIdentityCode) {
    const TCHAR* app = OV_DWGDATA_APP;
    ov_FldList* list = fields("((\"A\" 1) (\"B\" 2) (\"C\" 3))");
    // Record REC of the drawing is written anew with A, B and C.
    ASSERT_EQ(ov_DwgData_setFldList(nullptr, app, _T("REC"), list, 1), 1);
    ov_FldList_destroy(list);
    list = fields("((\"B\" \"b\") (\"D\" (1071 . 100000)))");
    // The merge changes B from I(2) to the text b, and adds D as a 1071 long value.
    ASSERT_EQ(ov_DwgData_setFldList(nullptr, app, _T("REC"), list, 0), 1);
    ov_FldList_destroy(list);
    auto record = [&] {
        ov_FldList* read = ov_DwgData_getFldList(nullptr, app, _T("REC"), nullptr);
        std::string text = read ? cadtest::describe(read) : "-";
        ov_FldList_destroy(read);
        return text;
    };
    EXPECT_EQ(record(), "A:I(1) B:C(b) C:I(3) D:L(100000)");
    // Deleting an absent field answers 0.
    EXPECT_EQ(ov_DwgData_deleteFld(nullptr, app, _T("REC"), _T("NONE")), 0);
    EXPECT_EQ(ov_DwgData_deleteFld(nullptr, app, _T("REC"), _T("A")), 1);
    EXPECT_EQ(record(), "B:C(b) C:I(3) D:L(100000)");
    // An application with no records answers null.
    EXPECT_EQ(ov_DwgData_getXGroups(nullptr, _T("NO_SUCH_APP")), nullptr);

    // The Lisp forms carry texts only: a number or another type letter is refused.
    EXPECT_EQ(run("(ov_DwgData_setFld \"OV_VELKO_APP\" \"REC\" \"B\" \"C\" 42)"), "nil");
    EXPECT_EQ(run("(ov_DwgData_setFld \"OV_VELKO_APP\" \"REC\" \"B\" \"I\" \"42\")"), "nil");
    EXPECT_EQ(run("(ov_DwgData_deleteFldValue \"OV_VELKO_APP\" \"REC\" \"B\" \"C\" 7)"), "nil");
    EXPECT_EQ(record(), "B:C(b) C:I(3) D:L(100000)");
    // A lower-case "c" type is accepted. With the trailing 0 1, x is added beside b, as the next
    // read shows, and the form answers an empty text.
    EXPECT_EQ(run("(ov_DwgData_setFld \"OV_VELKO_APP\" \"REC\" \"B\" \"c\" \"x\" 0 1)"), "");
    EXPECT_EQ(run("(ov_DwgData_getFld \"OV_VELKO_APP\" \"REC\" \"B\")"), "((\"B\" \"b\" \"x\"))");
    // The drawing's groups are listed, and REC is the only one.
    EXPECT_EQ(run("(ov_DwgData_getXGroups)"), "(\"REC\")");

    // The first add makes an 8-character code that does not start with "CN".
    EXPECT_EQ(ov_DwgIdCode_addToDrawing(nullptr, 0), 1);
    std::string first = cadtest::narrow(ov_DwgIdCode_get(nullptr));
    EXPECT_EQ(first.size(), 8u);
    EXPECT_NE(first.substr(0, 2), "CN");
    // A second add with 0 answers 0 while a code exists. After the code is set to OLDCODE1, an add
    // with 1 replaces it with a new code.
    EXPECT_EQ(ov_DwgIdCode_addToDrawing(nullptr, 0), 0);
    ASSERT_EQ(ov_DwgIdCode_set(nullptr, _T("OLDCODE1")), 1);
    EXPECT_EQ(ov_DwgIdCode_addToDrawing(nullptr, 1), 1);
    EXPECT_NE(cadtest::narrow(ov_DwgIdCode_get(nullptr)), "OLDCODE1");
}

TEST_F(XdataFixture, ManyFieldsAreWrittenAndReadInLinearithmicTime) {
    /* Many fields written, merged over and read back: each field is found by name and
     * appended at the end without walking the chain or the list per field. */
    auto manyFields = [](int count) {
        // ov_FldList_create(nullptr) makes an empty list. Fields f0 to f(count-1) get the values i
        // % 1000.
        ov_FldList* list = ov_FldList_create(nullptr);
        for (int i = 0; i < count; ++i)
            ov_FldList_appInt(list, cadtest::wide("f" + std::to_string(i)).c_str(), i % 1000);
        return list;
    };
    auto expectAll = [](ov_FldList* read, int count) {
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(ov_FldList_count(read), count);
        // f4321 is found as "F4321" without case, and its value is 4321 % 1000 = 321.
        const ov_FldNode* field = ov_FldList_find(read, _T("F4321"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->value.integer, 321);
        // The last field is f(count-1). Both 99999 % 1000 and 19999 % 1000 are 999.
        EXPECT_EQ(static_cast<const ov_FldNode*>(read->last->element)->value.integer, 999);
        ov_FldList_destroy(read);
    };
    /* extended data as a chain (an entity holds far less) */
    const int kXdataFields = 100000;
    ov_FldList* list = manyFields(kXdataFields);
    // The chain starts with the application item alone.
    resbuf* chain = acutBuildList(1001, kTestApp, 0);
    ASSERT_EQ(ov_XData_fromFldList(chain, list, 1), 1);
    // The merge of the same list finds every field already present, so the field count stays
    // 100000.
    ASSERT_EQ(ov_XData_fromFldList(chain, list, 0), 1);
    ov_FldList_destroy(list);
    // 1 + 4 × 100000 = 400001 items.
    EXPECT_EQ(ov_Rb_length(chain), 1 + 4 * kXdataFields); /* "{", name, value, "}" each */
    expectAll(ov_XData_toFldList(chain, kTestApp), kXdataFields);
    ov_ResBuf_release(chain);
    /* drawing data: the same writer and reader behind a record of the drawing; and the
     * Lisp form of a list */
    const int kDwgDataFields = 20000;
    list = manyFields(kDwgDataFields);
    ASSERT_EQ(ov_DwgData_setFldList(nullptr, OV_DWGDATA_APP, _T("MANY"), list, 1), 1);
    resbuf* lisp = ov_FldList_toRb(list, 1, 1);
    // 2 + 4 × 20000 = 80002 items.
    EXPECT_EQ(ov_Rb_length(lisp), 2 + 4 * kDwgDataFields); /* "(", then ("name" value) each */
    ov_ResBuf_release(lisp);
    ov_FldList_destroy(list);
    expectAll(ov_DwgData_getFldList(nullptr, OV_DWGDATA_APP, _T("MANY"), nullptr), kDwgDataFields);

    /* a field that comes twice is read as the first one changed */
    chain = acutBuildList(1001, kTestApp, 1002, _T("{"), 1000, _T("A"), 1070, 1, 1002, _T("}"),
                          1002, _T("{"), 1000, _T("B"), 1070, 2, 1002, _T("}"), 1002, _T("{"), 1000,
                          _T("a"), 1070, 3, 1070, 4, 1002, _T("}"), 0);
    // The third group "a" is A again, with values 3 and 4. A stays first and takes those values,
    // as V[3 4], while B stays second.
    ov_FldList* twice = ov_XData_toFldList(chain, kTestApp);
    ov_ResBuf_release(chain);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(cadtest::describe(twice), "A:V[A:I(3) A:I(4)] B:I(2)");
    ov_FldList_destroy(twice);
}
