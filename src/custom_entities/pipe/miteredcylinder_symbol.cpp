/* miteredcylinder_symbol.cpp - the section symbol of Ov_MiteredCylinder where a viewport's
 * front clip plane cuts it, as polyface meshes in model space: the baseball (two halves of the
 * cut outline with their S-shaped seam) or the quadrants, each figure's points beyond a mitre
 * cut moved onto the line where the front plane meets that cut. */
#include <memory>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cylinder_values.h"
#include "ov_cust_settings.h"
#include "ov_miteredcylinder.h"
#include "cust_angles.h"

namespace {

/* Points of the curve from one parameter to another at the step, the end included. */
AcGePoint3dArray sampleBetween(const AcGeEllipArc3d& curve, double from, double to, double step) {
    AcGePoint3dArray points;
    for (double t = from; t < to - step * 1e-6; t += step)
        points.append(curve.evalPoint(t));
    points.append(curve.evalPoint(to));
    return points;
}

/* The points turned about the axis through the point by the angle. */
AcGePoint3dArray turned(const AcGePoint3dArray& points, double angle, const AcGeVector3d& axis,
                        const AcGePoint3d& through) {
    AcGeMatrix3d turn;
    turn.setToRotation(angle, axis, through);
    AcGePoint3dArray result = points;
    for (int i = 0; i < result.length(); ++i)
        result[i].transformBy(turn);
    return result;
}

/* The plane through the line where the front plane meets the cut, square to the front
 * plane; the cut plane itself when they do not meet. */
AcGePlane landingPlane(const AcGePlane& front, const AcGePlane& cut) {
    AcGeLine3d line;
    if (!front.intersectWith(cut, line))
        return cut;
    return AcGePlane(line.pointOnLine(), line.direction().crossProduct(front.normal()));
}

} // namespace

void Ov_MiteredCylinder::ModifyOutsidePoints(AcGePoint3dArray* lists[], int count,
                                             const AcGePlane& front) const {
    const AcGePlane startCut(startPoint(), outwardStartNormal());
    const AcGePlane endCut(endPoint(), orientedEndNormal());
    const AcGePlane startLanding = landingPlane(front, startCut);
    const AcGePlane endLanding = landingPlane(front, endCut);
    for (int list = 0; list < count; ++list) {
        AcGePoint3dArray& points = *lists[list];
        for (int i = 0; i < points.length(); ++i) {
            const AcGePoint3d point = points[i];
            if (startCut.signedDistanceTo(point) > 0.0)
                points[i] = startLanding.closestPointTo(point);
            if (endCut.signedDistanceTo(point) > 0.0)
                points[i] = endLanding.closestPointTo(point);
        }
    }
}

void Ov_MiteredCylinder::clippedSymbolAsPolyFaceMesh(const AcGePlane& front, int n,
                                                     AcArray<AcDbObjectId>& ids) const {
    const AcGeVector3d axis = endPoint() - startPoint();
    if (axis.isZeroLength() || !(radius() > 0.0))
        return;
    std::unique_ptr<AcGeEntity3d> image(
        AcGeEllipArc3d(AcGeCircArc3d(startPoint(), -axis, radius())).project(front, axis));
    if (image == nullptr || image->type() != AcGe::kEllipArc3d)
        return;
    auto* ellipse = static_cast<AcGeEllipArc3d*>(image.get());
    if (ov_Cust_getClipType() == 0)
        baseballAsPolyFaceMesh(*ellipse, front, ids, n);
    else if (ov_Cust_getClipType() == 1)
        quadsAsPolyFaceMesh(*ellipse, front, ids, n);
}

void Ov_MiteredCylinder::baseballAsPolyFaceMesh(AcGeEllipArc3d& ellipse, const AcGePlane& front,
                                                AcArray<AcDbObjectId>& ids, int n) const {
    if (n < 1)
        return;
    const double r = ellipse.isCircular() ? ellipse.minorRadius() : ellipse.majorRadius();
    const AcGeVector3d u = ellipse.majorAxis();
    const AcGePoint3d center = ellipse.center();
    const AcGeVector3d normal = ellipse.normal();
    const double t0 = ellipse.paramOf(center + u * r);
    const double tA = t0 + kPi;
    double step = kPi / (4.0 * n);
    AcGePoint3dArray outline = sampleBetween(ellipse, t0, tA, step);
    /* The seam: half the outline's size, moved half a radius each way. */
    ellipse.setCenter(center - u * (r / 2.0));
    ellipse.setMajorRadius(ellipse.majorRadius() / 2.0);
    ellipse.setMinorRadius(ellipse.minorRadius() / 2.0);
    step *= 2.0;
    outline.removeLast();
    outline.append(sampleBetween(ellipse, tA, tA + kPi, step));
    ellipse.setCenter(ellipse.center() + u * r);
    AcGePoint3dArray back = sampleBetween(ellipse, t0, tA, step);
    back.reverse();
    outline.removeLast();
    outline.append(back);
    if (!outline.isEmpty()) {
        const AcGePoint3d closing = outline.first();
        outline.append(closing);
    }
    AcGePoint3dArray other = turned(outline, kPi, normal, center);
    AcGePoint3dArray* figures[] = {&outline, &other};
    ModifyOutsidePoints(figures, 2, front);
    ov_Cust_quadStripAsPolyFaceMeshes(outline, ids, true, false);
    ov_Cust_quadStripAsPolyFaceMeshes(other, ids, false, false);
}

void Ov_MiteredCylinder::quadsAsPolyFaceMesh(const AcGeEllipArc3d& ellipse, const AcGePlane& front,
                                             AcArray<AcDbObjectId>& ids, int n) const {
    if (n < 1)
        return;
    const double r = ellipse.isCircular() ? ellipse.minorRadius() : ellipse.majorRadius();
    const AcGePoint3d center = ellipse.center();
    const double t0 = ellipse.paramOf(center + ellipse.majorAxis() * r);
    AcGePoint3dArray quarter[4];
    quarter[0] = sampleBetween(ellipse, t0, t0 + kPi / 2.0, (kPi / 2.0) / n);
    for (int i = 0; i < n + 2; ++i)
        quarter[0].append(center);
    const AcGePoint3d leading = quarter[0].first();
    quarter[0].insertAt(0, leading);
    for (int i = 1; i < 4; ++i)
        quarter[i] = turned(quarter[i - 1], kPi / 2.0, ellipse.normal(), center);
    AcGePoint3dArray* figures[] = {&quarter[0], &quarter[1], &quarter[2], &quarter[3]};
    ModifyOutsidePoints(figures, 4, front);
    for (int i = 0; i < 4; ++i)
        ov_Cust_quadStripAsPolyFaceMeshes(quarter[i], ids, i % 2 == 0, false);
}
