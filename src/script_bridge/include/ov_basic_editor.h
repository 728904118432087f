/* ov_basic_editor.h - the engine's script editor with its debugger and its dialog editor:
 * opening them on a script or a template, keeping each window's placement in a settings
 * file of the local folder ("ebsdbg.cfg", "ebsdlg.cfg"), writing an edited script or
 * template back to its file, and starting the dialog editor as a program of its own.
 *
 * An edited script comes back byte for byte as the file held it: each byte becomes one
 * character and is written back as that byte. Host main thread only. */
#pragma once

#include <stdint.h>

#include "basic_npb.h"
#include "ov_bsc_export.h"
#include "tchar.h"

/* Bytes of the settings files; a file of another length is ignored. */
#define OV_BASIC_DBG_SETTINGS_SIZE 20
#define OV_BASIC_DLG_SETTINGS_SIZE 32
/* The system's default window position and size. */
#define OV_BASIC_DEFAULT_PLACEMENT ((int32_t)0x80000000)

#ifdef __cplusplus
extern "C" {
#endif

/* The dialog editor's returned text (ov_Calloc), NULL when it gave none; freed at the next
 * edit and when the engine ends. */
OV_BSC_API extern TCHAR* master_dlg_buffer;

/* Debugs function of a script file ("ebs" added to a name without extension): compiles it
 * (a compile error still opens the window, so that the script can be mended) and opens
 * the editor. 1 when the window opened, else 0. */
OV_BSC_API int ov_Basic_debugScript(const TCHAR* file, const TCHAR* function);
/* Compiles text and opens the editor on it; 1. */
OV_BSC_API int ov_Basic_dbgexeScript(uint32_t instance, const TCHAR* text, const TCHAR* function,
                                     const TCHAR* file);
/* Opens the editor on text with the block's compiled code (may be 0), stopping at function.
 * When the user saves and a file is given, the edited script is written to it. 1 when the
 * window answered saved or closed, else 0. */
OV_BSC_API int ov_Basic_debug(uint32_t instance, ov_basic_CompileBlock block, const TCHAR* text,
                              const TCHAR* file, const TCHAR* function);

/* Opens the dialog editor on a template text (NULL: a new dialog); answers
 * master_dlg_buffer, or NULL when the engine cannot start. */
OV_BSC_API TCHAR* ov_Basic_executeDlgEdit(const TCHAR* text);
/* Edits a template file ("dlg" added to a name without extension; a missing file starts a
 * new dialog) and writes the edited template back, one byte per character. 1 when a text
 * was written, else 0. */
OV_BSC_API int ov_Basic_editDialogFile(const TCHAR* file);
/* Starts the dialog editor program without waiting; a failure shows its reason. 0. */
OV_BSC_API int ov_Basic_executeDialogEditor(void);

/* The settings files: read (defaults unless the file has exactly the size) and write. */
OV_BSC_API void dbgSettInitValues(int32_t out[OV_BASIC_DBG_SETTINGS_SIZE / 4]);
OV_BSC_API void dbgSaveInitValues(const ov_basic_DebuggerRequest* request);
OV_BSC_API void dlgSettInitValues(uint8_t out[OV_BASIC_DLG_SETTINGS_SIZE]);
OV_BSC_API void dlgSaveInitValues(const uint8_t settings[OV_BASIC_DLG_SETTINGS_SIZE]);

#ifdef __cplusplus
}
#endif
