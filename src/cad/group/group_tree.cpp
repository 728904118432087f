/* group_tree.cpp - the plant group tree: children, parent and root read from CH and PR, a
 * group made a child or a root, and its members moved between container groups
 * (ov_group.h). Names in the links are resolved at each use; a name that does not resolve
 * counts as absent. */
#include <memory>
#include <string>
#include <vector>

#include "group_internal.h"

using namespace ovgroup;

namespace {

using Text = std::basic_string<TCHAR>;
using Name = TCHAR[OV_GROUP_NAME_MAX + 1];

/* An identifier destroyed with its holder. */
struct GroupDeleter {
    void operator()(ov_GroupId* group) const { ov_Group_destroyId(group); }
};
using Group = std::unique_ptr<ov_GroupId, GroupDeleter>;

Text nameOfGroup(const ov_GroupId* group) {
    Name name;
    return readName(name, group) ? Text(name) : Text();
}

/* The children of the type (all for no type) as names, in CH order. */
std::vector<Text> childrenOfType(const ov_GroupId* group, const TCHAR* type) {
    // With a type, each named child is resolved to test its type and released at once, so empty
    // links and unresolved children drop out; with no type every link counts. For CH of A, an
    // empty entry and B, no type gives 3 and a type at most 2.
    std::vector<Text> out;
    for (const Text& name : childLinks(group)) {
        if (isNoType(type)) {
            out.push_back(name);
        } else if (!name.empty()) {
            Group child(ov_Group_getId(name.c_str()));
            if (child && ov_Group_isTypeOf(child.get(), type))
                out.push_back(name);
        }
    }
    return out;
}

/* Moves the group (with its subtree unless alone) into the container: out of the container
 * its CN names, into the new one, and CN set to it. */
int moveIntoContainer(const ov_GroupId* group, const ov_GroupId* container, int alone,
                      VisitedGroups& visited) {
    // The visited set stops a cycle in the CH links: a group met a second time returns 0 and is
    // not moved again.
    if (!visited.firstVisit(group))
        return 0;
    int result = 1;
    if (!alone) {
        // Children move first, depth first; a child that does not resolve or fails to move sets
        // the result to 0, but its siblings still move.
        for (const Text& name : childLinks(group)) {
            Group child(name.empty() ? nullptr : ov_Group_getId(name.c_str()));
            if (!child || !moveIntoContainer(child.get(), container, 0, visited))
                result = 0;
        }
    }
    Text target = nameOfGroup(container);
    // An unnamed container stops here, after the subtree below has already been moved.
    if (target.empty())
        return 0;
    Group old(ov_Group_getContainerGroup(group));
    // The group leaves its old container only when that is a different group by case-insensitive
    // name, so moving into its current container does not take it out first.
    if (old && _tcsicmp(nameOfGroup(old.get()).c_str(), target.c_str()) != 0)
        ov_Group_removeFromContainerGroup(old.get(), group);
    if (!ov_Group_addToContainerGroup(container, group) ||
        !ov_Group_setContainerGroupReference(group, target.c_str(), 1))
        result = 0;
    return result;
}

/* Hands the group's children to newParent (none: they become roots). */
void handOverChildren(const ov_GroupId* group, const ov_GroupId* newParent) {
    // Every CH link of the group is removed, even unresolved ones; resolved children get newParent
    // as PR and join its CH, or lose their PR and become roots when newParent is null or unnamed.
    Text parentName = newParent ? nameOfGroup(newParent) : Text();
    for (const Text& name : childLinks(group)) {
        Group child(name.empty() ? nullptr : ov_Group_getId(name.c_str()));
        ov_Group_removeChildGroupReference(group, name.c_str());
        if (!child)
            continue;
        if (parentName.empty()) {
            ov_Group_removeParentGroupReference(child.get());
        } else {
            ov_Group_setParentGroupReference(child.get(), parentName.c_str(), 1);
            ov_Group_addChildGroupReference(newParent, name.c_str(), 1);
        }
    }
}

} // namespace

Text ovgroup::groupField(const ov_GroupId* group, const TCHAR* fld) {
    Name value;
    // Empty for a null group or when the field cannot be read from the group's entity.
    if (ov_Group_isNull(group) ||
        ov_AcGroup_getCharFieldValFromEname(value, OV_GROUP_NAME_MAX, fld, group->entityName) != 1)
        return Text();
    return value;
}

std::vector<Text> ovgroup::childLinks(const ov_GroupId* group) {
    std::vector<Text> names;
    ov_FldList* values = ov_Group_getXDataFld(group, 0, OV_GROUP_FLD_CHILDREN);
    // Links are kept in CH order; reading stops at the first value that cannot be read as text, so
    // any later links are lost.
    for (int more = values ? ov_FldList_start(values) : 0; more == 1 && !ov_FldList_eol(values);
         more = ov_FldList_next(values)) {
        Name value;
        if (ov_FldList_currChar(values, value, OV_GROUP_NAME_MAX) != 1)
            break;
        names.push_back(value);
    }
    ov_FldList_destroy(values);
    return names;
}

/* ---- reading the tree ---- */

int ov_AcGroup_getNumChildren(const ov_GroupId* group, const TCHAR* type) {
    OV_GROUP_TRACE("ov_AcGroup_getNumChildren");
    if (refuseNull(group))
        return 0;
    return static_cast<int>(childrenOfType(group, type).size());
}

ov_GroupId* ov_AcGroup_getNthChild(const ov_GroupId* group, const TCHAR* type, int n) {
    OV_GROUP_TRACE("ov_AcGroup_getNthChild");
    if (refuseNull(group))
        return nullptr;
    std::vector<Text> names = childrenOfType(group, type);
    // n counts only among children of the type, so the same n can name another group once a type
    // is given; an index out of range or an empty link gives null.
    if (n < 0 || static_cast<size_t>(n) >= names.size() || names[n].empty())
        return nullptr;
    return ov_Group_getId(names[n].c_str());
}

ov_GroupId* ov_AcGroup_getParentGroup(const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_getParentGroup");
    if (refuseNull(group))
        return nullptr;
    Text parent = groupField(group, OV_GROUP_FLD_PARENT);
    return parent.empty() ? nullptr : ov_Group_getId(parent.c_str());
}

int ov_AcGroup_isARootGroup(const ov_GroupId* group) {
    // A null group counts as a root; otherwise any group whose PR is empty or cannot be read is
    // one.
    if (refuseNull(group))
        return 1;
    return groupField(group, OV_GROUP_FLD_PARENT).empty() ? 1 : 0;
}

ov_GroupId* ov_AcGroup_getRootGroup(const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_getRootGroup");
    if (refuseNull(group))
        return nullptr;
    VisitedGroups visited;
    // Works on a fresh identifier, so the caller's group is never released; a PR cycle or a parent
    // that does not resolve ends with null, not the last group reached.
    Group current(ov_Group_createId(group->entityName));
    while (current && !ov_AcGroup_isARootGroup(current.get())) {
        if (!visited.firstVisit(current.get()))
            return nullptr;
        current.reset(ov_AcGroup_getParentGroup(current.get()));
    }
    return current.release();
}

/* ---- changing the tree ---- */

int ov_Group_removeChildGroup(const ov_GroupId* child, const ov_GroupId* oldParent) {
    OV_GROUP_TRACE("ov_Group_removeChildGroup");
    Group container(ov_Group_getContainerGroup(oldParent));
    // Without a container of the old parent, nothing is unlinked and 0 is returned.
    if (!container)
        return 0;
    ov_Group_removeFromContainerGroup(container.get(), child);
    ov_Group_removeChildGroupReference(oldParent, nameOfGroup(child).c_str());
    ov_Group_removeParentGroupReference(child);
    return 1;
}

int ov_Group_moveChildGroup(const ov_GroupId* child, const ov_GroupId* parent, int alone) {
    OV_GROUP_TRACE("ov_Group_moveChildGroup");
    Group container(ov_Group_getContainerGroup(parent));
    if (!ov_AcGroup_isValid(container.get()))
        container.reset(ov_Group_createContainerGroup(parent));
    if (!container)
        return 0;
    Text childName = nameOfGroup(child), parentName = nameOfGroup(parent);
    if (childName.empty() || parentName.empty())
        return 0;
    ov_Group_addChildGroupReference(parent, childName.c_str(), 1);
    ov_Group_setParentGroupReference(child, parentName.c_str(), 1);
    VisitedGroups visited;
    // The parent counts as visited, so a CH path from the child back to the parent does not move
    // the parent into its own container.
    visited.firstVisit(parent);
    return moveIntoContainer(child, container.get(), alone, visited);
}

int ov_AcGroup_makeChild(const ov_GroupId* child, const ov_GroupId* parent, int alone) {
    OV_GROUP_TRACE("ov_AcGroup_makeChild");
    if (refuseNull(child) || refuseNull(parent))
        return 0;
    Text childName = nameOfGroup(child), parentName = nameOfGroup(parent);
    // Equal names, compared case-insensitively, are refused with error 4; two groups whose names
    // both fail to read compare equal too.
    if (_tcsicmp(childName.c_str(), parentName.c_str()) == 0) {
        ov_Error_submit(ov_ErrorGroupGroup, 4, nullptr, nullptr);
        return 0;
    }
    Group oldParent(ov_AcGroup_getParentGroup(child));
    if (oldParent) {
        if (_tcsicmp(nameOfGroup(oldParent.get()).c_str(), parentName.c_str()) == 0)
            return 1;
        if (!ov_Group_removeChildGroup(child, oldParent.get()))
            return 0;
    }
    // Moving alone leaves the child's own children with its old parent, or makes them roots when
    // it had none.
    if (alone)
        handOverChildren(child, oldParent.get());
    return ov_Group_moveChildGroup(child, parent, alone);
}

int ov_AcGroup_makeRootGroup(const ov_GroupId* group, int alone) {
    OV_GROUP_TRACE("ov_AcGroup_makeRootGroup");
    if (refuseNull(group))
        return 0;
    if (ov_AcGroup_isARootGroup(group)) {
        OV_DIAG(2, OV_DIAG_GROUP, _T("ov_AcGroup_makeRootGroup: Group is already a root group."));
        return 1;
    }
    Text own = nameOfGroup(group);
    Group parent(ov_AcGroup_getParentGroup(group));
    if (parent)
        ov_Group_removeChildGroupReference(parent.get(), own.c_str());
    ov_Group_removeParentGroupReference(group);
    int result = 1;
    // The removal's status becomes the answer; the container reference is dropped whether or not
    // the removal succeeded.
    if (Group old{ov_Group_getContainerGroup(group)}) {
        result = ov_Group_removeFromContainerGroup(old.get(), group);
        ov_Group_removeContainerGroupReference(group);
    }
    if (alone) {
        handOverChildren(group, parent.get());
        return result;
    }
    // A group without children needs no container of its own; with children, a new one is made and
    // the group and its whole subtree are moved into it.
    if (childLinks(group).empty())
        return result;
    Group container(ov_Group_createContainerGroup(group));
    if (!container)
        return 0;
    VisitedGroups visited;
    return moveIntoContainer(group, container.get(), 0, visited);
}
