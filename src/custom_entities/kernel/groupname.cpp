/* groupname.cpp - the exported search for the (plant) group of an object by its handle. */
#include <cstdlib>

#include "db_database.h"
#include "ov_cust_db.h"

namespace {

/* Whether a group name counts: any name, or with plantGroupsOnly a plant group's. */
bool isWantedGroupName(const TCHAR* name, unsigned char plantGroupsOnly) {
    // Without the filter every name counts. With it, the name must start with "OV_" in any letter
    // case but not with "OV_CN_" or "OV_CN0_". For example, "ov_pipe" counts and "OV_CN_3" does
    // not.
    if (!plantGroupsOnly)
        return true;
    return _tcsnicmp(name, _T("OV_"), 3) == 0 && _tcsnicmp(name, _T("OV_CN_"), 6) != 0 &&
           _tcsnicmp(name, _T("OV_CN0_"), 7) != 0;
}

/* Copies the text into the buffer of length characters, terminator included. */
void copyCut(TCHAR* buffer, int length, const TCHAR* text) {
    // Copies at most length-1 characters and always writes the terminator, so length must be at
    // least 1, which the caller has checked.
    int count = 0;
    while (count < length - 1 && text[count] != 0) {
        buffer[count] = text[count];
        ++count;
    }
    buffer[count] = 0;
}

} // namespace

// Returns 0 with the name copied, 1 when no group or no wanted group holds the object, -1 for bad
// arguments, -2 without a database, -3 for an unknown handle and -4 when an object or the group
// dictionary cannot be opened.
int ov_Cust_getGroupNameFromHandle(TCHAR* name, int length, const TCHAR* handle,
                                   unsigned char plantGroupsOnly, AcDbDatabase* database) {
    if (name == nullptr)
        return -1;
    // The name is emptied first, so every later failure leaves an empty text.
    if (length >= 1)
        name[0] = 0;
    if (handle == nullptr || length < 1)
        return -1;
    if (database == nullptr)
        database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return -2;
    AcDbObjectId id;
    if (database->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk || id.isNull())
        return -3;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return -4;
    // The object's groups are found through its persistent reactors, copied out before the object
    // is closed.
    AcDbObjectIdArray reactors = object->persistentReactors();
    object->close();
    if (reactors.isEmpty())
        return 1;
    AcDbDictionary* groups = nullptr;
    if (database->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
        return -4;
    bool taken = false;
    // The loop stops at the first wanted group, so with several matches the earliest reactor wins.
    for (int i = 0; i < reactors.length() && !taken; ++i) {
        AcDbGroup* group = nullptr;
        // A reactor that cannot be opened as a group is skipped.
        if (acdbOpenObject(group, reactors[i], AcDb::kForRead) != Acad::eOk)
            continue;
        group->close();
        TCHAR* groupName = nullptr;
        // The name is looked up in the group dictionary by id; the text it returns is freed after
        // use.
        if (groups->nameAt(reactors[i], groupName) != Acad::eOk)
            continue;
        if (isWantedGroupName(groupName, plantGroupsOnly)) {
            copyCut(name, length, groupName);
            taken = true;
        }
        free(groupName);
    }
    groups->close();
    return taken ? 0 : 1;
}
