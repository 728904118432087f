/* ov_custui_exports.h - the functions the custom-entity user-interface module (ov_custui)
 * exports for the entity module to call back.
 *
 * The entity module never links against them: it finds the loaded module "ov_custui.arx" and
 * binds each function by its exported name on first use (ov_cust_custui.h), falling back to a
 * fixed answer when the module or the function is missing. The user-interface module defines
 * them with these signatures, unmangled. Key buffers hold at least OV_CUST_KEY_SIZE characters.
 */
#pragma once

#include "ov_fld.h"
#include "rx_resbuf.h"
#include "rx_status.h"

class AcDbEntity;
class AcDbObjectId;
class AcGeLinearEnt3d;
class AcGePlane;
class AcGePoint3d;
class AcGeVector3d;

/* The longest viewport or entity key (30 characters) and the room a key buffer needs. */
#define OV_CUST_KEY_LENGTH 30
#define OV_CUST_KEY_SIZE (OV_CUST_KEY_LENGTH + 1)

#define OV_CUSTUI_CALLBACK __attribute__((visibility("default")))

extern "C" {

/* The centre-line linetype name ("PHANTOM" at load), text of the user-interface module. */
OV_CUSTUI_CALLBACK const TCHAR* ov_AcCustUtil_getCenterLineType();
/* Makes the name the centre-line linetype, loading it into the drawing when missing. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_setCenterLineType(const TCHAR* name);
/* Converts a point from world to current user coordinates; 1 when the host converted it. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_wc2uc(const ads_point point, ads_point result,
                                           int displacement);
/* Copies the view direction of an architectural section into the vector; 1 when there is
 * one, 0 (vector unchanged) otherwise. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_getADTSectionViewDir(AcGeVector3d* direction);
/* Reads a host variable into the buffer; the host's status (RTNORM on success). */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_getVar(const TCHAR* name, resbuf* result);
/* 1 when the host's command names (CMDNAMES) equal the name exactly, else 0. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_isCommandInProgress(const TCHAR* name);
/* The current view direction in a vector of the user-interface module, overwritten at the
 * next call (the zero vector when the host has none). */
OV_CUSTUI_CALLBACK AcGeVector3d* ov_AcCustUtil_getCurrViewDir();
/* Writes the viewport's key (at most 30 characters) for the viewport number, or the current
 * viewport when the number pointer is null. */
OV_CUSTUI_CALLBACK void ov_AcCustUtil_getViewportDrawModeKey(TCHAR* key, const int* viewport);
/* Writes the entity's per-viewport key (at most 30 characters); non-zero when written. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_getCustKey(TCHAR* key, const AcDbEntity* entity,
                                                const int* viewport);
/* Sets *answer to 1 when the front clip plane of the current viewport (first form; the
 * first argument is not used) or of the viewport with the object id (second form) is on and
 * cuts the segment, else 0; answers 0 for a null id, else the host's status. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_is_Cylinder_Front_Clipped(void* unused, char* answer,
                                                               AcGeLinearEnt3d* segment);
OV_CUSTUI_CALLBACK int ov_AcCustUtil_is_Cylinder_Front_Clipped_VPObjId(const AcDbObjectId* viewport,
                                                                       char* answer,
                                                                       AcGeLinearEnt3d* segment);
/* Writes the clip flags and the front and back clip planes of the current viewport (first
 * form; the first argument is not used) or of the viewport with the object id; writes
 * nothing when the viewport cannot be opened or the id is null. Non-zero when written. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_getClipPlanes_From_acadWindowId(void* unused, char* frontOn,
                                                                     char* backOn, AcGePlane* front,
                                                                     AcGePlane* back);
OV_CUSTUI_CALLBACK int ov_AcCustUtil_getClipPlanes_From_VPObjId(const AcDbObjectId* viewport,
                                                                char* frontOn, char* backOn,
                                                                AcGePlane* front, AcGePlane* back);
/* Sets *viewportId to the current viewport's object id when its number equals *window, else
 * to the null id; the host's status of opening the viewport (the id left set when that
 * fails), else its close status. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_GetViewportId(const int* window, AcDbObjectId* viewportId);
/* 1 when the front clip plane of the viewport with the id is on and cuts the mitred pipe
 * from start to end (cut planes through start and end with the normals, the radius r), or
 * passes within r of its axis along one of the cut planes; 1 for a null id; 0 when the
 * viewport cannot be opened or its front clipping is off. */
OV_CUSTUI_CALLBACK unsigned char ov_AcCustUtil_MiteredCylinder_IsFrontClipped(
    const AcDbObjectId* viewportId, const AcGePoint3d* start, const AcGeVector3d* startVec,
    const AcGePoint3d* end, const AcGeVector3d* endVec, const double* radius);
/* Applies the current drawing's stored preferences through the entity module's setters;
 * stores them from the entity module's getters. */
OV_CUSTUI_CALLBACK void ov_AcCustUtil_loadPrefs();
OV_CUSTUI_CALLBACK void ov_AcCustUtil_savePrefs();
/* Applies display preferences from a field list; the configuration variant does so once per
 * drawing unless forced. */
OV_CUSTUI_CALLBACK int ov_AcCustUtil_loadDisplayPrefs(ov_FldList* preferences);
OV_CUSTUI_CALLBACK int ov_AcCustUtil_loadConfigDisplayPrefs(int ignored, ov_FldList* preferences,
                                                            unsigned char force);

/* The highlight commands. A constraint is a text the selection service reads. The switches
 * answer the status of the REGEN they run. */
OV_CUSTUI_CALLBACK int turnHighlightModeOn();
OV_CUSTUI_CALLBACK int turnHighlightModeOff();
OV_CUSTUI_CALLBACK int setHighlightLuminosity();
OV_CUSTUI_CALLBACK void zoomToSelectionConstraint(const TCHAR* constraint);
OV_CUSTUI_CALLBACK void setHighlightSelectionConstraint(const TCHAR* constraint,
                                                        unsigned char pipingOnly);
OV_CUSTUI_CALLBACK void getSelectionExtents(const TCHAR* constraint, double* minX, double* minY,
                                            double* maxX, double* maxY, unsigned char pipingOnly);
/* Writes the background colour of the host's graphics system into colour and answers it. */
OV_CUSTUI_CALLBACK Adesk::UInt32 getBackgroundAcGsColor(Adesk::UInt32* colour);
/* Reads the host's current screen colours: the model-space and layout backgrounds and the
 * layout paper, each written where a pointer is given. Answers the host's answer: 1 when it
 * read them (the colours written), else 0 (nothing written). */
OV_CUSTUI_CALLBACK int getBackgroundColors(Adesk::UInt32* model, Adesk::UInt32* layout,
                                           Adesk::UInt32* third);
}
