/* xref_kept.cpp - kept tables' records, names and handles in kept records, and kept sections'
 * records following the objects a bind or an insert clones into a host (xref_kept.h). */
#include "xref_kept.h"

#include "db_blockreference.h"
#include "db_dxffiler.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "dxf_old_records.h"
#include "dxf_text.h"
#include "kept_sections.h"
#include "os_text.h"
#include "xref_internal.h"

namespace ovdb {

namespace {

/* The kept tables whose records entities name. */
const char* const kStyleTable = "STYLE";
const char* const kDimensionStyleTable = "DIMSTYLE";
/* The group of a table's or a record's name (a dimension's block), and of the dimension style
 * of dimensions, leaders and tolerances. */
const int kNameGroup = 2;
const int kDimensionStyleGroup = 3;

/* The value of the first group of the code outside application groups; empty for none. */
std::string_view firstGroup(std::string_view groups, int code) {
    DxfGroups reader(groups);
    DxfGroup group;
    bool inBraces = false;
    while (reader.next(group) == DxfGroups::kGroup) {
        if (group.code == AcDb::kDxfControlString)
            inBraces = opensBraces(group.value);
        else if (group.code == code && !inBraces)
            return trimmedGroup(group.value);
    }
    return std::string_view();
}

/* A name as a kept group gives it, and the group's text of a name. */
tstring nameOfGroup(std::string_view value) {
    return ov::os::fromDisk(caretDecoded(trimmedGroup(value)));
}
std::string groupOfName(const tstring& name) {
    return caretEncoded(ov::os::toDisk(name));
}

/* True for a kept DXF record that is not erased, with its type ("TABLE" for a table) and
 * groups. */
bool isKeptRecord(const AcDbObject* object, std::string& type, std::string_view& groups) {
    return object != nullptr && !object->isErased() && dxfRecordOf(object, type, groups);
}

/* The host's kept table of the name and its records by name; a null id when it has none. */
AcDbObjectId keptTableOf(AcDbDatabase* database, const std::string& name,
                         std::map<tstring, AcDbObjectId, AcDbDictionary::KeyLess>& records) {
    AcDbObjectIdArray ids;
    database->getAllObjectIds(ids);
    std::string type;
    std::string_view groups;
    AcDbObjectId table;
    for (int i = 0; i < ids.length() && table.isNull(); ++i)
        if (isKeptRecord(peek(ids[i]), type, groups) && type == "TABLE" &&
            firstGroup(groups, kNameGroup) == name)
            table = ids[i];
    for (int i = 0; i < ids.length() && !table.isNull(); ++i) {
        const AcDbObject* object = peek(ids[i]);
        if (isKeptRecord(object, type, groups) && object->ownerId() == table)
            records.emplace(nameOfGroup(firstGroup(groups, kNameGroup)), ids[i]);
    }
    return table;
}

/* The kept groups of a proxy of a DXF record, and replacing them. */
template <class Proxy> std::string_view dataOf(Proxy* proxy) {
    const std::vector<unsigned char>& data = ObjectAccess::proxyData(proxy).classData;
    return std::string_view((const char*)data.data(), data.size());
}
template <class Proxy> void setDataOf(Proxy* proxy, const std::string& groups) {
    ObjectAccess::proxyData(proxy).classData.assign(groups.begin(), groups.end());
}

/* The groups with the value of the first group of the code outside application groups set. */
std::string firstGroupSet(std::string_view groups, int code, const std::string& value) {
    bool done = false;
    return keptGroupsChanged(groups,
                             [&](const DxfGroup& group, bool inBraces, std::string& changed) {
                                 if (done || inBraces || group.code != code)
                                     return false;
                                 changed = value;
                                 done = true;
                                 return true;
                             });
}

} // namespace

KeptFollower::KeptFollower(AcDbDatabase* side, AcDbDatabase* host, AcDbIdMapping& mapping,
                           std::function<tstring(const tstring&)> boundName)
    : m_side(side), m_host(host), m_mapping(mapping), m_boundName(std::move(boundName)) {}

Acad::ErrorStatus KeptFollower::tables() {
    struct SideTable {
        AcDbObjectId id;
        std::string name;
        std::vector<AcDbObjectId> records;
    };
    std::vector<SideTable> side;
    AcDbObjectIdArray ids;
    m_side->getAllObjectIds(ids);
    std::string type;
    std::string_view groups;
    for (int i = 0; i < ids.length(); ++i) {
        if (!isKeptRecord(peek(ids[i]), type, groups) || type != "TABLE")
            continue;
        const std::string name(firstGroup(groups, kNameGroup));
        if (name == kStyleTable || name == kDimensionStyleTable)
            side.push_back({ids[i], name, {}});
    }
    for (int i = 0; i < ids.length() && !side.empty(); ++i) {
        const AcDbObject* object = peek(ids[i]);
        for (SideTable& table : side)
            if (isKeptRecord(object, type, groups) && object->ownerId() == table.id)
                table.records.push_back(ids[i]);
    }
    std::vector<AcDbProxyObject*> made;
    Acad::ErrorStatus status = Acad::eOk;
    for (const SideTable& one : side)
        if (status == Acad::eOk)
            status = table(one.id, one.name, one.records,
                           one.name == kStyleTable ? m_styles : m_dimensionStyles, made);
    // Records name others by handle (a dimension style its text style): once all came.
    for (AcDbProxyObject* record : made) {
        setDataOf(record, handlesFollowed(dataOf(record)));
        record->close();
    }
    return status;
}

Acad::ErrorStatus KeptFollower::table(AcDbObjectId tableId, const std::string& name,
                                      const std::vector<AcDbObjectId>& records, Renames& renames,
                                      std::vector<AcDbProxyObject*>& made) {
    std::map<tstring, AcDbObjectId, AcDbDictionary::KeyLess> hostRecords;
    AcDbObjectId hostTable = keptTableOf(m_host, name, hostRecords);
    Acad::ErrorStatus status = Acad::eOk;
    if (hostTable.isNull()) {
        auto* clone = AcDbObject::cast(peek(tableId)->isA()->create());
        status = clone != nullptr ? fillClone(tableId, clone, m_mapping) : Acad::eNotApplicable;
        if (status == Acad::eOk)
            status = m_host->addAcDbObject(hostTable, clone);
        if (status != Acad::eOk) {
            delete clone;
            return status;
        }
        clone->setOwnerId(AcDbObjectId());
        clone->close();
    }
    m_mapping.assign(AcDbIdPair(tableId, hostTable, true));
    for (const AcDbObjectId& id : records) {
        std::string type;
        std::string_view groups;
        dxfRecordOf(peek(id), type, groups);
        const std::string_view nameGroup = firstGroup(groups, kNameGroup);
        const tstring recordName = nameOfGroup(nameGroup);
        if (recordName.empty())
            continue;
        const tstring bound = m_boundName(recordName);
        renames[recordName] = bound;
        const auto existing = hostRecords.find(bound);
        if (existing != hostRecords.end()) {
            m_mapping.assign(AcDbIdPair(id, existing->second, true));
            continue;
        }
        auto* clone = AcDbProxyObject::cast(peek(id)->isA()->create());
        status = clone != nullptr ? fillClone(id, clone, m_mapping) : Acad::eNotApplicable;
        AcDbObjectId cloneId;
        if (status == Acad::eOk && bound != recordName)
            setDataOf(clone, firstGroupSet(dataOf(clone), kNameGroup, groupOfName(bound)));
        if (status == Acad::eOk)
            status = m_host->addAcDbObject(cloneId, clone);
        if (status != Acad::eOk) {
            delete clone;
            return status;
        }
        clone->setOwnerId(hostTable);
        hostRecords.emplace(bound, cloneId);
        m_mapping.assign(AcDbIdPair(id, cloneId, true));
        made.push_back(clone);
    }
    return Acad::eOk;
}

void KeptFollower::blockRenamed(const tstring& from, const tstring& to) {
    m_blocks[from] = to;
}

std::string KeptFollower::cloneHandle(AcDbHandle handle) const {
    const AcDbObjectId clone = cloneOf(handle, m_mapping);
    if (clone.isNull())
        return "0";
    const size_t kHandleSize = 17;
    TCHAR text[kHandleSize];
    clone.handle().getIntoAsciiBuffer(text, kHandleSize);
    return ov::os::toDisk(text);
}

bool KeptFollower::handleFollowed(const DxfGroup& group, std::string& value) const {
    AcDbHandle handle;
    if (!isHandleGroupCode(group.code) || !keptHandle(group.value, handle))
        return false;
    value = cloneHandle(handle);
    return true;
}

std::string KeptFollower::handlesFollowed(std::string_view groups) const {
    return keptGroupsChanged(groups, [this](const DxfGroup& group, bool, std::string& value) {
        return handleFollowed(group, value);
    });
}

const KeptFollower::Renames* KeptFollower::renamesOf(const std::string& type, int code) const {
    const bool dimensioned = type == "DIMENSION" || type == "LEADER" || type == "TOLERANCE";
    if (namesTextStyle(type) && code == AcDb::kDxfTextStyleName)
        return &m_styles;
    if (dimensioned && code == kDimensionStyleGroup)
        return &m_dimensionStyles;
    if (type == "DIMENSION" && code == kNameGroup)
        return &m_blocks;
    return nullptr;
}

void KeptFollower::follow(AcDbEntity* clone) {
    followOne(clone);
    if (auto* reference = AcDbBlockReference::cast(clone))
        for (AcDbEntity* attribute : ObjectAccess::attributes(reference))
            followOne(attribute);
}

void KeptFollower::followOne(AcDbEntity* entity) {
    if (auto* text = AcDbText::cast(entity)) {
        tstring& style = ObjectAccess::textStyleName(text);
        const auto renamed = m_styles.find(style);
        if (renamed != m_styles.end())
            style = renamed->second;
        return;
    }
    auto* proxy = AcDbProxyEntity::cast(entity);
    std::string type;
    std::string_view groups;
    if (proxy == nullptr || !dxfRecordOf(proxy, type, groups))
        return;
    const auto change = [&](const DxfGroup& group, bool inBraces, std::string& value) {
        if (isHandleGroupCode(group.code))
            return handleFollowed(group, value);
        const Renames* renames = inBraces ? nullptr : renamesOf(type, group.code);
        if (renames == nullptr)
            return false;
        const auto renamed = renames->find(nameOfGroup(group.value));
        if (renamed == renames->end())
            return false;
        value = groupOfName(renamed->second);
        return true;
    };
    setDataOf(proxy, keptGroupsChanged(groups, change));
}

void KeptFollower::sections() {
    std::vector<KeptDxfSection> hostSections = keptDxfSections(m_host);
    bool changed = false;
    for (const KeptDxfSection& section : keptDxfSections(m_side)) {
        // The records (from a group 0 to the next) that name a clone, naming it.
        std::string records, record;
        bool namesClone = false;
        const auto flush = [&] {
            if (namesClone)
                records += handlesFollowed(record);
            record.clear();
            namesClone = false;
        };
        DxfGroups reader(section.groups);
        DxfGroup group;
        while (reader.next(group) == DxfGroups::kGroup) {
            if (group.code == 0)
                flush();
            AcDbHandle handle;
            namesClone =
                namesClone || (isHandleGroupCode(group.code) && keptHandle(group.value, handle) &&
                               !cloneOf(handle, m_mapping).isNull());
            appendDxfGroup(record, group.code, group.value);
        }
        flush();
        if (records.empty())
            continue;
        auto hostSection = hostSections.begin();
        while (hostSection != hostSections.end() && hostSection->name != section.name)
            ++hostSection;
        if (hostSection == hostSections.end()) {
            const auto every = [](AcDbHandle) { return true; };
            hostSections.push_back({section.name, keptSectionWithout(section.groups, every)});
            hostSection = hostSections.end() - 1;
        }
        hostSection->groups += records;
        changed = true;
    }
    if (changed)
        keepDxfSections(m_host, std::move(hostSections));
}

} // namespace ovdb
