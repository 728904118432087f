/* cylinder_values.h - the module values of the round pipe's drawing: what the pipe drawn last
 * left for the shells, conversions and clipped ends that follow it (one copy per process,
 * main thread only), and the segment count of a pipe's rings. */
#pragma once

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcArray.h"

struct OvPipeDrawValues {
    int lastViewportWindowId = 0;
    /* Camera location minus target of the viewport last drawn, in the pipe's coordinates. */
    AcGeVector3d lastViewDirection;
    /* End minus start of the pipe being drawn. */
    AcGeVector3d currentPipeAxis;
    bool pipeBothEndsBroken = false;
    /* Work array of the curved break outline, emptied at every viewport drawing. */
    AcArray<AcGePoint3d> breakOutlinePoints;
};

/* The module's values; never null. */
OvPipeDrawValues& ov_Cust_pipeDrawValues();

/* The number of segments round a pipe's rings for its nDensity: at least 3, so that a
 * density read from a file can never make an empty or inside-out ring, and at most 1024. */
int ov_Cust_pipeSegments(int nDensity);
