/* frustum.cpp - the coloured frustum solid between two points. */
#include "cust_frustum.h"

#include <new>

// Returns a new solid that is not in any database, or null when allocation fails. Its base of
// radius r1 lies at p1 and its top of radius r2 lies at p2.
AcDb3dSolid* ov_Cust_frustumSolid(const AcGePoint3d& p1, const AcGePoint3d& p2, double r1,
                                  double r2, int color) {
    auto* solid = new (std::nothrow) AcDb3dSolid;
    if (solid == nullptr)
        return nullptr;
    const double height = p1.distanceTo(p2);
    // A zero r1 is replaced by 0.0001, so the base radius passed on is never zero.
    const double base = r1 == 0.0 ? 0.0001 : r1;
    solid->createFrustum(height, base, base, r2);
    // The order matters: the solid starts centred on the origin along Z. It is raised by half its
    // height so its base sits at the origin, then Z is turned onto p1→p2, then it is moved to p1.
    solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, height / 2.0)));
    solid->transformBy(AcGeMatrix3d::planeToWorld((p2 - p1).normal()));
    solid->transformBy(AcGeMatrix3d::translation(p1 - AcGePoint3d::kOrigin));
    solid->setColorIndex(static_cast<Adesk::UInt16>(color), true);
    return solid;
}
