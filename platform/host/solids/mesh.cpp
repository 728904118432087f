/* mesh.cpp - triangles of a shape's faces at the host's facet resolution. */
#include "solid_internal.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

using namespace solid_internal;

// Fills result only when every face of a copy of the shape has triangles: facetRes must lie in
// [0.01, 10], and the nodes of all faces go into one vertex list with triangle indices offset per
// face.
SolidStatus SolidShape::mesh(double facetRes, SolidMesh& result) const {
    return guarded([&] {
        if (isEmpty() || !(facetRes >= 0.01 && facetRes <= 10.0))
            return SolidStatus::kInvalidInput;
        // Meshing stores triangles in the faces; a copy keeps this shape's faces, which copies
        // of it share, untouched.
        const TopoDS_Shape shape = BRepBuilderAPI_Copy(m_impl->shape, true, false).Shape();
        Bnd_Box bounds;
        BRepBndLib::Add(shape, bounds);
        const double size = std::sqrt(bounds.SquareExtent());
        // Deflection scales with the bounding diagonal: a diagonal of 200 at facetRes 1 gives 200
        // * 0.005 / 1 = 1.0; the kTolerance floor keeps a point-sized shape from a zero
        // deflection.
        const double deflection = std::max(size, kTolerance) * 0.005 / facetRes;
        // Angle is 0.25 / facetRes clamped to [0.05, 0.8]: facetRes 1 gives 0.25, facetRes 0.01
        // gives 25, clamped to 0.8.
        const double angle = std::min(0.8, std::max(0.05, 0.25 / facetRes));
        BRepMesh_IncrementalMesh mesher(shape, deflection, false, angle, false);
        if (!mesher.IsDone())
            return SolidStatus::kModelingFailed;
        SolidMesh out;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Face& face = TopoDS::Face(it.Current());
            TopLoc_Location location;
            const Handle(Poly_Triangulation) triangulation =
                BRep_Tool::Triangulation(face, location);
            // A face left without triangles fails the whole call rather than leaving a hole in the
            // mesh.
            if (triangulation.IsNull())
                return SolidStatus::kModelingFailed;
            const gp_Trsf placement = location.Transformation();
            // The kernel numbers nodes and triangle corners from 1, so each corner becomes base +
            // index - 1.
            const int base = static_cast<int>(out.vertices.size());
            for (int i = 1; i <= triangulation->NbNodes(); ++i)
                out.vertices.push_back(toPoint(triangulation->Node(i).Transformed(placement)));
            // A reversed face lists its triangles the other way round.
            const bool reversed = face.Orientation() == TopAbs_REVERSED;
            for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
                int a, b, c;
                triangulation->Triangle(i).Get(a, b, c);
                if (reversed)
                    std::swap(b, c);
                out.triangles.insert(out.triangles.end(),
                                     {base + a - 1, base + b - 1, base + c - 1});
            }
        }
        // On any failure above, result keeps its previous contents.
        result = std::move(out);
        return SolidStatus::kOk;
    });
}
