/* cylinder_draw.cpp - how Ov_Cylinder draws itself: the world drawing (the orbit's cached
 * graphics, the section variant, the proxy shell, proxy graphics), the viewport drawing that cuts a
 * broken pipe into pieces and draws each by the viewport's draw-mode word, regeneration type and
 * render mode, the centre lines, the rims and curved break symbols, the outline lines and the half
 * shells of hidden-line and render drawings. */
#include <cmath>
#include <vector>

#include "AcGeCircArc3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "cylinder_values.h"
#include "db_database.h"
#include "db_line.h"
#include "gi_geometry.h"
#include "gi_viewport.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "rx_host.h"
#include "cust_angles.h"

namespace {

/* The break parameters of the record with 0.0 in front and 1.0 behind: the pairs are the
 * visible pieces. */
AcArray<double> pieceParameters(const AcArray<double>& breaks) {
    // Breaks {0.3, 0.6} give {0, 0.3, 0.6, 1}. Callers step through the list by two, so they draw
    // 0 to 0.3 and 0.6 to 1 and leave the gap from 0.3 to 0.6 empty. No breaks give {0, 1}, one
    // piece for the whole pipe. The pieces follow the axis in order only when the breaks ascend
    // within 0..1.
    AcArray<double> params;
    params.append(0.0);
    params.append(breaks);
    params.append(1.0);
    return params;
}

AcGeMatrix3d worldToModel(AcGiViewportDraw* draw) {
    // The view direction is found in world coordinates; this matrix carries it into the entity's
    // model coordinates, where the axis and rim points are compared with it.
    AcGeMatrix3d transform;
    draw->rawGeometry()->getWorldToModelTransform(transform);
    return transform;
}

} // namespace

int ov_Cust_makeHalfShellFaces(AcGePoint3dArray& points, bool startRimOn, bool startRimInvisible,
                               bool endRimOn, bool endRimInvisible, const AcGePoint3d& start,
                               const AcGePoint3d& end, std::vector<Adesk::Int32>& faces,
                               std::vector<Adesk::UInt8>& visibility, bool inner) {
    // The points hold two rows of m + 1 each, the start-side row first and the end-side row
    // second, in matching order. Six points give m = 2 and the side triangles (0,1,3), (3,1,4),
    // (1,2,4), (4,2,5). Each face takes four ints (vertex count 3 and three indices) and three
    // edge flags, and the returned value is the length of the face list the shell call expects.
    const int m = points.length() / 2 - 1;
    int faceCount = 2 * m;
    int startCenter = -1, endCenter = -1;
    // A rim cap is a fan of m triangles around that end's centre point. The centre point is
    // appended to points, so the caller's array grows by one point for each rim that is on.
    if (startRimOn) {
        faceCount += m;
        startCenter = points.length();
        points.append(start);
    }
    if (endRimOn) {
        faceCount += m;
        endCenter = points.length();
        points.append(end);
    }
    faces.assign(4 * faceCount, 0);
    visibility.assign(3 * faceCount, 0);
    // Flags 6k to 6k+5 belong to the two triangles of side strip k. The first edge of the even
    // triangle lies on the start row and the last edge of the odd triangle lies on the end row, so
    // those two follow the rim flags. The four diagonal and shared edges show only for an inner
    // shell. Cap edges keep 0 and never show.
    for (int k = 0; k < m; ++k) {
        visibility[6 * k] = startRimInvisible ? 0 : 1;
        for (int j = 1; j <= 4; ++j)
            visibility[6 * k + j] = inner ? 1 : 0;
        visibility[6 * k + 5] = endRimInvisible ? 0 : 1;
    }
    // Flag 2 is edge (m+1, 0) and flag 6m-2 is edge (m, 2m+1). These are the generators joining
    // the first points and the last points of the two rows, and they stay visible as the outline
    // of the half shell.
    if (m > 0) {
        visibility[2] = 1;
        visibility[6 * m - 2] = 1;
    }
    int at = 0;
    // a walks the start row and b the end row. Each quad a, a+1, b+1, b is split into (a, a+1, b)
    // and (b, a+1, b+1); each index is advanced after the triangle that uses it first.
    for (int t = 0, a = 0, b = m + 1; t < 2 * m; ++t) {
        if (t % 2 == 0) {
            faces[at++] = 3, faces[at++] = a, faces[at++] = a + 1, faces[at++] = b;
            ++a;
        } else {
            faces[at++] = 3, faces[at++] = b, faces[at++] = a, faces[at++] = b + 1;
            ++b;
        }
    }
    for (int k = 0; startRimOn && k < m; ++k)
        faces[at++] = 3, faces[at++] = k, faces[at++] = k + 1, faces[at++] = startCenter;
    for (int k = 0; endRimOn && k < m; ++k)
        faces[at++] = 3, faces[at++] = m + 1 + k, faces[at++] = m + 2 + k, faces[at++] = endCenter;
    return 4 * faceCount;
}

int ov_Cust_makeHalfShellStripFaces(const AcGePoint3dArray& points, bool startRimInvisible,
                                    bool endRimInvisible, std::vector<Adesk::Int32>& faces,
                                    std::vector<Adesk::UInt8>& visibility, bool inner) {
    // The builder takes a non-const array, so a copy is passed. With both rims off no centre
    // points are appended, and the two default points are never used.
    AcGePoint3dArray strip = points;
    return ov_Cust_makeHalfShellFaces(strip, false, startRimInvisible, false, endRimInvisible,
                                      AcGePoint3d(), AcGePoint3d(), faces, visibility, inner);
}

AcDbObjectId Ov_Cylinder::highlightId() const {
    // Pieces built in viewportDraw carry the drawn entity's id in displayId, so their centre lines
    // are tied to that entity. An entity with no displayId uses its own id.
    return displayId.isNull() ? objectId() : displayId;
}

bool Ov_Cylinder::worldDraw(AcGiWorldDraw* mode) {
    // With cached graphics on, everything is drawn here: an invisible mesh under selection marker
    // 1, both rim circles, and four generator lines a quarter turn apart. Returning true tells the
    // host that no viewport drawing is needed.
    if (ov_Cust_getCachingGraphicsFlag() != 0) {
        assertReadEnabled();
        AcDbEntity::worldDraw(mode);
        mode->subEntityTraits().setSelectionMarker(1);
        worldDrawMesh(mode, kAcGiInvisible);
        const AcGeVector3d v = mEnd - mStart;
        mode->rawGeometry()->circle(mStart, mRadius, v);
        mode->rawGeometry()->circle(mEnd, mRadius, v);
        if (!v.isZeroLength()) {
            AcGePoint3d line[2];
            // This is a point on the start rim. Adding the axis vector gives the matching point on
            // the end rim, and each turn of pi/2 about the axis through mStart moves both points
            // to the next quarter.
            line[0] = AcGeCircArc3d(mStart, v, mRadius).startPoint();
            line[1] = line[0] + v;
            for (int quarter = 0; quarter < 4; ++quarter) {
                mode->geometry().polyline(2, line);
                line[0].rotateBy(kPi / 2.0, v, mStart);
                line[1].rotateBy(kPi / 2.0, v, mStart);
            }
        }
        return true;
    }
    // A true result ends drawing here. False lets the host call viewportDraw, which does the
    // view-dependent work.
    if (ov_Cust_isSectionCommandActive())
        return worldDrawADT(mode) != 0;
    return testFunc1(mode) != 0;
}

int Ov_Cylinder::testFunc1(AcGiWorldDraw* mode) {
    // Returning 1 on abort stops drawing. Only proxy-graphics saving gets a world shell; every
    // other regen type returns 0 and falls through to viewportDraw.
    if (mode->regenAbort())
        return 1;
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenType() == kAcGiSaveWorldDrawForProxy) {
        worldDrawShell(mode, kAcGiVisible);
        return 1;
    }
    return 0;
}

int Ov_Cylinder::worldDrawADT(AcGiWorldDraw* mode) {
    // Each drawable kept in mDrawables is drawn. Returning 0 when lifted centre lines are wanted
    // makes the host call viewportDraw, whose section branch adds them.
    getDrawables();
    for (int i = 0; i < mDrawables.length(); ++i)
        mode->geometry().draw(mDrawables[i]);
    const bool centerLines = (ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 &&
                             (mDrawStyle & kShowCenterlineOnHide) != 0;
    return centerLines ? 0 : 1;
}

void Ov_Cylinder::viewportDraw(AcGiViewportDraw* mode) {
    // The window id is narrowed to 16 bits. It is used both to read the draw mode and to look up
    // this viewport's break record.
    int window = static_cast<Adesk::Int16>(mode->viewport().acadWindowId());
    const int drawMode = ov_Cust_readViewportDrawMode(mode, window);
    if (!ov_Cust_prepareEntityDraw(mode, this) || mode->regenAbort())
        return;
    if (ov_Cust_isSectionCommandActive()) {
        viewportDrawADT(mode);
        return;
    }
    // The per-piece drawing methods read these shared values. The view direction, pipe axis,
    // emptied outline buffer and both-ends-broken flag must therefore be set before any piece is
    // drawn.
    OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    values.lastViewDirection = ov_Cust_getViewDirection(mode);
    values.lastViewportWindowId = window;
    AcArray<double> breaks;
    int style = 0;
    const bool hasRecord = getBrokenPipeInfo(this, &window, &breaks, style) != 0;
    values.pipeBothEndsBroken = startIsBroken() && endIsBroken();
    const AcArray<double> params = pieceParameters(breaks);
    const int n = params.length();
    regenTypeCache = mode->regenType();
    values.breakOutlinePoints.setLogicalLength(0);
    values.currentPipeAxis = mEnd - mStart;
    // The count is half the circle's segment count, made even and then raised by 2: 35 segments
    // give 17, then 18, then 20.
    int s = ov_Cust_getCircleSegmentCount(mode, mRadius, kAcGiMaxDevForFacet) / 2;
    if (s % 2 != 0)
        ++s;
    s += 2;
    bool frontOn = false, backOn = false;
    double front = 0.0, back = 0.0;
    // Clip graphics are drawn only for body modes, a radius above 0.0001 and a viewport that
    // reports clip values. They see the view direction before it is moved into model coordinates
    // below.
    if ((drawMode & kOvCustDrawBodyBits) != 0 && mRadius > 0.0001 &&
        mode->viewport().getFrontAndBackClipValues(frontOn, backOn, front, back)) {
        values.frontClipOn = frontOn;
        values.backClipOn = backOn;
        drawClipGraphics(mode, drawMode, front, back, s);
    }
    // From here on the shared view direction is in model coordinates, because the silhouette,
    // outline and lift code compares it with the model axis.
    values.lastViewDirection.transformBy(worldToModel(mode));

    // One temporary cylinder is reused for every piece. It copies the style, regen type and this
    // entity's id, and is reset to each piece's span.
    Ov_Cylinder piece;
    piece.set(mStart, mEnd, mRadius);
    piece.mDrawStyle = mDrawStyle;
    piece.displayId = objectId();
    piece.regenTypeCache = regenTypeCache;
    /* Without a record the pipe's own break style holds for its own ends. */
    if (hasRecord)
        piece.setBreakStyle(style);
    const AcGeVector3d axis = mEnd - mStart;
    for (int i = 0; i + 1 < n; i += 2) {
        // Colour and entity traits are set again for each piece, so nothing a previous piece set
        // carries over.
        mode->subEntityTraits().setColor(colorIndex());
        ov_Cust_prepareEntityDraw(mode, this);
        setTmpCylBreakVals(i, piece, style, n);
        // For a pipe from (0,0,0) to (10,0,0) with breaks {0.3, 0.6}, the pieces run from 0 to 3
        // and from 6 to 10. A break at 0 or at 1 yields a zero-length piece, which is skipped.
        const AcGePoint3d start = mStart + axis * params[i];
        piece.set(start, start + axis * (params[i + 1] - params[i]), mRadius);
        if (piece.mStart.distanceTo(piece.mEnd) > 0.0)
            piece.drawViewport(mode, s, drawMode);
    }
}

int Ov_Cylinder::drawViewport(AcGiViewportDraw* draw, int s, int drawMode) {
    const AcGiRegenType regen = draw->regenType();
    const AcGiRegenType cached = static_cast<AcGiRegenType>(regenTypeCache);
    const int shade = ov_Cust_getShadeMode(draw, &cached);
    const OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    // The body drawing uses these markers: 1 axis line, 2 body, 3 and 4 silhouette lines, 5 and 6
    // start and end rims. getOsnapPoints chooses snaps by these numbers.
    draw->subEntityTraits().setSelectionMarker(2);
    // A lifted centre line is one moved onto the near wall. It is wanted only when both the draw
    // mode and the style ask for it and at least one end is unbroken.
    const bool lifted = (drawMode & OV_CUSTDRAW_CENTERLINE) != 0 &&
                        (mDrawStyle & kShowCenterlineOnHide) != 0 && !values.pipeBothEndsBroken;
    switch (ov_Cust_chooseBodyView(drawMode, regen, shade)) {
    // The mesh and centre-line-alone views return at once and so skip the trailing centre line
    // below; every other view falls through to it.
    case OvCustBodyView::kMesh:
        viewportDrawMesh(draw, nullptr, nullptr);
        return 1;
    case OvCustBodyView::kCenterLineAlone:
        if (!values.pipeBothEndsBroken)
            viewportDrawCenterLine(draw);
        return 1;
    case OvCustBodyView::kLines:
        viewportDrawNonSilhItems(draw, s);
        viewportDrawSilhItems(draw);
        break;
    case OvCustBodyView::kFlat:
        viewportDrawNonSilhItems(draw, s);
        viewportDrawSilhItems(draw);
        testFunc6(draw, s);
        if (lifted)
            viewportDrawCenterLineOnHide(draw);
        break;
    case OvCustBodyView::kShaded:
        viewportDrawMesh(draw, nullptr, nullptr);
        break;
    case OvCustBodyView::kHide:
        testFunc6(draw, s);
        if (lifted)
            viewportDrawCenterLineOnHide(draw);
        break;
    case OvCustBodyView::kRender:
        testFunc6(draw, s);
        break;
    case OvCustBodyView::kNoBody:
    case OvCustBodyView::kNothing:
        break;
    }
    // The colour is saved and restored around the centre line, so its drawing leaves the colour as
    // the body left it.
    const Adesk::UInt16 color = draw->subEntityTraits().color();
    if ((drawMode & OV_CUSTDRAW_CENTERLINE) != 0 && !values.pipeBothEndsBroken)
        viewportDrawCenterLine(draw);
    draw->subEntityTraits().setColor(color);
    return 1;
}

void Ov_Cylinder::viewportDrawCenterLine(AcGiViewportDraw* draw) const {
    // A single-line pipe draws its axis as a plain line under marker 1, which the endpoint and
    // nearest snaps treat as the axis.
    if ((mDrawStyle & kSingleLineOnly) != 0) {
        draw->subEntityTraits().setSelectionMarker(1);
        const AcGePoint3d line[2] = {mStart, mEnd};
        draw->geometry().polyline(2, line);
        return;
    }
    ov_Cust_drawEntityCenterLine(highlightId(), draw, mStart, mEnd);
}

void Ov_Cylinder::commonDrawCenterLine(AcGiCommonDraw* draw) const {
    ov_Cust_drawCenterLine(draw, mStart, mEnd);
}

/* Along a view ray that meets the axis at the angle theta the near wall lies radius / sin
 * theta from the axis: the line is moved there, towards the viewer. */
void Ov_Cylinder::viewportDrawCenterLineOnHide(AcGiViewportDraw* draw) const {
    AcGeVector3d view = ov_Cust_getGsViewDirection(draw);
    view.transformBy(worldToModel(draw));
    const AcGeVector3d axis = mEnd - mStart;
    AcGeTol tolerance;
    tolerance.setEqualPoint(0.01);
    tolerance.setEqualVector(0.01);
    // Within 0.01 of parallel the sine nears 0 and the lift would grow without bound, so the
    // unlifted axis is drawn instead. A zero view or a zero axis has no angle at all.
    if (view.isZeroLength() || axis.isZeroLength() || axis.isParallelTo(view, tolerance)) {
        ov_Cust_drawEntityCenterLine(highlightId(), draw, mStart, mEnd);
        return;
    }
    int window = static_cast<Adesk::Int16>(draw->viewport().acadWindowId());
    AcArray<double> breaks;
    int style = 0;
    getBrokenPipeInfo(this, &window, &breaks, style);
    const AcArray<double> params = pieceParameters(breaks);
    // A radius of 2 gives a lift of 2 when the view is square to the axis, and a lift of 4 at 30
    // degrees.
    const AcGeVector3d lift = view.normal() * (mRadius / std::sin(view.angleTo(axis)));
    // The lift is applied piece by piece, so the gaps from the break record stay open.
    for (int i = 0; i + 1 < params.length(); i += 2) {
        const AcGePoint3d p0 = mStart + axis * params[i];
        const AcGePoint3d p1 = p0 + axis * (params[i + 1] - params[i]);
        ov_Cust_drawEntityCenterLine(highlightId(), draw, p0 + lift, p1 + lift);
    }
}

void Ov_Cylinder::viewportDrawADT(AcGiViewportDraw* mode) {
    // Lines are added only when both the draw mode and the style ask for lifted centre lines;
    // otherwise worldDrawADT has already drawn everything.
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 ||
        (mDrawStyle & kShowCenterlineOnHide) == 0)
        return;
    OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    ov_Cust_getADTSectionViewDir(values.lastViewDirection);
    const AcGeVector3d direction = values.lastViewDirection;
    const AcGeVector3d axis = mEnd - mStart;
    AcGeTol tolerance;
    tolerance.setEqualPoint(0.01);
    tolerance.setEqualVector(0.01);
    if (direction.isZeroLength() || axis.isZeroLength() || direction.isParallelTo(axis, tolerance))
        return;
    int window = static_cast<Adesk::Int16>(mode->viewport().acadWindowId());
    AcArray<double> breaks;
    int style = 0;
    getBrokenPipeInfo(this, &window, &breaks, style);
    const AcArray<double> params = pieceParameters(breaks);
    const AcGeVector3d lift = direction.normal() * (mRadius / std::sin(direction.angleTo(axis)));
    for (int i = 0; i + 1 < params.length(); i += 2) {
        const AcGePoint3d p0 = mStart + axis * params[i];
        const AcGePoint3d p1 = p0 + axis * (params[i + 1] - params[i]);
        // Here the lift is subtracted from each piece's ends. Each line is kept in mDrawables as
        // well as drawn, and a failed creation skips that piece.
        AcDbLine* line = ov_Cust_newCenterLine(p0 - lift, p1 - lift);
        if (line == nullptr)
            continue;
        mDrawables.append(line);
        mode->geometry().draw(line);
    }
}

int Ov_Cylinder::viewportDrawNonSilhItems(AcGiViewportDraw* draw, int s) const {
    OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    // Each end is drawn under its own marker, 5 or 6. A hidden rim is skipped. A broken end with
    // curved breaks gets the wavy break outline, and any other end gets a full circle unless the
    // pipe is single-line.
    const bool curved = (mDrawStyle & kBreaksStraight) == 0;
    for (int end = 0; end < 2; ++end) {
        if ((mDrawStyle & (end == 0 ? kStartRimInvisible : kEndRimInvisible)) != 0)
            continue;
        const AcGePoint3d& center = end == 0 ? mStart : mEnd;
        draw->subEntityTraits().setSelectionMarker(end == 0 ? 5 : 6);
        if ((mDrawStyle & (end == 0 ? kStartIsBroken : kEndIsBroken)) != 0 && curved) {
            // The outline is one half of the rim cut by the view plane. Turning it by pi about the
            // axis through mStart gives the other half, and since the centre lies on that axis the
            // two halves meet. The shared buffer is left holding the turned half.
            testFunc11(center, s, true, values.breakOutlinePoints);
            AcGePoint3dArray& outline = values.breakOutlinePoints;
            draw->rawGeometry()->polyline(outline.length(), outline.asArrayPtr());
            AcGeMatrix3d turn;
            turn.setToRotation(kPi, values.currentPipeAxis, mStart);
            for (int i = 0; i < outline.length(); ++i)
                outline[i].transformBy(turn);
            draw->rawGeometry()->polyline(outline.length(), outline.asArrayPtr());
        } else if ((mDrawStyle & kSingleLineOnly) == 0) {
            draw->rawGeometry()->circle(center, mRadius, values.currentPipeAxis);
        }
    }
    return 1;
}

int Ov_Cylinder::viewportDrawSilhItems(AcGiViewportDraw* draw) const {
    const OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    // With no view direction or no axis the planes and circles below cannot be built, so no
    // silhouette is drawn.
    if (values.lastViewDirection.isZeroLength() || values.currentPipeAxis.isZeroLength())
        return 1;
    // A plane through each end centre with the view direction as its normal cuts the rim where the
    // surface normal is square to the view. Those points are the ends of the silhouette lines.
    const AcGePlane startPlane(mStart, values.lastViewDirection);
    const AcGePlane endPlane(mEnd, values.lastViewDirection);
    const AcGeCircArc3d startCircle(mStart, values.currentPipeAxis, mRadius);
    const AcGeCircArc3d endCircle(mEnd, values.currentPipeAxis, mRadius);
    /* Tolerances of 1e-4 up to 0.1 of the radius, larger after each failed attempt: a
     * tolerance the size of the radius would take the circle for tangent to the plane. */
    for (double t = 0.0001; t < 1.0; t *= 10.0) {
        AcGeTol tolerance;
        tolerance.setEqualPoint(t * mRadius);
        int startCount = 0, endCount = 0;
        AcGePoint3d a1, a2, b1, b2;
        startCircle.intersectWith(startPlane, startCount, a1, a2, tolerance);
        endCircle.intersectWith(endPlane, endCount, b1, b2, tolerance);
        // If no tolerance gives two points at both ends, no silhouette line is drawn.
        if (startCount != 2 || endCount != 2)
            continue;
        Adesk::GsMarker firstMarker = 4, secondMarker = 3;
        // a1 is joined to whichever end point lies nearer, so the two lines run along the sides
        // instead of crossing. The markers swap along with the points.
        if (a1.distanceTo(b2) < a1.distanceTo(b1)) {
            std::swap(b1, b2);
            std::swap(firstMarker, secondMarker);
        }
        const AcGePoint3d first[2] = {a1, b1}, second[2] = {a2, b2};
        draw->subEntityTraits().setSelectionMarker(firstMarker);
        draw->geometry().polyline(2, first);
        draw->subEntityTraits().setSelectionMarker(secondMarker);
        draw->geometry().polyline(2, second);
        break;
    }
    return 1;
}

bool Ov_Cylinder::testFunc11(const AcGePoint3d& center, int s, bool broken,
                             AcGePoint3dArray& points) const {
    const OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    // The buffer is emptied first, so the result depends only on this call; the return value is
    // always true.
    points.setLogicalLength(0);
    ov_Cust_getCirclePointsCutByPlane(center, mRadius, values.currentPipeAxis,
                                      values.lastViewDirection, s, points);
    if (broken)
        testFunc3(points);
    return true;
}

int Ov_Cylinder::testFunc3(AcGePoint3dArray& points) const {
    const int k = points.length();
    const AcGeVector3d axis = ov_Cust_pipeDrawValues().currentPipeAxis;
    if (k < 2 || axis.isZeroLength())
        return 1;
    // The points are shifted along the axis by one full sine period, up to an eighth of the
    // radius. With k = 5 the offsets are 0, r/8, 0, -r/8, 0, so both ends stay on the rim.
    const double step = kPi / (k - 1);
    const AcGeVector3d w = axis.normal() * (mRadius * 0.125);
    for (int j = 0; j < k; ++j)
        points[j] += w * std::sin(2.0 * j * step);
    return 1;
}

void Ov_Cylinder::testFunc7(AcGePoint3dArray* points, int s) const {
    const bool curved = (mDrawStyle & kBreaksStraight) == 0;
    AcGePoint3dArray first, second;
    testFunc11(mStart, s, (mDrawStyle & kStartIsBroken) != 0 && curved, first);
    testFunc11(mEnd, s, (mDrawStyle & kEndIsBroken) != 0 && curved, second);
    // The shell builder pairs the rows point by point. The end row is reversed when its last point
    // is nearer the start row's first point; otherwise the side triangles would twist across the
    // pipe.
    if (!first.isEmpty() && !second.isEmpty() &&
        first[0].distanceTo(second[0]) > first[0].distanceTo(second.last()))
        second.reverse();
    points->setLogicalLength(0);
    points->append(first);
    points->append(second);
}

int Ov_Cylinder::testFunc6(AcGiViewportDraw* draw, int s) const {
    AcGePoint3dArray points;
    testFunc7(&points, s);
    // Fewer than six points cannot give two rows of at least three, so no shell is drawn.
    if (points.length() < 6)
        return 1;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> visibility;
    const int size = ov_Cust_makeHalfShellFaces(
        points, (mDrawStyle & kStartRimOn) != 0, (mDrawStyle & kStartRimInvisible) != 0,
        (mDrawStyle & kEndRimOn) != 0, (mDrawStyle & kEndRimInvisible) != 0, mStart, mEnd, faces,
        visibility, false);
    AcGiEdgeData edges;
    edges.setVisibility(visibility.data());
    draw->subEntityTraits().setSelectionMarker(2);
    draw->rawGeometry()->shell(points.length(), points.asArrayPtr(), size, faces.data(), &edges);
    // The same face and edge lists serve the other half. Every point is turned by pi about the
    // axis, including the appended centre points that lie on it, which draws the opposite half
    // shell.
    AcGeMatrix3d turn;
    turn.setToRotation(kPi, ov_Cust_pipeDrawValues().currentPipeAxis, mStart);
    for (int i = 0; i < points.length(); ++i)
        points[i].transformBy(turn);
    draw->rawGeometry()->shell(points.length(), points.asArrayPtr(), size, faces.data(), &edges);
    return 1;
}

void Ov_Cylinder::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // Proxy graphics are written as a visible mesh only when the working database's
    // saveproxygraphics setting is 1.
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database != nullptr && database->saveproxygraphics() == 1)
        worldDrawMesh(mode, kAcGiVisible);
}
