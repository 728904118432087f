/* cone_draw.cpp - Ov_Cone's display: the world and viewport drawing entry points, the choice
 * of what to draw by the viewport's draw-mode word, the regeneration type and the render
 * mode, the section-view variant drawn from cached host entities, the centre line plain and
 * moved in front of the body, the rim circles, the outline lines and the proxy graphics. The
 * surfaces are cone_shell.cpp. */
#include <algorithm>

#include "AcGeCircArc3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "cylinder_values.h"
#include "db_line.h"
#include "gi_geometry.h"
#include "gi_viewport.h"
#include "ov_cone.h"
#include "ov_cust_settings.h"
#include "cust_angles.h"

namespace {} // namespace

bool Ov_Cone::worldDraw(AcGiWorldDraw* mode) {
    if (ov_Cust_isSectionCommandActive())
        return worldDrawADT(mode);
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    if (ov_Cust_getCachingGraphicsFlag() == 0)
        return false;
    worldDrawShell(mode, kAcGiInvisible);
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d axis = mApex - mBase;
    mode->rawGeometry()->circle(mBase, mBaseRadius, axis);
    mode->rawGeometry()->circle(top, mApexRadius, axis);
    if (axis.isZeroLength())
        return true;
    AcGePoint3d line[2] = {AcGeCircArc3d(mBase, axis, mBaseRadius).startPoint(),
                           AcGeCircArc3d(top, axis, mApexRadius).startPoint()};
    for (int quarter = 0; quarter < 4; ++quarter) {
        mode->geometry().polyline(2, line);
        line[0].rotateBy(kPi / 2.0, axis, mBase);
        line[1].rotateBy(kPi / 2.0, axis, top);
    }
    return true;
}

void Ov_Cone::viewportDraw(AcGiViewportDraw* mode) {
    if (ov_Cust_isSectionCommandActive()) {
        viewportDrawADT(mode);
        return;
    }
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    drawViewport(mode);
}

void Ov_Cone::drawViewport(AcGiViewportDraw* draw) {
    const AcGiRegenType regen = draw->regenType();
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(draw, &standard);
    const int word = ov_Cust_getViewportDrawMode(draw);
    const bool centerLine = (word & OV_CUSTDRAW_CENTERLINE) != 0;
    const bool onHide = (mDrawStyle & kShowCenterlineOnHide) != 0;
    ov_Cust_drawBodyView(word, regen, shade,
                         {[&] { viewportDrawMesh(draw); }, [&] { viewportDrawCenterLine(draw); },
                          [&] {
                              drawNonSilhItems(draw);
                              viewportDrawSilh(draw);
                          },
                          [&] {
                              drawShell(draw, kAcGiInvisible);
                              drawNonSilhItems(draw);
                              viewportDrawSilh(draw);
                              if (centerLine && onHide)
                                  viewportDrawCenterLineOnHide(draw);
                          },
                          [&] { viewportDrawMesh(draw); },
                          [&] { drawShell(draw, kAcGiSilhouette); },
                          [&] {
                              if (shade != AcGsView::kFlatShaded)
                                  return false;
                              viewportDrawShell(draw);
                              if (centerLine && onHide)
                                  viewportDrawCenterLineOnHide(draw);
                              else if (centerLine)
                                  viewportDrawCenterLine(draw);
                              return false;
                          }});
}

void Ov_Cone::viewportDrawCenterLine(AcGiViewportDraw* draw) const {
    ov_Cust_drawEntityCenterLine(objectId(), draw, mBase, getTopPoint());
}

void Ov_Cone::viewportDrawCenterLineOnHide(AcGiViewportDraw* draw) const {
    AcGeVector3d view = ov_Cust_getViewDirection(draw);
    AcGeMatrix3d worldToModel;
    draw->rawGeometry()->getWorldToModelTransform(worldToModel);
    view.transformBy(worldToModel);
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d lift =
        ov_Cust_getHideLineLift(view, top - mBase, std::max(mBaseRadius, mApexRadius));
    ov_Cust_drawEntityCenterLine(objectId(), draw, mBase + lift, top + lift);
}

void Ov_Cone::drawNonSilhItems(AcGiCommonDraw* draw) const {
    const AcGeVector3d axis = mApex - mBase;
    if ((mDrawStyle & kStartRimInvisible) == 0) {
        draw->subEntityTraits().setSelectionMarker(2);
        draw->rawGeometry()->circle(mBase, mBaseRadius, axis);
    }
    if ((mDrawStyle & kEndRimInvisible) == 0) {
        draw->subEntityTraits().setSelectionMarker(3);
        draw->rawGeometry()->circle(getTopPoint(), mApexRadius, axis);
    }
}

/* A cone in an external reference is drawn in the reference's coordinates: the view direction
 * is taken back into them. */
void Ov_Cone::viewportDrawSilh(AcGiViewportDraw* draw) const {
    AcGeVector3d view = ov_Cust_getViewDirection(draw);
    AcGeMatrix3d xref = AcGeMatrix3d::kIdentity;
    if (ov_Cust_getXrefBlockTransform(&xref, this) == Acad::eOk)
        view.transformBy(xref.inverse());
    const AcGeVector3d axis = mApex - mBase;
    if (ov_Cust_isEqualTol(mBaseRadius, mApexRadius) && mOffset.isZeroLength() &&
        axis.isParallelTo(view))
        return;
    int n = ov_Cust_getCircleSegmentCountForCircle(draw, std::max(mBaseRadius, mApexRadius));
    if (n % 2 != 0)
        ++n;
    AcGePoint3dArray ring;
    n = getRingPoints(n, ring);
    AcGeMatrix3d modelToEye;
    draw->viewport().getModelToEyeTransform(modelToEye);
    AcArray<int> found;
    getWireFrameWallVertexArray(modelToEye, ring, n, found);
    for (int i = 0; i < found.length(); ++i) {
        const AcGePoint3d line[2] = {ring[found[i] + n + 1], ring[found[i]]};
        draw->subEntityTraits().setSelectionMarker(3 + i);
        draw->geometry().polyline(2, line);
    }
}

bool Ov_Cone::worldDrawADT(AcGiWorldDraw* mode) {
    getDrawables();
    ov_Cust_drawCachedDrawables(mode, mDrawables);
    return !((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 &&
             (mDrawStyle & kShowCenterlineOnHide) != 0);
}

void Ov_Cone::getDrawables() {
    ov_Cust_cacheSectionSolid(mDrawables, asAcDb3dSolid(), -0.001 * mBaseRadius);
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 &&
        (mDrawStyle & kShowCenterlineOnHide) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mBase, getTopPoint()))
            mDrawables.append(line);
    }
}

/* The section centre line is drawn away from the section view by the larger radius / sin of
 * the angle between the view and the axis, so that the section engine shows it beside the cut
 * body; without a section direction it stays on the axis. It is drawn from a line of this
 * call alone, so that repeated drawings do not pile lines up in the cache. */
void Ov_Cone::viewportDrawADT(AcGiViewportDraw* draw) {
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 ||
        (mDrawStyle & kShowCenterlineOnHide) == 0)
        return;
    AcGeVector3d direction;
    ov_Cust_getADTSectionViewDir(direction);
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d shift =
        -ov_Cust_getHideLineLift(direction, top - mBase, std::max(mBaseRadius, mApexRadius));
    AcDbLine line(mBase + shift, top + shift);
    ov_Cust_setCenterLineProperties(&line);
    draw->geometry().draw(&line);
}

void Ov_Cone::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}
