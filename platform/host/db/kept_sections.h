/* kept_sections.h - the DXF sections a drawing keeps as they were read (drawing_files.h):
 * their records, and those that name objects by handle. */
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "db_database.h"
#include "dxf_groups.h"

namespace ovdb {

/* True for the codes of groups whose value is a handle naming another record. */
bool isHandleGroupCode(int code);

/* The handle a handle group's value gives (blanks around it allowed); false for the null handle
 * and for a value that is no handle. */
bool keptHandle(std::string_view value, AcDbHandle& handle);

/* The groups (DXF text) with the values change gives: change is given each group and whether
 * it lies inside an application group in braces, and answers true with the group's new value
 * in value (false keeps it; an empty value leaves the group out). */
std::string keptGroupsChanged(
    std::string_view groups,
    const std::function<bool(const DxfGroup& group, bool inBraces, std::string& value)>& change);

/* The groups of a kept section (DXF text) without each record (from a group 0 to the next)
 * that has a handle group whose handle (not null) leftOut answers true for; the groups
 * before the first record stay. */
std::string keptSectionWithout(std::string_view groups,
                               const std::function<bool(AcDbHandle)>& leftOut);

} // namespace ovdb
