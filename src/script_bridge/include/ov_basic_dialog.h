/* ov_basic_dialog.h - dialogs shown from BASIC dialog templates without a script of their
 * own: the bridge parses the template's controls, writes a BASIC script around the template
 * that fills the controls from initial values, shows the dialog and reports each control's
 * value back through the "Core" routines ov_DlgIntrn_*, and hands the results back as a
 * field list of texts: "ExitButton" (the button that closed the dialog), one field per
 * reported control, then one per OptionButton of each OptionGroup.
 *
 * Every value from the initial values and every help-file name goes into the script as a
 * BASIC literal (quotes, line breaks and other control characters as chr$ terms) or as a
 * number, so no value can add a statement. Dialogs do not nest: the return status and the
 * results under construction are the library's, reset when a dialog starts. Host main
 * thread only. */
#pragma once

#include <stdint.h>

#include "ov_bsc_export.h"
#include "ov_fld.h"
#include "ov_lnklist.h"
#include "tchar.h"

/* Characters of the short slots (type and function names, size text, field names,
 * identifiers) and of the long slots (title, caption, picture file), without terminator;
 * longer texts are cut. */
#define OV_DLG_NAME_SIZE 32
#define OV_DLG_TEXT_SIZE 255

#ifdef __cplusplus
extern "C" {
#endif

/* The "Begin Dialog" line of a template. */
typedef struct ov_BasicDialogHead {
    TCHAR typeName[OV_DLG_NAME_SIZE + 1];
    TCHAR title[OV_DLG_TEXT_SIZE + 1];    /* with its double quotes when quoted */
    TCHAR function[OV_DLG_NAME_SIZE + 1]; /* with its leading dot */
    TCHAR size[OV_DLG_NAME_SIZE + 1];     /* after the type name up to the fourth comma */
} ov_BasicDialogHead;

/* One control line of a template. */
typedef struct ov_BasicControl {
    TCHAR type[OV_DLG_NAME_SIZE + 1];       /* as written */
    TCHAR field[OV_DLG_NAME_SIZE + 1];      /* without its dot */
    TCHAR caption[OV_DLG_TEXT_SIZE + 1];    /* with its double quotes when quoted */
    TCHAR identifier[OV_DLG_NAME_SIZE + 1]; /* array or variable name */
    TCHAR picture[OV_DLG_TEXT_SIZE + 1];
    int32_t x, y, width, height;
    int32_t number;      /* the integer after a Picture's file */
    int32_t helpContext; /* HelpButton */
} ov_BasicControl;

/* Shows the template dialog filled from values (may be NULL). 1 when the generated script
 * ran (also after Cancel), else 0 (printed). *results: a new field list the caller
 * destroys, or NULL (Cancel, failure). Help file and topic may be NULL. */
OV_BSC_API int ov_Basic_executeDialog(const TCHAR* templateFile, ov_FldList* values,
                                      ov_FldList** results, const TCHAR* helpFile,
                                      const TCHAR* helpTopic);
/* The same filled from a group of an ini file; the results are written back into the
 * group's keys already present. That write's answer, else 0. */
OV_BSC_API int ov_Basic_executeDialogIniGroup(const TCHAR* iniFile, const TCHAR* group,
                                              const TCHAR* templateFile, const TCHAR* helpFile,
                                              const TCHAR* helpTopic);

/* ---- steps ---- */

/* Parses the template: *controls a new list of ov_BasicControl records in template order
 * (freed with ov_LnkList_destroy and ov_Basic_freeControlListNode), *head the Begin line.
 * 1, or 0 for a NULL argument. */
OV_BSC_API int getControlList(const TCHAR* text, ov_LnkList** controls, ov_BasicDialogHead* head);
OV_BSC_API void ov_Basic_freeControlListNode(void* node);
/* The whole script for the template (ov_Malloc; the caller frees it), NULL without
 * controls. */
OV_BSC_API TCHAR* BuildDialogScript(const TCHAR* text, ov_FldList* values, ov_LnkList* controls,
                                    const TCHAR* typeName, const TCHAR* helpFile,
                                    const TCHAR* helpTopic);
/* Parts of the script, appended to *script (ov_Malloc text, NULL for an empty one,
 * reallocated). Each answers 1, or 0 when memory ran out (*script unchanged). */
OV_BSC_API int AppendVarDims(TCHAR** script, ov_LnkList* controls);
OV_BSC_API int AppendDialogText(TCHAR** script, const TCHAR* text, const TCHAR* helpFile,
                                const TCHAR* helpTopic);
OV_BSC_API int AppendInitVars(TCHAR** script, ov_LnkList* controls, ov_FldList* values);
OV_BSC_API int AppendRetVars(TCHAR** script, ov_LnkList* controls);
/* value as a BASIC string expression: "text" with each double quote, line break and other
 * control character written as " & chr$(n) & " (ov_Malloc; the caller frees it). */
OV_BSC_API TCHAR* expand_basic_quotes(const TCHAR* value);
/* The button that closed the last dialog: "OKButton" (-1), "CancelButton" (0) or the field
 * of the n-th PushButton (empty when there are fewer); valid until the next call. */
OV_BSC_API const TCHAR* searchForExitButton(ov_LnkList* controls);
/* Appends a "1" or "0" field for each OptionButton following an OptionGroup that has a
 * result: "1" for the group's k-th button. */
OV_BSC_API int appendOptionResults(ov_FldList* results, ov_LnkList* controls);

#ifdef __cplusplus
}
#endif
