/* AcGeBoundBlock3d.h - axis-aligned bounding boxes of points. */
#pragma once

#include "AcGeMatrix3d.h"

class OVGE_API AcGeBoundBlock3d {
public:
    // The box that holds only the origin.
    AcGeBoundBlock3d();
    // The box spanned by the two corners, in any order.
    AcGeBoundBlock3d(const AcGePoint3d& corner1, const AcGePoint3d& corner2);

    AcGeBoundBlock3d& set(const AcGePoint3d& corner1, const AcGePoint3d& corner2);
    void getMinMaxPoints(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
    // Grows the box so that it holds point.
    AcGeBoundBlock3d& extend(const AcGePoint3d& point);
    // Moves every face out by distance (in by a negative one, never past the centre).
    AcGeBoundBlock3d& swell(double distance);
    bool contains(const AcGePoint3d& point) const;
    bool isDisjoint(const AcGeBoundBlock3d& block) const;
    // The box of the eight transformed corners.
    AcGeBoundBlock3d& transformBy(const AcGeMatrix3d& m);

private:
    AcGePoint3d mMin;
    AcGePoint3d mMax;
};
