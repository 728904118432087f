/* group_li.cpp - Lisp-callable forms of the public group interface (ov_group_li.h). */
#include "ov_group_li.h"

#include "lisp_args.h"
#include "lisp_args.h"
#include "ov_mem.h"
#include "ov_rb.h"

using ovcad::answerGroup;
using ovcad::answerInt;
using ovcad::answerNil;
using ovcad::answerObject;
using ovcad::answerTest;
using ovcad::answerText;
using ovcad::kAnswered;
using ovcad::kGroupNameMax;
using ovcad::kGroupTypeMax;
using ovcad::LispArgs;

namespace {

/* The room for a name, type, handle or drawing name a form answers. */
const size_t kAnswerRoom = 512;

/* The answer of the member-removal forms: -1 when the group object went with its last
 * member, T when removed otherwise, else nil. */
int answerRemoved(int done, int groupErased) {
    if (done == 1 && groupErased)
        return answerInt(-1);
    return answerTest(done);
}

/* (group-name erased) of a walk, or nil. */
int answerWalk(ov_GroupId* group, int erased) {
    if (ov_Group_isNull(group)) {
        ov_Group_destroyId(group);
        return answerNil();
    }
    resbuf* chain = nullptr;
    resbuf* name = acutNewRb(RTENAME);
    name->resval.rlname[0] = group->entityName[0];
    name->resval.rlname[1] = group->entityName[1];
    chain = name;
    name->rbnext = acutNewRb(erased ? RTT : RTNIL);
    ov_Group_destroyId(group);
    acedRetList(chain);
    acutRelRb(chain);
    return kAnswered;
}

/* A group query of one group answered T or nil. */
int answerGroupTest(int (*query)(const ov_GroupId*)) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(query(group) ? 1 : 0);
}

/* A group query of one group answered with a group, or nil. */
int answerGroupOfGroup(ov_GroupId* (*query)(const ov_GroupId*)) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerGroup(query(group));
}

/* A group query of one group answered with a text, or nil. */
int answerGroupText(int (*query)(TCHAR*, size_t, const ov_GroupId*)) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    TCHAR text[kAnswerRoom] = {0};
    return answerText(query(text, kAnswerRoom, group), text);
}

/* A call of the interface without arguments answered T when it answers 1. */
int answerCall(int (*call)(void)) {
    return answerTest(call() == 1 ? 1 : 0);
}

/* Deletes a copy of the group: with its tree (ov_Group_deleteAll; a null type takes every
 * child) or alone (ov_Group_delete). The deletions free the identifier of a valid group of
 * the type they are given; the copy is freed here only when they leave it. Answers the
 * deletion's answer, 0 when no copy could be made. */
int deleteCopy(const ov_GroupId* group, bool tree, const TCHAR* type, int withMaster,
               int withMembers) {
    ov_GroupId* target = ov_Group_dupId(group);
    if (!target)
        return 0;
    bool takenOver = ov_Group_isValid(target) && ov_Group_isTypeOf(target, type);
    int result = tree ? ov_Group_deleteAll(target, type, withMaster, withMembers)
                      : ov_Group_delete(target, withMaster, withMembers);
    if (!takenOver)
        ov_Group_destroyId(target);
    return result;
}

/* The member selection arguments after the group: [type] [sub-group] [no children]
 * [include master]. */
struct MemberSelection {
    const ov_GroupId* group;
    const TCHAR* type;
    const TCHAR* subGroup;
    int noChildren;
    int includeMaster;
};

bool takeSelection(LispArgs& args, MemberSelection& out) {
    out.group = args.takeGroup();
    out.type = args.takeCutText(kGroupTypeMax);
    out.subGroup = args.takeCutText(kGroupNameMax);
    out.noChildren = args.takeFlag();
    out.includeMaster = args.takeFlag();
    return args.ok() && !ov_Group_isNull(out.group);
}

} // namespace

int ov_Group_add_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const ov_CADObjId* object = args.takeEntity();
    const TCHAR* subGroup = args.takeCutText(kGroupNameMax);
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_add(group, object, subGroup));
}

int ov_Group_addSelSet_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const ov_CADSelSet* set = args.takeSelSet();
    const TCHAR* subGroup = args.takeCutText(kGroupNameMax);
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_addSelSet(group, set, subGroup));
}

int ov_Group_createSubGroup_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const ov_CADSelSet* set = args.takeSelSet();
    const TCHAR* subGroup = args.takeCutText(kGroupNameMax, false);
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_createSubGroup(group, set, subGroup));
}

int ov_Group_createFromSelSet_li(void) {
    LispArgs args;
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    const TCHAR* name = args.takeCutText(kGroupNameMax);
    const TCHAR* subGroup = args.takeCutText(kGroupNameMax);
    const ov_CADObjId* master = args.takeEntity(true);
    const ov_CADSelSet* set = args.takeSelSet(true);
    const ov_GroupId* parent = args.takeGroup(true);
    if (!args.ok())
        return answerNil();
    return answerGroup(ov_Group_createFromSelSet(type, name, subGroup, master, set, parent));
}

int ov_Group_begin_li(void) {
    ov_CADSelSetMarker* marker = ov_Group_begin();
    if (!marker)
        return answerNil();
    acedRetName(marker->entity, RTENAME);
    ov_CADSelSet_destroyMarker(marker);
    return kAnswered;
}

int ov_Group_end_li(void) {
    LispArgs args;
    const ov_CADObjId* marker = args.takeEntity(true);
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    const TCHAR* name = args.takeCutText(kGroupNameMax);
    const TCHAR* subGroup = args.takeCutText(kGroupNameMax);
    const ov_CADObjId* master = args.takeEntity(true);
    const ov_GroupId* parent = args.takeGroup(true);
    if (!args.ok())
        return answerNil();
    ov_CADSelSetMarker* record =
        static_cast<ov_CADSelSetMarker*>(ov_Calloc(1, sizeof(ov_CADSelSetMarker)));
    if (!record)
        return answerNil();
    if (marker) {
        record->entity[0] = marker->entityName[0];
        record->entity[1] = marker->entityName[1];
    }
    // The end frees the marker record.
    return answerGroup(ov_Group_end(record, type, name, subGroup, master, parent));
}

int ov_Group_delete_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    int withMaster = args.takeFlag();
    int withMembers = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(group))
        return answerInt(0);
    return answerInt(deleteCopy(group, false, nullptr, withMaster, withMembers));
}

int ov_Group_deleteAll_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    int withMaster = args.takeFlag();
    int withMembers = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(group))
        return answerInt(0);
    return answerInt(deleteCopy(group, true, type, withMaster, withMembers));
}

int ov_Group_deleteByName_li(void) {
    LispArgs args;
    const TCHAR* name = args.takeCutText(kGroupNameMax, false);
    int withMaster = args.takeFlag();
    int withMembers = args.takeFlag();
    if (!args.ok())
        return answerNil();
    return answerTest(ov_Group_deleteByName(name, withMaster, withMembers));
}

int ov_Group_deleteMembers_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    const TCHAR* subGroup = args.takeCutText(kGroupNameMax);
    int withChildren = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_deleteMembers(group, type, subGroup, withChildren));
}

int ov_Group_beginGetNext_li(void) {
    LispArgs args;
    ov_CADDwgId* drawing = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerRefused(_T("ov_Group_beginGetNext_li"),
                                    _T("Invalid drawing id parameter."));
    return answerTest(ov_Group_beginGetNext(drawing));
}

int ov_Group_getNext_li(void) {
    LispArgs args;
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    int restart = args.takeFlag();
    if (!args.ok())
        return answerNil();
    int erased = 0;
    ov_GroupId* group = ov_Group_getNext(&erased, type, restart);
    return answerWalk(group, erased);
}

int ov_Group_getCurr_li(void) {
    LispArgs args;
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    if (!args.ok())
        return answerNil();
    int erased = 0;
    ov_GroupId* group = ov_Group_getCurr(&erased, type);
    return answerWalk(group, erased);
}

int ov_Group_endGetNext_li(void) {
    ov_Group_endGetNext();
    acedRetVoid();
    return kAnswered;
}

int ov_Group_getId_li(void) {
    LispArgs args;
    const TCHAR* name = args.takeCutText(kGroupNameMax, false);
    if (!args.ok())
        return answerNil();
    return answerGroup(ov_Group_getId(name));
}

int ov_Group_isValidByName_li(void) {
    LispArgs args;
    const TCHAR* name = args.takeCutText(kGroupNameMax, false);
    if (!args.ok())
        return answerNil();
    return answerTest(ov_Group_isValidByName(name) ? 1 : 0);
}

int ov_Group_getFromMember_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    int toRoot = args.nextGiven();
    if (!args.ok())
        return answerNil();
    return answerGroup(ov_Group_getFromMember(object, toRoot));
}

int ov_Group_getFromEntityName_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    int toRoot = args.nextGiven();
    if (!args.ok())
        return answerNil();
    return answerGroup(ov_Group_getFromEntityName(object->entityName, toRoot));
}

int ov_Group_getFromPersistObjId_li(void) {
    LispArgs args;
    const TCHAR* handle = args.takeText(static_cast<size_t>(-1), false);
    ov_CADDwgId* drawing = args.takeDrawing();
    int toRoot = args.takeFlag() ? 0 : 1;
    if (!args.ok())
        return ovcad::answerRefused(_T("ov_Group_getFromPersistObjId_li"),
                                    _T("Invalid or missing parameters."));
    return answerGroup(ov_Group_getFromPersistObjId(handle, drawing, toRoot));
}

int ov_Group_getMasterFromMember_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return answerNil();
    return answerObject(ov_Group_getMasterFromMember(object));
}

int ov_Group_getMasterObject_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerObject(ov_Group_getMasterObject(group));
}

int ov_Group_getMasterHandle_li(void) {
    return answerGroupText(ov_Group_getMasterHandle);
}

int ov_Group_setMasterObject_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const ov_CADObjId* master = args.takeEntity();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_setMasterObject(group, master));
}

int ov_Group_getMemberList_li(void) {
    LispArgs args;
    MemberSelection selection;
    if (!takeSelection(args, selection))
        return answerNil();
    ov_CADObjIdList* members =
        ov_Group_getMemberList(selection.group, selection.type, selection.subGroup,
                               selection.noChildren, selection.includeMaster);
    resbuf* chain = nullptr;
    resbuf* last = nullptr;
    for (ov_LnkNode* node = members ? members->first : nullptr; node; node = node->next) {
        const ov_CADObjId* member = static_cast<const ov_CADObjId*>(node->element);
        resbuf* name = acutNewRb(RTENAME);
        name->resval.rlname[0] = member->entityName[0];
        name->resval.rlname[1] = member->entityName[1];
        (last ? last->rbnext : chain) = name;
        last = name;
    }
    ov_CADObjIdList_destroy(members);
    if (!chain)
        return answerNil();
    acedRetList(chain);
    acutRelRb(chain);
    return kAnswered;
}

int ov_Group_getMemberSelSet_li(void) {
    LispArgs args;
    MemberSelection selection;
    if (!takeSelection(args, selection))
        return answerNil();
    ov_CADSelSet* set =
        ov_Group_getMemberSelSet(selection.group, selection.type, selection.subGroup,
                                 selection.noChildren, selection.includeMaster);
    if (!set)
        return answerNil();
    // The host set stays alive for Lisp; only the wrapper goes.
    acedRetName(set->name, RTPICKS);
    ov_Free(set);
    return kAnswered;
}

int ov_Group_setVisibility_li(void) {
    LispArgs args;
    MemberSelection selection;
    bool taken = takeSelection(args, selection);
    int visible = args.takeFlag();
    if (!taken || !args.ok())
        return answerNil();
    return answerTest(ov_Group_setVisibility(selection.group, selection.type, selection.subGroup,
                                             selection.noChildren, selection.includeMaster,
                                             visible));
}

int ov_Group_getName_li(void) {
    return answerGroupText(ov_Group_getName);
}
int ov_Group_getType_li(void) {
    return answerGroupText(ov_Group_getType);
}
int ov_Group_getDrawingName_li(void) {
    return answerGroupText(ov_Group_getDrawingName);
}

int ov_Group_getQualifiedName_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    TCHAR drawing[kAnswerRoom] = {0};
    TCHAR name[kAnswerRoom] = {0};
    if (ov_Group_getQualifiedName(drawing, kAnswerRoom, name, kAnswerRoom, group) != 1)
        return answerNil();
    resbuf* chain = nullptr;
    ov_Rb_addStrToList(&chain, drawing);
    ov_Rb_addStrToList(&chain, name);
    ov_Rb_returnList(chain);
    return kAnswered;
}

int ov_Group_getParentGroup_li(void) {
    return answerGroupOfGroup(ov_Group_getParentGroup);
}
int ov_Group_getRootGroup_li(void) {
    return answerGroupOfGroup(ov_Group_getRootGroup);
}

int ov_Group_getNthChild_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    int n = args.takeInt(0);
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerGroup(ov_Group_getNthChild(group, type, n));
}

int ov_Group_getNumChildren_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    if (!args.ok() || ov_Group_isNull(group))
        return answerInt(0);
    return answerInt(ov_Group_getNumChildren(group, type));
}

int ov_Group_makeChild_li(void) {
    LispArgs args;
    const ov_GroupId* child = args.takeGroup();
    const ov_GroupId* parent = args.takeGroup();
    int alone = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(child) || ov_Group_isNull(parent))
        return answerNil();
    return answerTest(ov_Group_makeChild(child, parent, alone));
}

int ov_Group_makeRootGroup_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    int alone = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_makeRootGroup(group, alone));
}

int ov_Group_isAChildOf_li(void) {
    LispArgs args;
    const ov_GroupId* child = args.takeGroup();
    const ov_GroupId* parent = args.takeGroup();
    int directOnly = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(child) || ov_Group_isNull(parent))
        return answerNil();
    return answerTest(ov_Group_isAChildOf(child, parent, directOnly) ? 1 : 0);
}

int ov_Group_isAMember_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return answerNil();
    return answerTest(ov_Group_isAMember(object) ? 1 : 0);
}

int ov_Group_isAMemberOf_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    const ov_GroupId* group = args.takeGroup();
    int directOnly = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_isAMemberOf(object, group, directOnly) ? 1 : 0);
}

int ov_Group_isARootGroup_li(void) {
    return answerGroupTest(ov_Group_isARootGroup);
}
int ov_Group_isErased_li(void) {
    return answerGroupTest(ov_Group_isErased);
}
int ov_Group_isSelectable_li(void) {
    return answerGroupTest(ov_Group_isSelectable);
}
int ov_Group_isValid_li(void) {
    return answerGroupTest(ov_Group_isValid);
}

int ov_Group_isTypeOf_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const TCHAR* type = args.takeCutText(kGroupTypeMax);
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_isTypeOf(group, type) ? 1 : 0);
}

int ov_Group_isNull_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    return answerTest(!args.ok() || ov_Group_isNull(group) ? 1 : 0);
}

int ov_Group_isEqual_li(void) {
    LispArgs args;
    const ov_GroupId* first = args.takeGroup();
    const ov_GroupId* second = args.takeGroup();
    if (!args.ok())
        return answerNil();
    return answerTest(first->entityName[0] == second->entityName[0] &&
                              first->entityName[1] == second->entityName[1]
                          ? 1
                          : 0);
}

int ov_Group_setSelectable_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    int queryOnly = args.takeFlag();
    int selectable = args.takeFlag();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    return answerTest(ov_Group_setSelectable(group, queryOnly, selectable));
}

int ov_Group_removeMember_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok() || ov_Group_isNull(group))
        return answerNil();
    int erased = 0;
    int done = ov_Group_removeMember(&erased, group, object);
    return answerRemoved(done, erased);
}

int ov_Group_removeMemberFromGroup_li(void) {
    LispArgs args;
    const ov_CADObjId* object = args.takeEntity();
    if (!args.ok())
        return answerNil();
    int erased = 0;
    int done = ov_Group_removeMemberFromGroup(&erased, object);
    return answerRemoved(done, erased);
}

int ov_Group_purge_li(void) {
    return answerCall(ov_Group_purge);
}
int ov_Group_purgeAllEmptyGroups_li(void) {
    return answerCall(ov_Group_purgeAllEmptyGroups);
}

int ov_Group_updateNames_li(void) {
    ov_GroupNameMapping_destroy(ov_Group_updateNames(nullptr));
    acedRetVoid();
    return kAnswered;
}
