/* AcGeMatrix3d.h - 4x4 matrices of affine transformations acting on column vectors:
 * p' = M * p, the translation in the last column. The product A * B applies B first. */
#pragma once

#include "AcGePoint3d.h"

class AcGePlane;

class OVGE_API AcGeMatrix3d {
public:
    // The identity.
    AcGeMatrix3d();

    static const AcGeMatrix3d kIdentity;

    double operator()(int row, int column) const { return entry[row][column]; }
    double& operator()(int row, int column) { return entry[row][column]; }

    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }
    // this := this * m (m applied first).
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& m);
    // this := m * this (m applied last).
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& m);
    // this := a * b.
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);

    bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }

    double det() const;
    // True when the determinant of the linear part is at most tol.equalVector() in size.
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    // The inverse; a singular matrix (a pivot below 1e-14 times its largest entry) answers
    // the identity (use isSingular or invert to tell).
    AcGeMatrix3d inverse() const;
    // Makes this matrix its inverse; false (this unchanged) when it is singular.
    bool invert();
    AcGeMatrix3d transpose() const;

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    // Replaces the translation part only; the linear part is kept.
    AcGeMatrix3d& setTranslation(const AcGeVector3d& v);
    // The translation part.
    AcGeVector3d translation() const;
    // Rotation by angle (right-hand rule) about the axis through center; the identity when
    // the axis is the zero vector.
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Reflection in the plane.
    AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
    // Reflection through the point (a half turn in every plane through it).
    AcGeMatrix3d& setToMirroring(const AcGePoint3d& point);
    // The coordinate system with the given origin and axes: it maps (1,0,0) to origin + x,
    // (0,1,0) to origin + y, (0,0,1) to origin + z (the axes are the columns).
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& x,
                                 const AcGeVector3d& y, const AcGeVector3d& z);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y,
                        AcGeVector3d& z) const;
    // The matrix that takes the first coordinate system onto the second: to * inverse(from),
    // with from and to built by setCoordSystem. A singular first system gives the second.
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                     const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                     const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                     const AcGeVector3d& toY, const AcGeVector3d& toZ);
    // The plane-to-world matrix of a normal: the coordinate system at the origin whose z axis
    // is the unit normal and whose x and y axes follow the arbitrary-axis rule (the 1/64
    // rule): with n the unit normal, x = unit(Y x n) when |n.x| < 1/64 and |n.y| < 1/64, else
    // x = unit(Z x n); y = n x x. A zero normal gives the identity.
    AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
    // The coordinate system of the plane: its origin and its two axes (normalised) and normal.
    AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);
    // The inverses of the two above.
    AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
    AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d mirroring(const AcGePlane& plane);
    static AcGeMatrix3d mirroring(const AcGePoint3d& point);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                      const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                      const AcGeVector3d& toY, const AcGeVector3d& toZ);
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d planeToWorld(const AcGePlane& plane);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGePlane& plane);

    // The scale factor of the linear part: the largest length of the images of the three
    // unit axes.
    double scale() const;

    double entry[4][4];
};

// The linear part of m applied to v.
OVGE_API AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);
