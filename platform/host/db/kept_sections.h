/* kept_sections.h - the DXF sections a drawing keeps as they were read (drawing_files.h):
 * their records, and those that name objects by handle. */
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "db_database.h"

namespace ovdb {

/* True for the codes of groups whose value is a handle naming another record. */
bool isHandleGroupCode(int code);

/* The groups of a kept section (DXF text) without each record (from a group 0 to the next)
 * that has a handle group whose handle (not null) leftOut answers true for; the groups
 * before the first record stay. */
std::string keptSectionWithout(std::string_view groups,
                               const std::function<bool(AcDbHandle)>& leftOut);

} // namespace ovdb
