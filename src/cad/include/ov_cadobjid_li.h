/* ov_cadobjid_li.h - Lisp-callable forms of object identifiers, drawing identifiers,
 * selection sets and layers. No module of the system defines them as Lisp functions; a
 * module that wants them defines each under its export name less "_li".
 *
 * Arguments, read in order ([x] optional): E an entity name or handle text (one that names
 * no entity is refused); D a drawing identifier as Lisp carries it (ov_cadobjid.h): a name
 * that is not a live drawing identifier is refused, an absent optional one is the drawing
 * being edited; S a selection set, wrapped for the call only (the Lisp set stays usable);
 * H a handle text; T a text (names up to 255 characters, file and drawing names whole); R
 * a number; P a point (copied without coordinate conversion); F a flag, 1 when given and
 * not nil. A refused or missing required argument answers the failure answer without
 * calling the operation and, unless marked "silent", queues error 12 of the general group
 * with a diagnostics trace naming the form (level 2, OV_DIAG_CADLISP); "12 only" queues the
 * error without a trace. An answered drawing identifier is destroyed with
 * ov_CADDwgId_destroy_li; an answered object identifier is its entity name.
 *
 *   CADObjId_createFromDwgId [H] [D]   -> entity name (0 0 when nothing was found) / nil
 *   CADDwgId_create T [mode, 64]       -> drawing id / the name 0 0 when the service has none
 *   CADDwgId_destroy D                 -> no value (nil when refused)
 *   CADDwgId_destroyAll                -> no value
 *   CADDwgId_getName D                 -> text / nil
 *   CADDwgId_isEqual D D; isInEditor, isAttached, isValid, save D; saveAs D T -> T / nil
 *   CADDwgId_getRefCount D             -> integer (0 on failure)
 *   CADObjId_getDwgId E                -> drawing id / nil
 *   CADObjId_isVisible E               -> T / nil
 *   CADObjId_getColor, getDrawingName, getLayer, getLineStyle, getLineWeight E -> text / nil
 *   CADObjId_getLineStyleScale E       -> real / nil
 *   CADObjId_setVisibility E [F]       -> visible with F, else invisible; T when the entity
 *                                         was visible before, else nil
 *   CADObjId_setColor, setLayer, setLineStyle, setLineWeight E T; setLineStyleScale E R
 *                                      -> T / nil
 *   CADObjId_delete E                  -> T when erased / nil
 *   CADSelSet_setVisibility S [F]      -> T / nil (12 only)
 *   CADSelSet_destroy S                -> T when the set was freed / nil (silent)
 *   CADSelSet_getNumRemaining          -> integer
 *   CAD_getAttachedDrawings [T]        -> list of texts / nil (silent)
 *   CADObjId_getAtPoint P              -> entity name / nil (silent)
 *   CADObjId_select [T]                -> (entity-name pick-point) / nil (silent)
 *   Ename_fromHandleInDwgId H [D]      -> entity name / nil
 *   CAD_createLayer [D] T              -> T when made / nil
 *   CAD_LayerIsOff, LayerIsFrozen, LayerIsLocked T -> T / nil (silent) */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

OV_TLC_API int ov_CADObjId_createFromDwgId_li(void);
OV_TLC_API int ov_CADDwgId_create_li(void);
OV_TLC_API int ov_CADDwgId_destroy_li(void);
OV_TLC_API int ov_CADDwgId_destroyAll_li(void);
OV_TLC_API int ov_CADDwgId_getName_li(void);
OV_TLC_API int ov_CADDwgId_isEqual_li(void);
OV_TLC_API int ov_CADDwgId_isInEditor_li(void);
OV_TLC_API int ov_CADDwgId_isAttached_li(void);
OV_TLC_API int ov_CADDwgId_isValid_li(void);
OV_TLC_API int ov_CADDwgId_getRefCount_li(void);
OV_TLC_API int ov_CADDwgId_save_li(void);
OV_TLC_API int ov_CADDwgId_saveAs_li(void);
OV_TLC_API int ov_CADObjId_getDwgId_li(void);
OV_TLC_API int ov_CADObjId_isVisible_li(void);
OV_TLC_API int ov_CADObjId_getColor_li(void);
OV_TLC_API int ov_CADObjId_getDrawingName_li(void);
OV_TLC_API int ov_CADObjId_getLayer_li(void);
OV_TLC_API int ov_CADObjId_getLineStyle_li(void);
OV_TLC_API int ov_CADObjId_getLineWeight_li(void);
OV_TLC_API int ov_CADObjId_getLineStyleScale_li(void);
OV_TLC_API int ov_CADObjId_setVisibility_li(void);
OV_TLC_API int ov_CADObjId_setColor_li(void);
OV_TLC_API int ov_CADObjId_setLayer_li(void);
OV_TLC_API int ov_CADObjId_setLineStyle_li(void);
OV_TLC_API int ov_CADObjId_setLineWeight_li(void);
OV_TLC_API int ov_CADObjId_setLineStyleScale_li(void);
OV_TLC_API int ov_CADObjId_delete_li(void);
OV_TLC_API int ov_CADSelSet_setVisibility_li(void);
OV_TLC_API int ov_CADSelSet_destroy_li(void);
OV_TLC_API int ov_CADSelSet_getNumRemaining_li(void);
OV_TLC_API int ov_CAD_getAttachedDrawings_li(void);
OV_TLC_API int ov_CADObjId_getAtPoint_li(void);
OV_TLC_API int ov_CADObjId_select_li(void);
OV_TLC_API int ov_Ename_fromHandleInDwgId_li(void);
OV_TLC_API int ov_CAD_createLayer_li(void);
OV_TLC_API int ov_CAD_LayerIsOff_li(void);
OV_TLC_API int ov_CAD_LayerIsFrozen_li(void);
OV_TLC_API int ov_CAD_LayerIsLocked_li(void);

#ifdef __cplusplus
}
#endif
