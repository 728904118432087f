/* viewquery.cpp - the view direction and render mode of the viewport being drawn, from the
 * viewport itself or from the host's graphics view of its window. */
#include "AcGeTol.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "os_module.h"

namespace {

/* The program's export of the graphics views, once looked up, whether found or not: a
 * program's exports do not change while it runs, and a failed lookup costs as much as a
 * successful one (every entity drawn asks for the render mode). */
OvCustGetGsViewFunction keptGsViewFunction = nullptr;
// A separate flag is needed because a null kept function is ambiguous: it can mean the export was
// never looked up or that it was looked up and not found.
bool gsViewFunctionLookedUp = false;

// `GetModuleHandle(nullptr)` names the process's own executable, so the export is looked up there;
// the result is null if the executable has no such export.
OvCustGetGsViewFunction findGsViewFunction() {
    return reinterpret_cast<OvCustGetGsViewFunction>(
        GetProcAddress(GetModuleHandle(nullptr), OVGS_GETGSVIEW_EXPORT));
}

} // namespace

// The vector is not normalized, so its length is the camera's distance from the target. A camera
// at (0, -5, 0) aimed at the origin gives (0, -5, 0).
AcGeVector3d ov_Cust_getViewDirection(AcGiViewportDraw* draw) {
    AcGePoint3d location, target;
    draw->viewport().getCameraLocation(location);
    draw->viewport().getCameraTarget(target);
    return location - target;
}

// A fresh lookup is done on every call, not the cached one; with no export there is no view.
AcGsView* ov_Cust_getGsView(int windowId, bool createIfNone) {
    OvCustGetGsViewFunction function = findGsViewFunction();
    return function != nullptr ? function(windowId, createIfNone) : nullptr;
}

OvCustGetGsViewFunction ov_Cust_getGsViewFunction() {
    if (!gsViewFunctionLookedUp) {
        keptGsViewFunction = findGsViewFunction();
        gsViewFunctionLookedUp = true;
    }
    return keptGsViewFunction;
}

// Clearing both values makes the next call to `ov_Cust_getGsViewFunction` look the export up
// again.
void ov_Cust_forgetGsViewFunction() {
    keptGsViewFunction = nullptr;
    gsViewFunctionLookedUp = false;
}

// The graphics view's camera is preferred; without one, the viewport's own view direction is used.
// Either way the result is made unit length with the global tolerance.
AcGeVector3d ov_Cust_getGsViewDirection(AcGiViewportDraw* draw) {
    AcGeVector3d direction;
    if (AcGsView* view = ov_Cust_getGsView(draw->viewport().acadWindowId(), false))
        direction = view->position() - view->target();
    else
        direction = draw->viewport().viewDir();
    return direction.normal(AcGeContext::gTol);
}

int ov_Cust_getShadeMode(AcGiViewportDraw* draw, const AcGiRegenType* regenType) {
    int windowId = draw->viewport().acadWindowId();
    OvCustGetGsViewFunction function = ov_Cust_getGsViewFunction();
    // Without the export, the mode comes from the given regen type, and a null pointer counts as
    // standard display. Standard display gives 2D optimized, the hide-or-shade command gives flat,
    // and any other type gives Gouraud.
    if (function == nullptr) {
        AcGiRegenType type = regenType != nullptr ? *regenType : kAcGiStandardDisplay;
        if (type == kAcGiStandardDisplay)
            return AcGsView::k2DOptimized;
        return type == kAcGiHideOrShadeCommand ? AcGsView::kFlatShaded : AcGsView::kGouraudShaded;
    }
    if (AcGsView* view = function(windowId, false))
        return view->mode();
    // With the export but no view for this window, the draw's own regen type is used instead of
    // the argument, and only hide-or-shade gives flat.
    return draw->regenType() == kAcGiHideOrShadeCommand ? AcGsView::kFlatShaded
                                                        : AcGsView::k2DOptimized;
}

OvCustBodyView ov_Cust_chooseBodyView(int word, AcGiRegenType regenType, int renderMode) {
    // The checks run in priority order. The mesh bit wins even when the centre-line bit is set.
    // The centre line alone is chosen only when no body bit is set. After that, the regen type
    // decides, and only standard display looks at the render mode.
    if ((word & OV_CUSTDRAW_MESH) != 0)
        return OvCustBodyView::kMesh;
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0 && (word & kOvCustDrawBodyBits) == 0)
        return OvCustBodyView::kCenterLineAlone;
    switch (regenType) {
    case kAcGiHideOrShadeCommand:
        return OvCustBodyView::kHide;
    case kAcGiRenderCommand:
        return OvCustBodyView::kRender;
    case kAcGiStandardDisplay:
        if (ov_Cust_isLineRenderMode(renderMode))
            return OvCustBodyView::kLines;
        if (renderMode == AcGsView::kFlatShaded)
            return OvCustBodyView::kFlat;
        return ov_Cust_isShadedRenderMode(renderMode) ? OvCustBodyView::kShaded
                                                      : OvCustBodyView::kNoBody;
    default:
        return OvCustBodyView::kNothing;
    }
}

void ov_Cust_drawBodyView(int word, AcGiRegenType regenType, int renderMode,
                          const OvCustBodyPieces& pieces) {
    // Mesh, centre-line-alone, render and nothing return at once, so the centre line is never
    // added after them. This also keeps the centre-line-alone case from drawing it twice.
    switch (ov_Cust_chooseBodyView(word, regenType, renderMode)) {
    case OvCustBodyView::kMesh:
        pieces.mesh();
        return;
    case OvCustBodyView::kCenterLineAlone:
        pieces.centerLine();
        return;
    case OvCustBodyView::kHide:
        // When the hide piece returns false, the centre line after it is skipped as well.
        if (!pieces.hide())
            return;
        break;
    case OvCustBodyView::kRender:
        pieces.render();
        return;
    case OvCustBodyView::kLines:
        pieces.lines();
        break;
    case OvCustBodyView::kFlat:
        pieces.flat();
        break;
    case OvCustBodyView::kShaded:
        pieces.shaded();
        break;
    case OvCustBodyView::kNoBody:
        break;
    case OvCustBodyView::kNothing:
        return;
    }
    // The centre line is drawn after the body, and only when the word has its bit.
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0)
        pieces.centerLine();
}
