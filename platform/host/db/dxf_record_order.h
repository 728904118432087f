/* dxf_record_order.h - the groups of an entity or table record put where the host's own
 * classes read them, for records that other writers write in another order: readers take a
 * record's groups by their codes, whatever their order. Groups only move: repeated groups
 * (vertex lists, dash lists) keep their order among themselves, and a record already in
 * order is left as it is, with nothing allocated. */
#pragma once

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

/* True for the codes of the entity's own part that no class of the host takes in its own
 * part: those of isEntityPartCode, and the line weight, which the shared part keeps as a DXF
 * group. */
bool isOwnEntityCode(int code);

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
 * no markers), and no group of the entity's own part (layer, linetype, colour, linetype
 * scale, visibility, lineweight, true colour) after the groups of its class: after a later
 * subclass marker, or, without markers, after a group of the class. One pass, for every
 * record read. */
bool isInEntityOrder(const std::vector<DxfGroup>& record);

/* Moves the entity's own groups found after the groups of its class to the end of the entity's own
 * part (before the first later marker; to the front of the record's own groups without markers).
 * Only for records the host's own classes read: the classes of modules read their subclasses in
 * their own order. */
void gatherEntityGroups(std::vector<DxfGroup>& record);

/* Puts a table record's subclass markers, then its name (2), first after the groups every
 * object starts with, as the table records read them. */
void orderTableRecord(std::vector<DxfGroup>& record);

} // namespace ovdb
