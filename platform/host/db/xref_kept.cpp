/* xref_kept.cpp - kept tables' records, names and handles in kept records, and kept sections'
 * records following the objects a bind or an insert clones into a host (xref_kept.h). */
#include "xref_kept.h"

#include <algorithm>
#include <optional>
#include <set>

#include "db_blockreference.h"
#include "db_dxffiler.h"
#include "db_internal.h"
#include "dictionary_entries.h"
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
/* The group of a table's or a record's name (a dimension's block, a multiline's style), of
 * the dimension style of dimensions, leaders and tolerances and of a text style's font file,
 * and of a table's count of records. */
const int kNameGroup = 2;
const int kDimensionStyleGroup = 3;
const int kFontFileGroup = 3;
const int kRecordCountGroup = 70;
/* The subclass every kind of dimension records. */
const char* const kDimensionSubclass = "AcDbDimension";
/* Owner dictionaries are followed so many levels up to the named objects' dictionary. */
const int kMaxDictionaryDepth = 16;
/* The record of an image's definition, the group of its file and the key of the named objects'
 * dictionary of image definitions; the name of a definition that names no file. */
const char* const kImageDefinition = "IMAGEDEF";
const int kImageFileGroup = 1;
const TCHAR kImageDictionary[] = _T("ACAD_IMAGE_DICT");
const TCHAR kUnnamedImage[] = _T("Image");

/* Hard pointers and owners' handles (soft and hard): what they name comes with a copy. */
bool isBroughtCode(int code) {
    return code >= 340 && code <= 369;
}
/* Pointers whose objects come with a symbol table's record: those isBroughtCode takes, and
 * the hard pointers of 390 to 399 (a layer's plot style). */
bool isRecordBroughtCode(int code) {
    return isBroughtCode(code) || (code >= 390 && code <= 399);
}

/* Hands each group outside application groups to visit in turn, until visit answers true
 * (found). */
template <class Visit> void visitGroupsOutsideBraces(std::string_view groups, Visit visit) {
    DxfGroups reader(groups);
    DxfGroup group;
    bool inBraces = false;
    while (reader.next(group) == DxfGroups::kGroup) {
        if (group.code == AcDb::kDxfControlString)
            inBraces = opensBraces(group.value);
        else if (!inBraces && visit(group))
            return;
    }
}

/* The value of the first group outside application groups that match takes; none when no
 * group does. */
template <class Match>
std::optional<std::string_view> groupOutsideBraces(std::string_view groups, Match match) {
    std::optional<std::string_view> value;
    visitGroupsOutsideBraces(groups, [&](const DxfGroup& group) {
        if (match(group))
            value = trimmedGroup(group.value);
        return value.has_value();
    });
    return value;
}

/* The value of the first group of the code outside application groups; empty for none. */
std::string_view firstGroup(std::string_view groups, int code) {
    return groupOutsideBraces(groups, [code](const DxfGroup& group) { return group.code == code; })
        .value_or(std::string_view());
}

/* The group's text of a name (nameOfGroup reads it). */
std::string groupOfName(const tstring& name) {
    return caretEncoded(ov::os::toDisk(name));
}

/* The key a kept table's record merges by: its name; for a nameless one (a text style that
 * loads a shape file) its file's name after a line end, which no name read holds. */
tstring recordKey(std::string_view groups) {
    const std::string_view name = firstGroup(groups, kNameGroup);
    return name.empty() ? _T("\n") + nameOfGroup(firstGroup(groups, kFontFileGroup))
                        : nameOfGroup(name);
}

/* True when the groups record the subclass (outside application groups). */
bool hasSubclass(std::string_view groups, std::string_view subclass) {
    return groupOutsideBraces(groups,
                              [subclass](const DxfGroup& group) {
                                  return group.code == AcDb::kDxfSubclass &&
                                         trimmedGroup(group.value) == subclass;
                              })
        .has_value();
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
            records.emplace(recordKey(groups), ids[i]);
    }
    return table;
}

/* The object a dictionary of a drawing (dictionaryEntries) holds under the key, not erased; null
 * when it holds none. */
AcDbObjectId entryUnder(AcDbDatabase* database, AcDbObjectId dictionaryId, const tstring& key) {
    for (const auto& [name, id] : dictionaryEntries(database, dictionaryId))
        if (_tcsicmp(name.c_str(), key.c_str()) == 0)
            return peek(id) != nullptr && !peek(id)->isErased() ? id : AcDbObjectId();
    return AcDbObjectId();
}

/* The object a drawing's named objects hold under the keys, from the named objects'
 * dictionary down (through dictionaries and kept dictionary records); null when they hold
 * none. */
AcDbObjectId entryAt(AcDbDatabase* database, const std::vector<tstring>& keys) {
    AcDbObjectId at = database->namedObjectsDictionaryId();
    for (size_t i = 0; i < keys.size() && !at.isNull(); ++i)
        at = entryUnder(database, at, keys[i]);
    return at;
}

/* True for a dictionary that is not erased: an AcDbDictionary or a kept dictionary record. */
bool isDictionary(AcDbObjectId id) {
    const AcDbObject* object = peek(id);
    std::string type;
    std::string_view groups;
    return object != nullptr && !object->isErased() &&
           (AcDbDictionary::cast(object) != nullptr ||
            (isKeptRecord(object, type, groups) && isKeptDictionary(type)));
}

/* True when two objects (neither null) are of one class, and kept records of one type. */
bool sameKind(const AcDbObject* one, const AcDbObject* other) {
    std::string oneType, otherType;
    std::string_view groups;
    dxfRecordOf(one, oneType, groups);
    dxfRecordOf(other, otherType, groups);
    return one->isA() == other->isA() && oneType == otherType;
}

/* The number of the kept records of a table (not erased). */
int keptRecordCount(AcDbDatabase* database, AcDbObjectId table) {
    AcDbObjectIdArray ids;
    database->getAllObjectIds(ids);
    std::string type;
    std::string_view groups;
    int count = 0;
    for (int i = 0; i < ids.length(); ++i) {
        const AcDbObject* object = peek(ids[i]);
        if (isKeptRecord(object, type, groups) && object->ownerId() == table)
            ++count;
    }
    return count;
}

/* The kept groups of a proxy of a DXF record, and replacing them (a change of the proxy open
 * for write, which undo records). */
template <class Proxy> std::string_view dataOf(Proxy* proxy) {
    const std::vector<unsigned char>& data = ObjectAccess::proxyData(proxy).classData;
    return std::string_view((const char*)data.data(), data.size());
}
template <class Proxy> void setDataOf(Proxy* proxy, const std::string& groups) {
    proxy->assertWriteEnabled();
    ObjectAccess::proxyData(proxy).classData.assign(groups.begin(), groups.end());
}
/* Replaces the kept groups of a proxy of a DXF record, entity or object. */
void setKeptGroups(AcDbObject* record, const std::string& groups) {
    if (auto* entity = AcDbProxyEntity::cast(record))
        setDataOf(entity, groups);
    else if (auto* object = AcDbProxyObject::cast(record))
        setDataOf(object, groups);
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

/* The text of a handle as a group gives it. */
std::string handleGroupText(AcDbHandle handle) {
    const size_t kHandleSize = 17;
    TCHAR text[kHandleSize];
    handle.getIntoAsciiBuffer(text, kHandleSize);
    return ov::os::toDisk(text);
}

/* The groups of a kept dictionary record without its entries. */
std::string withoutEntries(std::string_view groups) {
    return keptGroupsChanged(groups, [](const DxfGroup& group, bool inBraces, std::string& value) {
        if (inBraces || (group.code != kDictionaryKeyGroup && group.code != kSoftOwnedEntryGroup &&
                         group.code != kHardOwnedEntryGroup))
            return false;
        value.clear();
        return true;
    });
}

/* The groups of a kept dictionary record with the entries (key and object) added after its own:
 * before its second subclass marker (that of a dictionary with a default) or its extended
 * data, else at its end. */
std::string withEntries(std::string_view groups,
                        const std::vector<std::pair<tstring, AcDbObjectId>>& entries) {
    const int entryCode = firstGroup(groups, kHardOwnerFlagGroup) == "1" ? kHardOwnedEntryGroup
                                                                         : kSoftOwnedEntryGroup;
    std::string added;
    for (const auto& [key, id] : entries) {
        appendDxfGroup(added, kDictionaryKeyGroup, groupOfName(key));
        appendDxfGroup(added, entryCode, handleGroupText(id.handle()));
    }
    std::string changed;
    DxfGroups reader(groups);
    DxfGroup group;
    bool inBraces = false, placed = false;
    int markers = 0;
    while (reader.next(group) == DxfGroups::kGroup) {
        if (group.code == AcDb::kDxfControlString) {
            inBraces = opensBraces(group.value);
        } else if (!inBraces && !placed &&
                   ((group.code == AcDb::kDxfSubclass && ++markers > 1) ||
                    group.code == AcDb::kDxfRegAppName)) {
            changed += added;
            placed = true;
        }
        appendDxfGroup(changed, group.code, group.value);
    }
    return placed ? changed : changed + added;
}

/* A kept table of a drawing whose records entities name (STYLE or DIMSTYLE), with its records
 * (not erased). */
struct SideTable {
    AcDbObjectId id;
    std::string name;
    std::vector<AcDbObjectId> records;
};

/* The kept tables of the drawing whose records entities name. */
std::vector<SideTable> namedTablesOf(AcDbDatabase* side) {
    std::vector<SideTable> tables;
    AcDbObjectIdArray ids;
    side->getAllObjectIds(ids);
    std::string type;
    std::string_view groups;
    for (int i = 0; i < ids.length(); ++i) {
        if (!isKeptRecord(peek(ids[i]), type, groups) || type != "TABLE")
            continue;
        const std::string name(firstGroup(groups, kNameGroup));
        if (name == kStyleTable || name == kDimensionStyleTable)
            tables.push_back({ids[i], name, {}});
    }
    for (int i = 0; i < ids.length() && !tables.empty(); ++i) {
        const AcDbObject* object = peek(ids[i]);
        for (SideTable& table : tables)
            if (isKeptRecord(object, type, groups) && object->ownerId() == table.id)
                table.records.push_back(ids[i]);
    }
    return tables;
}

/* The names of a kept table's records by name (keptTableOf), folded. */
FoldedNames foldedKeys(const std::map<tstring, AcDbObjectId, AcDbDictionary::KeyLess>& records) {
    FoldedNames names;
    for (const auto& record : records)
        names.add(record.first);
    return names;
}

/* The kind of a record of a kept table, or of an entry of the type, as messages give it. */
const TCHAR* kindOf(const std::string& type) {
    static const struct {
        const char* type;
        const TCHAR* kind;
    } kKinds[] = {{kStyleTable, _T("text style")},
                  {kDimensionStyleTable, _T("dimension style")},
                  {"MLINESTYLE", _T("multiline style")},
                  {"MLEADERSTYLE", _T("multileader style")},
                  {kImageDefinition, _T("image definition")}};
    for (const auto& known : kKinds)
        if (type == known.type)
            return known.kind;
    return _T("dictionary entry");
}

/* True for an object (null for none) that comes with what names it (bringOne), with the type
 * and groups of a kept record: entities, symbols and tables come as the drawing's blocks and
 * tables do, or not at all. */
bool isBrought(const AcDbObject* object, std::string& type, std::string_view& groups) {
    return object != nullptr && !object->isErased() && AcDbEntity::cast(object) == nullptr &&
           AcDbSymbolTableRecord::cast(object) == nullptr &&
           AcDbSymbolTable::cast(object) == nullptr &&
           !(dxfRecordOf(object, type, groups) && type == "TABLE");
}

/* The name of an image's definition that its file gives (without folders and extension). */
tstring imageName(std::string_view groups) {
    tstring name = nameOfGroup(firstGroup(groups, kImageFileGroup));
    const size_t folder = name.find_last_of(_T("/\\"));
    if (folder != tstring::npos)
        name.erase(0, folder + 1);
    const size_t extension = name.rfind(_T('.'));
    if (extension != tstring::npos && extension > 0)
        name.erase(extension);
    return name.empty() ? tstring(kUnnamedImage) : name;
}

} // namespace

KeptFollower::KeptFollower(AcDbDatabase* side, AcDbDatabase* host, AcDbIdMapping& mapping,
                           BoundName boundName)
    : m_side(side), m_host(host), m_mapping(mapping), m_boundName(std::move(boundName)) {}

bool KeptFollower::namesFit(bool quiet, NamesToHold& pool) {
    for (const SideTable& table : namedTablesOf(m_side)) {
        FoldedNames& taken = namesHeld(pool, _T("table ") + ov::os::fromDisk(table.name), [&] {
            std::map<tstring, AcDbObjectId, AcDbDictionary::KeyLess> hostRecords;
            keptTableOf(m_host, table.name, hostRecords);
            return foldedKeys(hostRecords);
        });
        std::vector<NameToBind> names;
        for (const AcDbObjectId& id : table.records) {
            std::string type;
            std::string_view groups;
            dxfRecordOf(peek(id), type, groups);
            const tstring name = nameOfGroup(firstGroup(groups, kNameGroup));
            if (!name.empty())
                names.push_back({kindOf(table.name), name});
        }
        if (!boundNamesFit(names, taken, m_boundName, quiet))
            return false;
    }
    // The entries the kept records name, by the keys of the dictionary they join in the host.
    std::map<std::vector<tstring>, std::vector<NameToBind>> entries;
    std::set<AcDbObjectId> named;
    AcDbObjectIdArray ids;
    m_side->getAllObjectIds(ids);
    for (int i = 0; i < ids.length(); ++i) {
        std::string type;
        std::string_view groups;
        // A kept dictionary brings its entries under their own keys.
        if (!isKeptRecord(peek(ids[i]), type, groups) || isKeptDictionary(type))
            continue;
        visitGroupsOutsideBraces(groups, [&](const DxfGroup& group) {
            AcDbHandle handle;
            AcDbObjectId id;
            if (!isBroughtCode(group.code) || !keptHandle(group.value, handle) ||
                m_side->getAcDbObjectId(id, false, handle) != Acad::eOk || isDictionary(id) ||
                !named.insert(id).second)
                return false;
            const AcDbObject* object = peek(id);
            std::string entryType;
            std::string_view entryGroups;
            if (!isBrought(object, entryType, entryGroups))
                return false;
            tstring key;
            const AcDbObjectId dictionary = entryOwner(object, key);
            std::vector<tstring> keys;
            if (dictionary.isNull() && entryType == kImageDefinition) {
                keys = {kImageDictionary};
                key = imageName(entryGroups);
            } else if (dictionary.isNull() || !keysOf(dictionary, keys)) {
                return false;
            }
            entries[keys].push_back({kindOf(entryType), key});
            return false;
        });
    }
    for (const auto& entry : entries) {
        const std::vector<tstring>& keys = entry.first; // a name a lambda may capture
        const auto& names = entry.second;
        tstring key = _T("dictionary");
        for (const tstring& one : keys)
            key += _T('\\') + one;
        FoldedNames& taken = namesHeld(pool, key, [&] {
            const AcDbObjectId dictionary = entryAt(m_host, keys);
            return dictionary.isNull() ? FoldedNames() : entryNames(dictionary);
        });
        if (!boundNamesFit(names, taken, m_boundName, quiet))
            return false;
    }
    return true;
}

Acad::ErrorStatus KeptFollower::tables(std::vector<CopiedRecord>& copies) {
    Acad::ErrorStatus status = Acad::eOk;
    for (const SideTable& one : namedTablesOf(m_side))
        if (status == Acad::eOk)
            status = table(one.id, one.name, one.records,
                           one.name == kStyleTable ? m_styles : m_dimensionStyles, copies);
    return status;
}

Acad::ErrorStatus KeptFollower::table(AcDbObjectId tableId, const std::string& name,
                                      const std::vector<AcDbObjectId>& records, Renames& renames,
                                      std::vector<CopiedRecord>& copies) {
    std::map<tstring, AcDbObjectId, AcDbDictionary::KeyLess> hostRecords;
    AcDbObjectId hostTable = keptTableOf(m_host, name, hostRecords);
    Acad::ErrorStatus status = Acad::eOk;
    AcDbProxyObject* madeTable = nullptr;
    if (hostTable.isNull()) {
        madeTable = AcDbProxyObject::cast(peek(tableId)->isA()->create());
        status =
            madeTable != nullptr ? fillClone(tableId, madeTable, m_mapping) : Acad::eNotApplicable;
        if (status == Acad::eOk)
            status = m_host->addAcDbObject(hostTable, madeTable);
        if (status != Acad::eOk) {
            delete madeTable;
            return status;
        }
        madeTable->setOwnerId(AcDbObjectId());
        copies.push_back({tableId, madeTable, true});
    }
    m_mapping.assign(AcDbIdPair(tableId, hostTable, true));
    FoldedNames hostNames = foldedKeys(hostRecords);
    bool added = false;
    for (const AcDbObjectId& id : records) {
        std::string type;
        std::string_view groups;
        dxfRecordOf(peek(id), type, groups);
        const tstring recordName = nameOfGroup(firstGroup(groups, kNameGroup));
        const tstring bound =
            recordName.empty() ? recordKey(groups) : m_boundName(recordName, hostNames);
        if (!recordName.empty())
            renames[recordName] = bound;
        const auto existing = hostRecords.find(bound);
        if (existing != hostRecords.end()) {
            m_mapping.assign(AcDbIdPair(id, existing->second, true));
            continue;
        }
        auto* clone = AcDbProxyObject::cast(peek(id)->isA()->create());
        status = clone != nullptr ? fillClone(id, clone, m_mapping) : Acad::eNotApplicable;
        AcDbObjectId cloneId;
        if (status == Acad::eOk && !recordName.empty() && bound != recordName)
            setDataOf(clone, firstGroupSet(dataOf(clone), kNameGroup, groupOfName(bound)));
        if (status == Acad::eOk)
            status = m_host->addAcDbObject(cloneId, clone);
        if (status != Acad::eOk) {
            delete clone;
            return status;
        }
        clone->setOwnerId(hostTable);
        hostRecords.emplace(bound, cloneId);
        hostNames.add(bound);
        m_mapping.assign(AcDbIdPair(id, cloneId, true));
        copies.push_back({id, clone, true});
        added = true;
    }
    if (!added)
        return Acad::eOk;
    // The table counts the records it holds now.
    AcDbProxyObject* hostTableObject = madeTable;
    if (hostTableObject == nullptr)
        status = acdbOpenObject(hostTableObject, hostTable, AcDb::kForWrite);
    if (status != Acad::eOk)
        return status;
    setDataOf(hostTableObject, firstGroupSet(dataOf(hostTableObject), kRecordCountGroup,
                                             std::to_string(keptRecordCount(m_host, hostTable))));
    if (madeTable == nullptr)
        hostTableObject->close();
    return Acad::eOk;
}

Acad::ErrorStatus KeptFollower::bring(std::vector<CopiedRecord>& copies) {
    Acad::ErrorStatus status = Acad::eOk;
    // Those brought join copies, and bring what they name in turn.
    for (size_t i = 0; i < copies.size() && status == Acad::eOk; ++i) {
        std::string type;
        std::string_view groups;
        if (!dxfRecordOf(peek(copies[i].source), type, groups))
            continue;
        // A dictionary made like the drawing's holds the entries it names (its default) under
        // their own keys.
        const bool renamed = !isKeptDictionary(type);
        DxfGroups reader(groups);
        DxfGroup group;
        bool inBraces = false;
        while (reader.next(group) == DxfGroups::kGroup && status == Acad::eOk) {
            if (group.code == AcDb::kDxfControlString)
                inBraces = opensBraces(group.value);
            AcDbHandle handle;
            AcDbObjectId named;
            if (!inBraces && isBroughtCode(group.code) && keptHandle(group.value, handle) &&
                cloneOf(handle, m_mapping).isNull() &&
                m_side->getAcDbObjectId(named, false, handle) == Acad::eOk)
                status = bringOne(named, copies, renamed);
        }
    }
    // An entry merged with the host's hears the reactors that came with the drawing's.
    for (const auto& [source, merged] : m_mergedEntries) {
        const AcDbObject* from = peek(source);
        AcDbObject* object = nullptr;
        if (status != Acad::eOk || from == nullptr ||
            acdbOpenObject(object, merged, AcDb::kForWrite) != Acad::eOk)
            continue;
        const AcDbObjectIdArray& reactors = from->persistentReactors();
        for (int i = 0; i < reactors.length(); ++i) {
            AcDbIdPair pair(reactors[i], AcDbObjectId(), false);
            if (m_mapping.compute(pair) && peek(pair.value()) != nullptr)
                object->addPersistentReactor(pair.value());
        }
        object->close();
    }
    return status;
}

Acad::ErrorStatus KeptFollower::bringNamedBy(AcDbObjectId recordId,
                                             std::vector<CopiedRecord>& copies) {
    const AcDbObject* record = peek(recordId);
    Acad::ErrorStatus status = Acad::eOk;
    if (record == nullptr)
        return status;
    for (const KeptDxfGroup& group : ObjectAccess::keptDxfGroups(record)) {
        if (status != Acad::eOk || !isRecordBroughtCode(group.code) ||
            acutGroupCodeType(group.code) != RTENAME || group.id.isNull() ||
            group.id.database() != m_side || !cloneOf(group.id.handle(), m_mapping).isNull())
            continue;
        // What the named objects do not hold does not come: the pointer is left out.
        std::vector<tstring> keys;
        if (!keysOf(group.id, keys))
            continue;
        const AcDbObjectId hostObject = entryAt(m_host, keys);
        // Where the host keeps something else under the keys, the pointer names nothing.
        if (hostObject.isNull())
            status = bringOne(group.id, copies, false);
        else if (sameKind(peek(group.id), peek(hostObject)))
            m_mapping.assign(AcDbIdPair(group.id, hostObject, true));
    }
    return status;
}

void KeptFollower::readEntries() {
    if (m_entriesRead)
        return;
    m_entriesRead = true;
    AcDbObjectIdArray ids;
    m_side->getAllObjectIds(ids);
    for (int i = 0; i < ids.length(); ++i)
        for (auto& [key, id] : dictionaryEntries(m_side, ids[i]))
            m_entries.emplace(id, Entry{ids[i], std::move(key)});
}

AcDbObjectId KeptFollower::entryOwner(const AcDbObject* object, tstring& key) {
    const AcDbObjectId id = object->objectId(), owner = object->ownerId();
    for (const auto& [name, entry] : dictionaryEntries(m_side, owner)) {
        if (entry == id) {
            key = name;
            return owner;
        }
    }
    readEntries();
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return AcDbObjectId();
    key = found->second.key;
    return found->second.dictionary;
}

bool KeptFollower::keysOf(AcDbObjectId id, std::vector<tstring>& keys) {
    readEntries();
    for (int depth = 0; depth <= kMaxDictionaryDepth; ++depth) {
        if (id == m_side->namedObjectsDictionaryId()) {
            std::reverse(keys.begin(), keys.end());
            return true;
        }
        const auto found = m_entries.find(id);
        if (found == m_entries.end())
            return false;
        keys.push_back(found->second.key);
        id = found->second.dictionary;
    }
    return false;
}

Acad::ErrorStatus KeptFollower::bringOne(AcDbObjectId id, std::vector<CopiedRecord>& copies,
                                         bool renamed) {
    const AcDbObject* source = peek(id);
    std::string type;
    std::string_view groups;
    if (!isBrought(source, type, groups))
        return Acad::eOk;
    tstring key;
    const AcDbObjectId dictionary = entryOwner(source, key);
    AcDbObjectId hostDictionaryId;
    if (!dictionary.isNull()) {
        hostDictionaryId = hostDictionary(dictionary, copies);
        if (hostDictionaryId.isNull())
            return Acad::eOk;
        const tstring bound = renamed ? m_boundName(key, entryNames(hostDictionaryId)) : key;
        if (type == "MLINESTYLE")
            m_multilineStyles[key] = bound;
        key = bound;
    } else if (type == kImageDefinition) {
        // A definition no dictionary names comes as an entry of the host's image dictionary,
        // under the name of its file (made free).
        hostDictionaryId = hostDictionaryAt({kImageDictionary}, copies);
        if (hostDictionaryId.isNull())
            return Acad::eOk;
        key =
            freeKey(hostDictionaryId, m_boundName(imageName(groups), entryNames(hostDictionaryId)));
    } else {
        AcDbIdPair pair(source->ownerId(), AcDbObjectId(), false);
        if (!m_mapping.compute(pair) || peek(pair.value()) == nullptr)
            return Acad::eOk; // owned by nothing that came
    }
    const AcDbObjectId merged =
        hostDictionaryId.isNull() ? AcDbObjectId() : hostEntry(hostDictionaryId, key);
    if (!merged.isNull()) {
        m_mapping.assign(AcDbIdPair(id, merged, true));
        m_mergedEntries.emplace_back(id, merged);
        return Acad::eOk;
    }
    auto* clone = AcDbObject::cast(source->isA()->create());
    AcDbObjectId cloneId;
    const Acad::ErrorStatus status =
        clone != nullptr ? addEntry(hostDictionaryId, key, clone, cloneId) : Acad::eNotApplicable;
    if (status != Acad::eOk)
        return status;
    m_mapping.assign(AcDbIdPair(id, cloneId, true));
    copies.push_back({id, clone, false});
    if (!hostDictionaryId.isNull())
        m_entryClones[clone] = hostDictionaryId;
    return Acad::eOk;
}

FoldedNames& KeptFollower::entryNames(AcDbObjectId dictionaryId) {
    const auto found = m_entryNames.find(dictionaryId);
    if (found != m_entryNames.end())
        return found->second;
    FoldedNames& names = m_entryNames[dictionaryId];
    for (const auto& [key, id] : dictionaryEntries(m_host, dictionaryId))
        if (peek(id) != nullptr && !peek(id)->isErased())
            names.add(key);
    for (const KeptEntry& entry : m_keptEntries)
        if (entry.dictionary == dictionaryId)
            names.add(entry.key);
    return names;
}

tstring KeptFollower::freeKey(AcDbObjectId dictionaryId, const tstring& name) {
    const FoldedNames& taken = entryNames(dictionaryId);
    tstring key = name;
    for (int number = 2; taken.holds(key); ++number)
        key = name + _T("_") + ov::os::fromDisk(std::to_string(number));
    return key;
}

AcDbObjectId KeptFollower::hostEntry(AcDbObjectId dictionaryId, const tstring& key) {
    const AcDbObjectId held = entryUnder(m_host, dictionaryId, key);
    if (!held.isNull())
        return held;
    for (const KeptEntry& entry : m_keptEntries)
        if (entry.dictionary == dictionaryId && _tcsicmp(entry.key.c_str(), key.c_str()) == 0)
            return entry.object;
    return AcDbObjectId();
}

Acad::ErrorStatus KeptFollower::addEntry(AcDbObjectId dictionaryId, const tstring& key,
                                         AcDbObject* object, AcDbObjectId& id) {
    Acad::ErrorStatus status = Acad::eOk;
    if (AcDbDictionary::cast(peek(dictionaryId)) != nullptr) {
        AcDbDictionary* dictionary = nullptr;
        status = acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite);
        if (status == Acad::eOk) {
            status = dictionary->setAt(key.c_str(), object, id);
            dictionary->close();
        }
    } else {
        status = m_host->addAcDbObject(id, object);
        if (status == Acad::eOk && !dictionaryId.isNull()) {
            object->setOwnerId(dictionaryId);
            m_keptEntries.push_back({dictionaryId, key, id});
        }
    }
    if (status != Acad::eOk) {
        delete object;
        return status;
    }
    const auto names = m_entryNames.find(dictionaryId);
    if (names != m_entryNames.end())
        names->second.add(key);
    return status;
}

AcDbObjectId KeptFollower::hostDictionary(AcDbObjectId dictionaryId,
                                          std::vector<CopiedRecord>& copies) {
    AcDbIdPair known(dictionaryId, AcDbObjectId(), false);
    if (m_mapping.compute(known) && peek(known.value()) != nullptr)
        return known.value();
    std::vector<tstring> keys;
    return keysOf(dictionaryId, keys) ? hostDictionaryAt(keys, copies) : AcDbObjectId();
}

AcDbObjectId KeptFollower::hostDictionaryAt(const std::vector<tstring>& keys,
                                            std::vector<CopiedRecord>& copies) {
    AcDbObjectId side = m_side->namedObjectsDictionaryId();
    AcDbObjectId host = m_host->namedObjectsDictionaryId();
    m_mapping.assign(AcDbIdPair(side, host, true));
    for (const tstring& key : keys) {
        side = entryUnder(m_side, side, key);
        if (!isDictionary(side))
            side = AcDbObjectId();
        AcDbObjectId found = hostEntry(host, key);
        if (found.isNull())
            found = madeDictionary(host, key, side, copies);
        else if (!isDictionary(found))
            return AcDbObjectId(); // the host keeps something else under the key
        if (found.isNull())
            return found;
        if (!side.isNull())
            m_mapping.assign(AcDbIdPair(side, found, true));
        host = found;
    }
    return host;
}

AcDbObjectId KeptFollower::madeDictionary(AcDbObjectId parentId, const tstring& key,
                                          AcDbObjectId modelId, std::vector<CopiedRecord>& copies) {
    const AcDbObject* model = peek(modelId);
    std::string type;
    std::string_view groups;
    const bool kept = isKeptRecord(model, type, groups);
    AcDbObject* made =
        model != nullptr ? AcDbObject::cast(model->isA()->create()) : new AcDbDictionary;
    if (made == nullptr)
        return AcDbObjectId();
    if (kept) {
        // Made like the drawing's, but for the entries: those that come are added.
        auto* record = AcDbProxyObject::cast(made);
        if (record == nullptr || fillClone(modelId, record, m_mapping) != Acad::eOk) {
            delete made;
            return AcDbObjectId();
        }
        setDataOf(record, withoutEntries(dataOf(record)));
    }
    AcDbObjectId id;
    if (addEntry(parentId, key, made, id) != Acad::eOk)
        return AcDbObjectId();
    if (kept) {
        copies.push_back({modelId, made, true});
        m_entryClones[made] = parentId;
    } else {
        made->close();
    }
    return id;
}

Acad::ErrorStatus KeptFollower::entries() {
    std::vector<std::pair<AcDbObjectId, std::vector<std::pair<tstring, AcDbObjectId>>>> added;
    for (const KeptEntry& entry : m_keptEntries) {
        auto dictionary = std::find_if(added.begin(), added.end(), [&](const auto& one) {
            return one.first == entry.dictionary;
        });
        if (dictionary == added.end())
            dictionary = added.insert(added.end(), {entry.dictionary, {}});
        dictionary->second.emplace_back(entry.key, entry.object);
    }
    m_keptEntries.clear();
    for (const auto& [dictionaryId, entries] : added) {
        AcDbProxyObject* dictionary = nullptr;
        const Acad::ErrorStatus status = acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite);
        if (status != Acad::eOk)
            return status;
        setDataOf(dictionary, withEntries(dataOf(dictionary), entries));
        dictionary->close();
    }
    return Acad::eOk;
}

void KeptFollower::blockRenamed(const tstring& from, const tstring& to) {
    m_blocks[from] = to;
}

bool KeptFollower::handleFollowed(const DxfGroup& group, std::string& value) const {
    AcDbHandle handle;
    if (!isHandleGroupCode(group.code) || !keptHandle(group.value, handle))
        return false;
    const AcDbObjectId clone = cloneOf(handle, m_mapping);
    if (!clone.isNull())
        value = handleGroupText(clone.handle());
    else if (group.code == AcDb::kDxfXdHandle)
        return false; // extended data's handle to what did not come stays as it was
    else
        value.clear(); // a pointer to what did not come is left out
    return true;
}

std::string KeptFollower::handlesFollowed(std::string_view groups) const {
    return keptGroupsChanged(groups, [this](const DxfGroup& group, bool, std::string& value) {
        return handleFollowed(group, value);
    });
}

const KeptFollower::Renames* KeptFollower::renamesOf(const std::string& type, bool dimension,
                                                     int code) const {
    const bool dimensioned = dimension || type == "LEADER" || type == "TOLERANCE";
    if (namesTextStyle(type) && code == AcDb::kDxfTextStyleName)
        return &m_styles;
    if (dimensioned && code == kDimensionStyleGroup)
        return &m_dimensionStyles;
    if (dimension && code == kNameGroup)
        return &m_blocks;
    if ((type == "MLINE" || type == "MLINESTYLE") && code == kNameGroup)
        return &m_multilineStyles;
    return nullptr;
}

void KeptFollower::follow(AcDbObject* clone) {
    const auto entry = m_entryClones.find(clone);
    if (entry != m_entryClones.end())
        clone->setOwnerId(entry->second);
    followOne(clone);
    if (auto* reference = AcDbBlockReference::cast(clone))
        for (AcDbEntity* attribute : ObjectAccess::attributes(reference))
            followOne(attribute);
}

void KeptFollower::followOne(AcDbObject* record) {
    // A pointer kept as read names nothing once the clone found no copy of what it named.
    const auto pointsAtNothing = [](const KeptDxfGroup& group) {
        return acutGroupCodeType(group.code) == RTENAME && group.id.isNull();
    };
    const std::vector<KeptDxfGroup>& kept = ObjectAccess::keptDxfGroups(record);
    if (std::any_of(kept.begin(), kept.end(), pointsAtNothing)) {
        std::vector<KeptDxfGroup> named = kept;
        named.erase(std::remove_if(named.begin(), named.end(), pointsAtNothing), named.end());
        ObjectAccess::keepDxfGroups(record, std::move(named));
    }
    if (auto* text = AcDbText::cast(record)) {
        tstring& style = ObjectAccess::textStyleName(text);
        const auto renamed = m_styles.find(style);
        if (renamed != m_styles.end())
            style = renamed->second;
        return;
    }
    std::string type;
    std::string_view groups;
    if (!dxfRecordOf(record, type, groups))
        return;
    // Records before release 13 give no subclasses.
    const bool dimension = type == "DIMENSION" || hasSubclass(groups, kDimensionSubclass);
    const auto change = [&](const DxfGroup& group, bool inBraces, std::string& value) {
        if (isHandleGroupCode(group.code))
            return handleFollowed(group, value);
        const Renames* renames = inBraces ? nullptr : renamesOf(type, dimension, group.code);
        if (renames == nullptr)
            return false;
        const auto renamed = renames->find(nameOfGroup(group.value));
        if (renamed == renames->end())
            return false;
        value = groupOfName(renamed->second);
        return true;
    };
    setKeptGroups(record, keptGroupsChanged(groups, change));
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

bool keptImageFile(const AcDbObject* object, tstring& file) {
    std::string type;
    std::string_view groups;
    if (!dxfRecordOf(object, type, groups) || type != kImageDefinition)
        return false;
    file = nameOfGroup(firstGroup(groups, kImageFileGroup));
    return true;
}

void setKeptImageFile(AcDbObject* record, const tstring& file) {
    std::string type;
    std::string_view groups;
    if (dxfRecordOf(record, type, groups) && type == kImageDefinition)
        setKeptGroups(record, firstGroupSet(groups, kImageFileGroup, groupOfName(file)));
}

} // namespace ovdb
