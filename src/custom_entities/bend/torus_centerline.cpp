/* torus_centerline.cpp - Ov_Torus's centre line in the module's torus centre-line mode: drawn,
 * drawn for hidden views with its points moved out of the tube toward the viewer, and the
 * bend curve the conversions share. */
#include <algorithm>
#include <cmath>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeTorus.h"
#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "gi_geometry.h"
#include "ov_cust_settings.h"
#include "ov_torus.h"
#include "torus_shared.h"

namespace {

const double kLegsThreshold = 1.5708;
/* The view ray of a hidden centre line's point, in lengths of the bend's reach. */
const double kHideRayLength = 1000.0;

/* Points along the curve at count equal steps of its parameter, its end included. */
void samplePoints(const AcGeCircArc3d& curve, int count, AcGePoint3dArray& points) {
    AcGeInterval interval;
    curve.getInterval(interval);
    const double a = interval.lowerBound(), b = interval.upperBound();
    const double step = (b - a) / std::max(count, 1);
    for (int k = 0; k < count && a + k * step < b; ++k)
        points.append(curve.evalPoint(a + k * step));
    points.append(curve.evalPoint(b));
}

} // namespace

AcGeCircArc3d ov_Torus_bendCurve(const Ov_Torus& torus) {
    const AcGeVector3d normal = torus.normal().normal();
    if (std::fabs(torus.sweepAngle() - kFullTurn) < kTurnTolerance)
        return AcGeCircArc3d(torus.centerPoint(), normal, torus.radius());
    const AcGeVector3d x = normal.crossProduct(torus.startAxis()).normal().crossProduct(normal);
    const double from = std::min(torus.startAngle(), torus.startAngle() + torus.sweepAngle());
    return AcGeCircArc3d(torus.centerPoint(), normal, x, torus.radius(), from,
                         from + std::fabs(torus.sweepAngle()));
}

int ov_Torus_centerLineForm(const Ov_Torus& torus, AcArray<AcGePoint3dArray>& lists) {
    const int mode = ov_Cust_getTorusCenterlineMode();
    if (mode == 1)
        return 1;
    if (mode != 0 && mode != 2)
        return 0;
    const double sweep = torus.sweepAngle();
    if (sweep > kLegsThreshold) {
        if (!ov_Torus_isHalfTurn(sweep))
            return 1;
        AcGePoint3dArray legs;
        ov_Torus_quarterLegs(torus, legs);
        lists.append(legs);
        return 2;
    }
    AcGePoint3d corner;
    if (!torus.getOuterPoint(corner))
        return 1;
    const AcGePoint3d start = torus.getStartPoint(), end = torus.getEndPoint();
    AcGePoint3dArray list;
    if (mode == 0) {
        list.append(start);
        list.append(corner);
        list.append(end);
        lists.append(list);
        return 2;
    }
    list.append(start);
    list.append(corner + (corner - start).normal() * torus.tubeEndRadius());
    lists.append(list);
    list.setLogicalLength(0);
    list.append(end);
    list.append(corner + (corner - end).normal() * torus.tubeStartRadius());
    lists.append(list);
    return 2;
}

void Ov_Torus::drawCenterLine(AcGiCommonDraw* mode, const AcGeVector3d* toViewer) const {
    const AcDbObjectId id = objectId();
    const OvCustCenterLineTraits style(mode, &id);
    AcArray<AcGePoint3dArray> lists;
    const int form = ov_Torus_centerLineForm(*this, lists);
    if (form == 1 && toViewer != nullptr) {
        AcGePoint3dArray points;
        samplePoints(ov_Torus_bendCurve(*this),
                     ov_Cust_getCircleSegmentCountForCircle(mode, mRadius), points);
        lists.append(points);
    } else if (form == 1) {
        if (std::fabs(mSweepAngle - kFullTurn) < kTurnTolerance)
            mode->rawGeometry()->circle(mCenter, mRadius, unitNormal());
        else
            mode->rawGeometry()->circularArc(getStartPoint(), getMidPoint(), getEndPoint(),
                                             kAcGiArcSimple);
    }
    for (int i = 0; i < lists.length(); ++i) {
        if (toViewer != nullptr)
            adjustPointsForCenterlineHide(*toViewer, &lists[i]);
        mode->rawGeometry()->polyline(static_cast<Adesk::UInt32>(lists[i].length()),
                                      lists[i].asArrayPtr(), nullptr, -1);
    }
}

void Ov_Torus::viewportDrawCenterLine(AcGiViewportDraw* mode) const {
    drawCenterLine(mode, nullptr);
}

void Ov_Torus::worldDrawCenterLine(AcGiWorldDraw* mode) const {
    drawCenterLine(mode, nullptr);
}

/* The points move toward the camera of the viewport, in model coordinates. */
void Ov_Torus::viewportDrawCenterLineOnHide(AcGiViewportDraw* mode) const {
    AcGeVector3d toViewer = ov_Cust_getViewDirection(mode);
    AcGeMatrix3d worldToModel;
    mode->rawGeometry()->getWorldToModelTransform(worldToModel);
    toViewer.transformBy(worldToModel);
    drawCenterLine(mode, &toViewer);
}

/* The torus patch of the bend with the larger tube radius, so that a moved point clears a
 * reducing tube too. The view ray is 1000 times the bend's reach long (bend and tube radius)
 * and meets the surface within the global tolerance taken relative to that reach, so that a
 * bend of any size is cleared alike. */
void Ov_Torus::adjustPointsForCenterlineHide(const AcGeVector3d& direction,
                                             AcGePoint3dArray* points) const {
    const double tube = std::max(mTubeStartRadius, mTubeEndRadius);
    const double from = std::min(mStartAngle, mStartAngle + mSweepAngle);
    const AcGeTorus surface(mRadius, tube, mCenter, unitNormal(), unitStartAxis(), from,
                            from + std::fabs(mSweepAngle), -ov_Cust_degToRad(180.0),
                            ov_Cust_degToRad(180.0));
    const AcGeVector3d unit = direction.normal();
    const double reach = std::fabs(mRadius) + tube;
    AcGeTol tolerance = AcGeContext::gTol;
    tolerance.setEqualPoint(AcGeContext::gTol.equalPoint() * reach);
    for (int i = 0; i < points->length(); ++i) {
        AcGePoint3d& p = (*points)[i];
        const AcGeLineSeg3d ray(p, p + unit * (kHideRayLength * reach));
        int count = 0;
        AcGePoint3d hit, second, third, fourth;
        if (tube > 0.0 &&
            surface.intersectWith(ray, count, hit, second, third, fourth, tolerance) && count > 0)
            p = p + (hit - p) * 1.01;
        else
            p = p + unit * (2.0 * tube);
    }
}

AcDb3dPolyline* ov_Torus_newCenterLinePolyline(const AcGePoint3dArray& points) {
    auto* polyline = new (std::nothrow) AcDb3dPolyline(AcDb::k3dSimplePoly, points, false);
    if (polyline != nullptr)
        ov_Cust_setCenterLineProperties(polyline);
    return polyline;
}
