/* dxf_reader.cpp - AcDbDatabase::dxfIn: DXF (text or binary) into a fresh database, taken
 * over only when the whole file was read.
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
 * them (dxf_record_order.h). The VERTEX records and SEQEND of a polyline kept as it is are
 * kept with it; a vertex without its polyline, or one its polyline refuses, is left out and
 * a polyline without SEQEND ends at the next other record, each with a note printed after
 * the read. Tables this host does not have are passed over. Files of release 12 and
 * before (no subclass markers, no CLASSES or OBJECTS, tables missing) get the tables,
 * records and dictionaries a new drawing has. Only a file that is not DXF or whose structure is
 * broken is refused, with the line and the reason. Anything after EOF is ignored. Texts are read in
 * the file's code page with their "\U+XXXX" escapes decoded (dxf_text.h). A layer an entity names
 * that the file does not define is made; an elevation (38) of a record before release 13 gives its
 * points their z. An entity's paper-space flag (67) is read here, not kept with the
 * entity: the block an entity is in gives its space, and an entity of the ENTITIES section
 * without an owner block (files before release 13) goes to paper space when flagged. */
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "db_attribute.h"
#include "db_blockreference.h"
#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_files.h"
#include "db_host.h"
#include "db_internal.h"
#include "db_proxy.h"
#include "db_vertex.h"
#include "drawing_files.h"
#include "dxf_groups.h"
#include "dxf_layouts.h"
#include "dxf_old_records.h"
#include "dxf_record_order.h"
#include "dxf_text.h"
#include "object_arena.h"
#include "os_path.h"
#include "os_text.h"
#include "proxy_dxf.h"
#include "record_handles.h"
#include "rx_define.h"
#include "rx_host.h"
#include "vertex_records.h"

namespace {

using ovdb::DxfGroup;
using ovdb::trimmedGroup;
using namespace std::literals::string_view_literals;

const int kDxfPaperSpaceFlag = 67; // 1: the entity is in paper space

/* A value's text: the caret form of control characters ("^J") and of the caret itself
 * ("^ ") undone (a caret before anything else is a caret), then decoded from the file's
 * code page and escapes. */
ovdb::tstring textOf(std::string_view bytes, const ovdb::DxfTextDecoder& decoder) {
    std::string plain;
    if (bytes.find('^') == std::string_view::npos) {
        plain = bytes;
    } else {
        for (size_t i = 0; i < bytes.size(); ++i) {
            char next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
            if (bytes[i] == '^' && (next == ' ' || (next >= '@' && next <= '_'))) {
                plain += next == ' ' ? '^' : (char)(next - 64);
                ++i;
            } else {
                plain += bytes[i];
            }
        }
    }
    return ov::os::fromDisk(ovdb::DxfTextDecoder::needsDecoding(plain) ? decoder.utf8(plain)
                                                                       : plain);
}

/* Appends the text of a DXF value and its ending zero to texts; plain ASCII values, the most
 * of a file, are widened as they are. */
void appendText(std::string_view bytes, const ovdb::DxfTextDecoder& decoder, ovdb::tstring& texts) {
    const bool plain = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        return (unsigned char)c >= 0x80 || c == '^' || c == '\\';
    });
    if (plain) {
        // Widened one by one: appending chars to a wide text would go through a copy.
        const size_t at = texts.size();
        texts.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), texts.begin() + (std::ptrdiff_t)at);
    } else
        texts += textOf(bytes, decoder);
    texts += TCHAR(0);
}

/* A hexadecimal number of at most digits digits, the whole text; false for anything else. */
template <class Number> bool hexNumber(std::string_view text, size_t digits, Number& value) {
    if (text.empty() || text.size() > digits)
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

AcDbHandle handleOf(std::string_view value) {
    const size_t kMaxDigits = 16;
    Adesk::UInt64 handle = 0;
    return hexNumber(trimmedGroup(value), kMaxDigits, handle) ? AcDbHandle(handle) : AcDbHandle();
}

/* True when the value of a group of the shared part of an entity record reads as its type:
 * one that does not is kept with the record's own groups, which are written back as read. */
bool isReadableEntityPartValue(const DxfGroup& group) {
    long long integer = 0;
    double real = 0.0;
    switch (acutGroupCodeType(group.code)) {
    case RTSHORT:
        return ovdb::dxfInteger(group.value, integer) && integer >= INT16_MIN &&
               integer <= INT16_MAX;
    case RTLONG:
        return ovdb::dxfInteger(group.value, integer) && integer >= INT32_MIN &&
               integer <= INT32_MAX;
    case RTREAL:
        return ovdb::dxfReal(group.value, real);
    default:
        return true;
    }
}

AcDbHandle recordHandle(const std::vector<DxfGroup>& record) {
    for (const DxfGroup& group : record) {
        if (group.code == AcDb::kDxfHandle || group.code == 105)
            return handleOf(group.value);
    }
    return AcDbHandle();
}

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
unsigned dxfClassKinds(const AcRxClass* objectClass) {
    if (objectClass == nullptr)
        return 0;
    const std::pair<AcRxClass*, unsigned> kinds[] = {
        {AcDbObject::desc(), kDxfObjectKind},
        {AcDbEntity::desc(), kDxfEntityKind},
        {AcDbVertex::desc(), kDxfVertexKind},
        {AcDbAttribute::desc(), kDxfAttributeKind},
        {AcDbBlockReference::desc(), kDxfBlockReferenceKind},
        {AcDbGroup::desc(), kDxfGroupKind},
        {AcDbDictionary::desc(), kDxfDictionaryKind},
        {AcDbBlockTableRecord::desc(), kDxfBlockRecordKind},
    };
    unsigned found = 0;
    if (ovdb::isVertexOwnerClass(objectClass))
        found |= kDxfVertexOwnerKind;
    for (const auto& kind : kinds) {
        if (objectClass->isDerivedFrom(kind.first))
            found |= kind.second;
    }
    return found;
}

/* A message of the reader, cut at its size. */
using MessageText = TCHAR[300];
void formatMessage(MessageText& message, const TCHAR* format, va_list args) {
    _vsntprintf(message, sizeof message / sizeof message[0], format, args);
    message[sizeof message / sizeof message[0] - 1] = 0;
}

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
    ~DxfReader() {
        for (auto& variable : m_header)
            acutRelRb(variable.second);
        delete m_fresh;
    }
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
    /* Prints the types of records kept as proxies, once each, and the notes of the read. */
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
    Acad::ErrorStatus header();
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
    /* The record of the name in the table of the slot; when there is none, the new record
     * (taken over) joins it under that name. A null id when the name is none a record may
     * have (the record is then deleted). */
    AcDbObjectId ensureRecord(int slot, const TCHAR* name, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus blocks();
    Acad::ErrorStatus records(bool entities, AcDbObjectId block);
    /* Where the group of the code is in the entity part of the record at hand (after the
     * AcDbEntity marker up to the next marker; anywhere outside application groups in a
     * record without markers), or the record's size when it has none there. */
    size_t entityGroupAt(int code) const;
    /* Makes the layer the entity record at hand names when the drawing has none of that
     * name, as entities keep their layer. */
    void makeLayer();
    /* A layer record with the linetype Continuous (not yet in the drawing). */
    AcDbLayerTableRecord* newLayer();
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
     * as a proxy when the class is null or refuses the record. */
    Acad::ErrorStatus readOrKeep(AcRxClass* objectClass, bool entity, AcDbObjectId& id);
    /* A new proxy keeping the record at hand; shared receives the groups of its shared
     * part, which the caller reads into it. */
    AcDbObject* proxyOfRecord(bool entity, std::vector<DxfGroup>& shared);
    /* The groups of the record at hand that a proxy keeps as text (texts in UTF-8, points as
     * x, y, z); shared receives the groups of its shared part (for an entity, with its
     * marker). */
    std::string keptGroups(bool entity, std::vector<DxfGroup>& shared);
    /* Appends the record at hand, whole, as DXF text (texts in UTF-8). */
    void appendKeptRecord(std::string& text);
    /* Keeps the VERTEX records after a polyline kept as it is, and its SEQEND, with it: they
     * are written back after it. Without SEQEND its vertices end at the first other record,
     * with a note. */
    Acad::ErrorStatus keepVertexRecords(AcDbObject* polyline);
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
        TCHAR text[400];
        _sntprintf(text, 400, _T("%s, line %u: %s.\n"), m_fileName, (unsigned)line, message);
        text[399] = 0;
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
    /* The class of a record name for an entity or an object record, or null when this host
     * has none (classes found once per name). */
    AcRxClass* classOf(const std::string& recordName, bool entity);
    /* The class a subclass marker of the record names, when it has the record's DXF name
     * (the last such marker: the most derived); without markers the kind the flags (70)
     * of a POLYLINE record name, or the counts (70, 71) of an INSERT; null for none. */
    AcRxClass* markedClass(const std::string& recordName);
    /* The class of the VERTEX record at hand, which belongs to the polyline or mesh of the
     * id: by its markers, or without them by the kind of polyline. */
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
    // The record name markedClass last looked at, and its text.
    std::string m_markedName;
    ovdb::tstring m_markedText;
    ovdb::DxfTextDecoder m_decoder; // the values' code page, from the header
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
    std::vector<std::pair<ovdb::tstring, resbuf*>> m_header;
    std::set<std::string> m_proxyTypes;
    std::vector<ovdb::BlockLayout> m_blockLayouts; // the block records that name a layout
    std::vector<ovdb::tstring> m_notes;            // records left out, polylines without SEQEND
    AcDbObjectId m_tables[6]; // block, layer, linetype, application, UCS, viewport
    AcDbObjectId m_namedObjects;
};

Acad::ErrorStatus DxfReader::advance() {
    m_record.clear();
    m_recordName = std::string_view();
    m_marked = false;
    if (!m_hasNext)
        return Acad::eOk;
    // The values are kept in one text for the record (the file is read in pieces) and
    // viewed once the record is whole.
    m_recordText = m_nextStartText;
    m_nextStart.value = std::string_view();
    m_record.push_back(m_nextStart);
    std::vector<size_t>& ends = m_valueEnds;
    ends.assign(1, m_recordText.size());
    m_hasNext = false;
    Acad::ErrorStatus status = Acad::eOk;
    DxfGroup group;
    bool more = trimmedGroup(m_recordText) != "EOF"; // what follows EOF is no drawing
    while (more) {
        switch (m_groups->next(group)) {
        case ovdb::DxfGroups::kEnd:
            more = false;
            if (m_groups->failed())
                status =
                    ovdb::fileError(Acad::eFileAccessErr, _T("%s: cannot be read"), m_fileName);
            break;
        case ovdb::DxfGroups::kBadCode:
            m_record.clear();
            return error(m_groups->line(), Acad::eInvalidDxfCode, _T("bad group code"));
        case ovdb::DxfGroups::kNoValue:
            m_record.clear();
            return error(m_groups->line(), Acad::eBadDxfSequence,
                         _T("the file ends after a group code"));
        case ovdb::DxfGroups::kGroup:
            if (group.code == 0) {
                m_nextStart = group;
                m_nextStartText.assign(group.value.data(), group.value.size());
                m_hasNext = true;
                more = false;
                break;
            }
            m_recordText.append(group.value.data(), group.value.size());
            ends.push_back(m_recordText.size());
            m_record.push_back(group);
            m_marked = m_marked || group.code == AcDb::kDxfSubclass;
            break;
        }
    }
    size_t begin = 0;
    for (size_t i = 0; i < m_record.size(); ++i) {
        m_record[i].value = std::string_view(m_recordText.data() + begin, ends[i] - begin);
        begin = ends[i];
    }
    m_recordName = m_record.empty() ? std::string_view() : trimmedGroup(m_record[0].value);
    return status;
}

AcDbObjectId DxfReader::handleId(std::string_view value) {
    AcDbHandle handle = handleOf(value);
    AcDbObjectId id;
    if (!handle.isNull())
        m_fresh->getAcDbObjectId(id, true, handle);
    return id;
}

Acad::ErrorStatus DxfReader::items(const DxfGroup* begin, const DxfGroup* end,
                                   const resbuf** list) {
    *list = nullptr;
    m_items.clear();
    m_itemTexts.clear();
    m_itemChunks.clear();
    m_itemPlaces.clear();
    m_pointsApart = false;
    for (const DxfGroup* pair = begin; pair < end; ++pair) {
        if (m_pointsApart && m_pointTaken[(size_t)(pair - begin)] != 0)
            continue; // the y or z of a point before
        const int code = pair->code;
        resbuf item{};
        item.restype = (short)code;
        size_t place = kNoPlace;
        bool good = true;
        long long integer = 0;
        const DxfGroup* first = pair;
        switch (acutGroupCodeType(code)) {
        case RTSTR:
            place = m_itemTexts.size();
            appendText(pair->value, m_decoder, m_itemTexts);
            break;
        case RT3DPOINT:
            good = ovdb::dxfReal(pair->value, item.resval.rpoint[0]);
            if (!good || pair + 1 == end || pair[1].code != code + 10 ||
                (m_pointsApart && m_pointTaken[(size_t)(pair + 1 - begin)] != 0)) {
                good = good && pointApart(begin, end, pair, item.resval.rpoint);
                break;
            }
            // Two-dimensional points (no z group) are points at z 0.
            for (int axis = 1; axis < 3 && good; ++axis) {
                if (pair + 1 < end && pair[1].code == code + 10 * axis &&
                    (!m_pointsApart || m_pointTaken[(size_t)(pair + 1 - begin)] == 0)) {
                    ++pair;
                    good = ovdb::dxfReal(pair->value, item.resval.rpoint[axis]);
                }
            }
            break;
        case RTREAL:
            // Degrees in the file, radians here.
            good = ovdb::isAngleGroup(code)
                       ? ovdb::angleFromDegrees(std::string(trimmedGroup(pair->value)),
                                                item.resval.rreal)
                       : ovdb::dxfReal(pair->value, item.resval.rreal);
            break;
        case RTSHORT:
            good = ovdb::dxfInteger(pair->value, integer) && integer >= -32768 && integer <= 32767;
            item.resval.rint = (short)integer;
            break;
        case RTLONG:
            good = ovdb::dxfInteger(pair->value, integer) && integer >= INT32_MIN &&
                   integer <= INT32_MAX;
            item.resval.rlong = (Adesk::Int32)integer;
            break;
        case RTINT64:
            good = ovdb::dxfInteger(pair->value, integer);
            item.resval.mnInt64 = integer;
            break;
        case RTBINARY: {
            std::string_view hex = trimmedGroup(pair->value);
            const size_t kMaxChunk = 32767;
            good = hex.size() % 2 == 0 && hex.size() / 2 <= kMaxChunk;
            place = m_itemChunks.size();
            item.resval.rbinary.clen = (short)(hex.size() / 2);
            for (size_t k = 0; k < hex.size() / 2 && good; ++k) {
                unsigned char byte = 0;
                good = hexNumber(hex.substr(2 * k, 2), 2, byte);
                m_itemChunks += (char)byte;
            }
            break;
        }
        case RTENAME:
            ovdb::nameFromId(handleId(pair->value), item.resval.rlname);
            break;
        default:
            good = false;
            break;
        }
        if (!good)
            return error(first->line, Acad::eBadDxfSequence, _T("bad value of group %d"), code);
        m_items.push_back(item);
        m_itemPlaces.push_back(place);
    }
    // The texts and chunks are whole now: the items point into them, and each to the next.
    for (size_t i = 0; i < m_items.size(); ++i) {
        resbuf& item = m_items[i];
        item.rbnext = i + 1 < m_items.size() ? &m_items[i + 1] : nullptr;
        if (m_itemPlaces[i] == kNoPlace)
            continue;
        if (acutGroupCodeType(item.restype) == RTSTR)
            item.resval.rstring = &m_itemTexts[m_itemPlaces[i]];
        else
            item.resval.rbinary.buf = &m_itemChunks[m_itemPlaces[i]];
    }
    *list = m_items.empty() ? nullptr : m_items.data();
    return Acad::eOk;
}

bool DxfReader::pointApart(const DxfGroup* begin, const DxfGroup* end, const DxfGroup* x,
                           double point[3]) {
    const int code = x->code;
    // Some writers give every x, then every y and z: an x takes the first y and z after it
    // (up to the next x of its code) that no point before took.
    if (!m_pointsApart)
        m_pointTaken.assign((size_t)(end - begin), 0);
    m_pointsApart = true;
    for (int axis = 1; axis < 3; ++axis) {
        const DxfGroup* found = x + 1;
        while (found < end && found->code != code &&
               (found->code != code + 10 * axis || m_pointTaken[(size_t)(found - begin)] != 0))
            ++found;
        if (found == end || found->code == code)
            return axis == 2;
        m_pointTaken[(size_t)(found - begin)] = 1;
        if (!ovdb::dxfReal(found->value, point[axis]))
            return false;
    }
    return true;
}

Acad::ErrorStatus DxfReader::header() {
    const DxfGroup* end = m_record.data() + m_record.size();
    const DxfGroup* next = m_record.data() + 2; // after 0 SECTION, 2 HEADER
    // Texts of files before AC1021 are in the file's code page; later files are UTF-8.
    std::string_view version, codePage;
    for (const DxfGroup* group = next; group + 1 < end; ++group) {
        const std::string_view name = trimmedGroup(group->value);
        if (group->code == 9 && name == "$ACADVER")
            version = trimmedGroup(group[1].value);
        else if (group->code == 9 && name == "$DWGCODEPAGE")
            codePage = trimmedGroup(group[1].value);
    }
    const std::string_view kFirstUnicodeVersion = "AC1021";
    if (!codePage.empty() && (version.empty() || version < kFirstUnicodeVersion))
        m_decoder.setCodePage(codePage);
    while (next < end) {
        if (next->code != 9)
            return error(next->line, Acad::eBadDxfSequence, _T("header value without a name"));
        ovdb::tstring name = textOf(trimmedGroup(next->value), m_decoder);
        const DxfGroup* begin = ++next;
        while (next < end && next->code != 9)
            ++next;
        const resbuf* read = nullptr;
        Acad::ErrorStatus status = items(begin, next, &read);
        if (status != Acad::eOk)
            return status;
        resbuf* value = acutCopyRbList(read);
        if (value == nullptr && read != nullptr)
            return ovdb::fileError(Acad::eOutOfMemory, _T("out of memory"));
        m_header.push_back({name, value});
    }
    return advance();
}

Acad::ErrorStatus DxfReader::classes() {
    while (at("CLASS")) {
        std::string dxfName;
        ovdb::ClassEntry entry;
        long long number = 0;
        for (const DxfGroup& group : m_record) {
            if (group.code == 1)
                dxfName = trimmedGroup(group.value);
            else if (group.code == 2)
                entry.className = textOf(trimmedGroup(group.value), m_decoder);
            else if (group.code == 3)
                entry.appName = textOf(trimmedGroup(group.value), m_decoder);
            else if (group.code == 90 && ovdb::dxfInteger(group.value, number))
                entry.proxyFlags = (Adesk::Int32)number;
            else if (group.code == 281 && ovdb::dxfInteger(group.value, number))
                entry.entity = number == 1;
        }
        m_classNames[dxfName] = entry.className;
        entry.dxfName = textOf(dxfName, m_decoder);
        m_classList.push_back(entry);
        Acad::ErrorStatus status = advance();
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

AcRxClass* DxfReader::classOf(const std::string& recordName, bool entity) {
    auto known = m_classes.find(recordName);
    if (known == m_classes.end())
        known = m_classes.emplace(recordName, findClass(recordName)).first;
    AcRxClass* found = known->second;
    const unsigned kinds = kindsOf(found);
    const bool fits = entity ? (kinds & kDxfEntityKind) != 0
                             : (kinds & (kDxfObjectKind | kDxfEntityKind)) == kDxfObjectKind;
    return fits ? found : nullptr;
}

AcRxClass* DxfReader::findClass(const std::string& recordName) {
    if (AcRxClass* proxy = ovdb::dxfProxyClass(recordName))
        return proxy;
    auto named = m_classNames.find(recordName);
    if (named != m_classNames.end()) {
        if (AcRxClass* found = AcRxClass::cast(acrxClassDictionary()->at(named->second.c_str())))
            return found;
    }
    return ovdb_classByDxfName(textOf(recordName, m_decoder).c_str());
}

void DxfReader::seedAboveFile() {
    if (!m_handseedSet) {
        Adesk::UInt64 highest = 0;
        std::FILE* again =
            m_text == nullptr ? std::fopen(ov::os::nativePath(m_fileName).c_str(), "rb") : nullptr;
        if (m_text != nullptr || again != nullptr) {
            ovdb::DxfGroups all =
                again != nullptr ? ovdb::DxfGroups(again) : ovdb::DxfGroups(*m_text);
            DxfGroup group;
            while (all.next(group) == ovdb::DxfGroups::kGroup &&
                   !(group.code == 0 && trimmedGroup(group.value) == "EOF")) {
                if (group.code == AcDb::kDxfHandle || group.code == 105)
                    highest = std::max(highest, handleOf(group.value).value());
            }
        }
        if (again != nullptr)
            fclose(again);
        m_fresh->setHandseed(AcDbHandle(std::max(highest + 1, m_fresh->handseed().value())));
        m_handseedSet = true;
    }
}

Acad::ErrorStatus DxfReader::add(AcDbObject* object, AcDbHandle handle, AcDbObjectId& id) {
    if (handle.isNull())
        seedAboveFile();
    Acad::ErrorStatus status = handle.isNull() ? m_fresh->addAcDbObject(id, object)
                                               : m_fresh->addAcDbObject(id, object, handle);
    if (status != Acad::eOk) {
        delete object;
        return error(line(), Acad::eBadDxfSequence, _T("handle used twice"));
    }
    if (hasKind(object, kDxfGroupKind))
        m_groupIds.push_back(id);
    return Acad::eOk;
}

bool DxfReader::filedIn(AcDbObject* object, const DxfGroup* begin, const DxfGroup* end,
                        Acad::ErrorStatus& status) {
    const resbuf* list = nullptr;
    status = items(begin, end, &list);
    if (status != Acad::eOk)
        return false;
    AcDbDxfFiler filer(AcDb::kFileFiler, m_fresh);
    filer.viewItems(list);
    bool markers = false;
    for (const DxfGroup* group = begin; group < end && !markers; ++group)
        markers = group->code == AcDb::kDxfSubclass;
    filer.setMarkersOptional(!markers);
    if (object->dxfIn(&filer) != Acad::eOk) {
        status = error(begin != end ? begin->line : line(), filer.filerStatus(), _T("%s"),
                       filer.errorMessage());
        return false;
    }
    return filer.atEOF();
}

/* Reads the record at m_next into a new object of the class, added to the fresh database
 * under its handle (a new one when it has none), and closes it; id is its id. */
Acad::ErrorStatus DxfReader::readRecord(AcRxClass* objectClass, AcDbObjectId& id) {
    AcDbObject* object = AcDbObject::cast(objectClass->create());
    if (object == nullptr)
        return error(line(), Acad::eUnknownClass, _T("class %s makes no objects"),
                     objectClass->name());
    Acad::ErrorStatus status = add(object, recordHandle(m_record), id);
    if (status != Acad::eOk)
        return status;
    filedIn(object, m_record.data() + 1, m_record.data() + m_record.size(), status);
    object->close();
    return status != Acad::eOk ? status : advance();
}

Acad::ErrorStatus DxfReader::readOrKeep(AcRxClass* objectClass, bool entity, AcDbObjectId& id) {
    const AcDbHandle handle = recordHandle(m_record);
    Acad::ErrorStatus status = Acad::eOk;
    AcDbObject* object = objectClass != nullptr ? AcDbObject::cast(objectClass->create()) : nullptr;
    std::vector<DxfGroup> shared;
    if (object != nullptr) {
        status = add(object, handle, id);
        if (status != Acad::eOk)
            return status;
        if (filedIn(object, m_record.data() + 1, m_record.data() + m_record.size(), status) &&
            ovdb::takeDxfProxy(object, m_classList)) {
            object->close();
            return advance();
        }
        // Refused: the object gives way to a proxy under the same id.
        ovdb::ObjectSlot* slot = ovdb::slotOf(id);
        ObjectAccess::slot(object) = nullptr;
        delete object;
        object = proxyOfRecord(entity, shared);
        ovdb::attach(slot, object);
    } else {
        object = proxyOfRecord(entity, shared);
        status = add(object, handle, id);
        if (status != Acad::eOk)
            return status;
    }
    ovdb::clearFileError();
    filedIn(object, shared.data(), shared.data() + shared.size(), status);
    ovdb::clearFileError();
    object->close();
    m_proxyTypes.emplace(m_recordName);
    return advance();
}

AcDbObject* DxfReader::proxyOfRecord(bool entity, std::vector<DxfGroup>& shared) {
    std::string kept = keptGroups(entity, shared);
    return ovdb::makeDxfProxy(entity, std::string(m_recordName), std::move(kept));
}

std::string DxfReader::keptGroups(bool entity, std::vector<DxfGroup>& shared) {
    // The shared part: the object's groups before the first subclass marker (with the
    // application groups in braces), the entity's groups after its marker; the rest is
    // kept as text, in the record's order.
    std::vector<DxfGroup> entityPart, rest;
    bool inBraces = false, afterMarkers = false, sharedBraces = false;
    for (size_t i = 1; i < m_record.size(); ++i) {
        const DxfGroup& group = m_record[i];
        // The entity marker is the one before the class's markers: another after them is one
        // of the record's own groups, kept where it stands.
        const bool entityMarker = entity && !afterMarkers && group.code == AcDb::kDxfSubclass &&
                                  trimmedGroup(group.value) == "AcDbEntity";
        if (group.code == AcDb::kDxfSubclass && !entityMarker)
            afterMarkers = true;
        const bool brace = group.code == AcDb::kDxfControlString;
        if (brace && !inBraces)
            sharedBraces = ovdb::isSharedBraceGroup(m_record, i);
        if (!afterMarkers && (brace || inBraces) && !sharedBraces)
            rest.push_back(group);
        else if (!afterMarkers &&
                 (brace || inBraces || (ovdb::isObjectStartCode(group.code) && entityPart.empty())))
            shared.push_back(group);
        else if (entity && !afterMarkers && ovdb::isEntityPartCode(group.code) &&
                 isReadableEntityPartValue(group))
            entityPart.push_back(group);
        else if (!entityMarker)
            rest.push_back(group);
        if (brace)
            inBraces = trimmedGroup(group.value) != "}";
    }
    if (entity) {
        DxfGroup marker;
        marker.code = AcDb::kDxfSubclass;
        marker.value = "AcDbEntity";
        marker.line = m_record[0].line;
        shared.push_back(marker);
        shared.insert(shared.end(), entityPart.begin(), entityPart.end());
    }
    // Texts are kept as UTF-8, as the file is written.
    std::deque<std::string> decoded;
    for (DxfGroup& group : rest) {
        if (acutGroupCodeType(group.code) == RTSTR &&
            ovdb::DxfTextDecoder::needsDecoding(group.value))
            group.value = decoded.emplace_back(m_decoder.utf8(group.value));
    }
    std::string kept;
    // Only a record without any marker (not even the entity's) is of a file before release
    // 13: one that lacks its class's marker is refused for that, and kept without it.
    if (afterMarkers || hasMarkers()) {
        for (const DxfGroup& group : ovdb::inPointTriples(rest))
            ovdb::appendDxfGroup(kept, group.code, group.value);
    } else {
        // A record of a file before release 13: with the markers of later files.
        ovdb::appendMarkedGroups(m_recordName, rest, kept);
    }
    return kept;
}

void DxfReader::reportProxies() const {
    for (const ovdb::tstring& text : m_notes)
        ovrx_print(text.c_str());
    for (const std::string& name : m_proxyTypes) {
        TCHAR line[300];
        _sntprintf(line, 300,
                   _T("%s: records of type %s are kept as they are (drawn as nothing).\n"),
                   m_fileName, textOf(name, m_decoder).c_str());
        line[299] = 0;
        ovrx_print(line);
    }
}

Acad::ErrorStatus DxfReader::tables() {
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
    while (at("TABLE")) {
        std::string name;
        for (size_t i = 1; i < m_record.size() && name.empty(); ++i)
            name = m_record[i].code == 2 ? std::string(trimmedGroup(m_record[i].value)) : name;
        const Kind* kind = nullptr;
        for (const Kind& candidate : kinds)
            kind = name == candidate.name ? &candidate : kind;
        AcDbObjectId tableId;
        if (kind != nullptr && !m_tables[kind->slot].isNull())
            return error(line(), Acad::eBadDxfSequence, _T("a second %s table"),
                         textOf(name, m_decoder).c_str());
        Acad::ErrorStatus status = Acad::eOk;
        if (kind != nullptr) {
            status = readRecord(kind->table, tableId);
            if (status != Acad::eOk)
                return status;
            m_tables[kind->slot] = tableId;
            recordTables();
        } else {
            // A table this host does not have is kept as it is, its records with it.
            status = readOrKeep(nullptr, false, tableId);
        }
        while (status == Acad::eOk && !m_record.empty() && !at("ENDTAB") && !at("ENDSEC") &&
               !at("EOF") && !at("TABLE")) {
            if (kind == nullptr) {
                AcDbObjectId id;
                status = readOrKeep(nullptr, false, id);
                if (status == Acad::eOk)
                    ovdb::peek(id)->setOwnerId(tableId); // files before release 13 name none
                continue;
            }
            size_t line = this->line();
            // The layout a block record names, which names the block record in turn.
            ovdb::BlockLayout link;
            for (size_t i = 1; i < m_record.size() && kind->slot == 0; ++i)
                if (m_record[i].code == AcDb::kDxfHardPointerId)
                    link.layout = handleOf(m_record[i].value);
            AcDbObjectId id;
            ovdb::orderTableRecord(m_record);
            status = readRecord(kind->record, id);
            if (status != Acad::eOk)
                return status;
            link.block = id;
            if (!link.layout.isNull())
                m_blockLayouts.push_back(link);
            auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(id));
            auto* table = AcDbSymbolTable::cast(ovdb::peek(tableId));
            if (table->has(ObjectAccess::name(record)))
                return error(line, Acad::eDuplicateRecordName, _T("second record named %s"),
                             ObjectAccess::name(record));
            record->setOwnerId(tableId);
            ObjectAccess::appendRecord(table, id);
        }
        if (status != Acad::eOk)
            return status;
        if (!at("ENDTAB"))
            return error(line(), Acad::eBadDxfSequence, _T("table without its ENDTAB"));
        status = advance();
        if (status != Acad::eOk)
            return status;
        recordTables();
    }
    return Acad::eOk;
}

AcDbObjectId DxfReader::ensureRecord(int slot, const TCHAR* name, AcDbSymbolTableRecord* record) {
    auto* table = AcDbSymbolTable::cast(ovdb::peek(m_tables[slot]));
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk) {
        delete record;
        return id;
    }
    seedAboveFile();
    if (record->setName(name) != Acad::eOk || m_fresh->addAcDbObject(id, record) != Acad::eOk) {
        delete record;
        return AcDbObjectId();
    }
    record->setOwnerId(m_tables[slot]);
    ObjectAccess::appendRecord(table, id);
    record->close();
    return id;
}

Acad::ErrorStatus DxfReader::makeMissing(bool dictionaries) {
    AcRxClass* const tables[6] = {AcDbBlockTable::desc(),    AcDbLayerTable::desc(),
                                  AcDbLinetypeTable::desc(), AcDbRegAppTable::desc(),
                                  AcDbUCSTable::desc(),      AcDbViewportTable::desc()};
    for (int slot = 0; slot < 6; ++slot) {
        if (!m_tables[slot].isNull())
            continue;
        Acad::ErrorStatus status =
            add(AcDbObject::cast(tables[slot]->create()), AcDbHandle(), m_tables[slot]);
        if (status != Acad::eOk)
            return status;
        ovdb::peek(m_tables[slot])->close();
    }
    recordTables();
    ensureRecord(2, _T("ByBlock"), new AcDbLinetypeTableRecord);
    const AcDbObjectId byLayer = ensureRecord(2, _T("ByLayer"), new AcDbLinetypeTableRecord);
    ensureRecord(2, _T("Continuous"), new AcDbLinetypeTableRecord);
    const AcDbObjectId layer0 = ensureRecord(1, _T("0"), newLayer());
    // The current layer and linetype of a new drawing until the header names others.
    if (m_fresh->clayer().isNull())
        m_fresh->setClayer(layer0);
    if (m_fresh->celtype().isNull())
        m_fresh->setCeltype(byLayer);
    ensureRecord(3, _T("ACAD"), new AcDbRegAppTableRecord);
    ensureRecord(0, ACDB_MODEL_SPACE, new AcDbBlockTableRecord);
    ensureRecord(0, ACDB_PAPER_SPACE, new AcDbBlockTableRecord);
    ensureRecord(5, _T("*Active"), new AcDbViewportTableRecord);
    if (dictionaries && m_namedObjects.isNull()) {
        auto* named = new AcDbDictionary;
        Acad::ErrorStatus status = add(named, AcDbHandle(), m_namedObjects);
        if (status != Acad::eOk)
            return status;
        ovdb::addGroupDictionary(named);
        named->close();
        recordTables();
        ovdb::addDefaultMaterials(m_fresh);
    }
    recordTables();
    return Acad::eOk;
}

size_t DxfReader::entityGroupAt(int code) const {
    bool inEntityPart = !hasMarkers(), inBraces = false;
    for (size_t i = 1; i < m_record.size(); ++i) {
        const DxfGroup& group = m_record[i];
        if (group.code == AcDb::kDxfSubclass) {
            if (inEntityPart)
                break;
            inEntityPart = trimmedGroup(group.value) == "AcDbEntity";
        } else if (group.code == AcDb::kDxfControlString) {
            inBraces = trimmedGroup(group.value) != "}";
        } else if (group.code == code && inEntityPart && !inBraces) {
            return i;
        }
    }
    return m_record.size();
}

AcDbLayerTableRecord* DxfReader::newLayer() {
    auto* layer = new AcDbLayerTableRecord;
    auto* linetypes = AcDbSymbolTable::cast(ovdb::peek(m_tables[2]));
    AcDbObjectId continuous;
    if (linetypes != nullptr && linetypes->getAt(_T("Continuous"), continuous) == Acad::eOk)
        layer->setLinetypeObjectId(continuous);
    return layer;
}

void DxfReader::makeLayer() {
    const size_t at = entityGroupAt(AcDb::kDxfLayerName);
    if (at == m_record.size())
        return;
    // Runs of entities on one layer, the most of a file, look it up once.
    if (m_record[at].value == m_knownLayer)
        return;
    const ovdb::tstring name = textOf(m_record[at].value, m_decoder);
    auto* layers = AcDbSymbolTable::cast(ovdb::peek(m_tables[1]));
    AcDbObjectId id;
    if (layers == nullptr || layers->getAt(name.c_str(), id) != Acad::eOk) {
        // A name no layer may have leaves the entity on layer 0, as before.
        if (ensureRecord(1, name.c_str(), newLayer()).isNull())
            return;
    }
    m_knownLayer = m_record[at].value;
}

void DxfReader::applyElevation() {
    const int kElevation = 38;
    const size_t at = entityGroupAt(kElevation);
    if (at == m_record.size())
        return;
    const DxfGroup elevation = m_record[at];
    m_record.erase(m_record.begin() + (std::ptrdiff_t)at);
    const int kFirstPoint = 10, kLastPoint = 18, kY = 10, kZ = 20; // codes and their offsets
    for (size_t i = 1; i < m_record.size(); ++i) {
        const int code = m_record[i].code;
        if (code == AcDb::kDxfRegAppName)
            break; // extended data
        if (code < kFirstPoint || code > kLastPoint)
            continue;
        // The point's z, next to it or given apart, is a group of its z code before the next
        // x of its code (as the points are assembled).
        bool hasZ = false;
        for (size_t k = i + 1; k < m_record.size() && !hasZ; ++k) {
            const int other = m_record[k].code;
            if (other == code || other == AcDb::kDxfRegAppName)
                break;
            hasZ = other == code + kZ;
        }
        if (hasZ)
            continue;
        // The z follows the point's y when that is next to it, else its x.
        const size_t next =
            i + 1 < m_record.size() && m_record[i + 1].code == code + kY ? i + 2 : i + 1;
        DxfGroup z = elevation;
        z.code = code + kZ;
        m_record.insert(m_record.begin() + (std::ptrdiff_t)next, z);
    }
}

Acad::ErrorStatus DxfReader::takePaperSpaceFlag(bool& paper) {
    paper = false;
    const size_t at = entityGroupAt(kDxfPaperSpaceFlag);
    if (at == m_record.size())
        return Acad::eOk;
    long long value = -1;
    if (!ovdb::dxfInteger(m_record[at].value, value) || (value != 0 && value != 1))
        return error(m_record[at].line, Acad::eBadDxfSequence, _T("bad value of group %d"),
                     kDxfPaperSpaceFlag);
    paper = value == 1;
    m_record.erase(m_record.begin() + (std::ptrdiff_t)at);
    return Acad::eOk;
}

/* Reads entity (or object) records up to the end of the section or block; entities join
 * the block (when null: their owner when it is a block, else paper space when flagged as
 * in it, else model space). */
Acad::ErrorStatus DxfReader::records(bool entities, AcDbObjectId block) {
    AcDbObjectId vertexOwner; // the polyline or mesh whose VERTEX records come next
    Acad::ErrorStatus status = Acad::eOk;
    while (status == Acad::eOk && !m_record.empty() && !atStructure()) {
        const std::string name(trimmedGroup(m_record[0].value));
        // A table among entities or objects is a broken structure, not a record to keep: kept,
        // it would be written back and read as a second table.
        if (name == "TABLE"sv)
            return error(line(), Acad::eBadDxfSequence, _T("TABLE outside the TABLES section"));
        // The entity's groups are put in place first: the paper-space flag is one of them.
        if (entities)
            orderEntityRecord(name);
        bool paper = false;
        status = entities ? takePaperSpaceFlag(paper) : Acad::eOk;
        if (status != Acad::eOk)
            return status;
        if (entities) {
            makeLayer();
            if (!hasMarkers())
                applyElevation();
        }
        if (entities && !vertexOwner.isNull() && name == "SEQEND"sv) {
            ovdb::keepSequenceEndHandle(vertexOwner, recordHandle(m_record));
            status = advance();
            vertexOwner = AcDbObjectId();
            continue;
        }
        const bool afterReference =
            !vertexOwner.isNull() && hasKind(ovdb::peek(vertexOwner), kDxfBlockReferenceKind);
        if (entities && name == "ATTRIB"sv && afterReference) {
            status = vertexRecord(vertexOwner);
            continue;
        }
        if (entities && name == "VERTEX"sv) {
            // A vertex belongs to the polyline or mesh before it; alone it has no place.
            if (vertexOwner.isNull()) {
                note(line(), _T("VERTEX %s without its polyline is left out"),
                     recordHandleText().c_str());
                status = advance();
            } else {
                status = vertexRecord(vertexOwner);
            }
            continue;
        }
        noteUnended(vertexOwner);
        vertexOwner = AcDbObjectId();
        // An attribute without its block reference is kept as the record it is.
        AcRxClass* objectClass = name == "ATTRIB"sv ? nullptr : classOf(name, entities);
        AcRxClass* marked = entities && objectClass != nullptr ? markedClass(name) : nullptr;
        if ((kindsOf(marked) & kDxfEntityKind) != 0)
            objectClass = marked;
        // Under another spelling of their names (classes are found regardless of case), a
        // vertex without its polyline is left out, an attribute kept as the record it is.
        const unsigned kinds = kindsOf(objectClass);
        if ((kinds & kDxfVertexKind) != 0) {
            note(line(), _T("%s %s without its polyline is left out"),
                 textOf(name, m_decoder).c_str(), recordHandleText().c_str());
            status = advance();
            continue;
        }
        if ((kinds & kDxfAttributeKind) != 0)
            objectClass = nullptr;
        AcDbObjectId id;
        status = readOrKeep(objectClass, entities, id);
        if (status != Acad::eOk)
            return status;
        AcDbObject* object = ovdb::peek(id);
        if (!entities) {
            if (m_namedObjects.isNull() && hasKind(object, kDxfDictionaryKind))
                m_namedObjects = id;
            continue;
        }
        AcDbObjectId owner = block;
        if (owner.isNull()) {
            if (hasKind(ovdb::peek(object->ownerId()), kDxfBlockRecordKind))
                owner = object->ownerId();
            else if (paper) // the block table has it since makeMissing
                AcDbSymbolTable::cast(ovdb::peek(m_tables[0]))->getAt(ACDB_PAPER_SPACE, owner);
            else
                owner = m_fresh->modelSpaceId();
        }
        AcDbObject* ownerObject = ovdb::peek(owner);
        if (!hasKind(ownerObject, kDxfBlockRecordKind))
            return error(line(), Acad::eBadDxfSequence, _T("entity outside any block"));
        auto* home = static_cast<AcDbBlockTableRecord*>(ownerObject);
        object->setOwnerId(owner);
        ObjectAccess::appendEntity(home, id);
        // A block reference's attributes follow it as its polyline's vertices do.
        if (hasKind(object, kDxfVertexOwnerKind | kDxfBlockReferenceKind))
            vertexOwner = id;
        else if (name == "POLYLINE"sv && object->isAProxy())
            status = keepVertexRecords(object);
    }
    if (status == Acad::eOk)
        noteUnended(vertexOwner);
    return status;
}

void DxfReader::orderEntityRecord(const std::string& name) {
    if (ovdb::isInEntityOrder(m_record))
        return;
    ovdb::placeEntityMarker(m_record);
    // Vertices and attributes are the host's; the classes of modules read their own order.
    if (name == "VERTEX"sv || name == "ATTRIB"sv || ovrx_isHostClass(classOf(name, true)))
        ovdb::gatherEntityGroups(m_record);
}

void DxfReader::noteUnended(AcDbObjectId vertexOwner) {
    const AcDbObject* owner = ovdb::peek(vertexOwner);
    if (owner != nullptr && !owner->isKindOf(AcDbBlockReference::desc()))
        note(line(), _T("POLYLINE %s without its SEQEND ends here"),
             handleText(owner->objectHandle()).c_str());
}

Acad::ErrorStatus DxfReader::keepVertexRecords(AcDbObject* polyline) {
    std::string kept;
    bool ended = false;
    while (!ended && (at("VERTEX") || at("SEQEND"))) {
        ended = at("SEQEND");
        makeLayer();
        appendKeptRecord(kept);
        const Acad::ErrorStatus status = advance();
        if (status != Acad::eOk)
            return status;
    }
    if (!ended)
        note(line(), _T("POLYLINE %s without its SEQEND ends here"),
             handleText(polyline->objectHandle()).c_str());
    std::vector<unsigned char>& data =
        ObjectAccess::proxyData(AcDbProxyEntity::cast(polyline)).classData;
    data.insert(data.end(), kept.begin(), kept.end());
    // Written back as they are, with their handles: new objects must take none of them.
    seedAboveFile();
    return Acad::eOk;
}

void DxfReader::appendKeptRecord(std::string& text) {
    std::vector<DxfGroup> shared;
    const std::string rest = keptGroups(true, shared);
    ovdb::appendDxfGroup(text, 0, m_recordName);
    for (const DxfGroup& group : shared) {
        if (acutGroupCodeType(group.code) == RTSTR &&
            ovdb::DxfTextDecoder::needsDecoding(group.value))
            ovdb::appendDxfGroup(text, group.code, m_decoder.utf8(group.value));
        else
            ovdb::appendDxfGroup(text, group.code, group.value);
    }
    text += rest;
}

void DxfReader::orderOldAttribute() {
    const auto rank = [](const DxfGroup& group) {
        if (ovdb::isObjectStartCode(group.code) || ovdb::isEntityPartCode(group.code))
            return size_t(0);
        if (group.code >= AcDb::kDxfRegAppName)
            return size_t(3);
        return 1 + std::min(ovdb::oldSubclassOf("ATTRIB", group.code), size_t(1));
    };
    std::stable_sort(m_record.begin() + 1, m_record.end(),
                     [&](const DxfGroup& a, const DxfGroup& b) { return rank(a) < rank(b); });
}

AcRxClass* DxfReader::markedClass(const std::string& recordName) {
    // Runs of records of one type, the most of a file, decode their name once.
    if (recordName != m_markedName) {
        m_markedName = recordName;
        m_markedText = textOf(recordName, m_decoder);
    }
    const ovdb::tstring& wanted = m_markedText;
    AcRxClass* found = nullptr;
    int flags = 0;
    bool grid = false; // an INSERT of more than one column or row
    for (const DxfGroup& group : m_record) {
        long long value = 0;
        if (group.code == 70)
            flags = ovdb::dxfInteger(group.value, value) ? (int)value : 0;
        if ((group.code == 70 || group.code == 71) && ovdb::dxfInteger(group.value, value) &&
            value > 1)
            grid = true;
        if (group.code != AcDb::kDxfSubclass)
            continue;
        std::string_view name = trimmedGroup(group.value);
        auto known = m_markers.find(name);
        if (known == m_markers.end()) {
            Marker marker;
            marker.marked =
                AcRxClass::cast(acrxClassDictionary()->at(textOf(name, m_decoder).c_str()));
            marker.named = marker.marked != nullptr && marker.marked->dxfName() != nullptr;
            if (marker.named)
                marker.dxfName = marker.marked->dxfName();
            known = m_markers.emplace(std::string(name), std::move(marker)).first;
        }
        const Marker& marker = known->second;
        if (marker.named && wanted == marker.dxfName)
            found = marker.marked;
    }
    if (found != nullptr || hasMarkers())
        return found;
    // Records before release 13: the flags tell the kind.
    if (recordName == "POLYLINE")
        return ovdb_polylineClass(flags);
    if (recordName == "INSERT" && grid)
        return AcRxClass::cast(acrxClassDictionary()->at(_T("AcDbMInsertBlock")));
    return nullptr;
}

AcRxClass* DxfReader::vertexClass(AcDbObjectId ownerId) {
    if (hasMarkers())
        return markedClass("VERTEX");
    // Without markers the polyline tells the kind; older writers flag vertices in their own
    // ways (a 3D polyline's vertices 0, a 2D polyline's 32), only faces are told by flags.
    int flags = 0;
    for (const DxfGroup& group : m_record) {
        long long value = 0;
        if (group.code == 70 && ovdb::dxfInteger(group.value, value))
            flags = (int)value;
    }
    return ovdb_vertexClass(AcDbEntity::cast(ovdb::peek(ownerId)), flags);
}

Acad::ErrorStatus DxfReader::vertexRecord(AcDbObjectId ownerId) {
    const size_t line = m_record[0].line;
    const bool attribute = ovdb::peek(ownerId)->isKindOf(AcDbBlockReference::desc());
    AcRxClass* vertexClass = attribute ? AcDbAttribute::desc() : this->vertexClass(ownerId);
    auto* vertex = vertexClass != nullptr ? AcDbEntity::cast(vertexClass->create()) : nullptr;
    if (vertex == nullptr) {
        note(line, _T("VERTEX %s of an unknown kind is left out"), recordHandleText().c_str());
        return advance();
    }
    if (attribute && !hasMarkers())
        orderOldAttribute();
    Acad::ErrorStatus status = Acad::eOk;
    const bool read =
        filedIn(vertex, m_record.data() + 1, m_record.data() + m_record.size(), status);
    if (attribute && (!read || status != Acad::eOk)) {
        delete vertex;
        std::vector<DxfGroup> shared;
        vertex = AcDbEntity::cast(proxyOfRecord(true, shared));
        ovdb::clearFileError();
        filedIn(vertex, shared.data(), shared.data() + shared.size(), status);
        ovdb::clearFileError();
        m_proxyTypes.insert("ATTRIB");
    }
    ovdb::keepRecordHandle(vertex, recordHandle(m_record));
    AcDbEntity* owner = nullptr;
    if (status == Acad::eOk) {
        Acad::ErrorStatus opened = acdbOpenObject(owner, ownerId, AcDb::kForWrite);
        if (opened != Acad::eOk)
            status =
                error(line, opened, _T("the entity before a vertex or attribute cannot be opened"));
        // The file's owner pointer is left out: the writer names the owner it writes.
        else if (vertex->setOwnerId(AcDbObjectId()) != Acad::eOk ||
                 ovdb::appendVertexRecord(owner, vertex) != Acad::eOk)
            note(line, _T("%s %s refused by its %s is left out"),
                 attribute ? _T("ATTRIB") : _T("VERTEX"), recordHandleText().c_str(),
                 attribute ? _T("block reference") : _T("polyline"));
        else
            vertex = nullptr; // the polyline's now
        if (owner != nullptr)
            owner->close();
    } else if (!attribute) {
        // A vertex its class cannot read has no place of its own: the polyline reads on.
        note(line, _T("VERTEX %s cannot be read and is left out (%s)"), recordHandleText().c_str(),
             ovdb_lastFileError());
        ovdb::clearFileError();
        status = Acad::eOk;
    }
    delete vertex;
    return status != Acad::eOk ? status : advance();
}

Acad::ErrorStatus DxfReader::blocks() {
    while (at("BLOCK")) {
        const size_t begin = line();
        ovdb::tstring name, path;
        AcGePoint3d origin;
        bool overlaid = false;
        const resbuf* list = nullptr;
        Acad::ErrorStatus status =
            items(m_record.data() + 1, m_record.data() + m_record.size(), &list);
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
        status = advance();
        if (status != Acad::eOk)
            return status;
        if (name.empty())
            return error(begin, Acad::eBadDxfSequence, _T("block without a name"));
        // Files before release 13 have no block records: the block makes its own.
        AcDbObjectId blockId = ensureRecord(0, name.c_str(), new AcDbBlockTableRecord);
        if (blockId.isNull())
            return error(begin, Acad::eBadDxfSequence, _T("block name %s not allowed"),
                         name.c_str());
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
        if (!at("ENDBLK"))
            return error(line(), Acad::eBadDxfSequence, _T("block %s without its ENDBLK"),
                         name.c_str());
        status = advance();
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus DxfReader::read() {
    DxfGroup first;
    const ovdb::DxfGroups::Result result = m_groups->next(first);
    if (result != ovdb::DxfGroups::kGroup || first.code != 0 ||
        trimmedGroup(first.value) != "SECTION")
        return error(m_groups->line(),
                     result == ovdb::DxfGroups::kBadCode ? Acad::eInvalidDxfCode
                                                         : Acad::eBadDxfSequence,
                     _T("not a DXF file (%s)"),
                     result == ovdb::DxfGroups::kBadCode ? _T("bad group code")
                                                         : _T("no SECTION at its start"));
    m_nextStart = first;
    m_nextStartText.assign(first.value.data(), first.value.size());
    m_hasNext = true;
    Acad::ErrorStatus status = advance();
    while (status == Acad::eOk && at("SECTION")) {
        if (m_record.size() < 2 || m_record[1].code != 2)
            return error(line(), Acad::eBadDxfSequence, _T("section without a name"));
        const std::string name(trimmedGroup(m_record[1].value));
        const size_t start = line();
        if (name == "HEADER") {
            status = header();
        } else {
            status = advance();
            if (status != Acad::eOk)
                return status;
            if (name == "CLASSES")
                status = classes();
            else if (name == "TABLES")
                status = tables();
            else if (name == "BLOCKS" || name == "ENTITIES") {
                status = makeMissing(false);
                if (status == Acad::eOk)
                    status = name == "BLOCKS" ? blocks() : records(true, AcDbObjectId());
            } else if (name == "OBJECTS")
                status = records(false, AcDbObjectId());
        }
        while (status == Acad::eOk && !m_record.empty() && !at("ENDSEC") && !at("EOF") &&
               !at("SECTION"))
            status = advance(); // a section this host does not read
        if (status != Acad::eOk)
            return status;
        if (!at("ENDSEC"))
            return error(m_record.empty() ? line() : start, Acad::eBadDxfSequence,
                         m_record.empty() ? _T("the file ends inside a section")
                                          : _T("section without its ENDSEC"));
        status = advance();
    }
    if (status != Acad::eOk)
        return status;
    if (!at("EOF"))
        return error(line(), Acad::eBadDxfSequence,
                     m_record.empty() ? _T("the file ends without EOF")
                                      : _T("a record outside every section"));
    status = makeMissing(true);
    if (status != Acad::eOk)
        return status;
    ovdb::pointLayoutsAtBlocks(m_fresh, m_blockLayouts);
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
    std::FILE* file = fileName != nullptr && fileName[0] != 0
                          ? std::fopen(ov::os::nativePath(fileName).c_str(), "rb")
                          : nullptr;
    std::vector<unsigned char> start(ovdb::kBinaryDxfSentinelSize);
    if (file != nullptr) {
        start.resize(std::fread(start.data(), 1, start.size(), file));
        if (std::ferror(file) != 0) {
            std::fclose(file);
            file = nullptr;
        }
    }
    if (file == nullptr) {
        std::vector<unsigned char> bytes; // the whole-file reader names the reason
        Acad::ErrorStatus status = ovdb::readWholeFile(fileName, bytes);
        return status != Acad::eOk
                   ? status
                   : ovdb::fileError(Acad::eFileAccessErr, _T("%s: cannot be read"), fileName);
    }
    const size_t arenaBytes = ovdb::drawingArenaBytes(file);
    // Text DXF is read in pieces; binary DXF is turned into text first.
    std::string converted;
    const bool binary = ovdb::isBinaryDxf(start);
    if (binary) {
        std::fclose(file);
        file = nullptr;
        std::vector<unsigned char> bytes;
        Acad::ErrorStatus status = ovdb::readWholeFile(fileName, bytes);
        if (status != Acad::eOk)
            return status;
        std::string message;
        if (!ovdb::binaryDxfText(bytes, converted, message))
            return ovdb::fileError(Acad::eBadDxfSequence, _T("%s: %s"), fileName,
                                   ov::os::fromDisk(message).c_str());
    } else {
        std::rewind(file);
    }
    Acad::ErrorStatus status = Acad::eOk;
    {
        ovdb::ObjectArenaScope arena(arenaBytes);
        DxfReader reader(fileName, binary ? &converted : nullptr, file);
        status = reader.read();
        if (status == Acad::eOk) {
            ovdb::takeOver(this, reader.handOver(), reader.groups(), fileName);
            reader.reportProxies();
        }
    }
    if (file != nullptr)
        std::fclose(file);
    return status;
}
