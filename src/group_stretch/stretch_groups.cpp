/* stretch_groups.cpp - the host groups an entity belongs to, the members of a group and
 * adding one entity to the selection being made. The filter knows groups only as the
 * host's group objects: an entity names its groups among its persistent reactors, a group
 * lists its members. */
#include <cstdlib>
#include <cstring>

#include "db_dictionary.h"
#include "db_proc.h"
#include "stretch_state.h"

namespace ovstretch {

namespace {

const TCHAR kPlantGroupPrefix[] = _T("OV_");

// The group's name begins "OV_"; false when it has no name.
bool groupNamed(const AcDbGroup* group) {
    TCHAR* name = nullptr;
    if (group->getName(name) != Acad::eOk)
        return false;
    bool plant = isPlantGroupName(name);
    free(name);
    return plant;
}

// The persistent reactors of an entity; empty when it does not open.
AcDbObjectIdArray reactorsOf(AcDbObjectId entity) {
    AcDbEntity* opened = nullptr;
    if (acdbOpenObject(opened, entity, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectIdArray();
    AcDbObjectIdArray reactors = opened->persistentReactors();
    opened->close();
    return reactors;
}

} // namespace

bool isPlantGroupName(const TCHAR* name) {
    const size_t length = _tcslen(kPlantGroupPrefix);
    return name != nullptr && _tcsncmp(name, kPlantGroupPrefix, length) == 0;
}

bool isPlantGroup(AcDbObjectId group) {
    AcDbGroup* opened = nullptr;
    if (acdbOpenObject(opened, group, AcDb::kForRead) != Acad::eOk)
        return false;
    bool plant = groupNamed(opened);
    opened->close();
    return plant;
}

std::vector<AcDbObjectId> groupsOf(AcDbObjectId entity, bool plantOnly) {
    std::vector<AcDbObjectId> groups;
    const AcDbObjectIdArray reactors = reactorsOf(entity);
    for (int i = 0; i < reactors.length(); ++i) {
        AcDbGroup* group = nullptr;
        if (acdbOpenObject(group, reactors[i], AcDb::kForRead) != Acad::eOk)
            continue;
        if (!plantOnly || groupNamed(group))
            groups.push_back(reactors[i]);
        group->close();
    }
    return groups;
}

AcDbObjectId owningGroup(AcDbObjectId entity) {
    const AcDbObjectIdArray reactors = reactorsOf(entity);
    for (int i = 0; i < reactors.length(); ++i) {
        AcDbGroup* group = nullptr;
        if (acdbOpenObject(group, reactors[i], AcDb::kForRead) == Acad::eOk) {
            group->close();
            return reactors[i];
        }
    }
    return AcDbObjectId();
}

std::vector<AcDbObjectId> membersOf(AcDbObjectId group) {
    AcDbGroup* opened = nullptr;
    if (acdbOpenObject(opened, group, AcDb::kForRead) != Acad::eOk)
        return {};
    AcDbObjectIdArray ids;
    opened->allEntityIds(ids);
    opened->close();
    std::vector<AcDbObjectId> members;
    for (int i = 0; i < ids.length(); ++i)
        members.push_back(ids[i]);
    return members;
}

Acad::ErrorStatus addToSelection(AcEdSelectionSetService& service, AcDbObjectId entity) {
    ads_name name, set;
    if (acdbGetAdsName(name, entity) != Acad::eOk || acedSSAdd(name, nullptr, set) != RTNORM)
        return Acad::eOk;
    resbuf* description = nullptr;
    Acad::ErrorStatus status = Acad::eOk;
    if (acedSSNameX(&description, set, -1) == RTNORM)
        status = service.add(description);
    acutRelRb(description);
    acedSSFree(set);
    return status;
}

} // namespace ovstretch
