/* extruded_edit.cpp - Ov_Extruded in the host's editing: transform, grips on the path with
 * the profile following the path's first segment, object snaps and the path as a
 * sub-entity. */
#include <cmath>
#include <memory>
#include <new>

#include "cust_centerline.h"
#include "cust_meshes.h"
#include "db_3dsolid.h"
#include "db_region.h"
#include "ov_cust_settings.h"
#include "ov_extruded.h"

// The profile curves and the path curves take the same matrix, so the profile keeps its place
// against the path; the curves' own results are not checked, and the method returns eOk.
Acad::ErrorStatus Ov_Extruded::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    for (int i = 0; i < mCurves.length(); ++i)
        mCurves[i]->transformBy(transform);
    for (int i = 0; i < mPathCurves.length(); ++i)
        mPathCurves[i]->transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

// Grips are appended curve by curve in path order: one per polyline control point, four per arc,
// three per ellipse, two per segment, none for other codes. A grip's index is its place in this
// flat list, and moveGripPointsAt rebuilds the list to map indices back to points. For example, a
// segment then an arc gives grips 0–1 for the segment and 2–5 for the arc.
void Ov_Extruded::getPathGripPoints(AcGePoint3dArray& grips) const {
    for (int i = 0; i < mPathCurves.length(); ++i) {
        const AcGeCurve3d* curve = mPathCurves[i];
        switch (getCurveTypeCode(curve)) {
        case '1': {
            const auto* polyline = static_cast<const AcGePolyline3d*>(curve);
            for (int k = 0; k < polyline->numControlPoints(); ++k)
                grips.append(polyline->controlPointAt(k));
            break;
        }
        case '3': {
            const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
            grips.append(arc->startPoint());
            grips.append(arc->center());
            grips.append(arc->endPoint());
            // The mid grip lies at the mean of the end angles; an arc from 0 to pi gets it at
            // pi/2.
            grips.append(arc->evalPoint((arc->startAng() + arc->endAng()) / 2.0));
            break;
        }
        case '4': {
            const auto* ellipse = static_cast<const AcGeEllipArc3d*>(curve);
            grips.append(ellipse->startPoint());
            grips.append(ellipse->center());
            grips.append(ellipse->endPoint());
            break;
        }
        case '5': {
            const auto* segment = static_cast<const AcGeLineSeg3d*>(curve);
            grips.append(segment->startPoint());
            grips.append(segment->endPoint());
            break;
        }
        default:
            break;
        }
    }
}

// Only the path offers grips; the profile curves have none, and the two index arrays are left
// untouched.
Acad::ErrorStatus Ov_Extruded::getGripPoints(AcGePoint3dArray& grips, AcDbIntArray&,
                                             AcDbIntArray&) const {
    assertReadEnabled();
    getPathGripPoints(grips);
    return Acad::eOk;
}

// Every point of the curve equal to the grip position moves. Only a polyline vertex or a segment
// end reports 1; arcs and ellipses return 0 even when they change, so the caller's first-segment
// test sees only polylines and segments.
int Ov_Extruded::moveCurveGripPoint(AcGeCurve3d* curve, const AcGePoint3d& grip,
                                    const AcGeMatrix3d& transform) {
    switch (getCurveTypeCode(curve)) {
    case '1': {
        auto* polyline = static_cast<AcGePolyline3d*>(curve);
        int moved = 0;
        for (int k = 0; k < polyline->numControlPoints(); ++k) {
            AcGePoint3d point = polyline->controlPointAt(k);
            if (point == grip) {
                polyline->setControlPointAt(k, point.transformBy(transform));
                moved = 1;
            }
        }
        return moved;
    }
    case '3': {
        auto* arc = static_cast<AcGeCircArc3d*>(curve);
        if (arc->center() == grip) {
            // A centre grip shifts the whole arc with its radius kept, and the end grips are not
            // looked at.
            arc->setCenter(AcGePoint3d(arc->center()).transformBy(transform));
            return 0;
        }
        AcGePoint3d start = arc->startPoint(), end = arc->endPoint();
        AcGePoint3d middle = arc->evalPoint((arc->startAng() + arc->endAng()) / 2.0);
        // Each of start, end and middle that matches the grip moves, and the arc is rebuilt
        // through the three points. Dragging the end changes the radius and sweep while start and
        // middle stay put.
        for (AcGePoint3d* point : {&start, &end, &middle}) {
            if (*point == grip)
                point->transformBy(transform);
        }
        arc->set(start, middle, end);
        return 0;
    }
    case '4': {
        auto* ellipse = static_cast<AcGeEllipArc3d*>(curve);
        // An ellipse answers only to its centre grip; its start and end grips leave it unchanged.
        if (ellipse->center() == grip)
            ellipse->setCenter(AcGePoint3d(ellipse->center()).transformBy(transform));
        return 0;
    }
    case '5': {
        auto* segment = static_cast<AcGeLineSeg3d*>(curve);
        AcGePoint3d start = segment->startPoint(), end = segment->endPoint();
        int moved = 0;
        for (AcGePoint3d* point : {&start, &end}) {
            if (*point == grip) {
                point->transformBy(transform);
                moved = 1;
            }
        }
        segment->set(start, end);
        return moved;
    }
    default:
        return 0;
    }
}

// Each index is tried against every path curve, because the match is by position. A point shared
// by two curves, such as the end of one and the start of the next, therefore moves on both.
// Indices outside the grip list are skipped.
Acad::ErrorStatus Ov_Extruded::moveGripPointsAt(const AcDbIntArray& indices,
                                                const AcGeVector3d& offset) {
    assertWriteEnabled();
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
    AcGePoint3dArray grips, before;
    getPathGripPoints(grips);
    getPathPoints(nullptr, before, nullptr);
    bool startMoved = false, firstSegmentMoved = false;
    for (int c = 0; c < mPathCurves.length(); ++c) {
        for (int k = 0; k < indices.length(); ++k) {
            const int g = indices[k];
            if (g < 0 || g >= grips.length())
                continue;
            // Indices 0 and 1 are the first curve's first two grips; a reported move there counts
            // as moving the first segment, and index 0 also counts as moving the start.
            if (moveCurveGripPoint(mPathCurves[c], grips[g], move) == 1 && g <= 1) {
                firstSegmentMoved = true;
                startMoved = startMoved || g == 0;
            }
        }
    }
    // The profile follows the path's first segment once per move: it moves with the start
    // and turns, about the moved start, from the segment's old direction to its new one.
    AcGePoint3dArray after;
    getPathPoints(nullptr, after, nullptr);
    if (!firstSegmentMoved || before.length() < 2 || after.length() < 2)
        return Acad::eOk;
    // u and w are the first segment's directions before and after the move.
    const AcGeVector3d u = before[1] - before[0];
    const AcGeVector3d w = after[1] - after[0];
    const AcGeVector3d axis = u.crossProduct(w);
    // follow applies the move first and then the turn about the new start, so the profile stays
    // attached to the start point; if the start did not move, follow begins as the identity.
    AcGeMatrix3d follow = startMoved ? move : AcGeMatrix3d();
    const double angle = w.angleTo(u);
    // The axis u×w with the unsigned angle turns u onto w. For u=(1,0,0) and w=(0,1,0) the axis is
    // +z and the angle is pi/2. Parallel or opposite directions give a zero axis, so no turn is
    // made.
    if (angle != 0.0 && !axis.isZeroLength())
        follow = AcGeMatrix3d::rotation(angle, axis, after[0]) * follow;
    for (int i = 0; i < mCurves.length(); ++i)
        mCurves[i]->transformBy(follow);
    return Acad::eOk;
}

// Snaps come only for a nonzero marker and the end or node modes. End gives the first and last
// path point, and node gives every path point.
Acad::ErrorStatus Ov_Extruded::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                              const AcGePoint3d&, const AcGePoint3d&,
                                              const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                              AcDbIntArray&) const {
    assertReadEnabled();
    if (marker == 0 || (mode != AcDb::kOsModeEnd && mode != AcDb::kOsModeNode))
        return Acad::eOk;
    AcGePoint3dArray path;
    getPathPoints(nullptr, path, nullptr);
    if (path.isEmpty())
        return Acad::eOk;
    if (mode == AcDb::kOsModeEnd) {
        snapPoints.append(path.first());
        snapPoints.append(path.last());
    } else {
        snapPoints.append(path);
    }
    return Acad::eOk;
}

// The sub-entity path is ignored, and the whole path comes back as a new curve with this entity's
// properties, or null when pathAsCurve fails.
AcDbEntity* Ov_Extruded::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    AcDbCurve* path = pathAsCurve();
    if (path != nullptr)
        path->setPropertiesFrom(this, true);
    return path;
}
