/* border_lisp.cpp - the Lisp functions of border nodes (ov_Border_...), defined by the
 * start-up application in every drawing. Arguments are read by the library's argument
 * readers; every handler delivers its answer (RSRSLT). */
#include "border_nodes.h"
#include "lisp_app.h"
#include "ov_border.h"
#include "ov_dlgbox.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "start_module.h"

namespace {

/* The first argument as a text, or null (the caller frees it with ov_Free). */
TCHAR* nameArgument(resbuf** cursor) {
    TCHAR* name = nullptr;
    return ov_Rb_getNextStringPtr(&name, cursor, nullptr, 0) ? name : nullptr;
}

int answerTest(bool yes) {
    if (yes)
        acedRetT();
    else
        acedRetNil();
    return RSRSLT;
}

/* Shows or hides the markers of the named node; T when the drawing has border nodes. */
int showNamedNode(bool show) {
    resbuf* cursor = acedGetArgs();
    TCHAR* name = nameArgument(&cursor);
    ov_FldList* nodes = name != nullptr ? ov_Border_getNodes() : nullptr;
    const bool hasNodes = nodes != nullptr;
    double point[3];
    if (ovborder::pointOf(nodes, name, point)) {
        if (show)
            ovborder::showMarker(point);
        else
            ovborder::hideMarkers(point);
    }
    ov_Free(name);
    ov_FldList_destroy(nodes);
    return answerTest(hasNodes);
}

} // namespace

int ov_Border_addNode_li(void) {
    resbuf* cursor = acedGetArgs();
    TCHAR* name = nameArgument(&cursor);
    double point[3];
    bool read = name != nullptr && ov_Rb_getNextPoint(point, &cursor, nullptr, 0);
    if (!read) {
        ov_Free(name);
        ov_Dlg_alert(ov_Msg("Usage: (ov_Border_addNode nodeName nodeLocation)", "STRT", 1),
                     static_cast<const TCHAR*>(nullptr));
        return answerTest(false);
    }
    int written = ov_Border_addNode(name, point);
    ov_Free(name);
    return answerTest(written == 1);
}

int ov_Border_getNodes_li(void) {
    ov_FldList* nodes = ov_Border_getNodes();
    if (nodes == nullptr)
        return answerTest(false);
    ov_FldList_returnList(nodes);
    ov_FldList_destroy(nodes);
    return RSRSLT;
}

int ov_Border_getNode_li(void) {
    resbuf* cursor = acedGetArgs();
    TCHAR* name = nameArgument(&cursor);
    double point[3];
    int found = ov_Border_getNode(point, name);
    ov_Free(name);
    if (!found)
        return answerTest(false);
    acedRetPoint(point);
    return RSRSLT;
}

int ov_Border_showNode_li(void) {
    return showNamedNode(true);
}

int ov_Border_hideNode_li(void) {
    return showNamedNode(false);
}

int ov_Border_showNodes_li(void) {
    return answerTest(ovborder::showAllNodes(true));
}

int ov_Border_hideNodes_li(void) {
    return answerTest(ovborder::showAllNodes(false));
}

int ov_Border_editNodes_li(void) {
    ovborder::editNodes();
    return answerTest(true);
}

int ov_Border_updateDrawingWithBorderNodes_li(void) {
    resbuf* cursor = acedGetArgs();
    TCHAR* path = nameArgument(&cursor);
    int written = ov_Border_updateDrawingWithBorderNodes(path);
    ov_Free(path);
    return answerTest(written == 1);
}
