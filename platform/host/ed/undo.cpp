/* undo.cpp - undo: the state of each database object is recorded the first time an
 * operation makes it writable (the database's write hook), objects made during an operation
 * are known by their handles, and the UNDO and U commands go back over operations, groups
 * and marks. UNDOCTL tells the control state: 1 undo on, 2 one step only, 4 auto, 8 a group
 * is open.
 *
 * Going back over an operation erases the objects it made, files each recorded object's
 * state back into it, its erased flag included, and sets back the header variables the
 * operation changed (kept aside when it began). */
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "db_database.h"
#include "db_filer.h"
#include "db_host.h"
#include "ed_api.h"
#include "ed_host.h"
#include "ed_undo.h"
#include "rx_host.h"
#include "os_module.h"
#include "ed_cmdutil.h"

using hosted::tstring;

namespace {

struct Snapshot {
    AcDbObjectId id;
    std::unique_ptr<AcDbDwgFiler> state;
    bool erased = false;
};

struct HeaderDeleter {
    void operator()(OvDbHeaderState* state) const { ovdb_freeHeaderState(state); }
};

struct Entry {
    bool mark = false;
    bool group = false;
    Adesk::UInt64 seed = 0; // objects with this handle or later were made during it
    std::vector<Snapshot> snapshots;
    std::unique_ptr<OvDbHeaderState, HeaderDeleter> header; // as it began

    bool recorded(AcDbObjectId id) const {
        for (const Snapshot& s : snapshots)
            if (s.id == id)
                return true;
        return false;
    }
};

struct Log {
    std::vector<Entry> entries;
    int current = -1; // the entry of the operation running, or -1
    bool groupOpen = false;
};

struct UndoState {
    std::map<const AcDbDatabase*, Log> logs;
    int depth = 0;
    bool restoring = false;
};

UndoState& undoState() {
    static UndoState instance;
    return instance;
}

int undoControl() {
    resbuf value{};
    acedGetVar(_T("UNDOCTL"), &value);
    return value.resval.rint;
}

void setUndoControl(int control) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = short(control);
    hosted::setSystemVariable(_T("UNDOCTL"), &value);
}

Entry newOperation(AcDbDatabase* database) {
    Entry entry;
    entry.seed = database->handseed().value();
    entry.header.reset(ovdb_saveHeaderState(database));
    return entry;
}

// Records an object's state before its first change in the running operation.
void recordObject(AcDbObject* object) {
    // Only the working drawing is undone; side databases (one being read, another drawing
    // a program writes to) are not recorded.
    AcDbDatabase* database = object->database();
    if (undoState().restoring || !database || database != hosted::workingDatabase() ||
        !(undoControl() & 1) || !database->undoRecording())
        return;
    Log& log = undoState().logs[database];
    if (log.current < 0) { // a change outside any command is an operation of its own
        log.entries.push_back(newOperation(database));
        log.current = int(log.entries.size()) - 1;
        if (object->isNewObject())
            log.entries.back().seed = object->objectHandle().value();
    }
    Entry& entry = log.entries[size_t(log.current)];
    if (object->objectHandle().value() >= entry.seed || entry.recorded(object->objectId()))
        return;
    Snapshot snapshot;
    snapshot.id = object->objectId();
    snapshot.erased = object->isErased();
    snapshot.state.reset(new AcDbDwgFiler(AcDb::kUndoFiler, database));
    if (object->dwgOutFields(snapshot.state.get()) == Acad::eOk)
        entry.snapshots.push_back(std::move(snapshot));
}

class Restoring {
public:
    Restoring() { undoState().restoring = true; }
    ~Restoring() { undoState().restoring = false; }
};

// Goes back over one operation of the database.
void undoEntry(AcDbDatabase* database, Entry& entry) {
    Restoring scope;
    AcDbObjectIdArray ids;
    database->getAllObjectIds(ids);
    for (int i = ids.length() - 1; i >= 0; --i) {
        if (ids[i].handle().value() < entry.seed)
            continue;
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, ids[i], AcDb::kForWrite) == Acad::eOk) {
            object->erase();
            object->close();
        }
    }
    for (auto it = entry.snapshots.rbegin(); it != entry.snapshots.rend(); ++it) {
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, it->id, AcDb::kForWrite, true) != Acad::eOk)
            continue;
        it->state->seek(0);
        object->dwgInFields(it->state.get());
        if (object->isErased() != it->erased)
            object->erase(it->erased);
        object->close();
    }
    ovdb_restoreHeaderState(database, entry.header.get(), true);
}

// Undoes operations from the end of the log: count of them (marks passed over), or back to
// the last mark (count -1). Answers whether a mark ended it.
bool undoBack(int count) {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return false;
    Log& log = undoState().logs[database];
    log.current = -1;
    while (!log.entries.empty() && count != 0) {
        Entry entry = std::move(log.entries.back());
        log.entries.pop_back();
        if (entry.mark) {
            if (count < 0)
                return true;
            continue;
        }
        undoEntry(database, entry);
        if (count > 0)
            --count;
    }
    log.groupOpen = false;
    return false;
}

// The running UNDO command is no operation of its own.
void leaveOperation() {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return;
    Log& log = undoState().logs[database];
    if (log.current >= 0 && size_t(log.current) + 1 == log.entries.size() &&
        log.entries.back().snapshots.empty() && !log.entries.back().group &&
        database->handseed().value() == log.entries.back().seed &&
        ovdb_restoreHeaderState(database, log.entries.back().header.get(), false) == 0)
        log.entries.pop_back();
    log.current = -1;
}

void pushEntry(bool mark, bool group) {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return;
    Entry entry = newOperation(database);
    entry.mark = mark;
    entry.group = group;
    Log& log = undoState().logs[database];
    log.entries.push_back(std::move(entry));
    log.groupOpen = group;
}

void closeGroup() {
    if (AcDbDatabase* database = hosted::workingDatabase())
        undoState().logs[database].groupOpen = false;
}

int undoControlOption(int control) {
    TCHAR option[133];
    acedInitGet(0, _T("All None One"));
    int status = acedGetKword(_T("Enter an UNDO control option [All/None/One] <All>: "), option);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    tstring chosen = status == RTNONE ? tstring(_T("All")) : tstring(option);
    if (chosen == _T("None")) {
        setUndoControl(0);
        undoState().logs.clear();
    } else if (chosen == _T("One")) {
        setUndoControl(1 | 2);
    } else {
        setUndoControl(1 | (control & 4 ? 4 : 0));
    }
    return RTNORM;
}

int undoCommand() {
    leaveOperation();
    int control = undoControl();
    if (!(control & 1))
        return undoControlOption(control);
    int steps = 1;
    acedInitGet(RSG_NOZERO | RSG_NONEG, _T("Auto Control BEgin Group End Mark Back"));
    int status = acedGetInt(
        _T("Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>: "),
        &steps);
    if (status == RTNORM || status == RTNONE) {
        undoBack(status == RTNONE ? 1 : steps);
        setUndoControl(undoControl() & ~8);
        return RTNORM;
    }
    if (status != RTKWORD)
        return RTCAN;
    TCHAR answer[133];
    acedGetInput(answer);
    tstring option = answer;
    if (option == _T("Control"))
        return undoControlOption(control);
    if (option == _T("BEgin") || option == _T("Group")) {
        if (!(control & 2)) { // an open group is ended and a new one begun
            setUndoControl(control | 8);
            pushEntry(false, true);
        }
    } else if (option == _T("End")) {
        setUndoControl(control & ~8);
        closeGroup();
    } else if (option == _T("Mark")) {
        if (!(control & 2))
            pushEntry(true, false);
    } else if (option == _T("Back")) {
        if (!undoBack(-1))
            ovrx_print(_T("Everything has been undone\n"));
        setUndoControl(undoControl() & ~8);
    } else { // Auto
        TCHAR onOff[133];
        acedInitGet(0, _T("ON OFF"));
        if (acedGetKword(_T("Enter UNDO Auto mode [ON/OFF] <ON>: "), onOff) == RTCAN)
            return RTCAN;
        setUndoControl(tstring(onOff) == _T("OFF") ? control & ~4 : control | 4);
    }
    return RTNORM;
}

int uCommand() {
    leaveOperation();
    if (undoControl() & 1)
        undoBack(1);
    return RTNORM;
}

const bool undoCommandsAdded = [] {
    hosted::addHostCommand(_T("UNDO"), undoCommand);
    hosted::addHostCommand(_T("U"), uCommand);
    return true;
}();

const ov::os::Installation writeHook([] { ovdb_setWriteHook(recordObject); },
                                     [] { ovdb_setWriteHook(nullptr); });

} // namespace

namespace hosted {

void beginOperation() {
    if (undoState().depth++ > 0)
        return;
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database || !(undoControl() & 1))
        return;
    Log& log = undoState().logs[database];
    if (log.groupOpen && !log.entries.empty() && log.entries.back().group) {
        log.current = int(log.entries.size()) - 1;
        return;
    }
    log.entries.push_back(newOperation(database));
    log.current = int(log.entries.size()) - 1;
}

void endOperation() {
    if (undoState().depth == 0 || --undoState().depth > 0)
        return;
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return;
    Log& log = undoState().logs[database];
    if (log.current < 0)
        return;
    leaveOperation();
    if (undoControl() & 2) { // one step only: the last operation
        while (log.entries.size() > 1)
            log.entries.erase(log.entries.begin());
    }
}

void forgetUndo(const AcDbDatabase* database) {
    undoState().logs.erase(database);
}

void resetUndo() {
    undoState().logs.clear();
    undoState().depth = 0;
}

} // namespace hosted
