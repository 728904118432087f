/* dome_draw.cpp - Ov_Dome's drawing: what it draws for each viewport draw mode, regeneration
 * type and shade mode (centre line, rim circle and meridian profiles, mesh, shell), the other
 * forms of those drawings, and proxy graphics. */
#include <cmath>
#include <vector>

#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "cust_settings.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_cust_settings.h"
#include "ov_dome.h"
#include "cust_markers.h"

namespace {

/* Selection markers of the head's graphics. */

/* The flat head's fan from its rim ring to its centre ring, rims of count + 2 points. */
void appendFan(AcArray<Adesk::Int32>& faces, int count) {
    for (int i = 0; i <= count; ++i)
        ov_Cust_appendTriangleFace(faces, i, count + 2 + i, i + 1);
}

/* Draws the shell of the faces with every edge of the visibility and selection marker 2. */
void drawFaces(AcGiGeometry& geometry, AcGiSubEntityTraits& traits, const AcGePoint3dArray& points,
               const AcArray<Adesk::Int32>& faces, AcGiVisibility visibility) {
    // Each triangle takes four face-list entries (its vertex count, then three indices) and has
    // three edges, so a list of 20 entries gives 15 edge flags, all set to the one visibility.
    std::vector<Adesk::UInt8> edges(faces.length() / 4 * 3, static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    // The edge data holds only a pointer into edges, which stays alive until shell returns below.
    edgeData.setVisibility(edges.data());
    traits.setSelectionMarker(kBodyMarker);
    geometry.shell(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr(),
                   static_cast<Adesk::UInt32>(faces.length()), faces.asArrayPtr(), &edgeData);
}

} // namespace

// The shared helper does the world-draw part; by the host's protocol, returning false here asks
// for viewportDraw to follow.
bool Ov_Dome::worldDraw(AcGiWorldDraw* mode) {
    return ov_Cust_worldDrawForViewport(this, mode);
}

void Ov_Dome::drawRimCircle(AcGiGeometry& geometry, AcGiSubEntityTraits& traits) const {
    // The wire marker is what makes an End snap on the rim offer the four quadrant points instead
    // of the centre and apex.
    traits.setSelectionMarker(kWireMarker);
    geometry.circle(mCenterPoint, mRadius, mNormal);
}

/* In the head frame (world Y turned onto the normal, then moved to the centre point) the
 * profile lies in the frame's XY plane on its negative X side; each quarter turn about the
 * normal takes it to the next meridian. */
void Ov_Dome::drawProfiles(AcGiGeometry& geometry, AcGiSubEntityTraits& traits, bool four,
                           Adesk::GsMarker marker) const {
    // The rotation is multiplied on the right, so it acts first and turns world Y onto the normal;
    // the translation then moves the result to the centre point.
    AcGeMatrix3d frame = AcGeMatrix3d::translation(mCenterPoint - AcGePoint3d::kOrigin);
    frame *= AcGeVector3d::kYAxis.rotateTo(mNormal);
    const AcGeMatrix3d quarter =
        AcGeMatrix3d::rotation(ov_Cust_degToRad(90.0), mNormal, mCenterPoint);
    // Four meridians stand a quarter turn apart; two stand a half turn apart, on opposite sides of
    // the axis.
    const AcGeMatrix3d turn = four ? quarter : quarter * quarter;
    const int count = four ? 4 : 2;
    // Each arc below uses side as its plane normal and starts along axis; a positive sweep about
    // side carries the frame's Y toward its -X, so a 90 degree sweep goes from the apex to the
    // rim.
    AcGeVector3d side = AcGeVector3d::kZAxis, axis = AcGeVector3d::kYAxis;
    side.transformBy(frame);
    axis.transformBy(frame);
    const double thirty = ov_Cust_degToRad(30.0);
    // This direction lies 30 degrees from the axis toward -X, where the 30 degree crown arc ends.
    // The 60 degree knuckle arc starts here and ends on -X, at the rim.
    AcGeVector3d knuckleStart = AcGeVector3d(-std::sin(thirty), std::cos(thirty), 0.0);
    knuckleStart.transformBy(frame);
    // With marker 0, the profiles keep whatever marker was set last. After drawRimCircle they
    // carry the wire marker; after a shell they carry the body marker.
    auto mark = [&traits, marker]() {
        if (marker != 0)
            traits.setSelectionMarker(marker);
    };
    switch (mDomeType) {
    case kHemispherical:
        for (int i = 0; i < count; ++i) {
            mark();
            geometry.circularArc(mCenterPoint, mRadius, side, axis, ov_Cust_degToRad(90.0));
            // Only side needs turning here: axis lies along the turn axis and the centre is on it.
            side.transformBy(turn);
        }
        break;
    case kElliptical: {
        AcGePoint3dArray points;
        // The profile already lies on the frame's -X side, from apex to rim, so the frame alone
        // places the first meridian.
        getEllipticalProfileFromApex(points);
        for (int j = 0; j < points.length(); ++j)
            points[j].transformBy(frame);
        for (int i = 0; i < count; ++i) {
            mark();
            geometry.polyline(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr());
            for (int j = 0; j < points.length(); ++j)
                points[j].transformBy(turn);
        }
        break;
    }
    case kSemiElliptical: {
        AcGePoint3d crownCenter, knuckleCenter, lineStart, lineEnd;
        double crownRadius = 0.0;
        getSemiEllipDomeArcParams(crownCenter, knuckleCenter, lineStart, lineEnd, crownRadius);
        // The knuckle radius comes from the same lineEnd.x - lineStart.x difference that the
        // vertex list uses for its knuckle arc.
        const double knuckleRadius = lineEnd.x - lineStart.x;
        // Both centres are given in the profile plane. They are placed once and then turned with
        // each meridian, together with side, knuckleStart and axis.
        crownCenter.transformBy(frame);
        knuckleCenter.transformBy(frame);
        for (int i = 0; i < count; ++i) {
            mark();
            geometry.circularArc(crownCenter, crownRadius, side, axis, thirty);
            mark();
            geometry.circularArc(knuckleCenter, knuckleRadius, side, knuckleStart, 2.0 * thirty);
            side.transformBy(turn);
            knuckleStart.transformBy(turn);
            axis.transformBy(turn);
            crownCenter.transformBy(turn);
            knuckleCenter.transformBy(turn);
        }
        break;
    }
    default:
        break;
    }
}

void Ov_Dome::drawNonSilhItems(AcGiCommonDraw* mode) const {
    // The one-argument form always draws four meridians.
    drawNonSilhItems(mode, true);
}

void Ov_Dome::drawNonSilhItems(AcGiCommonDraw* mode, bool four) const {
    // Marker 0 leaves each profile on the current selection marker. rawGeometry serves because a
    // common draw has no geometry() of its own.
    drawProfiles(*mode->rawGeometry(), mode->subEntityTraits(), four, 0);
}

void Ov_Dome::worldDrawNonSilhItems(AcGiWorldDraw* mode) const {
    drawRimCircle(mode->geometry(), mode->subEntityTraits());
    drawProfiles(mode->geometry(), mode->subEntityTraits(), true, 0);
}

void Ov_Dome::viewportDrawWireFrame(AcGiViewportDraw* mode) const {
    drawRimCircle(mode->geometry(), mode->subEntityTraits());
    // Unlike the world form, every profile here gets the wire marker, so End snaps on a profile
    // also offer the quadrants.
    drawProfiles(mode->geometry(), mode->subEntityTraits(), true, kWireMarker);
}

/* Seen from the side with the ortho isolines bit set, the head shows its outline in the
 * plane through the centre normal to the view: the profile on both sides of the axis, which
 * meet the base circle where that plane cuts it, at the centre +- radius * (axis x view). */
void Ov_Dome::viewportDrawNonSilhItems(AcGiViewportDraw* mode) const {
    const AcGeVector3d view = ov_Cust_getGsViewDirection(mode);
    const AcGeVector3d axis = mNormal.normal(AcGeContext::gTol);
    // Any view not square to the axis, a nonzero showOrthoIsolines(), or a zero normal falls back
    // to the four meridian profiles.
    if (!mNormal.isPerpendicularTo(view, AcGeContext::gTol) || showOrthoIsolines() != 0 ||
        axis.isZeroLength()) {
        drawProfiles(mode->geometry(), mode->subEntityTraits(), true, 0);
        return;
    }
    AcGiViewportGeometry& geometry = mode->geometry();
    /* Across the view: d x across is the axis, so arcs swept from across about d rise. */
    const AcGeVector3d across = axis.crossProduct(view).normal();
    switch (mDomeType) {
    case kHemispherical:
        // One 180 degree arc from across to -across covers both sides of a hemisphere's outline at
        // once.
        geometry.circularArc(mCenterPoint, mRadius, view, across, ov_Cust_degToRad(180.0));
        break;
    case kElliptical: {
        AcGePoint3dArray points;
        getEllipticalProfileFromApex(points);
        /* Profile x runs along -across, profile y along the axis. */
        AcGeMatrix3d place;
        // The profile's rim point (-r, 0) lands at centre + r * across and its apex (0, h) at
        // centre + h * axis. The half turn below then gives the other side.
        place.setCoordSystem(mCenterPoint, -across, axis, view);
        for (int j = 0; j < points.length(); ++j)
            points[j].transformBy(place);
        const AcGeMatrix3d half =
            AcGeMatrix3d::rotation(ov_Cust_degToRad(180.0), axis, mCenterPoint);
        for (int i = 0; i < 2; ++i) {
            geometry.polyline(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr());
            for (int j = 0; j < points.length(); ++j)
                points[j].transformBy(half);
        }
        break;
    }
    case kSemiElliptical: {
        AcGePoint3d crownCenter, knuckleCenter, lineStart, lineEnd;
        double crownRadius = 0.0;
        getSemiEllipDomeArcParams(crownCenter, knuckleCenter, lineStart, lineEnd, crownRadius);
        const double thirty = ov_Cust_degToRad(30.0);
        // Flipping the arc normal mirrors the sweep. With view the arcs run toward -across, with
        // -view toward +across. Only the crown centre's y is used, which puts that centre on the
        // axis.
        for (const AcGeVector3d& normal : {view, -view}) {
            const AcGeVector3d outward = axis.crossProduct(normal); // profile +x
            const AcGeVector3d knuckleStart = outward * -std::sin(thirty) + axis * std::cos(thirty);
            geometry.circularArc(mCenterPoint + axis * crownCenter.y, crownRadius, normal, axis,
                                 thirty);
            geometry.circularArc(mCenterPoint + outward * knuckleCenter.x, lineEnd.x - lineStart.x,
                                 normal, knuckleStart, 2.0 * thirty);
        }
        break;
    }
    default:
        break;
    }
}

void Ov_Dome::drawCenterLine(AcGiViewportDraw* mode) const {
    // The viewport form passes the object id to its helper. The world and common forms below draw
    // the same centre-to-apex line without it.
    ov_Cust_drawEntityCenterLine(objectId(), mode, mCenterPoint, getDomeApexPt());
}

void Ov_Dome::worldDrawCenterLine(AcGiWorldDraw* mode) const {
    ov_Cust_drawCenterLine(mode, mCenterPoint, getDomeApexPt());
}

void Ov_Dome::drawCenterLine(AcGiCommonDraw* mode) const {
    ov_Cust_drawCenterLine(mode, mCenterPoint, getDomeApexPt());
}

/* Rows of the mesh are the swept profiles (for the flat head its two rings); its size comes
 * from the vertex list actually built, so a head without one draws nothing. */
void Ov_Dome::drawMesh(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                       const AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    AcGePoint3dArray points;
    int steps = mMDensity;
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_WIREFRAME) != 0) {
        // In the wireframe custom mode the meridian count follows the viewport's circle segment
        // count for this radius. Otherwise the stored mMDensity is used, which
        // getVertexList(points, 0) also reads.
        steps = ov_Cust_getCircleSegmentCount(mode, mRadius, kAcGiMaxDevForFacet);
        getVertexList(points, steps);
    } else {
        getVertexList(points, 0);
    }
    // Example: steps 16 and mNDensity 8 give 17 rows of 9 points, 153 in all. A flat head with
    // steps 16 gives 2 rows of 18 points, 36 = 2 * 16 + 4.
    long rows = steps + 1L, columns = mNDensity + 1L;
    if (mDomeType == kFlat) {
        rows = 2;
        columns = steps + 2L;
    }
    // A list whose size does not match the grid would make mesh read past the points, so it is
    // dropped.
    if (points.isEmpty() || rows * columns != points.length())
        return;
    // A rows by columns grid has rows * (columns - 1) edges along its rows and (rows - 1) *
    // columns across them. For 17 by 9 that is 136 + 144 = 280 flags.
    std::vector<Adesk::UInt8> edges(rows * (columns - 1) + (rows - 1) * columns,
                                    static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    traits.setSelectionMarker(kBodyMarker);
    geometry.mesh(static_cast<Adesk::UInt32>(rows), static_cast<Adesk::UInt32>(columns),
                  points.asArrayPtr(), &edgeData);
}

void Ov_Dome::viewportDrawMesh(AcGiViewportDraw* mode, AcGiVisibility visibility) const {
    drawMesh(mode->geometry(), mode->subEntityTraits(), mode, visibility);
}

void Ov_Dome::worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) const {
    drawMesh(mode->geometry(), mode->subEntityTraits(), mode, visibility);
}

/* Each strip between two swept profiles has two triangles per profile segment but one in
 * the segment that ends at the apex, where the second would have no area. */
void Ov_Dome::drawShellInto(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                            const AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    int steps = ov_Cust_getCircleSegmentCount(mode, mRadius, kAcGiMaxDevForFacet);
    // An odd segment count is rounded up, so 7 becomes 8 and 8 stays 8.
    steps += steps % 2;
    AcGePoint3dArray points;
    getVertexList(points, steps);
    AcArray<Adesk::Int32> faces;
    if (mDomeType == kFlat) {
        // A flat head's list is its two rings of steps + 2 points each.
        if (points.length() != 2 * steps + 4)
            return;
        appendFan(faces, steps);
    } else {
        const int n = mNDensity, columns = n + 1;
        // Row r holds meridian r at indices r * columns up to r * columns + n. The last row
        // repeats the first, which closes the seam.
        if (points.isEmpty() || points.length() != (steps + 1) * columns)
            return;
        for (int r = 0; r < steps; ++r) {
            for (int k = 0; k < n; ++k) {
                // Example with n = 3, columns = 4: p = 0, q = 4 gives (0, 1, 4) and (4, 5, 1). At
                // k = 2 only (2, 3, 6) is added, so each strip has 2n - 1 triangles.
                const int p = r * columns + k, q = p + columns;
                ov_Cust_appendTriangleFace(faces, p, p + 1, q);
                if (k < n - 1)
                    ov_Cust_appendTriangleFace(faces, q, q + 1, p + 1);
            }
        }
    }
    drawFaces(geometry, traits, points, faces, visibility);
}

void Ov_Dome::getStripFaces(int steps, AcArray<Adesk::Int32>& faces) const {
    if (mDomeType == kFlat) {
        appendFan(faces, steps);
        return;
    }
    const int columns = mNDensity + 1;
    for (int r = 0; r < steps; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const int p = r * columns + c, q = p + columns;
            // This adds two triangles in every segment, the apex segment included, wound (p, q, p
            // + 1) rather than in the shell's (p, p + 1, q) order.
            ov_Cust_appendTriangleFace(faces, p, q, p + 1);
            ov_Cust_appendTriangleFace(faces, q, q + 1, p + 1);
        }
    }
}

void Ov_Dome::drawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    drawShellInto(*mode->rawGeometry(), mode->subEntityTraits(), mode, visibility);
}

void Ov_Dome::worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility) const {
    drawShellInto(mode->geometry(), mode->subEntityTraits(), mode, visibility);
}

void Ov_Dome::viewportDrawShell(AcGiViewportDraw* mode) const {
    // The segment count here comes from the circle helper unrounded, and the same count sizes both
    // the list check and the strip faces.
    const int steps = ov_Cust_getCircleSegmentCountForCircle(mode, mRadius);
    AcGePoint3dArray points;
    getVertexList(points, steps);
    // The test is the same whole-list check as in the shell, made before any face is built.
    const bool whole = mDomeType == kFlat
                           ? points.length() == 2 * steps + 4
                           : !points.isEmpty() && points.length() == (steps + 1) * (mNDensity + 1);
    if (!whole)
        return;
    AcArray<Adesk::Int32> faces;
    getStripFaces(steps, faces);
    OvCustSilhouettesOn silhouettes;
    // The guard lives until the end of the scope, so it covers this shell, whose edges are all
    // drawn as silhouettes.
    drawFaces(mode->geometry(), mode->subEntityTraits(), points, faces, kAcGiSilhouette);
}

void Ov_Dome::viewportDraw(AcGiViewportDraw* mode) {
    // When preparation fails, nothing at all is drawn.
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regenType = mode->regenType();
    const int shade = ov_Cust_getShadeMode(mode, nullptr);
    const int word = ov_Cust_getViewportDrawMode(mode);
    AcGiViewportGeometry& geometry = mode->geometry();
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    // ov_Cust_drawBodyView chooses among these seven callbacks by the mode word, the regen type
    // and the shade mode. Only the last one reports back whether it drew.
    ov_Cust_drawBodyView(word, regenType, shade,
                         {[&] { viewportDrawMesh(mode, kAcGiVisible); },
                          [&] { drawCenterLine(mode); },
                          [&] {
                              drawRimCircle(geometry, traits);
                              drawNonSilhItems(mode);
                          },
                          [&] {
                              // Order matters for markers. The shell sets the body marker, the
                              // profiles (marker 0) inherit it, and only then does the rim take
                              // the wire marker.
                              drawShell(mode, kAcGiInvisible);
                              drawNonSilhItems(mode);
                              drawRimCircle(geometry, traits);
                          },
                          [&] { viewportDrawMesh(mode, kAcGiVisible); },
                          [&] {
                              if (shade == AcGsView::k2DOptimized)
                                  drawShell(mode, kAcGiSilhouette);
                          },
                          [&] {
                              if (shade != AcGsView::kFlatShaded)
                                  return false;
                              // A flat head in flat shaded mode shows only its rim circle; every
                              // other type shows its shell with silhouette edges.
                              if (mDomeType == kFlat) {
                                  drawRimCircle(geometry, traits);
                              } else {
                                  OvCustSilhouettesOn silhouettes;
                                  drawShell(mode, kAcGiSilhouette);
                              }
                              return true;
                          }});
}

void Ov_Dome::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // Proxy graphics are written only when the setting asks for them. They use the mesh, with
    // visible edges.
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}
