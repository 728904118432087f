/* sphere_draw.cpp - Ov_Sphere's drawing: the two vertex lists and the triangle faces on which
 * its meshes and shells rest, the world drawing (section drawing, cached graphics), the
 * viewport drawing by drawStyle bits, regeneration type, shade mode and viewport draw mode,
 * the view-facing markers (filled or hatched disc, crossed circle, starburst), the
 * wireframe and the centre line. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "AcGeCircArc3d.h"
#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_hatch.h"
#include "db_line.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_cust_settings.h"
#include "ov_sphere.h"
#include "cust_angles.h"
#include "cust_markers.h"

namespace {

// Shared selection marker set before each wireframe circle, so every one of them picks as the same
// sub-entity.
const Adesk::GsMarker kWireFrameMarker = 3;

/* The counts the vertex lists are held within. */
const int kMinListCount = 4;
// Upper bound for vertexListCount, meridianCount and segmentCount alike.
const int kMaxCount = 128;
// Lower bounds for the meridian-list mesh: 3 meridians of at least 2 segments.
const int kMinMeridians = 3;
const int kMinSegments = 2;

/* The module's pi for the half circles of the meridian list. */
const double kCos45 = std::cos(ov_Cust_degToRad(45.0));
// Used with kCos45 for the latitude circles: for radius 10, their centres lie about 7.07 along the
// axis and their radius is about 7.07.
const double kSin45 = std::sin(ov_Cust_degToRad(45.0));

/* The starburst's outline in units of its scale, in the view plane. */
const double kStarburst[24][2] = {
    {-0.4103, 0.5362},  {-0.2802, 1.03},    {0.028, 0.6075},    {0.5305, 1.3849},
    {0.4642, 0.6303},   {1.0084, 0.744},    {0.7953, 0.3803},   {1.3825, 0.2804},
    {0.9117, -0.0085},  {1.4515, -0.3718},  {0.7978, -0.3443},  {0.9863, -1.0316},
    {0.4446, -0.5619},  {0.3462, -1.1905},  {0.0064, -0.6382},  {-0.2768, -1.4883},
    {-0.3877, -0.6915}, {-0.7663, -0.9396}, {-0.6507, -0.4664}, {-1.4, -0.5502},
    {-0.8935, -0.1631}, {-1.3475, 0.2242},  {-0.7987, 0.3394},  {-1.4119, 1.0831}};

/* The view's right, up and toward-the-viewer directions in model coordinates. */
void getViewAxes(AcGiViewportDraw* mode, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) {
    // Unit eye axes carried into model space; as vectors, they take only the rotation part of the
    // matrix.
    AcGeMatrix3d eyeToModel;
    mode->viewport().getEyeToModelTransform(eyeToModel);
    x = AcGeVector3d::kXAxis;
    y = AcGeVector3d::kYAxis;
    z = AcGeVector3d::kZAxis;
    x.transformBy(eyeToModel);
    y.transformBy(eyeToModel);
    z.transformBy(eyeToModel);
}

/* The width and height of the viewport in display coordinates. */
AcGeVector2d viewportSize(AcGiViewportDraw* mode) {
    AcGePoint2d lowerLeft, upperRight;
    mode->viewport().getViewportDcCorners(lowerLeft, upperRight);
    return upperRight - lowerLeft;
}

// The scale is the radius, or with the view-relative bit the larger of a tenth of the viewport's
// width and height in display units: 800 by 600 gives 80.
void viewportDrawStarburst(AcGiViewportDraw* mode, bool viewRelative, const AcGePoint3d& center,
                           double radius) {
    double scale = radius;
    if (viewRelative) {
        const AcGeVector2d size = viewportSize(mode);
        scale = std::max(size.x / 10.0, size.y / 10.0);
    }
    AcGeMatrix3d eyeToModel;
    mode->viewport().getEyeToModelTransform(eyeToModel);
    // Scale first, then the eye-to-model rotation so the star faces the viewer; the translation is
    // then overwritten with the centre, dropping the eye transform's own.
    AcGeMatrix3d placement = AcGeMatrix3d::scaling(scale) * eyeToModel;
    placement.setTranslation(center - AcGePoint3d::kOrigin);
    AcGePoint3d points[24];
    for (int i = 0; i < 24; ++i)
        points[i] = AcGePoint3d(kStarburst[i][0], kStarburst[i][1], 0.0).transformBy(placement);
    // No fill while dragging; the fill is reset to never afterwards so that later geometry is not
    // filled.
    if (!mode->isDragging())
        mode->subEntityTraits().setFillType(kAcGiFillAlways);
    mode->geometry().polygon(24, points);
    mode->subEntityTraits().setFillType(kAcGiFillNever);
}

void viewportDrawCrossedCircle(AcGiViewportDraw* mode, const AcGePoint3d& center, double radius) {
    AcGeVector3d x, y, z;
    getViewAxes(mode, x, y, z);
    // Each diagonal spans 2.5 times the radius: for radius 2, 5 units.
    const double halfLength = 1.25 * radius;
    // Iterated by value so that rotating a direction leaves x and y unchanged.
    for (AcGeVector3d direction : {x, y}) {
        direction.rotateBy(ov_Cust_degToRad(45.0), z);
        const AcGePoint3d cross[2] = {center + direction * halfLength,
                                      center - direction * halfLength};
        mode->geometry().polyline(2, cross);
    }
    mode->geometry().circle(center, radius, z);
}

/* The disc of a hidden-line drawing: host hatch lines of the "LINE" pattern across the
 * circle, then its outline. */
void viewportDrawHatchedCircle(AcGiViewportDraw* mode, const AcGePoint3d& center, double radius) {
    AcGeVector3d x, y, z;
    getViewAxes(mode, x, y, z);
    // The segment count is taken for a unit radius; the pattern scale is 2 times the hatch factor
    // divided by it, so a factor of 1 and 64 segments give 0.03125.
    const int count = ov_Cust_getCircleSegmentCount(mode, 1.0, kAcGiMaxDevForFacet);
    // A local hatch that is never added to a database, used only to produce hatch lines.
    AcDbHatch hatch;
    hatch.setPatternScale(2.0 * ov_CustomDrawMode_getSphereAsFilledCircHatchFactor() / count);
    hatch.setPattern(AcDbHatch::kPreDefined, _T("LINE"));
    hatch.setHatchStyle(AcDbHatch::kNormal);
    hatch.setElevation(0.0);
    // The loop is built at the origin in the XY plane; the hatch is evaluated there, then given
    // the view normal and moved to the centre before it is exploded.
    AcGeCircArc3d outline(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, radius,
                          0.0, ov_Cust_degToRad(360.0));
    AcGeVoidPointerArray edges;
    edges.append(&outline);
    AcGeIntArray edgeTypes;
    edgeTypes.append(AcDbHatch::kCirArc);
    hatch.appendLoop(AcDbHatch::kExternal, edges, edgeTypes);
    hatch.evaluateHatch(false);
    hatch.setNormal(z);
    hatch.transformBy(AcGeMatrix3d::translation(center - AcGePoint3d::kOrigin));
    AcDbVoidPtrArray pieces;
    hatch.explode(pieces);
    // The exploded pieces belong to this function: only lines are drawn, but every piece is
    // deleted.
    for (int i = 0; i < pieces.length(); ++i) {
        auto* entity = static_cast<AcDbEntity*>(pieces[i]);
        if (const AcDbLine* line = AcDbLine::cast(entity)) {
            const AcGePoint3d segment[2] = {line->startPoint(), line->endPoint()};
            mode->rawGeometry()->polyline(2, segment);
        }
        delete entity;
    }
    /* The outline starts along the view's x axis: world x would lie along the normal, and
     * leave no outline, in a view along it. */
    mode->geometry().circularArc(center, radius, z, x, ov_Cust_degToRad(360.0), kAcGiArcSimple);
}

/* The view-facing disc: the sphere's radius, or with the view-relative bit and a relative
 * size above 0 that share of half the viewport's smaller side. */
void viewportDrawFilledDisc(AcGiViewportDraw* mode, bool viewRelative, const AcGePoint3d& center,
                            double radius) {
    AcGeVector3d x, y, z;
    getViewAxes(mode, x, y, z);
    mode->subEntityTraits().setFillType(kAcGiFillAlways);
    // A percent of 0 or less keeps the sphere's radius, which also keeps 100 / percent from
    // dividing by zero.
    const double percent = ov_Cust_getSphereRelativeSizePercent();
    if (viewRelative && percent > 0.0) {
        const AcGeVector2d size = viewportSize(mode);
        // For an 800 by 600 viewport at 10 percent: 600 / 2 / 10 = 30.
        radius = std::min(size.x, size.y) / 2.0 / (100.0 / percent);
    }
    // A full 360-degree sector fills the whole disc.
    mode->geometry().circularArc(center, radius, z, x, 2.0 * ov_Cust_degToRad(180.0),
                                 kAcGiArcSector);
}

} // namespace

int Ov_Sphere::vertexListCount(int n) {
    // Odd counts round up to even, then the result is clamped to 4..128: 7 gives 8, 1 gives 4, -3
    // gives 4, and 129 gives 128.
    const int even = n % 2 != 0 ? n + 1 : n;
    return std::min(std::max(even, kMinListCount), kMaxCount);
}

/* A half circle from (0, r, 0) over (-r, 0, 0) to (0, -r, 0) is turned about the y axis for
 * each meridian, then placed: the y axis onto z, z onto the axis, the origin onto the
 * centre. */
int Ov_Sphere::getSphereVertexList(AcGePoint3dArray* out, int n) const {
    const int count = vertexListCount(n);
    // Profile points from 90 to 270 degrees: a count of 4 gives steps of 45 degrees and 5 points.
    const int points = count + 1;
    std::vector<AcGePoint3d> profile;
    const double start = ov_Cust_degToRad(90.0), end = ov_Cust_degToRad(270.0);
    const double step = (end - start) / (points - 1);
    double angle = start;
    for (int i = 0; i < points; ++i, angle += step)
        profile.emplace_back(mRadius * std::cos(angle), mRadius * std::sin(angle), 0.0);
    AcGeMatrix3d placement = AcGeMatrix3d::translation(mCenter - AcGePoint3d::kOrigin);
    // The normal's rotation is skipped for exactly world Z or a zero normal, leaving only the step
    // that puts y onto z.
    if (mNormal != AcGeVector3d::kZAxis && !mNormal.isZeroLength())
        placement *= AcGeMatrix3d::planeToWorld(mNormal.normal());
    placement *= AcGeMatrix3d::planeToWorld(AcGeVector3d(0.0, -1.0, 0.0));
    out->setLogicalLength(0);
    const double turn = ov_Cust_degToRad(360.0) / count;
    double phi = 0.0;
    // The count + 1 meridians repeat meridian 0 at an exact angle of 0 rather than the summed phi,
    // closing the seam without rounding drift. That gives (count+1)² points, for example 25 for 4,
    // matching mesh(count + 1, count + 1).
    for (int j = 0; j <= count; ++j, phi += turn) {
        const double meridian = j < count ? phi : 0.0;
        for (const AcGePoint3d& point : profile) {
            AcGePoint3d turned = point;
            turned.rotateBy(meridian, AcGeVector3d::kYAxis);
            out->append(turned.transformBy(placement));
        }
    }
    // Always returns 0.
    return 0;
}

int Ov_Sphere::meridianCount(int m) {
    return std::min(std::max(m, kMinMeridians), kMaxCount);
}

int Ov_Sphere::segmentCount(int n) {
    return std::min(std::max(n, kMinSegments), kMaxCount);
}

int Ov_Sphere::getSphereVertexList(short m, short n, AcGePoint3dArray& out) const {
    const int meridians = meridianCount(m);
    const int segments = segmentCount(n);
    const AcGeVector3d unit = axis();
    // The arc's plane contains the axis: it starts at the pole along the axis and sweeps pi to the
    // opposite pole.
    AcGeCircArc3d half(mCenter, unit.perpVector(), unit, mRadius, 0.0, kPi);
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(2.0 * kPi / meridians, unit, mCenter);
    out.setLogicalLength(0);
    // The result is meridians × (segments + 1) points with no repeated seam meridian: m 5 and n 3
    // give 20.
    for (int k = 0; k < meridians; ++k) {
        AcGePoint3dArray samples;
        // Both poles are included among the samples.
        half.getSamplePoints(segments + 1, samples);
        out.append(samples);
        half.transformBy(turn);
    }
    return 0;
}

// Two triangles per grid quad, each written as the count 3 followed by three indices, into a grid
// of c + 1 points per row. For c 4, s 1 and k 2: b is 7, giving the triangles (7,12,8) and
// (12,13,8). The highest index is (c+1)²-1, and there are 2c² triangles in all.
void Ov_Sphere::getSphereFaceList(int c, AcArray<Adesk::Int32>& faces) {
    faces.setLogicalLength(0);
    for (int s = 0; s < c; ++s) {
        for (int k = 0; k < c; ++k) {
            const int b = s * (c + 1) + k;
            for (int index : {3, b, b + c + 1, b + 1, 3, b + c + 1, b + c + 2, b + 1})
                faces.append(index);
        }
    }
}

void Ov_Sphere::drawWireFrameCircles(AcGiGeometry& geometry, AcGiSubEntityTraits& traits) const {
    // Maps world Z onto the normal, so x, y and z give three orthogonal great circles.
    const AcGeMatrix3d rotation = AcGeVector3d::kZAxis.rotateTo(mNormal);
    const AcGeVector3d x = rotation * AcGeVector3d::kXAxis;
    const AcGeVector3d y = rotation * AcGeVector3d::kYAxis;
    const AcGeVector3d z = rotation * AcGeVector3d::kZAxis;
    const AcGeVector3d d = z.normal() * (mRadius * kSin45);
    for (const AcGeVector3d& normal : {x, y, z}) {
        traits.setSelectionMarker(kWireFrameMarker);
        geometry.circle(mCenter, mRadius, normal);
    }
    traits.setSelectionMarker(kWireFrameMarker);
    geometry.circle(mCenter + d, mRadius * kCos45, d);
    traits.setSelectionMarker(kWireFrameMarker);
    geometry.circle(mCenter - d, mRadius * kCos45, d);
}

void Ov_Sphere::worldDrawWireFrame(AcGiWorldDraw* mode) const {
    drawWireFrameCircles(mode->geometry(), mode->subEntityTraits());
}

void Ov_Sphere::viewportDrawWireFrame(AcGiViewportDraw* mode) const {
    // With silhouettes on, the view-facing outline is added ahead of the six fixed circles.
    if (ov_Cust_isSilhouetteEnabled()) {
        AcGeVector3d x, y, z;
        getViewAxes(mode, x, y, z);
        mode->subEntityTraits().setSelectionMarker(kWireFrameMarker);
        mode->geometry().circle(mCenter, mRadius, z);
    }
    drawWireFrameCircles(mode->geometry(), mode->subEntityTraits());
}

void Ov_Sphere::drawCenterLine(AcGiCommonDraw* mode) const {
    const AcGeVector3d v = mNormal.normal() * mRadius;
    // Centre line from pole to pole, tied to this entity's object id.
    ov_Cust_drawEntityCenterLine(objectId(), mode, mCenter + v, mCenter - v);
}

void Ov_Sphere::worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) const {
    // Density from mNDensity, or in wireframe mode from the deviation-based segment count; clamped
    // either way.
    int count = mNDensity;
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_WIREFRAME) != 0)
        count = ov_Cust_getCircleSegmentCount(mode, mRadius, kAcGiMaxDevForFacet);
    count = vertexListCount(count);
    AcGePoint3dArray points;
    getSphereVertexList(&points, count);
    // One flag per grid edge: (count + 1) rows of count edges in each of two directions, so 40 for
    // a count of 4.
    std::vector<Adesk::UInt8> edges(2 * count * (count + 1), static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    mode->geometry().mesh(count + 1, count + 1, points.asArrayPtr(), &edgeData);
}

void Ov_Sphere::viewportDrawMesh(AcGiViewportDraw* mode, int shadeMode, int viewportWord) const {
    const int count = vertexListCount(mNDensity);
    AcGePoint3dArray points;
    getSphereVertexList(&points, count);
    // Modes other than flat shading draw the mesh without edge data.
    if (shadeMode != AcGsView::kFlatShaded) {
        mode->subEntityTraits().setSelectionMarker(kBodyMarker);
        mode->geometry().mesh(count + 1, count + 1, points.asArrayPtr());
        return;
    }
    const AcGiVisibility visibility =
        (viewportWord & OV_CUSTDRAW_WIREFRAME) != 0 ? kAcGiSilhouette : kAcGiVisible;
    std::vector<Adesk::UInt8> edges(2 * count * (count + 1), static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    // Kept alive to the end of the function so that it spans the mesh call.
    const OvCustSilhouettesOn silhouettes;
    mode->geometry().mesh(count + 1, count + 1, points.asArrayPtr(), &edgeData);
}

void Ov_Sphere::commonDrawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    const int count =
        vertexListCount(ov_Cust_getCircleSegmentCount(mode, mRadius, kAcGiMaxDevForFacet));
    AcGePoint3dArray points;
    getSphereVertexList(&points, count);
    AcArray<Adesk::Int32> faces;
    getSphereFaceList(count, faces);
    // Three edges for each of the 2 × count² triangles.
    std::vector<Adesk::UInt8> edges(6 * count * count, static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    mode->rawGeometry()->shell(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr(),
                               static_cast<Adesk::UInt32>(faces.length()), faces.asArrayPtr(),
                               &edgeData);
}

bool Ov_Sphere::worldDraw(AcGiWorldDraw* mode) {
    // While a section command runs, the cached section solid is drawn instead.
    if (ov_Cust_isSectionCommandActive())
        return worldDrawADT(mode) != 0;
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    // Returning false hands drawing to viewportDraw; the body below is only cached when graphics
    // caching is on.
    if (ov_Cust_getCachingGraphicsFlag() == 0)
        return false;
    // Only when no ignore bit is set: an invisible-edged mesh under the wireframe circles.
    if ((mDrawStyle & (kIgnoreShade | kIgnoreHide | kIgnoreRender)) == 0) {
        worldDrawMesh(mode, kAcGiInvisible);
        worldDrawWireFrame(mode);
    }
    return true;
}

void Ov_Sphere::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regenType = mode->regenType();
    const int shadeMode = ov_Cust_getShadeMode(mode, nullptr);
    const int word = ov_Cust_getViewportDrawMode(mode);
    // The first matching style draws and returns. Starburst combined with ignore-hide falls
    // through to the filled, crossed and body checks.
    if ((mDrawStyle & kStarburst) != 0 && (mDrawStyle & kIgnoreHide) == 0) {
        viewportDrawStarburst(mode, (mDrawStyle & kViewRelative) != 0, mCenter, mRadius);
        return;
    }
    if ((mDrawStyle & kAsFilledCircle) != 0) {
        if (regenType == kAcGiHideOrShadeCommand)
            viewportDrawHatchedCircle(mode, mCenter, mRadius);
        else
            viewportDrawFilledDisc(mode, (mDrawStyle & kViewRelative) != 0, mCenter, mRadius);
        return;
    }
    if ((mDrawStyle & kCrossedCircle) != 0) {
        viewportDrawCrossedCircle(mode, mCenter, mRadius);
        return;
    }
    ov_Cust_drawBodyView(word, regenType, shadeMode,
                         {[&] { viewportDrawMesh(mode, shadeMode, word); },
                          [&] { drawCenterLine(mode); }, [&] { viewportDrawWireFrame(mode); },
                          [&] {
                              commonDrawShell(mode, kAcGiInvisible);
                              viewportDrawWireFrame(mode);
                          },
                          [&] { viewportDrawMesh(mode, shadeMode, word); }, [] {},
                          [&] {
                              if (shadeMode == AcGsView::kFlatShaded)
                                  viewportDrawMesh(mode, shadeMode, word);
                              return false;
                          }});
}

void Ov_Sphere::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // Proxy graphics get the mesh with visible edges, and only when proxy graphics are saved.
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}

void Ov_Sphere::getDrawables() {
    /* Walls a thousandth of the radius thick, so that a section cuts a wall, not a disc. */
    ov_Cust_cacheSectionSolid(mDrawables, asAcDb3dSolid(), -0.001 * mRadius);
}

int Ov_Sphere::worldDrawADT(AcGiWorldDraw* mode) {
    // Always 1, so worldDraw returns true on the section path.
    getDrawables();
    ov_Cust_drawCachedDrawables(mode, mDrawables);
    return 1;
}
