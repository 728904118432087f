/* group_container.cpp - container groups: the host group that holds every member entity of
 * a group tree, made, filled and emptied with the tree's groups (ov_group.h). */
#include <stdlib.h>

#include "db_database.h"
#include "db_proc.h"
#include "group_internal.h"

using namespace ovgroup;

// Entities already in the target are accepted. Any other append error stops the loop with 0, and
// the entities appended before it stay in the target.
int ov_AcDbGroup_append(AcDbGroup* target, const AcDbGroup* source) {
    if (!target || !source)
        return 0;
    AcDbObjectIdArray ids;
    source->allEntityIds(ids);
    for (int i = 0; i < ids.length(); ++i) {
        Acad::ErrorStatus status = target->append(ids[i]);
        if (status != Acad::eOk && status != Acad::eAlreadyInGroup)
            return 0;
    }
    return 1;
}

int ov_AcDbGroup_remove(AcDbGroup* target, const AcDbGroup* source) {
    if (!target || !source)
        return 0;
    AcDbObjectIdArray ids;
    source->allEntityIds(ids);
    int result = 1;
    // Removal continues past failures, and any single failure makes the result 0.
    for (int i = 0; i < ids.length(); ++i)
        if (target->remove(ids[i]) != Acad::eOk)
            result = 0;
    // A target left with no entities is erased, so a container loses its object when its last
    // members are taken out; the caller still closes it.
    if (target->numEntities() == 0)
        target->erase();
    return result;
}

namespace {

/* The one body of adding a group's members to a container and taking them out. */
int changeContainer(const ov_GroupId* container, const ov_GroupId* group, bool add) {
    AcDbGroup* target = openGroup(container, AcDb::kForWrite);
    // The source is opened only after the target opens, so failing to open either one queues code
    // 5.
    AcDbGroup* source = target ? openGroup(group, AcDb::kForRead) : nullptr;
    int result = 0;
    if (!source)
        ov_Error_submit(ov_ErrorGroupGroup, 5, nullptr, nullptr);
    else
        result = add ? ov_AcDbGroup_append(target, source) : ov_AcDbGroup_remove(target, source);
    // Each object that was opened is closed here, whether the change succeeded or not.
    if (source)
        source->close();
    if (target)
        target->close();
    return result;
}

/* Puts a new container object into the working drawing's group dictionary under its final
 * key, written to name; its id, or a null id. */
AcDbObjectId addContainerObject(TCHAR* name, size_t size) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    AcDbObjectId id;
    if (!db || db->getGroupDictionary(dict, AcDb::kForWrite) != Acad::eOk)
        return id;
    auto* container = new AcDbGroup(OV_GROUP_CONTAINER_TYPE, true);
    // Storing under "*A" lets the dictionary give the new group a key of its own, and nameAt reads
    // that key back afterwards.
    if (dict->setAt(_T("*A"), container, id) != Acad::eOk) {
        delete container;
        dict->close();
        return AcDbObjectId();
    }
    container->close();
    TCHAR* anonymous = nullptr;
    dict->nameAt(id, anonymous);
    // If no unique prefixed name can be made, the anonymous key with the container prefix added is
    // used instead.
    if (!ov_Group_getUniqueName(name, size, OV_GROUP_CONTAINER_PREFIX))
        ov_Group_prefixName(name, size, anonymous, OV_GROUP_CONTAINER_PREFIX);
    // If there is no key, or the rename fails, name takes the dictionary's actual key, so it
    // always matches what was stored.
    if (!anonymous || !dict->setName(anonymous, name))
        copyText(name, size, anonymous);
    free(anonymous);
    dict->close();
    return id;
}

} // namespace

int ov_Group_addToContainerGroup(const ov_GroupId* container, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_addToContainerGroup");
    return changeContainer(container, group, true);
}

int ov_Group_removeFromContainerGroup(const ov_GroupId* container, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_removeFromContainerGroup");
    return changeContainer(container, group, false);
}

ov_GroupId* ov_AcContainerGroup_create(TCHAR* name, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcContainerGroup_create");
    if (!copyText(name, size, nullptr) || ov_Group_isNull(group))
        return nullptr;
    AcDbObjectId id = addContainerObject(name, size);
    ov_GroupId* container = ov_GroupId_fromAcDbObjectId(id);
    if (!container)
        return nullptr;
    // A container that cannot take the group's members is erased and its id freed, so a failed
    // creation leaves no empty container behind.
    if (!ov_Group_addToContainerGroup(container, group)) {
        eraseGroup(id);
        ov_Group_destroyId(container);
        return nullptr;
    }
    ov_Group_setXdata(container, 1, name, nullptr, nullptr);
    return container;
}

ov_GroupId* ov_Group_createContainerGroup(const ov_GroupId* root) {
    OV_GROUP_TRACE("ov_Group_createContainerGroup");
    // Only a root group gets a container; for any other group the answer is null.
    if (ov_Group_isNull(root) || !ov_AcGroup_isARootGroup(root))
        return nullptr;
    ov_GroupId* existing = ov_Group_getContainerGroup(root);
    // A valid existing container is returned as is; an invalid one has its id freed and a new
    // container is made.
    if (ov_AcGroup_isValid(existing))
        return existing;
    ov_Group_destroyId(existing);
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    ov_GroupId* container = ov_AcContainerGroup_create(name, OV_GROUP_NAME_MAX + 1, root);
    AcDbObjectId id;
    // If the root cannot record the new container's name, the container object is erased, so
    // nothing unlinked remains in the drawing.
    if (container && !ov_Group_setContainerGroupReference(root, name, 1)) {
        if (ov_Group_getAcDbObjectId(&id, container))
            eraseGroup(id);
        ov_Group_destroyId(container);
        return nullptr;
    }
    return container;
}
