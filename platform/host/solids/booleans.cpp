/* booleans.cpp - solid editing by set operations: union, difference and intersection, the
 * slice by a plane and the hollowing into a shell. */
#include "solid_internal.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>

using namespace solid_internal;

// The result of a finished operation, unless it reported errors.
template <class Operation> static bool run(Operation& op, TopoDS_Shape& result) {
    if (op.HasErrors())
        return false;
    result = op.Shape();
    return true;
}

// The result of one set operation on two non-null solids, checked; a null shape when the
// kernel fails or its result is invalid. An empty result is an empty compound.
static TopoDS_Shape apply(SolidBoolean operation, const TopoDS_Shape& a, const TopoDS_Shape& b) {
    TopoDS_Shape result;
    bool done = false;
    switch (operation) {
    case SolidBoolean::kUnite: {
        BRepAlgoAPI_Fuse op(a, b);
        done = run(op, result);
        break;
    }
    case SolidBoolean::kSubtract: {
        BRepAlgoAPI_Cut op(a, b);
        done = run(op, result);
        break;
    }
    case SolidBoolean::kIntersect: {
        BRepAlgoAPI_Common op(a, b);
        done = run(op, result);
        break;
    }
    }
    if (!done || !acceptSolid(result, true))
        return TopoDS_Shape();
    return result;
}

static double surfaceArea(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

static int shellCount(const TopoDS_Shape& shape) {
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next())
        ++count;
    return count;
}

// The empty set in this library's terms: no shape at all.
static void normaliseEmpty(TopoDS_Shape& shape) {
    SolidKind kind;
    if (classify(shape, kind) && kind == SolidKind::kEmpty)
        shape.Nullify();
}

SolidStatus SolidShape::booleanOper(SolidBoolean operation, SolidShape& other) {
    return guarded([&] {
        if (&other == this || kind() == SolidKind::kRegion || other.kind() == SolidKind::kRegion)
            return SolidStatus::kInvalidInput;
        TopoDS_Shape result;
        if (isEmpty() || other.isEmpty()) {
            // The empty set: A + 0 = 0 + A = A, A - 0 = A, 0 - B = 0, A * 0 = 0.
            if (operation == SolidBoolean::kUnite && isEmpty())
                result = other.m_impl->shape;
            else if (operation != SolidBoolean::kIntersect)
                result = m_impl->shape;
        } else {
            result = apply(operation, m_impl->shape, other.m_impl->shape);
            if (result.IsNull())
                return SolidStatus::kModelingFailed;
            normaliseEmpty(result);
        }
        m_impl->shape = result;
        other.clear();
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::slice(const AcGePlane& plane, SolidShape* negativeHalf) {
    return guarded([&] {
        const AcGeVector3d normal = plane.normal();
        if (normal.isZeroLength() || kind() == SolidKind::kRegion || negativeHalf == this)
            return SolidStatus::kInvalidInput;
        if (isEmpty()) {
            if (negativeHalf != nullptr)
                negativeHalf->clear();
            return SolidStatus::kOk;
        }
        // A box standing on the plane on its normal's side, wide and tall enough to hold all
        // of the body there: common with it is the positive part, the rest the negative one.
        Bnd_Box bounds;
        BRepBndLib::Add(m_impl->shape, bounds);
        double x0, y0, z0, x1, y1, z1;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        const AcGePoint3d centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        const double diagonal = AcGePoint3d(x0, y0, z0).distanceTo(AcGePoint3d(x1, y1, z1));
        const double size = 2.0 * (diagonal + plane.distanceTo(centre)) + 1.0;
        const gp_Dir n = toDir(normal);
        const gp_Ax2 frame(toPnt(plane.closestPointTo(centre)), n);
        const gp_Pnt corner = frame.Location()
                                  .Translated(gp_Vec(frame.XDirection()) * (-size / 2))
                                  .Translated(gp_Vec(frame.YDirection()) * (-size / 2));
        const TopoDS_Shape halfSpace =
            BRepPrimAPI_MakeBox(gp_Ax2(corner, n, frame.XDirection()), size, size, size).Shape();
        TopoDS_Shape kept = apply(SolidBoolean::kIntersect, m_impl->shape, halfSpace);
        if (kept.IsNull())
            return SolidStatus::kModelingFailed;
        TopoDS_Shape rest;
        if (negativeHalf != nullptr) {
            rest = apply(SolidBoolean::kSubtract, m_impl->shape, halfSpace);
            if (rest.IsNull())
                return SolidStatus::kModelingFailed;
            normaliseEmpty(rest);
            SolidAccess::set(*negativeHalf, rest);
        }
        normaliseEmpty(kept);
        m_impl->shape = kept;
        return SolidStatus::kOk;
    });
}

// The body's offset by distance as a solid: the thick-solid algorithm with no face removed
// gives it, as a solid or as a closed shell to be made one. A null solid when it fails.
static TopoDS_Solid offsetSolid(const TopoDS_Shape& body, double distance) {
    BRepOffsetAPI_MakeThickSolid thick;
    thick.MakeThickSolidByJoin(body, TopTools_ListOfShape(), distance, kTolerance, BRepOffset_Skin,
                               false, false, GeomAbs_Intersection);
    if (!thick.IsDone() || thick.Shape().IsNull())
        return TopoDS_Solid();
    const TopoDS_Shape result = thick.Shape();
    TopoDS_Solid solid;
    TopExp_Explorer solids(result, TopAbs_SOLID);
    if (solids.More()) {
        solid = TopoDS::Solid(solids.Current());
    } else if (result.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(result)) {
        BRep_Builder builder;
        builder.MakeSolid(solid);
        builder.Add(solid, result);
    } else {
        return TopoDS_Solid();
    }
    TopoDS_Shape checked = solid;
    if (!acceptSolid(checked, false) || checked.ShapeType() != TopAbs_SOLID)
        return TopoDS_Solid();
    return TopoDS::Solid(checked);
}

SolidStatus SolidShape::shell(double offset) {
    return guarded([&] {
        if (kind() != SolidKind::kSolid || !std::isfinite(offset) || offset == 0.0)
            return SolidStatus::kInvalidInput;
        // One solid bounded by one shell: the wall is the solid between that shell and the
        // shell of the offset body, a solid with a void.
        TopExp_Explorer solids(m_impl->shape, TopAbs_SOLID);
        const TopoDS_Solid body = TopoDS::Solid(solids.Current());
        solids.Next();
        if (solids.More() || shellCount(body) != 1)
            return SolidStatus::kModelingFailed;
        // The offset is made in the body's own frame and then placed as the body is: the
        // offset algorithm fails on some placed bodies (a sphere turned off its axis) that it
        // offsets where they were made.
        const TopLoc_Location placement = body.Location();
        TopoDS_Solid moved = offsetSolid(body.Located(TopLoc_Location()), offset);
        if (moved.IsNull())
            return SolidStatus::kModelingFailed;
        moved.Location(placement);
        const TopoDS_Solid& outer = offset < 0 ? body : moved;
        const TopoDS_Solid& inner = offset < 0 ? moved : body;
        // The wall holds the points within |offset| of the body's surface: its volume is the
        // integral of the areas of the surfaces parallel to it, which lie near those of the
        // two shells. An offset that went the wrong way, or lost or bent faces where the
        // algorithm could not offset them all, misses these bounds by far.
        const double wallVolume = signedVolume(outer) - signedVolume(inner);
        const double outerArea = surfaceArea(outer), innerArea = surfaceArea(inner);
        const double thickness = std::fabs(offset);
        if (!(wallVolume >= 0.5 * std::min(outerArea, innerArea) * thickness) ||
            !(wallVolume <= 2.0 * std::max(outerArea, innerArea) * thickness))
            return SolidStatus::kModelingFailed;
        TopoDS_Solid wall;
        BRep_Builder builder;
        builder.MakeSolid(wall);
        builder.Add(wall, TopExp_Explorer(outer, TopAbs_SHELL).Current());
        builder.Add(wall, TopExp_Explorer(inner, TopAbs_SHELL).Current().Reversed());
        TopoDS_Shape result = wall;
        if (!acceptSolid(result, false))
            return SolidStatus::kModelingFailed;
        m_impl->shape = result;
        return SolidStatus::kOk;
    });
}
