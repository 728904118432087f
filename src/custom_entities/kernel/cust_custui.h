/* cust_custui.h - the entity module's binding to the user-interface module (ov_custui): the
 * module handle, bindings of exported names that keep their addresses, and the module's own
 * services that forward to the user interface.
 *
 * A binding looks its name up on first use and keeps the address; a failed lookup is tried
 * again at the next use, so a user-interface module loaded later is found then. The module is
 * looked for again whenever the loader tells of a module loaded or released: when it has gone
 * (unloaded) or been replaced, every binding forgets its address, so no call ever goes into
 * code that is no longer loaded. */
#pragma once

#include "AcGeVector3d.h"
#include "ov_cust_custui.h"
#include "ov_custui_exports.h"
#include "os_module.h"

/* The file name the user-interface module is loaded under. */
#define OV_CUSTUI_MODULE _T("ov_custui.arx")
/* The service the user-interface module registers while it is loaded. */
#define OV_CUSTUI_SERVICE _T("OV_CUSTUISERVICE")

/* One exported name of the user-interface module and its kept address. */
struct CustUiBinding {
    const char* name;
    FARPROC address = nullptr;
    unsigned int generation = 0; // the module generation the address belongs to
};

/* The handle of the loaded user-interface module, or null when it is not loaded. Nothing is
 * loaded. */
HMODULE ov_Cust_custUiModule();
/* The address of the binding's name in the user-interface module (kept from an earlier use
 * while the same module stays loaded), or null when the module or the name is missing. */
FARPROC ov_Cust_bindCustUi(CustUiBinding& binding);

/* Converts a point from world to current user coordinates: the callee's answer (1 when
 * converted), 0 with the result untouched without the user interface. */
int ov_Cust_wc2uc(const ads_point point, ads_point result, int displacement);
/* Copies an architectural section's view direction into the vector: 1 when there is one, 0
 * (vector untouched) otherwise. */
int ov_Cust_getADTSectionViewDir(AcGeVector3d& direction);
/* Reads a host variable into the buffer: the host's status, 0 without the user interface. */
int ov_Cust_getVar(const TCHAR* name, resbuf* result);
/* 1 when the host's command names equal the name exactly, else 0 (also without the user
 * interface). */
int ov_Cust_isCommandInProgress(const TCHAR* name);
/* The current view direction, copied into direction and answered; the zero vector without
 * the user interface or when it has none. */
AcGeVector3d ov_Cust_getCurrViewDir(AcGeVector3d& direction);
/* Write the viewport's key, or the entity's per-viewport key, into key (OV_CUST_KEY_SIZE
 * characters); viewport null means the current viewport. The key is emptied first, and stays
 * empty without the user interface; a null key does nothing. */
void ov_Cust_getViewportDrawModeKey(TCHAR* key, const int* viewport);
void ov_Cust_getCustKey(TCHAR* key, const AcDbEntity* entity, const int* viewport);
/* Writes the background colour of the host's graphics system into colour; untouched without
 * the user interface. */
void ov_Cust_getBackgroundAcGsColor(Adesk::UInt32* colour);

class AcDbObjectId;
class AcGeLinearEnt3d;
/* True when the front clip plane of the current viewport, or of the viewport with the object
 * id, is on and cuts the segment; false without the user interface or for a null id. */
bool ov_Cust_isCylinderFrontClipped(const AcGeLinearEnt3d& segment);
bool ov_Cust_isCylinderFrontClippedVPObjId(const AcDbObjectId* viewportId,
                                           const AcGeLinearEnt3d& segment);
class AcGePlane;
/* The clip flags and planes of the current viewport, or of the viewport with the object id;
 * the outputs are left as the caller preset them without the user interface or when the
 * viewport cannot be opened. */
void ov_Cust_getClipPlanesFromAcadWindowId(char* frontOn, char* backOn, AcGePlane* front,
                                           AcGePlane* back);
void ov_Cust_getClipPlanesFromVPObjId(const AcDbObjectId* viewportId, char* frontOn, char* backOn,
                                      AcGePlane* front, AcGePlane* back);

class AcGePoint3d;
/* True when the user-interface module finds the front clip plane of the viewport with the id
 * cutting the mitred pipe (start and end with their cut-plane normals, the radius), also for a
 * null id; false without the user interface. */
bool ov_Cust_isMiteredCylinderFrontClipped(const AcDbObjectId& viewportId, const AcGePoint3d& start,
                                           const AcGeVector3d& startNormal, const AcGePoint3d& end,
                                           const AcGeVector3d& endNormal, double radius);
/* Sets viewportId to the current viewport's id when its number is the window number, else to
 * the null id; leaves it as it is without the user interface. */
void ov_Cust_getViewportId(int window, AcDbObjectId& viewportId);
