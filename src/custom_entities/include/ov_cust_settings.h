/* ov_cust_settings.h - the entity module's display settings for the whole process: the
 * draw-mode word that every entity's drawing reads, and the centre-line, clipping, torus and
 * sphere settings, with their getters and setters.
 *
 * The user-interface module writes them when it loads a drawing's preferences and reads them
 * when it saves them; the entity classes only read them. Nothing is reset at a drawing unload,
 * so the last drawing loaded decides what every open drawing shows. Main thread only.
 *
 * The draw-mode word is a bit set, 0 at load: */
#pragma once

#include "ov_cust_export.h"
#include "tchar.h"

#define OV_CUSTDRAW_CENTERLINE 0x1
#define OV_CUSTDRAW_WIREFRAME 0x2
#define OV_CUSTDRAW_WIREFRAMEHIDDEN 0x4
#define OV_CUSTDRAW_WIREFRAMELOWERARCS 0x8
#define OV_CUSTDRAW_MESH 0x10
#define OV_CUSTDRAW_SHELL 0x40
#define OV_CUSTDRAW_EDGES 0x80
#define OV_CUSTDRAW_RIMS 0x100
#define OV_CUSTDRAW_UNNAMED 0x200 /* set by no setter; cleared by ov_CustomSilhWireFrame_set */
#define OV_CUSTDRAW_SILHWIREFRAME 0x400

#ifdef __cplusplus
extern "C" {
#endif

/* ---- the draw-mode word; every setter answers the word as it was before ---- */

OV_CUSTDB_API int ov_CustomDrawMode_get(void);
/* Resets the word (0, then the edge bit, and the hidden-line view flag becomes 1) and ORs
 * the bits into it. Bits no other setter sets are stored as given. */
OV_CUSTDB_API int ov_CustomDrawMode_set(int bits);
/* Reset, then centre line; centre line and wireframe; wireframe; mesh. The word holds the
 * edge bit afterwards too. */
OV_CUSTDB_API int ov_CustomDrawMode_setCenterLine(void);
OV_CUSTDB_API int ov_CustomDrawMode_setCenterWireFrame(void);
OV_CUSTDB_API int ov_CustomDrawMode_setWireFrame(void);
OV_CUSTDB_API int ov_CustomDrawMode_setMesh(void);
/* Wireframe, mesh and shell exclude one another: on = 1 sets the function's own bit and
 * clears the other two; any other value clears only its own bit. */
OV_CUSTDB_API int ov_CustomWireFrame_set(int on);
OV_CUSTDB_API int ov_CustomMesh_set(int on);
OV_CUSTDB_API int ov_CustomShell_set(int on);
/* on = 1 sets the bit, any other value clears it; no other bit changes. */
OV_CUSTDB_API int ov_CustomWireFrameHidden_set(int on);
OV_CUSTDB_API int ov_CustomWireFrameLowerArcs_set(int on);
OV_CUSTDB_API int ov_CustomEdges_set(int on);
OV_CUSTDB_API int ov_CustomRims_set(int on);
/* Clears the unnamed bit 0x200 and sets the silhouette wireframe bit. */
OV_CUSTDB_API int ov_CustomSilhWireFrame_set(void);

/* The hidden-line view flag: 0 at load, 1 after every reset of the word. */
OV_CUSTDB_API void ov_CustomHiddenLineView_set(int flag);
OV_CUSTDB_API int ov_CustomHiddenLineView_get(void);

/* The hatch factor of a sphere drawn as a filled circle (0.1 at load); the setter answers the
 * previous factor. */
OV_CUSTDB_API double ov_CustomDrawMode_getSphereAsFilledCircHatchFactor(void);
OV_CUSTDB_API double ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(double factor);

/* ---- other settings; plain setters answer the value stored ---- */

/* The centre-line colour index, 256 (by layer) at load. */
OV_CUSTDB_API int ov_Cust_getCenterLineColor(void);
OV_CUSTDB_API short ov_Cust_setCenterLineColor(short colorIndex);
/* The pipe's clipped-graphics type (0 at load) and clip check (1 at load). */
OV_CUSTDB_API short ov_Cust_getClipType(void);
OV_CUSTDB_API short ov_Cust_setClipType(short type);
OV_CUSTDB_API int ov_Cust_getClipCheck(void);
OV_CUSTDB_API int ov_Cust_setClipCheck(int check);
/* The broken check (1 at load), stored and answered only. */
OV_CUSTDB_API int ov_Cust_getBrokenCheck(void);
OV_CUSTDB_API int ov_Cust_setBrokenCheck(int check);
/* The torus centre-line mode (1 at load). */
OV_CUSTDB_API int ov_Cust_getTorusCenterlineMode(void);
OV_CUSTDB_API int ov_Cust_setTorusCenterlineMode(int mode);
/* The sphere's size relative to the view, in percent (5.0 at load); the setter answers the
 * previous size. */
OV_CUSTDB_API double ov_Cust_getSphereRelativeSizePercent(void);
OV_CUSTDB_API double ov_Cust_setSphereRelativeSizePercent(double percent);
/* The caching-graphics flag (0 at load): 1 while the host's orbit command runs, when the
 * cone, cylinder, sphere and torus draw in their world drawing. Answers the flag stored. */
OV_CUSTDB_API unsigned char ov_Cust_setCachingGraphicsFlag(unsigned char flag);
/* Keeps a copy of the name of the host command that is starting, cut to 255 characters (a
 * null name keeps the empty text), and answers the module's copy. */
OV_CUSTDB_API const TCHAR* ov_Cust_setCmdInProgress(const TCHAR* name);

#ifdef __cplusplus
}
#endif
