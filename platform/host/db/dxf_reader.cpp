/* dxf_reader.cpp - AcDbDatabase::dxfIn: ASCII DXF into a fresh database, taken over only
 * when the whole file was read.
 *
 * The file is split into group pairs first (a bad code, number or an odd line count is an
 * error with its line). Records become lists of result buffers (handles in pointer groups
 * become ids of the fresh database, made on first mention) and are read by the objects'
 * own dxfIn through the DXF filer. Classes are found by the CLASSES section or by their DXF
 * name; records of classes that are not registered, and tables this host does not have, are
 * skipped. */
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <map>

#include "db_dxffiler.h"
#include "db_host.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "vertex_records.h"
#include "os_text.h"

namespace {

struct Pair {
    int code;
    std::string value;
    size_t line;
};

/* The value without the blanks and carriage return around it. */
std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    size_t end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

bool parseInteger(const std::string& text, long long& value) {
    std::string digits = trimmed(text);
    if (digits.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = strtoll(digits.c_str(), &end, 10);
    return errno == 0 && *end == 0;
}

bool parseReal(const std::string& text, double& value) {
    std::string digits = trimmed(text);
    if (digits.empty())
        return false;
    char* end = nullptr;
    value = strtod(digits.c_str(), &end);
    return *end == 0;
}

ovdb::tstring textOf(const std::string& value) {
    std::string bytes = value;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    std::string plain;
    // The caret form of control characters ("^J") and of the caret itself ("^ "); a caret
    // before anything else is a caret.
    for (size_t i = 0; i < bytes.size(); ++i) {
        char next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        if (bytes[i] == '^' && (next == ' ' || (next >= '@' && next <= '_'))) {
            plain += next == ' ' ? '^' : (char)(next - 64);
            ++i;
        } else {
            plain += bytes[i];
        }
    }
    return ov::os::fromDisk(plain);
}

class Reader {
public:
    explicit Reader(const TCHAR* fileName) : m_fileName(fileName) {}
    ~Reader() {
        for (auto& variable : m_header)
            acutRelRb(variable.second);
        delete m_fresh;
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    Acad::ErrorStatus read(const std::vector<unsigned char>& bytes);
    AcDbDatabase* handOver() {
        AcDbDatabase* fresh = m_fresh;
        m_fresh = nullptr;
        return fresh;
    }

private:
    /* Records the failure at a line (message in printf form) and answers the status. */
    Acad::ErrorStatus error(size_t line, Acad::ErrorStatus status, const TCHAR* format, ...) {
        TCHAR message[300];
        va_list args;
        va_start(args, format);
        _vsntprintf(message, 300, format, args);
        va_end(args);
        message[299] = 0;
        return ovdb::fileError(status, _T("%s, line %u: %s"), m_fileName, (unsigned)line, message);
    }
    Acad::ErrorStatus split(const std::vector<unsigned char>& bytes);
    bool at(int code, const char* value) const {
        return m_next < m_pairs.size() && m_pairs[m_next].code == code &&
               trimmed(m_pairs[m_next].value) == value;
    }
    size_t line() const { return m_next < m_pairs.size() ? m_pairs[m_next].line : m_lastLine; }
    /* The end of the record that starts at m_next (the next group 0). */
    size_t recordEnd() const {
        size_t end = m_next + 1;
        while (end < m_pairs.size() && m_pairs[end].code != 0)
            ++end;
        return end;
    }
    Acad::ErrorStatus items(size_t begin, size_t end, resbuf** list);
    Acad::ErrorStatus header();
    Acad::ErrorStatus classes();
    Acad::ErrorStatus tables();
    /* Gives the fresh database the tables read so far: records find others by name (a
     * layer its linetype), entities find model space. */
    void recordTables() {
        m_fresh->setTableIds(m_tables[0], m_tables[1], m_tables[2], m_tables[3], m_tables[4],
                             m_tables[5], AcDbObjectId());
    }
    Acad::ErrorStatus blocks();
    Acad::ErrorStatus records(bool entities, AcDbObjectId block);
    Acad::ErrorStatus readRecord(AcRxClass* objectClass, AcDbObjectId& id);
    /* The class of a record name for an entity or an object record, or null when this host
     * has none (classes found once per name). */
    AcRxClass* classOf(const std::string& recordName, bool entity);
    /* The class a subclass marker of the record (begin to end) names, when it has the
     * record's DXF name (the last such marker: the most derived); null for none. Records
     * of several classes share a name (POLYLINE, VERTEX). */
    AcRxClass* markedClass(size_t begin, size_t end, const std::string& recordName);
    /* Reads the VERTEX record at m_next into the polyline or mesh before it. */
    Acad::ErrorStatus vertexRecord(AcDbObjectId ownerId);
    AcRxClass* findClass(const std::string& recordName);
    AcDbObjectId handleId(const std::string& value);

    const TCHAR* m_fileName;
    AcDbDatabase* m_fresh = new AcDbDatabase(false);
    std::vector<Pair> m_pairs;
    size_t m_next = 0;
    size_t m_lastLine = 0;
    std::map<std::string, ovdb::tstring> m_classNames; // CLASSES: DXF name to class name
    std::map<std::string, AcRxClass*> m_classes;       // record names looked up
    std::vector<std::pair<ovdb::tstring, resbuf*>> m_header;
    AcDbObjectId m_tables[6]; // block, layer, linetype, application, UCS, viewport
    AcDbObjectId m_namedObjects;
};

Acad::ErrorStatus Reader::split(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += (char)c;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    m_lastLine = lines.size();
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        long long code = 0;
        if (!parseInteger(lines[i], code) || code < -5 || code > 1071)
            return error(i + 1, Acad::eInvalidDxfCode, _T("bad group code"));
        m_pairs.push_back({(int)code, lines[i + 1], i + 2});
    }
    if (lines.size() % 2 != 0)
        return error(lines.size(), Acad::eBadDxfSequence, _T("group code without a value"));
    return Acad::eOk;
}

AcDbObjectId Reader::handleId(const std::string& value) {
    AcDbHandle handle(textOf(trimmed(value)).c_str());
    AcDbObjectId id;
    if (!handle.isNull())
        m_fresh->getAcDbObjectId(id, true, handle);
    return id;
}

Acad::ErrorStatus Reader::items(size_t begin, size_t end, resbuf** list) {
    *list = nullptr;
    resbuf** tail = list;
    for (size_t i = begin; i < end; ++i) {
        const Pair& pair = m_pairs[i];
        int type = acutGroupCodeType(pair.code);
        resbuf* item = acutNewRb(pair.code);
        if (item == nullptr)
            return ovdb::fileError(Acad::eOutOfMemory, _T("out of memory"));
        *tail = item;
        tail = &item->rbnext;
        bool good = true;
        long long integer = 0;
        switch (type) {
        case RTSTR:
            item->resval.rstring = acutRbString(textOf(pair.value).c_str());
            good = item->resval.rstring != nullptr;
            break;
        case RT3DPOINT:
            good = parseReal(pair.value, item->resval.rpoint[0]);
            for (int axis = 1; axis < 3 && good; ++axis) {
                if (i + 1 < end && m_pairs[i + 1].code == pair.code + 10 * axis) {
                    ++i;
                    good = parseReal(m_pairs[i].value, item->resval.rpoint[axis]);
                } else if (axis == 1) {
                    good = false;
                }
            }
            break;
        case RTREAL:
            // Degrees in the file, radians here.
            good = ovdb::isAngleGroup(pair.code)
                       ? ovdb::angleFromDegrees(pair.value, item->resval.rreal)
                       : parseReal(pair.value, item->resval.rreal);
            break;
        case RTSHORT:
            good = parseInteger(pair.value, integer) && integer >= -32768 && integer <= 32767;
            item->resval.rint = (short)integer;
            break;
        case RTLONG:
            good =
                parseInteger(pair.value, integer) && integer >= INT32_MIN && integer <= INT32_MAX;
            item->resval.rlong = (Adesk::Int32)integer;
            break;
        case RTINT64:
            good = parseInteger(pair.value, integer);
            item->resval.mnInt64 = integer;
            break;
        case RTBINARY: {
            std::string hex = trimmed(pair.value);
            good = hex.size() % 2 == 0 && hex.size() / 2 <= 32767 &&
                   hex.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
            if (!good)
                break;
            item->resval.rbinary.buf = (char*)malloc(hex.size() / 2 + 1);
            if (item->resval.rbinary.buf == nullptr) {
                acutRelRb(*list);
                *list = nullptr;
                return ovdb::fileError(Acad::eOutOfMemory, _T("out of memory"));
            }
            item->resval.rbinary.clen = (short)(hex.size() / 2);
            for (size_t k = 0; k < hex.size() / 2; ++k)
                item->resval.rbinary.buf[k] =
                    (char)strtol(hex.substr(2 * k, 2).c_str(), nullptr, 16);
            break;
        }
        case RTENAME:
            ovdb::nameFromId(handleId(pair.value), item->resval.rlname);
            break;
        default:
            good = false;
            break;
        }
        if (!good) {
            acutRelRb(*list);
            *list = nullptr;
            return error(pair.line, Acad::eBadDxfSequence, _T("bad value of group %d"), pair.code);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus Reader::header() {
    while (m_next < m_pairs.size() && m_pairs[m_next].code == 9) {
        ovdb::tstring name = textOf(trimmed(m_pairs[m_next].value));
        size_t begin = ++m_next;
        while (m_next < m_pairs.size() && m_pairs[m_next].code != 9 && m_pairs[m_next].code != 0)
            ++m_next;
        resbuf* value = nullptr;
        Acad::ErrorStatus status = items(begin, m_next, &value);
        if (status != Acad::eOk)
            return status;
        m_header.push_back({name, value});
        if (name == _T("$ACADVER") && (value == nullptr || value->restype != 1 ||
                                       _tcscmp(value->resval.rstring, _T("AC1015")) < 0))
            return error(m_pairs[begin - 1].line, Acad::eBadDxfSequence,
                         _T("DXF of a release before AC1015"));
    }
    return Acad::eOk;
}

Acad::ErrorStatus Reader::classes() {
    while (at(0, "CLASS")) {
        size_t end = recordEnd();
        std::string dxfName;
        ovdb::tstring className;
        for (size_t i = m_next + 1; i < end; ++i) {
            if (m_pairs[i].code == 1)
                dxfName = trimmed(m_pairs[i].value);
            else if (m_pairs[i].code == 2)
                className = textOf(trimmed(m_pairs[i].value));
        }
        m_classNames[dxfName] = className;
        m_next = end;
    }
    return Acad::eOk;
}

AcRxClass* Reader::classOf(const std::string& recordName, bool entity) {
    auto known = m_classes.find(recordName);
    if (known == m_classes.end())
        known = m_classes.emplace(recordName, findClass(recordName)).first;
    AcRxClass* found = known->second;
    if (found == nullptr ||
        !found->isDerivedFrom(entity ? AcDbEntity::desc() : AcDbObject::desc()) ||
        (!entity && found->isDerivedFrom(AcDbEntity::desc())))
        return nullptr;
    return found;
}

AcRxClass* Reader::findClass(const std::string& recordName) {
    auto named = m_classNames.find(recordName);
    if (named != m_classNames.end()) {
        if (AcRxClass* found = AcRxClass::cast(acrxClassDictionary()->at(named->second.c_str())))
            return found;
    }
    return ovdb_classByDxfName(textOf(recordName).c_str());
}

/* Reads the record at m_next into a new object of the class, added to the fresh database
 * under its handle (a new one when it has none), and closes it; id is its id. */
Acad::ErrorStatus Reader::readRecord(AcRxClass* objectClass, AcDbObjectId& id) {
    size_t start = m_next, end = recordEnd();
    m_next = end;
    AcDbObject* object = AcDbObject::cast(objectClass->create());
    if (object == nullptr)
        return error(m_pairs[start].line, Acad::eUnknownClass, _T("class %s makes no objects"),
                     objectClass->name());
    AcDbHandle handle;
    for (size_t i = start + 1; i < end; ++i) {
        if (m_pairs[i].code == 5 || m_pairs[i].code == 105)
            handle = AcDbHandle(textOf(trimmed(m_pairs[i].value)).c_str());
    }
    Acad::ErrorStatus status = handle.isNull() ? m_fresh->addAcDbObject(id, object)
                                               : m_fresh->addAcDbObject(id, object, handle);
    if (status != Acad::eOk) {
        delete object;
        return error(m_pairs[start].line, Acad::eBadDxfSequence, _T("handle used twice"));
    }
    resbuf* list = nullptr;
    status = items(start + 1, end, &list);
    AcDbDxfFiler filer(AcDb::kFileFiler, m_fresh);
    if (status == Acad::eOk)
        status = filer.setItems(list);
    acutRelRb(list);
    if (status == Acad::eOk && object->dxfIn(&filer) != Acad::eOk)
        status = error(m_pairs[start].line, filer.filerStatus(), _T("%s"), filer.errorMessage());
    object->close();
    return status;
}

Acad::ErrorStatus Reader::tables() {
    struct Kind {
        const char* name;
        AcRxClass* table;
        AcRxClass* record;
        int slot;
    };
    const Kind kinds[] = {
        {"BLOCK_RECORD", AcDbBlockTable::desc(), AcDbBlockTableRecord::desc(), 0},
        {"LAYER", AcDbLayerTable::desc(), AcDbLayerTableRecord::desc(), 1},
        {"LTYPE", AcDbLinetypeTable::desc(), AcDbLinetypeTableRecord::desc(), 2},
        {"APPID", AcDbRegAppTable::desc(), AcDbRegAppTableRecord::desc(), 3},
        {"UCS", AcDbUCSTable::desc(), AcDbUCSTableRecord::desc(), 4},
        {"VPORT", AcDbViewportTable::desc(), AcDbViewportTableRecord::desc(), 5},
    };
    while (at(0, "TABLE")) {
        size_t end = recordEnd();
        std::string name = m_next + 1 < end ? trimmed(m_pairs[m_next + 1].value) : std::string();
        const Kind* kind = nullptr;
        for (const Kind& candidate : kinds)
            kind = name == candidate.name ? &candidate : kind;
        AcDbObjectId tableId;
        if (kind != nullptr && !m_tables[kind->slot].isNull())
            return error(m_pairs[m_next].line, Acad::eBadDxfSequence, _T("a second %s table"),
                         textOf(name).c_str());
        if (kind != nullptr) {
            Acad::ErrorStatus status = readRecord(kind->table, tableId);
            if (status != Acad::eOk)
                return status;
            m_tables[kind->slot] = tableId;
            recordTables();
        } else {
            m_next = end;
        }
        while (m_next < m_pairs.size() && m_pairs[m_next].code == 0 && !at(0, "ENDTAB")) {
            if (kind == nullptr) {
                m_next = recordEnd();
                continue;
            }
            size_t line = this->line();
            AcDbObjectId id;
            Acad::ErrorStatus status = readRecord(kind->record, id);
            if (status != Acad::eOk)
                return status;
            auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(id));
            auto* table = AcDbSymbolTable::cast(ovdb::peek(tableId));
            if (table->has(ObjectAccess::name(record)))
                return error(line, Acad::eDuplicateRecordName, _T("second record named %s"),
                             ObjectAccess::name(record));
            record->setOwnerId(tableId);
            ObjectAccess::appendRecord(table, id);
        }
        if (!at(0, "ENDTAB"))
            return error(line(), Acad::eBadDxfSequence, _T("table without its ENDTAB"));
        ++m_next;
        recordTables();
    }
    return Acad::eOk;
}

/* Reads entity (or object) records up to the end of the section or block; entities join
 * the block (model space when null and their owner is no block). */
Acad::ErrorStatus Reader::records(bool entities, AcDbObjectId block) {
    AcDbObjectId vertexOwner; // the polyline or mesh whose VERTEX records come next
    while (m_next < m_pairs.size() && m_pairs[m_next].code == 0 && !at(0, "ENDSEC") &&
           !at(0, "ENDBLK")) {
        const std::string name = trimmed(m_pairs[m_next].value);
        if (entities && name == "SEQEND") {
            m_next = recordEnd();
            vertexOwner = AcDbObjectId();
            continue;
        }
        if (entities && name == "VERTEX") {
            Acad::ErrorStatus status = vertexRecord(vertexOwner);
            if (status != Acad::eOk)
                return status;
            continue;
        }
        vertexOwner = AcDbObjectId();
        AcRxClass* objectClass = classOf(name, entities);
        if (objectClass == nullptr) {
            m_next = recordEnd(); // a record of a class this host does not have
            continue;
        }
        AcRxClass* marked = entities ? markedClass(m_next + 1, recordEnd(), name) : nullptr;
        if (marked != nullptr && marked->isDerivedFrom(AcDbEntity::desc()))
            objectClass = marked;
        AcDbObjectId id;
        Acad::ErrorStatus status = readRecord(objectClass, id);
        if (status != Acad::eOk)
            return status;
        AcDbObject* object = ovdb::peek(id);
        if (!entities) {
            if (m_namedObjects.isNull() && object->isKindOf(AcDbDictionary::desc()))
                m_namedObjects = id;
            continue;
        }
        AcDbObjectId owner = block;
        if (owner.isNull()) {
            auto* ownerBlock = AcDbBlockTableRecord::cast(ovdb::peek(object->ownerId()));
            owner = ownerBlock != nullptr ? object->ownerId() : m_fresh->modelSpaceId();
        }
        auto* home = AcDbBlockTableRecord::cast(ovdb::peek(owner));
        if (home == nullptr)
            return error(line(), Acad::eBadDxfSequence, _T("entity outside any block"));
        object->setOwnerId(owner);
        ObjectAccess::appendEntity(home, id);
        if (ovdb::hasVertexRecords(AcDbEntity::cast(object)))
            vertexOwner = id;
    }
    return Acad::eOk;
}

AcRxClass* Reader::markedClass(size_t begin, size_t end, const std::string& recordName) {
    const ovdb::tstring wanted = textOf(recordName);
    AcRxClass* found = nullptr;
    for (size_t i = begin; i < end; ++i) {
        if (m_pairs[i].code != 100)
            continue;
        auto* marked =
            AcRxClass::cast(acrxClassDictionary()->at(textOf(trimmed(m_pairs[i].value)).c_str()));
        if (marked != nullptr && marked->dxfName() != nullptr && wanted == marked->dxfName())
            found = marked;
    }
    return found;
}

Acad::ErrorStatus Reader::vertexRecord(AcDbObjectId ownerId) {
    const size_t start = m_next, end = recordEnd();
    m_next = end;
    const size_t line = m_pairs[start].line;
    if (ownerId.isNull())
        return error(line, Acad::eBadDxfSequence, _T("vertex without its polyline"));
    AcRxClass* vertexClass = markedClass(start + 1, end, "VERTEX");
    auto* vertex = vertexClass != nullptr ? AcDbEntity::cast(vertexClass->create()) : nullptr;
    if (vertex == nullptr)
        return error(line, Acad::eBadDxfSequence, _T("vertex of an unknown kind"));
    resbuf* list = nullptr;
    Acad::ErrorStatus status = items(start + 1, end, &list);
    AcDbDxfFiler filer(AcDb::kFileFiler, m_fresh);
    if (status == Acad::eOk)
        status = filer.setItems(list);
    acutRelRb(list);
    if (status == Acad::eOk && vertex->dxfIn(&filer) != Acad::eOk)
        status = error(line, filer.filerStatus(), _T("%s"), filer.errorMessage());
    AcDbEntity* owner = nullptr;
    if (status == Acad::eOk) {
        Acad::ErrorStatus opened = acdbOpenObject(owner, ownerId, AcDb::kForWrite);
        if (opened != Acad::eOk)
            status = error(line, opened, _T("the polyline of a vertex cannot be opened"));
        else if (ovdb::appendVertexRecord(owner, vertex) != Acad::eOk)
            status = error(line, Acad::eBadDxfSequence, _T("vertex refused by its polyline"));
        else
            vertex = nullptr; // the polyline's now
        if (owner != nullptr)
            owner->close();
    }
    delete vertex;
    return status;
}

Acad::ErrorStatus Reader::blocks() {
    while (at(0, "BLOCK")) {
        size_t begin = m_next, end = recordEnd();
        ovdb::tstring name, path;
        AcGePoint3d origin;
        bool overlaid = false;
        resbuf* list = nullptr;
        Acad::ErrorStatus status = items(begin + 1, end, &list);
        if (status != Acad::eOk)
            return status;
        for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
            if (item->restype == 2)
                name = item->resval.rstring;
            else if (item->restype == 1)
                path = item->resval.rstring;
            else if (item->restype == 70)
                overlaid = (item->resval.rint & 8) != 0;
            else if (item->restype == 10)
                origin.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
        }
        acutRelRb(list);
        m_next = end;
        auto* table = AcDbSymbolTable::cast(ovdb::peek(m_tables[0]));
        AcDbObjectId blockId;
        if (table == nullptr || table->getAt(name.c_str(), blockId) != Acad::eOk)
            return error(m_pairs[begin].line, Acad::eBadDxfSequence,
                         _T("block %s has no block record"), name.c_str());
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) == Acad::eOk) {
            block->setOrigin(origin);
            block->setPathName(path.c_str());
            block->setOverlaid(overlaid);
            block->close();
        }
        status = records(true, blockId);
        if (status != Acad::eOk)
            return status;
        if (!at(0, "ENDBLK"))
            return error(line(), Acad::eBadDxfSequence, _T("block %s without its ENDBLK"),
                         name.c_str());
        m_next = recordEnd();
    }
    return Acad::eOk;
}

Acad::ErrorStatus Reader::read(const std::vector<unsigned char>& bytes) {
    Acad::ErrorStatus status = split(bytes);
    if (status != Acad::eOk)
        return status;
    // Records without a handle take new ones above every handle of the file.
    Adesk::UInt64 highest = 0;
    for (const Pair& pair : m_pairs) {
        if (pair.code == 5 || pair.code == 105)
            highest = std::max(highest, AcDbHandle(textOf(trimmed(pair.value)).c_str()).value());
    }
    m_fresh->setHandseed(AcDbHandle(highest + 1));
    while (at(0, "SECTION")) {
        ++m_next;
        if (m_next >= m_pairs.size() || m_pairs[m_next].code != 2)
            return error(line(), Acad::eBadDxfSequence, _T("section without a name"));
        std::string name = trimmed(m_pairs[m_next++].value);
        if (name == "HEADER")
            status = header();
        else if (name == "CLASSES")
            status = classes();
        else if (name == "TABLES")
            status = tables();
        else if (name == "BLOCKS")
            status = blocks();
        else if (name == "ENTITIES")
            status = records(true, AcDbObjectId());
        else if (name == "OBJECTS")
            status = records(false, AcDbObjectId());
        while (status == Acad::eOk && m_next < m_pairs.size() && !at(0, "ENDSEC"))
            ++m_next; // a section this host does not read
        if (status != Acad::eOk)
            return status;
        if (!at(0, "ENDSEC"))
            return error(line(), Acad::eBadDxfSequence, _T("section without its ENDSEC"));
        ++m_next;
    }
    if (!at(0, "EOF"))
        return error(line(), Acad::eBadDxfSequence, _T("the DXF does not end with EOF"));
    for (int i = 0; i < 6; ++i) {
        if (m_tables[i].isNull())
            return error(line(), Acad::eBadDxfSequence, _T("the DXF lacks a table"));
    }
    if (m_fresh->modelSpaceId().isNull() || m_namedObjects.isNull())
        return error(line(), Acad::eBadDxfSequence,
                     _T("the DXF has no model space or no named-objects dictionary"));
    m_fresh->setTableIds(m_tables[0], m_tables[1], m_tables[2], m_tables[3], m_tables[4],
                         m_tables[5], m_namedObjects);
    for (auto& variable : m_header) {
        const ovdb::HeaderVariable* known = ovdb::findHeaderVariable(variable.first.c_str());
        if (known != nullptr && known->set(m_fresh, variable.second) != Acad::eOk)
            return error(line(), Acad::eBadDxfSequence, _T("bad value of %s"),
                         variable.first.c_str());
    }
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus AcDbDatabase::dxfIn(const TCHAR* fileName) {
    ovdb::clearFileError();
    std::vector<unsigned char> bytes;
    Acad::ErrorStatus status = ovdb::readWholeFile(fileName, bytes);
    if (status != Acad::eOk)
        return status;
    Reader reader(fileName);
    status = reader.read(bytes);
    if (status != Acad::eOk)
        return status;
    ovdb::takeOver(this, reader.handOver(), fileName);
    return Acad::eOk;
}
