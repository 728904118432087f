/* group.cpp - groups: ordered member lists whose members carry the group as a persistent
 * reactor. */
#include <algorithm>
#include <cstdlib>

#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "rx_define.h"
#include "rx_host.h"

// Passed to the class registration below as the maker for GROUP objects.
static AcRxObject* makeGroup() {
    return new AcDbGroup;
}

OV_RX_DEFINE_MEMBERS(AcDbGroup, AcDbObject, _T("GROUP"), makeGroup)

AcDbGroup::AcDbGroup(const TCHAR* description, bool selectable)
    : m_description(description != nullptr ? description : _T("")), m_selectable(selectable) {}

// A null description is stored as the empty string.
Acad::ErrorStatus AcDbGroup::setDescription(const TCHAR* description) {
    assertWriteEnabled();
    m_description = description != nullptr ? description : _T("");
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) {
    assertWriteEnabled();
    m_selectable = selectable;
    return Acad::eOk;
}

// The name is not stored in the group. It is the key under which the owning dictionary holds it,
// so a group without a dictionary owner gets eKeyNotFound. On success, name is a copy the caller
// frees.
Acad::ErrorStatus AcDbGroup::getName(TCHAR*& name) const {
    name = nullptr;
    auto* owner = AcDbDictionary::cast(ovdb::peek(ownerId()));
    if (owner == nullptr)
        return Acad::eKeyNotFound;
    /* The owner need not be open: only its keys are read. */
    return owner->copyKeyOf(objectId(), name);
}

// Anonymous means the name starts with '*'. A group with no name counts as not anonymous, and free
// of the null name does nothing.
bool AcDbGroup::isAnonymous() const {
    TCHAR* name = nullptr;
    bool anonymous = getName(name) == Acad::eOk && name[0] == '*';
    free(name);
    return anonymous;
}

// A member must be a non-null id of an entity in the group's own database, and the group must be
// open for write and in a database. The checks run in this order, so the first rule that fails
// decides the code returned.
Acad::ErrorStatus AcDbGroup::checkMember(AcDbObjectId id) const {
    if (id.isNull())
        return Acad::eNullObjectId;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (database() == nullptr)
        return Acad::eNotInDatabase;
    AcDbObject* member = ovdb::peek(id);
    if (member == nullptr || id.database() != database() || !member->isKindOf(AcDbEntity::desc()))
        return Acad::eInvalidInput;
    return Acad::eOk;
}

// Duplicates are refused, and an index equal to the length appends. Example: with 3 members, index
// 3 appends and index 4 gives eInvalidInput. After inserting, the group is added as a persistent
// reactor on the member, so membership is recorded on both sides.
Acad::ErrorStatus AcDbGroup::insertAt(Adesk::UInt32 index, AcDbObjectId id) {
    Acad::ErrorStatus status = checkMember(id);
    if (status != Acad::eOk)
        return status;
    if (m_members.contains(id))
        return Acad::eAlreadyInGroup;
    if (index > (Adesk::UInt32)m_members.length())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_members.insertAt((int)index, id);
    // checkMember already required peek(id) to find the member, so this dereference has an object.
    ovdb::peek(id)->addPersistentReactor(objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
    return insertAt((Adesk::UInt32)m_members.length(), id);
}

// Stops at the first id that fails; ids appended before it stay in the group.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        Acad::ErrorStatus status = append(ids[i]);
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id) {
    return insertAt(0, id);
}

// The id leaves the list either way. The reactor is removed only if the member object can still be
// found.
Acad::ErrorStatus AcDbGroup::removeAt(Adesk::UInt32 index) {
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (index >= (Adesk::UInt32)m_members.length())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    AcDbObjectId id = m_members[(int)index];
    m_members.removeAt((int)index);
    if (AcDbObject* member = ovdb::peek(id))
        member->removePersistentReactor(objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
    int index = 0;
    if (!m_members.find(id, index))
        return Acad::eNotInGroup;
    return removeAt((Adesk::UInt32)index);
}

// Removes from the back, so each removeAt takes the last slot and every member drops the group as
// a reactor.
Acad::ErrorStatus AcDbGroup::clear() {
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    while (!m_members.isEmpty())
        removeAt((Adesk::UInt32)m_members.length() - 1);
    return Acad::eOk;
}

bool AcDbGroup::has(const AcDbEntity* entity) const {
    return entity != nullptr && m_members.contains(entity->objectId());
}

// Counts only members that are not erased, by filling a throwaway array.
Adesk::UInt32 AcDbGroup::numEntities() const {
    AcDbObjectIdArray ids;
    return allEntityIds(ids);
}

// Appends to ids without clearing it first; the count returned covers only what this call added.
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
    assertReadEnabled();
    Adesk::UInt32 count = 0;
    for (int i = 0; i < m_members.length(); ++i) {
        if (!m_members[i].isErased()) {
            ids.append(m_members[i]);
            ++count;
        }
    }
    return count;
}

// The index is a position in the stored list, which includes erased members.
Acad::ErrorStatus AcDbGroup::getIndex(AcDbObjectId id, Adesk::UInt32& index) const {
    int found = 0;
    if (!m_members.find(id, found))
        return Acad::eNotInGroup;
    index = (Adesk::UInt32)found;
    return Acad::eOk;
}

// Only the file filer drops members that cannot be found or are erased. Other filer types keep the
// list exactly as stored.
AcDbObjectIdArray AcDbGroup::filedMembers(bool toFile) const {
    if (!toFile)
        return m_members;
    AcDbObjectIdArray live;
    for (int i = 0; i < m_members.length(); ++i) {
        if (ovdb::peek(m_members[i]) != nullptr && !m_members[i].isErased())
            live.append(m_members[i]);
    }
    return live;
}

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    const AcDbObjectIdArray members = filedMembers(filer->filerType() == AcDb::kFileFiler);
    filer->writeString(m_description.c_str());
    filer->writeBool(m_selectable);
    // The count comes before the ids so that dwgInFields can check it with hasRoomFor before
    // looping.
    filer->writeUInt32((Adesk::UInt32)members.length());
    for (int i = 0; i < members.length(); ++i)
        filer->writeHardPointerId(members[i]);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    TCHAR* description = nullptr;
    bool selectable = true;
    Adesk::UInt32 count = 0;
    if (filer->readString(&description) != Acad::eOk)
        return filer->filerStatus();
    std::basic_string<TCHAR> text = description;
    free(description);
    // Each hard pointer item takes 9 bytes, a tag byte plus an 8-byte value. A count above the
    // remaining bytes divided by 9 is refused before the loop; for example, 90 bytes left allow at
    // most 10.
    if (filer->readBool(&selectable) != Acad::eOk || filer->readUInt32(&count) != Acad::eOk ||
        !filer->hasRoomFor(count, 9))
        return filer->filerStatus();
    AcDbObjectIdArray members;
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbObjectId id;
        if (filer->readHardPointerId(&id) != Acad::eOk)
            return filer->filerStatus();
        members.append(id);
    }
    // The fields are assigned only after every read succeeded, so a failed read leaves the group
    // unchanged.
    m_description = text;
    m_selectable = selectable;
    m_members = members;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Written in order: subclass marker, description as 300, anonymous flag as 70, selectable as
    // 71, then one 340 per member.
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbGroup"));
    filer->writeItem(300, m_description.c_str());
    filer->writeItem(AcDb::kDxfInt16, (Adesk::Int16)(isAnonymous() ? 1 : 0));
    filer->writeItem(71, (Adesk::Int16)(m_selectable ? 1 : 0));
    const AcDbObjectIdArray members = filedMembers(filer->filerType() == AcDb::kFileFiler);
    for (int i = 0; i < members.length(); ++i)
        filer->writeItem(AcDb::kDxfHardPointerId, members[i]);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // After the marker, items are read in any order until one that is not a group item appears;
    // that item is pushed back for the next reader. The 70 flag is read and ignored, since
    // anonymity comes from the name.
    if (!filer->atSubclassData(_T("AcDbGroup"))) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass AcDbGroup"));
        return Acad::eBadDxfSequence;
    }
    AcDbObjectIdArray members;
    resbuf item;
    while (filer->readItem(&item) == Acad::eOk) {
        if (item.restype == 300)
            m_description = item.resval.rstring;
        else if (item.restype == 71)
            m_selectable = item.resval.rint != 0;
        else if (item.restype == AcDb::kDxfHardPointerId)
            members.append(ovdb::idFromName(item.resval.rlname));
        else if (item.restype != AcDb::kDxfInt16) {
            filer->pushBackItem();
            break;
        }
    }
    m_members = members;
    return filer->filerStatus();
}

// Each listed group's member list is cut down to ids that still resolve to entities in this
// database. A line naming the group and how many ids were left out is printed for each group
// changed. Sorting by handle makes the printed lines come out in a fixed order whatever the input
// order.
void ovdb::dropUnheldGroupMembers(AcDbDatabase* database, std::vector<AcDbObjectId> groups,
                                  const TCHAR* fileName) {
    std::sort(groups.begin(), groups.end(), [](AcDbObjectId a, AcDbObjectId b) {
        return a.handle().value() < b.handle().value();
    });
    for (AcDbObjectId id : groups) {
        auto* group = AcDbGroup::cast(peek(id));
        if (group == nullptr)
            continue;
        // Edits the stored list in place through ObjectAccess, without opening the group.
        AcDbObjectIdArray& members = ObjectAccess::members(group);
        AcDbObjectIdArray held;
        for (int m = 0; m < members.length(); ++m) {
            AcDbObject* member = peek(members[m]);
            if (member != nullptr && members[m].database() == database &&
                member->isKindOf(AcDbEntity::desc()))
                held.append(members[m]);
        }
        // A group whose members all resolve prints nothing.
        if (held.length() == members.length())
            continue;
        TCHAR* name = nullptr;
        group->getName(name);
        TCHAR line[400];
        _sntprintf(line, sizeof line / sizeof line[0],
                   _T("%s: group %s lists %d member(s) the file does not hold; they are left ")
                   _T("out.\n"),
                   fileName, name != nullptr ? name : _T("*"), members.length() - held.length());
        // Terminates the buffer explicitly, because _sntprintf may fill it without a terminator
        // when the text is cut short.
        line[sizeof line / sizeof line[0] - 1] = 0;
        free(name);
        members = held;
        ovrx_print(line);
    }
}
