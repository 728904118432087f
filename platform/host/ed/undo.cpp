/* undo.cpp - undo and redo: the state of each database object is recorded the first time an
 * operation makes it writable (the database's write hook), objects made during an operation
 * are known by their handles, and the UNDO and U commands go back over operations, groups
 * and marks. UNDOCTL tells the control state: 1 undo on, 2 one step only, 4 auto, 8 a group
 * is open.
 *
 * A command is a step of undo even where it changed nothing, as U and UNDO count steps; a Lisp
 * expression or a change outside commands that changed nothing leaves the log, and so does a
 * command that says it is no step (a save) when it changed nothing undo would take back.
 *
 * Going back over an operation gives the objects that swapped identities in it their own back
 * (the last swap first), erases the objects it made, files each recorded object's state back
 * into it, its erased flag included, and sets back the header variables the operation changed
 * (kept aside when it began). The state it found (of the objects it
 * restores and of those it erases, and the header) is kept with the operation, so that REDO
 * and MREDO give the operations back, until the next change clears them.
 *
 * What was written while the database recorded no undo stays as written, however many
 * operations are undone or redone and in whatever order: such an object is neither erased
 * nor filed back to a state recorded before that write, and a dictionary leading to it,
 * filed back, has the entry naming it put back. An object other than an extension record
 * that an operation made while undo was recorded goes with its undo all the same (a save
 * that gave its entries new keys meanwhile made none of it). An extension record is filed
 * back all the same, and then has the
 * changes of those writes to its chain made in it again: only what was written without undo
 * stays, not what the record held besides when it was written. So one the undone operation
 * made keeps only what those writes put in it. */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

#include "db_database.h"
#include "db_dictionary.h"
#include "db_filer.h"
#include "db_host.h"
#include "db_symtab.h"
#include "db_xref.h"
#include "ed_api.h"
#include "ed_chain_merge.h"
#include "ed_host.h"
#include "ed_undo.h"
#include "rx_host.h"
#include "os_module.h"
#include "ed_cmdutil.h"

using hosted::tstring;

namespace {

/* Counts the writes of a database's log, recorded or not, so that a state recorded before an
 * unrecorded write is told from one recorded after it. */
typedef unsigned long long WriteCount;

/* How many handles given out in one operation are looked at to tell whether it made anything
 * but what was written without undo. */
const Adesk::UInt64 kMostHandlesLookedAt = 4096;

struct Snapshot {
    AcDbObjectId id;
    std::unique_ptr<AcDbDwgFiler> state;
    bool erased = false;
    WriteCount taken = 0; // the log's write count when the state was recorded
};

struct ChainDeleter {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
typedef std::unique_ptr<resbuf, ChainDeleter> Chain;

/* A write of an extension record made while the database recorded no undo: its chain and
 * erased flag before and after it. The after state is taken once the write is over (done),
 * at the next write the log hears of or as undo or redo begins; writes of the record one
 * after the other without undo are one. */
struct KeptWrite {
    WriteCount count = 0; // the log's write count of the write
    Chain before, after;
    bool erasedBefore = false, erasedAfter = false;
    bool done = false;
};

struct HeaderDeleter {
    void operator()(OvDbHeaderState* state) const { ovdb_freeHeaderState(state); }
};

/* Two objects that swapped identities (swapIdWith): the same swap again undoes it. */
struct Swap {
    AcDbObjectId first, second;
    bool xdata = false, extDict = false;
};

struct Entry {
    bool mark = false;
    bool group = false;
    bool step = false; // a command's: a step of undo even when it changed nothing
    tstring name = hosted::kGroupOperation; // as U, UNDO and REDO name it
    Adesk::UInt64 seed = 0;                 // objects with this handle or later were made during it
    std::vector<Snapshot> snapshots;        // in the order recorded
    std::unordered_set<std::intptr_t> recordedKeys;         // their ids' keys, to look up
    std::vector<Swap> swaps;                                // in the order made
    std::unique_ptr<OvDbHeaderState, HeaderDeleter> header; // as it began

    // Whether the object's state is recorded in the operation: one look-up, so recording an
    // operation stays linear in the objects it writes.
    bool recorded(AcDbObjectId id) const { return recordedKeys.count(id.asOldId()) != 0; }
    void record(Snapshot snapshot) {
        recordedKeys.insert(snapshot.id.asOldId());
        snapshots.push_back(std::move(snapshot));
    }
};

/* An operation an undo went back over: the entry as it was in the log, and the state the
 * undo found, which a redo files back. */
struct Undone {
    Entry entry;
    std::vector<Snapshot> after; // none for a mark
    std::unique_ptr<OvDbHeaderState, HeaderDeleter> header;
    Adesk::UInt64 seed = 0; // the seed of new handles its undo found
    int command = 0;        // the undo command that took it
};

struct Log {
    std::vector<Entry> entries;
    std::vector<Undone> undone; // the last one undone at the end
    int undoCommands = 0;       // numbers the undo commands, for REDO to take one back whole
    int current = -1;           // the entry of the operation running, or -1
    bool groupOpen = false;
    WriteCount writes = 0;
    // The objects written while the database recorded no undo, each with the write count of
    // its last such write: no undo or redo takes that write back.
    std::map<AcDbObjectId, WriteCount> unrecorded;
    // Those of them made while the database recorded no undo.
    std::set<AcDbObjectId> madeUnrecorded;
    // Those writes of extension records, in the order made, and the records whose last such
    // write is not done yet.
    std::map<AcDbObjectId, std::vector<KeptWrite>> keptWrites;
    std::vector<AcDbObjectId> unfinished;

    bool keeps(AcDbObjectId id) const { return unrecorded.count(id) != 0; }
    // Whether an undo of the entry leaves the object as written without undo: one the entry
    // did not make, one made while no undo was recorded, or an extension record (which then
    // keeps what those writes put in it). Any other object the entry made with undo goes with
    // its undo, whatever was written to it since without undo (a save's new keys).
    bool keepsThrough(const Entry& entry, AcDbObjectId id) const {
        return keeps(id) && (id.handle().value() < entry.seed || madeUnrecorded.count(id) != 0 ||
                             keptWrites.count(id) != 0);
    }
    // Whether an unrecorded write came after the state was recorded.
    bool writtenSince(const Snapshot& snapshot) const {
        const auto found = unrecorded.find(snapshot.id);
        return found != unrecorded.end() && found->second > snapshot.taken;
    }
    // Whether every unrecorded write of an object since a write count is an extension
    // record's write that can be made again in a state of it.
    bool writesKept(AcDbObjectId id, WriteCount since) const {
        const auto found = keptWrites.find(id);
        const auto written = unrecorded.find(id);
        if (found == keptWrites.end() || found->second.empty() || written == unrecorded.end() ||
            found->second.back().count != written->second)
            return false;
        return std::all_of(
            found->second.begin(), found->second.end(),
            [since](const KeptWrite& write) { return write.count <= since || write.done; });
    }
    bool writesKept(const Snapshot& snapshot) const {
        return writesKept(snapshot.id, snapshot.taken);
    }
    // The state of an object as it is now; false when it cannot be read.
    bool takeSnapshot(AcDbDatabase* database, AcDbObject* object, Snapshot& snapshot) {
        snapshot.id = object->objectId();
        snapshot.erased = object->isErased();
        snapshot.taken = ++writes;
        snapshot.state.reset(new AcDbDwgFiler(AcDb::kUndoFiler, database));
        return object->dwgOutFields(snapshot.state.get()) == Acad::eOk;
    }
};

struct UndoState {
    std::map<const AcDbDatabase*, Log> logs;
    int depth = 0;
    bool restoring = false;
    // UNDOCTL while a command runs (depth above 0): read as it begins and kept with every
    // change made to it here (it is read-only to programs), so that recording each object
    // a command writes does not look the variable up again.
    int control = 0;
};

UndoState& undoState() {
    static UndoState instance;
    return instance;
}

int readUndoControl() {
    resbuf value{};
    acedGetVar(_T("UNDOCTL"), &value);
    return value.resval.rint;
}

int undoControl() {
    return undoState().depth > 0 ? undoState().control : readUndoControl();
}

void setUndoControl(int control) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = short(control);
    hosted::setSystemVariable(_T("UNDOCTL"), &value);
    undoState().control = readUndoControl();
}

Entry newOperation(AcDbDatabase* database, const tstring& name = hosted::kGroupOperation) {
    Entry entry;
    entry.name = name;
    entry.seed = database->handseed().value();
    entry.header.reset(ovdb_saveHeaderState(database));
    return entry;
}

// The chain and erased flag of an extension record as it is now; false for another object or
// a chain that cannot be read.
bool recordState(AcDbObject* object, Chain& chain, bool& erased) {
    const AcDbXrecord* record = AcDbXrecord::cast(object);
    resbuf* items = nullptr;
    if (record == nullptr || record->rbChain(&items) != Acad::eOk)
        return false;
    chain.reset(items);
    erased = object->isErased();
    return true;
}

// Takes the state after each write of an extension record made without undo that is over: at
// the next write the log hears of (that object's own state is read from it, open for write)
// and as undo or redo begins (object null). A record still open for write elsewhere stays.
void finishKeptWrites(Log& log, AcDbObject* writing) {
    std::vector<AcDbObjectId> open;
    for (const AcDbObjectId& id : log.unfinished) {
        KeptWrite& write = log.keptWrites[id].back();
        AcDbObject* object = nullptr;
        if (writing != nullptr && writing->objectId() == id) {
            write.done = recordState(writing, write.after, write.erasedAfter);
        } else if (acdbOpenAcDbObject(object, id, AcDb::kForRead, true) == Acad::eOk) {
            write.done = recordState(object, write.after, write.erasedAfter);
            object->close();
        } else {
            open.push_back(id);
        }
    }
    log.unfinished = std::move(open);
}

// Notes a write of an extension record made while the database records no undo, with the
// record's state before it (none for one the write makes); a write right after another of the
// record without undo is one with it.
void keepWrite(Log& log, AcDbObject* object) {
    const AcDbObjectId id = object->objectId();
    const auto going = std::find(log.unfinished.begin(), log.unfinished.end(), id);
    const bool continued = going != log.unfinished.end();
    if (continued)
        log.unfinished.erase(going);
    finishKeptWrites(log, nullptr); // the other records' writes are over
    KeptWrite write;
    write.count = log.writes;
    if (continued)
        log.keptWrites[id].back().count = write.count;
    else if (recordState(object, write.before, write.erasedBefore)) {
        if (object->isNewObject()) // the write makes the record: it held nothing before
            write.before.reset();
        log.keptWrites[id].push_back(std::move(write));
    } else {
        return;
    }
    log.unfinished.push_back(id);
}

// Records an object's state before its first change in the running operation; an object
// written while the database records no undo is noted as one the operation's undo leaves.
void recordObject(AcDbObject* object) {
    // Only the working drawing is undone; side databases (one being read, another drawing
    // a program writes to) are not recorded.
    AcDbDatabase* database = object->database();
    if (undoState().restoring || !database || database != hosted::workingDatabase() ||
        !(undoControl() & 1))
        return;
    Log& log = undoState().logs[database];
    if (!database->undoRecording()) {
        log.unrecorded[object->objectId()] = ++log.writes;
        if (object->isNewObject())
            log.madeUnrecorded.insert(object->objectId());
        keepWrite(log, object);
        return;
    }
    finishKeptWrites(log, object);
    if (log.current < 0) { // a change outside any command is an operation of its own
        log.undone.clear();
        log.entries.push_back(newOperation(database));
        log.current = int(log.entries.size()) - 1;
        if (object->isNewObject())
            log.entries.back().seed = object->objectHandle().value();
    }
    Entry& entry = log.entries[size_t(log.current)];
    // An object made during the operation is erased by its undo, unless it was made while no
    // undo was recorded: that one stays, and is filed back to the state it had then.
    const bool made = object->objectHandle().value() >= entry.seed;
    if ((made && !log.keeps(object->objectId())) || entry.recorded(object->objectId()))
        return;
    Snapshot snapshot;
    if (log.takeSnapshot(database, object, snapshot))
        entry.record(std::move(snapshot));
}

// Notes a swap of identities in the running operation of the working drawing. Both objects
// were made writable for it, so that their states before it are recorded already.
void recordSwap(AcDbObjectId first, AcDbObjectId second, bool swapXdata, bool swapExtDict) {
    AcDbDatabase* database = first.database();
    if (undoState().restoring || !database || database != hosted::workingDatabase() ||
        !(undoControl() & 1) || !database->undoRecording())
        return;
    Log& log = undoState().logs[database];
    if (log.current >= 0)
        log.entries[size_t(log.current)].swaps.push_back({first, second, swapXdata, swapExtDict});
}

// Makes the swaps again, in the order given: each gives the two objects the identities they
// held before it.
template <typename Swaps> void swapAgain(const Swaps& swaps) {
    for (const Swap& swap : swaps) {
        AcDbObject* first = nullptr;
        AcDbObject* second = nullptr;
        if (ovdb_openToBuild(first, swap.first, true) != Acad::eOk)
            continue;
        if (ovdb_openToBuild(second, swap.second, true) == Acad::eOk) {
            first->swapIdWith(swap.second, swap.xdata, swap.extDict);
            second->close();
        }
        first->close();
    }
}

class Restoring {
public:
    Restoring() { undoState().restoring = true; }
    ~Restoring() { undoState().restoring = false; }
};

// The state of an object of the log's database as it is now; false when it cannot be read.
bool takeSnapshot(AcDbDatabase* database, Log& log, AcDbObjectId id, Snapshot& snapshot) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead, true) != Acad::eOk)
        return false;
    const bool read = log.takeSnapshot(database, object, snapshot);
    object->close();
    return read;
}

// Makes the changes the writes without undo of an extension record since a write count made
// to its chain and erased flag again in a state of them. A change that cannot be merged leaves
// the chain as the write left it.
void keepWritesSince(const Log& log, AcDbObjectId id, WriteCount since, Chain& chain,
                     bool& erased) {
    const auto found = log.keptWrites.find(id);
    if (found == log.keptWrites.end())
        return;
    for (const KeptWrite& write : found->second) {
        if (write.count <= since)
            continue;
        bool merged = false;
        Chain made(
            hosted::mergeChains(write.before.get(), chain.get(), write.after.get(), &merged));
        chain = merged ? std::move(made) : Chain(acutCopyRbList(write.after.get()));
        if (write.erasedBefore != write.erasedAfter)
            erased = write.erasedAfter;
    }
}

// Gives an extension record open for write a chain (an empty one leaves its chain as it is)
// and an erased flag.
void setRecordState(AcDbObject* object, const Chain& chain, bool erased) {
    AcDbXrecord* record = AcDbXrecord::cast(object);
    if (record != nullptr && chain)
        record->setFromRbChain(*chain);
    if (object->isErased() != erased)
        object->erase(erased);
}

// Files a state back into its object, its erased flag included (on a locked layer too: the
// lock refuses a user's edits, not the state an operation found); an extension record then
// gets the changes of the writes without undo since made again (an empty chain stays as filed
// back).
void fileBack(const Log& log, const Snapshot& snapshot) {
    AcDbObject* object = nullptr;
    if (ovdb_openToBuild(object, snapshot.id, true) != Acad::eOk)
        return;
    snapshot.state->seek(0);
    object->dwgInFields(snapshot.state.get());
    if (object->isErased() != snapshot.erased)
        object->erase(snapshot.erased);
    Chain chain;
    bool erased = false;
    if (log.writtenSince(snapshot) && recordState(object, chain, erased)) {
        keepWritesSince(log, snapshot.id, snapshot.taken, chain, erased);
        setRecordState(object, chain, erased);
    }
    object->close();
}

// An extension record an undone operation made, written since while no undo was recorded,
// keeps only what those writes made: their changes made again in a record as yet empty. One
// left with nothing is erased.
void keepOnlyUnrecordedWrites(const Log& log, AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (ovdb_openToBuild(object, id, true) != Acad::eOk)
        return;
    Chain chain;
    bool erased = false;
    keepWritesSince(log, id, 0, chain, erased);
    setRecordState(object, chain, erased || !chain);
    object->close();
}

// The objects an operation made that are not erased now: the newest first.
std::vector<AcDbObjectId> madeObjects(AcDbDatabase* database, const Entry& entry) {
    AcDbObjectIdArray ids;
    database->getAllObjectIds(ids);
    std::vector<AcDbObjectId> made;
    for (int i = ids.length() - 1; i >= 0; --i)
        if (ids[i].handle().value() >= entry.seed && !ids[i].isErased())
            made.push_back(ids[i]);
    return made;
}

/* After states were filed back: a reference block that got its path back without the drawing
 * it showed (an undone bind or detach) reads its drawing again, and a block that is no
 * reference any more (a bind given back) lets its drawing go. */
void settleReferences(AcDbDatabase* database, const std::vector<Snapshot>& restored) {
    AcDbObjectIdArray reload;
    for (const Snapshot& snapshot : restored) {
        AcDbBlockTableRecord* block = nullptr;
        if (snapshot.erased || acdbOpenObject(block, snapshot.id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (block->isFromExternalReference() && block->xrefDatabase(true) == nullptr)
            reload.append(snapshot.id);
        else if (!block->isFromExternalReference() && block->xrefDatabase(true) != nullptr)
            block->setXrefDatabase(nullptr);
        block->close();
    }
    if (!reload.isEmpty())
        acdbReloadXrefs(database, reload);
}

/* A dictionary's entry that leads to an object written while no undo was recorded. */
struct Link {
    AcDbObjectId dictionary;
    tstring key;
    AcDbObjectId object;
};

// The entries of the dictionaries that own the objects written while no undo was recorded
// (those not erased, and with an entry undone those its undo leaves), and of the dictionaries
// owning those, up to the named-object dictionary.
std::vector<Link> keptLinks(const Log& log, const Entry* undone = nullptr) {
    std::vector<Link> links;
    const auto linked = [&links](AcDbObjectId id) {
        return std::any_of(links.begin(), links.end(),
                           [id](const Link& link) { return link.object == id; });
    };
    for (const auto& written : log.unrecorded) {
        AcDbObjectId child = written.first;
        if (undone != nullptr && !log.keepsThrough(*undone, child))
            continue;
        while (!linked(child)) {
            AcDbObject* object = nullptr;
            if (acdbOpenAcDbObject(object, child, AcDb::kForRead) != Acad::eOk)
                break;
            const AcDbObjectId owner = object->ownerId();
            object->close();
            AcDbDictionary* dictionary = nullptr;
            if (owner.isNull() || acdbOpenObject(dictionary, owner, AcDb::kForRead) != Acad::eOk)
                break;
            TCHAR* key = nullptr;
            const bool named = dictionary->nameAt(child, key) == Acad::eOk;
            dictionary->close();
            if (!named)
                break;
            links.push_back({owner, key, child});
            free(key);
            child = owner;
        }
    }
    return links;
}

// Whether the undo of the entry leaves an object it made as it is now: one made while no undo
// was recorded, and the dictionaries leading to such an object, which have the entries
// leading to it put back after their state was filed back.
bool spared(const Log& log, const Entry& entry, const std::vector<Link>& links, AcDbObjectId id) {
    return log.keepsThrough(entry, id) ||
           std::any_of(links.begin(), links.end(),
                       [id](const Link& link) { return link.object == id; });
}

// Whether a recorded state stays unfiled, its object written since while no undo was
// recorded: a dictionary is filed back and has the entries leading to such objects put back,
// an extension record has the changes of those writes made again in it.
bool leftAsWritten(const Log& log, const Snapshot& snapshot) {
    if (!log.writtenSince(snapshot) || log.writesKept(snapshot))
        return false;
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, snapshot.id, AcDb::kForRead, true) != Acad::eOk)
        return true;
    dictionary->close();
    return false;
}

// Puts back the entries leading to objects left as written that a filed-back dictionary
// lost; what such an entry named meanwhile was replaced by the write and is erased.
void relink(const std::vector<Link>& links) {
    for (const Link& link : links) {
        AcDbDictionary* dictionary = nullptr;
        if (acdbOpenObject(dictionary, link.dictionary, AcDb::kForWrite) != Acad::eOk)
            continue;
        AcDbObjectId named;
        AcDbObject* object = nullptr;
        if ((dictionary->getAt(link.key.c_str(), named) != Acad::eOk || named != link.object) &&
            acdbOpenAcDbObject(object, link.object, AcDb::kForRead) == Acad::eOk) {
            AcDbObjectId id;
            dictionary->setAt(link.key.c_str(), object, id);
            object->close();
        }
        dictionary->close();
    }
}

// Goes back over one operation of the database; answers the state it found. What was
// written while no undo was recorded stays as written.
Undone undoEntry(AcDbDatabase* database, Log& log, Entry entry) {
    Restoring scope;
    swapAgain(std::vector<Swap>(entry.swaps.rbegin(), entry.swaps.rend()));
    const std::vector<Link> links = keptLinks(log, &entry);
    Undone undone;
    undone.header.reset(ovdb_saveHeaderState(database));
    for (const Snapshot& before : entry.snapshots) {
        Snapshot now;
        if (!leftAsWritten(log, before) && takeSnapshot(database, log, before.id, now))
            undone.after.push_back(std::move(now));
    }
    for (const AcDbObjectId& id : madeObjects(database, entry)) {
        const bool reduced = log.keeps(id) && log.writesKept(id, 0);
        if (!reduced && spared(log, entry, links, id))
            continue;
        Snapshot now;
        if (takeSnapshot(database, log, id, now))
            undone.after.push_back(std::move(now));
        if (reduced) {
            keepOnlyUnrecordedWrites(log, id);
            continue;
        }
        AcDbObject* object = nullptr;
        if (ovdb_openToBuild(object, id, false) == Acad::eOk) {
            object->erase();
            object->close();
        }
    }
    for (auto it = entry.snapshots.rbegin(); it != entry.snapshots.rend(); ++it)
        if (!leftAsWritten(log, *it))
            fileBack(log, *it);
    relink(links);
    ovdb_restoreHeaderState(database, entry.header.get(), true);
    settleReferences(database, entry.snapshots);
    // The handles the operation took are given back: a save after the undo writes the seed,
    // and gives the records that are no objects the handles, that it had before.
    undone.seed = database->handseed().value();
    ovdb_setHandseedBack(database, AcDbHandle(entry.seed));
    undone.entry = std::move(entry);
    return undone;
}

// Gives one undone operation back: the states its undo found, and its entry to the log. What
// was written since while no undo was recorded stays as written.
void redoEntry(AcDbDatabase* database, Log& log, Undone undone) {
    if (!undone.entry.mark) {
        Restoring scope;
        const std::vector<Link> links = keptLinks(log);
        for (const Snapshot& after : undone.after)
            if (!leftAsWritten(log, after))
                fileBack(log, after);
        relink(links);
        ovdb_restoreHeaderState(database, undone.header.get(), true);
        settleReferences(database, undone.after);
        swapAgain(undone.entry.swaps);
        database->setHandseed(AcDbHandle(undone.seed)); // refused when the seed is past it
    }
    log.entries.push_back(std::move(undone.entry));
}

// Prints the names of the operations undone or redone, on one line; nothing for none.
void printNames(const std::vector<tstring>& names) {
    tstring line;
    for (const tstring& name : names)
        line += (line.empty() ? _T("") : _T(" ")) + name;
    if (!line.empty())
        ovrx_print((line + _T("\n")).c_str());
}

// Undoes operations from the end of the log: count of them (marks passed over), or back to
// the last mark (count -1), and names them; when the log ran out first, says so. Answers
// whether a mark ended it.
bool undoBack(int count) {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return false;
    std::vector<tstring> names;
    Log& log = undoState().logs[database];
    finishKeptWrites(log, nullptr);
    log.current = -1;
    const int command = ++log.undoCommands;
    bool marked = false;
    while (!log.entries.empty() && count != 0 && !marked) {
        Entry entry = std::move(log.entries.back());
        log.entries.pop_back();
        Undone undone;
        if (entry.mark) {
            marked = count < 0;
            undone.entry = std::move(entry);
        } else {
            names.push_back(entry.name);
            undone = undoEntry(database, log, std::move(entry));
            if (count > 0)
                --count;
        }
        undone.command = command;
        log.undone.push_back(std::move(undone));
    }
    log.groupOpen = false;
    printNames(names);
    if (!marked && count != 0)
        ovrx_print(_T("Everything has been undone\n"));
    return marked;
}

// Gives back undone operations, the last undone first: count of them (marks passed over),
// all of them (count -1), or what the last undo command took (count 0).
void redoForward(int count) {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return;
    Log& log = undoState().logs[database];
    finishKeptWrites(log, nullptr);
    if (log.undone.empty()) {
        ovrx_print(_T("Nothing to redo\n"));
        return;
    }
    const int command = log.undone.back().command;
    std::vector<tstring> names;
    while (!log.undone.empty() && (count != 0 || log.undone.back().command == command)) {
        Undone undone = std::move(log.undone.back());
        log.undone.pop_back();
        const bool step = !undone.entry.mark;
        if (step)
            names.push_back(undone.entry.name);
        redoEntry(database, log, std::move(undone));
        if (count > 0 && step && --count == 0)
            break;
    }
    printNames(names);
}

// Whether every object made since the handle seed was the entry's is one written while no undo
// was recorded, which its undo leaves (false where the seed moved on by more handles than are
// looked at).
bool madeOnlyKept(AcDbDatabase* database, const Log& log, const Entry& entry) {
    const Adesk::UInt64 seed = database->handseed().value();
    if (seed < entry.seed || seed - entry.seed > kMostHandlesLookedAt)
        return false;
    for (Adesk::UInt64 handle = entry.seed; handle < seed; ++handle) {
        AcDbObjectId id;
        if (database->getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk && !log.keeps(id))
            return false;
    }
    return true;
}

// Whether the running operation is the log's last entry and changed nothing its undo would
// take back.
bool changedNothing(AcDbDatabase* database, const Log& log) {
    if (log.current < 0 || size_t(log.current) + 1 != log.entries.size())
        return false;
    const Entry& entry = log.entries.back();
    return entry.snapshots.empty() && entry.swaps.empty() && !entry.group &&
           madeOnlyKept(database, log, entry) &&
           ovdb_restoreHeaderState(database, entry.header.get(), false) == 0;
}

// The running operation leaves the log when it is no step (no command's, or a command's that
// said so) and changed nothing its undo would take back; a command that is no step of its own
// (the running U, UNDO or REDO) leaves it so too. What a save writes is written without undo.
void leaveOperation(bool asStep = true) {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database)
        return;
    Log& log = undoState().logs[database];
    if (!(asStep && log.current >= 0 && log.entries[size_t(log.current)].step) &&
        changedNothing(database, log))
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
    log.undone.clear();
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
    leaveOperation(false);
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
        undoBack(-1);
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
    leaveOperation(false);
    if (undoControl() & 1)
        undoBack(1);
    return RTNORM;
}

// REDO: gives back what the undo command just before it took.
int redoCommand() {
    leaveOperation(false);
    redoForward(0);
    return RTNORM;
}

// MREDO: gives back a number of undone operations, all of them, or the last one.
int mredoCommand() {
    leaveOperation(false);
    int steps = 1;
    acedInitGet(RSG_NOZERO | RSG_NONEG, _T("All Last"));
    const int status = acedGetInt(_T("Enter number of actions or [All/Last]: "), &steps);
    if (status == RTNORM || status == RTNONE) { // Enter gives back nothing
        if (status == RTNORM)
            redoForward(steps);
        return RTNORM;
    }
    if (status != RTKWORD)
        return RTCAN;
    TCHAR answer[133];
    acedGetInput(answer);
    redoForward(tstring(answer) == _T("All") ? -1 : 1);
    return RTNORM;
}

const bool undoCommandsAdded = [] {
    hosted::addHostCommand(_T("UNDO"), undoCommand);
    hosted::addHostCommand(_T("U"), uCommand);
    hosted::addHostCommand(_T("REDO"), redoCommand);
    hosted::addHostCommand(_T("MREDO"), mredoCommand);
    return true;
}();

const ov::os::Installation writeHook(
    [] {
        ovdb_setWriteHook(recordObject);
        ovdb_setSwapHook(recordSwap);
    },
    [] {
        ovdb_setWriteHook(nullptr);
        ovdb_setSwapHook(nullptr);
    });

} // namespace

namespace hosted {

void beginOperation(const tstring& name, bool step) {
    if (undoState().depth > 0) {
        ++undoState().depth;
        return;
    }
    undoState().control = readUndoControl();
    ++undoState().depth;
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database || !(undoControl() & 1))
        return;
    Log& log = undoState().logs[database];
    if (log.groupOpen && !log.entries.empty() && log.entries.back().group) {
        log.current = int(log.entries.size()) - 1;
        return;
    }
    log.entries.push_back(newOperation(database, name));
    log.entries.back().step = step;
    log.current = int(log.entries.size()) - 1;
}

void noStepOfUndo() {
    AcDbDatabase* database = hosted::workingDatabase();
    if (!database || undoState().depth != 1)
        return;
    Log& log = undoState().logs[database];
    if (log.current >= 0)
        log.entries[size_t(log.current)].step = false;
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
    // An operation that changed something leaves nothing to redo; a step that changed nothing
    // leaves what the undo before it took to REDO.
    if (!changedNothing(database, log))
        log.undone.clear();
    leaveOperation();
    if (undoControl() & 2) { // one step only: the last operation
        while (log.entries.size() > 1)
            log.entries.erase(log.entries.begin());
    }
}

OwnOperations::OwnOperations() {
    if (undoState().depth != 1)
        return;
    leaveOperation(false); // the command's own operation, empty so far, leaves the log
    undoState().depth = 0;
    m_setAside = true;
}

OwnOperations::~OwnOperations() {
    if (!m_setAside)
        return;
    // The command's operation is running again, with nothing of its own to record: its end
    // finds no entry current and leaves the log as the commands run meanwhile left it.
    leaveOperation();
    undoState().control = readUndoControl();
    undoState().depth = 1;
}

void forgetUndo(const AcDbDatabase* database) {
    undoState().logs.erase(database);
}

void resetUndo() {
    undoState().logs.clear();
    undoState().depth = 0;
}

} // namespace hosted
