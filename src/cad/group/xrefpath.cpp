/* xrefpath.cpp - the drawing's record of its attached drawings and of the plant groups
 * they hold: the OV_XREFPATHS and OV_XREFGROUPS dictionaries (ov_xrefpath.h). */
#include "ov_xrefpath.h"

#include <set>
#include <string>
#include <vector>

#include "db_blockreference.h"
#include "db_database.h"
#include "cad_xref_internal.h"
#include "db_dictionary.h"
#include "ed_api.h"
#include "ov_cadservice.h"
#include "ov_diag.h"
#include "ov_group.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "rx_resbuf.h"

namespace {

using Text = std::basic_string<TCHAR>;

/* Characters of a key, a path and a group name read back, terminator included. */
const int kKeySize = 64;
// Size of the static buffer that the path lookup by block name fills through acedFindFile.
const int kXrefPathSize = 1024;
// Thirty-two characters of group name plus the terminator.
const int kGroupNameSize = 33;
/* Group codes of the entries. */
const int kTextCode = 1;
// In DXF terms, 1 is a string and 70 a 16-bit integer.
const int kFlagCode = 70;
/* The mask of the purge when nothing is attached any more. */
const int kPurgeAll = 31;

// A null database means the host's working database.
AcDbDatabase* dbOr(AcDbDatabase* db) {
    return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Upper-cased copy, so keys can sit in a std::set and match whatever their case.
Text upper(const TCHAR* text) {
    Text out = text;
    if (!out.empty())
        ov_Str_toUpper(&out[0], text);
    return out;
}

// Case-insensitive equality; a null on either side is never equal, even two nulls.
bool same(const TCHAR* a, const TCHAR* b) {
    return a && b && _tcsicmp(a, b) == 0;
}

/* The file name of a path, folder removed. */
const TCHAR* fileName(const TCHAR* path) {
    // Everything after the last slash or backslash: "C:\a/b.dwg" gives "b.dwg"; a path without
    // either comes back whole.
    const TCHAR* name = path;
    for (const TCHAR* c = path; *c; ++c)
        if (*c == _T('\\') || *c == _T('/'))
            name = c + 1;
    return name;
}

/* The text and flag word of an entry: code 1 first, code 70 second. */
struct Entry {
    Text text;
    bool hasFlags = false;
    int flags = 0;
};

// True whenever the object is an xrecord whose chain can be read, even when the chain does not
// start with code 1; the text then stays empty, so callers test it themselves. The chain is
// released in every case.
bool readEntry(Entry& entry, const AcDbObject* object) {
    auto* record = AcDbXrecord::cast(object);
    resbuf* chain = nullptr;
    if (record == nullptr || record->rbChain(&chain) != Acad::eOk)
        return false;
    if (chain && chain->restype == kTextCode && chain->resval.rstring) {
        entry.text = chain->resval.rstring;
        if (chain->rbnext && chain->rbnext->restype == kFlagCode) {
            entry.hasFlags = true;
            entry.flags = chain->rbnext->resval.rint;
        }
    }
    acutRelRb(chain);
    return true;
}

/* Writes {1: text} or {1: text, 70: flags} into an xrecord. */
bool writeEntry(AcDbXrecord* record, const TCHAR* text, const int* flags) {
    // The zero ends the list for acutBuildList; flags are stored only when given.
    resbuf* chain = flags ? acutBuildList(kTextCode, text, kFlagCode, *flags, 0)
                          : acutBuildList(kTextCode, text, 0);
    const bool written = chain && record->setFromRbChain(*chain) == Acad::eOk;
    acutRelRb(chain);
    return written;
}

/* The dictionary under the name in the named-objects dictionary, made when missing. */
AcDbDictionary* namedDictionary(AcDbDatabase* db, const TCHAR* name, int mode) {
    // The named-objects dictionary is opened for write so a missing entry can be added; mode picks
    // read or write for an existing one, while a newly made dictionary comes back open from setAt.
    // Null when the name holds something other than a dictionary or any step fails; the caller
    // closes the result.
    AcDbDictionary* named = nullptr;
    db = dbOr(db);
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbObject* object = nullptr;
    AcDbDictionary* answer = nullptr;
    const Acad::ErrorStatus status =
        named->getAt(name, object, mode ? AcDb::kForWrite : AcDb::kForRead);
    if (status == Acad::eOk) {
        answer = AcDbDictionary::cast(object);
        if (answer == nullptr)
            object->close();
    } else if (status == Acad::eKeyNotFound) {
        answer = new AcDbDictionary;
        AcDbObjectId id;
        if (named->setAt(name, answer, id) != Acad::eOk) {
            // Not yet in the database, so it is deleted rather than closed.
            delete answer;
            answer = nullptr;
        }
    }
    named->close();
    return answer;
}

/* Takes the entry out of the dictionary and erases it; false when that fails. */
bool removeEntry(AcDbDictionary* dictionary, const TCHAR* key) {
    // Answers true once the key is out of the dictionary, even when the object can't then be
    // opened and erased.
    AcDbObjectId id;
    if (dictionary->remove(key, id) != Acad::eOk)
        return false;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
    }
    return true;
}

/* Removes every group entry whose path key is one of the keys (upper-cased); false when
 * the groups dictionary cannot be had. */
bool removeGroupEntries(AcDbDatabase* db, const std::set<Text>& keys) {
    // Each groups entry holds a path key under a group name. Matching names are gathered first and
    // removed after the walk, so the dictionary is not changed under the open iterator; mode 1
    // makes the dictionary when it is missing.
    AcDbDictionary* groups = ov_XrefGroupsDict_get(db, 1);
    if (groups == nullptr)
        return false;
    std::vector<Text> doomed;
    AcDbDictionaryIterator* it = groups->newIterator(AcRx::kDictCollated);
    for (; !it->done(); it->next()) {
        AcDbObject* object = nullptr;
        Entry entry;
        if (it->getObject(object, AcDb::kForRead) != Acad::eOk)
            continue;
        if (readEntry(entry, object) && keys.count(upper(entry.text.c_str())))
            doomed.emplace_back(it->name());
        object->close();
    }
    delete it;
    for (const Text& key : doomed)
        removeEntry(groups, key.c_str());
    groups->close();
    return true;
}

/* An attached drawing's block: its name, its stored path and its drawing's file. */
struct XrefBlock {
    Text name, path, file;
    AcDbObjectId id;
};

// Only externally referenced blocks; file is the attached drawing's original full path, else its
// file name, and stays empty when the block has no drawing loaded.
std::vector<XrefBlock> xrefBlocks(AcDbDatabase* db) {
    std::vector<XrefBlock> blocks;
    ovcad::forEachBlock(db, [&](AcDbBlockTableRecord* block) {
        const TCHAR* name = nullptr;
        if (block->isFromExternalReference() && block->getName(name) == Acad::eOk) {
            XrefBlock found{name, block->pathName(), Text(), block->objectId()};
            if (AcDbDatabase* drawing = block->xrefDatabase()) {
                const TCHAR* file = acdbOriginalXrefFullPathFor(drawing);
                if (file == nullptr)
                    drawing->getFilename(file);
                found.file = file ? file : _T("");
            }
            blocks.push_back(found);
        }
    });
    return blocks;
}

/* The block an entry's path stands for: by stored path, else by file name; null when none. */
const XrefBlock* blockFor(const std::vector<XrefBlock>& blocks, const Text& path) {
    for (const XrefBlock& block : blocks)
        if (same(block.path.c_str(), path.c_str()))
            return &block;
    for (const XrefBlock& block : blocks)
        if (same(fileName(block.path.c_str()), fileName(path.c_str())))
            return &block;
    return nullptr;
}

/* Points the block's stored path at the file. */
void setBlockPath(AcDbObjectId id, const Text& file) {
    // Does nothing when the block can't be opened for write.
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, id, AcDb::kForWrite) != Acad::eOk)
        return;
    block->setPathName(file.c_str());
    block->close();
}

} // namespace

AcDbDictionary* ov_XrefGroupsDict_get(AcDbDatabase* db, int mode) {
    return namedDictionary(db, OV_XREFGROUPS_DICT, mode);
}

AcDbDictionary* ov_XrefPathsDict_get(AcDbDatabase* db, int mode) {
    return namedDictionary(db, OV_XREFPATHS_DICT, mode);
}

// Maps a group name to a path key; an entry already under that group name is replaced by setAt. A
// record that was never added is deleted, and 0 is answered.
int ov_XrefGroup_set(AcDbDictionary* groups, const TCHAR* group, const TCHAR* key) {
    if (groups == nullptr || group == nullptr || group[0] == 0 || key == nullptr)
        return 0;
    auto* record = new AcDbXrecord;
    AcDbObjectId id;
    if (!writeEntry(record, key, nullptr) || groups->setAt(group, record, id) != Acad::eOk) {
        delete record;
        return 0;
    }
    record->close();
    return 1;
}

// A heap copy, released with ov_Free; null when the group has no entry or its text is empty.
TCHAR* ov_XrefGroup_getPathKey(AcDbDictionary* groups, const TCHAR* group) {
    AcDbObject* object = nullptr;
    if (groups == nullptr || group == nullptr ||
        groups->getAt(group, object, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    Entry entry;
    const bool read = readEntry(entry, object) && !entry.text.empty();
    object->close();
    return read ? ov_Str_dup(entry.text.c_str()) : nullptr;
}

// Group name to key, key to path; flags are written only when the path entry stores them.
TCHAR* ov_XrefGroup_getXrefPath(int* flags, AcDbDictionary* groups, AcDbDictionary* paths,
                                const TCHAR* group) {
    TCHAR* key = ov_XrefGroup_getPathKey(groups, group);
    TCHAR* path = key ? ov_XrefPath_get(flags, paths, key) : nullptr;
    ov_Free(key);
    return path;
}

void ov_XrefGroup_save(AcDbDatabase* db, const TCHAR* key, const TCHAR* drawing) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_XrefGroup_save");
    if (key == nullptr || key[0] == 0 || drawing == nullptr || drawing[0] == 0)
        return;
    const Text pathKey = key; // the caller's key may be a static buffer used below
    // This drawing id selects whose groups the walk below returns.
    ov_CADDwgId* id = ov_CADDwgId_create(drawing, 64);
    AcDbDictionary* groups = id ? ov_XrefGroupsDict_get(db, 1) : nullptr;
    // endGetNext is called only after beginGetNext answered 1.
    if (groups && ov_AcGroup_beginGetNext(id) == 1) {
        int erased = 0;
        for (ov_GroupId* group = ov_AcGroup_getNext(&erased, nullptr, 0, 0); group;
             group = ov_AcGroup_getNext(&erased, nullptr, 0, 0)) {
            TCHAR name[kGroupNameSize] = {0};
            if (!erased && ov_AcGroup_getName(name, kGroupNameSize, group) == 1 && name[0])
                ov_XrefGroup_set(groups, name, pathKey.c_str());
            ov_Group_destroyId(group);
        }
        ov_AcGroup_endGetNext();
    }
    if (groups)
        groups->close();
    ov_CADDwgId_destroy(id);
}

const TCHAR* ov_XrefPath_set(AcDbDictionary* paths, const TCHAR* path, int flags) {
    // The answer points into this static buffer, so the next call overwrites it; callers copy it
    // at once.
    static TCHAR key[kKeySize];
    // Without a dictionary from the caller, the working drawing's one is opened here for write and
    // closed before returning.
    AcDbDictionary* own = paths ? nullptr : ov_XrefPathsDict_get(nullptr, 1);
    AcDbDictionary* dictionary = paths ? paths : own;
    if (dictionary == nullptr || path == nullptr) {
        if (own)
            own->close();
        return nullptr;
    }
    key[0] = 0;
    AcDbDictionaryIterator* it = dictionary->newIterator(AcRx::kDictCollated);
    // Stops at the first entry holding the same path, ignoring case: it keeps its key and takes
    // the new flags. Entries open for write so they can be rewritten.
    for (; key[0] == 0 && !it->done(); it->next()) {
        AcDbObject* object = nullptr;
        if (it->getObject(object, AcDb::kForWrite) != Acad::eOk)
            continue;
        Entry entry;
        if (readEntry(entry, object) && same(entry.text.c_str(), path)) {
            ov_Str_ncpy(key, it->name(), kKeySize - 1);
            writeEntry(AcDbXrecord::cast(object), entry.text.c_str(), &flags);
        }
        object->close();
    }
    delete it;
    if (key[0] == 0) {
        auto* record = new AcDbXrecord;
        AcDbObjectId id;
        TCHAR* made = nullptr;
        if (writeEntry(record, path, &flags) &&
            dictionary->setAt(_T("*A"), record, id) == Acad::eOk) {
            record->close();
            if (dictionary->nameAt(id, made) == Acad::eOk)
                ov_Str_ncpy(key, made, kKeySize - 1);
            free(made);
        } else {
            delete record;
        }
    }
    if (own)
        own->close();
    return key[0] ? key : nullptr;
}

// The path is a heap copy; flags stay untouched when the entry has no code 70.
TCHAR* ov_XrefPath_get(int* flags, AcDbDictionary* paths, const TCHAR* key) {
    if (key == nullptr)
        return nullptr;
    AcDbDictionary* own = paths ? nullptr : ov_XrefPathsDict_get(nullptr, 0);
    AcDbDictionary* dictionary = paths ? paths : own;
    AcDbObject* object = nullptr;
    TCHAR* path = nullptr;
    if (dictionary && dictionary->getAt(key, object, AcDb::kForRead) == Acad::eOk) {
        Entry entry;
        if (readEntry(entry, object) && !entry.text.empty()) {
            path = ov_Str_dup(entry.text.c_str());
            if (flags && entry.hasFlags)
                *flags = entry.flags;
        }
        object->close();
    }
    if (own)
        own->close();
    return path;
}

// The key of the first entry holding the path, in a static buffer. The dictionary is opened
// through namedDictionary, so even this lookup makes an empty one when it is missing.
const TCHAR* ov_XrefPath_getKeyFromPath(AcDbDatabase* db, const TCHAR* path) {
    static TCHAR key[kKeySize];
    key[0] = 0;
    AcDbDictionary* paths = path ? ov_XrefPathsDict_get(db, 0) : nullptr;
    if (paths == nullptr)
        return nullptr;
    AcDbDictionaryIterator* it = paths->newIterator(AcRx::kDictCollated);
    for (; key[0] == 0 && !it->done(); it->next()) {
        AcDbObject* object = nullptr;
        Entry entry;
        if (it->getObject(object, AcDb::kForRead) != Acad::eOk)
            continue;
        if (readEntry(entry, object) && same(entry.text.c_str(), path))
            ov_Str_ncpy(key, it->name(), kKeySize - 1);
        object->close();
    }
    delete it;
    paths->close();
    return key[0] ? key : nullptr;
}

// A stored path with a folder is taken as it is; a bare file name is searched for with
// acedFindFile. Empty or not found gives null, and the answer lives in a static buffer.
const TCHAR* ov_XrefPath_getFromBlockName(AcDbDatabase* db, const TCHAR* block) {
    static TCHAR path[kXrefPathSize];
    path[0] = 0;
    db = dbOr(db);
    AcDbBlockTable* table = nullptr;
    if (block == nullptr || db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbBlockTableRecord* record = nullptr;
    const bool opened = table->getAt(block, record, AcDb::kForRead) == Acad::eOk;
    table->close();
    if (!opened)
        return nullptr;
    const Text stored = record->pathName();
    record->close();
    if (stored.find_first_of(_T("\\/")) != Text::npos)
        ov_Str_ncpy(path, stored.c_str(), kXrefPathSize - 1);
    else if (stored.empty() || acedFindFile(stored.c_str(), path, kXrefPathSize) != RTNORM)
        path[0] = 0;
    return path[0] ? path : nullptr;
}

// The key is copied before anything else runs. The path entry goes first, then every group entry
// naming that key, matched upper-cased so case doesn't matter.
void ov_XrefPath_removeByKey(AcDbDatabase* db, const TCHAR* key) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_XrefPath_removeByKey");
    if (key == nullptr)
        return;
    const Text removed = key;
    AcDbDictionary* paths = ov_XrefPathsDict_get(db, 1);
    if (paths) {
        removeEntry(paths, removed.c_str());
        paths->close();
    }
    removeGroupEntries(db, {upper(removed.c_str())});
}

// The key sits in getKeyFromPath's static buffer, so a copy is passed on.
void ov_XrefPath_removeByPath(AcDbDatabase* db, const TCHAR* path) {
    const TCHAR* key = ov_XrefPath_getKeyFromPath(db, path);
    if (key)
        ov_XrefPath_removeByKey(db, Text(key).c_str());
}

// An entry is chosen when its flags share a bit with the mask; one without flags is chosen only
// when the mask has bit 1. With mask 8, an entry flagged 8 goes and one flagged 2 stays (2 & 8 =
// 0). Answers 0 when any entry can't be read or removed, and 1 when there is no dictionary.
int ov_XrefPath_purge(AcDbDatabase* db, int mask) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_XrefPath_purge");
    AcDbDictionary* paths = ov_XrefPathsDict_get(db, 1);
    if (paths == nullptr)
        return 1;
    int answer = 1;
    // Chosen entries are gathered during the walk and removed only after it.
    std::vector<std::pair<Text, Text>> selected; // key, path
    AcDbDictionaryIterator* it = paths->newIterator(AcRx::kDictCollated);
    for (; !it->done(); it->next()) {
        AcDbObject* object = nullptr;
        if (it->getObject(object, AcDb::kForRead) != Acad::eOk) {
            answer = 0;
            continue;
        }
        Entry entry;
        if (!readEntry(entry, object))
            answer = 0;
        else if (entry.hasFlags ? (entry.flags & mask) != 0 : (mask & 1) != 0)
            selected.emplace_back(it->name(), entry.text);
        object->close();
    }
    delete it;
    // The heading is printed only when something was chosen, then each removed path on its own
    // line.
    if (!selected.empty())
        acutPrintf(_T("%s"), ov_Msg("Purging XREF path entries...", "TOOL_1423", kLineFormat));
    std::set<Text> keys;
    int count = 0;
    for (const auto& [key, path] : selected) {
        // Keys go into the set before removal is tried, so their group entries are cleared even
        // when the path entry stays.
        keys.insert(upper(key.c_str()));
        if (!removeEntry(paths, key.c_str())) {
            answer = 0;
            continue;
        }
        ++count;
        acutPrintf(_T("%s\n"), path.c_str());
    }
    paths->close();
    if (count > 0)
        acutPrintf(_T("\n%d %s\n"), count,
                   count == 1 ? ov_Msg("XREF path entry purged.", "TOOL_1424", kPlainFormat)
                              : ov_Msg("XREF path entries purged.", "TOOL_1425", kPlainFormat));
    if (!keys.empty() && !removeGroupEntries(db, keys))
        answer = 0;
    return answer;
}

// With no attached drawings left, every entry is purged, since kPurgeAll sets bit 1 and covers
// unflagged ones; checkOnly stops there. Otherwise entries matching no attached block are removed
// along with their groups, moved drawings take their new file, and each attached drawing not yet
// recorded gets a resolved entry and its groups saved under the new key.
void ov_XrefPath_resolve(AcDbDatabase* db, int checkOnly) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_XrefPath_resolve");
    db = dbOr(db);
    const std::vector<XrefBlock> blocks = xrefBlocks(db);
    if (blocks.empty()) {
        ov_XrefPath_purge(db, kPurgeAll);
        return;
    }
    if (checkOnly)
        return;
    AcDbDictionary* paths = ov_XrefPathsDict_get(db, 1);
    if (paths == nullptr)
        return;
    // Entries of drawings still attached stay (a moved one takes its new file); the others
    // are collected and go after the walk.
    std::vector<Text> gone;
    AcDbDictionaryIterator* it = paths->newIterator(AcRx::kDictCollated);
    for (; !it->done(); it->next()) {
        AcDbObject* object = nullptr;
        // Opened for write because a moved drawing's entry is rewritten in place.
        if (it->getObject(object, AcDb::kForWrite) != Acad::eOk)
            continue;
        Entry entry;
        if (readEntry(entry, object)) {
            const XrefBlock* block = blockFor(blocks, entry.text);
            if (block == nullptr) {
                gone.push_back(entry.text);
            } else if (!block->file.empty() && !same(block->file.c_str(), entry.text.c_str())) {
                // The entry's flags are kept, and the block's stored path is pointed at the same
                // file.
                writeEntry(AcDbXrecord::cast(object), block->file.c_str(),
                           entry.hasFlags ? &entry.flags : nullptr);
                setBlockPath(block->id, block->file);
            }
        }
        object->close();
    }
    delete it;
    paths->close();
    // Removed only after the dictionary is closed; removal by path also clears the groups filed
    // under that path's key.
    for (const Text& path : gone)
        ov_XrefPath_removeByPath(db, path.c_str());
    for (const XrefBlock& block : blocks) {
        const TCHAR* found = ov_XrefPath_getFromBlockName(db, block.name.c_str());
        if (found == nullptr)
            continue;
        // Copied out of the static buffer before the next lookup.
        const Text path = found;
        if (ov_XrefPath_getKeyFromPath(db, path.c_str()))
            continue;
        AcDbDictionary* dictionary = ov_XrefPathsDict_get(db, 1);
        const TCHAR* key =
            dictionary ? ov_XrefPath_set(dictionary, path.c_str(), OV_XREFPATH_RESOLVED) : nullptr;
        // Copied out of ov_XrefPath_set's static buffer before the groups are saved.
        const Text made = key ? key : _T("");
        if (dictionary)
            dictionary->close();
        if (!made.empty())
            ov_XrefGroup_save(db, made.c_str(), path.c_str());
    }
}
