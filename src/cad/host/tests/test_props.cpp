/* Tests of entity properties, layers, colours, symbol names, marker blocks, selection sets
 * and prompts in a drawing of the test's own, with the prompts' input fed as typed. */
#include <algorithm>
#include <cctype>

#include "cad_test_util.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_symtab.h"
#include "ed_host.h"
#include "outside_services.h"
#include "ov_cadlayer.h"
#include "ov_cadprompt.h"
#include "ov_cadprops.h"
#include "ov_cadselset.h"
#include "ov_fld.h"
#include "ov_mem.h"
#include "rx_linker.h"

namespace {

// Each test loads OV_CADSERVICE_MODULE after the Lisp set-up and unloads it before the Lisp
// tear-down. TearDown also clears fed input, so lines left over by one prompt test cannot answer
// prompts in the next.
struct PropsFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
    void SetUp() override {
        cadtest::LispFixture::SetUp();
        // An ASSERT in SetUp stops the test before its body when the module cannot be loaded.
        ASSERT_TRUE(acrxLoadModule(OV_CADSERVICE_MODULE, false));
    }
    void TearDown() override {
        acrxUnloadModule(OV_CADSERVICE_MODULE);
        hosted::clearInput();
        cadtest::LispFixture::TearDown();
    }
    /* Appends the entity to model space; a new identifier of it. */
    ov_CADObjId* add(AcDbEntity* entity) {
        AcDbObjectId id;
        // The entity is closed once it is in model space. The returned identifier is built from
        // the object id, so later calls open the entity themselves instead of sharing this open
        // pointer.
        EXPECT_EQ(ov_AcCAD_addToModelSpace(&id, entity), 1);
        entity->close();
        return ov_CADObjId_fromAcDbObjectId(id);
    }
    ov_CADObjId* addLine() { return add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))); }
    ov_CADObjId* addPolyline2d() {
        AcGePoint3dArray points;
        points.append(AcGePoint3d(0, 0, 0));
        points.append(AcGePoint3d(5, 0, 0));
        // A simple 2D polyline from (0,0,0) to (5,0,0). Its vertices are objects of their own,
        // which the selection test relies on when it counts only main entities.
        return add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points));
    }
};

/* Frees an identifier at the end of a scope. */
struct Id {
    // Owns the identifier and destroys it when the scope ends, so an ASSERT that returns early
    // still releases it. It is filled by brace initialisation.
    ov_CADObjId* id;
    ~Id() { ov_CADObjId_destroy(id); }
};

// Narrows host text to std::string for comparisons and failure messages.
std::string text(const TCHAR* value) {
    return cadtest::narrow(value);
}

} // namespace

// Each case gives a colour text, its expected translation and its index. Names and keywords are
// matched without case. An unknown name such as "purple" passes through unchanged and has index 0.
TEST(Colours, NamesTranslateToNumbersAndTextsToIndexes) {
    struct Case {
        const TCHAR* colour;
        const char* translated;
        int index;
    } cases[] = {{_T("MaGenTa"), "6", 6},     {_T("red"), "1", 1},     {_T("5"), "5", 5},
                 {_T("BYLAYER"), "256", 256}, {_T("byblock"), "0", 0}, {_T("purple"), "purple", 0}};
    for (const Case& c : cases) {
        TCHAR out[OV_CAD_COLOR_SIZE];
        ASSERT_EQ(ov_CAD_translateColor(out, c.colour), 1);
        EXPECT_EQ(text(out), c.translated) << text(c.colour);
        // Streaming the colour after each expectation names the failing case.
        EXPECT_EQ(ov_AcCAD_xlatedColorToACADColorIndex(out), c.index) << text(c.colour);
    }
    // A text longer than the buffer is cut, not written past it.
    std::basic_string<TCHAR> longText(500, _T('7'));
    // One slot beyond the buffer's size holds '#' as a guard. If it is still '#' afterwards, the
    // 500-character text was written into at most OV_CAD_COLOR_SIZE places.
    TCHAR out[OV_CAD_COLOR_SIZE + 1];
    out[OV_CAD_COLOR_SIZE] = _T('#');
    ASSERT_EQ(ov_CAD_translateColor(out, longText.c_str()), 1);
    EXPECT_EQ(out[OV_CAD_COLOR_SIZE], _T('#'));

    // With the argument 1 the standard list has 11 entries, the last being "256", the number
    // BYLAYER translates to above.
    ov_StrList* numbers = ov_CAD_getStandardColors(1);
    ASSERT_EQ(ov_StrList_length(numbers), 11);
    EXPECT_EQ(text(ov_StrList_getNth(numbers, 10)), "256");
    ov_StrList_destroy(numbers);
}

TEST(SymbolNames, FixingKeepsToTheMaximumAndValidatingRepairs) {
    TCHAR out[16];
    // The blank and the slash are replaced by '_'. With a replacement of 0 they are dropped
    // instead, while '$', '-' and '_' are kept.
    ov_CAD_fixLayerName(out, _T("a b/c"), _T('_'), 10);
    EXPECT_EQ(text(out), "a_b_c");
    ov_CAD_fixLayerName(out, _T("a b/c$-_"), 0, 10);
    EXPECT_EQ(text(out), "abc$-_");
    // At most max characters and the end are written, however long the name.
    for (TCHAR& c : out)
        c = _T('#');
    // With a maximum of 4, "abcd" fills places 0–3 and the terminator goes to place 4. Place 5
    // keeping '#' shows nothing was written beyond that.
    ov_CAD_fixLayerName(out, _T("abcdefghijklmnopqrstuvwxyz"), _T('_'), 4);
    EXPECT_EQ(text(out), "abcd");
    EXPECT_EQ(out[5], _T('#'));

    // Leading and trailing blanks are trimmed while the inner blank is kept.
    EXPECT_EQ(text(ov_CAD_validateSymbolName(_T("  pipe rack  "), 0)), "pipe rack");
    // A name the host refuses even with underscores becomes a new drawing identity code.
    std::string code = text(ov_CAD_validateSymbolName(_T("a <b"), 0));
    EXPECT_FALSE(code.empty());
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(c); }))
        << code;
    // The code produced for "a <b" passes validation, while an empty name does not.
    EXPECT_EQ(ov_CAD_isValidSymbolName(ov_CAD_validateSymbolName(_T("a <b"), 0), 0), 1);
    EXPECT_EQ(ov_CAD_isValidSymbolName(_T(""), 0), 0);

    // Names compare without case. With the fourth argument 1 the "XREF|" prefix is ignored; with 0
    // the names differ.
    EXPECT_EQ(ov_CAD_LayerIsEqual(_T("XREF|Pipes"), _T("pipes"), 0, 1), 1);
    EXPECT_EQ(ov_CAD_LayerIsEqual(_T("XREF|Pipes"), _T("pipes"), 0, 0), 0);
    // With the third argument 1, the '#' in the second name matches the '1' in the first.
    EXPECT_EQ(ov_CAD_LayerIsEqual(_T("Pipes-1"), _T("PIPES-#"), 1, 0), 1);
    EXPECT_EQ(ov_CAD_LayerIsEqual(nullptr, _T("x"), 0, 0), 0);
}

TEST_F(PropsFixture, EntityPropertiesAreSetReadAndRefused) {
    Id line{addLine()}, polyline{addPolyline2d()};
    // Creating a layer that exists answers 0, and the existence check ignores case.
    ASSERT_EQ(ov_CAD_LayerCreate(_T("PIPES")), 1);
    EXPECT_EQ(ov_CAD_LayerCreate(_T("PIPES")), 0);
    EXPECT_EQ(ov_CAD_LayerExists(_T("pipes")), 1);

    EXPECT_EQ(ov_CADObjId_setLayer(line.id, _T("PIPES")), 1);
    // Setting an unknown layer is refused, and the next check shows the line is still on PIPES.
    EXPECT_EQ(ov_CADObjId_setLayer(line.id, _T("NO_SUCH_LAYER")), 0);
    EXPECT_EQ(ov_CADObjId_isOnLayer(line.id, _T("pipes")), 1);
    TCHAR value[OV_CAD_NAME_SIZE];
    ASSERT_EQ(ov_CADObjId_getLayer(value, line.id), 1);
    // The name reads back as it was created, in upper case, although it was looked up in lower
    // case.
    EXPECT_EQ(text(value), "PIPES");

    EXPECT_EQ(ov_CADObjId_setColor(line.id, _T("BYLAYER")), 1);
    ASSERT_EQ(ov_CADObjId_getColor(value, line.id), 1);
    // BYLAYER is stored and read back as its number, 256. An empty colour text is refused.
    EXPECT_EQ(text(value), "256");
    EXPECT_EQ(ov_CADObjId_setColor(line.id, _T("")), 0);

    // Visibility answers what it was before.
    EXPECT_EQ(ov_CADObjId_setVisibility(line.id, 0), 1);
    EXPECT_EQ(ov_CADObjId_setVisibility(line.id, 0), 0);
    EXPECT_EQ(ov_CADObjId_isVisible(line.id), 0);

    // The line weight is a 2D polyline's only.
    EXPECT_EQ(ov_CADObjId_setLineWeight(line.id, _T("0.5")), 0);
    EXPECT_EQ(ov_CADObjId_setLineWeight(polyline.id, _T("0.5")), 1);
    ASSERT_EQ(ov_CADObjId_getLineWeight(value, polyline.id), 1);
    // The weight reads back with six decimals. A line has no weight of its own, yet reading it
    // still succeeds with "0.000000".
    EXPECT_EQ(text(value), "0.500000");
    ASSERT_EQ(ov_CADObjId_getLineWeight(value, line.id), 1);
    EXPECT_EQ(text(value), "0.000000");

    // "0" and "BYLAYER" are refused as a layer's colour, while "blue" is accepted. An unknown
    // layer is refused whatever the colour.
    EXPECT_EQ(ov_CAD_LayerSetColor(nullptr, _T("PIPES"), _T("0")), 0);
    EXPECT_EQ(ov_CAD_LayerSetColor(nullptr, _T("PIPES"), _T("BYLAYER")), 0);
    EXPECT_EQ(ov_CAD_LayerSetColor(nullptr, _T("PIPES"), _T("blue")), 1);
    EXPECT_EQ(ov_CAD_LayerSetColor(nullptr, _T("NO_SUCH_LAYER"), _T("blue")), 0);
}

// Setting the polyline's colour must also colour its vertex objects, so both the polyline and
// vertex 1 read colour index 1.
TEST_F(PropsFixture, APolylinesColourReachesItsVertices) {
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 1, 1));
    Id polyline{add(new AcDb3dPolyline(AcDb::k3dSimplePoly, points))};
    ASSERT_EQ(ov_CADObjId_setColor(polyline.id, _T("red")), 1);
    AcDbObjectId objectId;
    ASSERT_EQ(ov_CADObjId_getAcDbObjectId(&objectId, polyline.id), 1);
    AcDb3dPolyline* open = nullptr;
    // The polyline is opened for read only to check the colours, and is closed before the Id guard
    // destroys its identifier.
    ASSERT_EQ(acdbOpenObject(open, objectId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(open->colorIndex(), 1);
    EXPECT_EQ(open->vertexAt(1)->colorIndex(), 1);
    open->close();
}

TEST_F(PropsFixture, TheHiddenLineMarkAnswersFailureAsFailure) {
    Id line{addLine()};
    // The mark starts clear, then set and clear each answer 1 and read back as set.
    EXPECT_EQ(ov_CADObjId_isHLRHidden(line.id), 0);
    EXPECT_EQ(ov_CADObjId_setHLRHidden(line.id, 1), 1);
    EXPECT_EQ(ov_CADObjId_isHLRHidden(line.id), 1);
    EXPECT_EQ(ov_CADObjId_setHLRHidden(line.id, 0), 1);
    EXPECT_EQ(ov_CADObjId_isHLRHidden(line.id), 0);
    // Failures answer 0, never a non-zero code a caller would take for success.
    Id nothing{ov_CADObjId_create(nullptr)};
    EXPECT_EQ(ov_CADObjId_setHLRHidden(nothing.id, 1), 0);
    EXPECT_EQ(ov_CADObjId_setHLRHidden(nullptr, 1), 0);
    EXPECT_EQ(ov_AcCADEntity_setHLRHidden(nullptr, 1), 0);
}

TEST_F(PropsFixture, MovingErasingAndMatchingCircles) {
    // The circle lies at z 5 yet matches a centre given at z 0. The radius must match: 3.1 against
    // 3.0 does not.
    Id circle{add(new AcDbCircle(AcGePoint3d(1, 2, 5), AcGeVector3d(0, 0, 1), 3.0))};
    double centre[3] = {1, 2, 0};
    EXPECT_EQ(ov_CADObjId_isMatchingCircle(circle.id, centre, 3.0), 1);
    EXPECT_EQ(ov_CADObjId_isMatchingCircle(circle.id, centre, 3.1), 0);
    // The identifier is freed even when the entity cannot be erased (erased already).
    ov_CADObjId* copy = ov_CADObjId_copy(circle.id);
    EXPECT_EQ(ov_CADObjId_erase(circle.id, 0), 1);
    EXPECT_EQ(ov_CADObjId_delete(copy), 0);
}

TEST_F(PropsFixture, TheMasterBlockIsMadeOnceAndWhole) {
    EXPECT_EQ(ov_CAD_MasterEntityBlock_create(_T("OV_MASTER")), 1);
    // Asking again for an existing name still answers 1. The block keeps its single entity rather
    // than gaining a second.
    EXPECT_EQ(ov_CAD_MasterEntityBlock_create(_T("OV_MASTER")), 1);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(drawing.db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(table->getAt(_T("OV_MASTER"), block, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(block->entityIds().length(), 1);
    block->close();
    // The record count is taken before the refused create so that it can be compared after it.
    size_t before = table->recordIds().length();
    // A name the host refuses leaves nothing behind.
    EXPECT_EQ(ov_CAD_MasterEntityBlock_create(_T("a<b")), 0);
    EXPECT_EQ(table->recordIds().length(), before);
    table->close();
}

TEST_F(PropsFixture, SelectionSetsSelectByColourMarkerAndAttributes) {
    Id line{addLine()}, polyline{addPolyline2d()};
    ov_CADObjId_setColor(line.id, _T("red"));
    // The colour name is matched without case ("RED" against "red"). Only the line is red, so the
    // set has one member.
    ov_CADSelSet* red = ov_CADSelSet_fromColor(_T("RED"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(ov_CADSelSet_length(red), 1);
    EXPECT_EQ(ov_CADSelSet_isMember(red, line.id), 1);
    int index = -1;
    EXPECT_EQ(ov_CADSelSet_getIndex(&index, red, polyline.id), 0);
    ov_CADSelSet_destroy(red);
    // When nothing matches, the answer is null rather than an empty set.
    EXPECT_EQ(ov_CADSelSet_fromColor(_T("green")), nullptr);

    // A list whose only field is TYPE selects nothing and answers null.
    ov_FldList* neither = ov_FldList_create(_T("TYPE"), static_cast<int>(_T('C')), _T("LINE"),
                                            static_cast<const TCHAR*>(nullptr));
    EXPECT_EQ(ov_CADSelSet_fromAttributes(neither, 0), nullptr);
    ov_FldList_destroy(neither);
    // Red on layer 0, or either of them: both entities are on layer 0, one is red.
    ov_FldList* both =
        ov_FldList_create(_T("color"), static_cast<int>(_T('C')), _T("red"), _T("LAYER"),
                          static_cast<int>(_T('C')), _T("0"), static_cast<const TCHAR*>(nullptr));
    // With orFlag 0 only the red line meets both fields, giving 1. With orFlag 1 each entity meets
    // the layer field, giving 2.
    for (int orFlag : {0, 1}) {
        ov_CADSelSet* matched = ov_CADSelSet_fromAttributes(both, orFlag);
        EXPECT_EQ(ov_CADSelSet_length(matched), orFlag ? 2 : 1);
        ov_CADSelSet_destroy(matched);
    }
    ov_FldList_destroy(both);

    // Every main entity: the polyline's vertices are no members of their own.
    ov_CADSelSet* all = ov_CADSelSet_end(nullptr, 0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(ov_CADSelSet_length(all), 2);
    ov_CADObjIdList* ids = ov_CADObjIdList_fromCADSelSetId(all, 0);
    EXPECT_EQ(ov_CADObjIdList_length(ids), 2);
    ov_CADObjIdList_destroy(ids);
    ov_CADSelSet_destroy(all);

    // The marker is taken before the new line is added, so ending it selects only that line.
    ov_CADSelSetMarker* marker = ov_CADSelSet_begin();
    Id later{addLine()};
    ov_CADSelSet* since = ov_CADSelSet_end(marker, 0);
    ASSERT_NE(since, nullptr);
    EXPECT_EQ(ov_CADSelSet_length(since), 1);
    EXPECT_EQ(ov_CADSelSet_isMember(since, later.id), 1);
    ov_CADSelSet_destroy(since);
    // A marker whose entity was erased gives nothing.
    ov_CADObjId_erase(polyline.id, 0);
    EXPECT_EQ(ov_CADSelSet_end(marker, 1), nullptr);

    // Counting the host's free sets leaves them as they were.
    EXPECT_EQ(ov_CADSelSet_getNumRemaining(), OV_CADSELSET_MAX);
    EXPECT_EQ(ov_CADSelSet_getNumRemaining(), OV_CADSELSET_MAX);
}

TEST_F(PropsFixture, PromptsAnswerTheirCodes) {
    double point[3], angle = 0.0;
    // Two points are fed, corner 3,4 and corner 1,1, and point receives the first corner.
    hosted::feedInput(_T("3,4\n1,1\n"));
    EXPECT_EQ(ov_CAD_getWindow(point, nullptr, 1, nullptr, nullptr, nullptr, 0), OV_PROMPT_VALUE);
    EXPECT_EQ(point[0], 3.0);
    EXPECT_EQ(point[1], 4.0);
    // Cancelling the corner cancels the window, with or without a second output.
    hosted::feedInput(_T("0,0\n"));
    EXPECT_EQ(ov_CAD_getWindow(point, nullptr, 1, nullptr, nullptr, nullptr, 0),
              OV_PROMPT_CANCELLED);

    // The angle is given and read back in degrees, 90 within 1e-9.
    hosted::feedInput(_T("90\n"));
    EXPECT_EQ(ov_CAD_getAngle(&angle, nullptr, nullptr, nullptr, 0), OV_PROMPT_VALUE);
    EXPECT_NEAR(angle, 90.0, 1e-9);

    TCHAR answer[OV_PROMPT_STRING_MAX + 1] = {0};
    // No input is fed, so the prompt is cancelled and answers 0.
    EXPECT_EQ(ov_CAD_getString(answer, nullptr, nullptr, 0), 0); // no input: cancelled
    hosted::feedInput(_T("pipe rack\n"));
    EXPECT_EQ(ov_CAD_getString(answer, nullptr, nullptr, 0), 1);
    EXPECT_EQ(text(answer), "pipe rack");

    // Enter is refused while empty input is not allowed: the prompt asks again.
    hosted::feedInput(_T("\n2.5\n"));
    double real = 0.0;
    EXPECT_EQ(ov_CAD_getReal(&real, nullptr, nullptr, 0), OV_PROMPT_VALUE);
    EXPECT_EQ(real, 2.5);

    cadtest::printed().clear();
    // The text is printed as it is, so "%s" is not expanded as a format.
    ov_CAD_print(_T("100%s"));
    EXPECT_EQ(cadtest::printed(), "100%s");
}

TEST_F(PropsFixture, TheUcsIsSetAndTakenBackWithTheLocalSystem) {
    double origin[3] = {10.0, 0.0, 0.0}, read[3] = {0.0, 0.0, 0.0};
    // Sets the UCS origin to (10,0,0), then reads it back.
    ASSERT_EQ(ov_CAD_setUCS(origin, nullptr, 1), 1);
    ASSERT_EQ(ov_CAD_getUCS(read, nullptr), 1);
    EXPECT_EQ(read[0], 10.0);
    // The local system follows: the local origin is the UCS origin.
    double local[3] = {0.0, 0.0, 0.0}, world[3];
    // While that UCS is in force, the local origin maps to world x 10. After setPrevUCS it maps
    // back to 0.
    ASSERT_EQ(ov_CoordSys_transformPointWorld(world, local), 1);
    EXPECT_NEAR(world[0], 10.0, 1e-9);

    ASSERT_EQ(ov_CAD_setPrevUCS(), 1);
    ASSERT_EQ(ov_CAD_getUCS(read, nullptr), 1);
    EXPECT_EQ(read[0], 0.0);
    ASSERT_EQ(ov_CoordSys_transformPointWorld(world, local), 1);
    EXPECT_NEAR(world[0], 0.0, 1e-9);

    // A flat box is zoomed to as a box of a little depth.
    AcDbExtents flat(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0));
    EXPECT_EQ(ov_AcCAD_zoom(&flat, 2.0, 1), 1);
    EXPECT_EQ(ov_AcCAD_zoom(&flat, 0.0, 0), 1);
}
