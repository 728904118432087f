/* dxf_writer.cpp - AcDbDatabase::dxfOut: the whole drawing as ASCII DXF (AC1027, UTF-8).
 *
 * Every object files its own record through the DXF filer; this file turns those items
 * into group lines (object ids become handles, points three groups) and lays out the
 * sections: HEADER, CLASSES for the classes of modules, TABLES, BLOCKS (every block, with
 * its entities but for model space and *Paper_Space, the current layout's paper space),
 * ENTITIES (model space, then *Paper_Space), OBJECTS (the named-objects dictionary first), then the
 * sections a file gave that the host does not read, as read. Erased objects are left out. BLOCK and
 * ENDBLK, which are not objects here, take the handles a file gave them or handles above the
 * drawing's seed, and so do the vertex and attribute records and the SEQEND records that end them
 * (no objects of the drawing either): every entity of the file has a handle, and an extension
 * dictionary of a vertex names its record's as its owner; $HANDSEED is written above them all. The
 * save's own variables (save_identity.h) follow the format version and code page. The header
 * variables a file gave that the host does not model follow those it does, as they were read.
 * DIMSTYLE records carry their handle in group 105, as DXF has it. A 3D solid, region or body whose
 * body a file before this format gave as text is written as this format has it, its body in binary
 * form in the ACDSDATA section (dxf_text_bodies.h). The entities of every paper space, and their
 * vertex, attribute and SEQEND records, are flagged as in paper space (67 1), as readers of this
 * format expect. */
#include <charconv>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "db_blockreference.h"
#include "db_dxffiler.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "dxf_text_bodies.h"
#include "entity_kept_groups.h"
#include "kept_sections.h"
#include "module_classes.h"
#include "proxy_dxf.h"
#include "proxy_graphics.h"
#include "record_handles.h"
#include "save_identity.h"
#include "dxf_old_records.h"
#include "dxf_record_order.h"
#include "dxf_text.h"
#include "entity_kept_groups.h"
#include "vertex_records.h"
#include "os_text.h"
#include "rx_define.h"
#include "rx_host.h"

namespace {

/* The text of the file being written. */
class DxfText {
public:
    void line(int code, std::string_view value) { ovdb::appendDxfGroup(m_out, code, value); }
    /* Groups already in DXF form. */
    void groups(std::string_view text) { m_out += text; }
    /* A text; control characters are written in the caret form DXF uses ("^J"), and a
     * caret that would read as one as "^ ". */
    void text(int code, const TCHAR* value) {
        std::string bytes = ov::os::toDisk(value != nullptr ? value : _T(""));
        bool plain = true;
        for (char c : bytes)
            plain = plain && c != '^' && (unsigned char)c >= 32;
        line(code, plain ? bytes : ovdb::caretEncoded(bytes));
    }
    /* The shortest text that reads back as the same number. */
    void real(int code, double value) {
        char number[40];
        line(code, std::string_view(
                       number, std::to_chars(number, number + sizeof number, value).ptr - number));
    }
    void integer(int code, long long value) {
        char number[24];
        line(code, std::string_view(
                       number, std::to_chars(number, number + sizeof number, value).ptr - number));
    }
    void handle(int code, AcDbHandle value) {
        TCHAR text[17];
        value.getIntoAsciiBuffer(text, 17);
        this->text(code, text);
    }
    /* One item of a filer, by its group's type. */
    void item(const resbuf& item) {
        int code = item.restype;
        switch (acutGroupCodeType(code)) {
        case RTSTR:
            text(code, item.resval.rstring);
            break;
        case RT3DPOINT:
            for (int axis = 0; axis < 3; ++axis)
                real(code + 10 * axis, item.resval.rpoint[axis]);
            break;
        case RTREAL:
            // Angles (groups 50 to 58) are radians in the filer and degrees in the file.
            if (ovdb::isAngleGroup(code))
                line(code, ovdb::degreesText(item.resval.rreal));
            else
                real(code, item.resval.rreal);
            break;
        case RTSHORT:
            integer(code, item.resval.rint);
            break;
        case RTLONG:
            integer(code, item.resval.rlong);
            break;
        case RTINT64:
            integer(code, item.resval.mnInt64);
            break;
        case RTBINARY: {
            std::string hex;
            char pair[3];
            for (int i = 0; i < item.resval.rbinary.clen; ++i) {
                snprintf(pair, sizeof pair, "%02X", (unsigned char)item.resval.rbinary.buf[i]);
                hex += pair;
            }
            line(code, hex);
            break;
        }
        case RTENAME: {
            AcDbObjectId id = ovdb::idFromName(item.resval.rlname);
            handle(code, id.handle().isNull() ? AcDbHandle() : id.handle());
            break;
        }
        default:
            break;
        }
    }
    /* A point item of a plane: its x and y groups alone. */
    void planarPoint(const resbuf& item) {
        real(item.restype, item.resval.rpoint[0]);
        real(item.restype + 10, item.resval.rpoint[1]);
    }
    const std::string& out() const { return m_out; }

private:
    std::string m_out;
};

/* The group of a proxy's record that holds its class number. */
const int kDxfProxyClassNumber = 91;
/* The group of an entity's record that flags it as in paper space (1). */
const int kDxfPaperSpaceFlag = 67;

/* True for the block of a layout's paper space: *Paper_Space, the current layout's, and
 * *Paper_Space0, 1 ... of the others. */
bool isPaperSpace(const AcDbBlockTableRecord* block) {
    const size_t kPrefix = std::size(ACDB_PAPER_SPACE) - 1;
    return _tcsnicmp(ObjectAccess::name(block), ACDB_PAPER_SPACE, kPrefix) == 0;
}

/* The DXF record name of an object's class (its class name when it has no DXF name). */
const TCHAR* recordName(const AcDbObject* object) {
    const TCHAR* name = object->isA()->dxfName();
    return name != nullptr && name[0] != 0 ? name : object->isA()->name();
}

class Writer {
public:
    Writer(AcDbDatabase* database, const TCHAR* fileName)
        : m_database(database), m_fileName(fileName) {}

    Acad::ErrorStatus write() {
        AcDbObjectIdArray ids;
        m_database->getAllObjectIds(ids);
        for (int i = 0; i < ids.length(); ++i) {
            AcDbObject* object = ovdb::peek(ids[i]);
            if (object != nullptr && !object->isErased()) {
                m_live.append(ids[i]);
                m_isLive.insert(ids[i]);
            }
        }
        auto* blocks = AcDbSymbolTable::cast(ovdb::peek(m_database->blockTableId()));
        if (blocks == nullptr)
            return ovdb::fileError(Acad::eInvalidInput, _T("%s: the drawing has no block table"),
                                   m_fileName);
        m_blocks = blocks->recordIds();
        blocks->getAt(ACDB_PAPER_SPACE, m_currentPaperSpace);
        handleRecords();
        findKeptTables();
        writeHeader();
        writeClasses();
        Acad::ErrorStatus status = writeTables();
        if (status == Acad::eOk)
            status = writeBlocks();
        if (status == Acad::eOk)
            status = writeEntities();
        if (status == Acad::eOk)
            status = writeObjects();
        if (status == Acad::eOk)
            writeKeptSections();
        if (status != Acad::eOk)
            return status;
        m_text.line(0, "EOF");
        return ovdb::writeWholeFile(m_fileName, m_text.out().data(), m_text.out().size());
    }

private:
    void section(const char* name) {
        m_text.line(0, "SECTION");
        m_text.line(2, name);
    }
    void endSection() { m_text.line(0, "ENDSEC"); }

    void writeHeader() {
        section("HEADER");
        m_text.line(9, "$ACADVER");
        m_text.line(1, "AC1027");
        m_text.line(9, "$DWGCODEPAGE");
        m_text.line(3, "ANSI_1252");
        // The maintenance version readers take for AC1027 files.
        const int kMaintenanceVersion = 105;
        for (const ovdb::SaveVariable& variable : ovdb::saveIdentity(kMaintenanceVersion)) {
            m_text.text(9, variable.name);
            for (const resbuf* item = variable.value.get(); item != nullptr; item = item->rbnext)
                m_text.item(*item);
        }
        size_t count = 0;
        const ovdb::HeaderVariable* variables = ovdb::headerVariables(count);
        for (size_t i = 0; i < count; ++i) {
            resbuf* value = variables[i].get(m_database);
            m_text.text(9, variables[i].name);
            if (_tcscmp(variables[i].name, _T("$HANDSEED")) == 0) {
                // Above the handles given to BLOCK, ENDBLK and vertex records.
                m_text.handle(5, m_handseed);
            } else {
                for (const resbuf* item = value; item != nullptr; item = item->rbnext)
                    m_text.item(*item);
            }
            acutRelRb(value);
        }
        for (const ovdb::KeptHeaderVariable& kept : ovdb::keptHeaderVariables(m_database)) {
            m_text.text(9, kept.name.c_str());
            for (const resbuf* item = kept.value.get(); item != nullptr; item = item->rbnext) {
                if (kept.planar && acutGroupCodeType(item->restype) == RT3DPOINT)
                    m_text.planarPoint(*item);
                else
                    m_text.item(*item);
            }
        }
        endSection();
    }

    /* The classes of modules, those of proxies among them (flagged as such, 280), each with
     * the number of its objects (91); their order numbers them for the proxies' records. */
    void writeClasses() {
        for (int i = 0; i < m_live.length(); ++i)
            m_classes.add(ovdb::peek(m_live[i]));
        section("CLASSES");
        for (const ovdb::ClassEntry& entry : m_classes.entries()) {
            m_text.line(0, "CLASS");
            m_text.text(1, entry.dxfName.c_str());
            m_text.text(2, entry.className.c_str());
            m_text.text(3, entry.appName.c_str());
            m_text.integer(90, entry.proxyFlags);
            m_text.integer(91, entry.instances);
            m_text.integer(280, entry.wasProxy ? 1 : 0);
            m_text.integer(281, entry.entity ? 1 : 0);
        }
        endSection();
    }

    /* Gives each block's BLOCK and ENDBLK records, each vertex and attribute record, and the
     * SEQEND record after them, a handle: the one it was read with (record_handles.h, the
     * block's marker handles) while no other record has it, else a new one from the drawing's
     * seed; m_handseed follows them. The blocks keep theirs. */
    void handleRecords() {
        // New handles start at the seed; those read are below it.
        const Adesk::UInt64 seed = m_database->handseed().value();
        m_handseed = seed;
        std::set<Adesk::UInt64> taken; // the handles read that records were given
        const auto handleOf = [this, seed, &taken](AcDbHandle kept) {
            // Pointers read (an extension dictionary's owner) name such records: their ids
            // hold no object. An erased object is not written: its handle is free too (an
            // undone insert's left the records given them before).
            AcDbObjectId holder;
            if (!kept.isNull() && kept.value() < seed &&
                (m_database->getAcDbObjectId(holder, false, kept) != Acad::eOk ||
                 !isLive(holder)) &&
                taken.insert(kept.value()).second)
                return kept.value();
            return m_handseed++;
        };
        for (int i = 0; i < m_blocks.length(); ++i) {
            auto* block = AcDbBlockTableRecord::cast(ovdb::peek(m_blocks[i]));
            if (block == nullptr || !isLive(m_blocks[i]))
                continue;
            // The block keeps the handles written, as a drawing read from the file has them. The
            // drawing's seed stays (a save changes nothing an undo would take back): new ones
            // are given again from it, the same while nothing is added.
            for (bool begin : {true, false})
                ObjectAccess::markerHandle(block, begin) =
                    handleOf(ObjectAccess::markerHandle(block, begin));
            m_blockHandles[block] = {ObjectAccess::markerHandle(block, true).value(),
                                     ObjectAccess::markerHandle(block, false).value()};
        }
        for (int i = 0; i < m_live.length(); ++i) {
            auto* entity = AcDbEntity::cast(ovdb::peek(m_live[i]));
            if (entity == nullptr || !ovdb::hasVertexRecords(entity))
                continue;
            ovdb::OpenForFiling access(m_live[i]);
            if (access.status() != Acad::eOk)
                continue; // the writing of its vertices reports it
            for (const AcDbEntity* vertex : ovdb::vertexRecordsOf(entity)) {
                const Adesk::UInt64 handle = handleOf(ovdb::keptRecordHandle(vertex));
                const AcDbObjectId dictionary = vertex->extensionDictionary();
                if (!dictionary.isNull())
                    m_dictionaryOwners[dictionary] = handle;
                m_vertexHandles[vertex] = handle;
            }
            m_sequenceEndHandles[entity] = handleOf(ovdb::keptRecordHandle(entity));
        }
    }

    /* One object's record: its record name, then its items. */
    Acad::ErrorStatus record(const TCHAR* name, const AcDbObject* object) {
        ovdb::OpenForFiling access(object->objectId());
        if (access.status() != Acad::eOk)
            return ovdb::fileError(access.status(), _T("%s: %s record %s cannot be opened"),
                                   m_fileName, name, handleText(object).c_str());
        return written(name, object);
    }

    /* The record of an object that is open, or in no database (a vertex or attribute,
     * whose owner is given: the record names it, whatever pointer it holds itself). */
    Acad::ErrorStatus written(const TCHAR* name, const AcDbObject* object,
                              const AcDbObject* owner = nullptr) {
        AcDbDxfFiler filer(AcDb::kFileFiler, m_database);
        std::vector<unsigned char> body; // of the host's own solid, region or body
        std::optional<ovdb::BinaryBodySink> sink;
        if (m_bodySchema >= 0)
            sink.emplace(&filer, body);
        const Acad::ErrorStatus status = object->dxfOut(&filer);
        sink.reset();
        if (status != Acad::eOk)
            return ovdb::fileError(filer.filerStatus(),
                                   _T("%s: %s record %s cannot be written: %s"), m_fileName, name,
                                   handleText(object).c_str(), filer.errorMessage());
        if (!body.empty())
            m_binaryBodies.emplace_back(object->objectHandle(), std::move(body));
        std::string keptName;
        std::string_view kept;
        const bool keptRecord = ovdb::dxfRecordOf(object, keptName, kept);
        if (keptRecord)
            m_text.line(0, keptName);
        else
            m_text.text(0, name);
        const resbuf* items = filer.items();
        if (owner != nullptr) {
            auto handle = m_vertexHandles.find(object);
            if (handle != m_vertexHandles.end())
                m_text.handle(AcDb::kDxfHandle, handle->second);
            m_text.handle(AcDb::kDxfSoftPointerId, owner->objectHandle());
            if (items != nullptr && items->restype == AcDb::kDxfSoftPointerId)
                items = items->rbnext;
        }
        const int kAttributesFollow = 66;
        bool flagged = !m_attributesFollow;
        const int handleCode =
            keptRecord && keptName == "DIMSTYLE" ? AcDb::kDxfDimVarHandle : AcDb::kDxfHandle;
        // The extension dictionary of a vertex record names the handle given to the record.
        auto vertexOwner = m_dictionaryOwners.find(object->objectId());
        bool ownerToName = vertexOwner != m_dictionaryOwners.end(), inBraces = false;
        // A proxy's record gives its class by the number of its CLASSES entry, in the 91 of
        // its proxy part (ovdb::classNumberPlace).
        const int classNumber =
            ovdb::classProxyData(object) != nullptr ? m_classes.numberOf(object) : 0;
        const size_t classNumberAt =
            classNumber != 0 ? ovdb::classNumberPlace(items) : ovdb::kNoClassNumber;
        // The proxy graphics of an entity of a module's class end its entity part (a proxy
        // writes its own in its proxy part).
        const AcDbEntity* entity = AcDbEntity::cast(object);
        const std::vector<unsigned char> graphics =
            entity != nullptr ? ovdb::recordModuleGraphics(entity) : std::vector<unsigned char>();
        bool inEntityPart = false, paperSpaceFlagged = false;
        size_t at = 0;
        for (const resbuf* item = items; item != nullptr; item = item->rbnext, ++at) {
            if (item->restype == AcDb::kDxfSubclass && !graphics.empty()) {
                if (inEntityPart)
                    writeGraphics(graphics);
                inEntityPart = item->resval.rstring != nullptr &&
                               _tcscmp(item->resval.rstring, _T("AcDbEntity")) == 0;
            }
            if (at == classNumberAt) {
                m_text.integer(kDxfProxyClassNumber, classNumber);
                continue;
            }
            if (!flagged && item->restype == AcDb::kDxfRegAppName) {
                m_text.integer(kAttributesFollow, 1); // before the extended data
                flagged = true;
            }
            if (item->restype == AcDb::kDxfControlString)
                inBraces = _tcscmp(item->resval.rstring, _T("}")) != 0;
            if (item->restype == AcDb::kDxfHandle) {
                resbuf handle = *item;
                handle.restype = (short)handleCode;
                m_text.item(handle);
            } else if (ownerToName && !inBraces && item->restype == AcDb::kDxfSoftPointerId) {
                m_text.handle(AcDb::kDxfSoftPointerId, vertexOwner->second);
                ownerToName = false;
            } else if (filer.isPlanar(item)) {
                m_text.planarPoint(*item);
            } else {
                m_text.item(*item);
            }
            if (m_inPaperSpace && !paperSpaceFlagged && item->restype == AcDb::kDxfSubclass &&
                item->resval.rstring != nullptr &&
                _tcscmp(item->resval.rstring, _T("AcDbEntity")) == 0) {
                m_text.integer(kDxfPaperSpaceFlag, 1);
                paperSpaceFlagged = true;
            }
        }
        if (!flagged)
            m_text.integer(kAttributesFollow, 1);
        if (keptRecord) {
            std::string converted;
            m_text.groups(
                keptGroups(keptName, withBinaryBody(keptName, kept, object, converted), object));
        }
        return Acad::eOk;
    }

    /* The kept groups of a 3D solid, region or body whose body the file gave as text, which
     * readers of this format do not read: as this format writes them when the body converts,
     * its binary form then kept for the ACDSDATA section (converted holds the groups); as
     * read, with a note naming the entity, when it does not. Other records' groups as read. */
    std::string_view withBinaryBody(const std::string& keptName, std::string_view kept,
                                    const AcDbObject* object, std::string& converted) {
        if (!ovdb::hasAcisBody(keptName))
            return kept;
        std::vector<unsigned char> binary;
        std::string why;
        const std::string handle = ov::os::toDisk(handleText(object));
        ovdb::TextBody body = ovdb::binaryBodyOf(keptName, handle, kept, converted, binary, why);
        if (body == ovdb::TextBody::kConverted && m_bodySchema < 0) {
            why = "the ACDSDATA section the file gave has no schema for bodies";
            body = ovdb::TextBody::kRefused;
        }
        if (body == ovdb::TextBody::kRefused) {
            TCHAR line[600];
            _sntprintf(line, 600,
                       _T("%s: %s %s: its body is written as read, as text, which readers of ")
                       _T("this format do not read: %s.\n"),
                       m_fileName, ov::os::fromDisk(keptName).c_str(),
                       ov::os::fromDisk(handle).c_str(), ov::os::fromDisk(why).c_str());
            line[599] = 0;
            ovrx_print(line);
        }
        if (body != ovdb::TextBody::kConverted)
            return kept;
        m_binaryBodies.emplace_back(object->objectHandle(), std::move(binary));
        return converted;
    }

    /* The number of the schema of body records in the ACDSDATA section written: that of the
     * section the file gave (-1 when it has none), else that of a new section. */
    static long long bodySchemaOf(const AcDbDatabase* database) {
        for (const ovdb::KeptDxfSection& kept : ovdb::keptDxfSections(database)) {
            if (kept.name == kBodySection)
                return ovdb::bodySchemaOf(kept.groups);
        }
        return ovdb::kNewSectionBodySchema;
    }

    /* The records of the bodies converted from text, each under its entity's handle. */
    void writeBinaryBodies() {
        const int kSchemaCode = 90, kSubsectionCode = 2, kSubsectionTypeCode = 280,
                  kEntityHandleCode = 320, kBodySizeCode = 94;
        const int kHandleSubsection = 10, kBinarySubsection = 15;
        for (const auto& [handle, binary] : m_binaryBodies) {
            m_text.line(0, "ACDSRECORD");
            m_text.integer(kSchemaCode, m_bodySchema);
            m_text.line(kSubsectionCode, "AcDbDs::ID");
            m_text.integer(kSubsectionTypeCode, kHandleSubsection);
            m_text.handle(kEntityHandleCode, handle);
            m_text.line(kSubsectionCode, "ASM_Data");
            m_text.integer(kSubsectionTypeCode, kBinarySubsection);
            writeChunks(kBodySizeCode, binary);
        }
    }

    /* The kept groups of a record as written: as read, but that a kept proxy record names its
     * class by the number of the class's entry here, and a number that named no class in the
     * file read is written as 0 where it would name one here. */
    std::string keptGroups(const std::string& keptName, std::string_view kept,
                           const AcDbObject* object) const {
        if (ovdb::dxfProxyClass(keptName) == nullptr)
            return std::string(kept);
        const int number = m_classes.numberOf(object);
        return number != 0 || ovdb::namesClassEntry(kept, m_classes.entries().size())
                   ? ovdb::withClassNumber(kept, number)
                   : std::string(kept);
    }

    /* Proxy graphics as an entity part's groups: their size, then their chunks. */
    void writeGraphics(const std::vector<unsigned char>& graphics) {
        writeChunks(ovdb::kDxfEntityGraphicsSize, graphics);
    }

    /* Bytes as a group of the code giving their size, then their chunks. */
    void writeChunks(int sizeCode, const std::vector<unsigned char>& bytes) {
        AcDbDxfFiler groups(AcDb::kFileFiler, m_database);
        ovdb::dxfOutChunks(&groups, sizeCode, bytes);
        for (const resbuf* group = groups.items(); group != nullptr; group = group->rbnext)
            m_text.item(*group);
    }

    static ovdb::tstring handleText(const AcDbObject* object) {
        TCHAR text[17];
        object->objectHandle().getIntoAsciiBuffer(text, 17);
        return text;
    }

    Acad::ErrorStatus writeTables() {
        section("TABLES");
        for (const ovdb::TableOfDatabase& table : ovdb::tablesOf(m_database)) {
            auto* symbols = AcDbSymbolTable::cast(ovdb::peek(table.id));
            if (symbols == nullptr)
                continue;
            AcDbObjectIdArray records;
            for (int i = 0; i < symbols->recordIds().length(); ++i) {
                if (isLive(symbols->recordIds()[i]))
                    records.append(symbols->recordIds()[i]);
            }
            m_text.line(0, "TABLE");
            m_text.text(2, table.dxfName);
            m_text.handle(5, symbols->objectHandle());
            m_text.line(330, "0");
            m_text.line(100, "AcDbSymbolTable");
            m_text.integer(70, records.length());
            for (int i = 0; i < records.length(); ++i) {
                Acad::ErrorStatus status = record(table.dxfName, ovdb::peek(records[i]));
                if (status != Acad::eOk)
                    return status;
            }
            m_text.line(0, "ENDTAB");
        }
        // Tables of other programs, kept as they were read.
        for (const auto& table : m_keptTables) {
            Acad::ErrorStatus status = record(_T("TABLE"), ovdb::peek(table.first));
            for (size_t i = 0; i < table.second.size() && status == Acad::eOk; ++i)
                status = record(_T("TABLE"), ovdb::peek(table.second[i]));
            if (status != Acad::eOk)
                return status;
            m_text.line(0, "ENDTAB");
        }
        endSection();
        return Acad::eOk;
    }

    /* Finds the kept tables of other programs and their records among the live objects. */
    void findKeptTables() {
        std::string name;
        std::string_view groups;
        for (int i = 0; i < m_live.length(); ++i) {
            AcDbObject* object = ovdb::peek(m_live[i]);
            if (ovdb::dxfRecordOf(object, name, groups) && name == "TABLE")
                m_keptTables.emplace_back(m_live[i], std::vector<AcDbObjectId>());
        }
        for (int i = 0; i < m_live.length(); ++i) {
            AcDbObject* object = ovdb::peek(m_live[i]);
            if (!ovdb::dxfRecordOf(object, name, groups))
                continue;
            for (auto& table : m_keptTables) {
                if (object->ownerId() == table.first) {
                    table.second.push_back(m_live[i]);
                    m_inKeptTables.insert(m_live[i]);
                }
            }
        }
        for (const auto& table : m_keptTables)
            m_inKeptTables.insert(table.first);
    }

    /* The records of the block's entities (each with its vertex or attribute records); those
     * of a paper space are flagged as in it. */
    Acad::ErrorStatus entitiesOf(const AcDbBlockTableRecord* block) {
        m_inPaperSpace = isPaperSpace(block);
        const AcDbObjectIdArray& entities = block->entityIds();
        for (int i = 0; i < entities.length(); ++i) {
            if (!isLive(entities[i]))
                continue;
            AcDbObject* entity = ovdb::peek(entities[i]);
            // A block reference that kept attribute records follow (drawings of earlier
            // builds keep them so) says so (66 1); one with attributes files the flag itself.
            m_attributesFollow = entity->isKindOf(AcDbBlockReference::desc()) &&
                                 i + 1 < entities.length() &&
                                 isKeptRecord(entities[i + 1], "ATTRIB");
            Acad::ErrorStatus status = record(recordName(entity), entity);
            m_attributesFollow = false;
            auto* owner = AcDbEntity::cast(entity);
            if (status == Acad::eOk && ovdb::hasVertexRecords(owner))
                status = vertexRecords(owner);
            if (status != Acad::eOk)
                return status;
        }
        return Acad::eOk;
    }

    /* The VERTEX records of a polyline or mesh, or the ATTRIB records of a block
     * reference, then the SEQEND record that ends them. */
    Acad::ErrorStatus vertexRecords(const AcDbEntity* owner) {
        ovdb::OpenForFiling access(owner->objectId());
        if (access.status() != Acad::eOk)
            return ovdb::fileError(access.status(), _T("%s: vertices of %s cannot be read"),
                                   m_fileName, handleText(owner).c_str());
        for (const AcDbEntity* vertex : ovdb::vertexRecordsOf(owner)) {
            Acad::ErrorStatus status = written(vertex->isA()->dxfName(), vertex, owner);
            if (status != Acad::eOk)
                return status;
        }
        m_text.line(0, "SEQEND");
        auto handle = m_sequenceEndHandles.find(owner);
        if (handle != m_sequenceEndHandles.end())
            m_text.handle(AcDb::kDxfHandle, handle->second);
        m_text.handle(330, owner->objectHandle());
        m_text.line(100, "AcDbEntity");
        if (m_inPaperSpace)
            m_text.integer(kDxfPaperSpaceFlag, 1);
        auto* layer = AcDbSymbolTableRecord::cast(ovdb::peek(owner->layerId()));
        m_text.text(8, layer != nullptr ? ObjectAccess::name(layer) : _T("0"));
        AcDbDxfFiler groups(AcDb::kFileFiler, m_database);
        for (const ovdb::KeptDxfGroup& group : ovdb::sequenceEndGroups(owner))
            ovdb::dxfOutKeptGroup(&groups, group);
        for (const resbuf* item = groups.items(); item != nullptr; item = item->rbnext)
            m_text.item(*item);
        return Acad::eOk;
    }

    /* The marker entities around a block's entities: BLOCK or ENDBLK, each with the groups
     * the block keeps of it (those of the entity part in it, the layer 0 unless one is kept;
     * the others after the groups the host writes, a BLOCK's flag bits in its flags). */
    void blockMarker(bool begin, const AcDbBlockTableRecord* block, Adesk::UInt64 handle) {
        const std::vector<ovdb::KeptDxfGroup>& kept = ObjectAccess::markerGroups(block, begin);
        const char* const type = begin ? "BLOCK" : "ENDBLK";
        const auto inEntityPart = [type](int code) {
            return ovdb::isOwnEntityCode(type, code) || ovdb::isKeptEntityCode(code);
        };
        m_text.line(0, type);
        m_text.handle(5, handle);
        m_text.handle(330, block->objectHandle());
        m_text.line(100, "AcDbEntity");
        if (!ovdb::hasKeptCode(kept, AcDb::kDxfLayerName))
            m_text.line(AcDb::kDxfLayerName, "0");
        writeKept(kept, inEntityPart);
        m_text.line(100, begin ? "AcDbBlockBegin" : "AcDbBlockEnd");
        const int kDxfFlags = 70, kDxfSecondName = 3;
        if (begin) {
            const TCHAR* name = ObjectAccess::name(block);
            m_text.text(2, name);
            // Flags 4 for a block of an external reference, 8 more for an overlay, and the
            // bits kept.
            long long flags = (block->isFromExternalReference() ? 4 : 0) |
                              (block->isFromOverlayReference() ? 8 : 0);
            for (const ovdb::KeptDxfGroup& group : kept)
                flags |= group.code == kDxfFlags ? group.number : 0;
            m_text.integer(kDxfFlags, flags);
            m_text.item(pointGroup(10, block->origin()));
            if (!ovdb::hasKeptCode(kept, kDxfSecondName))
                m_text.text(kDxfSecondName, name);
            m_text.text(1, block->pathName());
        }
        writeKept(kept,
                  [&](int code) { return !inEntityPart(code) && (!begin || code != kDxfFlags); });
    }

    /* Writes the kept groups of the codes which takes. */
    template <class Which>
    void writeKept(const std::vector<ovdb::KeptDxfGroup>& kept, Which which) {
        AcDbDxfFiler filer(AcDb::kFileFiler, m_database);
        for (const ovdb::KeptDxfGroup& group : kept)
            if (which(group.code))
                ovdb::dxfOutKeptGroup(&filer, group);
        for (const resbuf* item = filer.items(); item != nullptr; item = item->rbnext)
            m_text.item(*item);
    }

    static resbuf pointGroup(int code, const AcGePoint3d& point) {
        resbuf item;
        item.rbnext = nullptr;
        item.restype = (short)code;
        item.resval.rpoint[0] = point.x;
        item.resval.rpoint[1] = point.y;
        item.resval.rpoint[2] = point.z;
        return item;
    }

    Acad::ErrorStatus writeBlocks() {
        section("BLOCKS");
        for (int i = 0; i < m_blocks.length(); ++i) {
            auto* block = AcDbBlockTableRecord::cast(ovdb::peek(m_blocks[i]));
            if (block == nullptr || !isLive(m_blocks[i]))
                continue;
            const std::pair<Adesk::UInt64, Adesk::UInt64> handles = m_blockHandles[block];
            blockMarker(true, block, handles.first);
            // The entities of model space and of the current layout's paper space are those
            // of the ENTITIES section.
            if (m_blocks[i] != m_database->modelSpaceId() && m_blocks[i] != m_currentPaperSpace) {
                Acad::ErrorStatus status = entitiesOf(block);
                if (status != Acad::eOk)
                    return status;
            }
            blockMarker(false, block, handles.second);
        }
        endSection();
        return Acad::eOk;
    }

    /* The entities of model space, then those of the current layout's paper space. */
    Acad::ErrorStatus writeEntities() {
        section("ENTITIES");
        Acad::ErrorStatus status = Acad::eOk;
        for (AcDbObjectId space : {m_database->modelSpaceId(), m_currentPaperSpace}) {
            auto* block = AcDbBlockTableRecord::cast(ovdb::peek(space));
            if (status == Acad::eOk && block != nullptr && isLive(space))
                status = entitiesOf(block);
        }
        endSection();
        return status;
    }

    Acad::ErrorStatus writeObjects() {
        section("OBJECTS");
        AcDbObjectIdArray objects;
        AcDbObjectId root = m_database->namedObjectsDictionaryId();
        if (isLive(root))
            objects.append(root);
        for (int i = 0; i < m_live.length(); ++i) {
            AcDbObject* object = ovdb::peek(m_live[i]);
            if (m_live[i] != root && !object->isKindOf(AcDbEntity::desc()) &&
                m_inKeptTables.count(m_live[i]) == 0 &&
                !object->isKindOf(AcDbSymbolTable::desc()) &&
                !object->isKindOf(AcDbSymbolTableRecord::desc()))
                objects.append(m_live[i]);
        }
        for (int i = 0; i < objects.length(); ++i) {
            AcDbObject* object = ovdb::peek(objects[i]);
            Acad::ErrorStatus status = record(recordName(object), object);
            if (status != Acad::eOk)
                return status;
        }
        endSection();
        return Acad::eOk;
    }

    /* The sections a file gave that the host does not read, after OBJECTS as read. A record
     * of them that names (by a handle group) an object of the drawing that is erased is left
     * out: the object is not written, and the record (a 3D solid's body) would name nothing
     * or, once the handle is given again, another object. Every other handle names the
     * record it named: objects keep their handles, and so do the BLOCK, ENDBLK, vertex and
     * SEQEND records while no object has taken theirs (handleRecords). The bodies converted
     * from text end the ACDSDATA section the file gave, or stand in a new one before the
     * others. */
    void writeKeptSections() {
        bool bodiesWritten = m_binaryBodies.empty();
        for (const ovdb::KeptDxfSection& kept : ovdb::keptDxfSections(m_database))
            bodiesWritten = bodiesWritten || kept.name == kBodySection;
        if (!bodiesWritten) {
            // Bodies converted from text in a drawing whose file gave no ACDSDATA section.
            section(kBodySection);
            m_text.groups(ovdb::newAcdsDataGroups());
            writeBinaryBodies();
            endSection();
        }
        for (const ovdb::KeptDxfSection& kept : ovdb::keptDxfSections(m_database)) {
            section(kept.name.c_str());
            m_text.groups(ovdb::keptSectionWithout(kept.groups, [this](AcDbHandle handle) {
                AcDbObjectId id;
                return m_database->getAcDbObjectId(id, false, handle) == Acad::eOk &&
                       ovdb::peek(id) != nullptr && !isLive(id);
            }));
            if (kept.name == kBodySection)
                writeBinaryBodies();
            endSection();
        }
    }

    AcDbDatabase* m_database;
    const TCHAR* m_fileName;
    bool isLive(AcDbObjectId id) const { return m_isLive.count(id) != 0; }
    /* True for a live proxy of a kept DXF record of the name. */
    bool isKeptRecord(AcDbObjectId id, const char* name) const {
        std::string kept;
        std::string_view groups;
        return isLive(id) && ovdb::dxfRecordOf(ovdb::peek(id), kept, groups) && kept == name;
    }
    bool m_attributesFollow = false;  // while the record of a reference kept attributes follow
    bool m_inPaperSpace = false;      // while the entities of a paper space are written
    AcDbObjectId m_currentPaperSpace; // *Paper_Space, whose entities ENTITIES holds
    std::vector<std::pair<AcDbObjectId, std::vector<AcDbObjectId>>> m_keptTables;
    std::set<AcDbObjectId> m_inKeptTables;
    std::unordered_map<const AcDbObject*, Adesk::UInt64> m_vertexHandles; // vertex records' handles
    std::unordered_map<const AcDbObject*, Adesk::UInt64> m_sequenceEndHandles; // by their owner
    // The handles of each block's BLOCK and ENDBLK records.
    std::unordered_map<const AcDbObject*, std::pair<Adesk::UInt64, Adesk::UInt64>> m_blockHandles;
    std::map<AcDbObjectId, Adesk::UInt64> m_dictionaryOwners; // vertices' dictionaries, handles
    Adesk::UInt64 m_handseed = 0;                             // above every handle written
    ovdb::ModuleClasses m_classes;                            // the CLASSES entries
    // The bodies converted from text and those of the host's own solids, by their entities'
    // handles, for the ACDSDATA section.
    std::vector<std::pair<AcDbHandle, std::vector<unsigned char>>> m_binaryBodies;
    static constexpr const char* kBodySection = "ACDSDATA";
    const long long m_bodySchema = bodySchemaOf(m_database); // for the bodies converted

    AcDbObjectIdArray m_live; // in handle order
    std::set<AcDbObjectId> m_isLive;
    AcDbObjectIdArray m_blocks;
    DxfText m_text;
};

} // namespace

Acad::ErrorStatus AcDbDatabase::dxfOut(const TCHAR* fileName) {
    ovdb::clearFileError();
    if (fileName == nullptr || fileName[0] == 0)
        return ovdb::fileError(Acad::eInvalidInput, _T("no file name"));
    Writer writer(this, fileName);
    Acad::ErrorStatus status = writer.write();
    if (status == Acad::eOk)
        setFilename(fileName);
    return status;
}
