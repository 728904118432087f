/* dcl_host.h - the host side of the dialog language: what the user sees and does, and the
 * test hooks.
 *
 * A started dialog asks the answerer (os_answer.h) one question after another, kind
 * "dialog", the dialog's label as caption and its text rendering (renderDialog) as text,
 * until an action ends it. Each answer is one command (words separated by blanks; the
 * command word is compared without regard to case, keys exactly):
 *   press KEY [X Y]     presses a button, toggle (flips it), radio button or image button
 *                       (at X, Y); the action gets reason 1
 *   click NAME          as press, the tile named by its key or its whole label ("click OK")
 *   check NAME          sets a toggle or radio button (named so) and tells its action, as
 *   uncheck NAME        a click would; a toggle already so is left alone
 *   type KEY TEXT...    puts the rest of the line into an edit box and leaves it: reason 2
 *   select KEY N...     chooses list positions (from 0; several for a multiple list) or a
 *                       popup position: reason 1
 *   double KEY N        double-clicks a list item: reason 4, then, when the list allows
 *                       accepting, the default tile is pressed
 *   slide KEY N         moves a slider to N: reason 1; drag KEY N: reason 3
 *   accept, OK          presses the default tile (the last tile with is_default, else the
 *                       key "accept")
 *   cancel              presses the cancel tile (the last tile with is_cancel, else the key
 *                       "cancel"); with neither the dialog ends with status 0
 * An unknown command, key or position, or a disabled tile, is recorded (kind "dialog
 * error") and the user is asked again. Nobody answering gives "cancel", so a batch run
 * never waits.
 *
 * Ending: a tile without an action of its own takes the dialog's default action; with none,
 * the key "accept" ends the dialog with status 1 and a cancel tile with status 0. A cancel
 * tile whose action does not end the dialog is ended by the runner after the action, with
 * status 0, as the host's own handling of the cancel tile does.
 *
 * A dialog that is ended without having been started is recorded when it ends (kind
 * "dialog", its last rendering as text), as what the user saw. */
#pragma once

#include "dcl_api.h"
#include "dcl_export.h"
#include "os_text.h"

namespace ov::dcl {

/* The text rendering of a dialog that exists (started or not): its label, then one line
 * per tile that shows something, indented by nesting, as in
 *   <name> edit_box "Name:" = "pipe 1"
 *   <items> list_box "Select Items:" (multiple) = "0 2"
 *       0* first item
 * An empty text for an unknown handle. */
OV_DCL_API ov::os::tstring renderDialog(ads_hdlg dialog);

/* The error of the last ads_load_dialog that failed ("<file>, line <n>: <what>"), or an
 * empty text when the last load succeeded. */
OV_DCL_API ov::os::tstring lastLoadError();

/* Test hook: forgets every loaded file and every dialog, started or not, and any list or
 * image being built. */
OV_DCL_API void resetDialogs();

} // namespace ov::dcl
