/* dome_convert.cpp - Ov_Dome's conversions: its solid, polygon and polyface meshes and flat
 * view as host entities. */
#include "ov_dome.h"

#include <cmath>
#include <new>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_embedded.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "db_region.h"
#include "ov_cust_settings.h"

namespace {

/* The flat head is a plate this part of its radius thick. */
const double kFlatPlateThickness = 1e-5;

/* A new ellipse in no database (the caller owns it), or null when the host refuses the
 * values or memory runs out. Angles are measured from the major axis. */
AcDbEllipse* newEllipse(const AcGePoint3d& center, const AcGeVector3d& normal,
                        const AcGeVector3d& majorAxis, double ratio, double startAngle,
                        double endAngle) {
    auto* ellipse = new (std::nothrow) AcDbEllipse;
    if (ellipse != nullptr &&
        ellipse->set(center, normal, majorAxis, ratio, startAngle, endAngle) != Acad::eOk) {
        delete ellipse;
        return nullptr;
    }
    return ellipse;
}

/* Appends a new line from start to end to the curves, when memory allows. */
void appendLine(AcDbVoidPtrArray& curves, const AcGePoint3d& start, const AcGePoint3d& end) {
    if (auto* line = new (std::nothrow) AcDbLine(start, end))
        curves.append(line);
}

} // namespace

/* The swept rows without the closing copy (the mesh is closed in M), or for the flat head
 * its two rings. */
int Ov_Dome::copyAsMesh() const {
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(points, 0);
    if (points.isEmpty())
        return 0;
    const bool flat = mDomeType == kFlat;
    const int mSize = flat ? 2 : mMDensity;
    const int nSize = flat ? mMDensity + 2 : mNDensity + 1;
    AcDbObjectId id;
    return ov_Cust_addPolygonMesh(id, ov_Cust_newPolygonMesh(mSize, nSize, true, false), points);
}

void Ov_Dome::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    const int m = n % 2 == 0 ? n : n + 1;
    const int steps = m != 0 ? m : mMDensity;
    AcGePoint3dArray points;
    getVertexList(points, m);
    if (points.isEmpty() || points.length() > kOvCustMostMeshNumber)
        return;
    AcArray<Adesk::Int32> faces;
    getStripFaces(steps, faces);
    const AcDbObjectId id = ov_Cust_makePolyFaceMesh(points, faces.length() / 4, faces, nullptr);
    if (!id.isNull())
        ids.append(id);
}

void Ov_Dome::asAcDbPolyFaceMesh(const AcGeVector3d&, const AcDbObjectId&, int, int n,
                                 AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(n, ids);
}

void Ov_Dome::asAcDbPolyFaceMesh(const AcGeVector3d&, int, int n,
                                 AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(n, ids);
}

/* The profile region lies in the world XZ plane (the semi-elliptical one in XY, turned up
 * afterwards) with the Z axis as the head's axis; it is revolved a full turn about Z, then
 * placed on the head's axis at its centre point. */
AcDb3dSolid* Ov_Dome::asAcDb3dSolid() const {
    assertReadEnabled();
    auto* solid = new (std::nothrow) AcDb3dSolid;
    if (solid == nullptr)
        return nullptr;
    const double r = mRadius, h = mHeight;
    const double pi = std::acos(-1.0);
    const AcGePoint3d origin = AcGePoint3d::kOrigin;
    AcDbVoidPtrArray curves;
    AcGePoint3d start, end;
    switch (mDomeType) {
    case kHemispherical:
        if (auto* arc =
                new (std::nothrow) AcDbArc(origin, AcGeVector3d::kYAxis, r, 0.0, pi / 2.0)) {
            curves.append(arc);
            arc->getStartPoint(start);
            arc->getEndPoint(end);
        }
        break;
    case kElliptical: {
        /* From (r, 0, 0) to (0, 0, h) about -Y, the major axis along the larger of the two. */
        AcDbEllipse* ellipse =
            h > r ? newEllipse(origin, -AcGeVector3d::kYAxis, AcGeVector3d(0.0, 0.0, -h), r / h,
                               ov_Cust_degToRad(90.0), ov_Cust_degToRad(180.0))
                  : newEllipse(origin, -AcGeVector3d::kYAxis, AcGeVector3d(r, 0.0, 0.0), h / r, 0.0,
                               ov_Cust_degToRad(90.0));
        if (ellipse != nullptr) {
            curves.append(ellipse);
            ellipse->getStartPoint(start);
            ellipse->getEndPoint(end);
        }
        break;
    }
    case kSemiElliptical: {
        AcGePoint3d crownCenter, knuckleCenter, lineStart, lineEnd;
        double crownRadius = 0.0;
        getSemiEllipDomeArcParams(crownCenter, knuckleCenter, lineStart, lineEnd, crownRadius);
        const AcGeVector3d knuckleAxis =
            AcGeVector3d(AcGeVector3d::kYAxis)
                .rotateBy(ov_Cust_degToRad(30.0), AcGeVector3d::kZAxis);
        AcDbEllipse* crown =
            newEllipse(crownCenter, AcGeVector3d::kZAxis, AcGeVector3d::kYAxis * crownRadius, 1.0,
                       0.0, ov_Cust_degToRad(30.0));
        AcDbEllipse* knuckle =
            newEllipse(knuckleCenter, AcGeVector3d::kZAxis, knuckleAxis * (lineEnd.x - lineStart.x),
                       1.0, 0.0, ov_Cust_degToRad(60.0));
        if (crown != nullptr && knuckle != nullptr) {
            curves.append(crown);
            curves.append(knuckle);
            crown->getStartPoint(end);
            knuckle->getEndPoint(start);
        } else {
            delete crown;
            delete knuckle;
        }
        break;
    }
    case kFlat:
        solid->createFrustum(kFlatPlateThickness * r, r, r, r);
        break;
    default:
        break;
    }
    if (!curves.isEmpty()) {
        appendLine(curves, origin, start);
        appendLine(curves, origin, end);
        AcDbVoidPtrArray regions;
        if (AcDbRegion::createFromCurves(curves, regions) == Acad::eOk && !regions.isEmpty()) {
            auto* region = static_cast<AcDbRegion*>(regions[0]);
            if (mDomeType == kSemiElliptical)
                region->transformBy(
                    AcGeMatrix3d::rotation(ov_Cust_degToRad(90.0), AcGeVector3d::kXAxis, origin));
            region->transformBy(
                AcGeMatrix3d::rotation(ov_Cust_degToRad(0.001), AcGeVector3d::kZAxis, origin));
            solid->revolve(region, origin, AcGeVector3d::kZAxis, 2.0 * pi);
        }
        ov_Cust_deleteEntities(regions);
        ov_Cust_deleteEntities(curves);
    }
    solid->transformBy(AcGeVector3d::kZAxis.rotateTo(mNormal));
    solid->transformBy(AcGeMatrix3d::translation(mCenterPoint - origin));
    return solid;
}

AcDb3dSolid* Ov_Dome::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_Dome::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}

void Ov_Dome::asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const {
    entities.append(asAcDb3dSolid());
    getAcDbCenterlineForHide(viewDirection, entities);
}

/* The meridians are placed by Q, which turns the profile plane's Y axis onto the normal and
 * moves its origin to the centre point; each is the last turned a quarter about the normal. */
int Ov_Dome::copyAs2DView() const {
    assertReadEnabled();
    AcArray<AcDbCurve*> curves;
    if (auto* circle = new (std::nothrow) AcDbCircle(mCenterPoint, mNormal, mRadius))
        curves.append(circle);
    AcGeMatrix3d place = AcGeMatrix3d::translation(mCenterPoint - AcGePoint3d::kOrigin);
    place *= AcGeVector3d::kYAxis.rotateTo(mNormal);
    const AcGeMatrix3d quarter =
        AcGeMatrix3d::rotation(ov_Cust_degToRad(90.0), mNormal, mCenterPoint);
    AcGeVector3d u = AcGeVector3d::kZAxis, n = AcGeVector3d::kYAxis;
    u.transformBy(place);
    n.transformBy(place);
    auto add = [&curves](AcDbCurve* curve) {
        if (curve != nullptr)
            curves.append(curve);
    };
    switch (mDomeType) {
    case kHemispherical:
        for (int k = 0; k < 4; ++k) {
            add(newEllipse(mCenterPoint, u, n * mRadius, 1.0, 0.0, ov_Cust_degToRad(90.0)));
            u.transformBy(quarter);
            n.transformBy(quarter);
        }
        break;
    case kElliptical: {
        AcGePoint3dArray points;
        getEllipticalProfileFromApex(points);
        for (int j = 0; j < points.length(); ++j)
            points[j].transformBy(place);
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j + 1 < points.length(); ++j) {
                if (auto* line = new (std::nothrow) AcDbLine(points[j], points[j + 1]))
                    curves.append(line);
            }
            for (int j = 0; j < points.length(); ++j)
                points[j].transformBy(quarter);
        }
        break;
    }
    case kSemiElliptical: {
        AcGePoint3d crownCenter, knuckleCenter, lineStart, lineEnd;
        double crownRadius = 0.0;
        getSemiEllipDomeArcParams(crownCenter, knuckleCenter, lineStart, lineEnd, crownRadius);
        const double knuckleRadius = lineEnd.x - lineStart.x;
        crownCenter.transformBy(place);
        knuckleCenter.transformBy(place);
        AcGeVector3d d = AcGeVector3d(AcGeVector3d::kYAxis)
                             .rotateBy(ov_Cust_degToRad(30.0), AcGeVector3d::kZAxis);
        d.transformBy(place);
        d.normalize();
        for (int k = 0; k < 4; ++k) {
            add(newEllipse(crownCenter, u, n * crownRadius, 1.0, 0.0, ov_Cust_degToRad(30.0)));
            add(newEllipse(knuckleCenter, u, d * knuckleRadius, 1.0, 0.0, ov_Cust_degToRad(60.0)));
            u.transformBy(quarter);
            d.transformBy(quarter);
            n.transformBy(quarter);
            crownCenter.transformBy(quarter);
            knuckleCenter.transformBy(quarter);
        }
        break;
    }
    default:
        break;
    }
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0)
        add(ov_Cust_newCenterLine(mCenterPoint, getDomeApexPt()));
    ov_Cust_addProjectionsToModelSpace(curves, ov_Cust_getViewPlane());
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];
    return 1;
}
