/* vports.cpp - acedVports: the viewports of the current layout as the host lists them. */
#include "ed_api.h"

int acedVports(resbuf** list) {
    if (!list)
        return RTERROR;
    *list = nullptr;
    resbuf tile{};
    if (acedGetVar(_T("TILEMODE"), &tile) != RTNORM)
        return RTERROR;
    // One tiled viewport fills model space (number 2); a layout is the paper-space viewport
    // (number 1). Corners are fractions of the drawing area.
    ads_point lowerLeft = {0.0, 0.0, 0.0}, upperRight = {1.0, 1.0, 0.0};
    *list = acutBuildList(RTSHORT, tile.resval.rint ? 2 : 1, RTPOINT, lowerLeft, RTPOINT,
                          upperRight, 0);
    return *list ? RTNORM : RTERROR;
}
