/* dxf_record_order.h - the groups of an entity or table record put where the host's own
 * classes read them, for records that other writers write in another order: readers take a
 * record's groups by their codes, whatever their order. Groups only move: repeated groups
 * (vertex lists, dash lists) keep their order among themselves, and a record already in
 * order is left as it is, with nothing allocated. */
#pragma once

#include <string_view>
#include <vector>

#include "dxf_groups.h"

namespace ovdb {

/* True for the groups every object record starts with: its handle (5, or 105 in DIMSTYLE
 * records) and its owner (330). */
bool isObjectStartCode(int code);

/* True for the group codes of the shared part of an entity record (after the object's part)
 * that the host's entities keep in drawing files too: layer, linetype, colour, true colour,
 * linetype scale, visibility. Proxies keep the others with their groups. */
bool isEntityPartCode(int code);

/* True for the codes of the entity part of a record of the type (the record's 0 group), which
 * are the entity's wherever they stand: layer, linetype, colour, true colour, colour name,
 * linetype scale, visibility, lineweight, transparency, paper-space flag, shadow mode,
 * material, visual style, plot style type and plot style; less a code the type's own part
 * uses itself (a VIEWPORT's visual style, an ACAD_TABLE's border flags, an MTEXT's background
 * colours, the scale of an extruded or swept surface). */
bool isOwnEntityCode(std::string_view recordName, int code);

/* True for the types of entity records the DXF reference defines (and the host's own): their
 * classes' parts are known, so that their entity groups may be gathered from among them. */
bool isKnownEntityType(std::string_view recordName);

/* True when the application group that opens at first (a "{" control group) is one the
 * shared part of every object reads: persistent reactors of soft pointers, or the extension
 * dictionary's hard owner, closed by "}". Any other is kept as text with the record's own
 * groups (after the entity marker), so that it is written back as it was read. */
bool isSharedBraceGroup(const std::vector<DxfGroup>& record, size_t first);

/* Puts the entity marker ("100 AcDbEntity") of an entity record that has subclass markers
 * first after the groups every object starts with (handle, owner, application groups in
 * braces), adding it when the record has none: where every reader, and the writer of a
 * kept record, has it. A record without markers (files before release 13) is left alone. */
void placeEntityMarker(std::vector<DxfGroup>& record);

/* True when an entity record is in the order the host reads: its entity marker placed (or
 * no markers), and every group of the entity part (isOwnEntityCode) in one run after that
 * marker (without markers, at the front of the record's own groups), before any group of its
 * class; application groups in braces are left where they stand. One pass, for every record
 * read. */
bool isInEntityOrder(const std::vector<DxfGroup>& record);

/* Moves the entity part's groups found after a group of its class to the end of the run of
 * them after the entity marker (to the front of the record's own groups without markers), in
 * their order; groups in application braces stay. Only for records whose class's own part is
 * known (the host's classes, isKnownEntityType): the classes of modules and of other
 * programs read their subclasses in their own order. */
void gatherEntityGroups(std::vector<DxfGroup>& record);

/* Puts a table record's subclass markers, then its name (2), first after the groups every
 * object starts with, as the table records read them. */
void orderTableRecord(std::vector<DxfGroup>& record);

} // namespace ovdb
