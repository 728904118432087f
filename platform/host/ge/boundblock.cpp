/* boundblock.cpp - bounding boxes and axis scale factors. */
#include "AcGeBoundBlock3d.h"
#include "AcGeScale3d.h"

#include <algorithm>
#include <cmath>

const AcGeScale3d AcGeScale3d::kIdentity;

// Each scale factor is compared on its own against the vector tolerance, not the point tolerance.
bool AcGeScale3d::isEqualTo(const AcGeScale3d& s, const AcGeTol& tol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
}

AcGeMatrix3d& AcGeScale3d::getMatrix(AcGeMatrix3d& m) const {
    // Resetting to identity first leaves every off-diagonal and translation term zero, so the
    // matrix only scales along the three axes.
    m.setToIdentity();
    m(0, 0) = sx;
    m(1, 1) = sy;
    m(2, 2) = sz;
    return m;
}

AcGeBoundBlock3d::AcGeBoundBlock3d() = default;

AcGeBoundBlock3d::AcGeBoundBlock3d(const AcGePoint3d& corner1, const AcGePoint3d& corner2) {
    set(corner1, corner2);
}

AcGeBoundBlock3d& AcGeBoundBlock3d::set(const AcGePoint3d& corner1, const AcGePoint3d& corner2) {
    // Each axis is sorted, so the corners may come in any order: (3,1,0) and (1,2,5) give min
    // (1,1,0) and max (3,2,5).
    for (int i = 0; i < 3; ++i) {
        mMin[i] = std::min(corner1[i], corner2[i]);
        mMax[i] = std::max(corner1[i], corner2[i]);
    }
    return *this;
}

void AcGeBoundBlock3d::getMinMaxPoints(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    minPoint = mMin;
    maxPoint = mMax;
}

AcGeBoundBlock3d& AcGeBoundBlock3d::extend(const AcGePoint3d& point) {
    for (int i = 0; i < 3; ++i) {
        mMin[i] = std::min(mMin[i], point[i]);
        mMax[i] = std::max(mMax[i], point[i]);
    }
    return *this;
}

AcGeBoundBlock3d& AcGeBoundBlock3d::swell(double distance) {
    for (int i = 0; i < 3; ++i) {
        double centre = 0.5 * (mMin[i] + mMax[i]);
        // A negative distance shrinks the box but never past its centre: [0,4] swelled by -3
        // becomes [2,2] rather than [3,1].
        mMin[i] = std::min(mMin[i] - distance, centre);
        mMax[i] = std::max(mMax[i] + distance, centre);
    }
    return *this;
}

// Bounds are inclusive and no tolerance is applied.
bool AcGeBoundBlock3d::contains(const AcGePoint3d& point) const {
    for (int i = 0; i < 3; ++i)
        if (point[i] < mMin[i] || point[i] > mMax[i])
            return false;
    return true;
}

// Separation along any single axis is enough; boxes that only touch are not disjoint.
bool AcGeBoundBlock3d::isDisjoint(const AcGeBoundBlock3d& block) const {
    for (int i = 0; i < 3; ++i)
        if (block.mMax[i] < mMin[i] || block.mMin[i] > mMax[i])
            return true;
    return false;
}

AcGeBoundBlock3d& AcGeBoundBlock3d::transformBy(const AcGeMatrix3d& m) {
    // The old bounds are copied because set and extend overwrite mMin and mMax inside the loop;
    // bits 0, 1 and 2 of k pick hi or lo per axis, so k = 5 is (hi.x, lo.y, hi.z).
    AcGePoint3d lo = mMin, hi = mMax;
    bool first = true;
    for (int k = 0; k < 8; ++k) {
        AcGePoint3d corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        corner.transformBy(m);
        if (first)
            set(corner, corner);
        else
            extend(corner);
        first = false;
    }
    return *this;
}
