/* db_internal.h - the object slots behind object ids and the database layer's access to
 * object internals (not installed for modules). */
#pragma once

#include <string>
#include <vector>

#include "db_database.h"
#include "db_host.h"
#include "db_proxy.h"
#include "db_text.h"

namespace ovdb {

typedef std::basic_string<TCHAR> tstring;

/* The longest name a symbol may have (acdbSNValid), in text units of the build's width: a
 * record's name after a leading "*", and the names binding gives. */
const size_t kLongestSymbolName = 255;

/* One object identity: a process-wide key, its database and handle, and the object (null
 * while a reader has named the handle but not yet filled it). */
struct ObjectSlot {
    Adesk::UInt64 key = 0;
    AcDbDatabase* database = nullptr;
    AcDbHandle handle;
    AcDbObject* object = nullptr;
    // From a read's memory while a drawing file is read.
    static void* operator new(size_t bytes);
    static void operator delete(void* memory, size_t bytes);
};

/* Who opens an object for write: a user's edit, which the class may refuse (an entity on a
 * locked layer), or the building of what stored data holds (a drawing read, a drawing file
 * inserted or attached, the states undo and redo give back), which no refusal stops. */
enum class WriteAccess { edit, build };

/* As ovdb_openToBuild (db_host.h), of the class asked for: eNotThatKindOfClass (and not
 * opened) for an object of another class. */
template <class T> Acad::ErrorStatus openToBuild(T*& object, AcDbObjectId id) {
    AcDbObject* opened = nullptr;
    const Acad::ErrorStatus status = ovdb_openToBuild(opened, id, false);
    return ovdb_openedAs(opened, status, object);
}

/* The live slot of an id, or null. */
ObjectSlot* slotOf(AcDbObjectId id);
AcDbObjectId idOf(const ObjectSlot* slot);
ObjectSlot* newSlot(AcDbDatabase* database, AcDbHandle handle);
void dropSlot(ObjectSlot* slot);
/* The object of an id without opening it (null for none); for the host's own bookkeeping. */
AcDbObject* peek(AcDbObjectId id);
/* The id of the database's object whose handle comes next after the id's (the first object's
 * for a null id), erased ones included; null when none comes. A step costs about the same
 * whatever the number of objects. */
AcDbObjectId nextObjectId(const AcDbDatabase* database, AcDbObjectId after);
/* The same backwards: the object whose handle comes before the id's (the last object's for a
 * null id). */
AcDbObjectId previousObjectId(const AcDbDatabase* database, AcDbObjectId before);

/* Keys of live databases, for entity names. */
Adesk::UInt64 databaseKey(const AcDbDatabase* database);
AcDbDatabase* databaseOfKey(Adesk::UInt64 key);
/* Records (or with null forgets) a live database under its key. */
void registerDatabase(Adesk::UInt64 key, AcDbDatabase* database);

/* An id from an entity-name pair (null unless it names a live slot of that database). */
AcDbObjectId idFromName(const std::intptr_t name[2]);
void nameFromId(AcDbObjectId id, std::intptr_t name[2]);

/* Makes a new (or read) object a member of the database under the slot; it is open for
 * write afterwards. */
void attach(ObjectSlot* slot, AcDbObject* object);
/* Puts the new object in the place of the object (a member of a database), which is deleted;
 * the new one is open for write afterwards, under the same id. */
void replaceObject(AcDbObject* object, AcDbObject* replacement);

/* Tells the symbol tables that a record's name, a table's list of records or the object
 * under a record's id changed: their name indices are rebuilt at their next look-up. */
void symbolNamesChanged();

/* A copy of a text in a malloc block (null on failure). */
TCHAR* mallocCopy(const TCHAR* text);

/* True for the name of a layout's block: model space and the paper spaces (*Paper_Space,
 * and *Paper_Space0, 1 ... of further layouts), without regard to case. */
bool isLayoutBlockName(const TCHAR* name);

/* Counts a change of the drawing (DBMOD). */
void countModification(AcDbDatabase* database);

/* Tells the database reactors of an object's database. */
enum class DatabaseEvent { kAppended, kOpenedForModify, kModified, kErased, kUnerased };
void notifyDatabase(DatabaseEvent event, const AcDbObject* object);
/* Tells the reactors the database goes and forgets them and its undo switch. */
void databaseGoodbye(const AcDbDatabase* database);

/* The write hook (ovdb_setWriteHook). */
void callWriteHook(AcDbObject* object);

/* Extended-data and chain filing shared by objects and xrecords: a count, then each item as
 * its code and value. Readers answer the filer's status; *chain is null on failure. */
Acad::ErrorStatus dwgOutChain(AcDbDwgFiler* filer, const resbuf* chain);
Acad::ErrorStatus dwgInChain(AcDbDwgFiler* filer, resbuf** chain);

/* The class the last object read by dwgInObject named, with the bytes of its name as filed:
 * a reader of many objects keeps one, so that objects of one class look it up once. */
struct FiledClass {
    std::string name;
    AcRxClass* found = nullptr;
};
/* ovdb_dwgInObject, the class looked up only when its filed name differs from last's (which
 * it then becomes). */
Acad::ErrorStatus dwgInObject(AcDbDwgFiler* filer, AcDbObject*& object, FiledClass& last);

/* True when a chain has the form of extended data: parts that each start with an
 * application name (1001, a text), and items of the extended-data codes 1000 to 1071 only.
 * Whether the applications are registered is not checked. */
bool isExtendedDataForm(const resbuf* chain);

/* Adds the material dictionary with its three standard materials to a new database. */
void addDefaultMaterials(AcDbDatabase* database);
/* Adds the empty dictionary of groups (ACAD_GROUP) to the named-objects dictionary, which is
 * open for write. */
void addGroupDictionary(AcDbDictionary* named);
/* Takes out of the groups of a database just read from the file (the ids of every group the
 * reader made, in any order) the members that are not entities the file holds, and prints
 * for each such group, in the order of their handles, how many were left out. */
void dropUnheldGroupMembers(AcDbDatabase* database, std::vector<AcDbObjectId> groups,
                            const TCHAR* fileName);

} // namespace ovdb

/* The drawing readers' access to databases. */
struct DatabaseAccess {
    /* Exchanges the contents (objects, handles, tables, header) of two databases; each keeps
     * its own file name and external-reference link. Ids follow their objects. */
    static void swapContents(AcDbDatabase* a, AcDbDatabase* b);
};

/* The database layer's access to the private state of objects. */
struct ObjectAccess {
    static ovdb::ObjectSlot*& slot(AcDbObject* object) { return object->m_slot; }
    static AcDbObjectIdArray& members(AcDbGroup* group) { return group->m_members; }
    static void setWriter(AcDbObject* object) {
        object->m_writer = true;
        object->m_readers = 0;
    }
    static void addedToDatabase(AcDbObject* object, AcDbDatabase* database) {
        object->addedToDatabase(database);
    }
    /* Records a change about to be made to an object that is not open for write (undo and
     * the drawing's modification count hear of it as of a write open). */
    static void recordChangeInPlace(AcDbObject* object) { object->recordChangeInPlace(); }
    static void goodbye(AcDbObject* object) {
        for (AcDbObjectReactor* reactor : object->transientReactors())
            reactor->goodbye(object);
    }
    static void swapIdentity(AcDbObject* a, AcDbObject* b, bool swapXdata, bool swapExtDict);
    /* The open step of acdbOpenAcDbObject and ovdb_openToBuild (the object exists and may be
     * opened erased); the class's refusal of write access applies to a user's edit alone. */
    static Acad::ErrorStatus open(AcDbObject* object, AcDb::OpenMode mode,
                                  ovdb::WriteAccess access) {
        if (mode == AcDb::kForNotify) {
            ++object->m_notifiers;
            return Acad::eOk;
        }
        if (object->m_writer)
            return Acad::eWasOpenedForWrite;
        if (mode == AcDb::kForRead) {
            ++object->m_readers;
            return Acad::eOk;
        }
        if (object->m_readers > 0)
            return Acad::eWasOpenedForRead;
        Acad::ErrorStatus refusal =
            access == ovdb::WriteAccess::edit ? object->writeAccessRefusal() : Acad::eOk;
        if (refusal != Acad::eOk)
            return refusal;
        object->m_writer = true;
        return Acad::eOk;
    }
    /* Marks an object read from a drawing file as erased, telling no one. */
    static void setErasedFlag(AcDbObject* object) { object->m_erased = true; }
    /* Drawing readers link what they read: a record into its table, an entity into its
     * block (no checks; the reader has made them). */
    static void appendRecord(AcDbSymbolTable* table, AcDbObjectId id) {
        table->m_records.append(id);
        ovdb::symbolNamesChanged();
    }
    static void appendEntity(AcDbBlockTableRecord* block, AcDbObjectId id) {
        block->m_entities.append(id);
    }
    /* The handles of a block's BLOCK record (begin) or ENDBLK record read from a file (the
     * null handle when none). */
    static AcDbHandle& markerHandle(AcDbBlockTableRecord* block, bool begin) {
        return begin ? block->m_beginHandle : block->m_endHandle;
    }
    /* The groups a block keeps of its BLOCK record (begin) or ENDBLK record. */
    static std::vector<ovdb::KeptDxfGroup>& markerGroups(AcDbBlockTableRecord* block, bool begin) {
        return begin ? block->m_beginGroups : block->m_endGroups;
    }
    static const std::vector<ovdb::KeptDxfGroup>& markerGroups(const AcDbBlockTableRecord* block,
                                                               bool begin) {
        return begin ? block->m_beginGroups : block->m_endGroups;
    }
    /* The attribute records a block reference owns. */
    template <class Reference>
    static const std::vector<AcDbEntity*>& attributes(const Reference* reference) {
        return reference->m_attributes;
    }
    template <class Reference> static std::vector<AcDbEntity*>& attributes(Reference* reference) {
        return reference->m_attributes;
    }
    /* The DXF groups an object keeps without using them (db_object.h). */
    static const std::vector<ovdb::KeptDxfGroup>& keptDxfGroups(const AcDbObject* object) {
        return object->keptDxfGroups();
    }
    static void keepDxfGroups(AcDbObject* object, std::vector<ovdb::KeptDxfGroup> kept) {
        object->keepDxfGroups(std::move(kept));
    }
    /* The groups of the SEQEND record after an entity's vertex or attribute records
     * (db_object.h). */
    static const std::vector<ovdb::KeptDxfGroup>& sequenceEndGroups(const AcDbObject* object) {
        return object->sequenceEndGroups();
    }
    static void keepSequenceEndGroups(AcDbObject* object, std::vector<ovdb::KeptDxfGroup> groups) {
        object->keepSequenceEndGroups(std::move(groups));
    }
    /* The handle the entity keeps for a record of its own that is no object of the drawing
     * (record_handles.h). */
    static AcDbHandle recordHandle(const AcDbEntity* entity) { return entity->m_recordHandle; }
    static void setRecordHandle(AcDbEntity* entity, AcDbHandle handle) {
        entity->m_recordHandle = handle;
    }
    /* What a proxy (AcDbProxyEntity or AcDbProxyObject) keeps. */
    template <class Proxy> static OvDbProxyData& proxyData(Proxy* proxy) { return proxy->m_data; }
    /* A dictionary's entry without opening it (null when missing or erased). */
    static AcDbObjectId entry(const AcDbDictionary* dictionary, const TCHAR* key) {
        auto found = dictionary->m_entries.find(key);
        if (found == dictionary->m_entries.end() || found->second.isErased())
            return AcDbObjectId();
        return found->second;
    }
    /* Gives an external reference's block the drawing read for it (owned; null for none)
     * and its state. */
    static void holdXref(AcDbBlockTableRecord* block, std::unique_ptr<AcDbDatabase> database,
                         AcDb::XrefStatus status);
    /* The text style name a text keeps from DXF (empty for the standard style). */
    static std::basic_string<TCHAR>& textStyleName(AcDbText* text) { return text->m_styleName; }
    /* A record's name without opening it (the host's own lookups). */
    static const TCHAR* name(const AcDbSymbolTableRecord* record) { return record->m_name.c_str(); }
};
