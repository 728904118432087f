/* primitives.cpp - the primitive solids: box, frustum (circular or elliptical, also to a
 * point), sphere and torus, each centred on the origin. */
#include "solid_internal.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <gp_Ax2.hxx>
#include <gp_Elips.hxx>

#include <cmath>

using namespace solid_internal;

static bool positive(double value) {
    return value > 0.0 && std::isfinite(value);
}

// Checks the built solid and, when it passes, makes it the shape. The kernel's primitives
// come out valid, closed and facing outward from sizes checked beforehand, so they pass as
// built; a loft is checked in full.
static SolidStatus adopt(SolidShape& target, TopoDS_Shape built,
                         SolidCheck check = SolidCheck::kBuilt) {
    if (!acceptSolid(built, false, check))
        return SolidStatus::kModelingFailed;
    SolidAccess::set(target, built);
    return SolidStatus::kOk;
}

SolidStatus SolidShape::createBox(double dx, double dy, double dz) {
    return guarded([&] {
        if (!positive(dx) || !positive(dy) || !positive(dz))
            return SolidStatus::kInvalidInput;
        BRepPrimAPI_MakeBox box(gp_Pnt(-dx / 2, -dy / 2, -dz / 2), dx, dy, dz);
        return adopt(*this, box.Shape());
    });
}

// The closed ellipse at height z with semi-axes a along x and b along y, parametrised from
// the x axis for a >= b and from the y axis otherwise, so that two ellipses of the same
// proportions run alike and a ruled loft between them is a true frustum.
static TopoDS_Wire ellipseWire(double z, double a, double b) {
    const gp_Pnt centre(0, 0, z);
    gp_Elips ellipse = a >= b ? gp_Elips(gp_Ax2(centre, gp::DZ(), gp::DX()), a, b)
                              : gp_Elips(gp_Ax2(centre, gp::DZ(), gp::DY()), b, a);
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse).Edge()).Wire();
}

SolidStatus SolidShape::createFrustum(double height, double xRadius, double yRadius,
                                      double topXRadius) {
    return guarded([&] {
        if (!positive(height) || !positive(xRadius) || !positive(yRadius) || !(topXRadius >= 0.0) ||
            !std::isfinite(topXRadius))
            return SolidStatus::kInvalidInput;
        const gp_Ax2 base(gp_Pnt(0, 0, -height / 2), gp::DZ());
        if (xRadius == yRadius) {
            if (topXRadius == xRadius)
                return adopt(*this, BRepPrimAPI_MakeCylinder(base, xRadius, height).Shape());
            return adopt(*this, BRepPrimAPI_MakeCone(base, xRadius, topXRadius, height).Shape());
        }
        BRepOffsetAPI_ThruSections loft(true, true);
        loft.AddWire(ellipseWire(-height / 2, xRadius, yRadius));
        if (topXRadius == 0.0)
            loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, height / 2)).Vertex());
        else
            loft.AddWire(ellipseWire(height / 2, topXRadius, topXRadius * yRadius / xRadius));
        loft.Build();
        if (!loft.IsDone())
            return SolidStatus::kModelingFailed;
        return adopt(*this, loft.Shape(), SolidCheck::kFull);
    });
}

SolidStatus SolidShape::createSphere(double radius) {
    return guarded([&] {
        if (!positive(radius))
            return SolidStatus::kInvalidInput;
        return adopt(*this, BRepPrimAPI_MakeSphere(radius).Shape());
    });
}

SolidStatus SolidShape::createTorus(double majorRadius, double minorRadius) {
    return guarded([&] {
        if (!positive(majorRadius) || !positive(minorRadius) || !(minorRadius < majorRadius))
            return SolidStatus::kInvalidInput;
        return adopt(*this, BRepPrimAPI_MakeTorus(majorRadius, minorRadius).Shape());
    });
}
