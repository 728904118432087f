/* AcGeScale3d.h - scale factors along the three axes (of a block reference, for one). */
#pragma once

#include "AcGeMatrix3d.h"

class OVGE_API AcGeScale3d {
public:
    AcGeScale3d() : sx(1.0), sy(1.0), sz(1.0) {}
    explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const AcGeScale3d kIdentity;

    AcGeScale3d operator*(const AcGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    bool isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeScale3d& s) const { return isEqualTo(s); }
    bool operator!=(const AcGeScale3d& s) const { return !isEqualTo(s); }
    // The scaling matrix about the origin: the diagonal (sx, sy, sz).
    AcGeMatrix3d& getMatrix(AcGeMatrix3d& m) const;

    double sx, sy, sz;
};
