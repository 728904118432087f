/* test_db_dxf_writers.cpp - DXF files in the forms other writers give them (texts in a code
 * page and with "\U+XXXX" escapes, undefined layers, linetype names in any case, old
 * polyline records, survey files, unreferenced blocks, block references with attributes,
 * whole drawings of old and new releases): each opens, saves back as DXF (directly and
 * through this host's drawing file), and ezdxf finds the same entities, names and texts in
 * what was saved, and audits it clean. */
#include <string>
#include <vector>

#include "db_attribute.h"
#include "db_blockreference.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_polyline2d.h"
#include "db_files.h"
#include "db_test_util.h"
#include "db_text.h"
#include "dxf_test_util.h"

namespace {

class DxfWriters : public DbTest {
protected:
    static void SetUpTestSuite() {
        int exitCode = -1;
        runTestScript("dxf_writers.py", {"--write", "."}, exitCode);
        ASSERT_EQ(exitCode, 0);
    }
};

TEST_F(DxfWriters, EachFileOpensAndSavesBackTheSameEntitiesNamesAndTexts) {
    std::vector<SavedBack> saved;
    for (const char* name :
         {"drawing-R12.dxf", "drawing-R2000.dxf", "drawing-R2018.dxf", "texts-R12.dxf",
          "texts-R2000.dxf", "texts-R2004-greek.dxf", "texts-R2018.dxf", "layers-R12.dxf",
          "layers-R2010.dxf", "blocks-R12.dxf", "blocks-R2013.dxf", "inserts-R12.dxf",
          "inserts-R2000.dxf", "inserts-flag-first.dxf", "polylines-old.dxf", "survey.dxf"}) {
        saved.push_back(openAndSave(name));
        // The same through this host's own drawing file and back.
        saved.push_back(openAndSave(name, true));
    }
    const std::vector<std::string> differences = judgeSavedBack("dxf_writers.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "")
            << saved[i].original << (saved[i].throughDrawing ? " through the drawing" : "");
}

TEST_F(DxfWriters, BlockReferencesAndTheirGridsAreReadAsTheirClasses) {
    // Each file has a reference with attributes, a grid, and a grid with attributes.
    for (const char* name : {"inserts-R12.dxf", "inserts-R2000.dxf", "inserts-flag-first.dxf"}) {
        SCOPED_TRACE(name);
        AcDbDatabase db(false);
        ASSERT_EQ(db.dxfIn(ov::os::fromDisk(name).c_str()), Acad::eOk);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectIdArray ids = model->entityIds();
        model->close();
        int references = 0, grids = 0;
        for (int i = 0; i < ids.length(); ++i) {
            AcRxClass* found = ids[i].objectClass();
            references += found->isDerivedFrom(AcDbBlockReference::desc()) ? 1 : 0;
            grids += found->isDerivedFrom(AcDbMInsertBlock::desc()) ? 1 : 0;
        }
        EXPECT_EQ(references, 3);
        EXPECT_EQ(grids, 2);
    }
}

/* The tags and texts of the attributes a reference owns, "TAG=text" each, and the number
 * of entities beside the references in model space. */
std::string attributesOf(AcDbDatabase& db, int& others) {
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return "no model space";
    const AcDbObjectIdArray ids = model->entityIds();
    model->close();
    std::string found;
    others = 0;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbBlockReference* reference = nullptr;
        if (acdbOpenObject(reference, ids[i], AcDb::kForRead) != Acad::eOk) {
            ++others;
            continue;
        }
        for (int k = 0; k < reference->attributeCount(); ++k) {
            auto* attribute = AcDbAttribute::cast(reference->attributeAt(k));
            found += attribute == nullptr ? std::string("kept ")
                                          : ov::os::toDisk(attribute->tagConst()) + "=" +
                                                ov::os::toDisk(attribute->textStringConst()) + " ";
        }
        reference->close();
    }
    return found;
}

TEST_F(DxfWriters, ReferencesOwnTheirAttributesThroughBothFormatsAndMoves) {
    for (const char* name : {"inserts-R12.dxf", "inserts-R2000.dxf", "inserts-flag-first.dxf"}) {
        SCOPED_TRACE(name);
        AcDbDatabase db(false);
        ASSERT_EQ(db.dxfIn(ov::os::fromDisk(name).c_str()), Acad::eOk);
        int others = -1;
        const std::string expected = "NUMBER=P-101 SIZE=DN50 NUMBER=M-7 SIZE=DN80 ";
        EXPECT_EQ(attributesOf(db, others), expected);
        EXPECT_EQ(others, 0); // no ATTRIB or SEQEND beside the references
        ASSERT_EQ(db.saveAs(_T("attributes.dwg")), Acad::eOk);
        AcDbDatabase back(false);
        ASSERT_EQ(back.readDwgFile(_T("attributes.dwg")), Acad::eOk);
        EXPECT_EQ(attributesOf(back, others), expected);
    }
    // Moving a reference moves its attributes.
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(_T("inserts-R2000.dxf")), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectId first = model->entityIds()[0];
    model->close();
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, first, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(reference->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))), Acad::eOk);
    auto* attribute = AcDbAttribute::cast(reference->attributeAt(0));
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->position(), AcGePoint3d(15, 6, 0));
    reference->close();
}

TEST_F(DxfWriters, AnAttributeThisHostCannotReadIsKeptWithItsReference) {
    // A multi-line attribute (kind 2) is kept as the record it is, owned by the reference.
    std::string text = fileText("inserts-R2000.dxf");
    const std::string tag = "100\nAcDbAttribute\n  2\nNUMBER\n";
    const size_t at = text.find(tag);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + tag.size(), " 71\n2\n");
    writeText("multiline.dxf", text);
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(_T("multiline.dxf")), Acad::eOk);
    int others = -1;
    EXPECT_EQ(attributesOf(db, others), "kept SIZE=DN50 NUMBER=M-7 SIZE=DN80 ");
    EXPECT_EQ(others, 0);
    // Through the drawing file too.
    ASSERT_EQ(db.saveAs(_T("multiline.dwg")), Acad::eOk);
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDwgFile(_T("multiline.dwg")), Acad::eOk);
    EXPECT_EQ(attributesOf(back, others), "kept SIZE=DN50 NUMBER=M-7 SIZE=DN80 ");
    ASSERT_EQ(back.dxfOut(_T("saved-multiline.dxf")), Acad::eOk);
    EXPECT_NE(fileText("saved-multiline.dxf").find(tag + " 71\n2\n"), std::string::npos);
}

/* A DIMSTYLE record (a table this host keeps as it was read) has its handle in 105 as DXF
 * has it: read so, with its reactors and owner, and written back so. */
TEST_F(DxfWriters, DimensionStylesKeepTheirHandleInGroup105) {
    writeText("dimstyle.dxf", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n330\n0\n"
                              "100\nAcDbSymbolTable\n70\n1\n100\nAcDbDimStyleTable\n"
                              "0\nDIMSTYLE\n105\n27\n102\n{ACAD_REACTORS\n330\nA\n102\n}\n"
                              "330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
                              "2\nStandard\n70\n0\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(_T("dimstyle.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    ASSERT_EQ(db.dxfOut(_T("dimstyle-saved.dxf")), Acad::eOk);
    EXPECT_NE(fileText("dimstyle-saved.dxf")
                  .find("DIMSTYLE\n105\n27\n102\n{ACAD_REACTORS\n330\nA\n102\n}\n330\nA\n"),
              std::string::npos)
        << fileText("dimstyle-saved.dxf");
}

/* The text of the one TEXT record of a file whose header names the version and code page. */
std::string textRead(const std::string& version, const std::string& codePage,
                     const std::string& value) {
    writeText("text.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version +
                              "\n  9\n$DWGCODEPAGE\n  3\n" + codePage +
                              "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                              "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n" +
                              value + "\n  0\nENDSEC\n  0\nEOF\n");
    AcDbDatabase db(false);
    if (db.dxfIn(_T("text.dxf")) != Acad::eOk)
        return "not opened: " + ov::os::toDisk(ovdb_lastFileError());
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return "no model space";
    const AcDbObjectIdArray ids = model->entityIds();
    model->close();
    AcDbText* text = nullptr;
    if (ids.length() != 1 || acdbOpenObject(text, ids[0], AcDb::kForRead) != Acad::eOk)
        return "no text";
    const std::string read = ov::os::toDisk(text->textStringConst());
    text->close();
    return read;
}

TEST_F(DxfWriters, TextsAreReadInTheFilesCodePageWithTheirEscapesDecoded) {
    const struct {
        const char* version;
        const char* codePage;
        const char* value;
        const char* read;
    } cases[] = {
        {"AC1015", "ANSI_1253", "\xD3\xF9\xEB\xDE\xED\xE5\xF2", "Σωλήνες"},
        {"AC1009", "ansi_1252",
         "Gr\xF6\xDF"
         "e",
         "Größe"},
        {"AC1018", "ANSI_932", "\x93\xFA\x96\x7B", "日本"},
        {"AC1015", "DOS850", "\x82t\x82", "été"},
        // A byte the code page has no character for is read as Latin-1.
        {"AC1015", "ANSI_1252", "a\x81z", "a\xC2\x81z"},
        // From AC1021 on, texts are UTF-8 whatever the code page says.
        {"AC1021", "ANSI_1253", "Σω", "Σω"},
        {"AC1015", "ANSI_1252", "\\U+4e2d\\U+6587 \\U+00C9", "中文 É"},
        {"AC1027", "ANSI_1252", "x\\U+4E2D", "x中"},
        {"AC1015", "ANSI_1252", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
        // Escapes of control characters or of half a pair, and broken ones, stay as they are.
        {"AC1015", "ANSI_1252", "a\\U+000Ab", "a\\U+000Ab"},
        {"AC1015", "ANSI_1252", "\\U+D83D.", "\\U+D83D."},
        {"AC1015", "ANSI_1252", "\\U+12G4 \\u+00C9 \\U+00C", "\\U+12G4 \\u+00C9 \\U+00C"},
        // A code page this host does not know leaves the texts as they are.
        {"AC1015", "ANSI_1200", "plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(textRead(c.version, c.codePage, c.value), c.read);
    }
}

/* A DXF file of the records (groups one a line: code, value), with the tables and blocks. */
std::string dxfOfRecords(const std::string& tables, const std::string& entities) {
    return "0\nSECTION\n2\nTABLES\n" + tables +
           "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

std::string recordPointText(const AcGePoint3d& point) {
    char text[100];
    std::snprintf(text, sizeof text, "(%g,%g,%g)", point.x, point.y, point.z);
    return text;
}

/* The entities of model space: class, layer, linetype and what tells each apart. */
std::string modelSpaceText(AcDbDatabase* db) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return "no model space";
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    std::string text;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        TCHAR* layer = entity->layer();
        TCHAR* linetype = entity->linetype();
        text += ov::os::toDisk(entity->isA()->name()) + " " + ov::os::toDisk(layer) + " " +
                ov::os::toDisk(linetype);
        free(layer);
        free(linetype);
        if (auto* line = AcDbLine::cast(entity))
            text += " " + recordPointText(line->startPoint()) + recordPointText(line->endPoint());
        else if (auto* circle = AcDbCircle::cast(entity))
            text +=
                " " + recordPointText(circle->center()) + " r=" + std::to_string(circle->radius());
        else if (auto* words = AcDbText::cast(entity)) {
            TCHAR* string = words->textString(); // the caller's to free
            text += " " + recordPointText(words->position()) + " " + ov::os::toDisk(string);
            free(string);
        } else if (auto* reference = AcDbBlockReference::cast(entity))
            text += " " + recordPointText(reference->position());
        else if (auto* polyline = AcDb2dPolyline::cast(entity))
            text += " vertices=" + std::to_string(polyline->numVerts());
        entity->close();
        text += "\n";
    }
    return text;
}

/* Records in the orders and forms other writers give them open to the right entities; an
 * unreadable record is kept (a polyline with its vertices) or left out, and the rest reads. */
TEST_F(DbTest, RecordsOfOtherWritersReadByTheirGroupCodes) {
    const std::string vertex = "0\nVERTEX\n8\nL\n10\n1\n20\n2\n30\n0\n";
    const struct {
        const char* name;
        std::string tables;
        std::string entities;
        const char* expected;
    } cases[] = {
        {"polyline with groups at their defaults", "",
         "0\nPOLYLINE\n8\nL\n66\n1\n10\n0\n20\n0\n30\n0\n39\n0\n40\n0\n41\n0\n70\n0\n71\n0\n72\n0\n"
         "73\n0\n74\n0\n" +
             vertex + vertex + "0\nSEQEND\n8\nL\n",
         "AcDb2dPolyline L ByLayer vertices=2\n"},
        {"insert of one column and one row", "",
         "0\nINSERT\n8\nL\n2\nB\n10\n5\n20\n6\n30\n0\n70\n1\n71\n1\n",
         "AcDbBlockReference L ByLayer (5,6,0)\n"},
        {"layer after the subclass marker", "",
         "0\nLINE\n5\n30\n100\nAcDbEntity\n100\nAcDbLine\n8\nL\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n"
         "31\n0\n0\nCIRCLE\n5\n31\n100\nAcDbEntity\n100\nAcDbCircle\n8\nL\n10\n1\n20\n2\n30\n0\n40"
         "\n"
         "2\n0\nTEXT\n5\n32\n100\nAcDbEntity\n100\nAcDbText\n8\nL\n10\n1\n20\n2\n30\n0\n40\n1\n1\nH"
         "i\n"
         "100\nAcDbText\n0\nPOLYLINE\n5\n33\n100\nAcDbEntity\n100\nAcDb2dPolyline\n8\nL\n66\n1\n10"
         "\n0\n"
         "20\n0\n30\n0\n0\nVERTEX\n5\n34\n100\nAcDbEntity\n8\nL\n100\nAcDbVertex\n100\nAcDb2dVertex"
         "\n"
         "10\n1\n20\n1\n30\n0\n0\nSEQEND\n5\n35\n100\nAcDbEntity\n8\nL\n",
         "AcDbLine L ByLayer (1,2,0)(3,4,0)\nAcDbCircle L ByLayer (1,2,0) r=2.000000\n"
         "AcDbText L ByLayer (1,2,0) Hi\nAcDb2dPolyline L ByLayer vertices=1\n"},
        {"layer before the entity marker, or no entity marker", "",
         "0\nLINE\n5\n30\n8\nL\n100\nAcDbEntity\n100\nAcDbLine\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n"
         "31\n0\n0\nLINE\n5\n31\n8\nL\n100\nAcDbLine\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n",
         "AcDbLine L ByLayer (1,2,0)(3,4,0)\nAcDbLine L ByLayer (1,2,0)(3,4,0)\n"},
        {"old linetype with its flags before its name, old text with its layer last",
         "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n72\n65\n70\n0\n2\nDASHED\n3\n__ "
         "__\n73\n2\n40\n0.75\n"
         "49\n0.5\n49\n-0.25\n0\nENDTAB\n",
         "0\nTEXT\n6\nDASHED\n10\n1\n20\n2\n30\n0\n40\n1\n1\nHi\n8\nL\n",
         "AcDbText L DASHED (1,2,0) Hi\n"},
        {"every x, then every y", "",
         "0\nLINE\n8\nL\n6\nCONTINUOUS\n10\n0.125\n11\n0.875\n20\n1.0\n21\n1."
         "5\n30\n0\n31\n0\n62\n5\n",
         "AcDbLine L Continuous (0.125,1,0)(0.875,1.5,0)\n"},
        {"elevation, every x, then every y, one z", "",
         "0\nLINE\n8\nL\n38\n7\n10\n0.125\n11\n0.875\n20\n1.0\n21\n1.5\n31\n3\n",
         "AcDbLine L ByLayer (0.125,1,7)(0.875,1.5,3)\n"},
        {"polyline without SEQEND, vertex without polyline", "",
         "0\nPOLYLINE\n8\nL\n66\n1\n70\n0\n10\n0\n20\n0\n30\n0\n" + vertex + vertex +
             "0\nLINE\n8\nL\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n" + vertex,
         "AcDb2dPolyline L ByLayer vertices=2\nAcDbLine L ByLayer (1,2,0)(3,4,0)\n"},
        {"polyline kept as it is", "",
         "0\nPOLYLINE\n5\n40\n102\n{OV_APP\n1\nkept\n102\n}\n100\nAcDbEntity\n8\nL\n"
         "100\nAcDb2dPolyline\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n0\nVERTEX\n5\n41\n330\n40\n"
         "100\nAcDbEntity\n8\nL\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n1\n20\n2\n30\n0\n"
         "0\nVERTEX\n5\n42\n330\n40\n100\nAcDbEntity\n8\nL\n100\nAcDbVertex\n100\nAcDb2dVertex\n"
         "10\n3\n20\n4\n30\n0\n0\nSEQEND\n5\n43\n330\n40\n100\nAcDbEntity\n8\nL\n"
         "0\nLINE\n8\nL\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
         // The same in the form of files before release 13 (a zero normal refused).
         "0\nPOLYLINE\n8\nL\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n210\n0\n220\n0\n230\n0\n" +
             vertex + "0\nVERTEX\n8\nL\n10\n3\n20\n4\n30\n0\n0\nSEQEND\n8\nL\n",
         "AcDbProxyEntity L ByLayer\nAcDbLine L ByLayer (1,2,0)(3,4,0)\nAcDbProxyEntity L "
         "ByLayer\n"},
    };
    // The last case's drawing stays for the outside judge.
    AcDbDatabase db(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("records.dxf", dxfOfRecords(c.tables, c.entities));
        ASSERT_EQ(db.dxfIn(_T("records.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(modelSpaceText(&db), c.expected);
    }
    // The kept polyline saved back: ezdxf reads it with its vertices, and audits it clean.
    ASSERT_EQ(db.dxfOut(_T("records-saved.dxf")), Acad::eOk);
    int exitCode = -1;
    const std::string output =
        runTestScript("ezdxf_entities.py", {"--audit", "records-saved.dxf"}, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_EQ(output.find("AUDIT"), std::string::npos) << output;
    EXPECT_EQ(output, "POLYLINE AcDb2dPolyline closed=False elevation=0 (1,2,0) (3,4,0) "
                      "bulges=0,0\nLINE\nPOLYLINE AcDb2dPolyline closed=False elevation=0 "
                      "(1,2,0) (3,4,0) bulges=0,0\n");
}

} // namespace
