/* dxf_reader.h - the DXF reader behind AcDbDatabase::dxfIn: DXF (text or binary) into a fresh
 * database, taken over only when the whole file was read. Its jobs are in their own files:
 * dxf_reader.cpp (groups into items, objects into the database, the whole file),
 * dxf_sections.cpp (header, classes, tables, blocks), dxf_entity_records.cpp (entity and
 * object records and the classes that read them), dxf_kept_records.cpp (records and sections
 * kept as they are, kept_sections.h), dxf_sequences.cpp (the VERTEX, ATTRIB and SEQEND records
 * after their owner), dxf_groups.cpp (the file's text as group pairs, binary DXF too),
 * dxf_chunks.cpp (binary chunks' hexadecimal text and blocks of bytes given by a size group),
 * dxf_text.cpp (code pages and escapes), dxf_record_order.cpp (groups put where the classes
 * read them),
 * dxf_old_records.cpp (the markers records before release 13 lack), dxf_layouts.cpp (LAYOUT
 * records), entity_kept_groups.cpp (the groups an entity keeps that its class does not read)
 * and symtab_dxf.cpp (table records and the groups they keep); the writer is
 * dxf_writer.cpp.
 *
 * The file's text is read record by record (a record is the groups from one group 0 to the
 * next), each value a view into the text. Records become lists of result buffers (handles
 * in pointer groups become ids of the fresh database, made on first mention) and are read
 * by the objects' own dxfIn through the DXF filer. Classes are found by the CLASSES
 * section or by their DXF name. An entity or object record this host cannot read (no class
 * here, or one that refuses the record) is kept whole as a proxy that gives the record
 * back when the drawing is written; each such type is reported once. Groups are taken by
 * their codes, whatever their order: points are assembled from their x, y and z groups,
 * and the groups of entity and table records are put where the host's own classes read
 * them (dxf_record_order.h); a record one of the host's classes refuses with its subclass
 * markers is read again without them, and a polyline's flags, not its markers, give its kind
 * and its vertices'. The VERTEX records and SEQEND of a polyline kept as it is are
 * kept with it; a vertex without its polyline, or one its polyline refuses, is left out and
 * a polyline without SEQEND ends at the next other record, each with a note printed after
 * the read. A table's second record of a name is kept under a name of its own, with a note.
 * An owner group (330) that names what cannot own the record is read over, with a note: a
 * table's (the drawing alone owns a table), a table record's naming another than its table,
 * and an object's of the OBJECTS section naming a table (a table owns its records alone); an
 * object that gives no owner group is owned by the dictionary that lists it, with a note.
 * The handles of BLOCK and ENDBLK records are kept with their block. A table this host does
 * not have is kept as it is with its records, a table record keeps the groups its class does
 * not read, and the drawing the header variables the host does not model and, with a note,
 * the sections it does not read (ACDSDATA, a 3D solid's body data), less their records that
 * name no record of the file by handle (a note each); all are written back. Header variables
 * after an ENDSEC that a second ENDSEC follows (dxflib 2.0 ends the header early) are header
 * variables, with a note. Files of release 12 and before (no subclass markers, no CLASSES or
 * OBJECTS, tables missing)
 * get the tables, records and dictionaries a new drawing has, and their blocks $MODEL_SPACE and
 * $PAPER_SPACE are read as model space and paper space. Only a file that is not DXF or whose
 * structure is broken is refused, with the line and the reason. Anything after EOF is ignored.
 * Texts are read in the file's code page with their "\U+XXXX" escapes decoded (dxf_text.h). A layer
 * or a text style an entity names that the file does not define is made, with a note, and so is
 * the block an INSERT names (files before release 13 may define it after the reference); an
 * elevation (38) of a record before release 13 gives its points their z. An entity's paper-space
 * flag (67) is read here, not kept with the entity: the block an entity is in gives its space, and
 * an entity of the ENTITIES section without an owner block (files before release 13) goes to paper
 * space when flagged. */
#pragma once

#include <cstdarg>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_host.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "module_classes.h"
#include "dxf_groups.h"
#include "dxf_layouts.h"
#include "dxf_text.h"
#include "entity_kept_groups.h"

namespace ovdb::dxfin {

using namespace std::literals::string_view_literals;

/* A value's text: the caret form of control characters ("^J") and of the caret itself
 * ("^ ") undone (a caret before anything else is a caret), then decoded from the file's
 * code page and escapes. */
ovdb::tstring textOf(std::string_view bytes, const ovdb::DxfTextDecoder& decoder);

/* The handle a handle group's value gives (a null handle for a bad one). */
AcDbHandle handleOf(std::string_view value);

/* The handle of the record (its 5 or 105 group), or a null handle. */
AcDbHandle recordHandle(const std::vector<DxfGroup>& record);

/* True for the sections this host reads; the others are kept as they are. */
bool isReadSection(std::string_view name);

/* The kinds of class the reader asks a class about, as bits. */
enum DxfClassKind : unsigned {
    kDxfObjectKind = 1,
    kDxfEntityKind = 2,
    kDxfVertexKind = 4,
    kDxfAttributeKind = 8,
    kDxfBlockReferenceKind = 16,
    kDxfVertexOwnerKind = 32, // polylines and meshes: their VERTEX records follow them
    kDxfGroupKind = 64,
    kDxfDictionaryKind = 128,
    kDxfBlockRecordKind = 256,
};

/* The kinds the class (null: none) is of. */
unsigned dxfClassKinds(const AcRxClass* objectClass);

/* A message of the reader, cut at its size (room for two names of records as long as they
 * may be). */
using MessageText = TCHAR[1024];
void formatMessage(MessageText& message, const TCHAR* format, va_list args);

class DxfReader {
public:
    /* Reads the text in memory, or the file (open at its start) when text is null. */
    DxfReader(const TCHAR* fileName, const std::string* text, std::FILE* file)
        : m_fileName(fileName), m_text(text) {
        if (text != nullptr)
            m_groups = std::make_unique<ovdb::DxfGroups>(*text);
        else
            m_groups = std::make_unique<ovdb::DxfGroups>(file);
    }
    ~DxfReader() { delete m_fresh; }
    DxfReader(const DxfReader&) = delete;
    DxfReader& operator=(const DxfReader&) = delete;

    Acad::ErrorStatus read();
    AcDbDatabase* handOver() {
        AcDbDatabase* fresh = m_fresh;
        m_fresh = nullptr;
        return fresh;
    }
    /* The ids of the groups read. */
    std::vector<AcDbObjectId> groups() const { return m_groupIds; }
    /* Prints the types of records kept as proxies and the tables kept, once each, and the
     * notes of the read. */
    void reportProxies() const;

private:
    /* Records the failure at a line (message in printf form) and answers the status. */
    Acad::ErrorStatus error(size_t line, Acad::ErrorStatus status, const TCHAR* format, ...) {
        MessageText message;
        va_list args;
        va_start(args, format);
        formatMessage(message, format, args);
        va_end(args);
        return ovdb::fileError(status, _T("%s, line %u: %s"), m_fileName, (unsigned)line, message);
    }
    /* Keeps the groups of the SEQEND record at hand (those isSequenceEndCode takes) with the
     * owner of the records it ends; with a bad value, none, and a note. */
    void keepSequenceEndGroups(AcDbObjectId owner);
    /* Loads the next record into m_record (empty at the end of the text). */
    Acad::ErrorStatus advance();
    bool at(std::string_view name) const { return !m_record.empty() && m_recordName == name; }
    /* True at a record that ends a run of entity or object records. */
    bool atStructure() const {
        for (std::string_view name :
             {"ENDSEC"sv, "ENDBLK"sv, "EOF"sv, "SECTION"sv, "BLOCK"sv, "ENDTAB"sv}) {
            if (at(name))
                return true;
        }
        return false;
    }
    /* The line of the record at hand, or of the end of the text. */
    size_t line() const { return m_record.empty() ? m_groups->line() : m_record[0].line; }
    /* The groups (begin to end) as a list of items (null when none), which stays the
     * reader's until items is called again; eOk or the reader's error for a bad value. */
    Acad::ErrorStatus items(const DxfGroup* begin, const DxfGroup* end, const resbuf** list);
    /* Reads the y and z of the point whose x group is at x (of the groups begin to end), when
     * its y does not come next, into point: the first of each after it (up to the next x of
     * its code) that no point took, which are marked taken. False for a point without y or a
     * bad value. */
    bool pointApart(const DxfGroup* begin, const DxfGroup* end, const DxfGroup* x, double point[3]);
    /* True when the point whose x group is at x, with its y next to it, has its z further on
     * (before the next x of its code) rather than after its y: other groups stand between. */
    bool zApart(const DxfGroup* x, const DxfGroup* end) const;
    Acad::ErrorStatus header();
    /* Reads the header variables of the record at hand, from its group first on (each a 9
     * group with its name, then its value's groups); the code page of its texts is the one the
     * variables read so far give. */
    Acad::ErrorStatus headerVariables(size_t first);
    Acad::ErrorStatus classes();
    Acad::ErrorStatus tables();
    /* Gives the fresh database the tables read so far: records find others by name (a
     * layer its linetype), entities find model space. */
    void recordTables() {
        m_fresh->setTableIds(m_tables[0], m_tables[1], m_tables[2], m_tables[3], m_tables[4],
                             m_tables[5], m_namedObjects);
    }
    /* Makes the tables and records a new drawing has that the file lacks (with
     * dictionaries: and the named-objects dictionary). */
    Acad::ErrorStatus makeMissing(bool dictionaries);
    /* Layers that named a linetype the file had not defined yet (its LTYPE table after its
     * LAYER table, or a linetype a new drawing has) kept the name as read: those whose
     * linetype the drawing now has take it, as the drawing read again would. */
    void takeLaterLinetypes();
    /* The record of the name in the table of the slot; when there is none, the new record
     * (taken over) joins it under that name. A null id when the name is none a record may
     * have (the record is then deleted). */
    AcDbObjectId ensureRecord(int slot, const TCHAR* name, AcDbSymbolTableRecord* record);
    /* A record of a table read, with the line it was read at. */
    struct ReadRecord {
        AcDbObjectId id;
        size_t line;
    };
    /* The handle the owner group (330, outside application groups) of the record at hand
     * names; null for none. */
    AcDbHandle ownerNamed() const;
    /* Gives the table (owner null) or table record of the id, read at a line from a record of
     * the type, the owner it has, with a note when its record named (the handle; null for none)
     * another object as its owner: no other owns it, and a save that wrote it under that owner
     * would not read back. */
    void readOverOwner(const TCHAR* type, AcDbHandle named, AcDbObjectId id, AcDbObjectId owner,
                       size_t line);
    /* Takes a table (host's or kept) out of the owner of the object of the OBJECTS section
     * read at a line from a record of the type, with a note: a table owns its records alone,
     * and a save would write the object among them, where readers look for none. */
    void readOverTableOwner(const std::string& type, AcDbObject* object, size_t line);
    /* Gives each record of the table of the name (read whole, the records in the order read)
     * whose name an earlier record has a name of its own, with a note: entities name the
     * first. The name is the first of "<name>_2", "_3" ... that no record of the table has,
     * its stem shortened when the name is too long to take the suffix. False when a record
     * cannot be renamed. */
    bool renameSecondRecords(const std::string& tableName, const std::vector<ReadRecord>& records);
    /* The block record a BLOCK record of the name belongs to: the one its owner (330; null for
     * none) names when that record was read under the name, else the first record read under
     * the name that no BLOCK record took yet; without one, the record of the name (made when
     * the drawing has none: files before release 13 have no block records). Null when the
     * name is none a block may have. */
    AcDbObjectId blockOfMarker(const ovdb::tstring& name, AcDbHandle owner);
    /* The groups of the BLOCK or ENDBLK record at hand (type names it) that its block keeps
     * (ovdb::isKeptMarkerCode), read into kept but those own takes: own is given each group
     * outside application groups and answers true for one it takes. A layer of 0 (the writer
     * gives it so) is not kept. A group of another code than those of the record's structure
     * (5, 330, 100, application groups in braces) is noted as left out. */
    Acad::ErrorStatus markerGroups(const TCHAR* type, std::vector<ovdb::KeptDxfGroup>& kept,
                                   const std::function<bool(const resbuf&)>& own);
    /* What the BLOCK record at hand gives its block: name, external reference path, origin,
     * overlay flag, and the groups the block keeps of it (markerGroups; a second name is
     * kept only when it is not the name). A file of release 12 or before names model space
     * $MODEL_SPACE and paper space $PAPER_SPACE: their names are the layouts' own. */
    struct BlockBegin {
        ovdb::tstring name, path;
        AcGePoint3d origin;
        bool overlaid = false;
        std::vector<ovdb::KeptDxfGroup> kept;
    };
    Acad::ErrorStatus blockBegin(BlockBegin& begin);
    Acad::ErrorStatus blocks();
    Acad::ErrorStatus records(bool entities, AcDbObjectId block);
    /* Where the group of the code is in the entity part of the record at hand (after the
     * AcDbEntity marker up to the next marker; anywhere outside application groups in a
     * record without markers), or the record's size when it has none there. */
    size_t entityGroupAt(int code) const;
    /* Makes the layer the entity record at hand names when the drawing has none of that
     * name, as entities keep their layer, with a note (noteAddedRecord). */
    void makeLayer();
    /* Makes the STYLE record of the text style the entity record at hand names (its group 7,
     * in a TEXT, MTEXT, ATTRIB or ATTDEF record) when the file has none of that name, with a note
     * (noteAddedRecord): the record names it as read, and readers find it. The STYLE table is a
     * kept one (made when the file has none); the record made has the font txt and no fixed height,
     * as a new drawing's Standard. */
    void makeTextStyle();
    /* Records the name of the kept STYLE record at hand (of the kept table of the id), which
     * entities find their text styles among. */
    void keepStyleName(AcDbObjectId table);
    /* Notes that a record of the table (its record type) the file has none of was added under
     * the name an entity gave. */
    void noteAddedRecord(const TCHAR* type, const ovdb::tstring& name) {
        note(line(), _T("%s %s names %s %s, which the file has no record of: it is added"),
             textOf(m_recordName, m_decoder).c_str(), recordHandleText().c_str(), type,
             name.c_str());
    }
    /* The name of the block the INSERT record at hand names (its group 2); empty for none. */
    ovdb::tstring referencedBlock() const;
    /* Makes the block record the INSERT record at hand names when the drawing has none of
     * that name: files without block records (before release 13) may define a block after a
     * reference to it. */
    void makeBlock();
    /* The layout whose block a file of release 12 or before (or of no version) names so
     * ($MODEL_SPACE, $PAPER_SPACE, in any case): ACDB_MODEL_SPACE or ACDB_PAPER_SPACE; null
     * for another name or a later file. */
    const TCHAR* oldLayoutNamed(const ovdb::tstring& name) const;
    /* Leaves out the INSERT record at hand, which names the block of a layout (a reference
     * of a layout into the drawing is none the host keeps), with the attributes and SEQEND
     * that follow it, with a note. */
    Acad::ErrorStatus leaveOutLayoutReference();
    /* A layer record with the linetype Continuous (not yet in the drawing). */
    AcDbLayerTableRecord* newLayer();
    /* Registers the applications whose extended data the table records hold that the
     * file's APPID table (read after most tables) did not register. */
    void registerRecordApplications();
    /* Gives the points of the entity record at hand without z groups the elevation (38) of
     * records before release 13, which it takes out. */
    void applyElevation();
    /* Takes the paper-space flag out of the entity record at hand; paper is true when it is
     * 1. A value other than 0 or 1 is the reader's error. */
    Acad::ErrorStatus takePaperSpaceFlag(bool& paper);
    /* Sets the seed of new handles above every handle of the file, once: objects the
     * reader makes must not take a handle a later record has. */
    void seedAboveFile();
    /* Adds the object under the handle (a new one when null); eOk or the reader's error. */
    Acad::ErrorStatus add(AcDbObject* object, AcDbHandle handle, AcDbObjectId& id);
    /* Reads the record at hand into a new object of the class (a table or its record). */
    Acad::ErrorStatus readRecord(AcRxClass* objectClass, AcDbObjectId& id);
    /* Reads the entity or object record at hand into an object of the class, or keeps it
     * as a proxy when the class is null or refuses the record; the type of a record kept is
     * reported once (tableRecord: a table of a kind this host does not read, or one of its
     * records: the table is reported by the caller). */
    Acad::ErrorStatus readOrKeep(AcRxClass* objectClass, bool entity, AcDbObjectId& id,
                                 bool tableRecord = false);
    /* A new proxy keeping the record at hand; shared receives the groups of its shared
     * part, which the caller reads into it. */
    AcDbObject* proxyOfRecord(bool entity, std::vector<DxfGroup>& shared);
    /* The groups of the record at hand that a proxy keeps as text (texts in UTF-8, points as
     * x, y, z); shared receives the groups of its shared part (for an entity, with its
     * marker). */
    std::string keptGroups(bool entity, std::vector<DxfGroup>& shared);
    /* Takes out of the record at hand its handle groups that are no hexadecimal number, with a
     * note each. */
    void dropHandlesNamingNothing();
    /* Appends the record at hand, whole, as DXF text (texts in UTF-8). */
    void appendKeptRecord(std::string& text);
    /* Keeps the section of the name that the SECTION record at hand starts, which this host
     * does not read, with a note: its SECTION record's groups after the name and its records
     * up to the record that ends it (ENDSEC, or another that read() refuses there), each group
     * as read (texts in UTF-8). */
    Acad::ErrorStatus keepSection(const std::string& name);
    /* Notes that the section of the name, from the line on, is kept as it is. */
    void noteKeptSection(size_t line, const ovdb::tstring& name);
    /* True when the handle names no object of the drawing read. */
    bool namesNothing(AcDbHandle handle) const;
    /* Keeps the sequence after a polyline (polyline true) or block reference kept as it is
     * (the owner): its
     * VERTEX or ATTRIB records, and its SEQEND, are written back after it. Without SEQEND the
     * sequence ends at the first other record (for a polyline with a note) and a SEQEND is
     * kept in its place for a polyline, and for a reference with attributes (attributesFollow:
     * its record's 66 flag). */
    Acad::ErrorStatus keepSequence(AcDbObject* owner, bool polyline, bool attributesFollow);
    /* True when the record at hand flags that attributes follow it (66 1). */
    bool hasAttributesFlag() const;
    /* Puts the groups of the entity record at hand where its class reads them
     * (dxf_record_order.h); its own groups only for the host's classes. */
    void orderEntityRecord(const std::string& name);
    /* Notes a polyline (the id; none for null or a block reference) whose vertices end
     * without SEQEND at the record at hand. */
    void noteUnended(AcDbObjectId vertexOwner);
    /* Records a note (printf form) at a line, printed once the file is read. */
    void note(size_t line, const TCHAR* format, ...) {
        MessageText message;
        va_list args;
        va_start(args, format);
        formatMessage(message, format, args);
        va_end(args);
        const size_t kFileNameRoom = 300;
        const size_t kRoom = sizeof(MessageText) / sizeof(TCHAR) + kFileNameRoom;
        TCHAR text[kRoom];
        _sntprintf(text, kRoom, _T("%s, line %u: %s.\n"), m_fileName, (unsigned)line, message);
        text[kRoom - 1] = 0;
        m_notes.push_back(text);
    }
    /* The handle of the record at hand as it is written ("(no handle)" without one). */
    ovdb::tstring recordHandleText() const {
        const AcDbHandle handle = recordHandle(m_record);
        return handle.isNull() ? ovdb::tstring(_T("(no handle)")) : handleText(handle);
    }
    static ovdb::tstring handleText(const AcDbHandle& handle) {
        TCHAR text[17];
        handle.getIntoAsciiBuffer(text, 17);
        return text;
    }
    /* Reads items (begin to end) into the object through a filer: true when the object
     * took every item; status is the reader's error when the items or the object's dxfIn
     * failed (eOk when the object only left items). */
    bool filedIn(AcDbObject* object, const DxfGroup* begin, const DxfGroup* end,
                 Acad::ErrorStatus& status);
    /* True when a group of the code that no reader of the record's class took may be read
     * over (the record read without it) rather than keep the record as it is. */
    static bool canReadOver(int code);
    /* Takes the subclass markers out of the record at hand when each names a class of the
     * host and one a class other than the entity's; false, leaving the record, otherwise: a
     * record marked as an entity alone, or with a marker of a class the host does not know,
     * is kept as it is (and as it is written back). */
    bool takeOutMarkers();
    /* Notes the object read (at the line of the record at hand) when its kept groups hold
     * pointers: the objects they name are known once the whole file is read. */
    void notePointers(AcDbObject* object);
    /* Takes the kept pointer groups that name an object no record of the file had out of the
     * objects notePointers noted, with a note each: written back, they would name nothing. */
    void dropPointersToNothing();
    /* Gives each object of the OBJECTS section read without an owner group that a dictionary
     * lists that dictionary as its owner, with a note (some writers leave the group out of the
     * entries of a dictionary): written back without an owner, readers find the entry's object
     * owned by nothing. */
    void ownListedObjects();
    /* Takes the records of the kept sections that name by handle an object no record of the
     * file had out of them, with a note each (a 3D solid's body data whose solid was erased
     * before the file was written): written back, they would name nothing; then gives the
     * fresh database the sections. */
    void keepSections();
    /* For the entity record at hand, just kept as the proxy of the id: when it is a 3D solid,
     * region or body record that gives its body apart (its flag 290, release 2013 on), keeps
     * its groups to read it again once the file gives the body, and answers true (its type is
     * then reported as kept only if it still is after readOwnBodies); false for any other. */
    bool keepBodyRecord(AcDbObjectId id);
    /* Reads the records keepBodyRecord kept whose bodies the ACDSDATA section gives in
     * binary form as bodies of the host's own (the product db_acis_bodies.h names) again, each
     * into an object of its class under the proxy's id, with its body (the filer gives it,
     * AcDbDxfFiler::binaryBodyRead); their records leave the kept section, as a save writes
     * them anew. A record its class refuses stays kept as it is, with a note. Each ACDSDATA
     * section is noted with the entities whose bodies came back and those whose bodies are
     * kept as read. */
    void readOwnBodies();
    /* Groups read over, each with the part of the record it was read in. */
    using ReadOver = std::vector<std::pair<ovdb::ClassPart, ovdb::KeptDxfGroup>>;
    /* The part the group at of the record at hand stands in: that of the last marker before
     * it, the entity's common part (an empty marker) after the entity's marker and in a record
     * without markers (once takeOutMarkers took them out, the part the group stood in). */
    ovdb::ClassPart partOf(size_t at) const;
    /* Adds the groups read over to the entity's kept groups, each in the part it was read
     * in. */
    static void keepReadOver(AcDbObject* object, ReadOver readOver);
    /* The class of a record name for an entity or an object record, or null when this host
     * has none (classes found once per name). */
    AcRxClass* classOf(const std::string& recordName, bool entity);
    /* The class a subclass marker of the record names, when it has the record's DXF name
     * (the last such marker: the most derived); the kind the flags (70) of a POLYLINE record
     * name, whatever its markers say (with a note when they name another); without markers
     * the counts (70, 71) of an INSERT; null for none. */
    AcRxClass* markedClass(const std::string& recordName);
    /* The class of the VERTEX record at hand, which belongs to the polyline or mesh of the
     * id: by the kind of polyline and, in a polyface mesh, its flags, whatever its markers
     * say (a note, once a polyline, when they name another); by its markers for another
     * owner. */
    AcRxClass* vertexClass(AcDbObjectId ownerId);
    /* Reads the VERTEX record at hand into the polyline or mesh before it, or the ATTRIB
     * record at hand into the block reference before it (an attribute this host cannot
     * read is kept as the record it is). */
    Acad::ErrorStatus vertexRecord(AcDbObjectId ownerId);
    /* Records before release 13 mix an attribute's groups with its text's: the shared part
     * first, then the text's groups, then the attribute's, then extended data, as the
     * subclasses of later releases hold them. */
    void orderOldAttribute();
    AcRxClass* findClass(const std::string& recordName);
    /* The kinds the class is of (dxfClassKinds), found once per class. */
    unsigned kindsOf(const AcRxClass* objectClass) {
        if (objectClass == nullptr)
            return 0;
        auto known = m_classKinds.find(objectClass);
        if (known == m_classKinds.end())
            known = m_classKinds.emplace(objectClass, dxfClassKinds(objectClass)).first;
        return known->second;
    }
    /* True when the object (null: none) is of one of the kinds. */
    bool hasKind(const AcDbObject* object, unsigned kinds) {
        return object != nullptr && (kindsOf(object->isA()) & kinds) != 0;
    }
    AcDbObjectId handleId(std::string_view value);
    bool hasMarkers() const { return m_marked; }

    const TCHAR* m_fileName;
    std::unique_ptr<ovdb::DxfGroups> m_groups;
    // The items of the groups at hand (items), kept from record to record so that reading a
    // record allocates nothing once they have grown: each item's text or chunk is kept in
    // m_itemTexts or m_itemChunks, at the place m_itemPlaces holds for it (for the items
    // of other types it is kNoPlace).
    std::vector<resbuf> m_items;
    ovdb::tstring m_itemTexts;
    std::string m_itemChunks;
    std::vector<size_t> m_itemPlaces;
    static const size_t kNoPlace = SIZE_MAX;
    // The groups of the items at hand that a point given apart took, when one was (items).
    std::vector<char> m_pointTaken;
    bool m_pointsApart = false;
    std::string m_knownLayer; // the layer the last entity named, which the drawing has
    std::string m_knownStyle; // the text style the last entity named, which the drawing has
    // The record name markedClass last looked at, and its text.
    std::string m_markedName;
    ovdb::tstring m_markedText;
    ovdb::DxfTextDecoder m_decoder; // the values' code page, from the header
    std::string m_version;          // the format version the header gave ($ACADVER)
    const std::string* m_text;      // the text read, or null for the file
    std::vector<DxfGroup> m_record;
    // Whether it has subclass markers: putting its groups in order adds a marker only to a
    // record that has one.
    bool m_marked = false;
    std::string_view m_recordName;   // its type (the group 0 value without blanks)
    std::string m_recordText;        // the values of the record at hand, one after another
    std::vector<size_t> m_valueEnds; // where each value of the record ends in that text
    DxfGroup m_nextStart;            // the group 0 after the record at hand
    std::string m_nextStartText;     // and its value
    bool m_hasNext = false;
    bool m_handseedSet = false;
    AcDbDatabase* m_fresh = new AcDbDatabase(false);
    std::vector<AcDbObjectId> m_groupIds; // the groups read, checked once every object is there
    std::map<std::string, ovdb::tstring> m_classNames; // CLASSES: DXF name to class name
    std::vector<ovdb::ClassEntry> m_classList;         // CLASSES in their order
    std::map<std::string, AcRxClass*> m_classes;       // record names looked up
    // A subclass marker looked up: the class it names and that class's DXF name, if any.
    struct Marker {
        AcRxClass* marked = nullptr;
        bool named = false;
        ovdb::tstring dxfName;
    };
    std::map<std::string, Marker, std::less<>> m_markers;        // subclass markers looked up
    std::unordered_map<const AcRxClass*, unsigned> m_classKinds; // kindsOf
    std::vector<ovdb::KeptHeaderVariable> m_header;
    // The sections kept as they are, each with the line of its SECTION record.
    std::vector<std::pair<ovdb::KeptDxfSection, size_t>> m_sections;
    // The types of the entity and object records kept as they are, and the tables of kinds
    // this host does not read (kept with their records).
    std::set<std::string> m_proxyTypes;
    std::set<std::string> m_keptObjectTypes;
    std::set<std::string> m_keptTables;
    // The group codes read over and not kept, with the types of the records they were in.
    std::set<std::pair<std::string, int>> m_readOver;
    // The groups a record may have read over; a record with more is kept as it is.
    static const size_t kMaxGroupsReadOver = 16;
    // The group of the last filedIn's items that no reader took (counted from its first),
    // or kNoGroup.
    size_t m_unplacedGroup = kNoGroup;
    static const size_t kNoGroup = SIZE_MAX;
    // The part each group of the record at hand stood in (partOf), once takeOutMarkers took
    // its markers out; else empty (emptied for each record).
    std::vector<ovdb::ClassPart> m_groupParts;
    // The item of that group (valid until the next items), or null.
    const resbuf* m_unplacedItem = nullptr;
    // The group of each item of items (counted from its first group).
    std::vector<size_t> m_itemGroups;
    std::vector<ovdb::BlockLayout> m_blockLayouts; // the block records that name a layout
    // The block records in the order read, each with the name it was read under, and those a
    // BLOCK record took.
    std::vector<std::pair<AcDbObjectId, ovdb::tstring>> m_blockRecordNames;
    std::set<AcDbObjectId> m_blocksTaken;
    std::vector<ovdb::tstring> m_notes; // records left out, polylines without SEQEND
    AcDbObjectId m_noteOwner;           // the polyline whose vertices' markers were last noted
    // The objects whose kept groups hold pointers, with the lines of their records.
    std::vector<std::pair<AcDbObjectId, size_t>> m_keptPointers;
    std::vector<ReadRecord> m_unownedObjects; // objects read without an owner, and their lines
    AcDbObjectId m_tables[6];                 // block, layer, linetype, application, UCS, viewport
    // The kept STYLE table (null without one) and the names of its records.
    AcDbObjectId m_styleTable;
    std::set<ovdb::tstring, AcDbDictionary::KeyLess> m_styleNames;
    AcDbObjectId m_namedObjects;
    // The records keepBodyRecord kept, and the body filedIn gives the filer (or null).
    struct BodyRecord {
        AcDbObjectId id;
        std::string name;
        std::string groups;
        size_t line;
    };
    std::vector<BodyRecord> m_bodyRecords;
    const std::vector<unsigned char>* m_binaryBody = nullptr;
};

} // namespace ovdb::dxfin
