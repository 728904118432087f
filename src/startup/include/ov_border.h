/* ov_border.h - border nodes: named points that a drawing keeps for the product, for example
 * where it joins its neighbours. They are the point fields of the record
 * OV_VELKO_BORDER_NODES in the drawing data of the application OV_VELKO_APP, one field per
 * node, named after the node (upper-cased, as field names are).
 *
 * Exported by the start-up application. Results are 1 for success and 0 for failure. Host
 * main thread only. */
#pragma once

#include "ov_cadservice.h"
#include "ov_fld.h"
#include "ov_start.h"
#include "tchar.h"

/* The record of the border nodes in the drawing data of OV_VELKO_APP. */
#define OV_BORDER_RECORD _T("OV_VELKO_BORDER_NODES")

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the node as one point field into the current drawing's record (a node of that name
 * takes the new point; other nodes stay; the record and its dictionary are made when
 * missing). 0 for a null or empty name, a null point, or when the record cannot be
 * written. */
OV_START_API int ov_Border_addNode(const TCHAR* name, const double* point);
/* 1 and the node's point in out (three doubles) when the current drawing has that node; 0
 * (out untouched) otherwise. */
OV_START_API int ov_Border_getNode(double* out, const TCHAR* name);
/* The same for the drawing the drawing identifier names (null: the current drawing). */
OV_START_API int ov_Border_getNodeFromDwgId(double* out, const TCHAR* name, ov_CADDwgId* drawing);
/* Every node of the current drawing as a new field list the caller destroys, or null when
 * the drawing has none. */
OV_START_API ov_FldList* ov_Border_getNodes(void);
/* Copies the nodes of the drawing at path, which the CAD service must know already (an open
 * or attached drawing), into the current drawing's record: nodes of the same name take the
 * other drawing's points, other nodes stay. 1 when they were written; 0 for an unknown
 * drawing, one without nodes, or a failed write. */
OV_START_API int ov_Border_updateDrawingWithBorderNodes(const TCHAR* path);

#ifdef __cplusplus
}
#endif
