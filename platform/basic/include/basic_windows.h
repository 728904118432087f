/* basic_windows.h - the engine's two windows: the script editor with its debugger
 * (OV_NDD22 ordinal 7) and the dialog editor (OV_NDG22 ordinal 4).
 *
 * Nothing here opens a window: each window is a question put to the platform's answerer
 * (os_answer.h), which answers it from its queue, the terminal or the default.
 *  - The debugger asks a question of kind "debugger" (caption: the request's title; text:
 *    the display name and the function to stop at), choices "Run", "Save" and "Close",
 *    default "Close". "Run" compiles the script in the debugger's own instance and runs
 *    the function (or "main"), then asks again; "Save" closes handing back the script as
 *    edited text (answer 1); "Close" closes without (answer 2). It works on a thread of its
 *    own with an instance of its own, which it announces to the callback (message 256)
 *    before anything runs.
 *  - The dialog editor asks a question of kind "dialog editor" (caption: the title; text:
 *    the template, or an empty new one), choices "Save" and "Close", default "Close".
 *    "Save" hands the template to the callback (event 0); both end with event 5.
 * Placements left at 0x80000000 (the system's default) come back as the default window
 * placement 0, 0, 640, 480. */
#pragma once

#include "basic_npb.h"

#ifdef __cplusplus
extern "C" {
#endif

/* OV_NDD22 7: 1 saved, 2 closed without saving, 0 for a bad request. */
OV_BASIC_API int ndd_openDebugger(ov_basic_DebuggerRequest* request);
/* OV_NDG22 4: 1 saved, 2 closed without saving, 0 for a bad request. */
OV_BASIC_API int ndg_openDialogEditor(ov_basic_DialogEditorRequest* request);

/* The address of an ordinal of OV_NDD22 / OV_NDG22, NULL for one it does not have. */
OV_BASIC_API void* OV_NDD22_ordinal(unsigned ordinal);
OV_BASIC_API void* OV_NDG22_ordinal(unsigned ordinal);

#ifdef __cplusplus
}
#endif
