/* test_db_dxf_corpus.cpp - DXF files another program writes (ezdxf, in every version it
 * writes and as binary DXF) open, save back as DXF, and ezdxf finds the same entities, type
 * by type, in what was saved (and audits it clean); the forms other writers use (comments,
 * CR LF, data after EOF, records without handles) open; damaged files are refused with the line and
 * the reason. */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "db_files.h"
#include "db_line.h"
#include "db_xref.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

class DxfCorpus : public DbTest {
protected:
    static void SetUpTestSuite() {
        int exitCode = -1;
        runTestScript("dxf_corpus.py", {"--write", "."}, exitCode);
        ASSERT_EQ(exitCode, 0);
    }
};

TEST_F(DxfCorpus, EveryVersionEzdxfWritesOpensAndSavesBackTheSameEntities) {
    std::vector<SavedBack> saved;
    for (const char* version :
         {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018", "R2018-binary"})
        saved.push_back(openAndSave(std::string(version) + ".dxf"));
    const std::vector<std::string> differences = judgeSavedBack("dxf_corpus.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "") << saved[i].original;
}

TEST_F(DxfCorpus, EntitiesFlaggedAsInPaperSpaceAreReadAsTheirClassesThere) {
    // ezdxf flags them (67 1); in a file before release 13 they have no owner block and the
    // vertices of a polyline carry the flag too.
    const struct {
        const char* version;
        const char* classes;
    } files[] = {
        {"R12", "AcDbLine AcDb2dPolyline "},
        {"R2010", "AcDbLine AcDb2dPolyline AcDbViewport "},
        {"R2018-binary", "AcDbLine AcDb2dPolyline AcDbViewport "},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.version);
        AcDbDatabase db(false);
        const auto name = ov::os::fromDisk(std::string(file.version) + ".dxf");
        ASSERT_EQ(db.dxfIn(name.c_str()), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* paper = nullptr;
        ASSERT_EQ(blocks->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForRead), Acad::eOk);
        blocks->close();
        const AcDbObjectIdArray ids = paper->entityIds();
        paper->close();
        std::string classes;
        for (int i = 0; i < ids.length(); ++i)
            classes += ov::os::toDisk(ids[i].objectClass()->name()) + " ";
        EXPECT_EQ(classes, file.classes);
    }
}

/* Files of release 12 name the blocks of model space and paper space $MODEL_SPACE and
 * $PAPER_SPACE: their entities are the layouts', beside those of the ENTITIES section (a point
 * flagged as in paper space there), and the drawing has no other block; a reference of such a
 * block (one with an attribute) is left out. A file of a later release reads such names as
 * blocks of their own, and references of them. */
TEST_F(DxfCorpus, Release12BlocksOfTheLayoutsAreTheLayouts) {
    const auto block = [](const char* name, const std::string& entity) {
        return std::string("  0\nBLOCK\n  8\n0\n  2\n") + name + "\n 70\n0\n 10\n0\n 20\n0\n" +
               " 30\n0\n  3\n" + name + "\n" + entity + "  0\nENDBLK\n  8\n0\n";
    };
    const std::string point = "  0\nPOINT\n  8\n0\n 10\n2\n 20\n2\n 30\n0\n";
    const std::string paperPoint = "  0\nPOINT\n  8\n0\n 67\n1\n 10\n3\n 20\n3\n 30\n0\n";
    const std::string references =
        "  0\nINSERT\n  8\n0\n 66\n1\n  2\n$MODEL_SPACE\n 10\n1\n 20\n1\n 30\n0\n"
        "  0\nATTRIB\n  8\n0\n 10\n1\n 20\n1\n 30\n0\n 40\n1\n  1\nP-1\n  2\nTAG\n 70\n0\n"
        "  0\nSEQEND\n  8\n0\n"
        "  0\nINSERT\n  8\n0\n  2\n$Paper_Space\n 10\n2\n 20\n2\n 30\n0\n";
    const std::string groups =
        "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n" +
        block("$MODEL_SPACE",
              "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n") +
        block("$Paper_Space", "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n") +
        "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + point + references + paperPoint +
        "  0\nENDSEC\n  0\nEOF\n";
    const struct {
        const char* version;
        const char* blocks;
    } cases[] = {
        {"AC1009", "*Model_Space: AcDbLine AcDbPoint\n*Paper_Space: AcDbCircle AcDbPoint\n"},
        {"AC1015", "*Model_Space: AcDbPoint AcDbBlockReference AcDbBlockReference\n"
                   "*Paper_Space: AcDbPoint\n$MODEL_SPACE: AcDbLine\n$Paper_Space: AcDbCircle\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        writeText("layout_blocks.dxf",
                  std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + c.version +
                      "\n" + groups);
        AcDbDatabase db(false);
        ASSERT_EQ(db.dxfIn(_T("layout_blocks.dxf")), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
        std::string blocks;
        const AcDbObjectIdArray ids = table->recordIds();
        for (int b = 0; b < ids.length(); ++b) {
            AcDbBlockTableRecord* record = nullptr;
            ASSERT_EQ(acdbOpenObject(record, ids[b], AcDb::kForRead), Acad::eOk);
            const TCHAR* name = nullptr;
            ASSERT_EQ(record->getName(name), Acad::eOk);
            blocks += ov::os::toDisk(name) + ":";
            const AcDbObjectIdArray entities = record->entityIds();
            record->close();
            for (int i = 0; i < entities.length(); ++i)
                blocks += " " + ov::os::toDisk(entities[i].objectClass()->name());
            blocks += "\n";
        }
        table->close();
        EXPECT_EQ(blocks, c.blocks);
    }
}

/* Linetypes keep their dash patterns, a complex one (a text between its dashes) the lengths
 * of its dashes and gaps. */
TEST_F(DxfCorpus, LinetypesKeepTheirDashes) {
    const struct {
        const char* version;
        const TCHAR* linetype;
        std::vector<double> dashes;
    } cases[] = {
        {"R12", _T("PLAIN"), {0.5, -0.25}},
        {"R2018", _T("PLAIN"), {0.5, -0.25}},
        {"R2018", _T("GAS"), {0.5, -0.2, -0.25}},
        {"R2018-binary", _T("GAS"), {0.5, -0.2, -0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + ov::os::toDisk(c.linetype));
        AcDbDatabase db(false);
        const auto name = ov::os::fromDisk(std::string(c.version) + ".dxf");
        ASSERT_EQ(db.dxfIn(name.c_str()), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        AcDbLinetypeTable* linetypes = nullptr;
        ASSERT_EQ(db.getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
        AcDbLinetypeTableRecord* record = nullptr;
        ASSERT_EQ(linetypes->getAt(c.linetype, record, AcDb::kForRead), Acad::eOk);
        linetypes->close();
        std::vector<double> dashes;
        for (int i = 0; i < record->numDashes(); ++i)
            dashes.push_back(record->dashLengthAt(i));
        record->close();
        EXPECT_EQ(dashes, c.dashes);
    }
}

std::string printed;
void captureText(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

TEST_F(DxfCorpus, EachTypeKeptAsItIsIsReportedOnce) {
    printed.clear();
    ovrx_setPrinter(captureText);
    AcDbDatabase db(false);
    const Acad::ErrorStatus status = db.dxfIn(_T("R2018.dxf"));
    ovrx_setPrinter(nullptr);
    ASSERT_EQ(status, Acad::eOk);
    const auto once = [](const std::string& line) {
        const size_t first = printed.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(printed.find(line, first + 1), std::string::npos) << line;
    };
    for (const char* type : {"LWPOLYLINE", "MTEXT", "3DFACE", "DIMENSION", "XLINE"})
        once("records of type " + std::string(type) + " are kept as they are (drawn as nothing)");
    // Objects and tables are not drawn: their notes say what is kept of them.
    once("records of type DICTIONARYVAR are kept as they are.\n");
    for (const char* table : {"STYLE", "VIEW", "DIMSTYLE"}) {
        once("table " + std::string(table) + " is kept as it is, with its records");
        EXPECT_EQ(printed.find("records of type " + std::string(table)), std::string::npos);
    }
    EXPECT_EQ(printed.find("records of type TABLE"), std::string::npos) << printed;
}

/* The ENTITIES section of a DXF text. */
std::string entitiesOf(const std::string& text) {
    const size_t start = text.find("ENTITIES\n");
    return start == std::string::npos ? ""
                                      : text.substr(start, text.find("ENDSEC\n", start) - start);
}

/* A record kept as it is whose handle is no hexadecimal number (a stray SEQEND with the
 * handle SPLINE, as the fuzz harness made it) gets a fresh handle, with a note: the save,
 * read back and saved again, writes the same entities. */
TEST_F(DxfCorpus, AKeptRecordWhoseHandleIsNoNumberGetsAFreshOne) {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    writeText(
        "bad_handle.dxf",
        fileText(std::string(source) + "/platform/host/db/tests/files/kept_record_bad_handle.dxf"));
    printed.clear();
    ovrx_setPrinter(captureText);
    const SavedBack first = openAndSave("bad_handle.dxf");
    ovrx_setPrinter(nullptr);
    ASSERT_EQ(first.error, "");
    EXPECT_NE(printed.find("SEQEND handle SPLINE is no hexadecimal number; a new one is given"),
              std::string::npos)
        << printed;
    const SavedBack second = openAndSave(first.saved);
    ASSERT_EQ(second.error, "");
    const std::string saved = fileText(first.saved);
    EXPECT_EQ(saved.find("\nSPLINE\n"), std::string::npos);
    EXPECT_NE(entitiesOf(saved).find("\nSEQEND\n"), std::string::npos);
    EXPECT_EQ(entitiesOf(saved), entitiesOf(fileText(second.saved)));
}

/* The DXF test files the judges read: those the fixture writes and those of the test files
 * folder, copied beside them; none when the folder is unknown. */
std::vector<std::string> judgedFiles() {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    if (source == nullptr)
        return {};
    const std::string folder = std::string(source) + "/platform/host/db/tests/files/";
    std::vector<std::string> names = {"R12.dxf", "R2000.dxf", "R2018.dxf", "R2018-binary.dxf",
                                      "locked.dxf"};
    for (const char* file : {"AC1003_LINE_Example.dxf", "cc_dxflib.dxf", "dxflib_R12.dxf",
                             "uncommon.dxf", "solid_acdsdata.dxf", "dxflib2_header.dxf",
                             "image_unowned_definition.dxf", "unlisted_images_plot_style.dxf"}) {
        writeText(file, fileText(folder + file));
        names.push_back(file);
    }
    return names;
}

/* Each DXF test file (a drawing whose every entity lies on a locked layer among them), saved
 * as DXF straight away and again after a trip through this host's drawing file, keeps every
 * group ezdxf reads of what it read (roundtrip_judge.py), and gives the same records with the
 * same groups both times (every group the read kept survives the drawing file), each entity
 * record with a handle (the file's own where it gave one, BLOCK and ENDBLK too), and ezdxf
 * reads both strictly with a clean audit. The save opened and saved unchanged is the same
 * file: no handle and no $HANDSEED moves. */
TEST_F(DxfCorpus, DxfThroughTheDrawingFileKeepsEveryGroupOfTheDxfSave) {
    const std::vector<std::string> names = judgedFiles();
    ASSERT_FALSE(names.empty());
    std::vector<std::string> pairs;
    std::vector<SavedBack> saves;
    for (const std::string& name : names) {
        const SavedBack straight = openAndSave(name);
        const SavedBack throughDrawing = openAndSave(name, true);
        // The judge reads the groups of the file read as text: the binary file is the text
        // one's drawing.
        if (name != "R2018-binary.dxf")
            saves.insert(saves.end(), {straight, throughDrawing});
        ASSERT_EQ(straight.error, "") << name;
        ASSERT_EQ(throughDrawing.error, "") << name;
        const SavedBack again = openAndSave(straight.saved);
        ASSERT_EQ(again.error, "") << name;
        // The same file, the dates and identifier of each save apart.
        EXPECT_TRUE(savedText(again.saved) == savedText(straight.saved)) << name;
        pairs.insert(pairs.end(), {name, straight.saved, throughDrawing.saved});
    }
    int exitCode = -1;
    const std::string differences = runTestScript("compare_saves.py", pairs, exitCode);
    EXPECT_EQ(exitCode, 0) << differences;
    // Each save holds every group of every entity, table record, block and class read.
    const std::vector<std::string> lost = judgeSavedBack("roundtrip_judge.py", saves);
    for (size_t i = 0; i < saves.size(); ++i)
        EXPECT_EQ(lost[i], "") << saves[i].original
                               << (saves[i].throughDrawing ? " through the drawing file" : "");
}

/* How a drawing is brought into a host: inserted or bound; into xref_host.dxf, or into
 * xref_taken.dxf, which holds the names binding gives first; bound there once before (the block
 * then renamed) too. */
struct Bringing {
    bool bind;
    bool taken;
    bool twice;
};

/* Attaches the drawing as the block "part" and inserts or binds it; the error, or "". */
std::string bringOnce(AcDbDatabase* host, const std::string& name, bool bind) {
    AcDbObjectId block;
    AcDbObjectIdArray blocks;
    if (acdbAttachXref(host, ov::os::fromDisk(name).c_str(), _T("part"), block) != Acad::eOk)
        return "not attached: " + ov::os::toDisk(ovdb_lastFileError());
    blocks.append(block);
    const Acad::ErrorStatus status =
        bind ? acdbBindXrefs(host, blocks, false) : ovdb_insertXrefBlock(host, block);
    return status == Acad::eOk ? "" : bind ? "not bound" : "not inserted";
}

/* A drawing brought into a host, saved as DXF under a name that says how (xref_judge.py). */
SavedBack broughtIn(const std::string& name, const Bringing& how) {
    SavedBack back;
    back.original = name;
    back.saved = std::string(how.bind ? "bound" : "inserted") + (how.taken ? "-taken" : "") +
                 (how.twice ? "-twice" : "") + "-" + name;
    AcDbDatabase host(false);
    if (host.dxfIn(how.taken ? _T("xref_taken.dxf") : _T("xref_host.dxf")) != Acad::eOk) {
        back.error = "host not read: " + ov::os::toDisk(ovdb_lastFileError());
        return back;
    }
    AcDbBlockTable* blocks = nullptr;
    AcDbBlockTableRecord* first = nullptr;
    if (how.twice && (back.error = bringOnce(&host, name, how.bind)).empty() &&
        host.getBlockTable(blocks, AcDb::kForRead) == Acad::eOk) {
        if (blocks->getAt(_T("part"), first, AcDb::kForWrite) == Acad::eOk) {
            first->setName(_T("first"));
            first->close();
        }
        blocks->close();
    }
    if (back.error.empty())
        back.error = bringOnce(&host, name, how.bind);
    if (back.error.empty() && host.dxfOut(ov::os::fromDisk(back.saved).c_str()) != Acad::eOk)
        back.error = "not saved: " + ov::os::toDisk(ovdb_lastFileError());
    return back;
}

/* Each DXF test file, and a drawing of text and dimension styles, anonymous blocks, a 3D
 * solid and a second layout, inserted as a block into a drawing holding a dimension (whose
 * picture has the same anonymous name) and attached and bound there; that drawing also inserted
 * and bound (once, and a second time) into a host that holds each name binding gives first, of
 * every kind, with entities of its own on, in and of each: the block holds every
 * entity of the drawing's model space with the layers, linetypes, styles, the bodies and the
 * dimension pictures it names (renamed as a bind renames layers, under the first number free;
 * anonymous blocks under free anonymous names), the host's entities what they named, and
 * the objects it names by handle (an image's definition that gives no owner group too, and
 * one no dictionary names as an entry of the host's image dictionary), each linetype names the
 * text style of its complex dashes and each layer the material and plot style of the keys its
 * original names (the host's; a plot style name the host lacks added to its dictionary), the
 * host's dimension keeps its own picture, no layout's block comes (release 12's
 * $MODEL_SPACE and $PAPER_SPACE among them) (xref_judge.py). */
TEST_F(DxfCorpus, InsertedAndBoundDrawingsBringEveryEntityWithWhatItNames) {
    int exitCode = -1;
    runTestScript("xref_judge.py", {"--write", "."}, exitCode);
    ASSERT_EQ(exitCode, 0);
    std::vector<std::string> names = judgedFiles();
    names.push_back("xref_part.dxf");
    std::vector<SavedBack> saves;
    for (const std::string& name : names)
        for (bool bind : {false, true})
            saves.push_back(broughtIn(name, {bind, false, false}));
    for (const Bringing& how :
         {Bringing{false, true, false}, Bringing{true, true, false}, Bringing{true, true, true}})
        saves.push_back(broughtIn("xref_part.dxf", how));
    const std::vector<std::string> differences = judgeSavedBack("xref_judge.py", saves);
    for (size_t i = 0; i < saves.size(); ++i)
        EXPECT_EQ(differences[i], "") << saves[i].saved;
}

/* Replaces every occurrence of from by to. */
std::string everywhere(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/* The text without the handle groups (5) after its header, as old writers leave them out. */
std::string withoutHandles(const std::string& text) {
    std::istringstream in(text);
    std::string code, value, out;
    bool header = true;
    while (std::getline(in, code) && std::getline(in, value)) {
        header = header && value != "ENDSEC";
        if (!header && code == "  5")
            continue;
        out += code + "\n" + value + "\n";
    }
    return out;
}

TEST_F(DxfCorpus, CommentsCarriageReturnsDataAfterTheEndAndRecordsWithoutHandlesOpen) {
    const std::string text = fileText("R2018.dxf");
    const struct {
        const char* name;
        std::string text;
    } forms[] = {
        {"comments", "999\nwritten elsewhere\n" +
                         everywhere(text, "  0\nENDSEC\n", "999\nnote\n  0\nENDSEC\n")},
        {"crlf", everywhere(text, "\n", "\r\n")},
        {"after-eof", text + "trailing words\nof no group\n\x01\x02"},
        {"no-handles", withoutHandles(fileText("R12.dxf"))},
    };
    std::vector<SavedBack> saved;
    for (const auto& form : forms) {
        const std::string name = std::string(form.name) + ".dxf";
        writeText(name, form.text);
        saved.push_back(openAndSave(name));
    }
    const std::vector<std::string> differences = judgeSavedBack("dxf_corpus.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "") << saved[i].original;
}

TEST_F(DxfCorpus, DamagedFilesAreRefusedWithTheLineAndTheReason) {
    const std::string text = fileText("R2018.dxf");
    const size_t entities = text.find("ENTITIES");
    // The VIEW table, which this host keeps as it is, without its ENDTAB: the next table
    // must not be taken in as one of its records.
    std::string unendedTable = text;
    const size_t viewEnd = unendedTable.find("  0\nENDTAB\n", unendedTable.find("  2\nVIEW\n"));
    unendedTable.erase(viewEnd, std::string("  0\nENDTAB\n").size());
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } damages[] = {
        {"cut", text.substr(0, text.find("\n  0\n", entities + 2000) + 1),
         "the file ends inside a section"},
        {"not dxf", "PK\x03\x04 some archive\n", "line 1: not a DXF file"},
        {"unbalanced",
         everywhere(text, "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n",
                    "  0\nSECTION\n  2\nENTITIES\n"),
         "section without its ENDSEC"},
        {"odd lines", text.substr(0, text.rfind("EOF")), "the file ends after a group code"},
        {"unended table", unendedTable, "table without its ENDTAB"},
        {"paper-space flag not 0 or 1",
         everywhere(text, "AcDbEntity\n 67\n1\n", "AcDbEntity\n 67\n2\n"), "bad value of group 67"},
        {"table among entities",
         everywhere(text, "  2\nENTITIES\n", "  2\nENTITIES\n  0\nTABLE\n  2\nLTYPE\n"),
         "TABLE outside the TABLES section"},
        // A block whose name no block record may have (a "*" inside it) cannot make its
        // record; made nameless, it would be written as a record that does not read back.
        {"block name not allowed",
         everywhere(text, "  2\nBLOCKS\n", "  2\nBLOCKS\n  0\nBLOCK\n  2\nUCS*X\n  0\nENDBLK\n"),
         "block name UCS*X not allowed"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        writeText("damaged.dxf", damage.text);
        AcDbDatabase db(false);
        EXPECT_NE(db.dxfIn(_T("damaged.dxf")), Acad::eOk);
        const std::string message = ov::os::toDisk(ovdb_lastFileError());
        EXPECT_NE(message.find(", line "), std::string::npos) << message;
        EXPECT_NE(message.find(damage.message), std::string::npos) << message;
    }
}

/* A file of release 12 of one LINE from (x, 2, 0), whose first code line (line 11) is the form
 * given, after a comment group whose text is the padding. */
std::string lineFileWithCode(const std::string& padding, const std::string& form,
                             const std::string& x = "1.5") {
    return "999\n" + padding + "\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n" + form + "\n" +
           x + "\n 20\n2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n";
}

/* "read" when the one line of the file's model space starts at (x, 2, 0), else what was read
 * or why the file did not read. */
std::string lineStartRead(const std::string& text, double x = 1.5) {
    writeText("code.dxf", text);
    AcDbDatabase db(false);
    if (db.dxfIn(_T("code.dxf")) != Acad::eOk)
        return ov::os::toDisk(ovdb_lastFileError());
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return "no model space";
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    AcDbLine* line = nullptr;
    if (ids.length() != 1 || acdbOpenObject(line, ids[0], AcDb::kForRead) != Acad::eOk)
        return "no line";
    const AcGePoint3d start = line->startPoint();
    line->close();
    char read[64];
    std::snprintf(read, sizeof read, "start x %.17g", start.x);
    return start.x == x && start.y == 2 && start.z == 0 ? "read" : read;
}

class DxfCodeLines : public DbTest {};

TEST_F(DxfCodeLines, CodesAreReadInTheFormsWritersUseAndOtherLinesAreRefusedAtTheirLine) {
    // Blanks around a code, a plus sign, leading zeros and a carriage return are read; anything
    // else on a code line, or a code out of -5 to 1071, is a bad group code at that line.
    const struct {
        const char* form;
        bool read;
    } forms[] = {
        {" 10", true},
        {"10", true},
        {"+10", true},
        {" 010 ", true},
        {"\t10\t", true},
        {" +10 ", true},
        {"10\r", true},
        {"00000000000000000010", true},
        {"1e1", false},
        {"10x", false},
        {"", false},
        {" ", false},
        {"+", false},
        {"-", false},
        {"+ 10", false},
        {"1 0", false},
        {"0x0A", false},
        {"1072", false},
        {"-6", false},
        {"10\r\r", false},
        {"99999999999999999999", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        const std::string read = lineStartRead(lineFileWithCode("", form.form));
        if (form.read)
            EXPECT_EQ(read, "read");
        else
            EXPECT_NE(read.find(", line 11: bad group code"), std::string::npos) << read;
    }
    // The file is read in pieces of 64 KiB: a code line cut between two pieces reads as one.
    const size_t kPiece = 1 << 16;
    const std::string unpadded = lineFileWithCode("", " 10");
    const size_t codeAt = unpadded.find("\n 10\n") + 1;
    for (size_t cut = 0; cut < 5; ++cut) {
        SCOPED_TRACE(cut);
        const std::string padding(kPiece - cut - codeAt, 'x');
        EXPECT_EQ(lineStartRead(lineFileWithCode(padding, " 10")), "read");
        const std::string refused = lineStartRead(lineFileWithCode(padding, " 1 0"));
        EXPECT_NE(refused.find(", line 11: bad group code"), std::string::npos) << refused;
    }
}

TEST_F(DxfCodeLines, RealsReadAsTheNearestDoubleInEveryForm) {
    // Blanks around it and a plus sign allowed, the rest as the C library reads it.
    // (0.3, 2.675 and 4.35 are not their digits times a power of a tenth.)
    const char* forms[] = {"0.1",
                           "0.3",
                           "2.675",
                           "4.35",
                           "-0",
                           "1.",
                           ".5",
                           "-.5",
                           "+2.5",
                           " 2.5\t",
                           "1e5",
                           "-2.5E-3",
                           "0.30000000000000004",
                           "000.000000000000001",
                           "123456789012345",
                           "1234567890123456",
                           "9007199254740993",
                           "98765.4321012345",
                           "-0.000001234567890123"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        std::string plain = form;
        plain.erase(0, plain.find_first_not_of(" \t+"));
        EXPECT_EQ(
            lineStartRead(lineFileWithCode("", " 10", form), std::strtod(plain.c_str(), nullptr)),
            "read");
    }
}

TEST_F(DxfCorpus, ApplicationGroupsTheRecordCannotTakeAreKeptAndSavedBackAsTheyWere) {
    // A line whose application groups its class refuses is kept as it is: written back, it
    // must read as the same kept record again, its groups unchanged, not as a line that
    // lost them.
    const std::string line = "100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0.1\n 20\n0\n 30\n0\n"
                             " 11\n10\n 21\n0\n 31\n0\n";
    const struct {
        const char* name;
        std::string groups;
    } cases[] = {
        {"bad group among reactors", "102\n{ACAD_REACTORS\n 10\n1.5\n102\n}\n"},
        {"unknown application", "102\n{OV_APP\n  1\nkept words\n102\n}\n"},
        {"stray closing brace", "102\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("groups.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n"
                                "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n2A\n" +
                                    c.groups + line + "  0\nENDSEC\n  0\nEOF\n");
        AcDbDatabase first(false), second(false);
        ASSERT_EQ(first.dxfIn(_T("groups.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        ASSERT_EQ(first.dxfOut(_T("groups-1.dxf")), Acad::eOk);
        ASSERT_EQ(second.dxfIn(_T("groups-1.dxf")), Acad::eOk);
        ASSERT_EQ(second.dxfOut(_T("groups-2.dxf")), Acad::eOk);
        const std::string once = entitiesOf(fileText("groups-1.dxf"));
        EXPECT_NE(once.find(c.groups), std::string::npos) << once;
        EXPECT_EQ(entitiesOf(fileText("groups-2.dxf")), once);
    }
}

} // namespace
