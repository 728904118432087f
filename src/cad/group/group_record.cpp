/* group_record.cpp - the plant group record: the group error group, group identifiers, the
 * shared helpers of the group engine, field references and field reads (ov_group.h). */
#include <string.h>

#include "db_entity.h"
#include "db_proc.h"
#include "group_internal.h"
#include "ov_mem.h"
#include "ov_fldops.h"
#include "ov_rb.h"
#include "ov_xdata.h"

// Resolves group identifiers to drawing objects, opens them as groups, and reads and writes text
// fields in the extended data of a group object and its master under the group application name.
// The error table holds codes 1 to 12 and ends with the end marker; the helpers submit codes 3 and
// 5 from it. An identifier wraps a two-word entity name, is resolved with acdbGetObjectId and
// opened with openGroup. The three group reference writers share one body, which changes the group
// record first and the master second. Each field read builds a field list, takes one value from it
// and destroys the list.
const ov_ErrorGroup ov_ErrorGroupGroup[] = {
    {1, _T("Invalid group identifier"), _T(""), 0},
    {2, _T("No group name specified"), _T(""), 0},
    {3, _T("No group id specified"), _T(""), 0},
    {4, _T("Parent and child groups are the same"), _T(""), 0},
    {5, _T("Attempt to open group object failed"), _T(""), 0},
    {6, _T("Attempt to open group dictionary failed"), _T(""), 0},
    {7, _T("Attempt to open AcDbObject failed"), _T(""), 0},
    {8, _T("No master object exists for the given group"), _T(""), 0},
    {9, _T("Group has no member objects"), _T(""), 0},
    {10, _T("CAD object is not a member of the given group"), _T(""), 0},
    {11, _T("Cannot delete master from populated group"), _T(""), 0},
    {12, _T("Group deletion failed"), _T(""), 0},
    {OV_ERROR_GROUP_END, nullptr, nullptr, 0},
};

namespace ovgroup {

// Returns the object only when it is a group. Any other object is closed again, so it is not left
// open. A null id or a failed open returns null. The caller must close a group that is returned.
AcDbGroup* openGroup(AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(object, id, mode, openErased) != Acad::eOk)
        return nullptr;
    AcDbGroup* group = AcDbGroup::cast(object);
    if (!group)
        object->close();
    return group;
}

// Resolves the id through ov_Group_getAcDbObjectId, so a null or unresolvable identifier returns
// null without opening anything.
AcDbGroup* openGroup(const ov_GroupId* group, AcDb::OpenMode mode, bool openErased) {
    AcDbObjectId id;
    return ov_Group_getAcDbObjectId(&id, group) ? openGroup(id, mode, openErased) : nullptr;
}

/* The group, or null after code 5 is submitted. */
static AcDbGroup* reportIfNull(AcDbGroup* group) {
    if (!group)
        ov_Error_submit(ov_ErrorGroupGroup, 5, nullptr, nullptr);
    return group;
}

// Opens the group the same way as openGroup, but a failure also submits code 5 from this file's
// error table.
AcDbGroup* openGroupReporting(const ov_GroupId* group, AcDb::OpenMode mode) {
    return reportIfNull(openGroup(group, mode));
}

AcDbGroup* openGroupReporting(AcDbObjectId id, AcDb::OpenMode mode) {
    return reportIfNull(openGroup(id, mode));
}

// True only when the group opens for write and the erase succeeds. The group is closed on both
// outcomes, and an id that is not a group gives false.
bool eraseGroup(AcDbObjectId id) {
    AcDbGroup* group = openGroup(id, AcDb::kForWrite);
    if (!group)
        return false;
    bool erased = group->erase() == Acad::eOk;
    group->close();
    return erased;
}

// A null id fails here without calling acdbGetAdsName.
bool nameOf(ads_name name, AcDbObjectId id) {
    return !id.isNull() && acdbGetAdsName(name, id) == Acad::eOk;
}

// Copies at most size-1 characters and always ends the buffer with a terminator. For example, size
// 4 with text "ABCDEF" gives "ABC". A null text leaves an empty string and still returns true.
bool copyText(TCHAR* buffer, size_t size, const TCHAR* text) {
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    if (text) {
        _tcsncpy(buffer, text, size - 1);
        // _tcsncpy writes no terminator when the text fills all size-1 characters, so one is
        // written here.
        buffer[size - 1] = 0;
    }
    return true;
}

// Returns the text room of a buffer of size characters, capped at limit. For example, size 10 with
// limit 32 gives 9, and size 100 with limit 32 gives 32.
int fieldLength(size_t size, int limit) {
    return size - 1 < static_cast<size_t>(limit) ? static_cast<int>(size - 1) : limit;
}

// A null string, an empty string and the OV_GROUP_NO_TYPE marker all count as no type.
bool isNoType(const TCHAR* type) {
    return !type || !*type || _tcscmp(type, OV_GROUP_NO_TYPE) == 0;
}

// The name is cleared first, so a failed read leaves it empty. The result is true only when the
// getter answers 1 and the name is not empty.
bool readName(TCHAR (&name)[OV_GROUP_NAME_MAX + 1], const ov_GroupId* group) {
    name[0] = 0;
    return ov_AcGroup_getName(name, OV_GROUP_NAME_MAX + 1, group) == 1 && name[0];
}

// Returns true and submits code 3 when the identifier is null, so callers can stop with one test.
// False means the identifier can be used.
bool refuseNull(const ov_GroupId* group) {
    if (!ov_Group_isNull(group))
        return false;
    ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
    return true;
}

// Both words must match for the two names to be equal.
bool sameName(const ads_name a, const ads_name b) {
    return a[0] == b[0] && a[1] == b[1];
}

// An empty array comes back both when the group cannot be opened and when it has no entities.
AcDbObjectIdArray memberIds(AcDbObjectId groupObject) {
    AcDbObjectIdArray ids;
    if (AcDbGroup* group = openGroup(groupObject, AcDb::kForRead)) {
        group->allEntityIds(ids);
        group->close();
    }
    return ids;
}

// The handle is cleared first. The result is true only when the lookup answers 1 and the handle is
// not empty.
bool handleOf(TCHAR (&handle)[OV_GROUP_HANDLE_MAX + 1], AcDbObjectId id) {
    handle[0] = 0;
    return ov_AcCAD_getHandleFromAcDbObjectId(handle, id) == 1 && handle[0];
}

} // namespace ovgroup

using namespace ovgroup;

/* ---- identifiers ---- */

ov_GroupId* ov_Group_createId(const ads_name name) {
    // Memory comes from ov_Malloc and is released by ov_Group_destroyId. A null name gives the
    // all-zero identifier, which ov_Group_isNull treats as null.
    auto* group = static_cast<ov_GroupId*>(ov_Malloc(sizeof(ov_GroupId)));
    if (!group)
        return nullptr;
    group->entityName[0] = name ? name[0] : 0;
    group->entityName[1] = name ? name[1] : 0;
    return group;
}

void ov_Group_destroyId(ov_GroupId* group) {
    ov_Free(group);
}

int ov_Group_isNull(const ov_GroupId* group) {
    return !group || (group->entityName[0] == 0 && group->entityName[1] == 0) ? 1 : 0;
}

// Returns 0 for a null out pointer or a null identifier. A failed lookup also logs a diagnostic
// before returning 0.
int ov_Group_getAcDbObjectId(AcDbObjectId* id, const ov_GroupId* group) {
    if (!id || ov_Group_isNull(group))
        return 0;
    if (acdbGetObjectId(*id, group->entityName) != Acad::eOk) {
        OV_DIAG(1, OV_DIAG_GROUP, _T("OV_Assertion failed: ov_acgrp, line %d"), __LINE__);
        return 0;
    }
    return 1;
}

// Returns null when the id is null or has no entity name. Otherwise the caller owns the new
// identifier.
ov_GroupId* ov_GroupId_fromAcDbObjectId(AcDbObjectId id) {
    ads_name name;
    return nameOf(name, id) ? ov_Group_createId(name) : nullptr;
}

// Valid means only that the identifier is not null and resolves to a non-null id. Erasure and
// object type are not checked here.
int ov_AcGroup_isValid(const ov_GroupId* group) {
    AcDbObjectId id;
    return !ov_Group_isNull(group) && acdbGetObjectId(id, group->entityName) == Acad::eOk &&
                   !id.isNull()
               ? 1
               : 0;
}

/* ---- field references on an entity ---- */

namespace {

// Handle values are stored with the handle field type, and all other values as text.
int fieldType(int isHandle) {
    return isHandle ? OV_FLDTYPE_HANDLE : OV_FLDTYPE_CHAR;
}

// True means the call must be refused: the entity name is missing or nil, or the field name is
// null or empty.
bool refusedEntity(const ads_name ent, const TCHAR* fld) {
    return !ent || acdbNameNil(ent) || !fld || !*fld;
}

} // namespace

int ov_Ename_addCharFieldReference(const ads_name ent, const TCHAR* fld, const TCHAR* value,
                                   int isHandle) {
    OV_GROUP_TRACE("ov_Ename_addCharFieldReference");
    // A null value is refused for an add.
    if (refusedEntity(ent, fld) || !value)
        return 0;
    return ov_XData_setFld(ent, fieldType(isHandle), value, fld, OV_GROUP_APP, 0, 1);
}

int ov_Ename_delCharFieldReference(const ads_name ent, const TCHAR* fld, const TCHAR* value,
                                   int isHandle) {
    OV_GROUP_TRACE("ov_Ename_delCharFieldReference");
    if (refusedEntity(ent, fld))
        return 0;
    // A null value removes the whole field, but only when it exists. Its presence is read, the
    // list is released, and then the field is deleted. A missing field gives 0.
    if (!value) {
        ov_FldList* field = ov_XData_getFld(ent, fld, OV_GROUP_APP);
        if (!field)
            return 0;
        ov_FldList_destroy(field);
        return ov_XData_deleteFld(ent, fld, OV_GROUP_APP);
    }
    // A non-null value removes only that value from the field.
    return ov_XData_deleteFldValue(ent, fieldType(isHandle), value, fld, OV_GROUP_APP, 1);
}

int ov_Ename_setCharFieldReference(const ads_name ent, const TCHAR* fld, const TCHAR* value,
                                   int isHandle, const TCHAR* app) {
    OV_GROUP_TRACE("ov_Ename_setCharFieldReference");
    // Unlike add and delete, this writer takes its application name from the caller, and it
    // refuses a null or empty one.
    if (refusedEntity(ent, fld) || !value || !app || !*app)
        return 0;
    return ov_XData_setFld(ent, fieldType(isHandle), value, fld, app, 1, 0);
}

int ov_CADObjId_setCharFieldReference(const ov_CADObjId* obj, const TCHAR* fld, const TCHAR* value,
                                      int isHandle, const TCHAR* app) {
    return obj ? ov_Ename_setCharFieldReference(obj->entityName, fld, value, isHandle, app) : 0;
}

/* ---- field references on a group ---- */

namespace {

enum class RefOp { Add, Del, Set };

// Set leaves the switch, so every operation except Add and Del reaches the set writer with the
// group application name.
int applyRef(RefOp op, const ads_name ent, const TCHAR* fld, const TCHAR* value, int isHandle) {
    switch (op) {
    case RefOp::Add:
        return ov_Ename_addCharFieldReference(ent, fld, value, isHandle);
    case RefOp::Del:
        return ov_Ename_delCharFieldReference(ent, fld, value, isHandle);
    case RefOp::Set:
        break;
    }
    return ov_Ename_setCharFieldReference(ent, fld, value, isHandle, OV_GROUP_APP);
}

/* The one body of the three group reference writers. */
int groupRef(RefOp op, const ov_GroupId* group, int groupOnly, int useMasterField, const TCHAR* fld,
             const TCHAR* value, int isHandle) {
    if (ov_Group_isNull(group) || !fld || !*fld)
        return 0;
    // Add and Del always check the master; Set checks it only when useMasterField is set. Passing
    // 1 to ov_AcGroup_isErased makes a master that the group names but is gone count as erased,
    // and the write is refused.
    bool testMaster = op != RefOp::Set || useMasterField;
    if (ov_AcGroup_isErased(group, testMaster ? 1 : 0))
        return 0;
    ads_name master = {0, 0};
    // With groupOnly set, no master is looked up, so only the group record changes.
    bool hasMaster = !groupOnly && ov_AcGroup_getMasterEntName(master, group, useMasterField);
    int done = applyRef(op, group->entityName, fld, value, isHandle);
    // The master is written only after the group write succeeds. A failed master write is
    // returned, but the group change stays in place.
    if (done && hasMaster)
        done = applyRef(op, master, fld, value, isHandle);
    return done;
}

} // namespace

int ov_Group_addCharFieldReference(const ov_GroupId* group, int groupOnly, int useMasterField,
                                   const TCHAR* fld, const TCHAR* value, int isHandle) {
    OV_GROUP_TRACE("ov_Group_addCharFieldReference");
    return groupRef(RefOp::Add, group, groupOnly, useMasterField, fld, value, isHandle);
}

int ov_Group_delCharFieldReference(const ov_GroupId* group, int groupOnly, int useMasterField,
                                   const TCHAR* fld, const TCHAR* value, int isHandle) {
    OV_GROUP_TRACE("ov_Group_delCharFieldReference");
    return groupRef(RefOp::Del, group, groupOnly, useMasterField, fld, value, isHandle);
}

int ov_Group_setCharFieldReference(const ov_GroupId* group, int groupOnly, int useMasterField,
                                   const TCHAR* fld, const TCHAR* value, int isHandle) {
    OV_GROUP_TRACE("ov_Group_setCharFieldReference");
    return groupRef(RefOp::Set, group, groupOnly, useMasterField, fld, value, isHandle);
}

/* ---- field reads ---- */

namespace {

/* The read of one text field of a record; the list is destroyed. */
int readField(TCHAR* buffer, int maxLength, const TCHAR* fld, ov_FldList* list) {
    // readField takes ownership of the list and destroys it, so callers must not use it
    // afterwards.
    if (!list)
        return 0;
    int found = ov_FldList_getHandle(list, fld, buffer, maxLength);
    ov_FldList_destroy(list);
    return found;
}

} // namespace

int ov_AcGroup_getCharFieldValFromEname(TCHAR* buffer, int maxLength, const TCHAR* fld,
                                        const ads_name ent) {
    // A null buffer or a negative length is refused before the buffer is touched. After that the
    // buffer is cleared, so every later failure leaves it empty.
    if (!buffer || maxLength < 0)
        return 0;
    buffer[0] = 0;
    if (!ent || acdbNameNil(ent) || !fld)
        return 0;
    return readField(buffer, maxLength, fld, ov_XData_getFldListAlways(ent, nullptr, OV_GROUP_APP));
}

int ov_AcGroup_getCharFieldValFromXdataFlds(TCHAR* buffer, int maxLength, const TCHAR* fld,
                                            const resbuf* chain) {
    if (!buffer || maxLength < 0)
        return 0;
    buffer[0] = 0;
    if (!chain || !fld)
        return 0;
    // The reader takes a chain it may walk; it reads a copy.
    resbuf* copy = ov_Rb_sublst(chain, 0, -1);
    // The chain is copied first, and the copy is converted to a field list and freed right away. A
    // failed copy gives a null list, so readField returns 0.
    ov_FldList* list = copy ? ov_XData_toFldList(copy, OV_GROUP_APP) : nullptr;
    ov_Rb_free(copy);
    return readField(buffer, maxLength, fld, list);
}

int ov_Group_getCharFieldValFromMaster(TCHAR* buffer, int maxLength, const TCHAR* fld,
                                       const ov_GroupId* group) {
    if (!buffer || maxLength < 0)
        return 0;
    buffer[0] = 0;
    ads_name master = {0, 0};
    // Without a master there is nothing to read, so 0 is returned with the buffer empty.
    if (!ov_AcGroup_getMasterEntName(master, group, 1))
        return 0;
    return ov_AcGroup_getCharFieldValFromEname(buffer, maxLength, fld, master);
}

ov_FldList* ov_Group_getXDataFldList(const ov_GroupId* group, int fromMaster) {
    OV_GROUP_TRACE("ov_Group_getXDataFldList");
    if (ov_Group_isNull(group))
        return nullptr;
    // With fromMaster at 0, the group's own record is read. Otherwise the master's record is read,
    // and null is returned when there is no master. The caller owns the returned list.
    if (!fromMaster)
        return ov_XData_getFldListAlways(group->entityName, nullptr, OV_GROUP_APP);
    ads_name master = {0, 0};
    return ov_AcGroup_getMasterEntName(master, group, 1)
               ? ov_XData_getFldListAlways(master, nullptr, OV_GROUP_APP)
               : nullptr;
}

ov_FldList* ov_Group_getXDataFld(const ov_GroupId* group, int fromMaster, const TCHAR* fld) {
    OV_GROUP_TRACE("ov_Group_getXDataFld");
    ads_name target = {0, 0};
    if (ov_Group_isNull(group) || !fld || !*fld)
        return nullptr;
    if (!fromMaster) {
        target[0] = group->entityName[0];
        target[1] = group->entityName[1];
    } else if (!ov_AcGroup_getMasterEntName(target, group, 1)) {
        return nullptr;
    }
    ov_FldList* one = ov_XData_getFld(target, fld, OV_GROUP_APP);
    ov_FldNode* node = one ? ov_FldList_find(one, fld) : nullptr;
    // When the field holds a nested list, a copy of that list replaces the one-field list, which
    // is destroyed. Either way the result is rewound, so the caller walks it from the first node.
    if (node && node->type == OV_FLDTYPE_LIST) {
        ov_FldList* values = ov_FldList_copy(node->value.fldList);
        ov_FldList_destroy(one);
        one = values;
    }
    if (one)
        ov_FldList_start(one);
    return one;
}
