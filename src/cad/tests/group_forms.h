/* group_forms.h - the test application's forms over the group engine, which has no Lisp
 * forms of its own here. Groups travel by name; "" stands for no text. Each answers nil
 * for arguments it cannot read.
 *
 * (ovt_group_create type name sub-group parent-name master [selection]) -> the new group's
 *   name, or nil when creation answered 0.
 * (ovt_group_add name entity sub-group) -> T / nil: the entity added to the named group.
 * (ovt_group_setmaster name entity) -> T / nil: the entity made the group's master.
 * (ovt_group_delete name with-master with-members) -> the answer of deleting the group.
 * (ovt_group_of entity to-root) -> the name of the entity's group, or nil.
 * (ovt_group_find name) -> the full name of the drawing holding the group found by name,
 *   or nil.
 * (ovt_group_errors) -> T after printing the queued errors and clearing the queue.
 * (ovt_group_zoom name flag factor) -> the answer of zooming to the group.
 * (ovt_group_extents name ucs) -> (minimum maximum) of the group, or nil.
 * (ovt_group_rename name ...) -> "old=new old=new" of the renames made, or nil.
 * (ovt_group_items drawing) -> ("file: groups / handles" ...) of the drawing and the
 *   drawings attached to it, with no layer filter, or nil. */
#pragma once

#include <string>
#include <vector>

#include "tchar.h"

/* Answers the texts as a list, nil when there are none. */
void returnTexts(const std::vector<std::basic_string<TCHAR>>& texts);

int groupCreate();
int groupAdd();
int groupSetMaster();
int groupDelete();
int groupOf();
int groupFind();
int groupErrors();
int groupZoom();
int groupExtents();
int groupRename();
int groupItems();
