/* dome_profile.cpp - Ov_Dome's profiles and vertex list: the meridian curve of each dome type
 * in the profile plane, its samples, and the profile swept about the head's axis; the flat
 * head's two rings. Every vertex list is rebuilt on demand; a head whose numbers admit no
 * whole list gets an empty one, which every drawing and conversion then leaves alone. */
#include <cmath>
#include <new>

#include "cust_tessellation.h"
#include "db_arc.h"
#include "db_ellipse.h"
#include "ov_dome.h"

namespace {

/* Beyond this many points a vertex list is not built: the densities of a record cannot make
 * a head take all memory. */
const long kMostVertices = 1000000;

/* count samples of the arc evenly spaced from its start to its end parameter, both
 * included (the start alone for one sample), those the arc refuses left out. */
void sampleArc(const AcDbArc& arc, int count, AcGePoint3dArray& points) {
    double start = 0.0, end = 0.0;
    arc.getStartParam(start);
    arc.getEndParam(end);
    const double step = count > 1 ? (end - start) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i) {
        AcGePoint3d point;
        if (arc.getPointAtParam(start + i * step, point) == Acad::eOk)
            points.append(point);
    }
}

} // namespace

int Ov_Dome::getCurveArray(const AcDbCurve* curve, AcGePoint3dArray& points) const {
    if (mDomeType == kSemiElliptical || mNDensity < 1)
        return 0;
    double start = 0.0, end = 0.0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    const double step = (end - start) / mNDensity;
    double param = start;
    for (int i = 0; i <= mNDensity; ++i) {
        AcGePoint3d point;
        if (curve->getPointAtParam(param, point) == Acad::eOk)
            points.append(point);
        param += step;
    }
    return 0;
}

int Ov_Dome::getFlatDomeVertexList(AcGePoint3dArray& points, int count) const {
    AcGePoint3dArray rings;
    const int result = ov_Cust_getCircleRingPoints(mCenterPoint, mCenterPoint, mNormal, mRadius,
                                                   0.0, count, rings);
    points.append(rings);
    return result;
}

int Ov_Dome::getSemiEllipDomeVertexList(AcGePoint3dArray& points) const {
    AcGePoint3d crownCenter, knuckleCenter, lineStart, lineEnd;
    double crownRadius = 0.0;
    getSemiEllipDomeArcParams(crownCenter, knuckleCenter, lineStart, lineEnd, crownRadius);
    const int count = mNDensity + 1;
    const int first = points.length();
    const AcDbArc crown(crownCenter, crownRadius, ov_Cust_degToRad(90.0), ov_Cust_degToRad(120.0));
    sampleArc(crown, static_cast<int>(count * 0.6), points);
    const AcDbArc knuckle(knuckleCenter, lineEnd.x - lineStart.x, ov_Cust_degToRad(120.0),
                          ov_Cust_degToRad(180.0));
    sampleArc(knuckle, count - (points.length() - first), points);
    return 0;
}

void Ov_Dome::getEllipticalProfileFromApex(AcGePoint3dArray& points) const {
    /* From the apex (0, h) to the rim (-r, 0): an ellipse whose major axis is the larger of
     * the two, turned a quarter when that is the height. */
    const double r = mRadius, h = mHeight;
    AcDbEllipse ellipse;
    Acad::ErrorStatus made;
    if (h > r) {
        made = ellipse.set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(h, 0.0, 0.0),
                           r / h, 0.0, ov_Cust_degToRad(90.0));
        if (made == Acad::eOk)
            made = ellipse.transformBy(AcGeMatrix3d::rotation(
                ov_Cust_degToRad(90.0), AcGeVector3d::kZAxis, AcGePoint3d::kOrigin));
    } else {
        made = ellipse.set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(r, 0.0, 0.0),
                           h / r, ov_Cust_degToRad(90.0), ov_Cust_degToRad(180.0));
    }
    if (made == Acad::eOk)
        getCurveArray(&ellipse, points);
}

void Ov_Dome::getProfile(AcGePoint3dArray& profile) const {
    const double r = mRadius, h = mHeight;
    const double quarter = std::asin(1.0);
    switch (mDomeType) {
    case kHemispherical: {
        const AcDbArc arc(AcGePoint3d::kOrigin, r, 0.0, quarter);
        getCurveArray(&arc, profile);
        break;
    }
    case kElliptical:
        if (h > r) {
            getEllipticalProfileFromApex(profile);
            profile.reverse();
        } else {
            AcDbEllipse ellipse;
            if (ellipse.set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(r, 0.0, 0.0),
                            h / r, 0.0, quarter) == Acad::eOk)
                getCurveArray(&ellipse, profile);
        }
        break;
    case kSemiElliptical:
        if (mNDensity >= 2) {
            getSemiEllipDomeVertexList(profile);
            profile.reverse();
        }
        break;
    default:
        break;
    }
    if (profile.length() != mNDensity + 1)
        profile.setLogicalLength(0);
}

int Ov_Dome::getVertexList(AcGePoint3dArray& points, int mOverride) const {
    const int steps = mOverride != 0 ? mOverride : mMDensity;
    if (mDomeType == kFlat) {
        if (steps < 0 || 2L * steps + 4 > kMostVertices)
            return 1;
        return getFlatDomeVertexList(points, steps + 1);
    }
    const long columns = mNDensity + 1L;
    if (steps < 1 || mNDensity < 1 || (steps + 1L) * columns > kMostVertices)
        return 0;
    AcGePoint3dArray profile;
    getProfile(profile);
    if (profile.isEmpty())
        return 0;
    /* The profile plane's y axis goes to the head's normal, its x axis to the first
     * direction of the plane normal to it (the host's arbitrary axis), through the centre. */
    const AcGeVector3d axis = mNormal.normal(AcGeContext::gTol);
    AcGeMatrix3d place = AcGeMatrix3d::translation(mCenterPoint - AcGePoint3d::kOrigin);
    if (!axis.isEqualTo(AcGeVector3d::kZAxis, AcGeContext::gTol))
        place *= AcGeMatrix3d::planeToWorld(axis);
    place *= AcGeMatrix3d::planeToWorld(AcGeVector3d(0.0, -1.0, 0.0));
    const double step = ov_Cust_degToRad(360.0) / steps;
    const int first = points.length();
    points.setPhysicalLength(first + static_cast<int>((steps + 1L) * columns));
    double angle = 0.0;
    for (int k = 0; k < steps; ++k) {
        for (int j = 0; j < profile.length(); ++j) {
            AcGePoint3d point = profile[j];
            point.rotateBy(angle, AcGeVector3d::kYAxis, AcGePoint3d::kOrigin);
            points.append(point.transformBy(place));
        }
        angle += step;
    }
    for (int j = 0; j < profile.length(); ++j)
        points.append(points[first + j]);
    return 0;
}
