/* ov_custui.h - the exports of the custom-entity user-interface module (ov_custui.arx) that
 * the entity module does not bind: the interactive pipe break, the broken-end toggle, the
 * second name of the pipe-break key, and host queries other product modules call.
 *
 * The call-backs the entity module binds by name are declared in its ov_custui_exports.h;
 * this module defines both sets unmangled. Everything runs on the host's main thread. */
#pragma once

#include "AcGePoint3d.h"
#include "db_ids.h"
#include "ov_custui_exports.h"

#define OV_CUSTUI_API extern "C" __attribute__((visibility("default")))

/* Asks for a pipe (nested pick with the prompt; the point is taken instead of asking when
 * the low byte of usePoint is set) and the two distances of a break from its ends, and adds
 * the break to the pipe's entry for the current viewport. Prints why when the pick is not a
 * round pipe or single-line straight; distances whose sum reaches the pipe's length are
 * asked again. */
OV_CUSTUI_API void ov_breakPipe3D(const TCHAR* prompt, ads_point point, int usePoint);
/* Shows the start (end 128) or the end (any other code) of the picked pipe broken or whole,
 * the opposite of what it shows now. The container list of a nested pick (or null) names the
 * block references to mark for drawing. The close status, 0 for an entity that is no pipe,
 * or the failing host status after printing why. */
OV_CUSTUI_API int ov_breakPipeEnd3D(int end, const ads_name entity, resbuf* containers);
/* The same function as ov_AcCustUtil_getCustKey. */
OV_CUSTUI_API int ov_AcCustUtil_getBrokenPipeKey(TCHAR* key, const AcDbEntity* entity,
                                                 const int* viewport);
/* 1 while SHADE or SHADEALLSHADE runs, else 0. */
OV_CUSTUI_API int ov_AcCustUtil_shadeInProgress();
/* The clip values of the current viewport and whether its front plane crosses the segment
 * (crosses is 0 first; the rest untouched without a current viewport). */
OV_CUSTUI_API void ov_AcCustUtil_getClipInfo_From_acadWindowId(void* unused, char* frontOn,
                                                               double* front, char* backOn,
                                                               double* back, char* crosses,
                                                               AcGeLinearEnt3d* segment);
/* Draws the insulation of the pipe run from points[0] to points[1] (at least two points) as
 * a pipe of the radius with both ends broken: the solid pipe with an empty break entry for
 * the current viewport, or (twoD non-zero) its outlines in the current view. What it drew
 * goes into a new anonymous group of the working drawing, whose id is set. A radius of 0 is
 * asked from the end point (Enter: 1.0) and the one used is left in *radius; a prompt not
 * answered draws nothing. */
OV_CUSTUI_API void ov_insulation(double* radius, int twoD, const AcGePoint3dArray& points,
                                 AcDbObjectId& groupId);
