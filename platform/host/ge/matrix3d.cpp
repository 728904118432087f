/* matrix3d.cpp - affine transformation matrices. */
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "ge_internal.h"

#include <algorithm>
#include <cmath>

// Shared identity matrix, built by the default constructor.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

// Every matrix starts as identity, so setters that write only some entries, such as
// setTranslation, leave the rest as identity.
AcGeMatrix3d::AcGeMatrix3d() {
    setToIdentity();
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            entry[i][j] = i == j ? 1.0 : 0.0;
    return *this;
}

// Row-by-column product; points are transformed as column vectors, so applying A * B to p equals
// applying A to B·p: B acts first.
AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& m) {
    // this = this * m: m acts on points before the old transform.
    return *this = *this * m;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& m) {
    // this = m * this: m acts on points after the old transform.
    return *this = m * *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
    return *this = a * b;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}

double AcGeMatrix3d::det() const {
    const auto& e = entry;
    // Determinant of the upper-left 3×3 block, the linear part only, so translation does not
    // change it: a rotation gives 1, a mirror −1, uniform scaling by 2 gives 8.
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
           e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
    // An absolute comparison of the 3×3 determinant with the vector tolerance, not scaled by the
    // size of the entries.
    return std::fabs(det()) <= tol.equalVector();
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
    AcGeMatrix3d r = *this;
    // Failure yields identity, which cannot be told apart from inverting the identity; call
    // invert() directly to detect it.
    if (!r.invert())
        return AcGeMatrix3d();
    return r;
}

bool AcGeMatrix3d::invert() {
    // Gauss-Jordan elimination with partial pivoting on the full 4x4 matrix.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = entry[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    // largest makes the singularity threshold relative: with a largest entry of 1000, a pivot of
    // at most 1e-11 is rejected, and an all-zero matrix fails at the first column.
    double largest = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            largest = std::max(largest, std::fabs(entry[i][j]));
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Partial pivoting: the row with the largest magnitude in this column is swapped up to
        // limit round-off growth.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (std::fabs(a[pivot][c]) <= 1e-14 * largest)
            return false;
        for (int j = 0; j < 8; ++j)
            std::swap(a[c][j], a[pivot][j]);
        // The pivot is saved first because a[c][c] itself becomes 1 partway through the division
        // loop.
        double d = a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] /= d;
        // Eliminates the column from every other row, above and below, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0.0)
                continue;
            double f = a[r][c];
            for (int j = 0; j < 8; ++j)
                a[r][j] -= f * a[c][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            entry[i][j] = a[i][j + 4];
    return true;
}

// All 16 entries are transposed, translation column and bottom row included.
AcGeMatrix3d AcGeMatrix3d::transpose() const {
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = entry[j][i];
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
    setToIdentity();
    // setToTranslation resets first; setTranslation alone keeps the existing linear part.
    return setTranslation(v);
}

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v) {
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const {
    // Column 3 holds the translation.
    return {entry[0][3], entry[1][3], entry[2][3]};
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
    setToIdentity();
    double len = axis.length();
    // A zero axis leaves the identity.
    if (len == 0.0)
        return *this;
    AcGeVector3d u = axis / len;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // Rotation matrix about the unit axis u, positive angles turning counter-clockwise when viewed
    // from the axis tip: π/2 about Z gives rows (0, −1, 0), (1, 0, 0), (0, 0, 1), mapping X onto
    // Y.
    double r[3][3] = {{t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
                      {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
                      {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            entry[i][j] = r[i][j];
        // The centre stays put: translation = center - R * center.
        entry[i][3] = center[i] - (r[i][0] * center.x + r[i][1] * center.y + r[i][2] * center.z);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double factor, const AcGePoint3d& center) {
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = factor;
        // Translation center·(1 − factor) keeps the centre fixed: factor 2 about (1, 0, 0) gives
        // translation (−1, 0, 0), and 2·1 − 1 = 1.
        entry[i][3] = center[i] * (1.0 - factor);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
    setToIdentity();
    AcGeVector3d n = plane.normal();
    // d is the plane's offset n·origin; the formula needs n of unit length, which setFrame's
    // normalisation gives for a non-degenerate plane.
    double d = n.dotProduct(plane.pointOnPlane().asVector());
    // p' = p - 2 (n.p - d) n
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            entry[i][j] -= 2.0 * n[i] * n[j];
        entry[i][3] = 2.0 * d * n[i];
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point) {
    // Reflection through a point is scaling by −1 about it.
    return setToScaling(-1.0, point);
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& x,
                                           const AcGeVector3d& y, const AcGeVector3d& z) {
    setToIdentity();
    // Axes fill columns 0–2 and the origin column 3, so the matrix maps local coordinates to
    // world; axes are used as given, neither normalised nor made perpendicular.
    for (int i = 0; i < 3; ++i) {
        entry[i][0] = x[i];
        entry[i][1] = y[i];
        entry[i][2] = z[i];
        entry[i][3] = origin[i];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y,
                                  AcGeVector3d& z) const {
    for (int i = 0; i < 3; ++i) {
        x[i] = entry[i][0];
        y[i] = entry[i][1];
        z[i] = entry[i][2];
        origin[i] = entry[i][3];
    }
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin,
                                               const AcGeVector3d& fromX, const AcGeVector3d& fromY,
                                               const AcGeVector3d& fromZ,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                               const AcGeVector3d& toY, const AcGeVector3d& toZ) {
    AcGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    // from⁻¹ takes world points to from-frame coordinates and to maps those into the to-frame; a
    // singular from-frame makes inverse() return identity, so the result is then just the to-frame
    // matrix.
    return *this = to * from.inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
    double len = normal.length();
    // A zero normal gives the identity.
    if (len == 0.0)
        return setToIdentity();
    AcGeVector3d n = normal / len;
    AcGeVector3d x = ovge::arbitraryXAxis(n);
    // y = n × x completes the frame, with n as local Z and the world origin as origin.
    return setCoordSystem(AcGePoint3d::kOrigin, x, n.crossProduct(x), n);
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
    AcGePoint3d origin;
    AcGeVector3d a, b;
    plane.getCoordSystem(origin, a, b);
    // The plane's axes are normalised but not made perpendicular; Z is the plane's stored unit
    // normal.
    return setCoordSystem(origin, a.normal(), b.normal(), plane.normal());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
    setToPlaneToWorld(normal);
    invert();
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
    setToPlaneToWorld(plane);
    invert();
    return *this;
}

// Each static factory starts from a fresh identity and applies the matching setTo method.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
    return AcGeMatrix3d().setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis,
                                    const AcGePoint3d& center) {
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double factor, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToScaling(factor, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) {
    return AcGeMatrix3d().setToMirroring(plane);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& point) {
    return AcGeMatrix3d().setToMirroring(point);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                         const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                         const AcGeVector3d& toY, const AcGeVector3d& toZ) {
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY,
                                             toZ);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
    return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) {
    return AcGeMatrix3d().setToPlaneToWorld(plane);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
    return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) {
    return AcGeMatrix3d().setToWorldToPlane(plane);
}

// Largest column length of the linear part: uniform scaling by 2 gives 2, diag(1, 3, 2) gives 3, a
// rotation gives 1.
double AcGeMatrix3d::scale() const {
    double s = 0.0;
    for (int j = 0; j < 3; ++j)
        s = std::max(s, std::sqrt(entry[0][j] * entry[0][j] + entry[1][j] * entry[1][j] +
                                  entry[2][j] * entry[2][j]));
    return s;
}

AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
    AcGeVector3d r;
    // Column 3 is ignored, so translations leave vectors unchanged.
    for (int i = 0; i < 3; ++i)
        r[i] = m(i, 0) * v.x + m(i, 1) * v.y + m(i, 2) * v.z;
    return r;
}
