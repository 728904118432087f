/* AcGeEntity3d.h - the base of every geometric entity (curves and surfaces): its kind,
 * copying, transforming and the on-entity test. */
#pragma once

#include "AcGeMatrix3d.h"

class OVGE_API AcGeEntity3d {
public:
    virtual ~AcGeEntity3d();

    // The entity's own kind.
    virtual AcGe::EntityId type() const = 0;
    // True when the entity is of the kind id or of a kind derived from it (see AcGe::EntityId).
    bool isKindOf(AcGe::EntityId id) const;
    // A new copy of the same kind; the caller owns it.
    virtual AcGeEntity3d* copy() const = 0;
    // Transforms the entity in place. Curves and surfaces keep their kind: a circular arc under
    // a non-uniform scaling keeps its plane and scales its radius by the scale of its
    // reference direction.
    virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& m) = 0;
    // True when point lies on the entity within tol.equalPoint().
    virtual bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;

protected:
    AcGeEntity3d() = default;
    AcGeEntity3d(const AcGeEntity3d&) = default;
    AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
