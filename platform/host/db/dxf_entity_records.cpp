/* dxf_entity_records.cpp - the DXF reader's entity and object records: the class that reads each
 * (by its name, the CLASSES section and its markers), the entity's groups put in place (layer,
 * elevation, paper-space flag), and the record read into its object or kept. */
#include <algorithm>
#include <map>

#include "db_attribute.h"
#include "db_blockreference.h"
#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_vertex.h"
#include "dictionary_entries.h"
#include "drawing_files.h"
#include "dxf_reader.h"
#include "dxf_text_bodies.h"
#include "dxf_record_order.h"
#include "entity_kept_groups.h"
#include "proxy_dxf.h"
#include "proxy_graphics.h"
#include "record_handles.h"
#include "rx_define.h"
#include "rx_host.h"
#include "vertex_records.h"

namespace ovdb::dxfin {

namespace {

const int kDxfPaperSpaceFlag = 67;   // 1: the entity is in paper space
const int kDxfAttributesFollow = 66; // 1: a block reference's attributes follow it

} // namespace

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
    // A DXF name is written as the class gives it: a name of other case names no class here
    // (the record is kept as it is, in every read alike).
    const ovdb::tstring name = textOf(recordName, m_decoder);
    AcRxClass* found = ovdb_classByDxfName(name.c_str());
    return found != nullptr && found->dxfName() != nullptr && name == found->dxfName() ? found
                                                                                       : nullptr;
}

Acad::ErrorStatus DxfReader::readOrKeep(AcRxClass* objectClass, bool entity, AcDbObjectId& id,
                                        bool tableRecord) {
    // Read or kept, the record is without the handles that name nothing, as its save is read.
    dropHandlesNamingNothing();
    const AcDbHandle handle = recordHandle(m_record);
    Acad::ErrorStatus status = Acad::eOk;
    AcDbObject* object = objectClass != nullptr ? AcDbObject::cast(objectClass->create()) : nullptr;
    std::vector<DxfGroup> shared;
    if (object != nullptr) {
        status = add(object, handle, id);
        if (status != Acad::eOk)
            return status;
        std::vector<DxfGroup> whole; // the record as read, once markers are taken out or a
                                     // group is read over
        std::vector<int> readOver;   // the codes of the groups read over and not kept
        ReadOver keptOver;           // the entity's groups read over
        for (;;) {
            if (filedIn(object, m_record.data() + 1, m_record.data() + m_record.size(), status) &&
                ovdb::takeDxfProxy(object, m_classList)) {
                ovdb::clearFileError();
                keepReadOver(object, std::move(keptOver));
                notePointers(object);
                object->close();
                for (int code : readOver)
                    m_readOver.emplace(m_recordName, code);
                return advance();
            }
            // Markers decide nothing of what the host's classes read: a record they refuse
            // with its markers (missing, out of place or of another class) is read again
            // without them, each group taken by its code wherever it stands, as records before
            // release 13 are.
            const bool refused = status != Acad::eOk;
            if (refused && ovrx_isHostClass(objectClass) && !object->isAProxy()) {
                std::vector<DxfGroup> marked = m_record;
                if (takeOutMarkers()) {
                    if (whole.empty())
                        whole = std::move(marked);
                    ovdb::clearFileError();
                    status = Acad::eOk;
                    AcDbObject* fresh = AcDbObject::cast(objectClass->create());
                    ovdb::replaceObject(object, fresh);
                    object = fresh;
                    continue;
                }
            }
            // A group the class does not read is read over: the record is read again
            // without it, into a fresh object. An entity keeps it (written back in its entity
            // part).
            const size_t unplaced = m_unplacedGroup + 1;
            if (readOver.size() + keptOver.size() == kMaxGroupsReadOver ||
                m_unplacedGroup == kNoGroup || !canReadOver(m_record[unplaced].code))
                break;
            if (whole.empty())
                whole = m_record;
            const int code = m_record[unplaced].code;
            if (entity && ovdb::isKeptUnreadCode(code))
                keptOver.emplace_back(partOf(unplaced), ovdb::keptGroupOf(*m_unplacedItem));
            else
                readOver.push_back(code);
            m_record.erase(m_record.begin() + (std::ptrdiff_t)unplaced);
            if (!m_groupParts.empty())
                m_groupParts.erase(m_groupParts.begin() + (std::ptrdiff_t)unplaced);
            AcDbObject* fresh = AcDbObject::cast(objectClass->create());
            ovdb::replaceObject(object, fresh);
            object = fresh;
        }
        // Kept whole, with the groups read over.
        if (!whole.empty())
            m_record = std::move(whole);
        // Refused: the object gives way to a proxy under the same id.
        AcDbObject* proxy = proxyOfRecord(entity, shared);
        ovdb::replaceObject(object, proxy);
        object = proxy;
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
    // A record whose body comes later is reported once that is read (readOwnBodies).
    const bool readAgain = entity && keepBodyRecord(id);
    if (!tableRecord && !readAgain)
        (entity ? m_proxyTypes : m_keptObjectTypes).emplace(m_recordName);
    return advance();
}

bool DxfReader::takeOutMarkers() {
    // Markers of the host's classes only, one of them other than the entity's: a marker of a
    // class the host does not know brings groups no class here reads.
    bool classMarked = false;
    for (size_t i = 1; i < m_record.size(); ++i) {
        if (m_record[i].code != AcDb::kDxfSubclass)
            continue;
        const std::string_view marker = trimmedGroup(m_record[i].value);
        const ovdb::tstring name = textOf(marker, m_decoder);
        if (AcRxClass::cast(acrxClassDictionary()->at(name.c_str())) == nullptr)
            return false;
        classMarked = classMarked || marker != "AcDbEntity";
    }
    if (classMarked) {
        // Each group keeps the part it stood in (partOf) for the groups read over.
        if (m_groupParts.empty()) {
            std::vector<ovdb::ClassPart> parts;
            for (size_t i = 0; i < m_record.size(); ++i)
                parts.push_back(partOf(i));
            m_groupParts = std::move(parts);
        }
        size_t to = 1;
        for (size_t i = 1; i < m_record.size(); ++i) {
            if (m_record[i].code == AcDb::kDxfSubclass)
                continue;
            if (to != i) {
                m_record[to] = m_record[i];
                m_groupParts[to] = std::move(m_groupParts[i]);
            }
            ++to;
        }
        m_record.resize(to);
        m_groupParts.resize(to);
    }
    return classMarked;
}

ovdb::ClassPart DxfReader::partOf(size_t at) const {
    if (!m_groupParts.empty())
        return m_groupParts[at];
    // The last marker before the group (the record's type, group 0, is none).
    size_t marker = at;
    while (marker > 1 && m_record[marker - 1].code != AcDb::kDxfSubclass)
        --marker;
    if (marker <= 1)
        return ovdb::ClassPart();
    --marker;
    const std::string_view name = trimmedGroup(m_record[marker].value);
    if (name == "AcDbEntity")
        return ovdb::ClassPart();
    ovdb::ClassPart part{textOf(name, m_decoder), 0};
    for (size_t i = 1; i < marker; ++i)
        part.occurrence +=
            m_record[i].code == AcDb::kDxfSubclass && trimmedGroup(m_record[i].value) == name;
    return part;
}

void DxfReader::keepReadOver(AcDbObject* object, ReadOver readOver) {
    if (readOver.empty())
        return;
    std::vector<ovdb::KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(object);
    // Those read in a part of the entity's classes are kept in that part.
    std::vector<ovdb::KeptDxfGroup> groups;
    for (auto& [part, group] : readOver) {
        if (part.marker.empty())
            groups.push_back(std::move(group));
        else
            ovdb::addToClassPart(kept, part, std::move(group));
    }
    // They are the shared part's, before the groups the class keeps of its own part.
    const auto classPart = kept.begin() + (std::ptrdiff_t)ovdb::classPartStart(kept);
    const auto sharedEnd = kept.insert(classPart, std::make_move_iterator(groups.begin()),
                                       std::make_move_iterator(groups.end())) +
                           (std::ptrdiff_t)groups.size();
    // The groups the entity part takes itself come first (one read over stood after a group no
    // reader took), then graphics sizes (92) that no chunks followed, which the entity part
    // takes before any group read over when the record written back is read again: the same
    // order from save to save.
    const auto rank = [](const ovdb::KeptDxfGroup& group) {
        return ovdb::isKeptEntityCode(group.code)           ? 0
               : group.code == ovdb::kDxfEntityGraphicsSize ? 1
                                                            : 2;
    };
    std::stable_sort(kept.begin(), sharedEnd,
                     [&](const ovdb::KeptDxfGroup& a, const ovdb::KeptDxfGroup& b) {
                         return rank(a) < rank(b);
                     });
    ObjectAccess::keepDxfGroups(object, std::move(kept));
}

void DxfReader::notePointers(AcDbObject* object) {
    const std::vector<ovdb::KeptDxfGroup>& kept = ObjectAccess::keptDxfGroups(object);
    if (std::any_of(kept.begin(), kept.end(), [](const ovdb::KeptDxfGroup& group) {
            return acutGroupCodeType(group.code) == RTENAME && !group.id.isNull();
        }))
        m_keptPointers.emplace_back(object->objectId(), line());
}

void DxfReader::dropPointersToNothing() {
    for (const auto& [id, recordLine] : m_keptPointers) {
        AcDbObject* object = ovdb::peek(id);
        if (object == nullptr)
            continue;
        std::vector<ovdb::KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(object);
        const auto namesNothing = [](const ovdb::KeptDxfGroup& group) {
            return acutGroupCodeType(group.code) == RTENAME && !group.id.isNull() &&
                   ovdb::peek(group.id) == nullptr;
        };
        for (const ovdb::KeptDxfGroup& group : kept) {
            if (namesNothing(group))
                note(recordLine,
                     _T("group %d of %s %s names %s, which no record of the file has: ")
                     _T("it is left out"),
                     group.code,
                     object->isA()->dxfName() != nullptr ? object->isA()->dxfName()
                                                         : object->isA()->name(),
                     handleText(object->objectHandle()).c_str(),
                     handleText(group.id.handle()).c_str());
        }
        kept.erase(std::remove_if(kept.begin(), kept.end(), namesNothing), kept.end());
        ObjectAccess::keepDxfGroups(object, std::move(kept));
    }
}

void DxfReader::ownListedObjects() {
    if (m_unownedObjects.empty())
        return;
    std::map<AcDbObjectId, AcDbObjectId> listedBy; // the first dictionary listing each object
    AcDbObjectIdArray ids;
    m_fresh->getAllObjectIds(ids);
    for (int i = 0; i < ids.length(); ++i)
        for (const auto& [key, entry] : ovdb::dictionaryEntries(m_fresh, ids[i]))
            listedBy.emplace(entry, ids[i]);
    for (const ReadRecord& read : m_unownedObjects) {
        AcDbObject* object = ovdb::peek(read.id);
        const auto listed = listedBy.find(read.id);
        if (object == nullptr || listed == listedBy.end())
            continue;
        std::string type;
        std::string_view groups;
        const ovdb::tstring name = ovdb::dxfRecordOf(object, type, groups)
                                       ? textOf(type, m_decoder)
                                       : ovdb::tstring(object->isA()->dxfName());
        note(read.line, _T("%s %s gives no owner: the dictionary %s that lists it owns it"),
             name.c_str(), handleText(object->objectHandle()).c_str(),
             handleText(listed->second.handle()).c_str());
        object->setOwnerId(listed->second);
    }
}

bool DxfReader::canReadOver(int code) {
    // Markers and application groups shape the record; points are given by more than one
    // group; extended data belongs to its application. A handle or owner out of its place is
    // read over too: the record's handle is found wherever it stands.
    const int type = acutGroupCodeType(code);
    return code != AcDb::kDxfSubclass && code != AcDb::kDxfControlString &&
           code < AcDb::kDxfRegAppName && type != RT3DPOINT && type != RTNONE;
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
            inBraces = opensBraces(group.value);
        } else if (group.code == code && inEntityPart && !inBraces) {
            return i;
        }
    }
    return m_record.size();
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
        noteAddedRecord(_T("LAYER"), name);
    }
    m_knownLayer = m_record[at].value;
}

ovdb::tstring DxfReader::referencedBlock() const {
    const int kBlockName = 2;
    for (size_t i = 1; i < m_record.size(); ++i)
        if (m_record[i].code == kBlockName)
            return textOf(trimmedGroup(m_record[i].value), m_decoder);
    return ovdb::tstring();
}

void DxfReader::makeBlock() {
    const ovdb::tstring name = referencedBlock();
    auto* blocks = AcDbSymbolTable::cast(ovdb::peek(m_tables[0]));
    if (!name.empty() && blocks != nullptr && !blocks->has(name.c_str()))
        ensureRecord(0, name.c_str(), new AcDbBlockTableRecord);
}

Acad::ErrorStatus DxfReader::leaveOutLayoutReference() {
    note(line(), _T("INSERT %s names the block of a layout (%s): it is left out"),
         recordHandleText().c_str(), referencedBlock().c_str());
    const bool attributesFollow = hasAttributesFlag();
    Acad::ErrorStatus status = advance();
    while (attributesFollow && status == Acad::eOk && at("ATTRIB"))
        status = advance();
    if (attributesFollow && status == Acad::eOk && at("SEQEND"))
        status = advance();
    return status;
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

void DxfReader::keepSequenceEndGroups(AcDbObjectId owner) {
    std::vector<DxfGroup> own;
    for (const DxfGroup& group : m_record) {
        if (ovdb::isSequenceEndCode(group.code))
            own.push_back(group);
    }
    const resbuf* list = nullptr;
    if (own.empty())
        return;
    if (items(own.data(), own.data() + own.size(), &list) != Acad::eOk) {
        note(line(), _T("SEQEND %s: its groups with a bad value are left out"),
             recordHandleText().c_str());
        ovdb::clearFileError();
        return;
    }
    std::vector<ovdb::KeptDxfGroup> groups;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext)
        groups.push_back(ovdb::keptGroupOf(*item));
    ovdb::keepSequenceEndGroups(owner, std::move(groups));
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
        if (entities && name == "INSERT"sv && oldLayoutNamed(referencedBlock()) != nullptr) {
            status = leaveOutLayoutReference();
            continue;
        }
        if (entities) {
            makeLayer();
            makeTextStyle();
            if (name == "INSERT"sv)
                makeBlock();
            if (!hasMarkers())
                applyElevation();
        }
        if (entities && !vertexOwner.isNull() && name == "SEQEND"sv) {
            ovdb::keepSequenceEndHandle(vertexOwner, recordHandle(m_record));
            keepSequenceEndGroups(vertexOwner);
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
        // A block reference kept as it is keeps its attributes, and their SEQEND, with it.
        const bool attributesFollow = entities && name == "INSERT"sv && hasAttributesFlag();
        AcDbObjectId id;
        const size_t recordLine = line();
        status = readOrKeep(objectClass, entities, id);
        if (status != Acad::eOk)
            return status;
        AcDbObject* object = ovdb::peek(id);
        if (!entities) {
            if (m_namedObjects.isNull() && hasKind(object, kDxfDictionaryKind))
                m_namedObjects = id;
            readOverTableOwner(name, object, recordLine);
            // The root dictionary has no owner by right; only others need their lister found.
            if (object->ownerId().isNull() && id != m_namedObjects)
                m_unownedObjects.push_back({id, recordLine});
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
        else if ((name == "POLYLINE"sv || name == "INSERT"sv) && object->isAProxy())
            status = keepSequence(object, name == "POLYLINE"sv, attributesFollow);
    }
    if (status == Acad::eOk)
        noteUnended(vertexOwner);
    return status;
}

bool DxfReader::hasAttributesFlag() const {
    long long value = 0;
    for (size_t i = 1; i < m_record.size(); ++i) {
        if (m_record[i].code == kDxfAttributesFollow)
            return ovdb::dxfInteger(m_record[i].value, value) && value == 1;
    }
    return false;
}

void DxfReader::orderEntityRecord(const std::string& name) {
    if (ovdb::isInEntityOrder(m_record))
        return;
    ovdb::placeEntityMarker(m_record);
    // Vertices and attributes are the host's, and so are the parts of the types no class here
    // reads that the DXF reference defines (kept, their entity part is the proxy's); the
    // classes of modules and of other programs read their own order.
    AcRxClass* objectClass = classOf(name, true);
    if (name == "VERTEX"sv || name == "ATTRIB"sv || ovrx_isHostClass(objectClass) ||
        (objectClass == nullptr && ovdb::isKnownEntityType(name)))
        ovdb::gatherEntityGroups(m_record);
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
    bool grid = false;    // an INSERT of more than one column or row
    bool flagged = false; // whether the record has flags (70)
    for (const DxfGroup& group : m_record) {
        long long value = 0;
        if (group.code == 70) {
            flags = ovdb::dxfInteger(group.value, value) ? (int)value : 0;
            flagged = true;
        }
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
    // The flags tell a polyline's kind, whatever its markers say (records before release 13
    // have none).
    if (recordName == "POLYLINE"sv && (flagged || !hasMarkers())) {
        AcRxClass* kind = ovdb_polylineClass(flags);
        if (found != nullptr && found != kind)
            note(line(), _T("POLYLINE %s is marked %s but read as %s, as its flags say"),
                 recordHandleText().c_str(), found->name(), kind->name());
        return kind;
    }
    if (found != nullptr || hasMarkers())
        return found;
    // Records before release 13: the counts tell an INSERT of more than one.
    if (recordName == "INSERT"sv && grid)
        return AcRxClass::cast(acrxClassDictionary()->at(_T("AcDbMInsertBlock")));
    return nullptr;
}

} // namespace ovdb::dxfin
