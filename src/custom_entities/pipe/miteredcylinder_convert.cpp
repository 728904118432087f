/* miteredcylinder_convert.cpp - Ov_MiteredCylinder turned into host objects: the solid cut by both
 * end planes (also for a viewport window), the solid with the centre lines for hidden-line
 * output, the polyface mesh of the mitred wall (cut back to a viewport's front clip plane and
 * capped with the section symbol), and the curves of a flat view. */
#include <cmath>
#include <vector>

#include "cust_custui.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "cylinder_values.h"
#include "db_circle.h"
#include "db_line.h"
#include "ov_miteredcylinder.h"

namespace {

/* The outline points per half of the polyface wall for the caller's count: n / 2, made even,
 * plus 2. */
int polyFaceRingCount(int n) {
    int half = n / 2;
    half += half % 2;
    return half + 2;
}

} // namespace

void Ov_MiteredCylinder::asAcDb3dSolid(const AcGeVector3d& viewDirection,
                                       AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
    getAcDbCenterlineForHide(viewDirection, entities);
}

AcDbObjectId Ov_MiteredCylinder::MainPolyFaceMesh(int n, const AcGePlane* clipPlane) const {
    AcGePoint3dArray points, endRing;
    GetBoundPoints(n, clipPlane, points, endRing);
    if (points.length() < 2)
        return AcDbObjectId();
    points.append(endRing);
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> visibility;
    const int size = ov_Cust_makeHalfShellStripFaces(points, startRimIsInvisible(),
                                                     endRimIsInvisible(), faces, visibility, true);
    AcArray<Adesk::Int32> faceData;
    for (Adesk::Int32 value : faces)
        faceData.append(value);
    AcArray<Adesk::UInt8> edges;
    for (Adesk::UInt8 value : visibility)
        edges.append(value);
    return ov_Cust_makePolyFaceMesh(points, size / 4, faceData, &edges);
}

void Ov_MiteredCylinder::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const {
    if (singleLineOnly() != 0)
        return;
    const AcDbObjectId id = MainPolyFaceMesh(polyFaceRingCount(n), nullptr);
    if (!id.isNull())
        ids.append(id);
}

void Ov_MiteredCylinder::asAcDbPolyFaceMesh(const AcGeVector3d&, const AcDbObjectId& viewportId,
                                            int, int n, AcArray<AcDbObjectId>& ids) const {
    if (singleLineOnly() != 0)
        return;
    const int count = polyFaceRingCount(n);
    char frontOn = 0, backOn = 0;
    AcGePlane front, back;
    ov_Cust_getClipPlanesFromVPObjId(&viewportId, &frontOn, &backOn, &front, &back);
    const AcDbObjectId id = MainPolyFaceMesh(count, frontOn != 0 ? &front : nullptr);
    if (!id.isNull())
        ids.append(id);
    if (frontOn != 0 && (drawStyle() & kShowClippedGraphics) != 0 &&
        ov_Cust_isMiteredCylinderFrontClipped(viewportId, startPoint(), outwardStartNormal(),
                                              endPoint(), orientedEndNormal(), radius()))
        clippedSymbolAsPolyFaceMesh(front, count, ids);
}

void Ov_MiteredCylinder::asAcDbPolyFaceMesh(const AcGeVector3d& viewDir, int viewportNumber, int n,
                                            AcArray<AcDbObjectId>& ids) const {
    AcDbObjectId viewportId;
    ov_Cust_getViewportId(viewportNumber, viewportId);
    asAcDbPolyFaceMesh(viewDir, viewportId, viewportNumber, n, ids);
}

AcDb3dSolid* Ov_MiteredCylinder::asAcDb3dSolid(int windowId) const {
    AcDbObjectId viewportId;
    ov_Cust_getViewportId(windowId, viewportId);
    return asAcDb3dSolid(windowId, viewportId);
}

AcDb3dSolid* Ov_MiteredCylinder::asAcDb3dSolid(int windowId, const AcDbObjectId& viewportId) const {
    if (ov_Cust_isMiteredCylinderFrontClipped(viewportId, startPoint(), outwardStartNormal(),
                                              endPoint(), orientedEndNormal(), radius()))
        return nullptr;
    return hasBreaksIn(windowId) ? nullptr : asAcDb3dSolid();
}

/* Each cut outline is the cross-section circle carried along the axis onto its cut plane. */
Acad::ErrorStatus
Ov_MiteredCylinder::viewportDrawGetWireFrameEntities(const AcGeVector3d& viewDir,
                                                     AcArray<void*>& entities) const {
    assertReadEnabled();
    const AcGePoint3d start = startPoint();
    const AcGePoint3d end = endPoint();
    const AcGeVector3d axis = end - start;
    if (axis.isZeroLength() || !(radius() > 0.0))
        return Acad::eOk;
    const AcGePlane cuts[2] = {AcGePlane(start, outwardStartNormal()),
                               AcGePlane(end, orientedEndNormal())};
    for (int i = 0; i < 2; ++i) {
        const AcDbCircle circle(i == 0 ? start : end, axis, radius());
        AcDbCurve* outline = nullptr;
        if (circle.getProjectedCurve(cuts[i], axis, outline) == Acad::eOk && outline != nullptr)
            entities.append(outline);
    }
    AcGePoint3d lines[2][2];
    const int count = getOutlineLines(viewDir, lines);
    for (int i = 0; i < count; ++i) {
        if (auto* line = new (std::nothrow) AcDbLine(lines[i][0], lines[i][1])) {
            line->setPropertiesFrom(this);
            entities.append(line);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_MiteredCylinder::copyAs2DView(AcArray<void*>& curves, const AcGePlane& plane) {
    AcArray<void*> outline;
    viewportDrawGetWireFrameEntities(plane.normal(), outline);
    AcArray<AcDbCurve*> in, out;
    for (int i = 0; i < outline.length(); ++i)
        in.append(static_cast<AcDbCurve*>(outline[i]));
    ov_Cust_projectCurves(out, in, plane);
    for (int i = 0; i < out.length(); ++i)
        curves.append(out[i]);
    for (int i = 0; i < in.length(); ++i)
        delete in[i];
    return Acad::eOk;
}

/* A cylinder reaching past both cuts along the axis is sliced by the two end planes; each
 * slice keeps the side its normal points to, the pipe's side. */
AcDb3dSolid* Ov_MiteredCylinder::asAcDb3dSolid() const {
    assertReadEnabled();
    const AcGePoint3d start = startPoint();
    const AcGePoint3d end = endPoint();
    const double r = radius();
    const double length = start.distanceTo(end);
    if (!(length > 0.0) || !(r > 0.0))
        return nullptr;
    const AcGeVector3d axis = (end - start).normal();
    const AcGeVector3d startNormal = outwardStartNormal();
    const AcGeVector3d endNormal = orientedEndNormal();
    /* How far each cut runs along the axis across the pipe's section, plus a margin. */
    const auto reach = [r, &axis](const AcGeVector3d& normal) {
        const double c = std::fabs(normal.dotProduct(axis));
        return r * std::sqrt(std::max(0.0, 1.0 - c * c)) / c;
    };
    const double extra = reach(startNormal) + reach(endNormal) + r + length / 2.0;
    auto* solid = new (std::nothrow) AcDb3dSolid();
    if (solid == nullptr)
        return nullptr;
    AcDb3dSolid* negative = nullptr;
    const bool made =
        solid->createFrustum(length + 2.0 * extra, r, r, r) == Acad::eOk &&
        solid->transformBy(
            AcGeMatrix3d::translation(start + (end - start) / 2.0 - AcGePoint3d::kOrigin) *
            AcGeMatrix3d::planeToWorld(axis)) == Acad::eOk &&
        solid->getSlice(AcGePlane(start, -startNormal), false, negative) == Acad::eOk &&
        solid->getSlice(AcGePlane(end, -endNormal), false, negative) == Acad::eOk;
    if (!made) {
        delete solid;
        return nullptr;
    }
    solid->setPropertiesFrom(this);
    return solid;
}
