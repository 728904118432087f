/* ov_cadwindow.h - small process-wide services for the product's host applications: the
 * host's main window and the texts of it and of the drawing window, three values the
 * start-up application records for everyone (working mode, project root and project id),
 * the captions of the product's menu entries, the check mark of the drawing-access-mode
 * menu item and the presence of the isometrics system.
 *
 * Texts given to the setters are copied. Host main thread only. */
#pragma once

#include "os_window.h"
#include "ov_tlc_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host's main window. */
OV_TLC_API HWND ov_acad_WinHandle(void);
/* Sets the main window's text and keeps it as the fixed title that ov_acad_SetWindowCaption
 * leaves alone; 0 without a main window or a text, else the window's answer. */
OV_TLC_API int ov_acad_SetWindowTitle(const TCHAR* title);
/* Sets the main window's text to the title (only when given and no fixed title was set)
 * and the drawing window's text to the caption (when given). 0 without a main window; else
 * the main window's answer (0 when it was not set), and-ed with the drawing window's when a
 * caption was set. */
OV_TLC_API int ov_acad_SetWindowCaption(const TCHAR* title, const TCHAR* caption);
/* (ov_Acad_SetWindowCaption [title] [caption]): each counts only as a non-empty text; no
 * value. */
OV_TLC_API int ov_acad_SetWindowCaption_li(void);

/* The current working mode (null until set), the project root and the project id. */
OV_TLC_API void ov_acad_setCurrMode(const TCHAR* mode);
OV_TLC_API const TCHAR* ov_acad_getCurrMode(void);
OV_TLC_API void ov_acad_setProjectRootID(long projectId, long projectRoot);
OV_TLC_API long ov_acad_getProjectRoot(void);
OV_TLC_API long ov_acad_getProjectID(void);

/* Gives the "OV_PA" item of the group's pop-up menu ("&Orvane 3D" for the group
 * "OV_ORVANE_KDX_MAIN", else "&Orvane Iso") the caption of the current mode: "&Configration
 * Editor" for "BRIEFCASE", else "Project &Administrator". The caption update's answer; 0
 * when no mode is set. */
OV_TLC_API int ov_Sys_updateMenuCaption(const TCHAR* group);
/* Sets the check mark of the group's "OV_ORVANE_DWGACCESSMODE" item to the show-mode-
 * selection setting, first switching the setting over when toggle is 1. The check
 * update's answer. */
OV_TLC_API int ov_Sys_updateDwgAccessModeMenu(const TCHAR* group, int toggle);
/* 1 when the host finds "ov_iso.ctx" on its search path. */
OV_TLC_API int ov_Sys_isIsometricsSystemLoaded(void);
/* Do nothing and answer 0. */
OV_TLC_API int ov_CAD_propertiesLoad(void);
OV_TLC_API int ov_CAD_propertiesUnload(void);
OV_TLC_API int ov_Group_rebuild(void);
/* 1 when the host version (ACADVER) contains "17.2". */
OV_TLC_API int ov_CAD_isVersion172(void);

/* (ov_Sys_isIsometricsSystemLoaded) -> T or nil. */
OV_TLC_API int ov_Sys_isIsometricsSystemLoaded_li(void);
/* (ov_Sys_toggleDWGAccessMode group [toggle short]) -> no value. */
OV_TLC_API int ov_Sys_toggleDWGAccessMode_li(void);

#ifdef __cplusplus
}
#endif
