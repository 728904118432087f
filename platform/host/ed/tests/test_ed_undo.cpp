/* Tests of undo (operations, marks, groups, back), the editor reactors and the database
 * reactors, with commands that draw, move and erase lines. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ed_test_print.h"
#include "db_database.h"
#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

AcDbObjectId lastLine;

// DRAWLINE: a line from the point asked for to 10 units right of it.
void drawLine() {
    ads_point p;
    if (acedGetPoint(nullptr, _T("From: "), p) != RTNORM)
        return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return;
    auto* line = new AcDbLine(AcGePoint3d(p[0], p[1], 0), AcGePoint3d(p[0] + 10, p[1], 0));
    space->appendAcDbEntity(lastLine, line);
    line->close();
    space->close();
}

// Opens a line, changes it and closes it.
template <class Change> void changeLine(AcDbObjectId id, Change change) {
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite, true), Acad::eOk);
    change(line);
    line->close();
}

AcDbObjectId target;

/* REPLACE: a new line 100 units above the target takes the target's identity, its extended
 * data with it, and the target's own line, under the new line's identity now, is erased. */
void replace() {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, target, AcDb::kForWrite) != Acad::eOk)
        return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId made;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) == Acad::eOk) {
        auto* above = new AcDbLine(line->startPoint() + AcGeVector3d(0, 100, 0),
                                   line->endPoint() + AcGeVector3d(0, 100, 0));
        space->appendAcDbEntity(made, above);
        above->close();
        space->close();
    }
    if (!made.isNull() && line->swapIdWith(made, true, true) == Acad::eOk)
        line->erase();
    line->close();
}

// IDLE changes nothing; PASS changes nothing and is no step of undo, as a save.
void idle() {}

void pass() {
    hosted::noStepOfUndo();
}

// LIFT: moves the target line 5 up; SCRAP: erases it.
void lift() {
    changeLine(target, [](AcDbLine* line) {
        line->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0)));
    });
}

void scrap() {
    changeLine(target, [](AcDbLine* line) { line->erase(); });
}

/* STAMP keeps a count as a program keeps its drawing data: the record INFO of the dictionary
 * APP of the named-object dictionary is replaced by a new record of the next count while the
 * database records no undo. With stampOther set it first writes the record OTHER, with undo
 * (making APP when it is missing). */
int stampCount = 0;
bool stampOther = false;

void putRecord(const TCHAR* key, int value) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* root = nullptr;
    ASSERT_EQ(acdbOpenObject(root, db->namedObjectsDictionaryId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    AcDbDictionary* app = nullptr;
    if (root->getAt(_T("APP"), id) == Acad::eOk) {
        acdbOpenObject(app, id, AcDb::kForWrite);
    } else {
        app = new AcDbDictionary;
        root->setAt(_T("APP"), app, id);
    }
    root->close();
    ASSERT_NE(app, nullptr);
    auto* record = new AcDbXrecord;
    app->setAt(key, record, id);
    resbuf* chain = acutBuildList(AcDb::kDxfInt32, value, 0);
    record->setFromRbChain(*chain);
    acutRelRb(chain);
    record->close();
    app->close();
}

void stamp() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (stampOther)
        putRecord(_T("OTHER"), 0);
    db->disableUndoRecording(true);
    putRecord(_T("INFO"), ++stampCount);
    db->disableUndoRecording(false);
}

// "INFO=n OTHER=n" of the records APP holds ("-" for one missing).
std::string stamps() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::string out;
    for (const TCHAR* key : {_T("INFO"), _T("OTHER")}) {
        std::string value = "-";
        AcDbDictionary* root = nullptr;
        AcDbDictionary* app = nullptr;
        AcDbXrecord* record = nullptr;
        AcDbObjectId id;
        if (acdbOpenObject(root, db->namedObjectsDictionaryId(), AcDb::kForRead) == Acad::eOk) {
            if (root->getAt(_T("APP"), id) == Acad::eOk &&
                acdbOpenObject(app, id, AcDb::kForRead) == Acad::eOk) {
                resbuf* chain = nullptr;
                if (app->getAt(key, id) == Acad::eOk &&
                    acdbOpenObject(record, id, AcDb::kForRead) == Acad::eOk) {
                    if (record->rbChain(&chain) == Acad::eOk && chain)
                        value = std::to_string(chain->resval.rlong);
                    acutRelRb(chain);
                    record->close();
                }
                app->close();
            }
            root->close();
        }
        out += (out.empty() ? "" : " ") + ov::os::toDisk(key) + "=" + value;
    }
    return out;
}

/* TICK and NOTE keep their entries in one record, LEDGER of the named-object dictionary, as
 * name and value texts, a new entry after the others: TICK counts up its entry while the
 * database records no undo, NOTE sets its entry to the text asked for, with undo ("-" takes
 * it out). Both write the record in place; TICK makes it when it is missing. */
typedef std::vector<std::pair<std::basic_string<TCHAR>, std::basic_string<TCHAR>>> Ledger;

AcDbXrecord* openLedger(AcDb::OpenMode mode) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* root = nullptr;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(root, db->namedObjectsDictionaryId(), AcDb::kForRead) != Acad::eOk)
        return nullptr;
    if (root->getAt(_T("LEDGER"), object, mode) != Acad::eOk && mode == AcDb::kForWrite &&
        root->upgradeOpen() == Acad::eOk) {
        AcDbObjectId id;
        object = new AcDbXrecord;
        root->setAt(_T("LEDGER"), object, id);
    }
    root->close();
    return AcDbXrecord::cast(object);
}

Ledger readLedger() {
    Ledger entries;
    AcDbXrecord* record = openLedger(AcDb::kForRead);
    resbuf* chain = nullptr;
    if (record == nullptr)
        return entries;
    record->rbChain(&chain);
    record->close();
    for (const resbuf* item = chain; item && item->rbnext; item = item->rbnext->rbnext)
        entries.emplace_back(item->resval.rstring, item->rbnext->resval.rstring);
    acutRelRb(chain);
    return entries;
}

void writeLedger(const TCHAR* name, const std::basic_string<TCHAR>& value) {
    Ledger entries = readLedger();
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [name](const auto& each) { return each.first == name; });
    if (entry == entries.end())
        entry = entries.insert(entries.end(), {name, value});
    entry->second = value;
    if (value == _T("-"))
        entries.erase(entry);
    resbuf* chain = nullptr;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        for (const auto* text : {&it->second, &it->first}) {
            resbuf* item = acutBuildList(AcDb::kDxfText, text->c_str(), 0);
            item->rbnext = chain;
            chain = item;
        }
    AcDbXrecord* record = openLedger(AcDb::kForWrite);
    ASSERT_NE(record, nullptr);
    if (chain != nullptr)
        record->setFromRbChain(*chain);
    record->close();
    acutRelRb(chain);
}

void tick() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    int count = 0;
    for (const auto& entry : readLedger())
        if (entry.first == _T("TICK"))
            count = std::stoi(entry.second);
    db->disableUndoRecording(true);
    writeLedger(_T("TICK"), ov::os::fromDisk(std::to_string(count + 1)));
    db->disableUndoRecording(false);
}

void note() {
    TCHAR text[64] = {0};
    if (acedGetString(0, _T("Note: "), text, 64) == RTNORM)
        writeLedger(_T("NOTE"), text);
}

// "TICK=n NOTE=text" as the ledger holds its entries.
std::string ledger() {
    std::string out;
    for (const auto& entry : readLedger())
        out += (out.empty() ? "" : " ") + ov::os::toDisk(entry.first) + "=" +
               ov::os::toDisk(entry.second);
    return out;
}

struct Events : AcEditorReactor, AcDbDatabaseReactor {
    std::vector<std::string> seen;
    void commandWillStart(const TCHAR* name) override { add("start", name); }
    void commandEnded(const TCHAR* name) override { add("end", name); }
    void commandCancelled(const TCHAR* name) override { add("cancel", name); }
    void unknownCommand(const TCHAR* name, AcDbVoidPtrArray*) override { add("unknown", name); }
    void sysVarChanged(const TCHAR* name, Adesk::Boolean ok) override {
        add(ok ? "set" : "refused", name);
    }
    void objectAppended(const AcDbDatabase*, const AcDbObject* object) override {
        add("appended", object->isA()->name());
    }
    void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* object) override {
        add("opening", object->isA()->name());
    }
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
        add("modified", object->isA()->name());
    }
    void objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) override {
        add(erased ? "erased" : "unerased", object->isA()->name());
    }
    void goodbye(const AcDbDatabase*) override { seen.push_back("goodbye"); }
    void add(const char* what, const TCHAR* name) {
        seen.push_back(std::string(what) + " " + ov::os::toDisk(name));
    }
};

struct Undoing : ::testing::Test {
    void SetUp() override {
        ovrx_setPrinter(quiet);
        hosted::resetSystemVariables();
        hosted::clearInput();
        hosted::resetUndo();
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("DRAWLINE"), _T("DRAWLINE"), 0, drawLine);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("LIFT"), _T("LIFT"), 0, lift);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("SCRAP"), _T("SCRAP"), 0, scrap);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("STAMP"), _T("STAMP"), 0, stamp);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("TICK"), _T("TICK"), 0, tick);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("NOTE"), _T("NOTE"), 0, note);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("REPLACE"), _T("REPLACE"), 0, replace);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("IDLE"), _T("IDLE"), 0, idle);
        acedRegCmds()->addCommand(_T("UNDOTEST"), _T("PASS"), _T("PASS"), 0, pass);
        stampCount = 0;
    }
    void TearDown() override {
        acedRegCmds()->removeGroup(_T("UNDOTEST"));
        delete db;
        hosted::resetUndo();
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
    int run(const char* script) {
        hosted::feedInput(ov::os::fromDisk(script));
        return hosted::runCommands();
    }
    // "x,y" of the start of a line, "erased" for an erased one.
    std::string where(AcDbObjectId id) {
        AcDbLine* line = nullptr;
        if (acdbOpenObject(line, id, AcDb::kForRead, true) != Acad::eOk)
            return "gone";
        std::string out = line->isErased() ? "erased"
                                           : std::to_string(int(line->startPoint().x)) + "," +
                                                 std::to_string(int(line->startPoint().y));
        line->close();
        return out;
    }
    AcDbDatabase* db = nullptr;
};

} // namespace

TEST_F(Undoing, BackToAMarkRestoresMovedErasedAndDrawnObjects) {
    ASSERT_EQ(run("DRAWLINE 0,0\n"), RTNORM);
    AcDbObjectId first = lastLine;
    target = first;
    ASSERT_EQ(run("UNDO M\nLIFT\nDRAWLINE 0,20\nLIFT\n"), RTNORM);
    AcDbObjectId second = lastLine;
    EXPECT_EQ(where(first), "0,10");
    EXPECT_EQ(where(second), "0,20");
    // One step back: the second lift only.
    ASSERT_EQ(run("U\n"), RTNORM);
    EXPECT_EQ(where(first), "0,5");
    EXPECT_EQ(where(second), "0,20");
    ASSERT_EQ(run("SCRAP\n"), RTNORM);
    EXPECT_EQ(where(first), "erased");
    // Back to the mark: the erase, the new line and the first lift go.
    ASSERT_EQ(run("UNDO B\n"), RTNORM);
    EXPECT_EQ(where(first), "0,0");
    EXPECT_EQ(where(second), "erased");
    // Without a mark, Back undoes everything that is left; the log is then empty.
    ASSERT_EQ(run("UNDO B\n"), RTNORM);
    EXPECT_EQ(where(first), "erased");
    ASSERT_EQ(run("UNDO 3\n"), RTNORM);
    EXPECT_EQ(where(first), "erased");
}

TEST_F(Undoing, GroupsCountAsOneAndControlNoneRecordsNothing) {
    ASSERT_EQ(run("DRAWLINE 0,0\n"), RTNORM);
    target = lastLine;
    ASSERT_EQ(run("UNDO BE\nLIFT\nLIFT\nUNDO E\nLIFT\n"), RTNORM);
    EXPECT_EQ(where(target), "0,15");
    ASSERT_EQ(run("UNDO 2\n"), RTNORM); // the lone lift, then the group of two
    EXPECT_EQ(where(target), "0,0");
    // Lisp at the command prompt is an operation too.
    ASSERT_EQ(run("(command \"LIFT\") (command \"LIFT\")\nU\n"), RTNORM);
    EXPECT_EQ(where(target), "0,5");
    ASSERT_EQ(run("UNDO C N\nLIFT\n"), RTNORM);
    resbuf control{};
    acedGetVar(_T("UNDOCTL"), &control);
    EXPECT_EQ(control.resval.rint, 0);
    ASSERT_EQ(run("UNDO A\nU\n"), RTNORM); // nothing was recorded while undo was off
    EXPECT_EQ(where(target), "0,10");
    // Recording switched off in the database: the change is not recorded either.
    db->disableUndoRecording(true);
    ASSERT_EQ(run("LIFT\n"), RTNORM);
    db->disableUndoRecording(false);
    ASSERT_EQ(run("U\n"), RTNORM);
    EXPECT_EQ(where(target), "0,15");
}

TEST_F(Undoing, RedoGivesBackWhatUndoTookUntilTheNextChange) {
    ASSERT_EQ(run("DRAWLINE 0,0\n"), RTNORM);
    target = lastLine;
    ASSERT_EQ(run("LIFT\nLIFT\n"), RTNORM);
    const struct {
        const char* script;
        const char* where;
    } steps[] = {
        {"UNDO 2\n", "0,0"},
        {"REDO\n", "0,10"}, // both operations the undo took
        {"REDO\n", "0,10"}, // nothing left to redo
        {"U\nU\nU\n", "erased"},
        {"MREDO 1\n", "0,0"},
        {"(princ)\nMREDO All\n", "0,10"}, // a command that changes nothing keeps the redo
        {"U\nLIFT\nREDO\n", "0,10"},      // a change clears it
        {"UNDO M\nLIFT\nUNDO B\n", "0,10"},
        {"REDO\nLIFT\n", "0,20"},
        {"UNDO B\n", "0,10"}, // the redo gave the mark back too
        {"U\nMREDO L\n", "0,10"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        ASSERT_EQ(run(step.script), RTNORM);
        EXPECT_EQ(where(target), step.where);
    }
}

/* What a command writes while the database records no undo stays as written, however many
 * commands are undone or redone: U neither erases nor replaces the record, and a dictionary
 * given back keeps the entry for it, whether the command made the dictionary, left it to the
 * write without undo, or changed it with undo before; the rest of the command is undone, and
 * REDO gives it back. */
TEST_F(Undoing, WhatIsWrittenWithoutUndoStaysAsWritten) {
    const struct {
        bool other;
        const char* script;
        const char* stamps;
    } steps[] = {
        {true, "STAMP\n", "INFO=1 OTHER=0"},     // APP made with undo, INFO without
        {true, "U\n", "INFO=1 OTHER=-"},         // OTHER goes, APP and INFO stay
        {false, "STAMP\nU\n", "INFO=2 OTHER=-"}, // INFO replaced without undo alone
        {true, "STAMP\nU\n", "INFO=3 OTHER=-"},  // APP changed with undo, then INFO without
        {true, "REDO\n", "INFO=3 OTHER=0"},
        // Each undo of two stamps leaves the record the later one wrote, and so does REDO.
        {true, "STAMP\nSTAMP\nU\nU\n", "INFO=5 OTHER=0"},
        {true, "REDO\nREDO\n", "INFO=5 OTHER=0"},
        {true, "UNDO\nMark\nSTAMP\nSTAMP\nUNDO\nBack\n", "INFO=7 OTHER=0"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        stampOther = step.other;
        ASSERT_EQ(run(step.script), RTNORM);
        EXPECT_EQ(stamps(), step.stamps);
    }
}

/* A record written in place while the database records no undo, between steps that write it
 * with undo: each U files the record back as the step found it, and makes again what the
 * writes without undo since changed in it, no more: the note goes back to the text before or
 * out, the count stays. A command that only wrote without undo is a step that takes nothing
 * back; REDO gives a note back with the count of now. */
TEST_F(Undoing, ARecordKeepsOnlyWhatWasWrittenWithoutUndo) {
    const struct {
        const char* script;
        const char* ledger;
    } steps[] = {
        {"TICK\nNOTE a\nTICK\nNOTE b\nTICK\n", "TICK=3 NOTE=b"},
        {"U\n", "TICK=3 NOTE=b"},
        {"U\n", "TICK=3 NOTE=a"},
        {"U\nU\n", "TICK=3"},
        {"REDO\n", "TICK=3 NOTE=a"},
        {"TICK\nNOTE -\nTICK\n", "TICK=5"},
        {"U\nU\n", "TICK=5 NOTE=a"},
        {"U\nU\n", "TICK=5"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        ASSERT_EQ(run(step.script), RTNORM);
        EXPECT_EQ(ledger(), step.ledger);
    }
}

/* U after an object took another's identity gives each its own back: the target's id holds
 * its own line again, with its extended data, where it was and not erased, and the line that
 * took its place is erased; REDO gives the target's id the line above again. */
TEST_F(Undoing, UndoGivesObjectsThatSwappedIdentitiesTheirOwnBack) {
    ASSERT_EQ(run("DRAWLINE 0,0\n"), RTNORM);
    target = lastLine;
    changeLine(target, [](AcDbLine* line) {
        acdbRegApp(_T("KEPT"));
        resbuf* data = acutBuildList(AcDb::kDxfRegAppName, _T("KEPT"), AcDb::kDxfXdInteger32, 7, 0);
        line->setXData(data);
        acutRelRb(data);
    });
    const auto kept = [this]() {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, target, AcDb::kForRead, true) != Acad::eOk)
            return std::string("gone");
        resbuf* data = object->xData(_T("KEPT"));
        object->close();
        const std::string found =
            data && data->rbnext ? std::to_string(data->rbnext->resval.rlong) : "none";
        acutRelRb(data);
        return where(target) + " " + found;
    };
    const struct {
        const char* script;
        const char* kept;
    } steps[] = {
        {"REPLACE\n", "0,100 7"},
        {"U\n", "0,0 7"},
        {"REDO\n", "0,100 7"},
        {"U\n", "0,0 7"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        ASSERT_EQ(run(step.script), RTNORM);
        EXPECT_EQ(kept(), step.kept);
    }
    AcDbObjectIdArray ids;
    db->getAllObjectIds(ids);
    int lines = 0;
    for (int index = 0; index < ids.length(); ++index) {
        AcDbLine* line = nullptr;
        if (acdbOpenObject(line, ids[index], AcDb::kForRead) == Acad::eOk) {
            ++lines;
            line->close();
        }
    }
    EXPECT_EQ(lines, 1); // the line above erased
}

/* A command is a step of undo even when it changed nothing: U after it takes it, names it, and
 * leaves the line drawn before; a command that says it is no step (a save) leaves the log, and
 * U takes the line. */
TEST_F(Undoing, ACommandThatChangedNothingIsAStepUnlessItSaysItIsNone) {
    ovrx_setPrinter(capture);
    const struct {
        const char* script;
        const char* where;
        const char* named;
    } steps[] = {
        {"DRAWLINE 0,0\nIDLE\nU\n", "0,0", "IDLE\n"},
        {"U\n", "erased", "DRAWLINE\n"},
        {"DRAWLINE 0,0\nPASS\nU\n", "erased", "DRAWLINE\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        printed.clear();
        ASSERT_EQ(run(step.script), RTNORM);
        EXPECT_EQ(where(lastLine), step.where);
        EXPECT_NE(printed.find(step.named), std::string::npos) << printed;
    }
}

TEST_F(Undoing, EditorAndDatabaseReactorsAreTold) {
    Events events;
    acedEditor()->addReactor(&events);
    db->addReactor(&events);
    ASSERT_EQ(run("DRAWLINE 0,0\n(setvar \"LUPREC\" 3)\nNOSUCH\n"), RTERROR);
    target = lastLine;
    ASSERT_EQ(run("SCRAP\nU\nDRAWLINE\n"), RTCAN);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"start DRAWLINE",
                                                     "set LASTPOINT",
                                                     "opening AcDbBlockTableRecord",
                                                     "appended AcDbLine",
                                                     "modified AcDbBlockTableRecord",
                                                     "end DRAWLINE",
                                                     "set LUPREC",
                                                     "unknown NOSUCH",
                                                     "start SCRAP",
                                                     "opening AcDbLine",
                                                     "erased AcDbLine",
                                                     "modified AcDbLine",
                                                     "end SCRAP",
                                                     "start U",
                                                     "opening AcDbLine",
                                                     "unerased AcDbLine",
                                                     "modified AcDbLine",
                                                     "end U",
                                                     "start DRAWLINE",
                                                     "cancel DRAWLINE"}));
    acedEditor()->removeReactor(&events);
    events.seen.clear();
    delete db;
    db = nullptr;
    EXPECT_EQ(events.seen, std::vector<std::string>{"goodbye"});
}
