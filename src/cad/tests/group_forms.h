/* group_forms.h - the test application's forms over what the group engine has no Lisp form
 * for (ov_group_li.h has the rest): its error queue, zooming, extents, renames and the item
 * lists. Groups travel by name; "" stands for no text. Each answers nil for arguments it
 * cannot read.
 *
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

int groupErrors();
int groupZoom();
int groupExtents();
int groupRename();
int groupItems();
