/* tee_draw.cpp - Ov_Tee's drawing: the choice by shade mode, the centre lines, the wireframe
 * worked out in the viewport's eye coordinates, and the mesh whose branch stops at the run's
 * wall. Everything is drawn in the viewport drawing and rebuilt from the record at every
 * call. */
#include <algorithm>
#include <vector>

#include "AcGeCylinder.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "ov_cust_settings.h"
#include "ov_tee.h"
#include "cust_angles.h"

namespace {

/* The fewest segments of a mesh ring that still enclose the pipe. */
const int kFewestRingSegments = 3;

} // namespace

bool Ov_Tee::worldDraw(AcGiWorldDraw* mode) {
    const bool aborted = ov_Cust_worldDrawForViewport(this, mode);
    mRegenType = mode->regenType();
    return aborted;
}

void Ov_Tee::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    const int shadeMode = ov_Cust_getShadeMode(mode, &mRegenType);
    if (ov_Cust_isLineRenderMode(shadeMode)) {
        if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0)
            viewportDrawCenterLine(mode);
        viewportDrawWireFrame(mode);
    } else if (shadeMode == AcGsView::kFlatShaded || ov_Cust_isShadedRenderMode(shadeMode)) {
        viewportDrawMesh(mode);
    }
    mRegenType = kAcGiHideOrShadeCommand;
}

void Ov_Tee::saveAs(AcGiWorldDraw*, AcDb::SaveType) {}

void Ov_Tee::viewportDrawCenterLine(AcGiViewportDraw* mode) {
    mode->subEntityTraits().setSelectionMarker(1);
    const AcGePoint3d run[2] = {mRunStart, runEndPoint()};
    const AcGePoint3d branch[2] = {branchStartPoint(), branchEndPoint()};
    mode->geometry().polyline(2, run);
    mode->geometry().polyline(2, branch);
}

/* In eye coordinates (z towards the viewer) the outline lies p = radius across the axis
 * within the view plane: a0 = s' + p, a1 = a0 + d', a3 = s' - p, a2 = a3 + d'. Each end
 * circle is drawn as two half circles from q and -q (p back in model coordinates); the half
 * that turns away from the viewer at the far end is the hidden one, drawn in the BYLAYER
 * linetype when the hidden-line view is on. */
void Ov_Tee::drawWireCircles(AcGiViewportDraw* mode, const AcGePoint3d& start,
                             const AcGePoint3d& end, double radius, bool startCircle,
                             AcGePoint3d (&outline)[4]) const {
    AcGeMatrix3d toEye, toModel;
    mode->viewport().getModelToEyeTransform(toEye);
    mode->viewport().getEyeToModelTransform(toModel);
    const AcGePoint3d eyeStart = toEye * start;
    const AcGeVector3d along = toEye * end - eyeStart;
    const AcGeVector3d across = along.normal().perpVector().normal() * radius;
    outline[0] = eyeStart + across;
    outline[1] = outline[0] + along;
    outline[3] = eyeStart - across;
    outline[2] = outline[3] + along;

    const AcGeVector3d axis = (end - start).normal();
    const AcGeVector3d q = toModel * across;
    const bool towardsViewer = (toEye * axis).z > 0.0;
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    AcGiGeometry& geometry = mode->geometry();
    const auto half = [&](const AcGePoint3d& center, const AcGeVector3d& normal,
                          const AcGeVector3d& from) {
        geometry.circularArc(center, radius, normal, from, kPi, kAcGiArcSimple);
    };
    const auto hiddenHalf = [&](const AcGePoint3d& center, const AcGeVector3d& normal,
                                const AcGeVector3d& from) {
        if (ov_CustomHiddenLineView_get() != 1) {
            half(center, normal, from);
            return;
        }
        const AcDbObjectId linetype = traits.lineTypeId();
        traits.setLineType(ov_Cust_getLinetypeId(ov_Cust_getByLayerLineTypeName()));
        half(center, normal, from);
        traits.setLineType(linetype);
    };
    if (!towardsViewer) {
        if (startCircle) {
            half(start, axis, q);
            half(start, axis, -q);
        }
        hiddenHalf(end, -axis, q);
        half(end, -axis, -q);
    } else {
        half(end, -axis, q);
        half(end, -axis, -q);
        if (startCircle) {
            hiddenHalf(start, axis, -q);
            half(start, axis, q);
        }
    }
}

/* The run as a cylinder of its start radius, the branch as one of its start radius without
 * a circle where it leaves the run; the four outline lines last. */
void Ov_Tee::viewportDrawWireFrame(AcGiViewportDraw* mode) {
    mode->subEntityTraits().setSelectionMarker(2);
    AcGePoint3d run[4], branch[4];
    drawWireCircles(mode, mRunStart, runEndPoint(), mRunStartRadius, true, run);
    drawWireCircles(mode, branchStartPoint(), branchEndPoint(), mBranchStartRadius, false, branch);
    for (const AcGePoint3d* outline : {run, branch}) {
        mode->geometry().polylineEye(2, outline);
        mode->geometry().polylineEye(2, outline + 2);
    }
}

int Ov_Tee::ringSegments() const {
    return std::max<int>(mNDensity, kFewestRingSegments);
}

void Ov_Tee::meshSubtract(int segments, AcGePoint3dArray& branchRing) const {
    if (mRunVector.isZeroLength() || branchRing.length() != 2 * segments + 2)
        return;
    const AcGeCylinder run(mRunStartRadius, mRunStart, mRunVector);
    for (int i = 0; i <= segments; ++i) {
        int count = 0;
        AcGePoint3d first, second;
        run.intersectWith(AcGeLine3d(branchRing[i], branchRing[i + segments + 1]), count, first,
                          second);
        // The crossings come in the line's order, so the last lies towards the branch end.
        if (count > 0)
            branchRing[i] = count == 2 ? second : first;
    }
}

/* Two meshes of 2 rows and segments + 1 columns over the ring arrays. In a hide drawing the
 * edges along the rings show, those along the pipe are silhouette edges and the closing one
 * (the last) is invisible. */
void Ov_Tee::viewportDrawMesh(AcGiViewportDraw* mode) {
    const int n = ringSegments();
    AcGePoint3dArray runRing, branchRing;
    ov_Cust_getCircleRingPoints(mRunStart, runEndPoint(), mRunVector, mRunStartRadius,
                                mRunEndRadius, n, runRing);
    ov_Cust_getCircleRingPoints(branchStartPoint(), branchEndPoint(), mBranchVector,
                                mBranchStartRadius, mBranchEndRadius, n, branchRing);
    meshSubtract(n, branchRing);

    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    AcGiGeometry& geometry = mode->geometry();
    const Adesk::UInt32 rows = 2, columns = static_cast<Adesk::UInt32>(n + 1);
    if (mode->regenType() != kAcGiHideOrShadeCommand) {
        traits.setSelectionMarker(2);
        geometry.mesh(rows, columns, runRing.asArrayPtr());
        traits.setSelectionMarker(2);
        geometry.mesh(rows, columns, branchRing.asArrayPtr());
        return;
    }
    // n is at least kFewestRingSegments: 2n ring edges, n edges along the pipe, the closing one.
    const std::size_t ringEdges = 2 * static_cast<std::size_t>(n);
    std::vector<Adesk::UInt8> edges(ringEdges + static_cast<std::size_t>(n), kAcGiSilhouette);
    std::fill(edges.begin(), edges.begin() + ringEdges, static_cast<Adesk::UInt8>(kAcGiVisible));
    edges.push_back(kAcGiInvisible);
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_RIMS) != 0) {
        // The cut curve on the run, filled; the fill type is put back for what follows.
        const AcGiFillType fill = traits.fillType();
        traits.setFillType(kAcGiFillAlways);
        geometry.polygon(static_cast<Adesk::UInt32>(n), branchRing.asArrayPtr());
        traits.setFillType(fill);
    }
    traits.setSelectionMarker(2);
    geometry.mesh(rows, columns, runRing.asArrayPtr(), &edgeData);
    traits.setSelectionMarker(2);
    geometry.mesh(rows, columns, branchRing.asArrayPtr(), &edgeData);
}
