/* group_public.cpp - the public group interface: identifiers and their lists, the
 * compositions over the group engine, and the ov_Group_ forms that forward to it
 * (ov_group.h). */
#include <cstdarg>

#include "db_proc.h"
#include "group_internal.h"
#include "ov_cadpick.h"
#include "ov_cadselset.h"
#include "ov_cadservice.h"
#include "ov_lnklist.h"

using namespace ovgroup;

namespace {

/* Mode of the CAD service for a drawing already known. */
const int kExistingDrawing = 64;

void destroyElement(void* id) {
    // Adapter that lets ov_LnkList_destroy free each id.
    ov_Group_destroyId(static_cast<ov_GroupId*>(id));
}

} // namespace

/* ---- identifiers and lists ---- */

ov_GroupId* ov_Group_dupId(const ov_GroupId* group) {
    // Answers a fresh id for the same entity name, which the caller frees; null for null.
    return group ? ov_Group_createId(group->entityName) : nullptr;
}

int ov_Group_copyId(ov_GroupId* target, const ov_GroupId* source) {
    if (!target)
        return 0;
    // A null source zeroes the target; the answer is 1 whenever a target is given.
    target->entityName[0] = source ? source->entityName[0] : 0;
    target->entityName[1] = source ? source->entityName[1] : 0;
    return 1;
}

ov_GroupId* ov_GroupId_fromADSEname(const ads_name name) {
    // The id is made from the two halves of the ads name.
    return ov_Group_createId(name);
}

int ov_GroupId_toADSEname(ads_name name, const ov_GroupId* group) {
    if (!group || !name)
        return 0;
    name[0] = group->entityName[0];
    name[1] = group->entityName[1];
    return 1;
}

int ov_Group_isEqual(const ov_GroupId* first, const ov_GroupId* second) {
    // Two identical pointers, two nulls included, are equal; otherwise both halves of the entity
    // name must match.
    if (first == second)
        return 1;
    return first && second && first->entityName[0] == second->entityName[0] &&
                   first->entityName[1] == second->entityName[1]
               ? 1
               : 0;
}

ov_GroupIdList* ov_GroupIdList_create(ov_GroupId* first, ...) {
    // The arguments end at the first null pointer, which the caller must pass; the list owns each
    // id and frees any it cannot insert, and its cursor is left at the start.
    ov_GroupIdList* list = ov_LnkList_create(nullptr);
    if (!list)
        return nullptr;
    va_list items;
    va_start(items, first);
    for (ov_GroupId* id = first; id; id = va_arg(items, ov_GroupId*))
        if (ov_LnkList_insEnd(list, id) != 1)
            ov_Group_destroyId(id);
    va_end(items);
    ov_LnkList_start(list);
    return list;
}

int ov_GroupIdList_destroy(ov_GroupIdList* list) {
    // Frees every id still in the list.
    return ov_LnkList_destroy(list, destroyElement);
}

int ov_GroupIdList_insEnd(ov_GroupIdList* list, ov_GroupId* group) {
    // Answers the list's result as is; unlike ov_GroupIdList_create, an id the list refuses is not
    // destroyed here.
    return ov_LnkList_insEnd(list, group);
}

ov_GroupId* ov_GroupIdList_getCurr(ov_GroupIdList* list) {
    return static_cast<ov_GroupId*>(ov_LnkList_getCurr(list));
}

ov_GroupId* ov_GroupIdList_getNth(ov_GroupIdList* list, int n) {
    // A negative index answers null without asking the list.
    return n < 0 ? nullptr : static_cast<ov_GroupId*>(ov_LnkList_getNth(list, n));
}

/* ---- lookup ---- */

ov_GroupId* ov_Group_getIdFromDoc(const TCHAR* name, const TCHAR* drawing) {
    if (!name) {
        // A null name is reported through ov_Error_submit and answers null.
        ov_Error_submit(ov_ErrorGroupGroup, 2, nullptr, nullptr);
        return nullptr;
    }
    ov_GroupId* group = nullptr;
    // A named drawing is searched first; the current drawing is searched when none is named, it
    // cannot be opened, or it lacks the group. The drawing id is freed either way.
    if (drawing) {
        ov_CADDwgId* drawingId = ov_CADDwgId_create(drawing, kExistingDrawing);
        if (AcDbDatabase* db = ov_AcCADDwgId_getAcDbDatabase(drawingId))
            group = ov_AcGroup_getIdFromAcDbDatabase(name, db, 0);
        ov_CADDwgId_destroy(drawingId);
    }
    return group ? group : ov_AcGroup_getId(name);
}

ov_GroupId* ov_Group_getId(const TCHAR* name) {
    return ov_Group_getIdFromDoc(name, nullptr);
}

ov_GroupId* ov_Group_getFromPersistObjId(const TCHAR* handle, ov_CADDwgId* drawing, int toRoot) {
    // The handle becomes an object id in the given drawing, whose group is answered; the object id
    // is freed before returning.
    if (!handle)
        return nullptr;
    ov_CADObjId* object = ov_CADObjId_createFromDwgId(handle, drawing);
    ov_GroupId* group = ov_Group_getFromMember(object, toRoot);
    ov_CADObjId_destroy(object);
    return group;
}

/* ---- creating and deleting ---- */

ov_GroupId* ov_Group_createFromSelSet(const TCHAR* type, const TCHAR* name, const TCHAR* subGroup,
                                      const ov_CADObjId* master, const ov_CADSelSet* selection,
                                      const ov_GroupId* parent) {
    // A blank id is filled by the engine and freed unless creation answers 1, so the caller gets a
    // usable id or null.
    ov_GroupId* group = ov_Group_createId(nullptr);
    if (group && ov_AcGroup_create(group, type, name, subGroup, master, selection, parent) == 1)
        return group;
    ov_Group_destroyId(group);
    return nullptr;
}

ov_CADSelSetMarker* ov_Group_begin(void) {
    // The marker goes to ov_Group_end, which closes it into a selection set and builds the group
    // from that set.
    return ov_CADSelSet_begin();
}

ov_GroupId* ov_Group_end(ov_CADSelSetMarker* marker, const TCHAR* type, const TCHAR* name,
                         const TCHAR* subGroup, const ov_CADObjId* master,
                         const ov_GroupId* parent) {
    // The set is freed whether the group was made or not; the group id, if any, passes to the
    // caller.
    ov_CADSelSet* set = ov_CADSelSet_end(marker, 1);
    ov_GroupId* group = ov_Group_createFromSelSet(type, name, subGroup, master, set, parent);
    ov_CADSelSet_destroy(set);
    return group;
}

int ov_Group_createSubGroup(const ov_GroupId* group, const ov_CADSelSet* set,
                            const TCHAR* subGroup) {
    // Needs a non-null group, a set and a named sub-group, answering 0 before the engine is asked.
    if (ov_Group_isNull(group) || !set || isNoType(subGroup))
        return 0;
    return ov_Group_addSelSet(group, set, subGroup);
}

int ov_Group_deleteByName(const TCHAR* name, int withMaster, int withMembers) {
    // -1 means no group of that name, set apart from whatever the delete itself answers.
    ov_GroupId* group = ov_Group_getId(name);
    return group ? ov_Group_delete(group, withMaster, withMembers) : -1;
}

/* ---- questions ---- */

ov_GroupId* ov_Group_getFromMember(const ov_CADObjId* member, int toRoot) {
    if (ov_CADObjId_isNull(member))
        return nullptr;
    return ov_Group_getFromEntityName(member->entityName, toRoot);
}

ov_CADDwgId* ov_Group_getDwgId(const ov_GroupId* group) {
    // The drawing is the one holding the group's master object; no master gives null, and the
    // caller frees the answer.
    if (ov_Group_isNull(group))
        return nullptr;
    ov_CADObjId* master = ov_AcGroup_getMasterObject(group);
    ov_CADDwgId* drawing = master ? ov_CADObjId_getDwgId(master) : nullptr;
    ov_CADObjId_destroy(master);
    return drawing;
}

int ov_Group_getDwgTransform(int* attached, double* origin, ov_RotMatrix* rotation,
                             const ov_GroupId* group) {
    ov_CADDwgId* drawing = ov_Group_getDwgId(group);
    if (!drawing)
        return 0;
    int unused = 0;
    // The transform's fourth output is not part of this interface and is dropped; the drawing id
    // is freed.
    int result = ov_CADDwgId_getTransform(attached, origin, rotation, &unused, drawing);
    ov_CADDwgId_destroy(drawing);
    return result;
}

int ov_Group_getQualifiedName(TCHAR* drawing, size_t drawingSize, TCHAR* name, size_t nameSize,
                              const ov_GroupId* group) {
    // The drawing name is read only when reading the group name answers 1; otherwise that result
    // comes back.
    int result = ov_AcGroup_getName(name, nameSize, group);
    return result == 1 ? ov_AcGroup_getDrawingName(drawing, drawingSize, group) : result;
}

int ov_Group_getSubGroupName(TCHAR* name, size_t size, const ov_CADObjId* member) {
    // The buffer is emptied first, so a failed lookup leaves an empty name; 0 when the buffer
    // cannot be written.
    if (!copyText(name, size, nullptr))
        return 0;
    return ov_AcGroup_getSubGroupName(name, size, member);
}

int ov_Group_isAChildOf(const ov_GroupId* child, const ov_GroupId* parent, int directOnly) {
    if (ov_Group_isNull(child) || ov_Group_isNull(parent))
        return 0;
    // Each parent id is freed once tested, and with directOnly only the first parent counts. The
    // child itself is marked visited, so a loop stops: A under B under A climbs to B, meets A
    // again and answers 0.
    ov_GroupId* up = ov_AcGroup_getParentGroup(child);
    // The climb stops at a group met before (circular links of a damaged drawing).
    VisitedGroups visited;
    visited.firstVisit(child);
    while (up && visited.firstVisit(up)) {
        if (ov_Group_isEqual(up, parent)) {
            ov_Group_destroyId(up);
            return 1;
        }
        ov_GroupId* next = directOnly ? nullptr : ov_AcGroup_getParentGroup(up);
        ov_Group_destroyId(up);
        up = next;
    }
    ov_Group_destroyId(up);
    return 0;
}

int ov_Group_isAMember(const ov_CADObjId* object) {
    AcDbObjectId id;
    // Membership is asked by database id; an object that yields none is not a member.
    if (ov_CADObjId_isNull(object) || !ov_CADObjId_getAcDbObjectId(&id, object))
        return 0;
    return ov_AcGroup_isAMember(id);
}

int ov_Group_isAMemberOfSubGroup(const ov_CADObjId* member, const TCHAR* subGroup) {
    // Without a sub-group every member matches; otherwise the member's sub-group name, read up to
    // OV_GROUP_TYPE_MAX characters, compares ignoring case.
    if (isNoType(subGroup))
        return 1;
    TCHAR own[OV_GROUP_TYPE_MAX + 1];
    return ov_Group_getSubGroupName(own, OV_GROUP_TYPE_MAX + 1, member) &&
                   _tcsicmp(own, subGroup) == 0
               ? 1
               : 0;
}

int ov_Group_isErased(const ov_GroupId* group) {
    // Forwards with 1 as the engine's second argument, which this interface does not expose.
    return ov_AcGroup_isErased(group, 1);
}

int ov_Group_setVisibility(const ov_GroupId* group, const TCHAR* type, const TCHAR* subGroup,
                           int noChildren, int includeMaster, int visible) {
    if (ov_Group_isNull(group))
        return 0;
    // The group's members, filtered as asked, are gathered in a set whose visibility is then set;
    // the set is freed, and 0 answered when none could be made.
    ov_CADSelSet* set =
        ov_AcGroup_getMemberSelSet(group, type, subGroup, noChildren, includeMaster);
    int result = set ? ov_CADSelSet_setVisibility(set, visible) : 0;
    ov_CADSelSet_destroy(set);
    return result;
}

ov_CADObjIdList* ov_Group_getMasters(ov_CADObjIdList* members) {
    // Null for an empty or missing list; otherwise a list of distinct masters, possibly empty. The
    // walk moves the members list's cursor to its end, and a master already listed is freed.
    if (!members || ov_CADObjIdList_length(members) == 0)
        return nullptr;
    ov_CADObjIdList* masters = ov_CADObjIdList_create(nullptr);
    for (ov_CADObjIdList_start(members); masters && !ov_CADObjIdList_eol(members);
         ov_CADObjIdList_next(members)) {
        ov_CADObjId* master = ov_AcGroup_getMasterFromMember(ov_CADObjIdList_getCurr(members));
        if (master && !ov_CADObjIdList_search(masters, master))
            ov_CADObjIdList_insEnd(masters, master);
        else
            ov_CADObjId_destroy(master);
    }
    return masters;
}

ov_CADObjIdList* ov_Group_getMastersFromCADSelSetId(const ov_CADSelSet* set, int nested) {
    // The member list is only a step and is freed here; the caller frees the masters.
    ov_CADObjIdList* members = ov_CADObjIdList_fromCADSelSetId(set, nested);
    ov_CADObjIdList* masters = ov_Group_getMasters(members);
    ov_CADObjIdList_destroy(members);
    return masters;
}

/* ---- forwarding to the engine ---- */

int ov_Group_add(const ov_GroupId* group, const ov_CADObjId* member, const TCHAR* subGroup) {
    // These ov_Group_ forms pass their arguments unchanged to the engine and answer its result.
    return ov_AcGroup_add(group, member, subGroup);
}
int ov_Group_addSelSet(const ov_GroupId* group, const ov_CADSelSet* set, const TCHAR* subGroup) {
    return ov_AcGroup_addSelSet(group, set, subGroup);
}
int ov_Group_delete(ov_GroupId* group, int withMaster, int withMembers) {
    return ov_AcGroup_delete(group, withMaster, withMembers);
}
int ov_Group_deleteAll(ov_GroupId* group, const TCHAR* type, int withMaster, int withMembers) {
    return ov_AcGroup_deleteAll(group, type, withMaster, withMembers);
}
int ov_Group_deleteMembers(const ov_GroupId* group, const TCHAR* type, const TCHAR* subGroup,
                           int withChildren) {
    return ov_AcGroup_deleteMembers(group, type, subGroup, withChildren);
}
int ov_Group_beginGetNext(ov_CADDwgId* drawing) {
    return ov_AcGroup_beginGetNext(drawing);
}
ov_GroupId* ov_Group_getNext(int* erased, const TCHAR* type, int restart) {
    // Passes 0 for the engine's third argument, not exposed here; ov_Group_getCurr does the same.
    return ov_AcGroup_getNext(erased, type, 0, restart);
}
ov_GroupId* ov_Group_getCurr(int* erased, const TCHAR* type) {
    return ov_AcGroup_getCurr(erased, type, 0);
}
void ov_Group_endGetNext(void) {
    ov_AcGroup_endGetNext();
}
int ov_Group_getDrawingName(TCHAR* name, size_t size, const ov_GroupId* group) {
    return ov_AcGroup_getDrawingName(name, size, group);
}
int ov_Group_getName(TCHAR* name, size_t size, const ov_GroupId* group) {
    return ov_AcGroup_getName(name, size, group);
}
int ov_Group_getOldName(TCHAR* name, size_t size, const ov_GroupId* group) {
    return ov_AcGroup_getOldName(name, size, group);
}
int ov_Group_setOldName(const ov_GroupId* group, const TCHAR* name) {
    return ov_AcGroup_setOldName(group, name);
}
int ov_Group_getType(TCHAR* type, size_t size, const ov_GroupId* group) {
    return ov_AcGroup_getType(type, size, group);
}
int ov_Group_isSelectable(const ov_GroupId* group) {
    return ov_AcGroup_isSelectable(group);
}
int ov_Group_setSelectable(const ov_GroupId* group, int queryOnly, int selectable) {
    return ov_AcGroup_setSelectable(group, queryOnly, selectable);
}
int ov_Group_isValid(const ov_GroupId* group) {
    return ov_AcGroup_isValid(group);
}
ov_CADObjId* ov_Group_getMasterObject(const ov_GroupId* group) {
    return ov_AcGroup_getMasterObject(group);
}
ov_CADObjId* ov_Group_getMasterFromMember(const ov_CADObjId* member) {
    return ov_AcGroup_getMasterFromMember(member);
}
int ov_Group_setMasterObject(const ov_GroupId* group, const ov_CADObjId* master) {
    return ov_AcGroup_setMasterObject(group, master);
}
ov_CADObjIdList* ov_Group_getMemberList(const ov_GroupId* group, const TCHAR* type,
                                        const TCHAR* subGroup, int noChildren, int includeMaster) {
    return ov_AcGroup_getMemberList(group, type, subGroup, noChildren, includeMaster);
}
ov_CADSelSet* ov_Group_getMemberSelSet(const ov_GroupId* group, const TCHAR* type,
                                       const TCHAR* subGroup, int noChildren, int includeMaster) {
    return ov_AcGroup_getMemberSelSet(group, type, subGroup, noChildren, includeMaster);
}
int ov_Group_isAMemberOf(const ov_CADObjId* member, const ov_GroupId* group, int directOnly) {
    return ov_AcGroup_isAMemberOf(member, group, directOnly);
}
int ov_Group_removeMember(int* groupErased, const ov_GroupId* group, const ov_CADObjId* member) {
    return ov_AcGroup_removeMember(groupErased, group, member);
}
int ov_Group_removeMemberFromGroup(int* groupErased, const ov_CADObjId* member) {
    return ov_AcGroup_removeMemberFromGroup(groupErased, member);
}
ov_GroupId* ov_Group_getParentGroup(const ov_GroupId* group) {
    return ov_AcGroup_getParentGroup(group);
}
ov_GroupId* ov_Group_getRootGroup(const ov_GroupId* group) {
    return ov_AcGroup_getRootGroup(group);
}
int ov_Group_isARootGroup(const ov_GroupId* group) {
    return ov_AcGroup_isARootGroup(group);
}
ov_GroupId* ov_Group_getNthChild(const ov_GroupId* group, const TCHAR* type, int n) {
    return ov_AcGroup_getNthChild(group, type, n);
}
int ov_Group_getNumChildren(const ov_GroupId* group, const TCHAR* type) {
    return ov_AcGroup_getNumChildren(group, type);
}
int ov_Group_makeChild(const ov_GroupId* child, const ov_GroupId* parent, int alone) {
    return ov_AcGroup_makeChild(child, parent, alone);
}
int ov_Group_makeRootGroup(const ov_GroupId* group, int alone) {
    return ov_AcGroup_makeRootGroup(group, alone);
}
int ov_Group_purge(void) {
    return ov_AcGroup_purge();
}
int ov_Group_purgeAllEmptyGroups(void) {
    return ov_AcGroup_purgeAllEmptyGroups();
}
