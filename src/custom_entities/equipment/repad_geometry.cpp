/* repad_geometry.cpp - Ov_RePad's geometry: the hole centres, the point rings of its faces
 * (open for face lists, closed for meshes), their stacking and the triangle face lists laid
 * over them. Everything is rebuilt from the record at every call. */
#include "AcGeCircArc3d.h"
#include "AcGeCylinder.h"
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "cust_meshes.h"
#include "ov_repad.h"

namespace {

/* Construction lines reach this many normals from their start point. */
const double kLineLength = 10.0;

/* Where the line through from along direction meets the cylinder on the nozzle side, that
 * is its crossing furthest along the direction; false when the line misses it. */
bool nozzleSideCrossing(const AcGeCylinder& cylinder, const AcGePoint3d& from,
                        const AcGeVector3d& direction, AcGePoint3d& point) {
    int count = 0;
    AcGePoint3d first, second;
    if (!cylinder.intersectWith(AcGeLine3d(from, from + direction * kLineLength), count, first,
                                second) ||
        count < 1)
        return false;
    point = count > 1 && (second - first).dotProduct(direction) > 0.0 ? second : first;
    return true;
}

} // namespace

AcGePoint3d Ov_RePad::lowerHoleCenter() const {
    return mCenter + mNormal.normal() * mRadius;
}

AcGePoint3d Ov_RePad::upperHoleCenter() const {
    if (isOlet() == 0 && isSaddle() != 0)
        return mCenter + mNormal;
    return mCenter + mNormal.normal() * (mRadius + mThickness);
}

int Ov_RePad::getRowCount() const {
    return isOlet() != 0 ? 1 : isSaddle() != 0 ? 5 : 3;
}

int Ov_RePad::getMeshRingCount() const {
    return isOlet() != 0 ? 2 : isSaddle() != 0 ? 6 : 4;
}

/* Ring 1: the shell circle about A through Pc + R N^ gives the point at arc length L; that
 * point and Pc + A, projected along N onto the plane at 2 R along N^, span the outline
 * ellipse; lines from the ellipse along N meet the shell in the ring's points. Ring 2 lifts
 * them radially by T. Rings 3 to 6 follow the hole circle (at 5 R along N^, radius Rh) and the
 * collar circle (at Pc + N, radius Rh + T) from the direction of A: lines along N from them
 * meet the top surface (the olet's flat top, else the outer cylinder of radius R + T) and the
 * shell. The open rings run clockwise seen from the nozzle, the closed ones counterclockwise. */
bool Ov_RePad::buildRings(int n, bool closed, AcGePoint3dArray (&rings)[kRingCount]) const {
    for (AcGePoint3dArray& ring : rings)
        ring.setLogicalLength(0);
    const bool olet = isOlet() != 0, saddle = !olet && isSaddle() != 0;
    if (n < 3 || !(mRadius > 0.0) || mNormal.isZeroLength() || mAxialVec.isZeroLength())
        return false;
    const AcGeVector3d normal = mNormal.normal(), axial = mAxialVec.normal();
    const AcGeCylinder shell(mRadius, mCenter, mAxialVec);
    auto fail = [&rings]() {
        for (AcGePoint3dArray& ring : rings)
            ring.setLogicalLength(0);
        return false;
    };

    AcGeCircArc3d shellCircle(mCenter, mAxialVec, mRadius);
    shellCircle.setAxes(mAxialVec, mNormal);
    const AcGePoint3d atLength = shellCircle.evalPoint(mRadialLen / mRadius);
    const AcGePoint3d outlineCenter = mCenter + normal * (2.0 * mRadius);
    const AcGePlane outlinePlane(outlineCenter, mNormal);
    const AcGeVector3d across = atLength.orthoProject(outlinePlane) - outlineCenter;
    if (across.isZeroLength() || across.isParallelTo(axial))
        return fail();
    const AcGeEllipArc3d outline(outlineCenter, closed ? -axial : axial, across.normal(),
                                 mAxialVec.length(), across.length());
    const double outlineStart = outline.paramOf((mCenter + mAxialVec).orthoProject(outlinePlane));
    const double outlineStep = (outline.endAng() - outline.startAng()) / n;
    for (int i = 0; i < n; ++i) {
        AcGePoint3d point;
        if (!nozzleSideCrossing(shell, outline.evalPoint(outlineStart + i * outlineStep), mNormal,
                                point))
            return fail();
        rings[0].append(point);
    }

    const AcGeCircArc3d hole(mCenter + normal * (5.0 * mRadius), mNormal, mHoleRadius);
    const AcGeCircArc3d collar(mCenter + mNormal, mNormal, mHoleRadius + mThickness);
    const double holeStart = hole.paramOf(hole.center() + mAxialVec);
    const double holeStep = (hole.endAng() - hole.startAng()) / n;
    const AcGeCylinder outer(mRadius + mThickness, mCenter, mAxialVec);
    const AcGePlane oletTop(upperHoleCenter(), mNormal);
    for (int i = 0; i < n; ++i) {
        const double angle = holeStart + i * holeStep;
        const AcGePoint3d h = hole.evalPoint(angle), k = collar.evalPoint(angle);
        AcGePoint3d top;
        if (olet) {
            if (!oletTop.intersectWith(AcGeLine3d(h, h + mNormal * kLineLength), top))
                return fail();
        } else if (!nozzleSideCrossing(outer, saddle ? k : h, mNormal, top)) {
            return fail();
        }
        rings[2].append(top);
        if (olet)
            continue;
        AcGePoint3d bottom;
        if (!nozzleSideCrossing(shell, h, mNormal, bottom))
            return fail();
        rings[3].append(bottom);
        if (saddle) {
            rings[4].append(k);
            rings[5].append(k - (k - collar.center()).normal() * mThickness);
        }
    }

    if (!olet) {
        for (int i = 0; i < n; ++i) {
            const AcGePoint3d p = rings[0][i];
            const AcGePoint3d foot = mCenter + axial * (p - mCenter).dotProduct(axial);
            rings[1].append(p + (p - foot).normal() * mThickness);
        }
    }
    if (closed) {
        closeArrays(rings);
    } else {
        for (int r = 2; r < kRingCount; ++r)
            rings[r].reverse();
    }
    return true;
}

bool Ov_RePad::getArrays(int n, AcGePoint3dArray (&rings)[kRingCount]) const {
    return buildRings(n, false, rings);
}

void Ov_RePad::closeArrays(AcGePoint3dArray (&rings)[kRingCount]) {
    for (AcGePoint3dArray& ring : rings) {
        if (ring.length() > 1) {
            const AcGePoint3d first = ring[0];
            ring.append(first);
        }
    }
}

void Ov_RePad::assembleArrays(AcGePoint3dArray& out,
                              const AcGePoint3dArray (&rings)[kRingCount]) const {
    static const int olet[] = {0, 2};
    static const int plain[] = {0, 1, 2, 3, 0};
    static const int saddle[] = {0, 1, 2, 4, 5, 3, 0};
    const int* order = plain;
    int count = 5;
    if (isOlet() != 0) {
        order = olet;
        count = 2;
    } else if (isSaddle() != 0) {
        order = saddle;
        count = 7;
    }
    for (int i = 0; i < count; ++i)
        out.append(rings[order[i]]);
}

void Ov_RePad::getFaceList(int n, int triangleCount, AcArray<Adesk::Int32>& list) {
    for (int j = 0; j < triangleCount / 2; ++j) {
        if (j % n < n - 1) {
            ov_Cust_appendTriangleFace(list, j, j + 1, j + n);
            ov_Cust_appendTriangleFace(list, j + n, j + 1, j + n + 1);
        } else {
            ov_Cust_appendTriangleFace(list, j, j + 1 - n, j + n);
            ov_Cust_appendTriangleFace(list, j + n, j + 1 - n, j + 1);
        }
    }
}

bool Ov_RePad::getShellData(int n, AcArray<Adesk::Int32>* faceList,
                            AcGePoint3dArray* points) const {
    AcGePoint3dArray rings[kRingCount];
    if (!getArrays(n, rings))
        return false;
    if (points != nullptr)
        assembleArrays(*points, rings);
    if (faceList != nullptr)
        getFaceList(n, getRowCount() * n * 2, *faceList);
    return true;
}

int Ov_RePad::getVertexList(AcGePoint3dArray* points, int n) const {
    if (n == 0)
        n = mNDensity;
    if (points == nullptr)
        return 0;
    points->setLogicalLength(0);
    AcGePoint3dArray rings[kRingCount];
    if (!buildRings(n, true, rings))
        return 0;
    points->setPhysicalLength((isOlet() != 0 ? 2 : isSaddle() != 0 ? 7 : 5) * (n + 1));
    assembleArrays(*points, rings);
    return n + 1;
}
