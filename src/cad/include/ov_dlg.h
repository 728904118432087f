/* ov_dlg.h - the dialog generator: a dialog described as a chain of dialog items is written as
 * the dialog-language text of one dialog named "eda" into a file of the temporary directory,
 * loaded and run, and the values of its keyed tiles come back as a returns list.
 *
 * Calling order: build the chain, ov_Dlg_gen_dlg, ov_Dlg_handle_dialog with the same file
 * name, read the returns list, ov_Dlg_free_returns_list, ov_Dlg_free_dialog_items. Every text
 * written into the file (labels, keys, values, tab stops, slide names, the initial focus) is
 * escaped the dialog language's way, so no text can change the dialog's structure. Host main
 * thread only. */
#pragma once

#include <stdio.h>

#include "dcl_api.h"
#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "tchar.h"

/* Characters of an item's kind, without the terminator. */
#define OV_DLG_KIND_SIZE 25
/* The dialog file every dialog of the library uses. */
#define OV_DLG_DCL_NAME _T("eda.dcl")

/* Sizes: by tile kind the first number is the height or the edit limit, the second the width
 * (the edit width of edit boxes and popups). */
typedef struct ov_Dlg_sizes_list {
    double first;
    double second;
    struct ov_Dlg_sizes_list* next;
} ov_Dlg_sizes_list;

/* Enabled flags: 0 writes the tile disabled. */
typedef struct ov_Dlg_enabled_flags_list {
    int enabled;
    struct ov_Dlg_enabled_flags_list* next;
} ov_Dlg_enabled_flags_list;

/* The result of a dialog: a head node with empty key and value, then one node per keyed
 * tile. Texts are owned by the nodes. */
typedef struct ov_Dlg_returns_list {
    TCHAR* key;
    TCHAR* value;
    struct ov_Dlg_returns_list* nested;
    struct ov_Dlg_returns_list* next;
} ov_Dlg_returns_list;

/* Called when a tile of the item is pressed, with the host's packet and the item's user
 * data. */
typedef void (*ov_Dlg_callback)(ads_callback_packet* packet, void* userData);

/* One tile, or one container mark, of a dialog. Alignment: 1 centered, 2 left, 3 right,
 * 4 bottom, 5 top, anything else none. */
typedef struct ov_Dlg_dialog_item {
    TCHAR kind[OV_DLG_KIND_SIZE + 1];
    ov_StrList* keys;
    ov_StrList* labels;
    ov_StrList* values;
    ov_Dlg_sizes_list* sizes;
    ov_StrList* listItems;
    ov_Dlg_enabled_flags_list* enabled;
    ov_Dlg_callback callback;
    void* userData;
    int alignment;
    int fixedWidth;
    int fixedHeight;
    int reserved;
    int allowAccept;
    struct ov_Dlg_dialog_item* next;
} ov_Dlg_dialog_item;

/* What the tile actions of one running dialog share (every keyed tile's client data). */
typedef struct {
    ov_Dlg_dialog_item* items;
    ov_Dlg_returns_list** out;
    ov_StrList* imageButtonKeys;
    int ignoreOnce;
} ov_Dlg_dialogContext;

#ifdef __cplusplus
extern "C" {
#endif

/* A new item owning the lists; a null kind is empty, null sizes and flags get one node
 * {0, 0} and one flag 1. Null when memory runs out (the lists are then freed). */
OV_TLC_API ov_Dlg_dialog_item*
ov_Dlg_new_dialog_item(const TCHAR* kind, ov_StrList* keys, ov_StrList* labels, ov_StrList* values,
                       ov_Dlg_sizes_list* sizes, ov_StrList* listItems,
                       ov_Dlg_enabled_flags_list* enabled, ov_Dlg_callback callback, void* userData,
                       int alignment, int fixedWidth, int fixedHeight, int reserved,
                       int allowAccept);
/* A new chain of one item (as ov_Dlg_new_dialog_item). */
OV_TLC_API ov_Dlg_dialog_item*
ov_Dlg_build_items_list(const TCHAR* kind, ov_StrList* keys, ov_StrList* labels, ov_StrList* values,
                        ov_Dlg_sizes_list* sizes, ov_StrList* listItems,
                        ov_Dlg_enabled_flags_list* enabled, ov_Dlg_callback callback,
                        void* userData, int alignment, int fixedWidth, int fixedHeight,
                        int reserved, int allowAccept);
/* Appends a new item at the end of the chain; 1, or 0 for a null chain or no memory. */
OV_TLC_API int ov_Dlg_ins_items_end(ov_Dlg_dialog_item* chain, const TCHAR* kind, ov_StrList* keys,
                                    ov_StrList* labels, ov_StrList* values,
                                    ov_Dlg_sizes_list* sizes, ov_StrList* listItems,
                                    ov_Dlg_enabled_flags_list* enabled, ov_Dlg_callback callback,
                                    void* userData, int alignment, int fixedWidth, int fixedHeight,
                                    int reserved, int allowAccept);
/* count doubles d1, d2, ...: one node per pair (an odd last double ignored); count 0 gives
 * one node {0, 0}. */
OV_TLC_API ov_Dlg_sizes_list* ov_Dlg_new_sizes_list(int count, ...);
/* count ints, one node each; count 0 gives one node with flag 1. */
OV_TLC_API ov_Dlg_enabled_flags_list* ov_Dlg_new_enabled_flags_list(int count, ...);

/* Writes the dialog "eda" with the label and initial focus (either may be null) and the
 * items, each through its tile writer, into dclName in the temporary directory: the text
 * goes to a temporary file that then replaces the file whole. 1, or 0 with a
 * message when the file cannot be written. */
OV_TLC_API int ov_Dlg_gen_dlg(const TCHAR* label, const TCHAR* initialFocus,
                              ov_Dlg_dialog_item* items, const TCHAR* dclName);
/* Loads and runs the dialog written by ov_Dlg_gen_dlg; *out receives the returns list, or
 * null when the dialog was cancelled or gave no value. x, y place it (negative: the host
 * places it). 1 once it has run, 0 (with a message, *out untouched) when it could not be
 * started. */
OV_TLC_API int ov_Dlg_handle_dialog(ov_Dlg_returns_list** out, ov_Dlg_dialog_item* items,
                                    const TCHAR* dclName, const TCHAR* helpFile,
                                    const TCHAR* helpTopic, int x, int y);
/* Free a chain with all its lists / a returns list with its texts and nested lists; 1. */
OV_TLC_API int ov_Dlg_free_dialog_items(ov_Dlg_dialog_item* chain);
OV_TLC_API int ov_Dlg_free_returns_list(ov_Dlg_returns_list* list);
/* Prints "The key = <key>, value = <value>" for every node after the head, nested lists
 * included; 1. */
OV_TLC_API int ov_Dlg_print_return_list(ov_Dlg_returns_list* list);
/* Replaces the items of a list tile of a running dialog; the host's result. */
OV_TLC_API int ov_Dlg_change_list(ads_hdlg dialog, const TCHAR* key, ov_StrList* strings);
/* The path with every backslash doubled (a static buffer, valid until the next call). */
OV_TLC_API const TCHAR* ov_Dlg_fixPathString(const TCHAR* path);
/* Shows help: nothing for an empty file or a null topic; a numeric topic opens that context
 * id, any other the file's contents. 1. */
OV_TLC_API int ov_Dlg_help(const TCHAR* helpFile, const TCHAR* helpTopic);
/* The alert "No help found for <topic> in help file <file>". */
OV_TLC_API void ov_dia_no_help(const TCHAR* topic, const TCHAR* helpFile);

/* ---- tile writers ----
 * Each writes the tile (or container mark) of the item kinds it serves to the open file, as
 * ov_Dlg_gen_dlg writes it from an item's values: labels, keys, values and tab stops escaped,
 * widths and heights written when above 0.0001, alignment codes as for items, enabled 0
 * writes the tile disabled. Each answers 1, or 0 for a null file, a kind it does not write
 * (nothing is then written) or a failed write. */

/* edit_box: edit width and limit (truncated; written when above 0), value when not null. */
OV_TLC_API int ov_Dlg_dia_edit(FILE* file, const TCHAR* label, const TCHAR* key, double editLimit,
                               double editWidth, int fixedWidth, int fixedHeight, int allowAccept,
                               int alignment, int enabled, const TCHAR* value);
/* text: value when not null. */
OV_TLC_API int ov_Dlg_dia_text(FILE* file, const TCHAR* label, const TCHAR* key, const TCHAR* value,
                               double width, int fixedWidth, int fixedHeight, int alignment,
                               int enabled);
/* kind "paragraph" or "concatenation": the tile, then one text part per value and the closing
 * brace (with no values it is left open for a later "p-"); "text_part": the parts alone. The
 * keys are used in turn; each part takes the next size node's width while there is one. */
OV_TLC_API int ov_Dlg_dia_paragraph(FILE* file, const TCHAR* kind, ov_StrList* keys,
                                    ov_StrList* values, const ov_Dlg_sizes_list* sizes,
                                    int fixedWidth, int alignment);
/* "spacer;" when both sizes are 0, else a spacer tile of that width and height. */
OV_TLC_API int ov_Dlg_dia_spacer(FILE* file, double height, double width);
/* The hidden default button of the status box. */
OV_TLC_API int ov_Dlg_dia_hidden_ok(FILE* file);
/* list_box: tab stops when not empty, label when not null. */
OV_TLC_API int ov_Dlg_dia_list(FILE* file, const TCHAR* label, const TCHAR* key, const TCHAR* tabs,
                               double height, double width, int fixedWidth, int fixedHeight,
                               int multipleSelect, int allowAccept, int alignment, int enabled);
/* popup_list: edit width = width + 4. */
OV_TLC_API int ov_Dlg_dia_popup(FILE* file, const TCHAR* label, const TCHAR* key, const TCHAR* tabs,
                                double height, double width, int fixedWidth, int fixedHeight,
                                int alignment, int enabled);
/* slider: width + 4; limits read as integers: minimum, maximum, small and big step, as far as
 * the list goes. */
OV_TLC_API int ov_Dlg_dia_slider(FILE* file, const TCHAR* label, const TCHAR* key, double width,
                                 int fixedWidth, int alignment, int enabled, ov_StrList* limits);
OV_TLC_API int ov_Dlg_dia_button(FILE* file, const TCHAR* label, const TCHAR* key, double width,
                                 int fixedWidth, int fixedHeight, int alignment, int enabled);
/* kind "retirement_button" (default and cancel), "retirement_ok_button" (default) or
 * "retirement_cancel_button" (cancel). */
OV_TLC_API int ov_Dlg_dia_retire_button(FILE* file, const TCHAR* kind, const TCHAR* key,
                                        const TCHAR* label, double width);
/* toggle: value when not null. */
OV_TLC_API int ov_Dlg_dia_toggle(FILE* file, const TCHAR* label, const TCHAR* key, double width,
                                 const TCHAR* value, int fixedWidth, int fixedHeight, int alignment,
                                 int enabled);
/* kind "radio_col", "radio_row", "boxed_radio_col" or "boxed_radio_row": the cluster with the
 * selected key as its value and one button per key, labelled by the first label (unboxed) or
 * by the labels after the box label (boxed); one enabled flag per button, the last flag
 * serving the rest. */
OV_TLC_API int ov_Dlg_dia_radio(FILE* file, const TCHAR* kind, ov_StrList* keys, ov_StrList* labels,
                                const TCHAR* value, double width, int fixedWidth, int fixedHeight,
                                int alignment, const ov_Dlg_enabled_flags_list* enabled);
/* kind "bc+" or "br+": a boxed column or row, left open. */
OV_TLC_API int ov_Dlg_dia_box(FILE* file, const TCHAR* kind, const TCHAR* label, double height,
                              double width, int fixedWidth, int fixedHeight, int alignment);
/* kind "c+" or "r+": a column or row, left open; "c-", "r-" or "p-": closes the last open
 * container. */
OV_TLC_API int ov_Dlg_dia_row_col(FILE* file, const TCHAR* kind, double height, double width,
                                  int fixedWidth, int fixedHeight, int alignment);
OV_TLC_API int ov_Dlg_dia_image(FILE* file, const TCHAR* label, const TCHAR* key, double height,
                                double width, int fixedWidth, int fixedHeight, int alignment);
/* One image button per key, with that button's label, size node and enabled flag (the last
 * node and flag serving the rest). */
OV_TLC_API int ov_Dlg_dia_image_button(FILE* file, ov_StrList* keys, ov_StrList* labels,
                                       const ov_Dlg_sizes_list* sizes, int fixedWidth,
                                       int fixedHeight, int allowAccept, int alignment,
                                       const ov_Dlg_enabled_flags_list* enabled);
/* A predefined tile: "ok_only", "ok_button", "ok_cancel", "ok_cancel_err", "ok_cancel_help",
 * "ok_cancel_help_info", "ok_cancel_help_errtile" or "errtile". */
OV_TLC_API int ov_Dlg_dia_ok(FILE* file, const TCHAR* kind);

/* The actions of generated dialogs (see ov_Dlg_handle_dialog). */
OV_TLC_API void ov_Dlg_tileCallback(ads_callback_packet* packet);
OV_TLC_API void ov_Dlg_imageButtonCallback(ads_callback_packet* packet);
OV_TLC_API void ov_Dlg_helpCallback(ads_callback_packet* packet);

#ifdef __cplusplus
}
#endif
