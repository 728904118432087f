/* hostcmds_forms.h - the test application's forms over host commands, drawing files, the
 * host window and the product's menus. Each answers nil for arguments it cannot read.
 *
 * (ovt_cmd name [integer]) -> the answer (an integer) of the library's command function of
 *   that name ("ucs", "zoom", "view", "undo" with the type; "undoGroup", "undoEnd",
 *   "undoEndGroup", "undoEndBack", "undoReset", "zoomPrevious", "zoomExtents", "save").
 * (ovt_dwg_create template-or-nil path name-or-nil project id format discard overwrite) ->
 *   the answer of creating the drawing.
 * (ovt_dwg_delete path) -> the answer of deleting the drawing file.
 * (ovt_window_title text) -> the answer of setting the fixed main-window title.
 * (ovt_menus_load) -> T after the host's menus of the product were set up as the host loads
 *   them from the product's menu file.
 * (ovt_menu_caption group mode) -> the answer of updating the caption in the mode.
 * (ovt_insert name) -> the answer of inserting the block or drawing at the origin.
 * (ovt_dxf_to_dwg dxf dwg) -> the answer of converting the DXF file to a drawing. */
#pragma once

int hostCommand();
int drawingCreate();
int drawingDelete();
int windowTitle();
int menusLoad();
int menuCaption();
int insertDrawing();
int dxfToDwg();
