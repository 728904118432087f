/* ov_dlg_li.h - Lisp-callable forms of the ready-made dialogs. Each is defined under the
 * export's name less "_li". Arguments are read straight from the argument list: a title is
 * a string or nil (nil: the alert prompt), the lines a list whose strings count, then each
 * optional argument only while it has the expected type. Alignment is "C", "L", "R", "T" or
 * "B"; anything else gives none. Arguments that do not fit show no box and answer nil. */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* (ov_Dlg_alert "line" ...) -> nil; other argument types after the first are skipped. */
OV_TLC_API int ov_Dlg_alert_li(void);
/* (ov_Dlg_ok_only title (line ...) [ok [alignment]]) -> T when accepted, else nil. */
OV_TLC_API int ov_Dlg_ok_only_li(void);
/* (ov_Dlg_ok_help title (line ...) ok alignment "help file" "topic") -> T / nil. */
OV_TLC_API int ov_Dlg_ok_help_li(void);
/* (ov_Dlg_ok_cancel title (line ...) ok cancel [alignment]) -> T / nil. */
OV_TLC_API int ov_Dlg_ok_cancel_li(void);
/* (ov_Dlg_ok_cancel_help title (line ...) ok cancel alignment "help file" "topic") -> T / nil. */
OV_TLC_API int ov_Dlg_ok_cancel_help_li(void);
/* (ov_DlgList_selectMultiple (item ...) (preselected ...) [title [left [right]]]) -> the
 * selected strings, or nil. Missing title and labels are empty texts. */
OV_TLC_API int ov_DlgList_selectMultiple_li(void);
/* (ov_Dlg_getHelp "help file" "topic") -> no value. */
OV_TLC_API int ov_Dlg_getHelp_li(void);
/* (ov_Dlg_showVersionInfo ["list file" ["text 1" ["text 2"]]]) -> no value: the product's
 * slide, the texts and the lines of the list file; nothing but a message without any text. */
OV_TLC_API int ov_Dlg_showVersionInfo_li(void);

#ifdef __cplusplus
}
#endif
