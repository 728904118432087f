/* group_namemap.cpp - name mappings and the renaming of plant groups that carry another
 * drawing's code under the current drawing's code (ov_group.h). */
#include <string>

#include "db_database.h"
#include "ed_api.h"
#include "group_internal.h"
#include "ov_dwgdata.h"
#include "ov_mem.h"
#include "ov_str.h"

using namespace ovgroup;

namespace {

using Text = std::basic_string<TCHAR>;

void destroyNameNode(void* node) {
    // Adapter that lets ov_LnkList_destroy free each node with its strings and group id.
    ov_GroupNameMapNode_destroy(static_cast<ov_GroupNameMapNode*>(node));
}

bool sameText(const TCHAR* a, const TCHAR* b) {
    // A null on either side never matches; letters compare ignoring case.
    return a && b && _tcsicmp(a, b) == 0;
}

/* The first node that satisfies the test, the list's cursor left where it was. */
template <typename Test>
ov_GroupNameMapNode* findNode(ov_GroupNameMapping* mapping, const void* key, Test test) {
    // A linear walk by index through ov_LnkList_getNthSavePos; a null mapping or key finds
    // nothing.
    if (mapping == nullptr || key == nullptr)
        return nullptr;
    const int count = ov_LnkList_length(mapping);
    for (int n = 0; n < count; ++n) {
        auto* node = static_cast<ov_GroupNameMapNode*>(ov_LnkList_getNthSavePos(mapping, n));
        if (node && test(node))
            return node;
    }
    return nullptr;
}

/* The new name of a partner group's old name in the mapping; empty when it got none. */
Text renamed(ov_GroupNameMapping* mapping, const Text& oldName) {
    // An empty old name, a name not in the mapping or a node without a new name all give empty,
    // which the caller reads as leaving that link alone.
    if (oldName.empty())
        return Text();
    ov_GroupNameMapNode* node = ov_GroupNameMapping_getByOldName(mapping, oldName.c_str());
    return node && node->newName ? Text(node->newName) : Text();
}

/* The new name of a group of the old name, or empty when it keeps its name: no drawing
 * code or another drawing's code, and a plant or container name. */
Text newNameFor(const TCHAR* oldName, const TCHAR* drawingCode) {
    // Each renamed name draws a fresh group code from the drawing's counter. With current code D1,
    // a plant name carrying drawing code D2 gets the standard prefix, D1 and the next code; a
    // container name gets the container prefix instead.
    const TCHAR* code = ov_Group_getDwgIdCode(oldName);
    if (code && _tcsicmp(code, drawingCode) == 0)
        return Text();
    const int type = ov_Group_getGroupNameType(oldName);
    const TCHAR* prefix = nullptr;
    if (type == OV_GROUP_NAME_OLD_CONTAINER || type == OV_GROUP_NAME_CONTAINER)
        prefix = OV_GROUP_CONTAINER_PREFIX;
    else if (type != OV_GROUP_NAME_OLD && type != OV_GROUP_NAME_PLANT)
        return Text();
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    return ov_Group_getUniqueName(name, OV_GROUP_NAME_MAX + 1, prefix) == 1 ? Text(name) : Text();
}

/* Renames a key of the group dictionary; false when the dictionary cannot be opened or the
 * host refuses (the new key taken, the old one missing). */
bool renameKey(AcDbDatabase* db, const TCHAR* oldName, const TCHAR* newName) {
    AcDbDictionary* groups = nullptr;
    // Opened for write for each rename and closed right after, whether setName succeeds or not.
    if (db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk)
        return false;
    const bool renamed = groups->setName(oldName, newName);
    groups->close();
    return renamed;
}

/* Renames one existing group: the dictionary key, then GN (the key goes back when that
 * fails), then OL. False when the group keeps its name. */
bool renameGroup(AcDbDatabase* db, const ov_GroupId* group, const TCHAR* oldName,
                 const TCHAR* newName, bool container) {
    if (!renameKey(db, oldName, newName))
        return false;
    if (ov_Group_setXdata(group, container ? 1 : 0, newName, nullptr, nullptr) != 1) {
        renameKey(db, newName, oldName);
        return false;
    }
    ov_AcGroup_setOldName(group, newName);
    return true;
}

/* Points PR, CN and CH of a renamed group at the new names of its partners. */
void followPartners(ov_GroupNameMapping* mapping, const ov_GroupId* group) {
    // The links read are the old names stored on the group; only partners renamed in this same
    // mapping are followed, the rest keep their links. A child link is removed before its new name
    // is added.
    const Text container = renamed(mapping, groupField(group, OV_GROUP_FLD_CONTAINER));
    if (!container.empty())
        ov_Group_setContainerGroupReference(group, container.c_str(), 1);
    const Text parent = renamed(mapping, groupField(group, OV_GROUP_FLD_PARENT));
    if (!parent.empty())
        ov_Group_setParentGroupReference(group, parent.c_str(), 1);
    for (const Text& child : childLinks(group)) {
        const Text now = renamed(mapping, child);
        if (now.empty())
            continue;
        ov_Group_removeChildGroupReference(group, child.c_str());
        ov_Group_addChildGroupReference(group, now.c_str(), 1);
    }
}

} // namespace

ov_GroupNameMapNode* ov_GroupNameMapNode_create(const TCHAR* oldName, const TCHAR* newName,
                                                ov_GroupId* group) {
    // Takes ownership of group: it is destroyed when the node cannot be allocated, and destroying
    // a half-built node after a failed string copy frees it too. The name type is worked out once,
    // from the old name.
    auto* node = static_cast<ov_GroupNameMapNode*>(ov_Malloc(sizeof(ov_GroupNameMapNode)));
    if (node == nullptr) {
        ov_Group_destroyId(group);
        return nullptr;
    }
    node->group = group;
    node->oldName = oldName ? ov_Str_dup(oldName) : nullptr;
    node->newName = newName ? ov_Str_dup(newName) : nullptr;
    node->oldNameType = oldName ? ov_Group_getGroupNameType(oldName) : OV_GROUP_NAME_OTHER;
    if ((oldName && !node->oldName) || (newName && !node->newName)) {
        ov_GroupNameMapNode_destroy(node);
        return nullptr;
    }
    return node;
}

ov_GroupNameMapNode* ov_GroupNameMapNode_copy(const ov_GroupNameMapNode* node) {
    if (node == nullptr)
        return nullptr;
    // The copy gets its own id made from the same entity name, so freeing either node leaves the
    // other intact; a failed id copy answers null.
    ov_GroupId* group = node->group ? ov_Group_createId(node->group->entityName) : nullptr;
    if (node->group && group == nullptr)
        return nullptr;
    ov_GroupNameMapNode* copy = ov_GroupNameMapNode_create(node->oldName, node->newName, group);
    if (copy)
        copy->oldNameType = node->oldNameType;
    return copy;
}

void ov_GroupNameMapNode_destroy(ov_GroupNameMapNode* node) {
    if (node == nullptr)
        return;
    ov_Free(node->oldName);
    ov_Free(node->newName);
    ov_Group_destroyId(node->group);
    ov_Free(node);
}

ov_GroupNameMapping* ov_GroupNameMapping_create(const TCHAR* oldName, const TCHAR* newName,
                                                ov_GroupId* group) {
    // When either name is null the list stays empty and the id is destroyed, so the caller never
    // keeps ownership of it.
    ov_GroupNameMapping* mapping = ov_LnkList_create(nullptr);
    if (mapping && oldName && newName)
        ov_GroupNameMapping_insEnd(mapping, oldName, newName, group);
    else
        ov_Group_destroyId(group);
    return mapping;
}

int ov_GroupNameMapping_insEnd(ov_GroupNameMapping* mapping, const TCHAR* oldName,
                               const TCHAR* newName, ov_GroupId* group) {
    // Owns group on every path: freed here for a null mapping, inside node creation on its
    // failures, and with the node when the list refuses it.
    if (mapping == nullptr) {
        ov_Group_destroyId(group);
        return 0;
    }
    ov_GroupNameMapNode* node = ov_GroupNameMapNode_create(oldName, newName, group);
    if (node == nullptr)
        return 0;
    if (ov_LnkList_insEnd(mapping, node) != 1) {
        ov_GroupNameMapNode_destroy(node);
        return 0;
    }
    return 1;
}

int ov_GroupNameMapping_destroy(ov_GroupNameMapping* mapping) {
    return ov_LnkList_destroy(mapping, destroyNameNode);
}

// Answers the node at the list's own cursor.
ov_GroupNameMapNode* ov_GroupNameMapping_getCurr(ov_GroupNameMapping* mapping) {
    return static_cast<ov_GroupNameMapNode*>(ov_LnkList_getCurr(mapping));
}

ov_GroupNameMapNode* ov_GroupNameMapping_getByOldName(ov_GroupNameMapping* mapping,
                                                      const TCHAR* name) {
    return findNode(mapping, name,
                    [&](const ov_GroupNameMapNode* n) { return sameText(n->oldName, name); });
}

ov_GroupNameMapNode* ov_GroupNameMapping_getByNewName(ov_GroupNameMapping* mapping,
                                                      const TCHAR* name) {
    return findNode(mapping, name,
                    [&](const ov_GroupNameMapNode* n) { return sameText(n->newName, name); });
}

ov_GroupNameMapNode* ov_GroupNameMapping_getByGroupId(ov_GroupNameMapping* mapping,
                                                      const ov_GroupId* group) {
    // Matches by pointer identity, not entity name, so only the very id stored in the mapping is
    // found; nodes without a new name are passed over.
    return findNode(mapping, group, [&](const ov_GroupNameMapNode* n) {
        return n->group == group && n->newName != nullptr;
    });
}

ov_GroupNameMapping* ov_GroupNameMapping_getListByOldName(ov_GroupNameMapping* mapping,
                                                          const TCHAR* name) {
    // Answers a new list of copies, null when nothing matches, which the caller frees with
    // ov_GroupNameMapping_destroy; a copy the list will not take is freed.
    if (mapping == nullptr || name == nullptr)
        return nullptr;
    ov_GroupNameMapping* found = nullptr;
    const int count = ov_LnkList_length(mapping);
    for (int n = 0; n < count; ++n) {
        auto* node = static_cast<ov_GroupNameMapNode*>(ov_LnkList_getNthSavePos(mapping, n));
        if (node == nullptr || !sameText(node->oldName, name))
            continue;
        ov_GroupNameMapNode* copy = ov_GroupNameMapNode_copy(node);
        if (copy && !found)
            found = ov_LnkList_create(nullptr);
        if (copy && (!found || ov_LnkList_insEnd(found, copy) != 1))
            ov_GroupNameMapNode_destroy(copy);
    }
    return found;
}

ov_GroupNameMapping* ov_Group_updateNames(ov_StrList* names) {
    OV_GROUP_TRACE("ov_Group_updateNames");
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Copied because the renames below call ov_DwgIdCode_get again through ov_Group_getUniqueName,
    // and that buffer may be reused.
    const TCHAR* current = ov_DwgIdCode_get(nullptr);
    if (names == nullptr || db == nullptr || current == nullptr)
        return nullptr;
    const Text drawingCode = current;
    AcDbDictionary* groups = nullptr;
    // Opening the dictionary for write up front ends the pass before any name is drawn when
    // renames could not be written; it is closed again at once.
    if (db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    groups->close();
    ov_GroupNameMapping* mapping = nullptr;
    const int count = ov_LnkList_length(names);
    for (int n = 0; n < count; ++n) {
        auto* entry = static_cast<ov_StrListNode*>(ov_LnkList_getNthSavePos(names, n));
        if (entry == nullptr || entry->text == nullptr)
            continue;
        const Text oldName = entry->text;
        const Text newName = newNameFor(oldName.c_str(), drawingCode.c_str());
        if (newName.empty())
            continue;
        // A name with no group found is still recorded, with a null id, so partners linking to it
        // can follow the new name.
        ov_GroupId* group = ov_Group_getId(oldName.c_str());
        const bool container = ov_Group_isAContainerGroupName(oldName.c_str()) == 1;
        // A group that cannot be renamed keeps its old name and gets no entry.
        if (group && !renameGroup(db, group, oldName.c_str(), newName.c_str(), container)) {
            ov_Group_destroyId(group);
            continue;
        }
        if (mapping == nullptr)
            mapping = ov_LnkList_create(nullptr);
        if (mapping == nullptr)
            ov_Group_destroyId(group);
        else
            ov_GroupNameMapping_insEnd(mapping, oldName.c_str(), newName.c_str(), group);
    }
    // Links are updated in a second pass, once every rename is in the mapping, so a partner
    // renamed later in the list is still followed. The answer is null when nothing was renamed.
    for (int n = 0; mapping && n < ov_LnkList_length(mapping); ++n) {
        auto* node = static_cast<ov_GroupNameMapNode*>(ov_LnkList_getNthSavePos(mapping, n));
        if (node && node->group)
            followPartners(mapping, node->group);
    }
    return mapping;
}
