/* cylinder_polyface.cpp - the pieces of Ov_Cylinder's polyface meshes (cylinder_convert.cpp): per
 * piece between the breaks two half walls (the half facing the view and that half turned about the
 * axis), the pieces a front clip plane cuts flattened onto it, and the section symbols that cap a
 * clipped pipe; with the one-face, quad-strip and triangle-fan builders they are made of. */
#include <cmath>
#include <memory>
#include <vector>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_custui.h"
#include "cust_meshes.h"
#include "cylinder_pieces.h"
#include "cylinder_values.h"
#include "ov_cust_settings.h"
#include "cust_angles.h"

namespace {

/* Points within 0.0001 of each other count as one corner of a quadrilateral. */
const double kCornerTolerance = 0.0001;

/* Turns every point by pi about the axis through the point given. */
void halfTurn(AcGePoint3dArray& points, const AcGeVector3d& axis, const AcGePoint3d& through) {
    // The half turn takes every point of a circle about this axis to the point opposite it, so a
    // half rim turned this way gives the other half of the same rim.
    AcGeMatrix3d turn;
    turn.setToRotation(kPi, axis, through);
    for (int i = 0; i < points.length(); ++i)
        points[i].transformBy(turn);
}

// Copies the vector into the AcArray form that ov_Cust_makePolyFaceMesh takes; an empty vector
// gives an empty array.
AcArray<Adesk::Int32> asArray(const std::vector<Adesk::Int32>& values) {
    AcArray<Adesk::Int32> array;
    for (Adesk::Int32 value : values)
        array.append(value);
    return array;
}

AcArray<Adesk::UInt8> asArray(const std::vector<Adesk::UInt8>& values) {
    AcArray<Adesk::UInt8> array;
    for (Adesk::UInt8 value : values)
        array.append(value);
    return array;
}

} // namespace

// Any count but 3 or 4 gives the null id. The face list is the corner count followed by the
// indices 0 to count-1, with one visibility byte per edge: a triangle gives {3, 0, 1, 2} and the
// bytes of edges[0..2], and edges[3] is not read.
AcDbObjectId ov_Cust_makeFacePolyFaceMesh(const AcGePoint3dArray& points, const bool edges[4]) {
    const int count = points.length();
    if (count != 3 && count != 4)
        return AcDbObjectId();
    AcArray<Adesk::Int32> face;
    AcArray<Adesk::UInt8> visible;
    face.append(count);
    for (int i = 0; i < count; ++i) {
        face.append(i);
        visible.append(edges[i] ? 1 : 0);
    }
    return ov_Cust_makePolyFaceMesh(points, 1, face, &visible);
}

/* The first quadrilateral is left out, as the outlines the section symbols hand in expect. */
void ov_Cust_quadStripAsPolyFaceMeshes(const AcGePoint3dArray& points, AcArray<AcDbObjectId>& ids,
                                       bool edgesVisible, bool distinctOnly) {
    AcGeTol tol;
    tol.setEqualPoint(kCornerTolerance);
    std::vector<AcGePoint3d> rest(points.asArrayPtr(), points.asArrayPtr() + points.length());
    const bool edges[4] = {edgesVisible, edgesVisible, edgesVisible, edgesVisible};
    bool first = true;
    // Each pass removes one point from each end, and the next quad reuses the points left at the
    // new ends, so neighbouring quads share an edge. With 8 points p0..p7 the quads are
    // (p0,p1,p6,p7), (p1,p2,p5,p6) and (p2,p3,p4,p5); then 2 points are left and the loop stops.
    while (rest.size() > 3) {
        AcGePoint3dArray quad;
        quad.setLogicalLength(4);
        quad[0] = rest.front();
        rest.erase(rest.begin());
        quad[1] = rest.front();
        quad[3] = rest.back();
        rest.pop_back();
        quad[2] = rest.back();
        // Checks all six corner pairs. A closed outline whose last point repeats its first gives a
        // first quad with two equal corners, and with distinctOnly that quad is dropped before the
        // first-quad skip below.
        bool distinct = true;
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j)
                distinct = distinct && !quad[i].isEqualTo(quad[j], tol);
        }
        if (distinctOnly && !distinct)
            continue;
        if (first) {
            first = false;
            continue;
        }
        const AcDbObjectId id = ov_Cust_makeFacePolyFaceMesh(quad, edges);
        if (!id.isNull())
            ids.append(id);
    }
}

void ov_Cust_triangleFanAsPolyFaceMeshes(const AcGePoint3d& center, const AcGePoint3dArray& points,
                                         AcArray<AcDbObjectId>& ids, bool edgesVisible) {
    const bool edges[4] = {edgesVisible, edgesVisible, edgesVisible, edgesVisible};
    // k points give k-1 triangles (p[i], p[i+1], centre). Fewer than two points give none, and
    // edges[3] is never read.
    for (int i = 0; i + 1 < points.length(); ++i) {
        AcGePoint3dArray triangle;
        triangle.append(points[i]);
        triangle.append(points[i + 1]);
        triangle.append(center);
        const AcDbObjectId id = ov_Cust_makeFacePolyFaceMesh(triangle, edges);
        if (!id.isNull())
            ids.append(id);
    }
}

/* viewportId null: no clip plane; the null id: the current viewport; else that viewport. */
void Ov_Cylinder::polyFaceMeshes(int windowId, const AcDbObjectId* viewportId, int n, bool inner,
                                 bool fans, AcArray<AcDbObjectId>& ids) const {
    // The module values are shared: the pipe axis set here is read below by the half turns and the
    // cap projection.
    OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    values.currentPipeAxis = mEnd - mStart;
    /* A pipe in an external reference is cut by the view carried into its own coordinates. */
    AcGeMatrix3d xref = AcGeMatrix3d::kIdentity;
    if (ov_Cust_getXrefBlockTransform(&xref, this) == Acad::eOk)
        values.lastViewDirection.transformBy(xref.inverse());
    // m is half of n, rounded up to even, plus 2. n = 16 gives 8, then 10; n = 10 gives 5, then 6,
    // then 8; n = 1 gives 0, then 2. m is handed to each half rim and to the cap builders.
    int m = n / 2;
    if (m % 2 != 0)
        ++m;
    m += 2;
    // A non-null pointer to the null id means the current viewport, so the current-window clip
    // queries are used instead of the per-viewport ones.
    const bool current = viewportId != nullptr && viewportId->isNull();
    const auto frontClipped = [&](const AcGePoint3d& from, const AcGePoint3d& to) {
        if (viewportId == nullptr)
            return false;
        const AcGeLineSeg3d segment(from, to);
        return current ? ov_Cust_isCylinderFrontClipped(segment)
                       : ov_Cust_isCylinderFrontClippedVPObjId(viewportId, segment);
    };
    char frontOn = 0, backOn = 0;
    AcGePlane front, back;
    // The planes are fetched only with a viewport. front is read only after frontClipped has
    // answered true, and that needs a viewport, so its default value is never used.
    if (viewportId != nullptr) {
        if (current)
            ov_Cust_getClipPlanesFromAcadWindowId(&frontOn, &backOn, &front, &back);
        else
            ov_Cust_getClipPlanesFromVPObjId(viewportId, &frontOn, &backOn, &front, &back);
    }
    const AcGeVector3d axis = mEnd - mStart;
    forEachPiece(windowId, true, [&](const Ov_Cylinder& piece) {
        // With straight breaks the broken flag is never passed to the rims, so broken ends are
        // built like plain ends.
        const bool curved = (piece.mDrawStyle & kBreaksStraight) == 0;
        const bool clipped = frontClipped(piece.mStart, piece.mEnd);
        /* The strip of the two half rims; a clipped piece starts on the front plane. */
        const auto strip = [&](bool turned) {
            AcGePoint3dArray first, second;
            piece.testFunc11(piece.mStart, m, (piece.mDrawStyle & kStartIsBroken) != 0 && curved,
                             first);
            piece.testFunc11(piece.mEnd, m, (piece.mDrawStyle & kEndIsBroken) != 0 && curved,
                             second);
            // If the end rim runs the other way round from the start rim, it is reversed so that
            // point i of one faces point i of the other. The strip builders join equal indices.
            if (!first.isEmpty() && !second.isEmpty() &&
                first[0].distanceTo(second[0]) > first[0].distanceTo(second.last()))
                second.reverse();
            // Both rims are turned about the same axis through the piece start, which keeps them
            // paired, so the second pass gives the half opposite the first.
            if (turned) {
                halfTurn(first, values.currentPipeAxis, piece.mStart);
                halfTurn(second, values.currentPipeAxis, piece.mStart);
            }
            // Only the start rim is projected along the axis onto the front plane; the end rim
            // stays where it is.
            if (clipped) {
                for (int i = 0; i < first.length(); ++i)
                    first[i] = first[i].project(front, axis);
            }
            // The layout the face builders expect: the start half rim, then the end half rim with
            // the same count.
            first.append(second);
            return first;
        };
        for (int half = 0; half < 2; ++half) {
            AcGePoint3dArray points = strip(half == 1);
            std::vector<Adesk::Int32> faces;
            std::vector<Adesk::UInt8> visibility;
            // With fans, the builder appends the rim centres to points and adds fans for the rims
            // that are on; without them, only the wall strip is built.
            const int size =
                fans
                    ? ov_Cust_makeHalfShellFaces(points, (piece.mDrawStyle & kStartRimOn) != 0,
                                                 (piece.mDrawStyle & kStartRimInvisible) != 0,
                                                 (piece.mDrawStyle & kEndRimOn) != 0,
                                                 (piece.mDrawStyle & kEndRimInvisible) != 0,
                                                 piece.mStart, piece.mEnd, faces, visibility, inner)
                    : ov_Cust_makeHalfShellStripFaces(
                          points, (piece.mDrawStyle & kStartRimInvisible) != 0,
                          (piece.mDrawStyle & kEndRimInvisible) != 0, faces, visibility, inner);
            const AcArray<Adesk::UInt8> edges = asArray(visibility);
            // Each face takes four integers, so size / 4 is the face count. A half rim of k points
            // gives 2(k-1) faces and a size of 8(k-1).
            const AcDbObjectId id =
                ov_Cust_makePolyFaceMesh(points, size / 4, asArray(faces), &edges);
            if (!id.isNull())
                ids.append(id);
        }
    });
    // The cap needs the flag, the whole pipe front-clipped, and a nonzero axis to give the start
    // circle a normal.
    if ((mDrawStyle & kShowClippedGraphics) == 0 || !frontClipped(mStart, mEnd) ||
        axis.isZeroLength())
        return;
    /* The cap: the circle at the start carried along the axis onto the front plane. */
    std::unique_ptr<AcGeEntity3d> image(
        AcGeEllipArc3d(AcGeCircArc3d(mStart, -values.currentPipeAxis, mRadius))
            .project(front, values.currentPipeAxis));
    // Anything other than an elliptical arc gets no cap.
    if (image == nullptr || image->type() != AcGe::kEllipArc3d)
        return;
    auto* ellipse = static_cast<AcGeEllipArc3d*>(image.get());
    // Clip type 0 gives the baseball cap, 1 gives the quarters, and any other value gives no cap.
    if (ov_Cust_getClipType() == 0)
        baseballAsPolyFaceMesh(ellipse, ids, m);
    else if (ov_Cust_getClipType() == 1)
        quadsAsPolyFaceMesh(ellipse, ids, m);
}

void Ov_Cylinder::quadsAsPolyFaceMesh(AcGeEllipArc3d* ellipse, AcArray<AcDbObjectId>& ids,
                                      int) const {
    const double r = ellipse->isCircular() ? ellipse->minorRadius() : ellipse->majorRadius();
    const AcGePoint3d center = ellipse->center();
    // t0 is the parameter of the major-axis end at distance r, so the quarters begin there.
    const double t0 = ellipse->paramOf(center + ellipse->majorAxis() * r);
    for (int pair = 0; pair < 2; ++pair) {
        const double from = t0 + pair * kPi / 2.0;
        AcGePoint3dArray samples;
        AcGeDoubleArray params;
        // Samples are placed within a deviation of 0.01 of the arc, so the triangle count follows
        // the arc's size.
        ellipse->getSamplePoints(from, from + kPi / 2.0, 0.01, samples, params);
        /* Quarters 0 and 2 with visible edges, 1 and 3 with invisible ones. */
        const bool visible = pair == 0;
        ov_Cust_triangleFanAsPolyFaceMeshes(center, samples, ids, visible);
        // Turning the samples by pi about the ellipse normal gives the opposite quarter, which
        // reuses the same samples and visibility.
        halfTurn(samples, ellipse->normal(), center);
        ov_Cust_triangleFanAsPolyFaceMeshes(center, samples, ids, visible);
    }
}

void Ov_Cylinder::baseballAsPolyFaceMesh(AcGeEllipArc3d* ellipse, AcArray<AcDbObjectId>& ids,
                                         int n) const {
    // Guards the step below against a division by zero.
    if (n < 1)
        return;
    const double r = ellipse->isCircular() ? ellipse->minorRadius() : ellipse->majorRadius();
    const AcGeVector3d majorAxis = ellipse->majorAxis();
    const AcGePoint3d center = ellipse->center();
    const AcGeVector3d normal = ellipse->normal();
    const double t0 = ellipse->paramOf(center + majorAxis * r);
    const double tA = t0 + kPi;
    // step is pi / (4n). With n = 10 it is pi/40, so the outline gets about 40 points over the
    // half arc from t0 to tA.
    const double step = (kPi / n) * 0.25;
    AcGePoint3dArray outline;
    for (double t = t0; t < tA; t += step)
        outline.append(ellipse->evalPoint(t));
    // The arc's end at tA is added unless the loop has already reached it.
    if (!outline.isEmpty() && !ellipse->evalPoint(tA).isEqualTo(outline.last()))
        outline.append(ellipse->evalPoint(tA));
    // This changes the caller's ellipse. It becomes a half-size ellipse shifted back by r/2 along
    // the major axis, so it runs from the outline's end at tA to the centre.
    ellipse->setCenter(center - majorAxis * (r / 2.0));
    ellipse->setMajorRadius(ellipse->majorRadius() / 2.0);
    ellipse->setMinorRadius(ellipse->minorRadius() / 2.0);
    AcDbExtents box;
    // Seam points outside the pipe's own extents, and repeats of the last outline point, are left
    // out.
    getGeomExtents(box);
    const auto seam = [&](const AcGePoint3d& point) {
        const AcGePoint3d low = box.minPoint(), high = box.maxPoint();
        const bool inBox = point.x >= low.x && point.y >= low.y && point.z >= low.z &&
                           point.x <= high.x && point.y <= high.y && point.z <= high.z;
        if (inBox && !outline.isEmpty() && !point.isEqualTo(outline.last()))
            outline.append(point);
    };
    // The seam is sampled at half the density of the outline (2 * step), over half of the small
    // ellipse.
    for (double t = tA; t <= tA + kPi; t += 2.0 * step)
        seam(ellipse->evalPoint(t));
    // Moving the small ellipse by r along the major axis puts it between the centre and the
    // outline's start. Walking the parameter backwards there gives the second half of the S-shaped
    // seam.
    ellipse->setCenter(ellipse->center() + majorAxis * r);
    for (double t = tA; t > tA - kPi; t -= 2.0 * step)
        seam(ellipse->evalPoint(t));
    // Closing the outline lets the quad strip pair the arc and the seam from both ends.
    if (!outline.isEmpty())
        outline.append(outline.first());
    ov_Cust_quadStripAsPolyFaceMeshes(outline, ids, true, true);
    // The other half of the cap is the same outline turned by pi about the normal through the
    // centre, drawn with invisible edges.
    halfTurn(outline, normal, center);
    ov_Cust_quadStripAsPolyFaceMeshes(outline, ids, false, true);
}
