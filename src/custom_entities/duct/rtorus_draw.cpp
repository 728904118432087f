/* rtorus_draw.cpp - Ov_RTorus's drawing: the section corners of its stations, which the
 * drawing and every conversion share, the points on its centre line, what it draws for each
 * draw-mode word, regeneration type and render mode (centre line, wireframe, mesh, shell),
 * its proxy graphics and its extents. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "cust_settings.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_cust_settings.h"
#include "ov_rtorus.h"

namespace {

/* The module's full turn, and how close to it a sweep counts as one. */
const double kWholeTurn = ov_Cust_degToRad(360.0);
// The tolerance is in radians: a sweep whose size is within 0.0001 of a full turn, with an
// unchanging section, counts as a closed ring and gets no end caps.
const double kFullTurnTolerance = 0.0001;

/* The most bend segments a view asks for, so that a nonsense sweep read from a file cannot
 * ask for an unbounded vertex list. */
const double kMostViewSegments = 32766.0;

} // namespace

AcGeVector3d Ov_RTorus::unitNormal() const {
    return mNormal.normal();
}

AcGeVector3d Ov_RTorus::unitStartAxis() const {
    // The start axis is projected into the plane normal to mNormal before it is made unit length,
    // so an axis that leans out of the bend plane still gives a radial direction in it.
    return mStartAxis.orthoProject(mNormal).normal();
}

AcGeVector3d Ov_RTorus::radialAt(double angle) const {
    // Angle 0 is the projected start axis, and positive angles turn it about the unit normal.
    return unitStartAxis().rotateBy(angle, unitNormal());
}

AcGePoint3d Ov_RTorus::getStartPoint() const {
    // For a centre at the origin, radius 10, start axis x, normal z and start angle 0, this is
    // (10,0,0). With a sweep of π/2 the end point is (0,10,0).
    return mCenter + radialAt(mStartAngle) * mRadius;
}

AcGePoint3d Ov_RTorus::getMidPoint() const {
    return mCenter + radialAt(mStartAngle + mSweep / 2.0) * mRadius;
}

AcGePoint3d Ov_RTorus::getEndPoint() const {
    return mCenter + radialAt(mStartAngle + mSweep) * mRadius;
}

AcGePoint3d Ov_RTorus::getOuterPoint() const {
    const AcGeVector3d n = unitNormal();
    // The outer point is where the two end tangents cross. For the quarter bend above, tangent y
    // at (10,0,0) and tangent -x at (0,10,0) meet at (10,10,0). When the tangents are parallel, as
    // at a half turn, or zero, the origin is returned.
    const AcGeVector3d startTangent = n.crossProduct(radialAt(mStartAngle));
    const AcGeVector3d endTangent = n.crossProduct(radialAt(mStartAngle + mSweep));
    AcGePoint3d outer;
    if (startTangent.isZeroLength() ||
        !AcGeLine3d(getStartPoint(), startTangent)
             .intersectWith(AcGeLine3d(getEndPoint(), endTangent), outer))
        return AcGePoint3d::kOrigin;
    return outer;
}

AcGePoint3d Ov_RTorus::getStartRadiusPt1() const {
    // The start point pushed outwards by half the start width, which is a point on the outer face
    // at the start.
    return getStartPoint() + radialAt(mStartAngle) * (mStartWidth / 2.0);
}

AcGePoint3d Ov_RTorus::getEndRadiusPt1() const {
    return getEndPoint() + radialAt(mStartAngle + mSweep) * (mEndWidth / 2.0);
}

int Ov_RTorus::getVertexList(AcGePoint3dArray& points, int stations) const {
    // Zero stations means the filed mMDensity. Fewer than one station gives an empty list and 0.
    const int m = stations == 0 ? mMDensity : stations;
    if (m < 1)
        return 0;
    double a0 = mStartAngle;
    // A negative start angle is moved up by one full turn: -π/2 becomes 3π/2.
    if (a0 < 0.0)
        a0 += kWholeTurn;
    const double a1 = a0 + mSweep;
    /* The stations run upwards from the lower angle, the sizes from that end's section. */
    const bool forward = a0 < a1;
    const double lower = forward ? a0 : a1;
    double w = forward ? mStartWidth : mEndWidth;
    double h = forward ? mStartHeight : mEndHeight;
    // The size changes by the same step at each station. Going forward with a start width of 10,
    // an end width of 6 and m = 4, dW is 1 and w runs 10, 9, 8, 7, 6.
    const double dW = (forward ? mStartWidth - mEndWidth : mEndWidth - mStartWidth) / m;
    const double dH = (forward ? mStartHeight - mEndHeight : mEndHeight - mStartHeight) / m;
    const double step = std::fabs(a1 - a0) / m;
    const AcGeVector3d n = unitNormal();
    const bool closed = (mDrawStyle & kOpenSection) == 0;
    for (int i = 0; i <= m; ++i) {
        const AcGeVector3d r = radialAt(lower + step * i);
        AcGePoint3d p = mCenter + r * mRadius;
        // With inner alignment the centre moves in by half the width lost, so the inner face stays
        // put. With w = 8 from a start width of 10, p moves in by 1, and the inner face stays at
        // mRadius - 5.
        if ((mDrawStyle & kAlignInner) != 0)
            p -= r * ((mStartWidth - w) / 2.0);
        else if ((mDrawStyle & kAlignOuter) != 0)
            p += r * ((mStartWidth - w) / 2.0);
        if ((mDrawStyle & kAlignBottom) != 0)
            p -= n * ((mStartHeight - h) / 2.0);
        else if ((mDrawStyle & kAlignTop) != 0)
            p += n * ((mStartHeight - h) / 2.0);
        // Each station adds its four corners in a fixed order, plus the first again when closed,
        // so a station has 5 points closed and 4 open. Later code picks corners by these offsets.
        const AcGeVector3d a = r * (w / 2.0), b = n * (h / 2.0);
        points.append(p + a + b);
        points.append(p + a - b);
        points.append(p - a - b);
        points.append(p - a + b);
        if (closed)
            points.append(p + a + b);
        w -= dW;
        h -= dH;
    }
    // The return value is the segment count; the list holds m + 1 stations.
    return m;
}

int Ov_RTorus::viewSegmentCount(const AcGiCommonDraw* draw) const {
    // This is the segment count of a full circle at the facet deviation, scaled by the share of a
    // turn the sweep covers, rounded up, capped, and then raised to an even number. A circle of 48
    // with a sweep of π/2 gives 12; a circle of 50 gives ceil(12.5) = 13, which becomes 14.
    const int circle = ov_Cust_getCircleSegmentCount(draw, mRadius, kAcGiMaxDevForFacet);
    const double wanted = std::ceil(circle * std::fabs(mSweep) / kWholeTurn);
    const int count = static_cast<int>(std::min(wanted, kMostViewSegments));
    return count % 2 != 0 ? count + 1 : count;
}

void Ov_RTorus::viewportDrawCenterLine(AcGiViewportDraw* mode) const {
    ov_Cust_drawEntityCenterArc(objectId(), mode, mCenter, mRadius, unitNormal(),
                                radialAt(mStartAngle), mSweep);
}

void Ov_RTorus::viewportDrawNonSilhItems(AcGiViewportDraw* mode) const {
    AcGePoint3dArray points;
    if (getVertexList(points, viewSegmentCount(mode)) == 0)
        return;
    const int perStation = pointsPerStation();
    // Five points per station means the corner is repeated, so the section is closed.
    const bool closed = perStation == 5;
    AcGiGeometry& geometry = mode->geometry();
    // A full ring with the same section at both ends has its end sections on top of each other, so
    // no caps are drawn.
    const bool fullTurn = std::fabs(std::fabs(mSweep) - kWholeTurn) < kFullTurnTolerance &&
                          mStartWidth == mEndWidth && mStartHeight == mEndHeight;
    if (!fullTurn) {
        // The start cap is the first station's points as they are, so it closes itself when the
        // section is closed.
        geometry.polyline(static_cast<Adesk::UInt32>(perStation), points.asArrayPtr());
        // The end cap is built from the last four points in reverse order. When the section is
        // closed these are the last station's corners ending on the repeated one, and the first
        // one is added again to close the loop.
        std::vector<AcGePoint3d> end(points.asArrayPtr() + points.length() - 4,
                                     points.asArrayPtr() + points.length());
        std::reverse(end.begin(), end.end());
        if (closed)
            end.push_back(end.front());
        geometry.polyline(static_cast<Adesk::UInt32>(end.size()), end.data());
    }
    // Each of the four corners gives one polyline along the bend, stepping a whole station at a
    // time. The repeated closing point at offset 4 is never used.
    for (int corner = 0; corner < 4; ++corner) {
        std::vector<AcGePoint3d> edge;
        for (int i = corner; i < points.length(); i += perStation)
            edge.push_back(points[i]);
        geometry.polyline(static_cast<Adesk::UInt32>(edge.size()), edge.data());
    }
}

/* The grid's rows are the stations and its columns the corners, both counted from the
 * vertex list itself, so that filed densities that disagree with it are never used to
 * address it. */
void Ov_RTorus::drawMesh(AcGiCommonDraw* mode, AcGiVisibility visibility, bool shell) const {
    // In wireframe mode the view's segment count is used; otherwise the filed density is.
    const int stations =
        (ov_CustomDrawMode_get() & OV_CUSTDRAW_WIREFRAME) != 0 ? viewSegmentCount(mode) : 0;
    AcGePoint3dArray points;
    const int segments = getVertexList(points, stations);
    if (segments == 0)
        return;
    // For m = 4 with a closed section there are 5 rows and 5 columns, with 4 edges per section.
    const int rows = segments + 1, columns = pointsPerStation(), sectionEdges = columns - 1;
    const int rowEdges = rows * sectionEdges;
    // The row edges come first, then the edges between stations: 5 × 4 + 4 × 5 = 40 for the
    // example. All of them start out visible, so the two end sections always show.
    std::vector<Adesk::UInt8> edges(static_cast<size_t>(rowEdges + (rows - 1) * columns),
                                    kAcGiVisible);
    std::vector<Adesk::GsMarker> markers(edges.size());
    // Each edge gets its own index as its marker.
    for (size_t i = 0; i < markers.size(); ++i)
        markers[i] = static_cast<Adesk::GsMarker>(i);
    /* Section edges between the end sections take the visibility; a shell shows only each
     * station's outer face edge that way and hides the others. */
    for (int row = 1; row + 1 < rows; ++row) {
        // Edge 0 joins the first two corners, which lie on the outer side of the radial direction.
        for (int c = 0; c < sectionEdges; ++c)
            edges[static_cast<size_t>(row * sectionEdges + c)] =
                static_cast<Adesk::UInt8>(!shell || c == 0 ? visibility : kAcGiInvisible);
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    edgeData.setSelectionMarkers(markers.data());
    mode->subEntityTraits().setSelectionMarker(1);
    // The silhouette shell draws its mesh while the guard object is alive, and returns before the
    // plain mesh call below.
    if (shell && visibility == kAcGiSilhouette) {
        OvCustSilhouettesOn silhouettes;
        mode->rawGeometry()->mesh(static_cast<Adesk::UInt32>(rows),
                                  static_cast<Adesk::UInt32>(columns), points.asArrayPtr(),
                                  &edgeData);
        return;
    }
    mode->rawGeometry()->mesh(static_cast<Adesk::UInt32>(rows), static_cast<Adesk::UInt32>(columns),
                              points.asArrayPtr(), &edgeData);
}

void Ov_RTorus::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    // The marker is set before the drawing is prepared, so it is in place for whatever the shared
    // helpers draw.
    mode->subEntityTraits().setSelectionMarker(1);
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regenType = mode->regenType();
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shadeMode = ov_Cust_getShadeMode(mode, &standard);
    const int word = ov_Cust_getViewportDrawMode(mode);
    // The dispatcher picks among the seven callbacks by the draw-mode word, regeneration type and
    // shade mode. The last one draws only in flat shading, and reports whether it drew.
    ov_Cust_drawBodyView(
        word, regenType, shadeMode,
        {[&] { drawMesh(mode, kAcGiVisible, false); }, [&] { viewportDrawCenterLine(mode); },
         [&] { viewportDrawNonSilhItems(mode); }, [&] { drawMesh(mode, kAcGiInvisible, true); },
         [&] { drawMesh(mode, kAcGiVisible, true); },
         [&] { drawMesh(mode, kAcGiSilhouette, true); },
         [&] {
             if (shadeMode != AcGsView::kFlatShaded)
                 return false;
             drawMesh(mode, kAcGiSilhouette, true);
             return true;
         }});
}

bool Ov_RTorus::worldDraw(AcGiWorldDraw* mode) {
    // World drawing is left to the shared viewport helper.
    return ov_Cust_worldDrawForViewport(this, mode);
}

void Ov_RTorus::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    // Proxy graphics are written only when the working database's setting is exactly 1, and then
    // as the full visible mesh.
    if (database != nullptr && database->saveproxygraphics() == 1)
        drawMesh(mode, kAcGiVisible, false);
}

Acad::ErrorStatus Ov_RTorus::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3dArray points;
    // The extents cover every section corner at the filed density. An empty vertex list reports
    // invalid extents.
    if (getVertexList(points, 0) == 0)
        return Acad::eInvalidExtents;
    const Acad::ErrorStatus status = extents.set(points[0], points[0]);
    for (int i = 1; i < points.length(); ++i)
        extents.addPoint(points[i]);
    return status;
}
