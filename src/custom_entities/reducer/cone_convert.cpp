/* cone_convert.cpp - Ov_Cone turned into host entities: explosion, the polygon mesh and the
 * polyface mesh of its wall and the view's flat outline in model space, its solid (a right frustum,
 * an oblique cylinder swept by a temporary extruded solid, or an oblique frustum cut from an
 * elliptic cone), the centre line of hidden-line output and its sub-entities. */
#include "ov_cone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_solidcut.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "gi_geometry.h"
#include "gi_viewport.h"
#include "ov_cust_settings.h"
#include "ov_extruded.h"

namespace {

/* How much smaller than the record the radii of the cut elliptic cone are. */
const double kSolidRadiusShrink = 1e-05;

/* A new right frustum (null when the host refuses it) with its base circle of radius
 * baseRadius at from and its top circle of radius topRadius at to; a pointed base is made as
 * a pointed top turned over. */
AcDb3dSolid* rightFrustum(const AcGePoint3d& from, double baseRadius, const AcGePoint3d& to,
                          double topRadius) {
    const double height = from.distanceTo(to);
    auto* solid = new (std::nothrow) AcDb3dSolid();
    if (solid == nullptr)
        return nullptr;
    Acad::ErrorStatus status;
    AcGeMatrix3d place = AcGeMatrix3d::translation(from - AcGePoint3d::kOrigin) *
                         AcGeMatrix3d::planeToWorld((to - from).normal()) *
                         AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, height / 2.0));
    if (baseRadius == 0.0) {
        status = solid->createFrustum(height, topRadius, topRadius, 0.0);
        place = place * AcGeMatrix3d::rotation(M_PI, AcGeVector3d::kYAxis);
    } else {
        status = solid->createFrustum(height, baseRadius, baseRadius, topRadius);
    }
    if (status != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    solid->transformBy(place);
    return solid;
}

} // namespace

void Ov_Cone::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const {
    AcGePoint3dArray ring;
    const int count = getRingPoints(n, ring);
    AcArray<Adesk::Int32> faces;
    for (int i = 0; i < count; ++i) {
        ov_Cust_appendTriangleFace(faces, i, i + 1, i + count + 1);
        ov_Cust_appendTriangleFace(faces, i + count + 1, i + 1, i + count + 2);
    }
    ids.append(ov_Cust_makePolyFaceMesh(ring, 2 * count, faces, nullptr));
}

void Ov_Cone::asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int n,
                                 AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(n, ids);
}

void Ov_Cone::asAcDbPolyFaceMesh(AcGeVector3d, int, int n, AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(n, ids);
}

/* The end circle moved sideways makes an oblique wall; with no sideways part the cone is a
 * right frustum from the base point to the top point. */
AcDb3dSolid* Ov_Cone::asAcDb3dSolid() const {
    assertReadEnabled();
    const AcGeVector3d axis = mApex - mBase;
    const AcGePoint3d top = getTopPoint();
    if (axis.isZeroLength() || mBase.isEqualTo(top) || !(mBaseRadius >= 0.0) ||
        !(mApexRadius >= 0.0) || (mBaseRadius == 0.0 && mApexRadius == 0.0))
        return nullptr;
    const double height = (top - mBase).dotProduct(axis.normal());
    if (!(std::fabs(height) > 0.0))
        return nullptr;
    const AcGeVector3d sideways = mOffset.orthoProject(axis);
    AcDb3dSolid* solid = nullptr;
    if (mOffset.isZeroLength() || sideways.isZeroLength()) {
        solid = rightFrustum(mBase, mBaseRadius, top, mApexRadius);
    } else if (std::fabs(mBaseRadius - mApexRadius) < 0.01) {
        /* The circle of the base radius in the base plane swept to the top point. */
        AcArray<AcGeCurve3d*> profile, path;
        AcArray<int> profileFlags, pathFlags;
        profile.append(new (std::nothrow) AcGeCircArc3d(mBase, axis, mBaseRadius));
        path.append(new (std::nothrow) AcGeLineSeg3d(mBase, top));
        profileFlags.append(16);
        pathFlags.append(1);
        if (profile[0] == nullptr || path[0] == nullptr) {
            delete profile[0];
            delete path[0];
            return nullptr;
        }
        Ov_Extruded* swept =
            ov_Cust_newEntity<Ov_Extruded>(profile, profileFlags, path, pathFlags, 1.0, short(0));
        if (swept == nullptr) {
            delete profile[0];
            delete path[0];
            return nullptr;
        }
        solid = swept->asAcDb3dSolid();
        delete swept;
    } else {
        solid = obliqueFrustumSolid();
    }
    if (solid != nullptr)
        solid->setPropertiesFrom(this);
    return solid;
}

/* Worked in a frame with the larger circle about its origin in the xy plane, the axis along
 * z and the end circle moved along +x. The apex V of the oblique cone is the centre of the
 * homothety between the two circles. The cone is a quadric cone whose plane of symmetry is
 * xz; the bisector w of the angle of the cone in that plane is one of its principal axes, so
 * the cut of the cone by the plane normal to w through the farther base point A2 is an
 * ellipse centred on the ray from V along w: one semi-axis runs to A2, the other across the
 * plane of symmetry. That elliptic cone, sliced by the two end planes, is the reducer. */
AcDb3dSolid* Ov_Cone::obliqueFrustumSolid() const {
    const bool turned = mBaseRadius < mApexRadius;
    const AcGePoint3d base = turned ? getTopPoint() : mBase;
    const AcGePoint3d top = turned ? mBase : getTopPoint();
    const double rBig = std::max(mBaseRadius, mApexRadius) - kSolidRadiusShrink;
    const double rSmall = std::max(std::min(mBaseRadius, mApexRadius) - kSolidRadiusShrink, 0.0);
    if (!(rBig > 0.0))
        return nullptr;
    AcGeVector3d z = (mApex - mBase).normal();
    if (turned)
        z = -z;
    const AcGeVector3d x = (top - base).orthoProject(z).normal();
    const AcGeVector3d y = z.crossProduct(x);
    AcGeMatrix3d toWorld;
    toWorld.setCoordSystem(base, x, y, z);
    const double height = (top - base).dotProduct(z);
    const double eccentricity = (top - base).dotProduct(x);
    if (!(height > 0.0))
        return nullptr;

    const double scale = rBig / (rBig - rSmall);
    const AcGePoint3d v(eccentricity * scale, 0.0, height * scale);
    AcGePoint3d a1(rBig, 0.0, 0.0), a2(-rBig, 0.0, 0.0);
    if (a1.distanceTo(v) > a2.distanceTo(v))
        std::swap(a1, a2);
    AcGeVector3d w = -((v - a1).normal() + (v - a2).normal());
    w.normalize();
    const double h1 = (a2 - v).dotProduct(w);
    const AcGePoint3d i1 = v + w * h1;
    const double s1 = i1.distanceTo(a2);
    /* Across the plane of symmetry: the ray from V through a point i1 + s y of the cutting
     * plane meets the base plane at lambda times its run, at a distance from the base centre
     * that must be the base radius. */
    const double lambda = -v.z / (i1.z - v.z);
    const AcGePoint3d c = v + (i1 - v) * lambda;
    const double across = rBig * rBig - (c - AcGePoint3d::kOrigin).lengthSqrd();
    if (!(h1 > 0.0) || !(s1 > 0.0) || !(across > 0.0) || !(lambda > 0.0))
        return nullptr;
    const double s2 = std::sqrt(across) / lambda;

    auto* solid = new (std::nothrow) AcDb3dSolid();
    if (solid == nullptr)
        return nullptr;
    if (solid->createFrustum(h1, s2, s1, 0.0) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    const AcGeVector3d coneY = (a2 - i1).normal(), coneZ = -w;
    AcGeMatrix3d place;
    place.setCoordSystem(i1, coneY.crossProduct(coneZ), coneY, coneZ);
    solid->transformBy(place * AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, h1 / 2.0)));
    bool cut = true;
    for (const AcGePlane& plane : {AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis),
                                   AcGePlane(AcGePoint3d(0.0, 0.0, height), -AcGeVector3d::kZAxis)})
        cut = cut && ov_Cust_cutSolid(solid, plane);
    if (!cut || solid->transformBy(toWorld) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    return solid;
}

AcDb3dSolid* Ov_Cone::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_Cone::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}

void Ov_Cone::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
}

void Ov_Cone::getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                       AcArray<void*>& entities) const {
    assertReadEnabled();
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 ||
        (mDrawStyle & kShowCenterlineOnHide) == 0)
        return;
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d lift =
        ov_Cust_getHideLineLift(viewDirection, top - mBase, std::max(mBaseRadius, mApexRadius));
    if (AcDbLine* line = ov_Cust_newCenterLine(mBase + lift, top + lift))
        entities.append(line);
}

void Ov_Cone::getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                       AcArray<void*>& entities) const {
    getAcDbCenterlineForHide(viewDirection, entities);
}

AcDbEntity* Ov_Cone::subentPtr(const AcDbFullSubentPath& path) const {
    assertReadEnabled();
    const Adesk::GsMarker index = path.subentId().index();
    const AcGeVector3d axis = mApex - mBase;
    AcDbEntity* entity = nullptr;
    if (index == 2)
        entity = new (std::nothrow) AcDbCircle(mBase, axis, mBaseRadius);
    else if (index == 3)
        entity = new (std::nothrow) AcDbCircle(getTopPoint(), axis, mApexRadius);
    else if (index == 4)
        return ov_Cust_newAxisSubentity(this, mBase, getTopPoint());
    if (entity != nullptr)
        entity->setPropertiesFrom(this);
    return entity;
}

/* The wall lines lie at the radii along a unit perpendicular of the axis. The mesh is added
 * to model space on the current layer, as the drawing's own entity; it is not handed back. */
Acad::ErrorStatus Ov_Cone::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d axis = mApex - mBase;
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mBase, top))
            entities.append(line);
    }
    if ((word & OV_CUSTDRAW_WIREFRAME) != 0) {
        const AcGeVector3d p = axis.perpVector().normal();
        const AcGeVector3d vb = p * mBaseRadius, vt = p * mApexRadius;
        AcDbEntity* pieces[] = {new (std::nothrow) AcDbLine(mBase + vb, top + vt),
                                new (std::nothrow) AcDbLine(mBase - vb, top - vt),
                                new (std::nothrow) AcDbCircle(mBase, axis, mBaseRadius),
                                new (std::nothrow) AcDbCircle(top, axis, mApexRadius)};
        for (AcDbEntity* piece : pieces) {
            if (piece != nullptr)
                entities.append(piece);
        }
    }
    if ((word & OV_CUSTDRAW_MESH) != 0) {
        AcGePoint3dArray ring;
        const int n = getRingPoints(mNDensity, ring);
        ring.removeAt(n);
        ring.removeLast();
        if (AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(2, n, false, true)) {
            ov_Cust_setMeshPropertiesFrom(mesh, this);
            AcDbObjectId id;
            ov_Cust_addPolygonMesh(id, mesh, ring);
        }
    }
    return Acad::eOk;
}

int Ov_Cone::copyAsMesh() const {
    AcGePoint3dArray ring;
    const int n = getRingPoints(mNDensity, ring);
    ring.removeAt(n);
    ring.removeLast();
    AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(2, n, false, true);
    if (mesh == nullptr)
        return 0;
    mesh->setPolyMeshType(AcDb::kQuadSurfaceMesh);
    AcDbObjectId id;
    return ov_Cust_addPolygonMesh(id, mesh, ring);
}

/* Without a current view direction (no user interface) the plan view is taken. */
int Ov_Cone::copyAs2DView() const {
    assertReadEnabled();
    AcGeVector3d direction;
    ov_Cust_getCurrViewDir(direction);
    if (direction.isZeroLength())
        direction = AcGeVector3d::kZAxis;
    const AcGePlane plane = ov_Cust_getUcsPlane(direction);
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d axis = mApex - mBase;
    AcArray<AcDbCurve*> curves;
    if (!axis.isParallelTo(direction) && !ov_Cust_isEqualTol(mBaseRadius, mApexRadius)) {
        AcGePoint3dArray ring;
        const int n = getRingPoints(100, ring);
        AcArray<int> found;
        getWireFrameWallVertexArray(AcGeMatrix3d::worldToPlane(plane), ring, n, found);
        for (int i = 0; i < found.length(); ++i) {
            if (auto* line = new (std::nothrow) AcDbLine(ring[found[i] + n + 1], ring[found[i]]))
                curves.append(line);
        }
    }
    for (AcDbCurve* circle :
         {static_cast<AcDbCurve*>(new (std::nothrow) AcDbCircle(mBase, axis, mBaseRadius)),
          static_cast<AcDbCurve*>(new (std::nothrow) AcDbCircle(top, axis, mApexRadius))}) {
        if (circle != nullptr)
            curves.append(circle);
    }
    ov_Cust_addProjectionsToModelSpace(curves, plane);
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (AcDbLine* line = ov_Cust_newCenterLine(mBase, top)) {
            const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
            ov_Cust_addProjectionToModelSpace(
                line, plane, database != nullptr ? database->clayer() : AcDbObjectId::kNull);
            delete line;
        }
    }
    return 1;
}
