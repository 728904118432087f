/* dxf_old_records.h - the subclass markers that records of DXF files before release 13 lack,
 * for the records this host keeps as they are: written back into a file of a later release,
 * they carry the markers readers of that release expect. */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dxf_groups.h"

namespace ovdb {

/* Appends a group as DXF text ("code\nvalue\n", the code right-aligned in three places; a
 * value ending in a carriage return gets one more, which reading takes as the line end). */
void appendDxfGroup(std::string& text, int code, std::string_view value);

/* Appends the groups of a record of the type (its groups after the shared part, in file
 * order, each point as x, y, z) to text, under the subclass markers that type has in later
 * releases (a polyline's and a vertex's by its flags); types without markers get none. Groups
 * of the entity's own part (isOwnEntityCode) come first, before every marker. */
void appendMarkedGroups(std::string_view recordName, const std::vector<DxfGroup>& groups,
                        std::string& text);

/* The groups with each point's y and z right after its x (the first of each after it that no
 * point before took): some writers give every x, then every y; readers take triples. */
std::vector<DxfGroup> inPointTriples(const std::vector<DxfGroup>& groups);

/* Which of the subclasses a record type has in later releases holds a group code: 0 for the
 * first, counting on (the last takes every code no other names); 0 for types without
 * markers. (Dimension and grid kinds are not told apart: their first subclass is meant.) */
size_t oldSubclassOf(std::string_view recordName, int code);

/* True for the record types whose group 7 names a text style (TEXT, MTEXT, ATTRIB, ATTDEF; in
 * other types the code may mean anything). */
bool namesTextStyle(std::string_view recordName);

} // namespace ovdb
