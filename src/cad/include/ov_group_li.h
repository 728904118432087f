/* ov_group_li.h - Lisp-callable forms of the public group interface (ov_group.h). No module
 * of the system defines them as Lisp functions; a module that wants them defines each under
 * its export name less "_li".
 *
 * Arguments, read in order ([x] optional): G a group as the entity name of its group object;
 * E an entity name or handle text; S a selection set (wrapped for the call only); T a type
 * text of at most 256 characters; N a group or sub-group name of at most 32; H a handle
 * text; D a drawing identifier as Lisp carries it (ov_cadobjid.h); F a flag, 1 when given
 * and not nil. A refused or missing required argument answers the failure answer (nil, 0,
 * or T for isNull) without calling the interface; only beginGetNext and getFromPersistObjId
 * also queue error 12 of the general group and trace the refusal. A group answered is the
 * entity name of its group object; an answered selection set stays alive for Lisp.
 *
 *   add G E [N]; addSelSet G S [N]; createSubGroup G S N              -> T / nil
 *   createFromSelSet [T] [N name] [N sub] [E master] [S] [G parent]   -> group / nil
 *   begin -> marker entity / nil;  end [E marker] [T] [N] [N] [E] [G] -> group / nil
 *   delete G [F master] [F members]; deleteAll G [T] [F] [F]          -> integer
 *   deleteByName N [F] [F]; deleteMembers G [T] [N] [F children]       -> T / nil
 *   beginGetNext [D] -> T / nil;  getNext [T] [F restart], getCurr [T] -> (group erased) / nil
 *   endGetNext, updateNames (renames nothing)                          -> no value
 *   getId N -> group / nil;  isValidByName N                           -> T / nil
 *   getFromMember E [x], getFromEntityName E [x] (to root when x is given and not nil),
 *   getFromPersistObjId H [D] [x] (to root unless x is given)          -> group / nil
 *   getMasterFromMember E, getMasterObject G -> entity / nil; getMasterHandle G -> text / nil
 *   setMasterObject G E -> T / nil
 *   getMemberList, getMemberSelSet G [T] [N] [F no children] [F with master]
 *                                                  -> list of entities / selection set / nil
 *   setVisibility G [T] [N] [F] [F] [F visible]                        -> T / nil
 *   getName, getType, getDrawingName G -> text / nil; getQualifiedName G -> (drawing name)
 *   getParentGroup, getRootGroup G; getNthChild G [T] [n]              -> group / nil
 *   getNumChildren G [T]                                               -> integer
 *   makeChild G G [F alone]; makeRootGroup G [F]; isAChildOf G G [F direct];
 *   isAMember E; isAMemberOf E G [F direct]; isARootGroup, isErased, isSelectable, isValid G;
 *   isTypeOf G [T]; isNull G (T also when refused); isEqual G G (the names compared);
 *   setSelectable G [F query only] [F selectable]                      -> T / nil
 *   removeMember G E, removeMemberFromGroup E -> -1 when the group went with its last
 *   member, T when removed, else nil;  purge, purgeAllEmptyGroups      -> T / nil */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

OV_TLC_API int ov_Group_add_li(void);
OV_TLC_API int ov_Group_addSelSet_li(void);
OV_TLC_API int ov_Group_createSubGroup_li(void);
OV_TLC_API int ov_Group_createFromSelSet_li(void);
OV_TLC_API int ov_Group_begin_li(void);
OV_TLC_API int ov_Group_end_li(void);
OV_TLC_API int ov_Group_delete_li(void);
OV_TLC_API int ov_Group_deleteAll_li(void);
OV_TLC_API int ov_Group_deleteByName_li(void);
OV_TLC_API int ov_Group_deleteMembers_li(void);
OV_TLC_API int ov_Group_beginGetNext_li(void);
OV_TLC_API int ov_Group_getNext_li(void);
OV_TLC_API int ov_Group_getCurr_li(void);
OV_TLC_API int ov_Group_endGetNext_li(void);
OV_TLC_API int ov_Group_getId_li(void);
OV_TLC_API int ov_Group_isValidByName_li(void);
OV_TLC_API int ov_Group_getFromMember_li(void);
OV_TLC_API int ov_Group_getFromEntityName_li(void);
OV_TLC_API int ov_Group_getFromPersistObjId_li(void);
OV_TLC_API int ov_Group_getMasterFromMember_li(void);
OV_TLC_API int ov_Group_getMasterObject_li(void);
OV_TLC_API int ov_Group_getMasterHandle_li(void);
OV_TLC_API int ov_Group_setMasterObject_li(void);
OV_TLC_API int ov_Group_getMemberList_li(void);
OV_TLC_API int ov_Group_getMemberSelSet_li(void);
OV_TLC_API int ov_Group_setVisibility_li(void);
OV_TLC_API int ov_Group_getName_li(void);
OV_TLC_API int ov_Group_getType_li(void);
OV_TLC_API int ov_Group_getDrawingName_li(void);
OV_TLC_API int ov_Group_getQualifiedName_li(void);
OV_TLC_API int ov_Group_getParentGroup_li(void);
OV_TLC_API int ov_Group_getRootGroup_li(void);
OV_TLC_API int ov_Group_getNthChild_li(void);
OV_TLC_API int ov_Group_getNumChildren_li(void);
OV_TLC_API int ov_Group_makeChild_li(void);
OV_TLC_API int ov_Group_makeRootGroup_li(void);
OV_TLC_API int ov_Group_isAChildOf_li(void);
OV_TLC_API int ov_Group_isAMember_li(void);
OV_TLC_API int ov_Group_isAMemberOf_li(void);
OV_TLC_API int ov_Group_isARootGroup_li(void);
OV_TLC_API int ov_Group_isErased_li(void);
OV_TLC_API int ov_Group_isSelectable_li(void);
OV_TLC_API int ov_Group_isValid_li(void);
OV_TLC_API int ov_Group_isTypeOf_li(void);
OV_TLC_API int ov_Group_isNull_li(void);
OV_TLC_API int ov_Group_isEqual_li(void);
OV_TLC_API int ov_Group_setSelectable_li(void);
OV_TLC_API int ov_Group_removeMember_li(void);
OV_TLC_API int ov_Group_removeMemberFromGroup_li(void);
OV_TLC_API int ov_Group_purge_li(void);
OV_TLC_API int ov_Group_purgeAllEmptyGroups_li(void);
OV_TLC_API int ov_Group_updateNames_li(void);

#ifdef __cplusplus
}
#endif
