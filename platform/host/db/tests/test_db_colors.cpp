/* test_db_colors.cpp - the 256-colour palette, judged index by index against ezdxf's standard
 * table, and the palette index an entity or a layer gives beside its true colour (by block and
 * by layer among them, or none), written back as given (straight and through the drawing file)
 * while the true colour stays. */
#include <cstdio>
#include <string>

#include "db_line.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

TEST_F(DbTest, EveryPaletteIndexGivesTheStandardColour) {
    std::string table;
    for (int index = 0; index < 256; ++index) {
        char line[16];
        std::snprintf(line, sizeof line, "%d %06X\n", index,
                      (unsigned)AcCmEntityColor::lookUpRGB((Adesk::UInt8)index));
        table += line;
    }
    writeText("palette.txt", table);
    int exitCode = -1;
    EXPECT_EQ(runTestScript("check_palette.py", {"palette.txt"}, exitCode), "");
    EXPECT_EQ(exitCode, 0);
}

/* A file of release 2000 with the entities given. */
std::string entitiesFile(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

/* A line with palette index 3 (green) beside a dark blue true colour, whose nearest index is
 * another: the index is the file's choice for readers without true colours. */
std::string greenIndexedBlueLine(const char* handle) {
    return std::string("0\nLINE\n5\n") + handle +
           "\n100\nAcDbEntity\n8\n0\n62\n3\n420\n1056816\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n"
           "11\n1\n21\n1\n31\n0\n";
}

TEST_F(DbTest, TheIndexBesideATrueColourIsKeptWhileTheColourStays) {
    writeText("true_colour.dxf", entitiesFile(greenIndexedBlueLine("30")));
    for (const std::string& found :
         judgeSavedBack("roundtrip_judge.py",
                        {openAndSave("true_colour.dxf"), openAndSave("true_colour.dxf", true)}))
        EXPECT_EQ(found, "");

    // A true colour changed after the read writes its nearest index; the other keeps 3.
    writeText("changed_colour.dxf",
              entitiesFile(greenIndexedBlueLine("30") + greenIndexedBlueLine("31")));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("changed_colour.dxf")), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(read.getAcDbObjectId(id, false, AcDbHandle(0x31)), Acad::eOk);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    line->setColor(AcCmEntityColor(255, 0, 0));
    line->close();
    ASSERT_EQ(read.dxfOut(_T("changed_colour-saved.dxf")), Acad::eOk);
    ASSERT_EQ(read.saveAs(_T("changed_colour.dwg")), Acad::eOk);
    AcDbDatabase drawing(false);
    ASSERT_EQ(drawing.readDwgFile(_T("changed_colour.dwg")), Acad::eOk);
    ASSERT_EQ(drawing.dxfOut(_T("changed_colour-drawing.dxf")), Acad::eOk);
    for (const char* saved : {"changed_colour-saved.dxf", "changed_colour-drawing.dxf"}) {
        int exitCode = -1;
        EXPECT_EQ(runTestScript("ezdxf_entities.py", {"--audit", saved, "62,420"}, exitCode),
                  "LINE | 62=3 420=1056816\nLINE | 62=1 420=16711680\n")
            << saved;
        EXPECT_EQ(exitCode, 0);
    }
}

/* A layer of the name with its colour groups, in a LAYER table beside layer 0. */
std::string layerTable(const std::string& name, const std::string& colour) {
    return "0 TABLE 2 LAYER 5 2 100 AcDbSymbolTable 70 2 "
           "0 LAYER 5 10 100 AcDbSymbolTableRecord 100 AcDbLayerTableRecord 2 0 70 0 62 7 "
           "6 CONTINUOUS "
           "0 LAYER 5 11 100 AcDbSymbolTableRecord 100 AcDbLayerTableRecord 2 " +
           name + " 70 0 " + colour + " 6 CONTINUOUS 0 ENDTAB";
}

/* A line on the layer with its colour groups. */
std::string colouredLine(const std::string& layer, const std::string& colour) {
    return "0 LINE 5 30 100 AcDbEntity 8 " + layer + " " + colour +
           " 100 AcDbLine 10 0 20 0 30 0 11 1 21 1 31 0";
}

/* The index given beside a dark blue true colour (its nearest index is none of them), by
 * block and by layer among them, or none, on an entity and on a layer (turned off too): one
 * rule for both, the index written as read. */
TEST_F(DbTest, AnyIndexOrNoneBesideATrueColourIsWrittenAsRead) {
    const NamedFile cases[] = {
        {"line_by_block_beside_true_colour",
         release2000File("", colouredLine("0", "62 0 420 1056816"))},
        {"line_by_layer_beside_true_colour",
         release2000File("", colouredLine("0", "62 256 420 1056816"))},
        {"line_true_colour_without_index", release2000File("", colouredLine("0", "420 1056816"))},
        {"line_index_after_true_colour",
         release2000File("", colouredLine("0", "420 1056816 62 5"))},
        {"layer_index_beside_true_colour",
         release2000File(layerTable("PIPES", "62 1 420 1056816"), colouredLine("PIPES", ""))},
        {"layer_off_index_beside_true_colour",
         release2000File(layerTable("PIPES", "62 -1 420 1056816"), colouredLine("PIPES", ""))},
        {"layer_true_colour_without_index",
         release2000File(layerTable("PIPES", "420 1056816"), colouredLine("PIPES", ""))},
    };
    expectSavedBackAsRead(cases);
}

/* Drawing files of version 7 kept by layer's index beside a true colour for a record that
 * gave none (and for by block), and their saves wrote none: a file of that version read now
 * still writes none. (The file is a save of today with the version of its header set back:
 * the kept groups of both versions are filed alike.) */
TEST_F(DbTest, ADrawingFileOfVersion7WritesNoIndexWhereItKeptByLayers) {
    const int kVersionAt = 8; // after the 8-byte magic
    const char kVersion7 = 7;
    writeText("by_layer_index.dxf", release2000File("", colouredLine("0", "62 256 420 1056816")));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("by_layer_index.dxf")), Acad::eOk);
    ASSERT_EQ(read.saveAs(_T("by_layer_index.dwg")), Acad::eOk);
    std::string drawing = fileText("by_layer_index.dwg");
    ASSERT_GT(drawing.size(), (size_t)kVersionAt);
    drawing[kVersionAt] = kVersion7;
    writeText("by_layer_index_v7.dwg", drawing);
    AcDbDatabase earlier(false);
    ASSERT_EQ(earlier.readDwgFile(_T("by_layer_index_v7.dwg")), Acad::eOk);
    ASSERT_EQ(earlier.dxfOut(_T("by_layer_index_v7.dxf")), Acad::eOk);
    ASSERT_EQ(read.dxfOut(_T("by_layer_index_now.dxf")), Acad::eOk);
    for (const auto& [saved, groups] :
         {std::pair<const char*, const char*>{"by_layer_index_v7.dxf", "LINE | 420=1056816\n"},
          {"by_layer_index_now.dxf", "LINE | 62=256 420=1056816\n"}}) {
        int exitCode = -1;
        EXPECT_EQ(runTestScript("ezdxf_entities.py", {"--audit", saved, "62,420"}, exitCode),
                  groups)
            << saved;
        EXPECT_EQ(exitCode, 0);
    }
}

} // namespace
