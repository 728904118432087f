/* ov_groupitem.h - the plant items a drawing holds on given layers: the names of the plant
 * groups whose members lie there and the handles of the entities in no plant group, for a
 * drawing and every drawing attached to it. Exported for callers outside the system.
 * Host main thread only. */
#pragma once

#include <stdint.h>

#include "ov_cadservice.h"
#include "ov_lnklist.h"
#include "ov_strlist.h"
#include "ov_tlc_export.h"

/* Operators of a layer filter node. */
#define OV_GROUPITEM_ON_LAYER 17     /* key "LAYER": the entity must lie on the value */
#define OV_GROUPITEM_NOT_ON_LAYER 20 /* key "LAYER": the entity must not lie on the value */
#define OV_GROUPITEM_SKIPPED_LOW 13  /* 13 and 14: accepted with any key, not used */
#define OV_GROUPITEM_SKIPPED_HIGH 14

/* One node of a layer filter (an ov_LnkList of them; the caller owns it). Layer names may
 * hold wildcards; an xref prefix (up to the last '|') is ignored. */
typedef struct ov_GroupItemFilterNode {
    TCHAR* key;
    int32_t op;
    TCHAR* value;
} ov_GroupItemFilterNode;

/* The items of one drawing: its name (own copy) and its group names and loose entity
 * handles (owned, each may be null). */
typedef struct ov_GroupItemSelNode {
    TCHAR* drawing;
    ov_StrList* groups;
    ov_StrList* handles;
} ov_GroupItemSelNode;

/* One node per drawing, the drawing asked for first, then its attached drawings. */
typedef ov_LnkList ov_GroupItemList;

#ifdef __cplusplus
extern "C" {
#endif

/* Appends to the lists given (either may be null) the plant groups and the loose entities
 * of the drawing's model space (the working drawing for null) that pass the filter. A
 * group is listed once, when its first member in id order is met; with exclusions, a group
 * with any member on an excluded layer is not listed, and its members are not listed as
 * loose. The corners take no part. 1, or 0 when no entity passes or an object cannot be
 * identified (the lists keep what was appended). */
OV_TLC_API int ov_AcGroupItemList_getFromDwgId(ov_StrList* groups, ov_StrList* handles,
                                               ov_CADDwgId* drawing, ov_LnkList* filter,
                                               const double* corner1, const double* corner2);
/* The same into the lists at the addresses given (a null address: that kind is not
 * collected); a list is made where the address holds null and destroyed again (address
 * reset) when it stays empty. 0 for an invalid filter. */
OV_TLC_API int ov_GroupItemList_getFromDwgId(ov_StrList** groups, ov_StrList** handles,
                                             ov_CADDwgId* drawing, ov_LnkList* filter,
                                             const double* corner1, const double* corner2);
/* A new item list of the named drawing and of the drawings attached to it; drawings that
 * cannot be had or yield nothing are left out. Null when neither kind is wanted, the filter
 * is invalid or the drawing is not known. The spare argument is not read. */
OV_TLC_API ov_GroupItemList* ov_GroupItemList_getFromDwg(int wantGroups, int wantHandles,
                                                         const TCHAR* drawing, void* spare,
                                                         ov_LnkList* filter, const double* corner1,
                                                         const double* corner2);
/* A new node with a copy of the name, taking over both lists; null when memory runs out. */
OV_TLC_API ov_GroupItemSelNode* ov_GroupItemSelNode_create(const TCHAR* drawing, ov_StrList* groups,
                                                           ov_StrList* handles);
OV_TLC_API void ov_GroupItemSelNode_destroy(ov_GroupItemSelNode* node);
OV_TLC_API ov_GroupItemList* ov_GroupItemList_create(void);
OV_TLC_API int ov_GroupItemList_destroy(ov_GroupItemList* list);
/* 0 for a null node. */
OV_TLC_API int ov_GroupItemList_insEnd(ov_GroupItemList* list, ov_GroupItemSelNode* node);
OV_TLC_API ov_GroupItemSelNode* ov_GroupItemList_getCurr(ov_GroupItemList* list);

#ifdef __cplusplus
}
#endif
