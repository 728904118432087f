/* ov_cadselset.h - selection sets: ov_CADSelSet wraps and owns one host selection set (its
 * name is the first member, so a wrapper passes where the host wants a set name), with one
 * constructor per way of selecting and the member operations.
 *
 * A constructor answers a new wrapper, or null when the host refused or selected nothing;
 * a host set left empty by a selection is freed at once, so that repeated empty selections
 * never use up the host's sets. Points are in the product's local coordinate system.
 * Results are 1 for success and 0 for failure unless a function says otherwise. Host main
 * thread only. */
#pragma once

#include "ov_cadobjid.h"
#include "ov_fld.h"
#include "ov_lnklist.h"
#include "ov_tlc_export.h"
#include "ov_tmatrix.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_CADSelSet {
    ads_name name; /* the host set */
} ov_CADSelSet;

/* The drawing's last entity when the marker was made. */
typedef struct ov_CADSelSetMarker {
    ads_name entity;
} ov_CADSelSetMarker;

/* The most sets the library asks the host for in ov_CADSelSet_getNumRemaining. */
#define OV_CADSELSET_MAX 128

/* A wrapper of a new empty host set. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_create(void);
/* A wrapper that now owns the host set. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromADSSS(const ads_name set);
/* A new host set in out with every member of the set; 0 for a null set. */
OV_TLC_API int ov_CADSelSet_toADSSS(ads_name out, const ov_CADSelSet* set);
/* Frees the host set and the wrapper; nothing for null. */
OV_TLC_API void ov_CADSelSet_destroy(ov_CADSelSet* set);
/* Interactive selection after printing the prompt (null: none); nested selects inside
 * block references (mode ":n"). */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_get(const TCHAR* prompt, int nested);
/* Every main entity of the drawing. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_getAll(void);
/* Window (crossing when set) between two corners. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromWindow(const double* first, const double* second,
                                                 int crossing);
/* A crossing square of the size round the point, in the view's plane (size 0.001 or less:
 * a crossing window of zero size at the point). */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromPoint(const double* point, double size);
/* Inside (crossing when set) the polygon of an ov_PointList / along the fence. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromPolygon(ov_LnkList* points, int crossing);
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromFence(ov_LnkList* points);
/* Every entity on the layer / of the colour text (translated by the colour table). */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromLayer(const TCHAR* layer);
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromColor(const TCHAR* colour);
/* Every entity matching the COLOR and LAYER fields of the list (all of them, or any with
 * orFlag); null when the list has neither. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_fromAttributes(ov_FldList* fields, int orFlag);
/* A marker of the drawing's last entity; null for an empty drawing. */
OV_TLC_API ov_CADSelSetMarker* ov_CADSelSet_begin(void);
/* Every main entity made after the marker (null: the whole drawing); null when there is
 * none or the marker's entity is gone. With freeMarker the marker is freed. */
OV_TLC_API ov_CADSelSet* ov_CADSelSet_end(ov_CADSelSetMarker* marker, int freeMarker);
OV_TLC_API void ov_CADSelSet_destroyMarker(ov_CADSelSetMarker* marker);
OV_TLC_API int ov_CADSelSet_addObject(ov_CADSelSet* set, const ov_CADObjId* id);
OV_TLC_API int ov_CADSelSet_delObject(ov_CADSelSet* set, const ov_CADObjId* id);
/* Adds every member of other; 1 when all were added. */
OV_TLC_API int ov_CADSelSet_append(ov_CADSelSet* set, const ov_CADSelSet* other);
/* Number of members; 0 for null. */
OV_TLC_API int ov_CADSelSet_length(const ov_CADSelSet* set);
/* A new identifier (state 0) of member index; null out of range. */
OV_TLC_API ov_CADObjId* ov_CADSelSet_getNth(const ov_CADSelSet* set, int index);
OV_TLC_API int ov_CADSelSet_isMember(const ov_CADSelSet* set, const ov_CADObjId* id);
/* *index := 0, then the index of the member of the identifier's entity: 1, else 0. */
OV_TLC_API int ov_CADSelSet_getIndex(int* index, const ov_CADSelSet* set, const ov_CADObjId* id);
/* Redraws every member with ov_CADObjId_redrawObject. */
OV_TLC_API int ov_CADSelSet_redraw(const ov_CADSelSet* set, int mode);
/* ov_CADObjId_setVisibility on every member; 0 for null or when a member can't be read. */
OV_TLC_API int ov_CADSelSet_setVisibility(const ov_CADSelSet* set, int visible);
/* Transforms every member; 1 when every member was transformed. */
OV_TLC_API int ov_CADSelSet_transform(const ov_CADSelSet* set, const ov_TMatrix* matrix);
/* How many more sets the host can make, at most OV_CADSELSET_MAX; the host's count of
 * free sets is unchanged afterwards. */
OV_TLC_API int ov_CADSelSet_getNumRemaining(void);
/* (0,0,0); 0 for null. */
OV_TLC_API int ov_CADSelSet_getDragOrigin(double* origin);
/* There is no drag axis: 0, the vector unchanged. */
OV_TLC_API int ov_CADSelSet_getDragXAxis(double* axis);
/* A new list of identifiers of the members (nested: the innermost picked entity); null for
 * a null or empty set. */
OV_TLC_API ov_CADObjIdList* ov_CADObjIdList_fromCADSelSetId(const ov_CADSelSet* set, int nested);

#ifdef __cplusplus
}
#endif
