/* cylinder.cpp - bounded and unbounded circular cylinders and their line intersections. */
#include "AcGeCylinder.h"
#include "AcGeLinearEnt3d.h"

#include <cmath>

AcGeCylinder::AcGeCylinder()
    : mRadius(1.0), mOrigin(AcGePoint3d::kOrigin), mAxis(AcGeVector3d::kZAxis) {}

AcGeCylinder::AcGeCylinder(double radius, const AcGePoint3d& origin,
                           const AcGeVector3d& axisOfSymmetry)
    : AcGeCylinder() {
    set(radius, origin, axisOfSymmetry);
}

AcGeCylinder& AcGeCylinder::set(double radius, const AcGePoint3d& origin,
                                const AcGeVector3d& axisOfSymmetry) {
    mRadius = radius;
    mOrigin = origin;
    double len = axisOfSymmetry.length();
    // A zero axis keeps the previous one, the z axis after default construction.
    if (len > 0.0)
        mAxis = axisOfSymmetry / len;
    return *this;
}

AcGeCylinder& AcGeCylinder::setHeight(const AcGeInterval& height) {
    mHeight = height;
    return *this;
}

bool AcGeCylinder::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    AcGeVector3d w = point - mOrigin;
    // h is the height along the unit axis from mOrigin and fromAxis the radial distance; radius
    // and height range are both checked with the point tolerance.
    double h = w.dotProduct(mAxis);
    double fromAxis = (w - mAxis * h).length();
    return std::fabs(fromAxis - mRadius) <= tol.equalPoint() &&
           h >= mHeight.lowerBound() - tol.equalPoint() &&
           h <= mHeight.upperBound() + tol.equalPoint();
}

bool AcGeCylinder::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& point1,
                                 AcGePoint3d& point2, const AcGeTol& tol) const {
    numInt = 0;
    AcGePoint3d p = line.pointOnLine();
    AcGeVector3d v = line.evalPoint(1.0) - p;
    // A line parallel to the axis has no radial motion and would make a zero below, so it is
    // turned away.
    if (v.isZeroLength(tol) || v.isParallelTo(mAxis, tol))
        return false;
    // Radial parts: |wr + t vr| = radius.
    AcGeVector3d w = p - mOrigin;
    AcGeVector3d wr = w - mAxis * w.dotProduct(mAxis), vr = v - mAxis * v.dotProduct(mAxis);
    double a = vr.lengthSqrd();
    // foot is where the line's radial track comes nearest the axis: radius 2, axis z through the
    // origin, p (-5,1,0) and v (1,0,0) give foot 5, h 1, half 1.732 and hits at x = -1.732 and
    // 1.732.
    double foot = -wr.dotProduct(vr) / a;
    double h = (wr + vr * foot).length();
    double params[2];
    int count = 0;
    if (std::fabs(h - mRadius) <= tol.equalPoint()) {
        params[count++] = foot;
    } else if (h < mRadius) {
        double half = std::sqrt((mRadius * mRadius - h * h) / a);
        params[count++] = foot - half;
        params[count++] = foot + half;
    }
    for (int i = 0; i < count; ++i) {
        AcGePoint3d q = p + v * params[i];
        double height = (q - mOrigin).dotProduct(mAxis);
        // A hit counts only within the line's own extent and within the height range, both with
        // tolerance.
        if (!line.isInside(params[i], tol) || height < mHeight.lowerBound() - tol.equalPoint() ||
            height > mHeight.upperBound() + tol.equalPoint())
            continue;
        (numInt == 0 ? point1 : point2) = q;
        ++numInt;
    }
    return numInt > 0;
}

AcGeEntity3d& AcGeCylinder::transformBy(const AcGeMatrix3d& m) {
    // The axis image and the radius factor both use the old mAxis, so they are taken before it is
    // replaced; the radius scales by the length of the image of mAxis.perpVector().
    AcGeVector3d axis = m * mAxis;
    double axial = axis.length();
    mRadius *= (m * mAxis.perpVector()).length();
    mOrigin.transformBy(m);
    if (axial > 0.0) {
        mAxis = axis / axial;
        // Heights are measured along the unit axis, so they scale with the axis stretch.
        if (mHeight.isBounded())
            mHeight.set(mHeight.lowerBound() * axial, mHeight.upperBound() * axial);
    }
    return *this;
}
