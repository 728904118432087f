/* test_db_dxf_entity_part.cpp - records whose entity part (layer, linetype, colour, lineweight,
 * transparency, paper-space flag ...) stands among or after the groups of their class, kept ones
 * and ones the host's classes read, and paper-space viewports with the groups of their part the
 * host does not model, save back group by group as ezdxf reads them, directly and through the
 * drawing file; a save opened and saved again is the same file. */
#include <sstream>
#include <string>
#include <vector>

#include "db_proc.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

/* The named objects with a visual style a viewport names. */
const std::string kVisualStyle =
    "0 DICTIONARY 5 C 100 AcDbDictionary 3 ACAD_VISUALSTYLE 350 14 "
    "0 DICTIONARY 5 14 330 C 100 AcDbDictionary 3 Conceptual 350 15 "
    "0 VISUALSTYLE 5 15 330 14 100 AcDbVisualStyle 2 Conceptual 70 9 177 3 291 0";

/* Layers a viewport freezes, and a named UCS. */
const std::string kViewportTables =
    "0 TABLE 2 LAYER 5 2 100 AcDbSymbolTable 70 3 "
    "0 LAYER 5 10 100 AcDbSymbolTableRecord 100 AcDbLayerTableRecord 2 0 70 0 62 7 6 CONTINUOUS "
    "0 LAYER 5 11 100 AcDbSymbolTableRecord 100 AcDbLayerTableRecord 2 PIPES 70 0 62 1 "
    "6 CONTINUOUS "
    "0 LAYER 5 12 100 AcDbSymbolTableRecord 100 AcDbLayerTableRecord 2 VALVES 70 0 62 2 "
    "6 CONTINUOUS 0 ENDTAB "
    "0 TABLE 2 UCS 5 7 100 AcDbSymbolTable 70 1 "
    "0 UCS 5 13 100 AcDbSymbolTableRecord 100 AcDbUCSTableRecord 2 PLANT 70 0 10 0 20 0 30 0 "
    "11 1 21 0 31 0 12 0 22 1 32 0 79 0 146 0 0 ENDTAB";

/* A paper-space viewport with the groups of every part of it: window, view, status, snap,
 * grid, UCS (its own and the named ones), frozen layers, elevation, render and shade plot
 * modes, plot style sheet, lighting, brightness, contrast and visual style. */
const std::string kViewportRecord =
    "0 VIEWPORT 5 40 100 AcDbEntity 67 1 8 0 100 AcDbViewport 10 5 20 4 30 0 40 8 41 6 "
    "68 2 69 2 12 1 22 2 13 0.5 23 0.25 14 0.5 24 0.75 15 2 25 3 16 0 26 0 36 1 17 0 27 0 37 0 "
    "42 50 43 0 44 0 45 10 50 15 51 0 72 1000 331 11 341 12 90 33570 1 monochrome.ctb 281 3 "
    "71 1 74 1 110 1 120 2 130 0 111 1 121 0 131 0 112 0 122 1 132 0 345 13 346 13 79 1 "
    "146 2.5 170 2 61 5 348 15 292 1 282 1 141 10 142 20 63 250 421 3355443 431 Gray";

/* Each form opens, saves back (directly and through the drawing file) with every group ezdxf
 * reads at the value read, and the save opened and saved again is the same file. */
TEST_F(DbTest, EntityPartAfterItsClassAndViewportGroupsSaveBackGroupByGroup) {
    const NamedFile cases[] = {
        // A writer of release 14: the layer after the class marker of a record kept as it is.
        {"kept_layer_after_marker",
         release2000File("", "0 LWPOLYLINE 5 30 100 AcDbEntity 100 AcDbPolyline 8 WALLS 90 2 70 0 "
                             "10 0 20 0 10 1 20 1")},
        // Every group of the entity part after the class's groups of a kept record.
        {"kept_entity_part_after_class",
         release2000File(
             "", "0 LWPOLYLINE 5 30 100 AcDbEntity 8 0 100 AcDbPolyline 90 2 70 0 10 0 20 0 "
                 "10 1 20 1 62 1 6 CONTINUOUS 370 30 48 2 60 1 420 16711680 440 33554559 "
                 "67 1 8 WALLS")},
        // A diagram editor: an arc without the entity's and the circle's markers, its colour
        // (by block) after the arc's groups.
        {"arc_colour_after_marker",
         release2000File("",
                         "0 ARC 8 DIAGRAM 6 CONTINUOUS 10 1 20 2 40 3 39 0 100 AcDbArc 50 0 51 90 "
                         "62 0")},
        // Every group of the entity part among and after a line's groups.
        {"line_entity_part_among_its_groups",
         release2000File("",
                         "0 LINE 5 31 100 AcDbEntity 100 AcDbLine 10 0 20 0 30 0 8 WALLS 11 1 21 1 "
                         "31 0 62 3 370 50 440 33554559 48 0.5 60 1 420 65280 67 1")},
        {"viewport_with_every_group",
         release2000File(kViewportTables, kViewportRecord, kVisualStyle)},
    };
    expectSavedBackAsRead(cases);
}

std::string viewportNotes;
void captureViewportNotes(const TCHAR* text) {
    viewportNotes += ov::os::toDisk(text);
}

/* A viewport's pointer to an object the file does not have is left out with a note: the save
 * names nothing it does not hold. */
TEST_F(DbTest, ViewportPointerToNothingIsLeftOutWithANote) {
    writeText("viewport_sun.dxf",
              release2000File(kViewportTables,
                              "0 VIEWPORT 5 40 100 AcDbEntity 67 1 8 0 100 AcDbViewport 10 5 "
                              "20 4 30 0 40 8 41 6 68 1 69 2 341 11 361 99"));
    viewportNotes.clear();
    ovrx_setPrinter(captureViewportNotes);
    const SavedBack saved = openAndSave("viewport_sun.dxf");
    ovrx_setPrinter(nullptr);
    ASSERT_EQ(saved.error, "");
    EXPECT_NE(viewportNotes.find("group 361 of VIEWPORT 40 names 99, which no record of the file "
                                 "has: it is left out"),
              std::string::npos)
        << viewportNotes;
    const std::string text = fileText(saved.saved);
    EXPECT_EQ(text.find("361\n99\n"), std::string::npos);
    EXPECT_NE(text.find("341\n11\n"), std::string::npos);
}

/* The groups of the record of the handle in a saved DXF text, as "code value ..." from its
 * first subclass marker on (empty when the text has no record of the handle). */
std::string savedRecordGroups(const std::string& text, const std::string& handle) {
    std::istringstream in(text);
    std::string code, value, found;
    bool inRecord = false, marked = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int number = std::stoi(code);
        if (number == 0) {
            if (inRecord)
                return found;
            marked = false;
        } else if (number == 5 && value == handle) {
            inRecord = true;
        }
        marked = marked || (inRecord && number == 100);
        if (marked)
            found += (found.empty() ? "" : " ") + std::to_string(number) + " " + value;
    }
    return found;
}

std::string readNotes;
void captureReadNotes(const TCHAR* text) {
    readNotes += ov::os::toDisk(text);
}

/* The record of the handle in each file, saved directly and through the drawing file, holds the
 * groups given from its first marker on; the save is judged group by group, and the read reads
 * over no group. */
template <size_t count>
void expectRecordsSaved(const NamedFile (&files)[count], const char* handle,
                        const std::string (&expected)[count]) {
    readNotes.clear();
    ovrx_setPrinter(captureReadNotes);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = std::string(files[i].name) + ".dxf";
        writeText(name, files[i].text);
        for (bool throughDrawing : {false, true}) {
            const SavedBack saved = openAndSave(name, throughDrawing);
            ASSERT_EQ(saved.error, "") << name;
            EXPECT_EQ(savedRecordGroups(fileText(saved.saved), handle), expected[i]) << saved.saved;
        }
    }
    ovrx_setPrinter(nullptr);
    EXPECT_EQ(readNotes.find("read over"), std::string::npos) << readNotes;
    expectSavedBackAsRead(files);
}

/* A file of release 12 (handles on) with the entities given (as groupText takes them). */
std::string release12File(const std::string& entities) {
    return groupText("0 SECTION 2 HEADER 9 $ACADVER 1 AC1009 9 $HANDLING 70 1 9 $HANDSEED 5 100 "
                     "0 ENDSEC 0 SECTION 2 ENTITIES " +
                     entities + " 0 ENDSEC 0 EOF");
}

/* A handle given after other groups of the entity's common part (a laser distance meter's
 * export gives it after the linetype) is the record's: kept, not read over nor written twice. */
TEST_F(DbTest, AHandleAnywhereInTheCommonPartIsTheRecords) {
    const NamedFile cases[] = {
        {"handle_after_linetype_release_12",
         release12File("0 LINE 8 0 6 CONTINUOUS 5 2F 10 0 20 0 30 0 11 1 21 1 31 0")},
        {"handle_after_colour_with_markers",
         release2000File("", "0 LINE 100 AcDbEntity 8 0 6 CONTINUOUS 62 1 5 2F 330 1F "
                             "100 AcDbLine 10 0 20 0 30 0 11 1 21 1 31 0")},
        {"kept_face_handle_after_linetype",
         release12File("0 3DFACE 8 0 6 CONTINUOUS 5 2F 10 0 20 0 30 0 11 1 21 0 31 0 12 1 22 1 "
                       "32 0 13 1 23 1 33 0")},
        {"polyline_and_vertices_handles_after_linetype",
         release12File("0 POLYLINE 8 0 6 CONTINUOUS 5 2D 66 1 10 0 20 0 30 0 "
                       "0 VERTEX 8 0 6 CONTINUOUS 5 2E 10 0 20 0 30 0 "
                       "0 VERTEX 8 0 6 CONTINUOUS 5 2F 10 1 20 2 30 0 0 SEQEND 8 0 5 30")},
    };
    const std::string expected[] = {
        "100 AcDbEntity 8 0 6 CONTINUOUS 100 AcDbLine 10 0 20 0 30 0 11 1 21 1 31 0",
        "100 AcDbEntity 8 0 6 CONTINUOUS 62 1 100 AcDbLine 10 0 20 0 30 0 11 1 21 1 31 0",
        "100 AcDbEntity 8 0 6 CONTINUOUS 100 AcDbFace 10 0 20 0 30 0 11 1 21 0 31 0 12 1 22 1 "
        "32 0 13 1 23 1 33 0",
        "100 AcDbEntity 8 0 6 CONTINUOUS 100 AcDbVertex 100 AcDb2dVertex 10 1 20 2 30 0 70 0",
    };
    expectRecordsSaved(cases, "2F", expected);
}

/* Groups no reader of the class takes come back in the part they were read in: after the
 * class's groups when they stood in its part, in the entity's common part when they stood
 * there. */
TEST_F(DbTest, GroupsNoClassReadsStayInThePartTheyWereReadIn) {
    const NamedFile cases[] = {
        {"circle_groups_after_its_marker",
         release2000File("", "0 CIRCLE 5 2F 100 AcDbEntity 8 0 100 AcDbCircle 10 0 20 0 30 0 "
                             "90 7 40 1 90 5 1 hello")},
        {"line_groups_in_both_parts",
         release2000File("", "0 LINE 5 2F 100 AcDbEntity 8 0 90 3 100 AcDbLine 10 0 20 0 30 0 "
                             "11 1 21 1 31 0 1 note")},
        {"text_groups_in_its_part",
         release2000File("", "0 TEXT 5 2F 100 AcDbEntity 8 0 100 AcDbText 10 0 20 0 30 0 40 1 "
                             "1 abc 90 3 100 AcDbText 91 4")},
    };
    const std::string expected[] = {
        "100 AcDbEntity 8 0 100 AcDbCircle 10 0 20 0 30 0 40 1 90 7 90 5 1 hello",
        "100 AcDbEntity 8 0 90 3 100 AcDbLine 10 0 20 0 30 0 11 1 21 1 31 0 1 note",
        "100 AcDbEntity 8 0 100 AcDbText 10 0 20 0 30 0 40 1 1 abc 90 3 100 AcDbText 91 4",
    };
    expectRecordsSaved(cases, "2F", expected);

    // Shown by entget in the entity's part and given back there by entmod, they return to
    // their part.
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(_T("circle_groups_after_its_marker.dxf")), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x2F)), Acad::eOk);
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    resbuf* list = acdbEntGet(name);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(acdbEntMod(list), RTNORM);
    acutRelRb(list);
    ASSERT_EQ(db.dxfOut(_T("circle_after_entmod.dxf")), Acad::eOk);
    EXPECT_EQ(savedRecordGroups(fileText("circle_after_entmod.dxf"), "2F"), expected[0]);
}

} // namespace
