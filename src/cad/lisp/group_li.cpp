/* group_li.cpp - Lisp-callable forms of the public group interface (ov_group_li.h). */
#include "ov_group_li.h"

#include "lisp_args.h"
#include "ov_mem.h"
#include "ov_rb.h"

using ovcad::answerForm;
using ovcad::answerGroup;
using ovcad::answerInt;
using ovcad::answerNil;
using ovcad::answerObject;
using ovcad::answerTest;
using ovcad::answerText;
using ovcad::FormValues;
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
    // Three cases: done 1 with the group erased answers -1, done 1 without it answers T, and
    // anything else answers nil through answerTest.
    if (done == 1 && groupErased)
        return answerInt(-1);
    return answerTest(done);
}

/* (group-name erased) of a walk, or nil. */
int answerWalk(ov_GroupId* group, int erased) {
    if (ov_Group_isNull(group)) {
        // Even a null identifier is destroyed before nil is answered, because the walk hands it
        // over to this function.
        ov_Group_destroyId(group);
        return answerNil();
    }
    resbuf* chain = nullptr;
    // The answer is a two-element list: the group's entity name, then T or nil for erased. The
    // chain is released once it has been answered.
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
    // A refused read and a null identifier both answer nil without calling the query.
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
    // The buffer starts empty and its room is passed to the query. Only a query answer of exactly
    // 1 gives the text.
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
    // The copy is deleted, not the identifier the reader owns. The reader frees its own
    // identifier, and the deletion may free the one it is given.
    ov_GroupId* target = ov_Group_dupId(group);
    if (!target)
        return 0;
    // Whether the deletion takes the copy over is decided before the call. After the deletion, a
    // copy it freed can no longer be queried.
    bool takenOver = ov_Group_isValid(target) && ov_Group_isTypeOf(target, type);
    int result = tree ? ov_Group_deleteAll(target, type, withMaster, withMembers)
                      : ov_Group_delete(target, withMaster, withMembers);
    if (!takenOver)
        ov_Group_destroyId(target);
    return result;
}

/* The member selection arguments: the group, [type] [sub-group] [no children] [include
 * master]. */
const char* const kMemberSelection = "GTNFF";

/* The answer of the counting deletions and queries refused their arguments. */
int answerNoCount() {
    return answerInt(0);
}

} // namespace

int ov_Group_add_li(void) {
    // G, E and N fill group[0], entity[0] and text[0] in that order, and answerNil is the answer
    // when the arguments are refused.
    return answerForm("GEN", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_add(v.group[0], v.entity[0], v.text[0]));
    });
}

int ov_Group_addSelSet_li(void) {
    return answerForm("GSN", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_addSelSet(v.group[0], v.set, v.text[0]));
    });
}

int ov_Group_createSubGroup_li(void) {
    return answerForm("GSn", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_createSubGroup(v.group[0], v.set, v.text[0]));
    });
}

int ov_Group_createFromSelSet_li(void) {
    // The three texts come from T, N and N in order. entity[0], set and group[0] come from e, s
    // and g.
    return answerForm("TNNesg", answerNil, [](const FormValues& v) {
        return answerGroup(ov_Group_createFromSelSet(v.text[0], v.text[1], v.text[2], v.entity[0],
                                                     v.set, v.group[0]));
    });
}

int ov_Group_begin_li(void) {
    ov_CADSelSetMarker* marker = ov_Group_begin();
    if (!marker)
        return answerNil();
    // The marker's entity is answered first, and only then is the marker destroyed.
    acedRetName(marker->entity, RTENAME);
    ov_CADSelSet_destroyMarker(marker);
    return kAnswered;
}

int ov_Group_end_li(void) {
    return answerForm("eTNNeg", answerNil, [](const FormValues& v) {
        ov_CADSelSetMarker* record =
            static_cast<ov_CADSelSetMarker*>(ov_Calloc(1, sizeof(ov_CADSelSetMarker)));
        if (!record)
            return answerNil();
        if (v.entity[0]) {
            record->entity[0] = v.entity[0]->entityName[0];
            record->entity[1] = v.entity[0]->entityName[1];
        }
        // The end frees the marker record.
        return answerGroup(
            ov_Group_end(record, v.text[0], v.text[1], v.text[2], v.entity[1], v.group[0]));
    });
}

int ov_Group_delete_li(void) {
    // A refused reading answers 0, and a done deletion answers the count from deleteCopy. The copy
    // keeps the reader's identifier from being freed twice.
    return answerForm("GFF", answerNoCount, [](const FormValues& v) {
        return answerInt(deleteCopy(v.group[0], false, nullptr, v.flag[0], v.flag[1]));
    });
}

int ov_Group_deleteAll_li(void) {
    return answerForm("GTFF", answerNoCount, [](const FormValues& v) {
        return answerInt(deleteCopy(v.group[0], true, v.text[0], v.flag[0], v.flag[1]));
    });
}

int ov_Group_deleteByName_li(void) {
    return answerForm("nFF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_deleteByName(v.text[0], v.flag[0], v.flag[1]));
    });
}

int ov_Group_deleteMembers_li(void) {
    return answerForm("GTNF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_deleteMembers(v.group[0], v.text[0], v.text[1], v.flag[0]));
    });
}

int ov_Group_beginGetNext_li(void) {
    return answerForm(
        "D",
        [] {
            // A drawing that does not read queues error 12 and traces the form's name before
            // answering nil.
            return ovcad::answerRefused(_T("ov_Group_beginGetNext_li"),
                                        _T("Invalid drawing id parameter."));
        },
        [](const FormValues& v) { return answerTest(ov_Group_beginGetNext(v.drawing)); });
}

int ov_Group_getNext_li(void) {
    return answerForm("TF", answerNil, [](const FormValues& v) {
        int erased = 0;
        // The walk sets erased, and answerWalk takes over the group identifier it returns.
        ov_GroupId* group = ov_Group_getNext(&erased, v.text[0], v.flag[0]);
        return answerWalk(group, erased);
    });
}

int ov_Group_getCurr_li(void) {
    return answerForm("T", answerNil, [](const FormValues& v) {
        int erased = 0;
        ov_GroupId* group = ov_Group_getCurr(&erased, v.text[0]);
        return answerWalk(group, erased);
    });
}

int ov_Group_endGetNext_li(void) {
    ov_Group_endGetNext();
    acedRetVoid();
    return kAnswered;
}

int ov_Group_getId_li(void) {
    return answerForm("n", answerNil,
                      [](const FormValues& v) { return answerGroup(ov_Group_getId(v.text[0])); });
}

int ov_Group_isValidByName_li(void) {
    return answerForm("n", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_isValidByName(v.text[0]) ? 1 : 0);
    });
}

int ov_Group_getFromMember_li(void) {
    return answerForm("ER", answerNil, [](const FormValues& v) {
        return answerGroup(ov_Group_getFromMember(v.entity[0], v.flag[0]));
    });
}

int ov_Group_getFromEntityName_li(void) {
    return answerForm("ER", answerNil, [](const FormValues& v) {
        // E is required, so entity[0] is not null by the time this lambda runs.
        return answerGroup(ov_Group_getFromEntityName(v.entity[0]->entityName, v.flag[0]));
    });
}

int ov_Group_getFromPersistObjId_li(void) {
    LispArgs args;
    // The handle is required and may be any length. The drawing is optional.
    const TCHAR* handle = args.takeText(static_cast<size_t>(-1), false);
    ov_CADDwgId* drawing = args.takeDrawing();
    // The flag is inverted. Giving it, as in (form "1A" dwg T), passes 0, and leaving it out
    // passes 1.
    int toRoot = args.takeFlag() ? 0 : 1;
    if (!args.ok())
        return ovcad::answerRefused(_T("ov_Group_getFromPersistObjId_li"),
                                    _T("Invalid or missing parameters."));
    return answerGroup(ov_Group_getFromPersistObjId(handle, drawing, toRoot));
}

int ov_Group_getMasterFromMember_li(void) {
    return answerForm("E", answerNil, [](const FormValues& v) {
        return answerObject(ov_Group_getMasterFromMember(v.entity[0]));
    });
}

int ov_Group_getMasterObject_li(void) {
    return answerForm("G", answerNil, [](const FormValues& v) {
        return answerObject(ov_Group_getMasterObject(v.group[0]));
    });
}

int ov_Group_getMasterHandle_li(void) {
    return answerGroupText(ov_Group_getMasterHandle);
}

int ov_Group_setMasterObject_li(void) {
    return answerForm("GE", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_setMasterObject(v.group[0], v.entity[0]));
    });
}

int ov_Group_getMemberList_li(void) {
    return answerForm(kMemberSelection, answerNil, [](const FormValues& v) {
        ov_CADObjIdList* members =
            ov_Group_getMemberList(v.group[0], v.text[0], v.text[1], v.flag[0], v.flag[1]);
        resbuf* chain = nullptr;
        resbuf* last = nullptr;
        // Members are added to the end of the list through last, so the answer keeps the order of
        // the member list.
        for (ov_LnkNode* node = members ? members->first : nullptr; node; node = node->next) {
            const ov_CADObjId* member = static_cast<const ov_CADObjId*>(node->element);
            resbuf* name = acutNewRb(RTENAME);
            name->resval.rlname[0] = member->entityName[0];
            name->resval.rlname[1] = member->entityName[1];
            (last ? last->rbnext : chain) = name;
            last = name;
        }
        // The member list is destroyed before answering. When it has no members, or none came
        // back, the form answers nil.
        ov_CADObjIdList_destroy(members);
        if (!chain)
            return answerNil();
        acedRetList(chain);
        acutRelRb(chain);
        return kAnswered;
    });
}

int ov_Group_getMemberSelSet_li(void) {
    return answerForm(kMemberSelection, answerNil, [](const FormValues& v) {
        ov_CADSelSet* set =
            ov_Group_getMemberSelSet(v.group[0], v.text[0], v.text[1], v.flag[0], v.flag[1]);
        if (!set)
            return answerNil();
        // The host set stays alive for Lisp; only the wrapper goes.
        acedRetName(set->name, RTPICKS);
        // Only the wrapper is freed; the named host set itself is left alone.
        ov_Free(set);
        return kAnswered;
    });
}

int ov_Group_setVisibility_li(void) {
    return answerForm("GTNFFF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_setVisibility(v.group[0], v.text[0], v.text[1], v.flag[0],
                                                 v.flag[1], v.flag[2]));
    });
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
    return answerForm("G", answerNil, [](const FormValues& v) {
        TCHAR drawing[kAnswerRoom] = {0};
        TCHAR name[kAnswerRoom] = {0};
        // Anything but 1 answers nil. Otherwise the answer is the list (drawing name).
        if (ov_Group_getQualifiedName(drawing, kAnswerRoom, name, kAnswerRoom, v.group[0]) != 1)
            return answerNil();
        resbuf* chain = nullptr;
        ov_Rb_addStrToList(&chain, drawing);
        ov_Rb_addStrToList(&chain, name);
        ov_Rb_returnList(chain);
        return kAnswered;
    });
}

int ov_Group_getParentGroup_li(void) {
    return answerGroupOfGroup(ov_Group_getParentGroup);
}
int ov_Group_getRootGroup_li(void) {
    return answerGroupOfGroup(ov_Group_getRootGroup);
}

int ov_Group_getNthChild_li(void) {
    return answerForm("GTI", answerNil, [](const FormValues& v) {
        return answerGroup(ov_Group_getNthChild(v.group[0], v.text[0], v.number));
    });
}

int ov_Group_getNumChildren_li(void) {
    return answerForm("GT", answerNoCount, [](const FormValues& v) {
        return answerInt(ov_Group_getNumChildren(v.group[0], v.text[0]));
    });
}

int ov_Group_makeChild_li(void) {
    return answerForm("GGF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_makeChild(v.group[0], v.group[1], v.flag[0]));
    });
}

int ov_Group_makeRootGroup_li(void) {
    return answerForm("GF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_makeRootGroup(v.group[0], v.flag[0]));
    });
}

int ov_Group_isAChildOf_li(void) {
    return answerForm("GGF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_isAChildOf(v.group[0], v.group[1], v.flag[0]) ? 1 : 0);
    });
}

int ov_Group_isAMember_li(void) {
    return answerForm("E", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_isAMember(v.entity[0]) ? 1 : 0);
    });
}

int ov_Group_isAMemberOf_li(void) {
    return answerForm("EGF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_isAMemberOf(v.entity[0], v.group[0], v.flag[0]) ? 1 : 0);
    });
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
    return answerForm("GT", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_isTypeOf(v.group[0], v.text[0]) ? 1 : 0);
    });
}

int ov_Group_isNull_li(void) {
    LispArgs args;
    const ov_GroupId* group = args.takeGroup();
    // This form answers T not only for a null group but also when the argument is refused, such as
    // a non-group argument.
    return answerTest(!args.ok() || ov_Group_isNull(group) ? 1 : 0);
}

int ov_Group_isEqual_li(void) {
    LispArgs args;
    const ov_GroupId* first = args.takeGroup();
    const ov_GroupId* second = args.takeGroup();
    // Both groups are required, and takeGroup refuses a null identifier. So when the reading is
    // ok, both pointers are usable.
    if (!args.ok())
        return answerNil();
    // Two groups are equal when both parts of their entity names match.
    return answerTest(first->entityName[0] == second->entityName[0] &&
                              first->entityName[1] == second->entityName[1]
                          ? 1
                          : 0);
}

int ov_Group_setSelectable_li(void) {
    return answerForm("GFF", answerNil, [](const FormValues& v) {
        return answerTest(ov_Group_setSelectable(v.group[0], v.flag[0], v.flag[1]));
    });
}

int ov_Group_removeMember_li(void) {
    return answerForm("GE", answerNil, [](const FormValues& v) {
        int erased = 0;
        // The removal sets erased when the group object went with its last member.
        int done = ov_Group_removeMember(&erased, v.group[0], v.entity[0]);
        return answerRemoved(done, erased);
    });
}

int ov_Group_removeMemberFromGroup_li(void) {
    return answerForm("E", answerNil, [](const FormValues& v) {
        int erased = 0;
        int done = ov_Group_removeMemberFromGroup(&erased, v.entity[0]);
        return answerRemoved(done, erased);
    });
}

int ov_Group_purge_li(void) {
    return answerCall(ov_Group_purge);
}
int ov_Group_purgeAllEmptyGroups_li(void) {
    return answerCall(ov_Group_purgeAllEmptyGroups);
}

int ov_Group_updateNames_li(void) {
    // The mapping returned by ov_Group_updateNames is destroyed at once, and the form answers
    // nothing.
    ov_GroupNameMapping_destroy(ov_Group_updateNames(nullptr));
    acedRetVoid();
    return kAnswered;
}
