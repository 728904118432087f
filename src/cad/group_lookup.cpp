/* group_lookup.cpp - plant groups found by name in the working drawing (ov_group.h). */
#include "db_database.h"
#include "db_proc.h"
#include "group_internal.h"

using namespace ovgroup;

// A name that isNoType accepts queues error 2 of the group error group before the database is
// touched. A missing database, dictionary or entry gives null without queuing any error.
ov_GroupId* ov_AcGroup_getId(const TCHAR* name) {
    OV_GROUP_TRACE("ov_AcGroup_getId");
    if (isNoType(name)) {
        ov_Error_submit(ov_ErrorGroupGroup, 2, nullptr, nullptr);
        return nullptr;
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectId id;
    // The dictionary is closed whether or not the entry was found, and before the identifier is
    // built from the object id.
    bool found = dict->getAt(name, id) == Acad::eOk;
    dict->close();
    return found ? ov_GroupId_fromAcDbObjectId(id) : nullptr;
}

ov_GroupId* ov_Group_getId(const TCHAR* name) {
    return ov_AcGroup_getId(name);
}

int ov_Group_isValidByName(const TCHAR* name) {
    ov_GroupId* group = ov_Group_getId(name);
    int valid = ov_AcGroup_isValid(group);
    ov_Group_destroyId(group);
    return valid;
}

// The container name is read from the group's container field into a buffer one longer than
// OV_GROUP_NAME_MAX. A failed read or an empty name gives null.
ov_GroupId* ov_Group_getContainerGroup(const ov_GroupId* group) {
    if (ov_Group_isNull(group))
        return nullptr;
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    if (ov_AcGroup_getCharFieldValFromEname(name, OV_GROUP_NAME_MAX, OV_GROUP_FLD_CONTAINER,
                                            group->entityName) != 1 ||
        !name[0])
        return nullptr;
    // A missing container is no error here.
    return ov_Group_getId(name);
}
