/* test_db_dxf_tables.cpp - what a DXF file gives of its table records, blocks, dictionaries
 * and classes comes back as read: flags the host does not model, a block's BLOCK and ENDBLK
 * groups, a dictionary's flags, records of one name (each entity and block on the record it
 * named), and the CLASSES entry of records of a class whose module is not loaded; saved
 * directly and through the drawing file, judged group by group by ezdxf, and the same file
 * when a save is opened and saved again. */
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rx_host.h"

#include "db_files.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

/* The groups as DXF text, a code and its value a pair. */
std::string groups(std::initializer_list<std::pair<int, std::string>> pairs) {
    std::string text;
    for (const auto& pair : pairs)
        text += std::to_string(pair.first) + "\n" + pair.second + "\n";
    return text;
}

/* A file of release 2000 of the sections given (their records between SECTION and ENDSEC). */
std::string tablesFile(const std::string& classes, const std::string& tables,
                       const std::string& blocks, const std::string& entities,
                       const std::string& objects = "") {
    const auto section = [](const char* name, const std::string& records) {
        return groups({{0, "SECTION"}, {2, name}}) + records + groups({{0, "ENDSEC"}});
    };
    return section("HEADER",
                   groups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "900"}})) +
           section("CLASSES", classes) + section("TABLES", tables) + section("BLOCKS", blocks) +
           section("ENTITIES", entities) + (objects.empty() ? "" : section("OBJECTS", objects)) +
           groups({{0, "EOF"}});
}

/* A table of the records. */
std::string table(const char* name, const char* handle, const std::string& records) {
    return groups({{0, "TABLE"}, {2, name}, {5, handle}, {330, "0"}, {100, "AcDbSymbolTable"}}) +
           records + groups({{0, "ENDTAB"}});
}

/* The start of a table record: its type, handle, markers and name. */
std::string record(const char* type, const char* marker, const char* handle,
                   const std::string& name) {
    return groups(
        {{0, type}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, marker}, {2, name}});
}

std::string layer(const char* handle, const std::string& name, const char* flags,
                  const char* color) {
    return record("LAYER", "AcDbLayerTableRecord", handle, name) +
           groups({{70, flags}, {62, color}, {6, "Continuous"}});
}

std::string blockRecord(const char* handle, const char* name) {
    return record("BLOCK_RECORD", "AcDbBlockTableRecord", handle, name);
}

/* A BLOCK record of the block record (owner), its entities and its ENDBLK, on layer 0 unless
 * the groups of the BLOCK's entity part say otherwise. */
std::string block(const char* handle, const char* owner, const char* name,
                  const std::string& entities, const char* endHandle,
                  const std::string& entityPart = "8\n0\n", const std::string& more = "") {
    return groups({{0, "BLOCK"}, {5, handle}, {330, owner}, {100, "AcDbEntity"}}) + entityPart +
           groups({{100, "AcDbBlockBegin"},
                   {2, name},
                   {70, "0"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {3, name},
                   {1, ""}}) +
           more + entities +
           groups({{0, "ENDBLK"}, {5, endHandle}, {330, owner}, {100, "AcDbEntity"}}) + entityPart +
           groups({{100, "AcDbBlockEnd"}});
}

/* The blocks of model and paper space, of the block records 1F and 1E. */
const std::string kSpaces =
    block("20", "1F", "*Model_Space", "", "21") + block("22", "1E", "*Paper_Space", "", "23");
const std::string kSpaceRecords =
    blockRecord("1F", "*Model_Space") + blockRecord("1E", "*Paper_Space");

std::string circle(const char* handle, const char* owner, const char* layer, const char* radius) {
    return groups({{0, "CIRCLE"},
                   {5, handle},
                   {330, owner},
                   {100, "AcDbEntity"},
                   {8, layer},
                   {100, "AcDbCircle"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {40, radius}});
}

std::string line(const char* handle, const char* layer) {
    return groups({{0, "LINE"},
                   {5, handle},
                   {330, "1F"},
                   {100, "AcDbEntity"},
                   {8, layer},
                   {100, "AcDbLine"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {11, "1"},
                   {21, "1"},
                   {31, "0"}});
}

/* Records with flag bits the host does not model (a layer frozen in new viewports, a
 * linetype, UCS and viewport flagged as referenced), a block with a description on a layer,
 * and dictionaries of hard-owned entries and of another cloning. */
std::string flagsFile() {
    const std::string tables =
        table("VPORT", "8",
              record("VPORT", "AcDbViewportTableRecord", "30", "*Active") + groups({{70, "64"},
                                                                                    {12, "5"},
                                                                                    {22, "5"},
                                                                                    {16, "0"},
                                                                                    {26, "0"},
                                                                                    {36, "1"},
                                                                                    {17, "0"},
                                                                                    {27, "0"},
                                                                                    {37, "0"},
                                                                                    {40, "10"},
                                                                                    {41, "1.5"}})) +
        table("LTYPE", "5",
              record("LTYPE", "AcDbLinetypeTableRecord", "31", "DOTS") +
                  groups({{70, "64"}, {3, "Dots"}, {72, "65"}, {73, "0"}, {40, "0"}})) +
        table("LAYER", "2", layer("10", "0", "0", "7") + layer("32", "P", "6", "1")) +
        table("UCS", "7",
              record("UCS", "AcDbUCSTableRecord", "33", "U1") + groups({{70, "64"},
                                                                        {10, "1"},
                                                                        {20, "2"},
                                                                        {30, "0"},
                                                                        {11, "1"},
                                                                        {21, "0"},
                                                                        {31, "0"},
                                                                        {12, "0"},
                                                                        {22, "1"},
                                                                        {32, "0"}})) +
        table("BLOCK_RECORD", "1", kSpaceRecords + blockRecord("34", "VALVE"));
    const std::string blocks = kSpaces + block("35", "34", "VALVE", circle("36", "34", "P", "1"),
                                               "37", "8\nP\n", groups({{4, "Valve body"}}));
    const std::string objects =
        groups({{0, "DICTIONARY"},
                {5, "C"},
                {330, "0"},
                {100, "AcDbDictionary"},
                {281, "1"},
                {3, "OV_DATA"},
                {350, "D"},
                {3, "OV_MORE"},
                {350, "F"}}) +
        groups({{0, "DICTIONARY"},
                {5, "D"},
                {330, "C"},
                {100, "AcDbDictionary"},
                {280, "1"},
                {281, "1"},
                {3, "ENTRY"},
                {360, "E"}}) +
        groups({{0, "XRECORD"}, {5, "E"}, {330, "D"}, {100, "AcDbXrecord"}, {1, "hello"}}) +
        groups({{0, "DICTIONARY"}, {5, "F"}, {330, "C"}, {100, "AcDbDictionary"}, {281, "2"}});
    return tablesFile("", tables, blocks, line("40", "P"), objects);
}

/* LAYER A, A and A_2, with a line on each name. */
std::string layersOfOneNameFile() {
    return tablesFile("",
                      table("LAYER", "2",
                            layer("10", "0", "0", "7") + layer("50", "A", "0", "1") +
                                layer("51", "A", "0", "2") + layer("52", "A_2", "0", "3")),
                      kSpaces, line("60", "A") + line("61", "A_2"));
}

/* Two block records named B, each with its BLOCK (naming it as owner) and entities, and a
 * reference to B. */
std::string blocksOfOneNameFile() {
    return tablesFile(
        "",
        table("BLOCK_RECORD", "1", kSpaceRecords + blockRecord("70", "B") + blockRecord("71", "B")),
        kSpaces + block("72", "70", "B", circle("73", "70", "0", "1"), "74") +
            block("75", "71", "B", circle("76", "71", "0", "2") + circle("77", "71", "0", "3"),
                  "78"),
        groups({{0, "INSERT"},
                {5, "79"},
                {330, "1F"},
                {100, "AcDbEntity"},
                {8, "0"},
                {100, "AcDbBlockReference"},
                {2, "B"},
                {10, "0"},
                {20, "0"},
                {30, "0"}}));
}

/* The CLASSES entry of the entity module's box class. */
const std::string kBoxClass = groups({{0, "CLASS"},
                                      {1, "OV_BOX"},
                                      {2, "OvDbBox"},
                                      {3, "OvCustDb"},
                                      {90, "1025"},
                                      {91, "1"},
                                      {280, "0"},
                                      {281, "1"}});

/* A box of the entity module (handle 80) in model space, with the groups given after its
 * class's marker. */
std::string boxRecord(std::initializer_list<std::pair<int, std::string>> own) {
    return groups({{0, "OV_BOX"},
                   {5, "80"},
                   {330, "1F"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "OvDbBox"}}) +
           groups(own);
}

/* An entity of a class of the entity module, with its CLASSES entry (the module is not
 * loaded here). */
std::string moduleEntityFile() {
    return tablesFile(kBoxClass, "", kSpaces,
                      boxRecord({{10, "1"}, {20, "2"}, {30, "3"}, {40, "5"}}));
}

/* A proxy record of the entity part's groups given, its proxy part with the class number and
 * the groups after it. */
std::string proxyRecord(const char* handle, const std::string& entityPart, const char* classNumber,
                        const std::string& after) {
    return groups({{0, "ACAD_PROXY_ENTITY"}, {5, handle}, {330, "1F"}, {100, "AcDbEntity"}}) +
           entityPart +
           groups({{100, "AcDbProxyEntity"},
                   {90, "498"},
                   {91, classNumber},
                   {161, "0"},
                   {94, "0"},
                   {95, "1"},
                   {70, "0"}}) +
           after;
}

/* A proxy entity whose class number names the CLASSES entry of a class of objects, so that it
 * is kept as read, and one whose number names the box's entry (an entity, its module not
 * loaded here), before a box. Each also gives a 91 that is no class number: the kept one in
 * its entity part and in a part after its proxy part, the other in its entity part. */
std::string keptProxyFile() {
    const std::string classes = groups({{0, "CLASS"},
                                        {1, "OV_THING"},
                                        {2, "OvDbThing"},
                                        {3, "OvCustDb"},
                                        {90, "0"},
                                        {91, "0"},
                                        {280, "0"},
                                        {281, "0"}}) +
                                kBoxClass;
    const std::string kept = proxyRecord("70", groups({{8, "0"}, {91, "501"}}), "500",
                                         groups({{100, "OvDbThingPart"}, {91, "501"}}));
    const std::string live = proxyRecord("71", groups({{8, "0"}, {91, "7"}}), "501", "");
    return tablesFile(classes, "", kSpaces, kept + live + boxRecord({{40, "5"}}));
}

/* The class number of a file's first CLASSES entry; each entry takes the next. */
const long long kFirstClassEntryNumber = 500;

/* The 91 groups of the proxy records of a DXF text, in its order, each as "part=value": the
 * marker of the part it stands in, and in the proxy's part the DXF name of the CLASSES entry
 * its number names (empty when it names none), elsewhere its number. */
std::vector<std::string> proxyNumbers(const std::string& text) {
    std::istringstream lines(text);
    std::string code, value, record, part;
    std::vector<std::string> classNames, found;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        const int number = std::stoi(code);
        if (number == 0)
            record = value;
        else if (record == "CLASS" && number == 1)
            classNames.push_back(value);
        else if (record == "ACAD_PROXY_ENTITY" && number == 100)
            part = value;
        else if (record == "ACAD_PROXY_ENTITY" && number == 91 && part == "AcDbProxyEntity") {
            const size_t index = (size_t)(std::stoll(value) - kFirstClassEntryNumber);
            found.push_back(part + "=" + (index < classNames.size() ? classNames[index] : ""));
        } else if (record == "ACAD_PROXY_ENTITY" && number == 91) {
            found.push_back(part + "=" + value);
        }
    }
    return found;
}

/* Two layers of a name as long as a name may be, and a line on it. */
std::string longNamesFile() {
    const std::string name(255, 'L');
    return tablesFile("",
                      table("LAYER", "2",
                            layer("10", "0", "0", "7") + layer("50", name, "0", "1") +
                                layer("51", name, "0", "2")),
                      kSpaces, line("60", name.c_str()));
}

std::string tableNotes;
void captureTableNotes(const TCHAR* text) {
    tableNotes += ov::os::toDisk(text);
}

/* The DXF file saved opens, and saved again is the same file. */
void expectReopenedTheSame(const SavedBack& saved) {
    ASSERT_EQ(saved.error, "");
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(ov::os::fromDisk(saved.saved).c_str()), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    const std::string twice = "again-" + saved.saved;
    ASSERT_EQ(again.dxfOut(ov::os::fromDisk(twice).c_str()), Acad::eOk);
    EXPECT_TRUE(savedText(twice) == savedText(saved.saved)) << twice;
}

/* Each file opens, saves back (directly and through the drawing file) to DXF that ezdxf
 * reads strictly with each group, record, block, dictionary flag and class entry as read, a
 * save opened and saved again is the same file, and a renamed record is noted. */
TEST_F(DbTest, TableRecordsBlocksDictionariesAndClassesComeBackAsRead) {
    const struct {
        const char* name;
        std::string file;
        std::string note; // a note the open prints; empty for none
    } cases[] = {
        {"flags.dxf", flagsFile(), ""},
        {"layers-of-one-name.dxf", layersOfOneNameFile(),
         "LAYER 51 is a second record named A: it is kept as A_3"},
        {"blocks-of-one-name.dxf", blocksOfOneNameFile(),
         "BLOCK_RECORD 71 is a second record named B: it is kept as B_2"},
        {"module-entity.dxf", moduleEntityFile(), ""},
        {"long-names.dxf", longNamesFile(), "is kept as " + std::string(253, 'L') + "_2"},
    };
    std::vector<SavedBack> saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(c.name, c.file);
        tableNotes.clear();
        ovrx_setPrinter(captureTableNotes);
        saved.push_back(openAndSave(c.name));
        ovrx_setPrinter(nullptr);
        if (!c.note.empty()) {
            EXPECT_NE(tableNotes.find(c.note), std::string::npos) << tableNotes;
        }
        saved.push_back(openAndSave(c.name, true));
        for (size_t i = saved.size() - 2; i < saved.size(); ++i)
            expectReopenedTheSame(saved[i]);
    }
    const std::vector<std::string> differences = judgeSavedBack("roundtrip_judge.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "")
            << saved[i].original << (saved[i].throughDrawing ? " through the drawing" : "");
}

/* A table, table record or object whose owner group (330) names what cannot own it, as
 * table_owners.py writes them (every kind of table naming itself, tables naming each other in
 * a cycle, a table named by a layer, a layer by another table, a linetype by itself, an object
 * by a table), opens with a note for each such owner, which is read over. Each save, directly
 * and through the drawing file, opens again and saved again is the same file; ezdxf reads it
 * strictly with every record and entity as read and no table naming an owner. */
TEST_F(DbTest, AnOwnerThatCannotOwnTheRecordIsReadOverWithANote) {
    int exitCode = -1;
    std::istringstream files(runTestScript("table_owners.py", {"--write", "."}, exitCode));
    ASSERT_EQ(exitCode, 0);
    std::vector<SavedBack> saved;
    std::string name;
    size_t owners = 0; // those the file names wrong
    while (files >> name >> owners) {
        SCOPED_TRACE(name);
        tableNotes.clear();
        ovrx_setPrinter(captureTableNotes);
        saved.push_back(openAndSave(name));
        ovrx_setPrinter(nullptr);
        size_t notes = 0;
        for (size_t at = tableNotes.find("the owner is read over"); at != std::string::npos;
             at = tableNotes.find("the owner is read over", at + 1))
            ++notes;
        EXPECT_EQ(notes, owners) << tableNotes;
        saved.push_back(openAndSave(name, true));
        for (size_t i = saved.size() - 2; i < saved.size(); ++i)
            expectReopenedTheSame(saved[i]);
    }
    ASSERT_FALSE(saved.empty());
    const std::vector<std::string> differences = judgeSavedBack("table_owners.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "")
            << saved[i].original << (saved[i].throughDrawing ? " through the drawing" : "");
}

/* A proxy record kept as read names by its class number, in a save and in that save opened and
 * saved again, the class it named in the file read, never one the save numbers in its place;
 * the second save is the first. Through the drawing file, which keeps the record but not the
 * entry its number named, it names none. A proxy read names its class likewise. The class
 * number is the 91 of the proxy's part: a 91 in another part is neither taken for it nor
 * rewritten. */
TEST_F(DbTest, KeptProxyRecordNamesItsClassThroughTwoSaves) {
    writeText("kept-proxy.dxf", keptProxyFile());
    const struct {
        bool throughDrawing;
        const char* keptNamed; // the DXF name of the class the kept proxy names in the saves
    } cases[] = {{false, "OV_THING"}, {true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throughDrawing ? "through the drawing" : "direct");
        const std::vector<std::string> expected = {
            "AcDbEntity=501", std::string("AcDbProxyEntity=") + c.keptNamed, "OvDbThingPart=501",
            "AcDbEntity=7", "AcDbProxyEntity=OV_BOX"};
        const SavedBack saved = openAndSave("kept-proxy.dxf", c.throughDrawing);
        ASSERT_EQ(saved.error, "");
        EXPECT_EQ(proxyNumbers(fileText(saved.saved)), expected);
        AcDbDatabase again(false);
        ASSERT_EQ(again.dxfIn(ov::os::fromDisk(saved.saved).c_str()), Acad::eOk);
        const std::string twice = "again-" + saved.saved;
        ASSERT_EQ(again.dxfOut(ov::os::fromDisk(twice).c_str()), Acad::eOk);
        EXPECT_EQ(proxyNumbers(fileText(twice)), expected);
        EXPECT_TRUE(savedText(twice) == savedText(saved.saved)) << twice;
    }
}

/* A STYLE table of the style Standard alone. */
const std::string kStandardStyleTable =
    "0 TABLE 2 STYLE 5 3 100 AcDbSymbolTable 70 1 "
    "0 STYLE 5 11 330 3 100 AcDbSymbolTableRecord 100 AcDbTextStyleTableRecord 2 Standard 70 0 "
    "40 0 41 1 50 0 71 0 42 2.5 3 txt 0 ENDTAB";

/* A text style or a layer an entity names that the file has no record of is added, with a
 * note, and the entity keeps the name: a kept MTEXT and a TEXT (in a file without a STYLE
 * table), and a line on a layer no LAYER record defines. ezdxf finds each record the save
 * names (its audit is clean). */
TEST_F(DbTest, ARecordAnEntityNamesThatTheFileLacksIsAddedWithANote) {
    const NamedFile cases[] = {
        {"kept_mtext_style_missing",
         release2000File(kStandardStyleTable,
                         "0 MTEXT 5 30 100 AcDbEntity 8 0 100 AcDbMText 10 0 20 0 30 0 40 2.5 "
                         "41 10 71 1 1 Hello 7 Notes")},
        {"text_style_missing_without_style_table",
         release2000File("", "0 TEXT 5 30 100 AcDbEntity 8 0 100 AcDbText 10 0 20 0 30 0 40 1 "
                             "1 abc 7 Labels 100 AcDbText")},
        {"line_layer_missing",
         release2000File(kStandardStyleTable, "0 LINE 5 30 100 AcDbEntity 8 WALLS 100 AcDbLine "
                                              "10 0 20 0 30 0 11 1 21 1 31 0")},
    };
    const char* notes[] = {"MTEXT 30 names STYLE Notes, which the file has no record of: "
                           "it is added",
                           "TEXT 30 names STYLE Labels, which the file has no record of: "
                           "it is added",
                           "LINE 30 names LAYER WALLS, which the file has no record of: "
                           "it is added"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = std::string(cases[i].name) + ".dxf";
        writeText(name, cases[i].text);
        tableNotes.clear();
        ovrx_setPrinter(captureTableNotes);
        AcDbDatabase db(false);
        EXPECT_EQ(db.dxfIn(ov::os::fromDisk(name).c_str()), Acad::eOk) << name;
        ovrx_setPrinter(nullptr);
        EXPECT_NE(tableNotes.find(notes[i]), std::string::npos) << tableNotes;
    }
    expectSavedBackAsRead(cases);
}

} // namespace
