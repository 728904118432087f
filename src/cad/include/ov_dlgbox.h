/* ov_dlgbox.h - ready-made dialogs built with the dialog generator: the alert box, the OK,
 * OK/Help, OK/Cancel and OK/Cancel/Help boxes, the status box and the progress box that stay
 * up while the caller works, the single-choice list and the two-list multiple selection.
 *
 * Every box writes the dialog "eda" to "eda.dcl" in the temporary directory and frees its
 * items and returns list before it returns. Alignment codes: 1 centered, 2 left, 3 right,
 * 4 bottom, 5 top, anything else none. A null title is the alert prompt; a null OK or Cancel
 * label the translated "OK" or "Cancel". Host main thread only. */
#pragma once

#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "tchar.h"

/* Characters kept of the alert prompt, without the terminator. */
#define OV_DLG_ALERT_PROMPT_SIZE 255

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the default title of every box (a null text is ignored; longer texts are cut). */
OV_TLC_API void ov_Dlg_set_alert_prompt(const TCHAR* text);
/* The default title: "Orvane Alert" (translated) until one is set. */
OV_TLC_API const TCHAR* ov_Dlg_get_alert_prompt(void);

/* Shows an alert. With a null second argument the text is wrapped at 40 characters, else
 * the arguments up to the null are the lines. */
OV_TLC_API void ov_Dlg_alert(const TCHAR* text, ...);
/* Shows an alert of the lines (nothing for a null list). */
OV_TLC_API void ov_Dlg_alert_aux(ov_StrList* lines);

/* The information box: the lines, an OK button, a Cancel button when cancelLabel is not null
 * and a Help button when helpFile is not null. 1 when the user accepted, else 0; 0 at once
 * for null lines. */
OV_TLC_API int ov_Dlg_info(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                           const TCHAR* cancelLabel, int alignment, const TCHAR* helpFile,
                           const TCHAR* helpTopic);
OV_TLC_API int ov_Dlg_ok_only(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                              int alignment);
OV_TLC_API int ov_Dlg_ok_help(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                              int alignment, const TCHAR* helpFile, const TCHAR* helpTopic);
OV_TLC_API int ov_Dlg_ok_cancel(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                                const TCHAR* cancelLabel, int alignment);
OV_TLC_API int ov_Dlg_ok_cancel_help(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                                     const TCHAR* cancelLabel, int alignment, const TCHAR* helpFile,
                                     const TCHAR* helpTopic);

/* Opens the status box (text and further lines up to a null, wrapped at width, 40 for 0)
 * and leaves it standing; it replaces a status box already open. 1 when it stands. */
OV_TLC_API int ov_Dlg_status_open(const TCHAR* title, int width, const TCHAR* text, ...);
OV_TLC_API int ov_Dlg_status_open_aux(const TCHAR* title, int width, ov_StrList* lines);
/* Sets the status line of the open status box; RTERROR when none is open. */
OV_TLC_API int ov_Dlg_status_modify(int unused, const TCHAR* text);
/* Ends the open status box; RTERROR when none is open. */
OV_TLC_API int ov_Dlg_status_close(void);

/* The progress box: count > 0 opens it with count steps, 0 advances the bar by one step,
 * -1 closes it; steps and closing do nothing while no progress box is open. Answers 1. */
OV_TLC_API int ov_Dlg_loading(int count, const TCHAR* title, const TCHAR* boxLabel,
                              const TCHAR* text1, const TCHAR* text2, const TCHAR* slideFile,
                              double slideHeight, double slideWidth, int slideColour);

/* The single-choice list (the first item chosen at the start). 1 when accepted, with the
 * chosen item copied into outText (OV_DLG_CHOICE_SIZE places) and its index in outIndex;
 * else 0; 0 at once for null items. */
#define OV_DLG_CHOICE_SIZE 256
OV_TLC_API int ov_Dlg_selectList(TCHAR* outText, int* outIndex, const TCHAR* title,
                                 const TCHAR* label, ov_StrList* items, double height, double width,
                                 int alignment, const TCHAR* okLabel, const TCHAR* cancelLabel,
                                 const TCHAR* helpFile, const TCHAR* helpTopic);

/* The two-list selection: the user moves items between the available and the selected list.
 * Answers a new list of the selected items (the caller destroys it), or null when cancelled
 * or nothing is selected. Preselected items not among the items are ignored. */
OV_TLC_API ov_StrList* ov_DlgList_selectMultiple(ov_StrList* items, ov_StrList* preselected,
                                                 const TCHAR* title, const TCHAR* leftLabel,
                                                 const TCHAR* rightLabel);
/* A copy of the list, or null when it is null or empty. */
OV_TLC_API ov_StrList* ov_DlgList_createDisplayList(ov_StrList* list);

#ifdef __cplusplus
}
#endif
