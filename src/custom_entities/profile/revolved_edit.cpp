/* revolved_edit.cpp - Ov_Revolved's editing: grips and snaps at the curves' defining points,
 * and transformation. */
#include <new>

#include "cust_meshes.h"
#include "db_database.h"
#include "db_line.h"
#include "ov_cust_settings.h"
#include "ov_profilecurves.h"
#include "ov_revolved.h"
#include "revolved_shell.h"

namespace {

/* Appends the curve's defining points: a polyline's vertices; the centre, start and end of an
 * arc or ellipse; a segment's two ends. */
void appendCurvePoints(const AcGeCurve3d* curve, AcGePoint3dArray& points) {
    // The curve type code selects the cast. Codes other than '1', '3', '4' and '5' add no points.
    switch (getCurveTypeCode(curve)) {
    case '1': {
        const auto* polyline = static_cast<const AcGePolyline3d*>(curve);
        // Every control point of the polyline is appended, in order.
        for (int i = 0; i < polyline->numControlPoints(); ++i)
            points.append(polyline->controlPointAt(i));
        break;
    }
    case '3': {
        const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
        points.append(arc->center());
        points.append(arc->startPoint());
        points.append(arc->endPoint());
        break;
    }
    case '4': {
        const auto* ellipse = static_cast<const AcGeEllipArc3d*>(curve);
        points.append(ellipse->center());
        points.append(ellipse->startPoint());
        points.append(ellipse->endPoint());
        break;
    }
    case '5': {
        const auto* segment = static_cast<const AcGeLineSeg3d*>(curve);
        points.append(segment->startPoint());
        points.append(segment->endPoint());
        break;
    }
    default:
        break;
    }
}

} // namespace

// Grips are the defining points of every curve in mCurves order, so their count is the sum over
// the curves. The two index arrays are left untouched.
Acad::ErrorStatus Ov_Revolved::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                             AcDbIntArray&) const {
    assertReadEnabled();
    for (int i = 0; i < mCurves.length(); ++i)
        appendCurvePoints(mCurves[i], points);
    return Acad::eOk;
}

// The same defining points are offered for every snap mode, marker and pick point. The geometry
// array is not changed.
Acad::ErrorStatus Ov_Revolved::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                              const AcGePoint3d&, const AcGeMatrix3d&,
                                              AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    for (int i = 0; i < mCurves.length(); ++i)
        appendCurvePoints(mCurves[i], snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Revolved::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
    assertWriteEnabled();
    return Acad::eOk;
}

// Each non-null curve and the axis are transformed in place, followed by the xdata. The result is
// always eOk, whatever the curve transforms do.
Acad::ErrorStatus Ov_Revolved::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    for (int i = 0; i < mCurves.length(); ++i) {
        if (mCurves[i] != nullptr)
            mCurves[i]->transformBy(transform);
    }
    mAxis.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}
