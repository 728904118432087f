/* cadselset_members.cpp - the members of a selection-set wrapper, the host's remaining
 * sets and identifier lists of a set (ov_cadselset.h). */
#include <vector>

#include "db_proc.h"
#include "ed_select.h"
#include "ov_cadprops.h"
#include "ov_cadselset.h"
#include "ov_diag.h"
#include "ov_point_rx.h"
#include "ov_rb.h"

namespace {

/* What acedSSMemb answers for a member. */
const int kIsMember = RTNORM;

// Compares entity names by both halves of the name only.
bool sameName(const ads_name a, const ads_name b) {
    return a[0] == b[0] && a[1] == b[1];
}

/* The innermost entity of member i's description (the first entity name in it). */
ov_CADObjId* nestedMember(const ov_CADSelSet* set, Adesk::Int32 i) {
    // Gives null when the description cannot be read or holds no entity name. Only the first
    // RTENAME item is used, and the description is released once the id has been made from it.
    resbuf* description = nullptr;
    if (acedSSNameX(&description, set->name, i, 0) != RTNORM)
        return nullptr;
    resbuf* entity = ov_Rb_entitem(description, RTENAME);
    ov_CADObjId* id = entity != nullptr ? ov_CADObjId_fromADSEname(entity->resval.rlname) : nullptr;
    ov_ResBuf_release(description);
    return id;
}

} // namespace

int ov_CADSelSet_addObject(ov_CADSelSet* set, const ov_CADObjId* id) {
    if (ov_CADSelSetId_isNull(set) || ov_CADObjId_isNull(id))
        return 0;
    // The set is both source and result, so it is changed in place. The answer is 1 only on
    // RTNORM.
    return acedSSAdd(id->entityName, set->name, set->name) == RTNORM ? 1 : 0;
}

int ov_CADSelSet_delObject(ov_CADSelSet* set, const ov_CADObjId* id) {
    if (ov_CADSelSetId_isNull(set) || ov_CADObjId_isNull(id))
        return 0;
    return acedSSDel(id->entityName, set->name) == RTNORM ? 1 : 0;
}

int ov_CADSelSet_append(ov_CADSelSet* set, const ov_CADSelSet* other) {
    if (ov_CADSelSetId_isNull(set) || ov_CADSelSetId_isNull(other))
        return 0;
    // Keeps adding after a failed member and answers 0 if any addition failed. The other set is
    // left unchanged.
    int all = 1;
    ads_name member;
    for (Adesk::Int32 i = 0; acedSSName(other->name, i, member) == RTNORM; ++i)
        if (acedSSAdd(member, set->name, set->name) != RTNORM)
            all = 0;
    return all;
}

int ov_CADSelSet_length(const ov_CADSelSet* set) {
    // Answers 0 both for an empty set and for one that cannot be read.
    Adesk::Int32 length = 0;
    if (ov_CADSelSetId_isNull(set) || acedSSLength(set->name, &length) != RTNORM)
        return 0;
    return static_cast<int>(length);
}

ov_CADObjId* ov_CADSelSet_getNth(const ov_CADSelSet* set, int index) {
    ads_name member;
    // An index past the end gives null. A non-null result is a new id that the caller destroys, as
    // ov_CADSelSet_redraw does.
    if (ov_CADSelSetId_isNull(set) || acedSSName(set->name, index, member) != RTNORM)
        return nullptr;
    return ov_CADObjId_fromADSEname(member);
}

int ov_CADSelSet_isMember(const ov_CADSelSet* set, const ov_CADObjId* id) {
    if (ov_CADSelSetId_isNull(set) || ov_CADObjId_isNull(id))
        return 0;
    return acedSSMemb(id->entityName, set->name) == kIsMember ? 1 : 0;
}

int ov_CADSelSet_getIndex(int* index, const ov_CADSelSet* set, const ov_CADObjId* id) {
    // *index is reset to 0 before any other check, so a failed search also leaves 0. The search is
    // linear; for example, the third member gives 2.
    if (index == nullptr)
        return 0;
    *index = 0;
    if (ov_CADSelSetId_isNull(set) || ov_CADObjId_isNull(id))
        return 0;
    ads_name member;
    for (Adesk::Int32 i = 0; acedSSName(set->name, i, member) == RTNORM; ++i)
        if (sameName(member, id->entityName)) {
            *index = static_cast<int>(i);
            return 1;
        }
    return 0;
}

int ov_CADSelSet_redraw(const ov_CADSelSet* set, int mode) {
    // Answers 1 whenever the set had members, whatever the redraw of each object did.
    int length = ov_CADSelSet_length(set);
    for (int i = 0; i < length; ++i) {
        ov_CADObjId* id = ov_CADSelSet_getNth(set, i);
        ov_CADObjId_redrawObject(id, mode);
        ov_CADObjId_destroy(id);
    }
    return length > 0 ? 1 : 0;
}

int ov_CADSelSet_setVisibility(const ov_CADSelSet* set, int visible) {
    if (ov_CADSelSetId_isNull(set))
        return 0;
    // all drops to 0 when a member's id cannot be made, but the remaining members are still
    // processed.
    int all = 1;
    int length = ov_CADSelSet_length(set);
    for (int i = 0; i < length; ++i) {
        ov_CADObjId* id = ov_CADSelSet_getNth(set, i);
        if (id == nullptr)
            all = 0;
        else
            ov_CADObjId_setVisibility(id, visible);
        ov_CADObjId_destroy(id);
    }
    return all;
}

int ov_CADSelSet_transform(const ov_CADSelSet* set, const ov_TMatrix* matrix) {
    ads_matrix host;
    // The matrix is converted to host form first, and acedXformSS then transforms every entity of
    // the set in place.
    if (ov_CADSelSetId_isNull(set) || ov_TMatrix_toADSMatrix(host, matrix) != 1)
        return 0;
    return acedXformSS(set->name, host) == RTNORM ? 1 : 0;
}

int ov_CADSelSet_getNumRemaining(void) {
    // ads_name is an array type, which std::vector cannot hold directly, so it is wrapped in a
    // struct.
    struct SetName {
        ads_name name;
    };
    std::vector<SetName> made;
    SetName set;
    // Probes by making empty host sets until the host refuses or OV_CADSELSET_MAX is reached, then
    // frees them all. The count is how many more sets could be opened right now, capped at that
    // maximum.
    while (made.size() < OV_CADSELSET_MAX && acedSSAdd(nullptr, nullptr, set.name) == RTNORM)
        made.push_back(set);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        acedSSFree(it->name);
    return static_cast<int>(made.size());
}

int ov_CADSelSet_getDragOrigin(double* origin) {
    if (origin == nullptr)
        return 0;
    // Always reports the origin (0,0,0) as found.
    origin[0] = origin[1] = origin[2] = 0.0;
    return 1;
}

int ov_CADSelSet_getDragXAxis(double* axis) {
    (void)axis; // nothing sets a drag axis: there is none to copy
    return 0;
}

ov_CADObjIdList* ov_CADObjIdList_fromCADSelSetId(const ov_CADSelSet* set, int nested) {
    int length = ov_CADSelSet_length(set);
    ov_CADObjIdList* list = nullptr;
    for (int i = 0; i < length; ++i) {
        // Members whose id cannot be made are skipped, and if no member yields an id the result is
        // null. The first id starts the list; if that fails, the id is destroyed, a diagnostic is
        // written, and the next member tries to start the list again.
        ov_CADObjId* id = nested ? nestedMember(set, i) : ov_CADSelSet_getNth(set, i);
        if (ov_CADObjId_isNull(id)) {
            ov_CADObjId_destroy(id);
            continue;
        }
        if (list == nullptr)
            list = ov_CADObjIdList_create(id, static_cast<ov_CADObjId*>(nullptr));
        else
            ov_CADObjIdList_insEnd(list, id);
        if (list == nullptr) {
            OV_DIAG(1, OV_DIAG_CADLISP, _T("OV_Assertion failed: no identifier list."));
            ov_CADObjId_destroy(id);
        }
    }
    return list;
}
