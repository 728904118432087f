/* extents.cpp - a shape's tight box: measured once per change of the shape, carried along a
 * move without turning, kept as a drawing file gives it back. The kernel's tight box of a
 * body of curved faces costs a search over every face (tens of millions of instructions for an
 * elbow), far more than reading the body: a save, which takes in every solid's box, would
 * otherwise cost many times the open of the same drawing. */
#include "solid_internal.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gp_Mat.hxx>

#include <cmath>

using namespace solid_internal;

namespace {

/* Whether the two placements turn and scale alike, element for element: they differ by a
 * translation only (a move adds its translation to the placement and leaves its turning part
 * as it was). */
bool turnAlike(const gp_Trsf& first, const gp_Trsf& second) {
    if (first.ScaleFactor() != second.ScaleFactor() || first.IsNegative() != second.IsNegative())
        return false;
    const gp_Mat& a = first.HVectorialPart();
    const gp_Mat& b = second.HVectorialPart();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            if (a(row, column) != b(row, column))
                return false;
        }
    }
    return true;
}

/* The box kept for the shape as it is: the one kept with it, or with it as it was before a
 * move without turning, moved as it was. False when none is kept or the shape has changed
 * otherwise. */
bool keptBoxOf(const SolidShape::Impl& impl, gp_XYZ& low, gp_XYZ& high) {
    const std::shared_ptr<const SolidShape::Impl::KeptBox>& kept = impl.keptBox;
    if (!kept || !kept->shape.IsPartner(impl.shape))
        return false;
    low = kept->low;
    high = kept->high;
    if (kept->shape.Location().IsEqual(impl.shape.Location()))
        return true;
    const gp_Trsf now = impl.shape.Location().Transformation();
    const gp_Trsf then = kept->shape.Location().Transformation();
    if (!turnAlike(now, then))
        return false;
    const gp_XYZ move = now.TranslationPart() - then.TranslationPart();
    low += move;
    high += move;
    return true;
}

/* Keeps the box with the shape as it is. */
void keepBox(SolidShape::Impl& impl, const gp_XYZ& low, const gp_XYZ& high) {
    impl.keptBox = std::make_shared<const SolidShape::Impl::KeptBox>(
        SolidShape::Impl::KeptBox{impl.shape, low, high});
}

bool finitePoint(const AcGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

} // namespace

SolidStatus SolidShape::extents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    return guarded([&] {
        if (isEmpty())
            return SolidStatus::kInvalidInput;
        gp_XYZ low, high;
        if (!keptBoxOf(*m_impl, low, high)) {
            Bnd_Box box;
            BRepBndLib::AddOptimal(m_impl->shape, box, false, false);
            if (box.IsVoid())
                return SolidStatus::kModelingFailed;
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            low.SetCoord(x0, y0, z0);
            high.SetCoord(x1, y1, z1);
        }
        if (!m_impl->keptBox || !m_impl->keptBox->shape.IsEqual(m_impl->shape))
            keepBox(*m_impl, low, high);
        minPoint = toPoint(gp_Pnt(low));
        maxPoint = toPoint(gp_Pnt(high));
        return SolidStatus::kOk;
    });
}

bool SolidShape::keptExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    return guarded([&] {
               gp_XYZ low, high;
               if (!keptBoxOf(*m_impl, low, high))
                   return SolidStatus::kInvalidInput;
               minPoint = toPoint(gp_Pnt(low));
               maxPoint = toPoint(gp_Pnt(high));
               return SolidStatus::kOk;
           }) == SolidStatus::kOk;
}

SolidStatus SolidShape::keepExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) {
    if (isEmpty() || !finitePoint(minPoint) || !finitePoint(maxPoint) || minPoint.x > maxPoint.x ||
        minPoint.y > maxPoint.y || minPoint.z > maxPoint.z)
        return SolidStatus::kInvalidInput;
    return guarded([&] {
        keepBox(*m_impl, toPnt(minPoint).XYZ(), toPnt(maxPoint).XYZ());
        return SolidStatus::kOk;
    });
}
