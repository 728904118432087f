/* ov_pointtravel.h - point-travel lists: labelled points that travel between modules under a
 * numeric id.
 *
 * A point-travel list is an ov_LnkList of ov_PointTravelNode records allocated with
 * ov_Malloc and owned by the list. A module hands a list to another by registering it in a
 * process-wide ring of 50 slots (ov_PointTravelList_add) and passing on the id; the other
 * module finds it again with ov_PointTravelList_get. The 51st registration takes the slot of
 * the first. The ring owns the lists registered in it: a list is destroyed when its slot is
 * taken again (unless another slot still holds it) or when the library unloads. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"
#include "tchar.h"

/* Characters of a label with its terminator. */
#ifdef _UNICODE
#define OV_POINTTRAVEL_LABEL_SIZE 514
#else
#define OV_POINTTRAVEL_LABEL_SIZE 516
#endif

/* Slots of the ring of registered lists. */
#define OV_POINTTRAVEL_RING_SIZE 50

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_PointTravelList;

typedef struct ov_PointTravelNode {
    double point[3];
    TCHAR label[OV_POINTTRAVEL_LABEL_SIZE];
    unsigned int value;
} ov_PointTravelNode;

/* A new record with a copy of point, label (cut to OV_POINTTRAVEL_LABEL_SIZE - 1
 * characters; NULL gives an empty label) and value. spare is not used. NULL for a NULL
 * point or when memory runs out. */
OV_TLS_API ov_PointTravelNode* ov_PointTravelNode_create(const double* point, const TCHAR* label,
                                                         void* spare, unsigned int value);
/* Releases a record (ov_Free); NULL is ignored. The element destructor of the lists. */
OV_TLS_API void ov_PointTravelNode_destroy(void* record);

/* A new empty list; NULL when memory runs out. */
OV_TLS_API ov_PointTravelList* ov_PointTravelList_create(void);
/* Appends node, which the list then owns, as ov_LnkList_insEnd does; its result (0 for a
 * NULL argument or when memory runs out, and node stays the caller's then). */
OV_TLS_API int ov_PointTravelList_insEnd(ov_PointTravelList* list, ov_PointTravelNode* node);
/* Releases the list and its records, taking it out of the ring first when it is registered
 * there; NULL is ignored. */
OV_TLS_API void ov_PointTravelList_destroy(ov_PointTravelList* list);

/* Registers list in the next slot of the ring under a new id and answers that id (0 for
 * the first list of the process, then counting up). The ring owns the list from then on
 * (see above); the list the slot held before is destroyed unless another slot holds it. */
OV_TLS_API int ov_PointTravelList_add(ov_PointTravelList* list);
/* The list registered under id while its slot has not been taken again; NULL otherwise. */
OV_TLS_API ov_PointTravelList* ov_PointTravelList_get(int id);

/* Walking, as the ov_LnkList operations of the same names; getCurr answers the current
 * record, owned by the list. */
OV_TLS_API int ov_PointTravelList_start(ov_PointTravelList* list);
OV_TLS_API int ov_PointTravelList_end(ov_PointTravelList* list);
OV_TLS_API int ov_PointTravelList_next(ov_PointTravelList* list);
OV_TLS_API int ov_PointTravelList_prev(ov_PointTravelList* list);
OV_TLS_API int ov_PointTravelList_eol(ov_PointTravelList* list);
OV_TLS_API ov_PointTravelNode* ov_PointTravelList_getCurr(ov_PointTravelList* list);

#ifdef __cplusplus
}
#endif
