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

/* The box kept for the shape (of impl, or that one moved): the tight one, or the quick one when
 * quick; the one kept with it, or with it as it was before a move without turning, moved as it
 * was. False when none is kept or the shape has changed otherwise. */
bool keptBoxOf(const SolidShape::Impl& impl, const TopoDS_Shape& shape, bool quick, gp_XYZ& low,
               gp_XYZ& high) {
    const std::shared_ptr<const SolidShape::Impl::KeptBox>& kept = impl.keptBox;
    if (!kept || !kept->shape.IsPartner(shape) || (quick && !kept->quick))
        return false;
    low = quick ? kept->quickLow : kept->low;
    high = quick ? kept->quickHigh : kept->high;
    if (kept->shape.Location().IsEqual(shape.Location()))
        return true;
    const gp_Trsf now = shape.Location().Transformation();
    const gp_Trsf then = kept->shape.Location().Transformation();
    if (!turnAlike(now, then))
        return false;
    const gp_XYZ move = now.TranslationPart() - then.TranslationPart();
    low += move;
    high += move;
    return true;
}

/* Keeps the box with the shape as it is, and the quick one (quickLow to quickHigh) when
 * quick. */
void keepBox(SolidShape::Impl& impl, const gp_XYZ& low, const gp_XYZ& high, bool quick = false,
             const gp_XYZ& quickLow = gp_XYZ(), const gp_XYZ& quickHigh = gp_XYZ()) {
    impl.keptBox = std::make_shared<const SolidShape::Impl::KeptBox>(
        SolidShape::Impl::KeptBox{impl.shape, low, high, quick, quickLow, quickHigh});
}

bool finitePoint(const AcGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

} // namespace

bool solid_internal::keptWithinReach(const SolidShape::Impl& impl, const TopoDS_Shape& moved) {
    gp_XYZ low, high;
    if (!keptBoxOf(impl, moved, true, low, high))
        return false;
    const double reach = kLargest / 2;
    for (int axis = 1; axis <= 3; ++axis) {
        if (!(std::fabs(low.Coord(axis)) < reach && std::fabs(high.Coord(axis)) < reach))
            return false;
    }
    return true;
}

SolidStatus SolidShape::extents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    return guarded([&] {
        if (isEmpty())
            return SolidStatus::kInvalidInput;
        gp_XYZ low, high;
        if (keptBoxOf(*m_impl, m_impl->shape, false, low, high)) {
            // Kept again with the shape as it is, moved, to be found without the move's sum.
            gp_XYZ quickLow, quickHigh;
            if (!m_impl->keptBox->shape.IsEqual(m_impl->shape))
                keepBox(*m_impl, low, high,
                        keptBoxOf(*m_impl, m_impl->shape, true, quickLow, quickHigh), quickLow,
                        quickHigh);
        } else {
            Bnd_Box box;
            BRepBndLib::AddOptimal(m_impl->shape, box, false, false);
            if (box.IsVoid())
                return SolidStatus::kModelingFailed;
            low = box.CornerMin().XYZ();
            high = box.CornerMax().XYZ();
            Bnd_Box quick;
            BRepBndLib::Add(m_impl->shape, quick, false);
            if (quick.IsVoid() || quick.IsOpen())
                keepBox(*m_impl, low, high);
            else
                keepBox(*m_impl, low, high, true, quick.CornerMin().XYZ(), quick.CornerMax().XYZ());
        }
        minPoint = toPoint(gp_Pnt(low));
        maxPoint = toPoint(gp_Pnt(high));
        return SolidStatus::kOk;
    });
}

bool SolidShape::keptExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    return guarded([&] {
               gp_XYZ low, high;
               if (!keptBoxOf(*m_impl, m_impl->shape, false, low, high))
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
