/* border_markers.cpp - the markers that show border nodes in the drawing: inserts of the
 * block OV_BORDER_SYM (one point at the origin), placed and erased through the host's own
 * commands so that they behave as when the user types them. */
#include "border_nodes.h"
#include "ed_commands.h"
#include "ed_select.h"
#include "ov_border.h"
#include "ov_cadcommand.h"
#include "ov_cadlayer.h"
#include "ov_rb.h"

namespace ovborder {

const TCHAR kMarkerBlock[] = _T("OV_BORDER_SYM");

namespace {

/* The group of a filter that names the block of an insert. */
const int kBlockNameGroup = 2;

} // namespace

void showMarker(const double* point) {
    hideMarkers(point);
    ov_CAD_highlightPosition(nullptr, kMarkerBlock); /* makes the block when it is missing */
    ov_CADCommand_insertBlock(kMarkerBlock, point);
}

void hideMarkers(const double* point) {
    resbuf* filter = ov_Rb_create(kBlockNameGroup, kMarkerBlock);
    ads_name set = {0, 0};
    if (filter != nullptr && acedSSGet(_T("_C"), point, point, filter, set) == RTNORM) {
        acedCommand(RTSTR, _T("_.erase"), RTPICKS, set, RTSTR, _T(""), RTNONE);
        acedSSFree(set);
    }
    ov_ResBuf_release(filter);
}

void hideAllMarkers() {
    ov_CAD_dehighlightPosition(kMarkerBlock);
}

bool showAllNodes(bool show) {
    ov_FldList* nodes = ov_Border_getNodes();
    if (nodes == nullptr)
        return false;
    double point[3];
    for (ov_FldList_start(nodes); !ov_FldList_eol(nodes); ov_FldList_next(nodes)) {
        if (ov_FldList_currPoint(nodes, point) != OV_FLD_DONE)
            continue;
        if (show)
            showMarker(point);
        else
            hideMarkers(point);
    }
    ov_FldList_destroy(nodes);
    return true;
}

} // namespace ovborder
