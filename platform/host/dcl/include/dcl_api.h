/* dcl_api.h - the host's programmable-dialog calls, as applications call them.
 *
 * A dialog file in the host's dialog language is loaded (ads_load_dialog), a dialog of it is
 * created (ads_new_dialog), its tiles are given actions, values, lists and images, and it is
 * run (ads_start_dialog) until an action ends it (ads_done_dialog). A dialog may also stand
 * without being started (a status or progress box): it is shown from its creation until
 * ads_done_dialog ends it from outside any action.
 *
 * The user of a running dialog is the answerer of the platform (os_answer.h); dcl_host.h
 * says what a scripted user can do. Texts are of the build's width (TCHAR). Every call
 * answers RTNORM on success and RTERROR for an unknown dialog, tile or key, a bad argument
 * or a call out of order; nothing is changed by a call that fails. Dialog and tile handles
 * are checked: a handle of a dialog that has ended is refused, never followed.
 * Host main thread only. */
#pragma once

#include "dcl_export.h"
#include "tchar.h"

#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)

/* Results of a dialog (the status given to ads_done_dialog). */
#define DLGCANCEL 0
#define DLGOK 1

/* Why an action is called: the packet's reason. */
#define CBR_SELECT 1       /* pressed, chosen, or the user is done with the tile */
#define CBR_LOST_FOCUS 2   /* an edit box the user typed into and left */
#define CBR_DRAG 3         /* a slider being dragged */
#define CBR_DOUBLE_CLICK 4 /* a list item double-clicked */

/* ads_mode_tile modes. */
#define MODE_ENABLE 0
#define MODE_DISABLE 1
#define MODE_SETFOCUS 2
#define MODE_SETSEL 3
#define MODE_FLIP 4

/* ads_start_list operations. */
#define LIST_CHANGE 1
#define LIST_APPEND 2
#define LIST_NEW 3

typedef void* ads_hdlg;
typedef void* ads_htile;

/* What an action receives. The value is the tile's value at the time of the call (a text
 * owned by the host, valid during the call); x and y are the point pressed in an image
 * button, else 0. */
typedef struct {
    ads_hdlg dialog;
    ads_htile tile;
    TCHAR* value;
    void* client_data;
    int reason;
    long x, y;
} ads_callback_packet;

typedef void (*CLIENTFUNC)(ads_callback_packet* cpkt);
#define NULLCB ((CLIENTFUNC)0)

#ifdef __cplusplus
extern "C" {
#endif

/* Loads a dialog file (a Windows path). On success *dcl_id receives a positive id. A file
 * that cannot be read or holds an error answers RTERROR with *dcl_id -1; the error, naming
 * the file and line, is recorded with the answerer (kind "dcl error") and kept for
 * ov::dcl::lastLoadError. */
OV_DCL_API int ads_load_dialog(const TCHAR* dclfile, int* dcl_id);
/* Forgets a loaded file; dialogs created from it stay usable until they end. */
OV_DCL_API int ads_unload_dialog(int dcl_id);

/* Creates the dialog of that name from a loaded file and shows it (not yet started).
 * def_callback (or NULLCB) is the action of every tile that has none of its own. *hdlg
 * receives the handle, or NULL on failure. The host places the dialog at (100, 100). */
OV_DCL_API int ads_new_dialog(const TCHAR* dlgname, int dcl_id, CLIENTFUNC def_callback,
                              ads_hdlg* hdlg);
/* The same, placed at x, y; a negative x or y lets the host place it. */
OV_DCL_API int ads_new_positioned_dialog(const TCHAR* dlgname, int dcl_id, CLIENTFUNC def_callback,
                                         int x, int y, ads_hdlg* hdlg);

/* Runs a created dialog until it is ended and answers its status in *status. The dialog and
 * its handle are gone when this returns. RTERROR for a dialog already running. */
OV_DCL_API int ads_start_dialog(ads_hdlg hdlg, int* status);
/* Ends a dialog with a status: a running one when the current action returns, one that
 * was never started at once (its handle is then gone). */
OV_DCL_API int ads_done_dialog(ads_hdlg hdlg, int status);
/* ads_done_dialog that also answers the dialog's position. */
OV_DCL_API int ads_done_positioned_dialog(ads_hdlg hdlg, int status, int* x_result, int* y_result);

/* Gives the tile of that key an action (NULLCB removes it). */
OV_DCL_API int ads_action_tile(ads_hdlg hdlg, const TCHAR* key, CLIENTFUNC tilefunc);
/* Gives the tile of that key the client data passed in its packets (not owned). */
OV_DCL_API int ads_client_data_tile(ads_hdlg hdlg, const TCHAR* key, void* clientdata);

/* Copies the tile's value into value, cut to maxlen characters including the terminator.
 * Values: an edit box its text; a toggle or radio button "0" or "1"; a radio cluster the
 * key of its chosen button (empty when none); a list box the chosen positions from 0,
 * separated by blanks (empty when none); a popup list its position; a slider its number;
 * a text its text; other tiles their value attribute or an empty text. */
OV_DCL_API int ads_get_tile(ads_hdlg hdlg, const TCHAR* key, TCHAR* value, int maxlen);
/* Sets the tile's value (the same forms). A list position out of range is dropped; a single
 * list keeps the first position; an edit box keeps at most its edit_limit characters. */
OV_DCL_API int ads_set_tile(ads_hdlg hdlg, const TCHAR* key, const TCHAR* value);
/* Copies the attribute of a tile (the handle of an action's packet) as written in the
 * file, strings without their quotes, cut to len characters including the terminator.
 * RTERROR when the tile has no such attribute. */
OV_DCL_API int ads_get_attr_string(ads_htile tile, const TCHAR* attr, TCHAR* value, int len);

/* Copies the attribute of the tile of that key in a dialog that exists, as
 * ads_get_attr_string does. */
OV_DCL_API int ads_get_attr(ads_hdlg hdlg, const TCHAR* key, const TCHAR* attr, TCHAR* value,
                            int len);

/* Enables, disables or focuses a tile, selects an edit box's text or flips an image's
 * highlight (the MODE_ values). */
OV_DCL_API int ads_mode_tile(ads_hdlg hdlg, const TCHAR* key, short mode);

/* Starts changing the items of a list box or popup list: LIST_NEW empties it (and its
 * choice), LIST_APPEND adds at the end, LIST_CHANGE replaces items from index on. The items
 * follow with ads_add_list; ads_end_list finishes. One list at a time. */
OV_DCL_API int ads_start_list(ads_hdlg hdlg, const TCHAR* key, short operation, short index);
/* Adds or replaces one item; RTERROR without a started list or past the end of a change. */
OV_DCL_API int ads_add_list(const TCHAR* item);
OV_DCL_API int ads_end_list(void);

/* Starts drawing into an image or image button; one image at a time. */
OV_DCL_API int ads_start_image(ads_hdlg hdlg, const TCHAR* key);
/* The size of a tile in pixels: a character is 6 pixels wide and 12 high. */
OV_DCL_API int ads_dimensions_tile(ads_hdlg hdlg, const TCHAR* key, short* cx, short* cy);
/* Fills the rectangle at x1, y1 of width x2 and height y2 with a colour number (-2 and
 * -15 are the dialog's background). */
OV_DCL_API int ads_fill_image(int x1, int y1, int x2, int y2, int color);
/* Draws a line from x1, y1 to x2, y2 in a colour number. */
OV_DCL_API int ads_vector_image(int x1, int y1, int x2, int y2, int color);
/* Draws a slide (named by its file) into the rectangle at x1, y1 of width x2 and height y2. */
OV_DCL_API int ads_slide_image(int x1, int y1, int x2, int y2, const TCHAR* slnam);
OV_DCL_API int ads_end_image(void);

#ifdef __cplusplus
}
#endif
