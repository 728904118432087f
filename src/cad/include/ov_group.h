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
#include "ov_cadselset.h"
#include "ov_cadservice.h"
#include "ov_error.h"
#include "ov_fld.h"
#include "ov_rotmatrix.h"
#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

class AcDbObject;
class AcDbGroup;
class AcDbExtents;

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

/* A list of group identifiers that owns them. */
typedef ov_LnkList ov_GroupIdList;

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
/* 1 for a null group or an erased group object; withMaster: also when the master MN names
 * is gone: erased, or no object of the drawing (a drawing read from DXF holds no erased
 * entity). */
OV_TLC_API int ov_AcGroup_isErased(const ov_GroupId* group, int withMaster);
/* 1 when the entity carries any "OV_GRP" data. */
OV_TLC_API int ov_AcGroup_isAMember(AcDbObjectId id);

/* ---- purges of the working drawing (entries are collected first, then removed) ---- */

/* Deletes every plant group (containers excluded) whose object or master entity is erased,
 * as ov_AcGroup_delete(group, 0, 0) does: members and master stay. 1, or the last failing
 * delete's answer; 0 when the dictionary cannot be read. */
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
/* Writes the master's handle field of the sub-group at once, one value a handle text; 0 for
 * a null master, no name or an empty list; else the write's failure, else the status of the
 * last value refused, else 1. */
OV_TLC_API int ov_SubGroup_setMemberRefs(const ads_name master, const TCHAR* subGroup,
                                         ov_StrList* handles);
/* Appends a copy of the entity's handle text to the list. */
OV_TLC_API int ov_SubGroup_addEnameToHandleList(ov_StrList* list, const ads_name ent);
/* Removes the member's handle from the master's field of the sub-group (the member's own
 * sub-group for a no-type name). */
OV_TLC_API int ov_SubGroup_removeMemberRef(const ov_CADObjId* master, const TCHAR* subGroup,
                                           const ads_name member);
/* Rebuilds the master's sub-group fields from the group's own members. */
OV_TLC_API int ov_Group_updateSubGroupRefs(const ov_GroupId* group);

/* ---- lookup by name ----
 * A name is looked up as a key of the group dictionary (without regard to case) of the
 * working drawing, then of the drawings it attaches as external or overlay references (in
 * block-table order), then of every drawing of the CAD service's list (in its order, each
 * with the working drawing's attachments). A null, empty or "*" name queues code 2. */

/* The search: 1 and the group object's id, else 0. Null database: the working one. */
OV_TLC_API int ov_GroupKeyToAcDbObjectId(AcDbObjectId* id, const TCHAR* key, AcDbDatabase* db,
                                         int searchXrefs, int searchDrawings);
/* A new identifier of the named group starting in the database (null: the working one),
 * attached drawings only with searchXrefs, the service's drawings always; null when none. */
OV_TLC_API ov_GroupId* ov_AcGroup_getIdFromAcDbDatabase(const TCHAR* name, AcDbDatabase* db,
                                                        int searchXrefs);
/* The whole search from the working drawing. */
OV_TLC_API ov_GroupId* ov_AcGroup_getId(const TCHAR* name);
/* With a drawing name: first from that drawing's database (made known through the CAD
 * service; its attachments not searched), then the whole search. A null name queues code 2.
 * ov_Group_getId is the whole search. */
OV_TLC_API ov_GroupId* ov_Group_getIdFromDoc(const TCHAR* name, const TCHAR* drawing);
OV_TLC_API ov_GroupId* ov_Group_getId(const TCHAR* name);
/* 1 when a group of that name is found and valid. */
OV_TLC_API int ov_Group_isValidByName(const TCHAR* name);
/* A new identifier of the group named by the group's CN, or null. */
OV_TLC_API ov_GroupId* ov_Group_getContainerGroup(const ov_GroupId* group);
/* The master's entity name of the named group (looked up from the database, attachments
 * included). */
OV_TLC_API int ov_AcGroup_getMasterEntNameFromGroupName(ads_name master, const TCHAR* name,
                                                        int useMasterField, AcDbDatabase* db);

/* ---- the group of an entity or record (toRoot: climb to the root of the tree) ----
 * MT "MS": the group GN names (general code 2 for an empty GN); MT "MM": the group of the
 * master MN names, or, for a handle of no object (a master gone from a drawing read from
 * DXF), the plant group whose MN holds it and that holds the entity (general code 8 when
 * there is none, 10 for a missing MN); other roles or no "OV_GRP" data: null. */
OV_TLC_API ov_GroupId* ov_Group_getFromEntityName(const ads_name ent, int toRoot);
/* From an extended-data chain, handles resolved in the working drawing. */
OV_TLC_API ov_GroupId* ov_Group_getFromXdata(const resbuf* chain, int toRoot);
/* From an "OV_GRP" field list, handles resolved in the database (null: the working one). */
OV_TLC_API ov_GroupId* ov_Group_getFromFldList(ov_FldList* list, int toRoot, AcDbDatabase* db);
/* Null for a null object; else the group of its entity. */
OV_TLC_API ov_GroupId* ov_Group_getFromMember(const ov_CADObjId* member, int toRoot);
/* The same for an entity named by handle in the drawing. */
OV_TLC_API ov_GroupId* ov_Group_getFromPersistObjId(const TCHAR* handle, ov_CADDwgId* drawing,
                                                    int toRoot);

/* ---- the group walk: one at a time per process; the walked drawing's group dictionary
 * stays open for reading from begin to end ---- */

/* Begins a walk over the drawing (null: the working one); 0 when it cannot. */
OV_TLC_API int ov_AcGroup_beginGetNext(ov_CADDwgId* drawing);
/* A new identifier of the next plant group of the type (containers only with
 * includeContainers), null at the end; restart begins again over the remembered drawing.
 * *erased tells whether the group object or its master is erased. */
OV_TLC_API ov_GroupId* ov_AcGroup_getNext(int* erased, const TCHAR* type, int includeContainers,
                                          int restart);
/* The passing group at the current position, without moving past it (a walk over the
 * working drawing begins when none is under way). */
OV_TLC_API ov_GroupId* ov_AcGroup_getCurr(int* erased, const TCHAR* type, int includeContainers);
OV_TLC_API void ov_AcGroup_endGetNext(void);
/* The same walk without container groups. */
OV_TLC_API int ov_Group_beginGetNext(ov_CADDwgId* drawing);
OV_TLC_API ov_GroupId* ov_Group_getNext(int* erased, const TCHAR* type, int restart);
OV_TLC_API ov_GroupId* ov_Group_getCurr(int* erased, const TCHAR* type);
OV_TLC_API void ov_Group_endGetNext(void);

/* The full name of the drawing holding the group: the current drawing's for the working
 * database, else its file name, else the drawing of its first entity. */
OV_TLC_API int ov_AcGroup_getDrawingName(TCHAR* buffer, size_t size, const ov_GroupId* group);
OV_TLC_API int ov_Group_getDrawingName(TCHAR* name, size_t size, const ov_GroupId* group);
/* 1 when the open object is a host group whose key, or whose first member's GN, is a plant
 * group name. */
OV_TLC_API int ov_AcDbGroup_isAVelkoGroupObject(const AcDbObject* object);

/* ---- creating and deleting ---- */

/* Makes a plant group into group (its name set there): the master (a copy of its name; else
 * the first selected entity) and the other selected entities, which first leave their old
 * plant groups; the name given (cut to 28 characters) unless it is no name, begins with '*'
 * or is taken, else a generated "OV_" name; description and GT the type ("*" for none); a
 * sub-group of the members when named and there are members; a child of parent with the
 * parent's container when given. 1 when the group was made and the master reactor attached
 * through the CAD service. 0, leaving nothing made, without a master, without the service,
 * when an entity is the master of a group that keeps other members, or when a step fails
 * (an entity that left its old group stays out of it). */
OV_TLC_API int ov_AcGroup_create(ov_GroupId* group, const TCHAR* type, const TCHAR* name,
                                 const TCHAR* subGroup, const ov_CADObjId* master,
                                 const ov_CADSelSet* selection, const ov_GroupId* parent);
/* A new identifier of a group made as above, or null. */
OV_TLC_API ov_GroupId* ov_Group_createFromSelSet(const TCHAR* type, const TCHAR* name,
                                                 const TCHAR* subGroup, const ov_CADObjId* master,
                                                 const ov_CADSelSet* selection,
                                                 const ov_GroupId* parent);
/* Marks the newest entity; ov_Group_end makes a group of every entity made since (the
 * marker is freed). */
OV_TLC_API ov_CADSelSetMarker* ov_Group_begin(void);
OV_TLC_API ov_GroupId* ov_Group_end(ov_CADSelSetMarker* marker, const TCHAR* type,
                                    const TCHAR* name, const TCHAR* subGroup,
                                    const ov_CADObjId* master, const ov_GroupId* parent);
/* Adds the set's entities under the sub-group name; 0 for a null group or set or no name. */
OV_TLC_API int ov_Group_createSubGroup(const ov_GroupId* group, const ov_CADSelSet* set,
                                       const TCHAR* subGroup);
/* Deletes a group: out of its container, unlinked (its children move up to its parent),
 * the master (withMaster) or the own members (withMembers, the master only withMaster)
 * erased, the group object erased. 1; -1 invalid group (code 1) or the object not erased
 * (code 12); -2 the master not erased; -3 members not found or not all erased. A valid
 * group's identifier is freed by the call, whatever the answer. */
OV_TLC_API int ov_AcGroup_delete(ov_GroupId* group, int withMaster, int withMembers);
OV_TLC_API int ov_Group_delete(ov_GroupId* group, int withMaster, int withMembers);
/* Deletes the children of the type depth first (one still there stays linked), then the
 * group when its type matches (freeing its identifier). 1 or the first other answer, the
 * group's own last and overriding; -1 for a null group. */
OV_TLC_API int ov_AcGroup_deleteAll(ov_GroupId* group, const TCHAR* type, int withMaster,
                                    int withMembers);
OV_TLC_API int ov_Group_deleteAll(ov_GroupId* group, const TCHAR* type, int withMaster,
                                  int withMembers);
/* Erases the members (never masters) of the type and sub-group, of the child groups too
 * with withChildren, their handles taken out of their masters' sub-group data. 1, 0 when
 * there are none (code 3 for a null group), or 0 when the last erase failed. */
OV_TLC_API int ov_AcGroup_deleteMembers(const ov_GroupId* group, const TCHAR* type,
                                        const TCHAR* subGroup, int withChildren);
OV_TLC_API int ov_Group_deleteMembers(const ov_GroupId* group, const TCHAR* type,
                                      const TCHAR* subGroup, int withChildren);
/* The named group deleted; -1 when there is none. */
OV_TLC_API int ov_Group_deleteByName(const TCHAR* name, int withMaster, int withMembers);
/* The steps of a deletion: the group object erased (code 5 when it cannot be opened); the
 * object erased and the identifier freed, the pointer nulled; the group unlinked from its
 * parent, children and container. */
OV_TLC_API int ov_AcDbGroup_delete(AcDbObjectId id);
OV_TLC_API int ov_AcGroup_deleteByGroupObjId(ov_GroupId** group);
OV_TLC_API int ov_Group_removeGroupRefs(const ov_GroupId* group);

/* ---- members ---- */

/* Makes the object a member (member record, container, sub-group when named). It first
 * leaves its old plant group; when it cannot, nothing changes. Code 3 for a null group,
 * code 8 for a group without MN. */
OV_TLC_API int ov_AcGroup_add(const ov_GroupId* group, const ov_CADObjId* object,
                              const TCHAR* subGroup);
OV_TLC_API int ov_Group_add(const ov_GroupId* group, const ov_CADObjId* object,
                            const TCHAR* subGroup);
/* Every entity of the set added; 1 only when every add succeeded, 0 for no entities. */
OV_TLC_API int ov_AcGroup_addSelSet(const ov_GroupId* group, const ov_CADSelSet* set,
                                    const TCHAR* subGroup);
OV_TLC_API int ov_Group_addSelSet(const ov_GroupId* group, const ov_CADSelSet* set,
                                  const TCHAR* subGroup);
/* Appends the object to the container group object (code 5 when it cannot be opened). */
OV_TLC_API int ov_Group_addMemberToContainerGroup(const ov_GroupId* container,
                                                  const ov_CADObjId* object);
/* Takes the object out of the group: its record and sub-group data go, it leaves the
 * container (emptied ones are erased). Codes 3, 8 (no master), 9 (no members), 10 (not a
 * member), 11 (the master of a group with other members). The master of a one-member group
 * takes the group object with it: *groupErased 1. */
OV_TLC_API int ov_AcGroup_removeMember(int* groupErased, const ov_GroupId* group,
                                       const ov_CADObjId* object);
OV_TLC_API int ov_Group_removeMember(int* groupErased, const ov_GroupId* group,
                                     const ov_CADObjId* object);
/* The same for the group the object's record names; 1 when it belongs to none. */
OV_TLC_API int ov_AcGroup_removeMemberFromGroup(int* groupErased, const ov_CADObjId* object);
OV_TLC_API int ov_Group_removeMemberFromGroup(int* groupErased, const ov_CADObjId* object);
/* Moves the record of the master onto the new master (and its sub-group data and other
 * applications' data); the old master gets the member record. */
OV_TLC_API int ov_AcGroup_moveMasterXdata(const ads_name newMaster, const ads_name oldMaster);
/* Makes the entity the master: record moved, first member, MN of the group object and the
 * members, reactor moved. The current master stays master (1, no change). */
OV_TLC_API int ov_AcGroup_setMasterObject(const ov_GroupId* group, const ov_CADObjId* master);
OV_TLC_API int ov_Group_setMasterObject(const ov_GroupId* group, const ov_CADObjId* master);
OV_TLC_API ov_CADObjId* ov_Group_getMasterObject(const ov_GroupId* group);
OV_TLC_API ov_CADObjId* ov_Group_getMasterFromMember(const ov_CADObjId* member);
/* The members into whichever output is given: the child groups' (of the type) first unless
 * noChildren, then the group's own when it has a master field (MN) and is of the type, the
 * master only with includeMaster (a master gone from the drawing is no member: the others are
 * all listed), only those of the sub-group when one is named. Code 1 for an invalid group. */
OV_TLC_API int ov_AcGroup_getMembers(ov_CADSelSet* set, ov_CADObjIdList* list,
                                     const ov_GroupId* group, const TCHAR* type,
                                     const TCHAR* subGroup, int noChildren, int includeMaster);
/* New sets / lists of them; null when there are none. */
OV_TLC_API ov_CADSelSet* ov_AcGroup_getMemberSelSet(const ov_GroupId* group, const TCHAR* type,
                                                    const TCHAR* subGroup, int noChildren,
                                                    int includeMaster);
OV_TLC_API ov_CADSelSet* ov_Group_getMemberSelSet(const ov_GroupId* group, const TCHAR* type,
                                                  const TCHAR* subGroup, int noChildren,
                                                  int includeMaster);
OV_TLC_API ov_CADObjIdList* ov_AcGroup_getMemberList(const ov_GroupId* group, const TCHAR* type,
                                                     const TCHAR* subGroup, int noChildren,
                                                     int includeMaster);
OV_TLC_API ov_CADObjIdList* ov_Group_getMemberList(const ov_GroupId* group, const TCHAR* type,
                                                   const TCHAR* subGroup, int noChildren,
                                                   int includeMaster);
/* 1 when the object is in the group object or (unless directOnly) a child's, at any depth. */
OV_TLC_API int ov_AcGroup_isAMemberOf(const ov_CADObjId* object, const ov_GroupId* group,
                                      int directOnly);
OV_TLC_API int ov_Group_isAMemberOf(const ov_CADObjId* object, const ov_GroupId* group,
                                    int directOnly);
/* The object's sub-group name (buffer emptied first). */
OV_TLC_API int ov_AcGroup_getSubGroupName(TCHAR* buffer, size_t size, const ov_CADObjId* object);
OV_TLC_API int ov_Group_getSubGroupName(TCHAR* buffer, size_t size, const ov_CADObjId* object);
/* 1 for no sub-group name, or when the member's sub-group is the named one (without case). */
OV_TLC_API int ov_Group_isAMemberOfSubGroup(const ov_CADObjId* member, const TCHAR* subGroup);
/* 1 when the entity carries "OV_GRP" data; 0 for a null object. */
OV_TLC_API int ov_Group_isAMember(const ov_CADObjId* object);
/* The members of the selection made visible or invisible. */
OV_TLC_API int ov_Group_setVisibility(const ov_GroupId* group, const TCHAR* type,
                                      const TCHAR* subGroup, int noChildren, int includeMaster,
                                      int visible);
/* A new list of the masters of the elements, each once, in order of first appearance; null
 * for a null or empty list. */
OV_TLC_API ov_CADObjIdList* ov_Group_getMasters(ov_CADObjIdList* members);
OV_TLC_API ov_CADObjIdList* ov_Group_getMastersFromCADSelSetId(const ov_CADSelSet* set, int nested);

/* ---- identifiers, lists and questions of the public interface ---- */

OV_TLC_API ov_GroupId* ov_Group_dupId(const ov_GroupId* group);
/* 0 for a null target. */
OV_TLC_API int ov_Group_copyId(ov_GroupId* target, const ov_GroupId* source);
OV_TLC_API ov_GroupId* ov_GroupId_fromADSEname(const ads_name name);
OV_TLC_API int ov_GroupId_toADSEname(ads_name name, const ov_GroupId* group);
/* The same pointer, or both words equal. */
OV_TLC_API int ov_Group_isEqual(const ov_GroupId* first, const ov_GroupId* second);
/* A new list of the identifiers (taken over), ended by a null one; cursor at the start. */
OV_TLC_API ov_GroupIdList* ov_GroupIdList_create(ov_GroupId* first, ...);
OV_TLC_API int ov_GroupIdList_destroy(ov_GroupIdList* list);
OV_TLC_API int ov_GroupIdList_insEnd(ov_GroupIdList* list, ov_GroupId* group);
OV_TLC_API ov_GroupId* ov_GroupIdList_getCurr(ov_GroupIdList* list);
OV_TLC_API ov_GroupId* ov_GroupIdList_getNth(ov_GroupIdList* list, int n);
/* The drawing identifier of the master's drawing, or null; its transform through the CAD
 * service (1 when origin and rotation were written). */
OV_TLC_API ov_CADDwgId* ov_Group_getDwgId(const ov_GroupId* group);
OV_TLC_API int ov_Group_getDwgTransform(int* attached, double* origin, ov_RotMatrix* rotation,
                                        const ov_GroupId* group);
/* The group's name, then its drawing's; the first failing step's answer. */
OV_TLC_API int ov_Group_getQualifiedName(TCHAR* drawing, size_t drawingSize, TCHAR* name,
                                         size_t nameSize, const ov_GroupId* group);
/* 1 when parent is the child's parent (directOnly) or an ancestor. */
OV_TLC_API int ov_Group_isAChildOf(const ov_GroupId* child, const ov_GroupId* parent,
                                   int directOnly);
OV_TLC_API int ov_Group_isErased(const ov_GroupId* group);
OV_TLC_API int ov_Group_getName(TCHAR* name, size_t size, const ov_GroupId* group);
OV_TLC_API int ov_Group_getOldName(TCHAR* name, size_t size, const ov_GroupId* group);
OV_TLC_API int ov_Group_setOldName(const ov_GroupId* group, const TCHAR* name);
OV_TLC_API int ov_Group_getType(TCHAR* type, size_t size, const ov_GroupId* group);
OV_TLC_API int ov_Group_isSelectable(const ov_GroupId* group);
OV_TLC_API int ov_Group_setSelectable(const ov_GroupId* group, int queryOnly, int selectable);
OV_TLC_API int ov_Group_isValid(const ov_GroupId* group);
OV_TLC_API ov_GroupId* ov_Group_getParentGroup(const ov_GroupId* group);
OV_TLC_API ov_GroupId* ov_Group_getRootGroup(const ov_GroupId* group);
OV_TLC_API int ov_Group_isARootGroup(const ov_GroupId* group);
OV_TLC_API ov_GroupId* ov_Group_getNthChild(const ov_GroupId* group, const TCHAR* type, int n);
OV_TLC_API int ov_Group_getNumChildren(const ov_GroupId* group, const TCHAR* type);
OV_TLC_API int ov_Group_makeChild(const ov_GroupId* child, const ov_GroupId* parent, int alone);
OV_TLC_API int ov_Group_makeRootGroup(const ov_GroupId* group, int alone);
OV_TLC_API int ov_Group_purge(void);
OV_TLC_API int ov_Group_purgeAllEmptyGroups(void);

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

/* ---- extents, highlight and zoom ----
 * Four levels that differ in how the groups are given: an open group object, a group
 * object id, a group identifier, and arrays or lists of these. Extents are added to the
 * caller's record (which the caller starts empty); entities of attached drawings count
 * where their reference places them (ov_CAD_getBlockTransform). With ucs the finished
 * extents are expressed in the current UCS. Highlight flag 1 highlights, 0 unhighlights
 * (and marks each entity modified so that the host redraws it, unlocking its layer for
 * that moment). Zoom zooms to the extents in the UCS (factor as ov_AcCAD_zoom), then
 * highlights by the flag. Nothing is reported to the user. */

typedef AcArray<AcDbGroup*> ov_AcGroupObjArray;
typedef AcArray<AcDbObjectId> ov_AcGroupObjIdArray;

/* 0 for a null group or when no visible entity has extents. */
OV_TLC_API int ov_AcGroupObj_getExtents(AcDbExtents* extents, const AcDbGroup* group, int ucs);
/* 1 once the group's entities could be walked (0 for a null group). */
OV_TLC_API int ov_AcGroupObj_highlight(const AcDbGroup* group, int flag);
/* The zoom's answer, or the highlight's when the zoom succeeded and it did not. */
OV_TLC_API int ov_AcGroupObj_zoom(const AcDbGroup* group, int flag, double factor);
/* The same for a group object id; 0 when it cannot be opened. */
OV_TLC_API int ov_AcGroupObjId_getExtents(AcDbExtents* extents, AcDbObjectId id, int ucs);
OV_TLC_API int ov_AcGroupObjId_highlight(AcDbObjectId id, int flag);
OV_TLC_API int ov_AcGroupObjId_zoom(AcDbObjectId id, int flag, double factor);
/* The same for a group identifier; 0 for a null one or a failed conversion. */
OV_TLC_API int ov_AcGroup_getExtents(AcDbExtents* extents, const ov_GroupId* group, int ucs);
OV_TLC_API int ov_AcGroup_highlight(const ov_GroupId* group, int flag);
OV_TLC_API int ov_AcGroup_zoom(const ov_GroupId* group, int flag, double factor);
/* Arrays of open groups (null ones skipped): extents 1 when a group contributed;
 * highlight 1 only when every group's answer was 1 (0 for an empty array); zoom one zoom
 * to the union, then the highlight of every group. */
OV_TLC_API int ov_AcGroupObjArray_getExtents(AcDbExtents* extents, const ov_AcGroupObjArray* array,
                                             int ucs);
OV_TLC_API int ov_AcGroupObjArray_highlight(const ov_AcGroupObjArray* array, int flag);
OV_TLC_API int ov_AcGroupObjArray_zoom(const ov_AcGroupObjArray* array, int flag, double factor);
/* Arrays of ids: the groups that open, as arrays of open groups; 0 for an empty array and
 * 0 when no group could be opened. */
OV_TLC_API int ov_AcGroupObjIdArray_getExtents(AcDbExtents* extents,
                                               const ov_AcGroupObjIdArray* array, int ucs);
OV_TLC_API int ov_AcGroupObjIdArray_highlight(const ov_AcGroupObjIdArray* array, int flag);
OV_TLC_API int ov_AcGroupObjIdArray_zoom(const ov_AcGroupObjIdArray* array, int flag,
                                         double factor);
/* Lists of identifiers: the ids converted (failures skipped), as arrays of ids; 0 for a
 * null or empty list or when no id was converted. */
OV_TLC_API int ov_AcGroupIdList_getExtents(AcDbExtents* extents, ov_GroupIdList* list, int ucs);
OV_TLC_API int ov_AcGroupIdList_highlight(ov_GroupIdList* list, int flag);
OV_TLC_API int ov_AcGroupIdList_zoom(ov_GroupIdList* list, int flag, double factor);
/* The extents into fresh records, their corners copied into the points given. */
OV_TLC_API int ov_Group_getExtents(double* minimum, double* maximum, const ov_GroupId* group,
                                   int ucs);
OV_TLC_API int ov_GroupIdList_getExtents(double* minimum, double* maximum, ov_GroupIdList* list,
                                         int ucs);
OV_TLC_API int ov_Group_highlight(const ov_GroupId* group, int flag);
OV_TLC_API int ov_Group_zoom(const ov_GroupId* group, int flag, double factor);
OV_TLC_API int ov_GroupIdList_highlight(ov_GroupIdList* list, int flag);
OV_TLC_API int ov_GroupIdList_zoom(ov_GroupIdList* list, int flag, double factor);

/* ---- name mapping ----
 * Renaming plant groups whose names carry another drawing's code (groups brought along by
 * an inserted or bound drawing) under the current drawing's code; each rename is recorded
 * old name to new name. Lookups compare names without case and leave the cursor alone. */

typedef struct ov_GroupNameMapNode {
    ov_GroupId* group; /* owned; may be null */
    TCHAR* oldName;    /* own copy or null */
    TCHAR* newName;    /* own copy or null */
    int oldNameType;   /* ov_Group_getGroupNameType of the old name; -1 for none */
} ov_GroupNameMapNode;

/* A list of name-map nodes in the order the renames were made; it owns them. */
typedef ov_LnkList ov_GroupNameMapping;

/* A new node with copies of the names, taking over the identifier; null when memory runs
 * out (the identifier is then freed). */
OV_TLC_API ov_GroupNameMapNode* ov_GroupNameMapNode_create(const TCHAR* oldName,
                                                           const TCHAR* newName, ov_GroupId* group);
/* A deep copy; null for a null node or when memory runs out. */
OV_TLC_API ov_GroupNameMapNode* ov_GroupNameMapNode_copy(const ov_GroupNameMapNode* node);
OV_TLC_API void ov_GroupNameMapNode_destroy(ov_GroupNameMapNode* node);
/* A new mapping holding one node when both names are given, else empty. */
OV_TLC_API ov_GroupNameMapping* ov_GroupNameMapping_create(const TCHAR* oldName,
                                                           const TCHAR* newName, ov_GroupId* group);
/* 0 for a null mapping or when the node cannot be made. */
OV_TLC_API int ov_GroupNameMapping_insEnd(ov_GroupNameMapping* mapping, const TCHAR* oldName,
                                          const TCHAR* newName, ov_GroupId* group);
OV_TLC_API int ov_GroupNameMapping_destroy(ov_GroupNameMapping* mapping);
OV_TLC_API ov_GroupNameMapNode* ov_GroupNameMapping_getCurr(ov_GroupNameMapping* mapping);
/* The first node with the old / new name, or null. */
OV_TLC_API ov_GroupNameMapNode* ov_GroupNameMapping_getByOldName(ov_GroupNameMapping* mapping,
                                                                 const TCHAR* name);
OV_TLC_API ov_GroupNameMapNode* ov_GroupNameMapping_getByNewName(ov_GroupNameMapping* mapping,
                                                                 const TCHAR* name);
/* The first node that holds that very identifier record and has a new name, or null. */
OV_TLC_API ov_GroupNameMapNode* ov_GroupNameMapping_getByGroupId(ov_GroupNameMapping* mapping,
                                                                 const ov_GroupId* group);
/* A new mapping of copies of every node with the old name; null when there is none. */
OV_TLC_API ov_GroupNameMapping* ov_GroupNameMapping_getListByOldName(ov_GroupNameMapping* mapping,
                                                                     const TCHAR* name);
/* Renames the named plant groups that carry no drawing code or another drawing's code: the
 * group dictionary's key first, then GN and OL (the key goes back when GN cannot be
 * written, and a key that cannot be renamed leaves the group as it was); then PR, CN and CH
 * of the renamed groups follow their partners' new names. A name of no group gets a node
 * with a null identifier and nothing written. Answers the mapping of the renames, or null
 * when there was none, for a null list, or without a drawing code or group dictionary. */
OV_TLC_API ov_GroupNameMapping* ov_Group_updateNames(ov_StrList* names);

#ifdef __cplusplus
}
#endif
