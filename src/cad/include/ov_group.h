/* ov_group.h - plant groups: the group record, group identifiers, group names and types,
 * the references between groups, sub-groups, the purges and the group tree.
 *
 * A plant group is a host group object (key: the group name, description: the group type,
 * "*" for none) plus extended data of the application "OV_GRP" in the field-list layout of
 * ov_xdata.h on the group object, its master entity (the first member) and every other
 * member:
 *   group object  GN name, GT type, MN master handle (C), PR parent, CH children (one value
 *                 each), CN container group, OL old name
 *   master        MT "MS", GN, and copies of PR, CH and CN
 *   other members MT "MM", MN master handle (H)
 * Groups refer to each other by name. Sub-groups live in the application "OV_SUBGRP": a
 * member carries one empty text field named after its sub-group, the master one handle field
 * per sub-group listing its members' handles.
 *
 * Every reader that fills a caller's text buffer takes the buffer's size in characters
 * (terminator included) and never writes beyond it. Failures queue a row of
 * ov_ErrorGroupGroup or ov_ErrorGroupGeneral (ov_error.h) where a function says so. Results
 * are 1 for success and 0 for failure unless a function says otherwise. Operations trace
 * under OV_DIAG_GROUP. Host main thread only; every operation opens the host objects it
 * needs and closes them before it returns. */
#pragma once

#include <stddef.h>

#include "db_ids.h"
#include "ov_cadobjid.h"
#include "ov_error.h"
#include "ov_fld.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

class AcDbObject;
class AcDbGroup;

/* The record's application and its fields. */
#define OV_GROUP_APP _T("OV_GRP")
#define OV_SUBGROUP_APP _T("OV_SUBGRP")
#define OV_GROUP_FLD_NAME _T("GN")
#define OV_GROUP_FLD_TYPE _T("GT")
#define OV_GROUP_FLD_MASTER _T("MN")
#define OV_GROUP_FLD_ROLE _T("MT")
#define OV_GROUP_FLD_PARENT _T("PR")
#define OV_GROUP_FLD_CHILDREN _T("CH")
#define OV_GROUP_FLD_CONTAINER _T("CN")
#define OV_GROUP_FLD_OLDNAME _T("OL")
#define OV_GROUP_ROLE_MASTER _T("MS")
#define OV_GROUP_ROLE_MEMBER _T("MM")

/* Group names and type texts. */
#define OV_GROUP_NAME_MAX 28   /* characters of a group name (GN, PR, CH, CN, OL) */
#define OV_GROUP_HANDLE_MAX 32 /* characters of a master handle (MN) */
#define OV_GROUP_ROLE_MAX 256  /* characters of MT as read */
#define OV_GROUP_TYPE_MAX 259  /* characters of a group type */
#define OV_GROUP_CODE_MAX 8    /* characters of a group code */
#define OV_GROUP_PREFIX _T("OV_")
#define OV_GROUP_CONTAINER_PREFIX _T("OV_CN_")
#define OV_GROUP_CONTAINER_TYPE _T("OV_CONTAINER")
#define OV_GROUP_NO_TYPE _T("*")
/* The drawing-data field of the next group code (record DWGINFO of OV_VELKO_APP). */
#define OV_GROUP_NEXT_CODE_FLD _T("NEXT_GROUP_CODE")

/* Name types (ov_Group_getGroupNameType). */
enum {
    OV_GROUP_NAME_OTHER = -1,         /* no plant group name */
    OV_GROUP_NAME_OLD = 0,            /* OV_0_... */
    OV_GROUP_NAME_PLANT = 1,          /* OV_<drawing code>_<group code> */
    OV_GROUP_NAME_OLD_CONTAINER = 2,  /* OV_CN0_... */
    OV_GROUP_NAME_CONTAINER = 3,      /* OV_CN_<drawing code>_<group code> */
    OV_GROUP_NAME_OLD_ANNOTATION = 4, /* OV_ANNOT..., second token ending in 0 */
    OV_GROUP_NAME_ANNOTATION = 5,     /* OV_ANNOT_<drawing code>_<group code> */
};

/* A group: a copy of the host entity name of the group object. A null pointer or two zero
 * words is the null group. */
typedef struct ov_GroupId {
    ads_name entityName;
} ov_GroupId;

/* The group error group (codes 1 to 12). */
OV_TLC_EXTERN const ov_ErrorGroup ov_ErrorGroupGroup[];

#ifdef __cplusplus
extern "C" {
#endif

/* ---- identifiers (taken with ov_Malloc, freed with ov_Group_destroyId) ---- */

/* A new identifier holding a copy of the name (zero words for null); null when memory runs
 * out. */
OV_TLC_API ov_GroupId* ov_Group_createId(const ads_name name);
OV_TLC_API void ov_Group_destroyId(ov_GroupId* group);
/* 1 for a null pointer or two zero words. */
OV_TLC_API int ov_Group_isNull(const ov_GroupId* group);
/* The host object id of the group object; 0 for a null group or a name the host refuses. */
OV_TLC_API int ov_Group_getAcDbObjectId(AcDbObjectId* id, const ov_GroupId* group);
/* A new identifier for a host object id, or null. */
OV_TLC_API ov_GroupId* ov_GroupId_fromAcDbObjectId(AcDbObjectId id);
/* 1 when the group is not null and its name maps to an object of a drawing. */
OV_TLC_API int ov_AcGroup_isValid(const ov_GroupId* group);

/* ---- field references on an entity or object ("OV_GRP" unless an application is given) ----
 * isHandle types the value H, else C. 0, without a change, for a null or empty field name,
 * a null value (del: see below) or a name whose both words are 0. */

/* Adds the value to the field; a value already present is not added again (answer 1); a
 * field that held one value becomes a field of several. */
OV_TLC_API int ov_Ename_addCharFieldReference(const ads_name ent, const TCHAR* fld,
                                              const TCHAR* value, int isHandle);
/* With a value: removes every value of the field equal to it (a field left empty goes); 0
 * when the field is absent or holds no such value. With a null value: removes the field. */
OV_TLC_API int ov_Ename_delCharFieldReference(const ads_name ent, const TCHAR* fld,
                                              const TCHAR* value, int isHandle);
/* The field becomes the one value, in the data of the named application. */
OV_TLC_API int ov_Ename_setCharFieldReference(const ads_name ent, const TCHAR* fld,
                                              const TCHAR* value, int isHandle, const TCHAR* app);
OV_TLC_API int ov_CADObjId_setCharFieldReference(const ov_CADObjId* obj, const TCHAR* fld,
                                                 const TCHAR* value, int isHandle,
                                                 const TCHAR* app);

/* ---- field references on a group ----
 * The entity operation on the group object and, unless groupOnly, on the master entity
 * (found by MN with useMasterField, else as the first member; a master that cannot be found
 * is skipped). 0, without a change, for a null group, a missing field name or an erased
 * group (add and del test the group object and its master; set tests the master only with
 * useMasterField). 1 when every write made succeeded. */
OV_TLC_API int ov_Group_addCharFieldReference(const ov_GroupId* group, int groupOnly,
                                              int useMasterField, const TCHAR* fld,
                                              const TCHAR* value, int isHandle);
OV_TLC_API int ov_Group_delCharFieldReference(const ov_GroupId* group, int groupOnly,
                                              int useMasterField, const TCHAR* fld,
                                              const TCHAR* value, int isHandle);
OV_TLC_API int ov_Group_setCharFieldReference(const ov_GroupId* group, int groupOnly,
                                              int useMasterField, const TCHAR* fld,
                                              const TCHAR* value, int isHandle);

/* ---- field reads ----
 * The buffer (maxLength + 1 places) is emptied, then the field copied as text, cut to
 * maxLength characters. 1 for a text or handle field, -2 for a missing field, -3 for a field
 * of another type; 0 for a null buffer, a null name or chain, or no "OV_GRP" data. */
OV_TLC_API int ov_AcGroup_getCharFieldValFromEname(TCHAR* buffer, int maxLength, const TCHAR* fld,
                                                   const ads_name ent);
/* The same from the extended-data chain that follows the given buffer. */
OV_TLC_API int ov_AcGroup_getCharFieldValFromXdataFlds(TCHAR* buffer, int maxLength,
                                                       const TCHAR* fld, const resbuf* chain);
/* The same from the master entity's data. */
OV_TLC_API int ov_Group_getCharFieldValFromMaster(TCHAR* buffer, int maxLength, const TCHAR* fld,
                                                  const ov_GroupId* group);
/* A new field list of the "OV_GRP" data of the group object or its master; null when none. */
OV_TLC_API ov_FldList* ov_Group_getXDataFldList(const ov_GroupId* group, int fromMaster);
/* A new list of the one field; a field of several values gives its values, one field each
 * bearing the field's name, first one current. Null when missing. */
OV_TLC_API ov_FldList* ov_Group_getXDataFld(const ov_GroupId* group, int fromMaster,
                                            const TCHAR* fld);

/* ---- name, old name, type (buffer of size characters; a null group queues code 3) ---- */

/* GN of the group object; 0 with an empty buffer when it has none. */
OV_TLC_API int ov_AcGroup_getName(TCHAR* buffer, size_t size, const ov_GroupId* group);
/* OL of the group object. */
OV_TLC_API int ov_AcGroup_getOldName(TCHAR* buffer, size_t size, const ov_GroupId* group);
/* Sets OL on the group object only. */
OV_TLC_API int ov_AcGroup_setOldName(const ov_GroupId* group, const TCHAR* name);
/* The group object's description. */
OV_TLC_API int ov_AcGroup_getType(TCHAR* buffer, size_t size, const ov_GroupId* group);
/* The description of a group object; code 5 and 0 when it cannot be opened. */
OV_TLC_API int ov_AcDbGroup_getDesc(TCHAR* buffer, size_t size, AcDbObjectId id);
/* 1 when the description equals the type without regard to case. */
OV_TLC_API int ov_AcDbGroup_isTypeOf(AcDbObjectId id, const TCHAR* type);
/* The group's key in its drawing's group dictionary; 0 when it cannot be read. */
OV_TLC_API int ov_Group_getNameFromDict(TCHAR* buffer, size_t size, const ov_GroupId* group);

/* ---- selectability ---- */

/* 1 when the group is selectable; 0 when not or it cannot be opened. */
OV_TLC_API int ov_AcGroup_isSelectable(const ov_GroupId* group);
/* The selectability before the call; unless queryOnly, the flag is then set (code 5 when
 * the group cannot be opened for writing). A null group queues code 3 and answers 0. */
OV_TLC_API int ov_AcGroup_setSelectable(const ov_GroupId* group, int queryOnly, int selectable);

/* ---- master entity ---- */

/* MN of the group object (at most 32 characters): the field-read result above. */
OV_TLC_API int ov_AcGroup_getMasterHandle(TCHAR* buffer, size_t size, AcDbObjectId groupObject);
/* The handle of the group's first member; 0 for a null buffer, code 5 when the group object
 * cannot be opened, 0 without members. */
OV_TLC_API int ov_AcGroup_getMasterHandleAsFirstMember(TCHAR* buffer, size_t size,
                                                       AcDbObjectId groupObject);
/* The first form with useMasterField, else the second; a null group queues code 1. */
OV_TLC_API int ov_AcGroup_getMasterHandleX(TCHAR* buffer, size_t size, const ov_GroupId* group,
                                           int useMasterField);
/* The MN form for a group; a null group queues code 1. */
OV_TLC_API int ov_Group_getMasterHandle(TCHAR* buffer, size_t size, const ov_GroupId* group);
/* The master's entity name (cleared first), its handle resolved in the group's drawing. */
OV_TLC_API int ov_AcGroup_getMasterEntName(ads_name master, const ov_GroupId* group,
                                           int useMasterField);

/* A new identifier of the master entity (by MN, or with useMasterField 0 the first
 * member), or null: a null group queues code 3, a master that cannot be resolved general
 * code 9. ov_AcGroup_getMasterObject takes it by MN. */
OV_TLC_API ov_CADObjId* ov_AcGroup_getMasterObjectX(const ov_GroupId* group, int useMasterField);
OV_TLC_API ov_CADObjId* ov_AcGroup_getMasterObject(const ov_GroupId* group);
/* A new identifier of the master of the object's group, read from the object's own record:
 * the object itself for MT "MS", the entity its MN names for MT "MM"; else null. */
OV_TLC_API ov_CADObjId* ov_AcGroup_getMasterFromMember(const ov_CADObjId* object);

/* ---- group names and types ---- */

/* The next plant group name of the current drawing: prefix ("OV_" when null), "_" when the
 * prefix is not "OV_" (without case) and does not end in '_', the drawing code, "_" and the
 * next group code. 0 when no drawing code or group code can be had or it does not fit. */
OV_TLC_API int ov_Group_getUniqueName(TCHAR* name, size_t size, const TCHAR* prefix);
/* The group code for the next name (static buffer) or null; the cache then holds its
 * successor (written with undo recording off). */
OV_TLC_API const TCHAR* ov_Group_nextGroupCode(void);
/* One above the greatest group code of a name in the working drawing's group dictionary,
 * "0" when there is none (static buffer). */
OV_TLC_API const TCHAR* ov_Group_scanGroupCodes(void);
/* The cached next code (static buffer), null when missing or empty; null drawing: the
 * current one. */
OV_TLC_API const TCHAR* ov_Group_getCachedGroupCode(ov_CADDwgId* dwg);
/* Stores the cached code; 0 for a null code, else the drawing-data store's answer. */
OV_TLC_API int ov_Group_setCachedGroupCode(ov_CADDwgId* dwg, const TCHAR* code);
/* The name type: OV_GROUP_NAME_... */
OV_TLC_API int ov_Group_getGroupNameType(const TCHAR* name);
/* The group code / drawing code token of a name of type 1, 3 or 5 (static buffer, one for
 * each function); null for other names. */
OV_TLC_API const TCHAR* ov_Group_getGroupCode(const TCHAR* name);
OV_TLC_API const TCHAR* ov_Group_getDwgIdCode(const TCHAR* name);
/* 1 for a name of type 0 to 3. */
OV_TLC_API int ov_Group_isAVelkoGroupName(const TCHAR* name);
/* 1 for a name beginning "OV_CN_" or "OV_CN0_" (with case). */
OV_TLC_API int ov_Group_isAContainerGroupName(const TCHAR* name);
/* The name fitted under the prefix in at most 28 characters (and size - 1): unchanged
 * without a prefix; an anonymous "*A" name loses those two characters ("OV_" becomes
 * "OV_X"); a name already under the prefix (without case) is only cut. Answers out. */
OV_TLC_API TCHAR* ov_Group_prefixName(TCHAR* out, size_t size, const TCHAR* name,
                                      const TCHAR* prefix);
/* 1 when the open object is an entity whose MT is "MS". */
OV_TLC_API int ov_AcDbGroup_isAVelkoMasterEntity(const AcDbObject* object);
/* 1 when the type is no type (null, empty, "*") or equals the group's type without case. */
OV_TLC_API int ov_Group_isTypeOf(const ov_GroupId* group, const TCHAR* type);

/* ---- references between groups (written on the group object and its master) ---- */

OV_TLC_API int ov_Group_setContainerGroupReference(const ov_GroupId* group, const TCHAR* name,
                                                   int useMasterField);
OV_TLC_API int ov_Group_removeContainerGroupReference(const ov_GroupId* group);
OV_TLC_API int ov_Group_addChildGroupReference(const ov_GroupId* group, const TCHAR* name,
                                               int useMasterField);
OV_TLC_API int ov_Group_removeChildGroupReference(const ov_GroupId* group, const TCHAR* name);
OV_TLC_API int ov_Group_setParentGroupReference(const ov_GroupId* group, const TCHAR* name,
                                                int useMasterField);
OV_TLC_API int ov_Group_removeParentGroupReference(const ov_GroupId* group);
/* Merges GN, GT and MN (each only when given) into the group object's data; unless
 * groupOnly, GN also on the master found by MN. 1 when the field list was made. */
OV_TLC_API int ov_Group_setXdata(const ov_GroupId* group, int groupOnly, const TCHAR* name,
                                 const TCHAR* type, const TCHAR* masterHandle);
/* Writes the group's MN as the handle field MN into every own member but the master; 1 when
 * MN could be read. */
OV_TLC_API int ov_Group_updateMasterHandleInMembers(const ov_GroupId* group);

/* ---- erased tests and membership ---- */

/* 1 for a null id, an object that cannot be opened or an erased one. */
OV_TLC_API int ov_AcGroup_isAcDbObjectErased(AcDbObjectId id);
OV_TLC_API int ov_AcGroup_isAdsNameErased(const ads_name ent);
/* 1 for a null group or an erased group object; withMaster: also when the master found by
 * MN is erased. */
OV_TLC_API int ov_AcGroup_isErased(const ov_GroupId* group, int withMaster);
/* 1 when the entity carries any "OV_GRP" data. */
OV_TLC_API int ov_AcGroup_isAMember(AcDbObjectId id);

/* ---- purges of the working drawing (entries are collected first, then removed) ---- */

/* Erases the group object of every plant group (containers excluded) whose object or master
 * entity is erased; members and master stay. 1, or 0 when a group could not be erased or
 * the dictionary not be read. */
OV_TLC_API int ov_AcGroup_purge(void);
/* Erases every group object without entities, also the user's groups. */
OV_TLC_API int ov_AcGroup_purgeAllEmptyGroups(void);

/* ---- sub-groups ---- */

/* The member's OV_SUBGRP field named after the sub-group (replacing). */
OV_TLC_API int ov_Group_setSubGroupRef(const ads_name member, const TCHAR* subGroup);
/* The name of the entity's first OV_SUBGRP field; 0 when none. */
OV_TLC_API int ov_Group_enameGetSubGroupName(TCHAR* name, size_t size, const ads_name ent);
/* Delete the entity's OV_SUBGRP data (the two names are one operation); 0 for a null
 * name. */
OV_TLC_API int ov_Group_removeSubGroupRef(const ads_name ent);
OV_TLC_API int ov_Group_removeSubGroupRefs(const ads_name ent);
/* Adds the member's handle to the master's handle field of the sub-group. */
OV_TLC_API int ov_SubGroup_setMemberRef(const ov_CADObjId* master, const TCHAR* subGroup,
                                        const ads_name member);
/* Removes the member's handle from the master's field of the sub-group (the member's own
 * sub-group for a no-type name). */
OV_TLC_API int ov_SubGroup_removeMemberRef(const ov_CADObjId* master, const TCHAR* subGroup,
                                           const ads_name member);
/* Rebuilds the master's sub-group fields from the group's own members. */
OV_TLC_API int ov_Group_updateSubGroupRefs(const ov_GroupId* group);

/* ---- lookup by name ---- */

/* A new identifier of the group whose key in the working drawing's group dictionary is the
 * name (without regard to case); null when there is none. A null, empty or "*" name queues
 * code 2. */
OV_TLC_API ov_GroupId* ov_AcGroup_getId(const TCHAR* name);
OV_TLC_API ov_GroupId* ov_Group_getId(const TCHAR* name);
/* 1 when a group of that name is found and valid. */
OV_TLC_API int ov_Group_isValidByName(const TCHAR* name);
/* A new identifier of the group named by the group's CN, or null. */
OV_TLC_API ov_GroupId* ov_Group_getContainerGroup(const ov_GroupId* group);

/* ---- container groups ----
 * A tree's container group (description "OV_CONTAINER", name "OV_CN_...", record GN only)
 * holds the member entities of every group of the tree, each once. */

/* Appends every member of source to the open target (a member already there counts as
 * appended); 0 when an append failed, at which the walk stops. */
OV_TLC_API int ov_AcDbGroup_append(AcDbGroup* target, const AcDbGroup* source);
/* Removes every member of source from the open target, going on after a failure; a target
 * left without entities is erased. 1 when every removal succeeded. */
OV_TLC_API int ov_AcDbGroup_remove(AcDbGroup* target, const AcDbGroup* source);
/* The two above on groups; code 5 when either group object cannot be opened. */
OV_TLC_API int ov_Group_addToContainerGroup(const ov_GroupId* container, const ov_GroupId* group);
OV_TLC_API int ov_Group_removeFromContainerGroup(const ov_GroupId* container,
                                                 const ov_GroupId* group);
/* A new container group holding the group's members, its name written to name (size
 * characters); null on failure. */
OV_TLC_API ov_GroupId* ov_AcContainerGroup_create(TCHAR* name, size_t size,
                                                  const ov_GroupId* group);
/* The root's container group, made (and named in the root's CN) when it has none; null for
 * a group that is not a root, or on failure. */
OV_TLC_API ov_GroupId* ov_Group_createContainerGroup(const ov_GroupId* root);

/* ---- the group tree (PR, CH and CN; names resolved at each use) ---- */

/* The number of children (of the type; no type: all). A null group queues code 3. */
OV_TLC_API int ov_AcGroup_getNumChildren(const ov_GroupId* group, const TCHAR* type);
/* A new identifier of the n-th child (from 0, among the children of the type), or null. */
OV_TLC_API ov_GroupId* ov_AcGroup_getNthChild(const ov_GroupId* group, const TCHAR* type, int n);
/* A new identifier of the group named by PR, or null. */
OV_TLC_API ov_GroupId* ov_AcGroup_getParentGroup(const ov_GroupId* group);
/* A new identifier of the root of the group's tree (a copy for a root); null when a parent
 * on the way cannot be found or the parents run in a circle. */
OV_TLC_API ov_GroupId* ov_AcGroup_getRootGroup(const ov_GroupId* group);
/* 0 when PR holds a name, else 1 (also for a null group, which queues code 3). */
OV_TLC_API int ov_AcGroup_isARootGroup(const ov_GroupId* group);
/* Makes child a child of parent; with alone only the child moves and its children go to
 * its old parent. Code 3 for a null group, code 4 for the same names. */
OV_TLC_API int ov_AcGroup_makeChild(const ov_GroupId* child, const ov_GroupId* parent, int alone);
/* Detaches the group from its parent; with alone 0 its subtree comes along into a container
 * of its own, with alone its children go to the old parent. */
OV_TLC_API int ov_AcGroup_makeRootGroup(const ov_GroupId* group, int alone);
/* The linking step of makeChild: CH, PR and the move into the parent's container (made
 * when the parent, a root, has none). */
OV_TLC_API int ov_Group_moveChildGroup(const ov_GroupId* child, const ov_GroupId* parent,
                                       int alone);
/* The unlinking step: the child's members leave the old parent's container, its name the
 * old parent's CH, and its PR goes. 0 when the old parent has no container. */
OV_TLC_API int ov_Group_removeChildGroup(const ov_GroupId* child, const ov_GroupId* oldParent);

#ifdef __cplusplus
}
#endif
