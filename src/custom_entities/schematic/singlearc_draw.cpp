/* singlearc_draw.cpp - how Ov_SingleArc draws: proxy graphics as the round elbow of the line
 * radius, the embedded drawables, the bent tube mesh and the shells of shaded views. */
#include "ov_singlearc.h"

#include <algorithm>
#include <cmath>

#include "cust_draw.h"
#include "cust_tessellation.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "ov_torus.h"
#include "singlearc_shell.h"
#include "singleline_shell.h"

// The elbow is only drawn for proxy-graphics saves. Returning false for any other regeneration
// type leaves the drawing to viewportDraw, and an aborted regeneration returns true with nothing
// drawn. The proxy is a torus of the line radius at both ends.
bool Ov_SingleArc::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    if (mode->regenType() != kAcGiSaveWorldDrawForProxy)
        return false;
    Ov_Torus elbow(mArc.center(), mArc.radius(), mArc.normal(), mArc.refVec(), mArc.startAng(),
                   mArc.endAng() - mArc.startAng(), mLineRadius, mLineRadius, 8, 16, 0, 0);
    elbow.worldDraw(mode);
    return true;
}

// Proxy graphics are written only when the framework's setting asks for them.
void Ov_SingleArc::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        worldDraw(mode);
}

void Ov_SingleArc::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    if (useDrawables()) {
        /* Each drawable is drawn as the host draws an entity, with its own properties. */
        for (int i = 0; i < mDrawables.length(); ++i) {
            mDrawables.current = mDrawables[i];
            mode->geometry().draw(mDrawables.current);
        }
    }
    const AcGiRegenType fallback = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(mode, &fallback);
    // The window id is narrowed to 16 bits before it is compared with -1.
    const int window = static_cast<Adesk::Int16>(mode->viewport().acadWindowId());
    if (window == -1 && shade == AcGsView::kFlatShaded) {
        // gShellSegmentCount is shared with viewportDrawBackShell, so it must be set before each
        // shell is drawn. Here it is half the circle segment count for the line radius.
        gShellSegmentCount = ov_Cust_getCircleSegmentCountForCircle(mode, mLineRadius) / 2;
        viewportDrawBendHLR(mode, mArc, mLineRadius, mHideRadius, sweep(), gShellSegmentCount, 1, 0,
                            1, 1);
        // Closes the tube with circles of the line radius at both ends, skipping any end whose
        // tangent is zero.
        for (const double angle : {mArc.startAng(), mArc.endAng()}) {
            const AcGeVector3d tangent = mArc.derivativeAt(angle);
            if (!tangent.isZeroLength())
                mode->geometry().circle(mArc.evalPoint(angle), mLineRadius, tangent.normal());
        }
    } else {
        mode->subEntityTraits().setFillType(kAcGiFillAlways);
        viewportDrawColorMesh(mode);
    }
    // The back shell is drawn only for a positive arc radius in flat shading. It uses selection
    // marker 1 and colour 0, and the previous colour is restored afterwards.
    if (mArc.radius() > 0.0) {
        mode->subEntityTraits().setSelectionMarker(1);
        if (shade == AcGsView::kFlatShaded) {
            gShellSegmentCount = ov_Cust_getCircleSegmentCountForCircle(mode, mHideRadius) / 2;
            const Adesk::UInt16 kept = mode->subEntityTraits().color();
            mode->subEntityTraits().setColor(0);
            viewportDrawBackShell(mode);
            mode->subEntityTraits().setColor(kept);
        }
    }
}

// Builds a ring of k segments, with k + 1 points, around the start point, across the tangent. The
// ring is rotated about the centre in m equal steps. For example, 32 segments for the bend circle
// and a sweep of pi/2 give m = 8 steps of pi/16, so the mesh has 9 rows of k + 1 points.
void Ov_SingleArc::viewportDrawColorMesh(AcGiViewportDraw* mode) {
    const AcGePoint3d c = mArc.center();
    const AcGeVector3d a = mArc.startPoint() - c;
    const AcGeVector3d b = mArc.endPoint() - c;
    const AcGeVector3d normal = mArc.normal();
    const int k = ov_Cust_getCircleSegmentCountForCircle(mode, mLineRadius);
    /* k segments round the tube: k + 1 samples of the closed circle, the last on the first. */
    AcGePoint3dArray ring;
    AcGeCircArc3d(mArc.startPoint(), normal.crossProduct(a), mLineRadius)
        .getSamplePoints(k + 1, ring);
    if (ring.isEmpty())
        return;
    const double phi = a.angleTo(b, normal);
    /* At least one step, also for a bend shorter than one segment of its circle. */
    const int m =
        std::max(1, static_cast<int>(ov_Cust_getCircleSegmentCountForCircle(mode, mArc.radius()) *
                                     phi / (2.0 * kOvSingleLinePi)));
    const double step = phi / m;
    AcGePoint3dArray points = ring;
    for (int row = 1; row <= m; ++row) {
        for (int i = 0; i < ring.length(); ++i)
            ring[i].rotateBy(step, normal, c);
        points.append(ring);
    }
    // If the entity setup fails at this point, the computed points are dropped and nothing is
    // drawn. The mesh carries selection marker 2.
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    mode->subEntityTraits().setSelectionMarker(2);
    mode->geometry().mesh(static_cast<Adesk::UInt32>(m + 1),
                          static_cast<Adesk::UInt32>(ring.length()), points.asArrayPtr());
}

// Reads gShellSegmentCount, so it must be called after viewportDraw has set that count.
int Ov_SingleArc::viewportDrawBackShell(AcGiViewportDraw* mode) const {
    return ov_SingleArc_drawBackShell(mode, mArc, mLineRadius, mHideRadius, sweep(),
                                      gShellSegmentCount);
}
