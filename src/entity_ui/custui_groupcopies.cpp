/* custui_groupcopies.cpp - the plant groups of entities copied within the drawing. A plant
 * item copied whole is a new item: the copies of a group's master and members, made in one
 * copy, become a new plant group of the group's type under a name of its own, a child of
 * the copy of the group's parent when that parent was copied with it. A copy whose group's
 * master was not copied with it belongs to no plant group. The originals and their groups
 * stay as they were, so no copy ever claims an original's group. Copies that land inside a
 * block (BLOCK, a drawing inserted or bound) belong to no plant group: a plant group's
 * members lie in a space, where they are found, placed and picked, and one definition stands
 * for every reference of its block. */
#include <vector>

#include "custui_module.h"
#include "db_database.h"
#include "db_dictionary.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ov_cadobjid.h"
#include "ov_cadselset.h"
#include "ov_group.h"
#include "ov_xdata.h"

namespace {

/* A plant group some of whose entities were copied, and what became of the copies. */
struct CopiedGroup {
    TCHAR type[OV_GROUP_TYPE_MAX + 1] = {0};
    TCHAR name[OV_GROUP_NAME_MAX + 1] = {0};
    TCHAR parent[OV_GROUP_NAME_MAX + 1] = {0};
    AcDbObjectId master;               // the master's copy; null when it was not copied
    std::vector<AcDbObjectId> members; // the copies of the other members, in group order
    bool done = false;
    ov_GroupId* made = nullptr; // the group of the copies
};

/* The copy of an object made in the copy the mapping records; null when it was not copied. */
AcDbObjectId copyOf(AcDbObjectId id, const AcDbIdMapping& mapping) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    return mapping.compute(pair) && pair.isCloned() ? pair.value() : AcDbObjectId();
}

/* The group's master and other members' copies; false when none of them was copied. */
bool readCopies(CopiedGroup& copied, const ov_GroupId* group, const AcDbIdMapping& mapping) {
    // A master gone from a drawing read from DXF is no object of it: it was not copied.
    AcDbObjectId master;
    ads_name masterName;
    if (ov_AcGroup_getMasterEntName(masterName, group, 1))
        acdbGetObjectId(master, masterName);
    copied.master = master.isNull() ? AcDbObjectId() : copyOf(master, mapping);
    ov_CADObjIdList* members = ov_Group_getMemberList(group, nullptr, nullptr, 1, 0);
    for (ov_CADObjIdList_start(members); members && !ov_CADObjIdList_eol(members);
         ov_CADObjIdList_next(members)) {
        AcDbObjectId member;
        if (!ov_CADObjId_getAcDbObjectId(&member, ov_CADObjIdList_getCurr(members)))
            continue;
        const AcDbObjectId copy = copyOf(member, mapping);
        if (!copy.isNull())
            copied.members.push_back(copy);
    }
    ov_CADObjIdList_destroy(members);
    return !copied.master.isNull() || !copied.members.empty();
}

/* The groups of the drawing's group dictionary, in key order. */
AcDbObjectIdArray groupObjects(AcDbDatabase* db) {
    AcDbObjectIdArray ids;
    AcDbDictionary* dictionary = nullptr;
    if (db->getGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk)
        return ids;
    AcDbDictionaryIterator* entry = dictionary->newIterator();
    for (; entry && !entry->done(); entry->next())
        ids.append(entry->objectId());
    delete entry;
    dictionary->close();
    return ids;
}

/* The plant groups of the drawing (group objects that carry the group record, container
 * groups left out) whose entities the copy copied; a group whose master is gone counts, as
 * its members' copies leave it. */
std::vector<CopiedGroup> copiedGroups(AcDbDatabase* db, const AcDbIdMapping& mapping) {
    std::vector<CopiedGroup> found;
    const AcDbObjectIdArray ids = groupObjects(db);
    for (int i = 0; i < ids.length(); ++i) {
        ov_GroupId* group = ov_GroupId_fromAcDbObjectId(ids[i]);
        CopiedGroup copied;
        if (group && ov_AcGroup_getName(copied.name, OV_GROUP_NAME_MAX + 1, group) == 1 &&
            copied.name[0] && !ov_Group_isAContainerGroupName(copied.name) &&
            !ov_AcGroup_isErased(group, 0) && readCopies(copied, group, mapping)) {
            ov_AcGroup_getType(copied.type, OV_GROUP_TYPE_MAX + 1, group);
            ov_GroupId* parent = ov_Group_getParentGroup(group);
            if (parent)
                ov_AcGroup_getName(copied.parent, OV_GROUP_NAME_MAX + 1, parent);
            ov_Group_destroyId(parent);
            found.push_back(copied);
        }
        ov_Group_destroyId(group);
    }
    return found;
}

/* Takes the group records the copy brought from its original; with subGroups also its
 * sub-group data. */
void dropRecords(AcDbObjectId copy, bool subGroups) {
    ads_name name;
    if (acdbGetAdsName(name, copy) != Acad::eOk)
        return;
    ov_XData_deleteFldList(name, OV_GROUP_APP);
    if (subGroups)
        ov_XData_deleteFldList(name, OV_SUBGROUP_APP);
}

/* True for an entity that lies inside a block, not in a space (model or paper space). */
bool liesInBlock(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    const AcDbObjectId ownerId = entity->ownerId();
    entity->close();
    AcDbBlockTableRecord* owner = nullptr;
    if (acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool inBlock = !owner->isLayout();
    owner->close();
    return inBlock;
}

/* Makes the copies a plant group of the original's type, under the parent's copy when
 * given. The sub-group data stays: its handles name the copies already. */
void regroup(CopiedGroup& copied, const ov_GroupId* parent) {
    dropRecords(copied.master, false);
    ov_CADObjId* master = ov_CADObjId_fromAcDbObjectId(copied.master);
    ov_CADSelSet* selection = ov_CADSelSet_create();
    for (AcDbObjectId member : copied.members) {
        dropRecords(member, false);
        ov_CADObjId* object = ov_CADObjId_fromAcDbObjectId(member);
        ov_CADSelSet_addObject(selection, object);
        ov_CADObjId_destroy(object);
    }
    copied.made =
        ov_Group_createFromSelSet(copied.type, nullptr, nullptr, master, selection, parent);
    ov_CADSelSet_destroy(selection);
    ov_CADObjId_destroy(master);
}

/* The copied group of that name whose master was copied; null when there is none. */
CopiedGroup* regroupedNamed(std::vector<CopiedGroup>& groups, const TCHAR* name) {
    for (CopiedGroup& group : groups)
        if (name[0] && !group.master.isNull() && _tcsicmp(group.name, name) == 0)
            return &group;
    return nullptr;
}

} // namespace

void ov_CustUi_regroupCopies(const AcDbIdMapping& mapping) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr || mapping.origDb() != working || mapping.destDb() != working)
        return;
    std::vector<CopiedGroup> groups = copiedGroups(working, mapping);
    for (CopiedGroup& group : groups) {
        if (!group.master.isNull())
            continue;
        for (AcDbObjectId member : group.members)
            dropRecords(member, true);
        group.done = true;
    }
    // Parents first, so that a child's copy finds its parent's.
    for (bool progress = true; progress;) {
        progress = false;
        for (CopiedGroup& group : groups) {
            CopiedGroup* parent = group.done ? nullptr : regroupedNamed(groups, group.parent);
            if (group.done || (parent && !parent->done))
                continue;
            regroup(group, parent ? parent->made : nullptr);
            group.done = progress = true;
        }
    }
    for (CopiedGroup& group : groups)
        ov_Group_destroyId(group.made);
}

void ov_CustUi_ungroupCopiesInBlocks(const AcDbIdMapping& mapping) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr || mapping.destDb() != working)
        return;
    AcDbIdPair pair;
    for (AcDbIdMappingIter pairs(mapping); pairs.getMap(pair); pairs.next())
        if (pair.isCloned() && liesInBlock(pair.value()))
            dropRecords(pair.value(), true);
}
