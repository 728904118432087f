/* portcircle.cpp - Ov_PortCircle: the drawing of a host circle that marks a port. */
#include "ov_portcircle.h"

#include "AcGeCircArc3d.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "gi_draw.h"
#include "gi_geometry.h"
#include "gi_traits.h"

// Draws a circle entity built on the host circle class, doing its work in viewportDraw rather than
// worldDraw. setAttributes asks the host for a per-viewport draw that also depends on the regen
// type. worldDraw therefore declines every regen except an abort or a proxy-graphics save, which
// falls back to the base circle's drawing. viewportDraw draws nothing when the circle is seen
// edge-on, an outline circle for wireframe views, and a filled polygon of sampled points for hide,
// shade, render or flat-shaded views. A C entry point builds one from two arrays of three doubles.
OV_CUST_DEFINE_MEMBERS(Ov_PortCircle, "AcDbCircle", 21)

Ov_PortCircle::Ov_PortCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
    setCenter(center);
    setRadius(radius);
    setNormal(normal);
}

Adesk::UInt32 Ov_PortCircle::setAttributes(AcGiDrawableTraits* traits) {
    // The base traits go first, so the helper only adds the drawable flags on top of them.
    AcDbEntity::setAttributes(traits);
    return ov_Cust_drawableFlags(this, traits,
                                 kDrawableIsAnEntity | kDrawableViewIndependentViewportDraw |
                                     kDrawableRegenTypeDependantGeometry);
}

bool Ov_PortCircle::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    if (mode->regenAbort())
        return true;
    // A proxy save has no viewport to draw into, so the plain base circle is recorded instead.
    if (mode->regenType() == kAcGiSaveWorldDrawForProxy) {
        AcDbEntity::worldDraw(mode);
        return true;
    }
    // Returning false is what makes the host go on to call viewportDraw.
    return false;
}

void Ov_PortCircle::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    // The marker is set before any early return, so everything drawn below carries marker 1.
    mode->subEntityTraits().setSelectionMarker(1);
    // A view direction perpendicular to the normal sees the circle edge-on, and nothing is drawn.
    if (ov_Cust_getGsViewDirection(mode).isPerpendicularTo(normal()))
        return;
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shadeMode = ov_Cust_getShadeMode(mode, &standard);
    const AcGiRegenType type = mode->regenType();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    // A hide or shade command always gets a polygon, and standard display or render gets one only
    // when flat shaded; a wireframe standard display falls through to the outline circle.
    const bool polygon = type == kAcGiHideOrShadeCommand ||
                         ((type == kAcGiStandardDisplay || type == kAcGiRenderCommand) &&
                          shadeMode == AcGsView::kFlatShaded);
    if (!polygon) {
        mode->geometry().circle(center(), radius(), normal());
        return;
    }
    AcGePoint3dArray points;
    // The segment count is chosen from the radius, and the sampled points become the polygon's
    // vertices.
    AcGeCircArc3d(center(), normal(), radius())
        .getSamplePoints(ov_Cust_getCircleSegmentCountForCircle(mode, radius()), points);
    mode->geometry().polygon(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr());
}

extern "C" Ov_PortCircle* ov_PortCircle_new(const double* center, const double* normal,
                                            double radius) {
    // A null array gives no entity rather than a read through it; the radius is passed on
    // unchecked.
    if (center == nullptr || normal == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_PortCircle>(ov_Cust_asPoint3d(center[0], center[1], center[2]),
                                            ov_Cust_asVector3d(normal[0], normal[1], normal[2]),
                                            radius);
}
