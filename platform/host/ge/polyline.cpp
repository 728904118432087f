/* polyline.cpp - 3-D polylines through their control points. */
#include "AcGePlane.h"
#include "AcGePolyline3d.h"

#include <algorithm>
#include <cmath>

AcGePolyline3d::AcGePolyline3d(const AcGePoint3dArray& points) : mPoints(points) {}

AcGePolyline3d::AcGePolyline3d(int count, const AcGePoint3d* points) {
    // A null pointer or non-positive count gives an empty polyline.
    for (int i = 0; i < count && points != nullptr; ++i)
        mPoints.append(points[i]);
}

AcGePoint3d AcGePolyline3d::controlPointAt(int index) const {
    // No range check here; index must be in [0, length − 1].
    return mPoints[index];
}

AcGeSplineEnt3d& AcGePolyline3d::setControlPointAt(int index, const AcGePoint3d& point) {
    // Out-of-range indices are ignored.
    if (index >= 0 && index < mPoints.length())
        mPoints[index] = point;
    return *this;
}

void AcGePolyline3d::getInterval(AcGeInterval& interval) const {
    // One parameter unit per piece; fewer than two points give [0, 0].
    interval = AcGeInterval(0.0, std::max(mPoints.length() - 1, 0));
}

// The first point of the piece that param falls on (pieces extend past both ends).
static int pieceOf(double param, int count) {
    // Example: count 4 and param 5.3 give piece 2, so evalPoint extrapolates 3.3 piece-lengths
    // along it; param 3.0 also gives piece 2, at fraction 1, the last point.
    double last = count - 2;
    return static_cast<int>(std::min(std::max(std::floor(param), 0.0), last));
}

AcGePoint3d AcGePolyline3d::evalPoint(double param) const {
    int n = mPoints.length();
    // Empty gives the origin; a single point is returned for any param.
    if (n == 0)
        return AcGePoint3d::kOrigin;
    if (n == 1)
        return mPoints[0];
    int i = pieceOf(param, n);
    return mPoints[i] + (mPoints[i + 1] - mPoints[i]) * (param - i);
}

AcGeVector3d AcGePolyline3d::derivativeAt(double param) const {
    int n = mPoints.length();
    if (n < 2)
        return AcGeVector3d::kIdentity;
    int i = pieceOf(param, n);
    // Constant on each piece; at an interior vertex k it is the vector of the piece starting at k.
    return mPoints[i + 1] - mPoints[i];
}

double AcGePolyline3d::nearestParamOnPieces(const AcGePoint3d& point,
                                            const AcGeVector3d& unitDirection) const {
    auto seen = [&](const AcGeVector3d& w) {
        // Removes the component along unitDirection, measuring distance as seen along that
        // direction; the vector must have unit length.
        return w - unitDirection * w.dotProduct(unitDirection);
    };
    double bestParam = 0.0, bestDist = HUGE_VAL;
    for (int i = 0; i + 1 < mPoints.length(); ++i) {
        AcGeVector3d piece = seen(mPoints[i + 1] - mPoints[i]);
        AcGeVector3d toPoint = seen(point - mPoints[i]);
        double len2 = piece.lengthSqrd();
        double s =
            len2 > 0.0 ? std::min(std::max(toPoint.dotProduct(piece) / len2, 0.0), 1.0) : 0.0;
        double d = (toPoint - piece * s).lengthSqrd();
        // The strict test keeps the earlier piece on ties; with fewer than two points the result
        // is 0.
        if (d < bestDist) {
            bestDist = d;
            bestParam = i + s;
        }
    }
    return bestParam;
}

double AcGePolyline3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const {
    return nearestParamOnPieces(point, AcGeVector3d::kIdentity);
}

AcGePoint3d AcGePolyline3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
    return evalPoint(paramOf(point, tol));
}

AcGePoint3d AcGePolyline3d::projClosestPointTo(const AcGePoint3d& point,
                                               const AcGeVector3d& direction,
                                               const AcGeTol& tol) const {
    if (direction.isZeroLength(tol))
        return closestPointTo(point, tol);
    // Normalised because seen() needs a unit direction.
    return evalPoint(nearestParamOnPieces(point, direction / direction.length()));
}

void AcGePolyline3d::getSamplePoints(double fromParam, double toParam, double,
                                     AcGePoint3dArray& points, AcGeDoubleArray& params) const {
    // Straight pieces need no more than their corners.
    points.append(evalPoint(fromParam));
    params.append(fromParam);
    // Example: 0.5 to 3 gives params 0.5, 1, 2, 3; an integer fromParam such as 1 starts the
    // corners at 2, so none repeats. Output arrays are appended to, not cleared, toParam must not
    // exceed length − 1, and the third argument is unused.
    for (int i = static_cast<int>(std::floor(fromParam)) + 1; i < toParam; ++i) {
        points.append(mPoints[i]);
        params.append(i);
    }
    if (toParam > fromParam) {
        points.append(evalPoint(toParam));
        params.append(toParam);
    }
}

AcGeCurve3d& AcGePolyline3d::reverseParam() {
    // Parameter p now names the point formerly at (n − 1) − p.
    mPoints.reverse();
    return *this;
}

AcGeEntity3d& AcGePolyline3d::transformBy(const AcGeMatrix3d& m) {
    for (int i = 0; i < mPoints.length(); ++i)
        mPoints[i].transformBy(m);
    return *this;
}

AcGeEntity3d* AcGePolyline3d::project(const AcGePlane& plane, const AcGeVector3d& direction,
                                      const AcGeTol& tol) const {
    if (direction.isZeroLength(tol) || direction.isPerpendicularTo(plane.normal(), tol))
        return nullptr;
    // The caller owns the new polyline; a zero direction or one parallel to the plane returns
    // nullptr instead.
    AcGePolyline3d* result = new AcGePolyline3d(*this);
    for (int i = 0; i < mPoints.length(); ++i)
        result->mPoints[i] = mPoints[i].project(plane, direction);
    return result;
}
