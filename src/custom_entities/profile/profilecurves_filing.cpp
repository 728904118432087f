/* profilecurves_filing.cpp - the DWG and DXF bodies of one profile curve: written from the
 * curve's kind, read back into a new curve with counts and values checked. */
#include <cmath>
#include <new>

#include "ov_profilecurves.h"

namespace {

// The three overloads let callers test a value, a point or a vector in one call; a NaN or an
// infinity in any coordinate fails the test.
bool finite(double value) {
    return std::isfinite(value);
}
bool finite(const AcGePoint3d& p) {
    return finite(p.x) && finite(p.y) && finite(p.z);
}
bool finite(const AcGeVector3d& v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}

/* The values of an arc or ellipse body, in filing order. */
struct ConicBody {
    AcGePoint3d center;
    AcGeVector3d axis1, axis2; // normal and reference vector, or major and minor axis
    // An arc fills three reals (radius, start angle, end angle) and an ellipse fills four (major
    // radius, minor radius, start angle, end angle); realCount says how many are in use, and every
    // filing loop and isFinite stop at it.
    double reals[4] = {0.0, 0.0, 0.0, 0.0};
    int realCount = 0;

    // Only the first realCount reals are tested, so an arc's unused fourth slot, left at 0.0,
    // never affects the result.
    bool isFinite() const {
        bool ok = finite(center) && finite(axis1) && finite(axis2);
        for (int i = 0; i < realCount; ++i)
            ok = ok && finite(reals[i]);
        return ok;
    }
};

/* A new curve of the code from the body's values; null when memory runs out. */
AcGeCurve3d* newConic(char code, const ConicBody& body) {
    // Code '3' builds a circular arc from the centre, normal, reference vector, radius and two
    // angles; any other code, which callers limit to '4', builds an elliptical arc that uses all
    // four reals.
    if (code == '3')
        return new (std::nothrow) AcGeCircArc3d(body.center, body.axis1, body.axis2, body.reals[0],
                                                body.reals[1], body.reals[2]);
    return new (std::nothrow) AcGeEllipArc3d(body.center, body.axis1, body.axis2, body.reals[0],
                                             body.reals[1], body.reals[2], body.reals[3]);
}

// Callers reach this only for codes '3' and '4'; an exact circular-arc type is read as an arc and
// anything else is cast to an elliptical arc, so realCount becomes 3 or 4 to match what newConic
// later expects.
ConicBody conicOf(const AcGeEntity3d* curve) {
    ConicBody body;
    if (curve->type() == AcGe::kCircArc3d) {
        const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
        body.center = arc->center();
        body.axis1 = arc->normal();
        body.axis2 = arc->refVec();
        body.reals[0] = arc->radius();
        body.reals[1] = arc->startAng();
        body.reals[2] = arc->endAng();
        body.realCount = 3;
    } else {
        const auto* ellipse = static_cast<const AcGeEllipArc3d*>(curve);
        body.center = ellipse->center();
        body.axis1 = ellipse->majorAxis();
        body.axis2 = ellipse->minorAxis();
        body.reals[0] = ellipse->majorRadius();
        body.reals[1] = ellipse->minorRadius();
        body.reals[2] = ellipse->startAng();
        body.reals[3] = ellipse->endAng();
        body.realCount = 4;
    }
    return body;
}

/* The curve's control points, or false (status set) when there are too many to file. */
template <class SetError>
bool polylinePoints(const AcGeEntity3d* curve, AcGePoint3dArray& points, SetError setError) {
    // The cast holds because callers use this only for code '1', which getCurveTypeCode gives only
    // to polyline kinds.
    const auto* polyline = static_cast<const AcGePolyline3d*>(curve);
    // The limit is checked before any point is copied, so on refusal points stays empty and the
    // caller writes no body; setError lets the DWG and DXF writers report the refusal each in
    // their own way.
    if (polyline->numControlPoints() > kOvMaxPolylineRecordPoints) {
        setError();
        return false;
    }
    for (int i = 0; i < polyline->numControlPoints(); ++i)
        points.append(polyline->controlPointAt(i));
    return true;
}

/* The value of a DXF item read by position, when its read worked and it holds that kind. */
bool dxfPoint(AcDbDxfFiler* filer, AcGePoint3d& point) {
    resbuf item;
    // Only the value type of the next item is checked, not its group code, so any 3D point item is
    // accepted; on a failed read or another type the point keeps the value it had.
    if (filer->readResBuf(&item) != Acad::eOk || acutGroupCodeType(item.restype) != RT3DPOINT)
        return false;
    point.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return true;
}
// Vectors are filed as point items, so they are read back through dxfPoint; on failure the vector
// keeps its earlier value.
void dxfVector(AcDbDxfFiler* filer, AcGeVector3d& vector) {
    AcGePoint3d point;
    if (dxfPoint(filer, point))
        vector.set(point.x, point.y, point.z);
}
// On a failed read or a non-real item the value is left as it was, and the caller's finiteness
// check then sees that value.
void dxfReal(AcDbDxfFiler* filer, double& value) {
    resbuf item;
    if (filer->readResBuf(&item) == Acad::eOk && acutGroupCodeType(item.restype) == RTREAL)
        value = item.resval.rreal;
}
/* A count item as a signed 16-bit value; false when it cannot be read or holds no integer. */
bool dxfCount(AcDbDxfFiler* filer, Adesk::Int16& count) {
    // Wider integers are narrowed by a cast: a long 70000 becomes 4464, and 40000 becomes -25536,
    // which the caller refuses as a negative count.
    resbuf item;
    if (filer->readResBuf(&item) != Acad::eOk)
        return false;
    switch (acutGroupCodeType(item.restype)) {
    case RTSHORT:
        count = item.resval.rint;
        return true;
    case RTLONG:
        count = static_cast<Adesk::Int16>(item.resval.rlong);
        return true;
    case RTINT64:
        count = static_cast<Adesk::Int16>(item.resval.mnInt64);
        return true;
    default:
        return false;
    }
}

// Returns null so a reader can reject a value and return in one statement, with eBadDxfSequence
// and a message left on the filer.
AcGeCurve3d* refuseNonFinite(AcDbDxfFiler* filer) {
    filer->setError(Acad::eBadDxfSequence, _T("profile curve with a value that is not a number"));
    return nullptr;
}

} // namespace

// Maps a curve to its one-character record code, testing the kinds in this order: '1' polyline,
// '3' circular arc, '4' elliptical arc, '5' line segment; null and every other kind give 0, and
// such curves get no record.
char getCurveTypeCode(const AcGeEntity3d* curve) {
    if (curve == nullptr)
        return 0;
    if (curve->isKindOf(AcGe::kPolyline3d))
        return '1';
    if (curve->isKindOf(AcGe::kCircArc3d))
        return '3';
    if (curve->isKindOf(AcGe::kEllipArc3d))
        return '4';
    if (curve->isKindOf(AcGe::kLineSeg3d))
        return '5';
    return 0;
}

// Writes only the curve's body; the caller writes the type code first. A curve with code 0 writes
// nothing and only the current filer status is returned.
Acad::ErrorStatus dwgOutCurve(AcDbDwgFiler* filer, const AcGeEntity3d* curve) {
    switch (getCurveTypeCode(curve)) {
    case '1': {
        AcGePoint3dArray points;
        if (!polylinePoints(curve, points, [filer] { filer->setFilerStatus(Acad::eInvalidCount); }))
            break;
        // The count goes before the points so that dwgInCurve can check the remaining room before
        // it reads any of them.
        filer->writeInt16(static_cast<Adesk::Int16>(points.length()));
        for (int i = 0; i < points.length(); ++i)
            filer->writePoint3d(points[i]);
        break;
    }
    case '3':
    case '4': {
        const ConicBody body = conicOf(curve);
        filer->writePoint3d(body.center);
        filer->writeVector3d(body.axis1);
        filer->writeVector3d(body.axis2);
        // The number of reals written follows from the curve's kind, and dwgInCurve derives the
        // same number from the type code, so both sides agree without filing realCount.
        for (int i = 0; i < body.realCount; ++i)
            filer->writeDouble(body.reals[i]);
        break;
    }
    case '5': {
        const auto* segment = static_cast<const AcGeLineSeg3d*>(curve);
        filer->writePoint3d(segment->startPoint());
        filer->writePoint3d(segment->endPoint());
        break;
    }
    default:
        break;
    }
    return filer->filerStatus();
}

// Reads the body that dwgOutCurve wrote for the code and returns a new curve the caller owns. Read
// failures, a negative count and non-finite values give null with the filer status set; an unknown
// code, or a failed nothrow allocation, gives null with the status unchanged.
AcGeCurve3d* dwgInCurve(AcDbDwgFiler* filer, char code) {
    switch (code) {
    case '1': {
        Adesk::Int16 count = 0;
        if (filer->readInt16(&count) != Acad::eOk)
            return nullptr;
        // A negative count is marked as an invalid count rather than being read as an empty
        // polyline.
        if (count < 0) {
            filer->setFilerStatus(Acad::eInvalidCount);
            return nullptr;
        }
        // A point item is a one-byte tag and three doubles.
        if (!filer->hasRoomFor(static_cast<Adesk::UInt64>(count), 25))
            return nullptr;
        AcGePoint3dArray points;
        for (int i = 0; i < count; ++i) {
            AcGePoint3d point;
            if (filer->readPoint3d(&point) != Acad::eOk)
                return nullptr;
            if (!finite(point)) {
                filer->setFilerStatus(Acad::eDwgCorrupt);
                return nullptr;
            }
            points.append(point);
        }
        return new (std::nothrow) AcGePolyline3d(points);
    }
    case '3':
    case '4': {
        ConicBody body;
        body.realCount = code == '3' ? 3 : 4;
        // Each read is left unchecked; a failing read sets the filer status, which is tested once
        // after the last value.
        filer->readPoint3d(&body.center);
        filer->readVector3d(&body.axis1);
        filer->readVector3d(&body.axis2);
        for (int i = 0; i < body.realCount; ++i)
            filer->readDouble(&body.reals[i]);
        if (filer->filerStatus() != Acad::eOk)
            return nullptr;
        if (!body.isFinite()) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return nullptr;
        }
        return newConic(code, body);
    }
    case '5': {
        AcGePoint3d start, end;
        filer->readPoint3d(&start);
        filer->readPoint3d(&end);
        if (filer->filerStatus() != Acad::eOk)
            return nullptr;
        if (!finite(start) || !finite(end)) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return nullptr;
        }
        return new (std::nothrow) AcGeLineSeg3d(start, end);
    }
    default:
        return nullptr;
    }
}

// Mirrors the DWG body but tags each value: the polyline count under countCode, every point and
// vector under 10, every real under realCode, so each entity chooses its own count and real codes.
Acad::ErrorStatus dxfOutCurve(AcDbDxfFiler* filer, const AcGeEntity3d* curve, int countCode,
                              int realCode) {
    switch (getCurveTypeCode(curve)) {
    case '1': {
        AcGePoint3dArray points;
        if (!polylinePoints(curve, points, [filer] {
                filer->setError(Acad::eInvalidCount,
                                _T("a polyline of more than %d points cannot be filed"),
                                kOvMaxPolylineRecordPoints);
            }))
            break;
        filer->writeInt16(countCode, static_cast<Adesk::Int16>(points.length()));
        for (int i = 0; i < points.length(); ++i)
            filer->writePoint3d(10, points[i]);
        break;
    }
    case '3':
    case '4': {
        const ConicBody body = conicOf(curve);
        filer->writePoint3d(10, body.center);
        // Vectors are written under the point code 10, which is why dxfVector reads them back as
        // points.
        filer->writeVector3d(10, body.axis1);
        filer->writeVector3d(10, body.axis2);
        for (int i = 0; i < body.realCount; ++i)
            filer->writeDouble(realCode, body.reals[i]);
        break;
    }
    case '5': {
        const auto* segment = static_cast<const AcGeLineSeg3d*>(curve);
        filer->writePoint3d(10, segment->startPoint());
        filer->writePoint3d(10, segment->endPoint());
        break;
    }
    default:
        break;
    }
    return filer->filerStatus();
}

// Reads the body's items strictly by position after the type code. An item of the wrong value type
// leaves the target value unchanged, and the finiteness checks below decide whether the curve is
// kept.
AcGeCurve3d* dxfInCurve(AcDbDxfFiler* filer, char code) {
    switch (code) {
    case '1': {
        Adesk::Int16 count = 0;
        // An unreadable or non-integer count and a negative count are refused with the same error,
        // before any point is read.
        if (!dxfCount(filer, count) || count < 0) {
            filer->setError(Acad::eBadDxfSequence, _T("polyline curve without a valid count"));
            return nullptr;
        }
        AcGePoint3dArray points;
        AcGePoint3d point;
        for (int i = 0; i < count; ++i) {
            dxfPoint(filer, point);
            if (!finite(point))
                return refuseNonFinite(filer);
            points.append(point);
        }
        return new (std::nothrow) AcGePolyline3d(points);
    }
    case '3':
    case '4': {
        ConicBody body;
        body.realCount = code == '3' ? 3 : 4;
        dxfPoint(filer, body.center);
        dxfVector(filer, body.axis1);
        dxfVector(filer, body.axis2);
        for (int i = 0; i < body.realCount; ++i)
            dxfReal(filer, body.reals[i]);
        // One bad value anywhere in the centre, axes or the used reals refuses the whole arc or
        // ellipse.
        if (!body.isFinite())
            return refuseNonFinite(filer);
        return newConic(code, body);
    }
    case '5': {
        AcGePoint3d start, end;
        dxfPoint(filer, start);
        dxfPoint(filer, end);
        if (!finite(start) || !finite(end))
            return refuseNonFinite(filer);
        return new (std::nothrow) AcGeLineSeg3d(start, end);
    }
    default:
        return nullptr;
    }
}
