/* entity3d.cpp - the base of geometric entities: the kind hierarchy behind isKindOf. */
#include "AcGeEntity3d.h"

AcGeEntity3d::~AcGeEntity3d() = default;

// The kind a kind derives from; kEntity3d is the root.
static AcGe::EntityId baseKind(AcGe::EntityId id) {
    switch (id) {
    case AcGe::kLine3d:
    case AcGe::kLineSeg3d:
    case AcGe::kRay3d:
        return AcGe::kLinearEnt3d;
    case AcGe::kLinearEnt3d:
    case AcGe::kCircArc3d:
    case AcGe::kEllipArc3d:
    case AcGe::kSplineEnt3d:
        return AcGe::kCurve3d;
    case AcGe::kPolyline3d:
        return AcGe::kSplineEnt3d;
    case AcGe::kPlane:
        return AcGe::kPlanarEnt;
    case AcGe::kPlanarEnt:
    case AcGe::kCylinder:
    case AcGe::kTorus:
        return AcGe::kSurface;
    default:
        return AcGe::kEntity3d;
    }
}

bool AcGeEntity3d::isKindOf(AcGe::EntityId id) const {
    for (AcGe::EntityId kind = type();; kind = baseKind(kind)) {
        if (kind == id)
            return true;
        if (kind == AcGe::kEntity3d)
            return false;
    }
}
