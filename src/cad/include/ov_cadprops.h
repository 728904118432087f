/* ov_cadprops.h - one drawing entity's properties (colour, layer, linetype and its scale,
 * the product's line weight, visibility, the hidden-line mark), moving, highlighting and
 * erasing it; layer records (create, make current, colour, states, saved layer states); the
 * user coordinate system, the UCS transform and zooming to extents.
 *
 * Property values cross as text: colours as colour names or number texts, layers and
 * linetypes as names, line weights as decimal texts; "USE_CADENGINE_DEFAULT" (any case) in
 * a setter stands for the drawing's current setting. Results are 1 for success and 0 for
 * failure unless a function says otherwise. Host main thread only. */
#pragma once

#include "db_entity.h"
#include "ov_cadobjid.h"
#include "ov_lnklist.h"
#include "ov_rotmatrix.h"
#include "ov_tlc_export.h"

class AcGeMatrix3d;
class AcDbExtents;

#ifdef __cplusplus
extern "C" {
#endif

/* ---- entity properties (out texts hold OV_CAD_NAME_SIZE characters) ---- */

/* 1 when the entity is visible. */
OV_TLC_API int ov_CADObjId_isVisible(const ov_CADObjId* id);
/* 0 for a null id; else *visible := ov_CADObjId_isVisible, 1. */
OV_TLC_API int ov_CADObjId_getVisibility(int* visible, const ov_CADObjId* id);
/* Sets the visibility (sub-entities too); answers the visibility before the change (1
 * visible, 0 invisible), 0 when the entity can't be opened. */
OV_TLC_API int ov_CADObjId_setVisibility(const ov_CADObjId* id, int visible);
/* The colour index as decimal text / the layer / the linetype name. */
OV_TLC_API int ov_CADObjId_getColor(TCHAR* colour, const ov_CADObjId* id);
OV_TLC_API int ov_CADObjId_getLayer(TCHAR* layer, const ov_CADObjId* id);
OV_TLC_API int ov_CADObjId_getLineStyle(TCHAR* lineStyle, const ov_CADObjId* id);
OV_TLC_API int ov_CADObjId_getLineStyleScale(double* scale, const ov_CADObjId* id);
/* "%lf" of a 2D polyline's default start width, of 0 for any other entity. */
OV_TLC_API int ov_CADObjId_getLineWeight(TCHAR* weight, const ov_CADObjId* id);
/* Colour text translated by the colour table; polylines with their vertices. 0 for an
 * empty text or a colour the entity refuses. */
OV_TLC_API int ov_CADObjId_setColor(const ov_CADObjId* id, const TCHAR* colour);
OV_TLC_API int ov_CADObjId_setLayer(const ov_CADObjId* id, const TCHAR* layer);
OV_TLC_API int ov_CADObjId_setLineStyle(const ov_CADObjId* id, const TCHAR* lineStyle);
/* 0 for scale 0. */
OV_TLC_API int ov_CADObjId_setLineStyleScale(const ov_CADObjId* id, double scale);
/* A 2D polyline gets the width as default start and end width; any other entity: 0. */
OV_TLC_API int ov_CADObjId_setLineWeight(const ov_CADObjId* id, const TCHAR* weight);
/* Highlights (on 1) or unhighlights the whole entity; 1 when it could be opened. */
OV_TLC_API int ov_CADObjId_highlight(const ov_CADObjId* id, int on);
/* Moves the entity by to - from (local points, through the CAD service to the world). */
OV_TLC_API int ov_CADObjId_move(const ov_CADObjId* id, const double* from, const double* to);
/* Erases the entity; with freeId the identifier is destroyed whatever the outcome. */
OV_TLC_API int ov_CADObjId_erase(ov_CADObjId* id, int freeId);
/* ov_CADObjId_erase (id, 1). */
OV_TLC_API int ov_CADObjId_delete(ov_CADObjId* id);
/* 1 for a circle of that centre (its z taken as 0) and radius (within 0.00001), or an
 * ellipse of that centre whose major axis in x and y is the radius. */
OV_TLC_API int ov_CADObjId_isMatchingCircle(const ov_CADObjId* id, const double* centre,
                                            double radius);
/* The hidden-line mark (extended data OV_HLR, integer field HIDDEN); 0 for a null id. */
OV_TLC_API int ov_CADObjId_isHLRHidden(const ov_CADObjId* id);
/* Writes the mark; 1 when written, 0 on every failure (null id, no entity, refused). */
OV_TLC_API int ov_CADObjId_setHLRHidden(const ov_CADObjId* id, int hidden);
OV_TLC_API int ov_AcCADEntity_isHLRHidden(const AcDbEntity* entity);
/* Writes the mark on an entity open for read or write; 1 when written, 0 on failure. */
OV_TLC_API int ov_AcCADEntity_setHLRHidden(AcDbEntity* entity, int hidden);
/* Sets an open polyline's colour index / layer with its vertices; 0 for null (logged). */
OV_TLC_API int ov_AcCAD_setPolylineColor(AcDbEntity* entity, int colourIndex);
OV_TLC_API int ov_AcCAD_setPolylineLayer(AcDbEntity* entity, const TCHAR* layer);
/* Appends the entity to the working drawing's model space; on failure the host's message
 * is queued as custom error 6. */
OV_TLC_API int ov_AcCAD_addToModelSpace(AcDbObjectId* objectId, AcDbEntity* entity);

/* ---- layer records (a null drawing id or one without database: the working drawing) ---- */

/* A new layer of the name with linetype CONTINUOUS; 0 for an empty or existing name. */
OV_TLC_API int ov_CAD_createLayer(ov_CADDwgId* drawingId, const TCHAR* layer);
/* Makes the layer current. */
OV_TLC_API int ov_CAD_setLayer(ov_CADDwgId* drawingId, const TCHAR* layer);
/* The layer gets the colour (translated; 1 to 255, else 0). */
OV_TLC_API int ov_CAD_LayerSetColor(ov_CADDwgId* drawingId, const TCHAR* layer,
                                    const TCHAR* colour);
/* 1 when the layer of the working drawing exists and is off / frozen / locked. */
OV_TLC_API int ov_CAD_LayerIsOff(const TCHAR* layer);
OV_TLC_API int ov_CAD_LayerIsFrozen(const TCHAR* layer);
OV_TLC_API int ov_CAD_LayerIsLocked(const TCHAR* layer);
/* Copies the entity's layer name (OV_CAD_NAME_SIZE characters), records the layer's three
 * states, then unlocks, thaws and turns it on. 0 when a pointer is null. */
OV_TLC_API int ov_CADObjId_unlockThawOnLayer(TCHAR* layer, int* wasFrozen, int* wasLocked,
                                             int* wasOff, const ov_CADObjId* id);

/* A saved layer state; freed with ov_LayerStateNode_destroy. */
typedef struct ov_LayerStateNode {
    TCHAR layerName[256];
    int isFrozen;
    int isLocked;
    int isOff;
} ov_LayerStateNode;
typedef ov_LnkList ov_LayerStateList;

/* A new node; null for a null name. The name is cut to 255 characters. */
OV_TLC_API ov_LayerStateNode* ov_LayerStateNode_create(const TCHAR* layer, int frozen, int locked,
                                                       int off);
OV_TLC_API void ov_LayerStateNode_destroy(void* node);
/* Case-insensitive comparison of the names; -1 when either is null. */
OV_TLC_API int ov_LayerStateNode_compare(const ov_LayerStateNode* first,
                                         const ov_LayerStateNode* second);
/* Gives every named layer of the working drawing its node's states; 1 when at least one
 * layer was set. */
OV_TLC_API int ov_LayerStateList_setLayerStates(ov_LayerStateList* list);

/* ---- coordinate systems and views ---- */

/* The working drawing's UCS: origin, and x, y, z (x cross y) as the matrix's columns. */
OV_TLC_API int ov_CAD_getUCS(double* origin, ov_RotMatrix* rotation);
/* A new UCS through the host's UCS command (origin and/or axes given); with keepLocal the
 * product's local system follows it (ov_CAD_setPrevUCS undoes both). 1 when accepted. */
OV_TLC_API int ov_CAD_setUCS(const double* origin, const ov_RotMatrix* rotation, int keepLocal);
OV_TLC_API int ov_CAD_setPrevUCS(void);
/* The matrix that maps world coordinates to the current UCS. */
OV_TLC_API int ov_AcCAD_getUcsTransform(AcGeMatrix3d* matrix);
/* Zooms to the extents (in the UCS with inUcs), then by the factor (0: centres on them). */
OV_TLC_API int ov_AcCAD_zoom(const AcDbExtents* extents, double factor, int inUcs);
OV_TLC_API int ov_AcCAD_removeAnonymousGraphics(void);

#ifdef __cplusplus
}
#endif
