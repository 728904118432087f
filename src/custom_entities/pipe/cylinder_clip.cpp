/* cylinder_clip.cpp - the clipped ends of Ov_Cylinder: where a viewport's front or back clip
 * plane cuts the pipe, the outline of the cut face (the ellipse in which the plane meets the
 * pipe's cylinder) and, on the front plane, a section symbol on it: the baseball (half the face
 * filled, bounded by an S-shaped seam) or the quads (four quarters, two opposite ones filled).
 *
 * The cut ellipse E has centre c, major axis u, radius r (the minor radius when E is a circle);
 * t0 is the parameter of c + r u (the +u end) and tA = t0 + pi (the -u end).
 *
 * Also the transform of a pipe that lives in an external reference, which carries view
 * directions of the host drawing into the pipe's own coordinates. */
#include <cmath>
#include <memory>
#include <vector>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cylinder_values.h"
#include "db_blockreference.h"
#include "db_database.h"
#include "db_symtab.h"
#include "gi_geometry.h"
#include "gi_viewport.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "cust_angles.h"

namespace {

/* How far the drawn cut face lies from its clip plane, on the side the plane keeps. */
const double kClipOffset = 0.0001;

/* The parameters of the two ends of the major axis. */
void majorEnds(const AcGeEllipArc3d& ellipse, double r, const AcGeVector3d& majorAxis, double& t0,
               double& tA) {
    t0 = ellipse.paramOf(ellipse.center() + majorAxis * r);
    tA = t0 + kPi;
}

bool inside(const AcDbExtents& box, const AcGePoint3d& point) {
    const AcGePoint3d low = box.minPoint(), high = box.maxPoint();
    return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x &&
           point.y <= high.y && point.z <= high.z;
}

void appendIfOn(std::vector<AcGePoint3d>& points, const AcGeCylinder& surface,
                const AcGePoint3d& point, const AcGeTol& tol) {
    if (surface.isOn(point, tol))
        points.push_back(point);
}

/* The first reference of the block record of the id, or the null id. */
AcDbObjectId firstReference(AcDbBlockTableRecord* block) {
    AcDbBlockReferenceIdIterator* iterator = nullptr;
    AcDbObjectId id;
    if (block->newBlockReferenceIdIterator(iterator) == Acad::eOk && iterator != nullptr) {
        iterator->start();
        if (!iterator->done())
            iterator->getBlockReferenceId(id);
    }
    delete iterator;
    return id;
}

} // namespace

Acad::ErrorStatus ov_Cust_getXrefBlockTransform(AcGeMatrix3d* xform, const AcDbEntity* entity) {
    if (entity == nullptr || entity->database() == acdbHostApplicationServices()->workingDatabase())
        return static_cast<Acad::ErrorStatus>(5);
    AcDbBlockTableRecord* owner = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(owner, entity->ownerId(), AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbBlockTableRecord* xref = nullptr;
    const AcDbObjectId xrefId =
        owner->database() != nullptr ? owner->database()->xrefBlockId() : AcDbObjectId();
    status = acdbOpenObject(xref, xrefId, AcDb::kForRead);
    owner->close();
    if (status != Acad::eOk)
        return status;
    const AcDbObjectId reference = firstReference(xref);
    xref->close();
    if (!reference.isNull())
        ov_Cust_getBlockReferenceTransform(xform, &reference);
    return status;
}

Acad::ErrorStatus ov_Cust_getBlockReferenceTransform(AcGeMatrix3d* xform,
                                                     const AcDbObjectId* blockReferenceId) {
    AcDbBlockReference* reference = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(reference, *blockReferenceId, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    *xform = reference->blockTransform();
    AcDbDatabase* home = reference->database();
    if (home != nullptr && home != acdbHostApplicationServices()->workingDatabase()) {
        AcDbBlockTableRecord* outer = nullptr;
        status = acdbOpenObject(outer, home->xrefBlockId(), AcDb::kForRead);
        if (status == Acad::eOk) {
            const AcDbObjectId outerReference = firstReference(outer);
            outer->close();
            if (!outerReference.isNull()) {
                AcGeMatrix3d outerTransform = AcGeMatrix3d::kIdentity;
                status = ov_Cust_getBlockReferenceTransform(&outerTransform, &outerReference);
                if (status == Acad::eOk)
                    *xform = *xform * outerTransform;
            }
        }
    }
    reference->close();
    return status;
}

void Ov_Cylinder::drawClipGraphics(AcGiViewportDraw* draw, int, double frontDistance,
                                   double backDistance, int n) const {
    const OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    const double step = (kPi / n) * 0.5;
    AcGeMatrix3d toModel;
    draw->rawGeometry()->getWorldToModelTransform(toModel);
    AcGePoint3d location, target;
    draw->viewport().getCameraLocation(location);
    draw->viewport().getCameraTarget(target);
    location.transformBy(toModel);
    target.transformBy(toModel);
    const AcGeVector3d viewDir = location - target;
    AcGePoint3d clipPoint;
    AcGeVector3d minorAxis;
    if (values.frontClipOn)
        drawFrontClipGraphics(draw, target, viewDir, frontDistance, step, clipPoint, minorAxis, 0);
    if (values.backClipOn)
        drawFrontClipGraphics(draw, target, viewDir, backDistance, step, clipPoint, minorAxis, 1);
}

int Ov_Cylinder::drawFrontClipGraphics(AcGiViewportDraw* draw, AcGePoint3d target,
                                       AcGeVector3d viewDir, double distance, double step,
                                       AcGePoint3d& clipPoint, AcGeVector3d& minorAxis,
                                       int isBack) const {
    if (viewDir.isZeroLength() || mStart.isEqualTo(mEnd))
        return 0;
    const AcGeVector3d unitView = viewDir.normal();
    const AcGePlane plane(target + unitView * distance, viewDir);
    AcGeCylinder surface(mRadius, mStart, ov_Cust_pipeDrawValues().currentPipeAxis);
    surface.setHeight(AcGeInterval(0.0, mStart.distanceTo(mEnd), 1e-12));
    if (!AcGeLineSeg3d(mStart, mEnd).intersectWith(plane, clipPoint))
        return 0;
    const AcGiFillType savedFill = draw->subEntityTraits().fillType();
    AcGeTol tol;
    tol.setEqualPoint(0.001);
    tol.setEqualVector(0.001);
    /* The section of the pipe by the plane: its cross-section circle carried along the axis
     * onto the plane. */
    const AcGeVector3d along = mStart - mEnd;
    std::unique_ptr<AcGeEntity3d> image(
        AcGeEllipArc3d(AcGeCircArc3d(clipPoint, along, mRadius)).project(plane, along, tol));
    if (image == nullptr || image->type() != AcGe::kEllipArc3d)
        return 1;
    auto* ellipse = static_cast<AcGeEllipArc3d*>(image.get());
    ellipse->transformBy(
        AcGeMatrix3d::translation(unitView * (isBack != 0 ? kClipOffset : -kClipOffset)));
    const double r = ellipse->isCircular() ? ellipse->minorRadius() : ellipse->majorRadius();
    const AcGeVector3d majorAxis = ellipse->majorAxis();
    minorAxis = ellipse->minorAxis();
    const int fill = draw->regenType() == kAcGiHideOrShadeCommand ? 0 : 1;
    if (isBack != 0 || (mDrawStyle & kShowClippedGraphics) == 0) {
        if (fill == 1)
            clippedEllipse(draw, ellipse, r, majorAxis, fill, surface, step, tol, unitView,
                           clipPoint);
    } else if (ov_Cust_getClipType() == 0) {
        drawBaseball(draw, ellipse, r, majorAxis, fill, surface, step, tol, unitView, clipPoint);
    } else if (ov_Cust_getClipType() == 1) {
        drawQuads(draw, ellipse, r, majorAxis, fill, surface, step, tol, unitView, clipPoint);
    }
    draw->subEntityTraits().setFillType(savedFill);
    return 1;
}

int Ov_Cylinder::clippedEllipse(AcGiViewportDraw* draw, AcGeEllipArc3d* ellipse, double r,
                                AcGeVector3d majorAxis, int, const AcGeCylinder& surface,
                                double step, const AcGeTol& tol, AcGeVector3d, AcGePoint3d&) const {
    double t0 = 0.0, tA = 0.0;
    majorEnds(*ellipse, r, majorAxis, t0, tA);
    std::vector<AcGePoint3d> points;
    for (double t = tA; t < tA + 2.0 * kPi; t += step)
        appendIfOn(points, surface, ellipse->evalPoint(t), tol);
    appendIfOn(points, surface, ellipse->evalPoint(tA + 2.0 * kPi), tol);
    draw->subEntityTraits().setSelectionMarker(7);
    return draw->geometry().polyline(static_cast<Adesk::UInt32>(points.size()), points.data(),
                                     nullptr, -1);
}

int Ov_Cylinder::drawBaseball(AcGiViewportDraw* draw, AcGeEllipArc3d* ellipse, double r,
                              AcGeVector3d majorAxis, int fill, const AcGeCylinder& surface,
                              double step, const AcGeTol& tol, AcGeVector3d viewDir,
                              AcGePoint3d& clipPoint) const {
    double t0 = 0.0, tA = 0.0;
    majorEnds(*ellipse, r, majorAxis, t0, tA);
    bool result = false;
    if (fill == 1) {
        /* The half of the face that is filled, from the -u end round to the +u end. */
        std::vector<AcGePoint3d> half;
        for (double t = tA; t < tA + kPi; t += step)
            appendIfOn(half, surface, ellipse->evalPoint(t), tol);
        appendIfOn(half, surface, ellipse->evalPoint(tA + kPi), tol);
        draw->subEntityTraits().setSelectionMarker(7);
        result = draw->geometry().polyline(static_cast<Adesk::UInt32>(half.size()), half.data(),
                                           nullptr, -1);
        if (result)
            return result;
    }
    /* The outline: the other half of E, closed by a seam through the centre made of the two
     * half-size ellipses that touch E from inside at its two ends. */
    std::vector<AcGePoint3d> outline;
    for (double t = t0; t < tA; t += step)
        appendIfOn(outline, surface, ellipse->evalPoint(t), tol);
    if (!outline.empty()) {
        const AcGePoint3d end = ellipse->evalPoint(tA);
        if (!end.isEqualTo(outline.back()) && surface.isOn(end, tol))
            outline.push_back(end);
    }
    const AcGePoint3d center = ellipse->center();
    ellipse->setCenter(center - majorAxis * (r / 2.0));
    ellipse->setMajorRadius(ellipse->majorRadius() / 2.0);
    ellipse->setMinorRadius(ellipse->minorRadius() / 2.0);
    AcDbExtents box;
    getGeomExtents(box);
    const double seamStep = 2.0 * step;
    const auto seam = [&](const AcGePoint3d& point) {
        if (inside(box, point) && !outline.empty() && !point.isEqualTo(outline.back()))
            outline.push_back(point);
    };
    for (double t = tA; t <= tA + kPi; t += seamStep)
        seam(ellipse->evalPoint(t));
    ellipse->setCenter(ellipse->center() + majorAxis * r);
    for (double t = tA; t > tA - kPi; t -= seamStep)
        seam(ellipse->evalPoint(t));
    if (!outline.empty())
        outline.push_back(outline.front());

    if (!draw->isDragging())
        draw->subEntityTraits().setFillType(kAcGiFillAlways);
    draw->subEntityTraits().setSelectionMarker(7);
    /* Quadrilaterals taken from both ends of the outline, then what remains as one polygon. */
    std::vector<AcGePoint3d> rest = outline;
    while (rest.size() > 8) {
        const AcGePoint3d quad[4] = {rest[0], rest[1], rest[rest.size() - 2], rest.back()};
        rest.erase(rest.begin());
        rest.pop_back();
        result = draw->geometry().polygon(4, quad);
    }
    if (rest.size() >= 3)
        result = draw->geometry().polygon(static_cast<Adesk::UInt32>(rest.size()), rest.data());
    if (fill == 0) {
        /* In the hide regeneration the figure and its half-turned copy cover the face. */
        AcGeMatrix3d turn;
        turn.setToRotation(kPi, viewDir, clipPoint);
        for (AcGePoint3d& point : outline)
            point.transformBy(turn);
        draw->subEntityTraits().setFillType(kAcGiFillAlways);
        draw->subEntityTraits().setSelectionMarker(7);
        result =
            draw->geometry().polygon(static_cast<Adesk::UInt32>(outline.size()), outline.data());
    }
    return result;
}

int Ov_Cylinder::drawQuads(AcGiViewportDraw* draw, AcGeEllipArc3d* ellipse, double r,
                           AcGeVector3d majorAxis, int fill, const AcGeCylinder& surface,
                           double step, const AcGeTol& tol, AcGeVector3d, AcGePoint3d&) const {
    double t0 = 0.0, tA = 0.0;
    majorEnds(*ellipse, r, majorAxis, t0, tA);
    const AcGePoint3d center = ellipse->center();
    AcGiFillType fillMode = kAcGiFillAlways;
    bool result = false;
    for (int q = 0; q < 4; ++q) {
        const double a = tA + q * kPi / 2.0, b = a + kPi / 2.0;
        std::vector<AcGePoint3d> points = {center};
        for (double t = a; t < b; t += step)
            appendIfOn(points, surface, ellipse->evalPoint(t), tol);
        appendIfOn(points, surface, ellipse->evalPoint(b), tol);
        points.push_back(center);
        draw->subEntityTraits().setSelectionMarker(7);
        if (fill == 1 || q % 2 == 1) {
            if (!draw->isDragging())
                draw->subEntityTraits().setFillType(fillMode);
            result =
                draw->geometry().polygon(static_cast<Adesk::UInt32>(points.size()), points.data());
            fillMode = fillMode == kAcGiFillAlways ? kAcGiFillNever : kAcGiFillAlways;
        } else {
            /* Hidden-line removal fills no polygon: wedges of triangles cover the quarter. */
            for (size_t i = 1; i + 2 < points.size(); ++i) {
                const AcGePoint3d wedge[3] = {points[i], points[i + 1], center};
                result = draw->geometry().polygon(3, wedge);
            }
        }
    }
    return result;
}
