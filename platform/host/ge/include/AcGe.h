/* AcGe.h - the geometry library's common names: the kinds of geometric entities (answered by
 * AcGeEntity3d::type and tested by isKindOf), the array types of its interfaces and the
 * numeric constants it shares. */
#pragma once

#include "AcArray.h"
#include "ovge_export.h"

struct AcGe {
    // Kinds of geometric entities. A kind is also a kind of each of its bases:
    // kLine3d, kLineSeg3d and kRay3d are kinds of kLinearEnt3d; every curve is a kCurve3d;
    // kPolyline3d is a kSplineEnt3d; kPlane is a kPlanarEnt; every surface is a kSurface;
    // everything is a kEntity3d.
    enum EntityId {
        kEntity3d,
        kCurve3d,
        kLinearEnt3d,
        kLine3d,
        kLineSeg3d,
        kRay3d,
        kCircArc3d,
        kEllipArc3d,
        kSplineEnt3d,
        kPolyline3d,
        kSurface,
        kPlanarEnt,
        kPlane,
        kCylinder,
        kTorus
    };
};

typedef AcArray<double> AcGeDoubleArray;
typedef AcArray<int> AcGeIntArray;
