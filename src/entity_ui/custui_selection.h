/* custui_selection.h - the outside selection service (service OV_SELECT, module
 * "bin/OV_SELEC.arx" of the product's network directory) and the common-dialog library's
 * control font, both bound by name at run time. Main thread only.
 *
 * Each wrapper binds the service function of its own name on first use and keeps the
 * address; a failed lookup is tried again at the next call. Unbound, a wrapper with a result
 * answers 0 (null) and the others do nothing. Data, selections and component lists are the
 * service's opaque handles; the component-id list belongs to the caller. */
#pragma once

#include "os_gdi.h"
#include "os_window.h"
#include "tchar.h"

/* The address of the service's function of that name, loading the selection module first
 * when the service is not registered; null (a line printed) when the service or the name is
 * missing. */
void* ov_SelectionFuncPtr_get(const TCHAR* name);

void* ov_SelectionData_create(int unused);
void ov_SelectionData_destroy(void* data);
int ov_SelectionData_setCaption(void* data, const TCHAR* caption);
int ov_SelectionData_setCurrDwg(void* data, int flag);
int ov_SelectionData_setEnableMultDwgOption(void* data, int flag);
int ov_SelectionData_setDomain(void* data, int domain);
int ov_SelectionData_setTableTypes(void* data, void* types);
int ov_SelectionData_addTableType(void* data, const TCHAR* type);
int ov_SelectionData_setInteractive(void* data, int flag);
int ov_SelectionData_addDocumentConstraints(void* data, const TCHAR* path, const TCHAR* constraint);
int ov_SelectionData_setSelectionMode(void* data, int mode);
void* ov_Selection_create(void* data);
void* ov_Selection_getComponentIDList(void* selection);
void ov_Selection_destroy(void* selection);

/* The common-dialog library's control font for the window (a new font the caller deletes),
 * or null when the library (an error box shown) or its function is missing. */
HFONT ov_MfcDlg_setControlFontBound(HWND window);
