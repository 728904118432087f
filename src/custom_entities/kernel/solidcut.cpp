/* solidcut.cpp - the cut of a solid by a plane, for the classes that cut their solids to
 * shape. */
#include "cust_solidcut.h"

bool ov_Cust_cutSolid(AcDb3dSolid* solid, const AcGePlane& plane) {
    AcDb3dSolid* otherHalf = nullptr;
    const Acad::ErrorStatus status = solid->getSlice(plane, false, otherHalf);
    delete otherHalf;
    return status == Acad::eOk || plane.normal().isZeroLength();
}
