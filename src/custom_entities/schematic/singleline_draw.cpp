/* singleline_draw.cpp - how Ov_SingleLine draws: proxy graphics as the round pipe of the line
 * radius, the embedded drawables, the pieces between the viewport's breaks, the break
 * symbols, the tube mesh and the shells of shaded views. */
#include "ov_singleline.h"

#include "AcGePlane.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "ov_cylinder.h"
#include "singleline_pieces.h"
#include "singleline_shell.h"

namespace {

/* The viewport's window id, sign-extended (-1 for a view that is not a host window). */
int windowIdOf(AcGiViewportDraw* vd) {
    return static_cast<Adesk::Int16>(vd->viewport().acadWindowId());
}

} // namespace

bool Ov_SingleLine::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    // Outside proxy capture, false sends the host on to viewportDraw. Proxy capture gets the
    // cylinder of the line radius instead.
    if (mode->regenType() != kAcGiSaveWorldDrawForProxy)
        return false;
    Ov_Cylinder pipe(mStart, mEnd, mLineRadius, 2, 16, 0, 0);
    pipe.worldDraw(mode);
    return true;
}

void Ov_SingleLine::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // Proxy graphics are written only when the helper reports they are saved.
    if (ov_Cust_savesProxyGraphics())
        worldDraw(mode);
}

void Ov_SingleLine::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    if (useDrawables()) {
        /* Each drawable is drawn as the host draws an entity, with its own properties. */
        for (int i = 0; i < mDrawables.length(); ++i) {
            // current is set before each draw; dwgInFields passes the same member to the embedded
            // reader.
            mDrawables.current = mDrawables[i];
            mode->geometry().draw(mDrawables.current);
        }
    }
    // The drawables are drawn even for a zero-length run; only the pipe itself is skipped.
    if (!(mLength > 0.0))
        return;
    mode->subEntityTraits().setSelectionMarker(1);
    const int window = windowIdOf(mode);
    AcArray<double> params;
    int style = 0;
    // With no breaks for this viewport the run draws whole; otherwise each piece draws itself and
    // each zero-length gap gets a break symbol.
    if (getBrokenPipeInfo(this, &window, &params, style) == 0) {
        viewportDraw2(mode);
        return;
    }
    walkPieces(
        params, [mode](Ov_SingleLine& piece) { piece.viewportDraw2(mode); },
        [this, mode](const AcGePoint3d& p, const AcGeVector3d& d) {
            viewportDrawBreak(mode, p, d, mPhysRadius);
        });
}

void Ov_SingleLine::viewportDraw2(AcGiViewportDraw* mode) {
    if (!(mLength > 0.0))
        return;
    mode->subEntityTraits().setSelectionMarker(1);
    const AcGiRegenType fallback = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(mode, &fallback);
    mode->subEntityTraits().setFillType(kAcGiFillAlways);
    const AcGeVector3d axis = mEnd - mStart;
    // Window -1 with flat shading draws the back shell, the front half tube of the line radius and
    // both end circles, and no break symbols. With flat shading elsewhere, the back shell goes
    // under the colour mesh.
    if (windowIdOf(mode) == -1 && shade == AcGsView::kFlatShaded) {
        viewportDrawBackShell(mode);
        gShellSegmentCount = ov_Cust_getCircleSegmentCountForCircle(mode, mLineRadius);
        viewportDrawHalfTube(mode, mStart, mEnd, gShellSegmentCount, mLineRadius, true, false, 1, 0,
                             1);
        mode->geometry().circle(mStart, mLineRadius, axis);
        mode->geometry().circle(mEnd, mLineRadius, axis);
        return;
    }
    if (shade == AcGsView::kFlatShaded)
        viewportDrawBackShell(mode);
    viewportDrawColorMesh(mode);
    // The break symbol at the start faces along the axis and the one at the end faces back along
    // it, so both face the run's interior.
    if (startIsBroken())
        viewportDrawBreak(mode, mStart, axis, mPhysRadius);
    if (endIsBroken())
        viewportDrawBreak(mode, mEnd, -axis, mPhysRadius);
}

void Ov_SingleLine::viewportDrawBreak(AcGiViewportDraw* mode, const AcGePoint3d& p,
                                      const AcGeVector3d& dir, double r) const {
    const OvBreakFrame f =
        ov_SingleLine_breakFrame(ov_Cust_getGsViewDirection(mode), p, dir, r, mPhysRadius);
    AcGiGeometry& geometry = mode->geometry();
    // Each arc sweeps kOvSingleLinePi: the two from -f.v and f.v go round p + f.w, and the third
    // is drawn once at p - f.w.
    geometry.circularArc(p + f.w, f.h, -f.v, f.u, kOvSingleLinePi, kAcGiArcSimple);
    geometry.circularArc(p + f.w, f.h, f.v, f.u, kOvSingleLinePi, kAcGiArcSimple);
    geometry.circularArc(p - f.w, f.h, f.v, f.u, kOvSingleLinePi, kAcGiArcSimple);
}

void Ov_SingleLine::viewportDrawColorMesh(AcGiViewportDraw* mode) {
    const int n = ov_Cust_getCircleSegmentCountForCircle(mode, mLineRadius);
    AcGePoint3dArray points;
    // The mesh is 2 rows of n + 1 points, one ring at each end; the point array must hold 2 * (n +
    // 1) points.
    ov_Cust_getCircleRingPoints(mStart, mEnd, mEnd - mStart, mLineRadius, mLineRadius, n, points);
    mode->subEntityTraits().setSelectionMarker(2);
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    mode->geometry().mesh(2, static_cast<Adesk::UInt32>(n + 1), points.asArrayPtr());
}

int Ov_SingleLine::viewportDrawShell(AcGiViewportDraw* mode, double r, bool front,
                                     bool back) const {
    // The segment count is also left in gShellSegmentCount for the code that runs after.
    gShellSegmentCount = ov_Cust_getCircleSegmentCountForCircle(mode, r);
    return viewportDrawTubeShell(mode, mStart, mEnd, gShellSegmentCount, r, front, back);
}

int Ov_SingleLine::viewportDrawBackShell(AcGiViewportDraw* mode) const {
    return viewportDrawShell(mode, mHideRadius, false, true);
}
