/* group_internal.h - what the files of the group engine share: opening group objects,
 * bounded text copies, the no-type test and the operation trace. */
#pragma once

#include <stddef.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db_dictionary.h"
#include "ov_diag.h"
#include "ov_group.h"

/* Entry and exit trace of a group operation. */
#define OV_GROUP_TRACE(name) OV_TRACE_EXITING(OV_DIAG_GROUP, name)

namespace ovgroup {

/* The depth of a group tree walked, deleted or climbed at most, which bounds the recursion a
 * damaged drawing can ask for; a walk also stops at a group it has visited already (circular
 * links). */
const int kMostDepth = 64;

/* The groups a walk of the tree has reached, by the entity names of their group objects. A
 * walk stops at a group it has already visited, as the parent and child links of a damaged
 * drawing may run in a circle. */
class VisitedGroups {
public:
    /* True the first time the group is offered; false after that and for a null group. */
    bool firstVisit(const ov_GroupId* group) {
        return group && seen_.insert({group->entityName[0], group->entityName[1]}).second;
    }

private:
    std::set<std::pair<std::intptr_t, std::intptr_t>> seen_;
};

/* The group object open in the mode (erased ones only with openErased), or null. */
AcDbGroup* openGroup(const ov_GroupId* group, AcDb::OpenMode mode, bool openErased = false);
AcDbGroup* openGroup(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
/* openGroup of a group that is not erased; when it cannot be opened, code 5 ("Attempt to open
 * group object failed") is submitted and the answer is null. */
AcDbGroup* openGroupReporting(const ov_GroupId* group, AcDb::OpenMode mode);
AcDbGroup* openGroupReporting(AcDbObjectId id, AcDb::OpenMode mode);
/* Erases the group object; false when it cannot be opened or erased. */
bool eraseGroup(AcDbObjectId id);
/* The entity name of an object id; false when the host refuses. */
bool nameOf(ads_name name, AcDbObjectId id);
/* Copies text into buffer (size characters, terminator included), cut to fit; false for a
 * null buffer or a zero size. */
bool copyText(TCHAR* buffer, size_t size, const TCHAR* text);
/* The field length a buffer of size characters takes, at most limit. */
int fieldLength(size_t size, int limit);
/* True for a type text or sub-group name that means any: null, empty or "*". */
bool isNoType(const TCHAR* type);
/* The group's name as a read of a field of at most 28 characters; an empty text when it
 * has none. */
bool readName(TCHAR (&name)[OV_GROUP_NAME_MAX + 1], const ov_GroupId* group);
/* True, after queuing code 3, for a null group. */
bool refuseNull(const ov_GroupId* group);
/* True when both entity names have the same words. */
bool sameName(const ads_name a, const ads_name b);
/* A text field of the group object, at most 28 characters; empty when missing. */
std::basic_string<TCHAR> groupField(const ov_GroupId* group, const TCHAR* fld);
/* The CH values in order, read as texts until a value that is not text. */
std::vector<std::basic_string<TCHAR>> childLinks(const ov_GroupId* group);
/* The ids of the group's members in group order, erased ones left out. */
AcDbObjectIdArray memberIds(AcDbObjectId groupObject);
/* True when the group's master field (MN) holds a handle. The master it names may be gone
 * from the drawing: erased (or moved into a block by BLOCK), or, once the drawing was read
 * from a DXF file, which holds no erased entity, no object of the drawing at all. */
bool hasMasterField(const ov_GroupId* group);
/* The handle text of an object (at most 32 characters), empty when it has none. */
bool handleOf(TCHAR (&handle)[OV_GROUP_HANDLE_MAX + 1], AcDbObjectId id);

} // namespace ovgroup
