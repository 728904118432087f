/* singleline_convert.cpp - Ov_SingleLine as host entities: explosion, its solids, and for
 * hidden-line output along a view direction polyface meshes of its half-tube shells in model space,
 * and its break symbols as circles and arcs. */
#include "ov_singleline.h"

#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "cust_draw.h"
#include "cust_embedded.h"
#include "cust_meshes.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "ed_api.h"
#include "ov_cylinder.h"
#include "singleline_pieces.h"
#include "singleline_shell.h"

void Ov_SingleLine::getViewportShell(AcGeVector3d viewDir, int n, double r, bool front, bool back,
                                     AcArray<AcDbObjectId>& ids) const {
    // The axis is flipped when the z of view × axis is positive, so the half tube is built with
    // the same handedness for either run direction. Each half ring gets n / 2 points.
    AcGeVector3d axis = mEnd - mStart;
    if (viewDir.crossProduct(axis).z > 0.0)
        axis = -axis;
    AcGePoint3dArray points;
    getHalfTubePts(r, mStart, mEnd, n / 2, points, axis, viewDir);
    if (points.length() < 6)
        return;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> visibility;
    getStripFaceData(points, faces, visibility);
    AcArray<Adesk::Int32> faceData;
    for (Adesk::Int32 value : faces)
        faceData.append(value);
    AcArray<Adesk::UInt8> edges;
    for (Adesk::UInt8 value : visibility)
        edges.append(value);
    // Each strip triangle takes four ints in the face list (a count and three indices).
    const int triangles = static_cast<int>(faces.size() / 4);
    // The sign of a point a quarter into the list, measured from the plane through mStart facing
    // viewDir, tells which side of the run the half tube was built on.
    const double d = AcGePlane(mStart, viewDir).signedDistanceTo(points[points.length() / 4]);
    const auto turn = [&points, this]() {
        for (int i = 0; i < points.length(); ++i)
            points[i].rotateBy(kOvSingleLinePi, mEnd - mStart, mStart);
    };
    // The first mesh is always made; this turn puts it on the other side when d is positive and
    // back is asked for. With front, the points are turned by kOvSingleLinePi about the run's axis
    // again for the second mesh. Meshes whose id comes back null are not listed.
    if (d > 0.0 && back)
        turn();
    const auto add = [&]() {
        const AcDbObjectId id = ov_Cust_makePolyFaceMesh(points, triangles, faceData, &edges);
        if (!id.isNull())
            ids.append(id);
    };
    add();
    if (front) {
        turn();
        add();
    }
}

void Ov_SingleLine::viewportDraw2HLR(AcGeVector3d viewDir, int n,
                                     AcArray<AcDbObjectId>& ids) const {
    if (!(mLength > 0.0))
        return;
    // The line-radius shell is made with edge value 1, front and back. The hide-radius shell is
    // made back only with value 0. The caller's value is restored afterwards.
    const int kept = gShellEdgeVisibility;
    gShellEdgeVisibility = 1;
    getViewportShell(viewDir, n, mLineRadius, true, true, ids);
    gShellEdgeVisibility = 0;
    getViewportShell(viewDir, n, mHideRadius, false, true, ids);
    gShellEdgeVisibility = kept;
}

// The circle sits at p + f.w, and a kOvSingleLinePi arc starting at a quarter turn sits at p -
// f.w, both added to model space. An entity that is not appended is deleted here; the last id is
// left in id.
void Ov_SingleLine::drawBreakHLR(AcGeVector3d viewDir, const AcGePoint3d& p,
                                 const AcGeVector3d& dir, double r) const {
    const OvBreakFrame f = ov_SingleLine_breakFrame(viewDir, p, dir, r, mPhysRadius);
    AcDbObjectId id;
    if (auto* circle = new (std::nothrow) AcDbCircle(p + f.w, f.v, f.h)) {
        if (!ov_Cust_appendToModelSpace(id, circle))
            delete circle;
    }
    const double quarter = kOvSingleLinePi / 4.0;
    if (auto* arc =
            new (std::nothrow) AcDbArc(p - f.w, f.v, f.h, quarter, quarter + kOvSingleLinePi)) {
        if (!ov_Cust_appendToModelSpace(id, arc))
            delete arc;
    }
}

// The entities go to the caller through the array, which then owns them. If the arc cannot be
// allocated, the circle is already in the array.
void Ov_SingleLine::drawBreakHLR(AcGeVector3d viewDir, const AcGePoint3d& p,
                                 const AcGeVector3d& dir, double r,
                                 AcArray<void*>& entities) const {
    const OvBreakFrame f = ov_SingleLine_breakFrame(viewDir, p, dir, r, mPhysRadius);
    auto* circle = new (std::nothrow) AcDbCircle(p + f.w, f.v, f.h);
    if (circle == nullptr)
        return;
    circle->setPropertiesFrom(this, true);
    entities.append(circle);
    double a = 0.0;
    // If the parameter lookup fails, a keeps 0.0.
    circle->getParamAtPoint(p, a);
    auto* arc = new (std::nothrow) AcDbArc(p - f.w, f.v, f.h, a, a + kOvSingleLinePi);
    if (arc == nullptr)
        return;
    /* The half loop runs from p round to the far side of its circle. */
    double b = a;
    arc->getParamAtPoint(p, b);
    arc->setStartAngle(b);
    arc->setEndAngle(b - kOvSingleLinePi);
    arc->setPropertiesFrom(this, true);
    entities.append(arc);
}

void Ov_SingleLine::asAcDbPolyFaceMesh(AcGeVector3d viewDir, int windowId, int n,
                                       AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    if (!(mLength > 0.0))
        return;
    AcArray<double> params;
    int style = 0;
    // Window id 0, or no breaks for that window, gives the whole run's shells. Otherwise each
    // visible piece gets its shells and each zero-length gap gets a break symbol in model space.
    if (windowId == 0 || getBrokenPipeInfo(this, &windowId, &params, style) == 0) {
        viewportDraw2HLR(viewDir, n, ids);
        return;
    }
    walkPieces(
        params, [&](Ov_SingleLine& piece) { piece.viewportDraw2HLR(viewDir, n, ids); },
        [&](const AcGePoint3d& p, const AcGeVector3d& d) {
            drawBreakHLR(viewDir, p, d, mPhysRadius);
        });
}

void Ov_SingleLine::asAcDbPolyFaceMesh(AcGeVector3d viewDir, const AcDbObjectId&, int windowId,
                                       int n, AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(viewDir, windowId, n, ids);
}

void Ov_SingleLine::getAcDbCenterlineForHide(const AcGeVector3d& viewDir,
                                             AcArray<void*>& entities) const {
    // With window id 0 the call below returns at once, so this overload adds no entities.
    getAcDbCenterlineForHide(0, viewDir, entities);
}

void Ov_SingleLine::getAcDbCenterlineForHide(int windowId, const AcGeVector3d& viewDir,
                                             AcArray<void*>& entities) const {
    assertReadEnabled();
    AcArray<double> params;
    int style = 0;
    // Only break symbols are made here: at each piece's broken ends and at each zero-length gap. d
    // is the whole run's axis, so a piece's end symbol points back along it.
    if (!(mLength > 0.0) || windowId == 0 ||
        getBrokenPipeInfo(this, &windowId, &params, style) == 0)
        return;
    const AcGeVector3d d = mEnd - mStart;
    walkPieces(
        params,
        [&](Ov_SingleLine& piece) {
            if (piece.startIsBroken())
                piece.drawBreakHLR(viewDir, piece.mStart, d, mPhysRadius, entities);
            if (piece.endIsBroken())
                piece.drawBreakHLR(viewDir, piece.mEnd, -d, mPhysRadius, entities);
        },
        [&](const AcGePoint3d& p, const AcGeVector3d& dir) {
            drawBreakHLR(viewDir, p, dir, mPhysRadius, entities);
        });
}

AcDb3dSolid* Ov_SingleLine::asAcDb3dSolid() const {
    assertReadEnabled();
    // The solid is the round pipe of the line radius between the end points. The overloads below
    // ignore their extra arguments.
    Ov_Cylinder pipe;
    pipe.set(mStart, mEnd, mLineRadius);
    return pipe.asAcDb3dSolid();
}

AcDb3dSolid* Ov_SingleLine::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_SingleLine::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}
