/* sq2rd_convert.cpp - Ov_Sq2Rd converted into host entities: explosion, the solid, the
 * polyface mesh,
 * the two-dimensional view in model space, the centre line for hidden-line output, the
 * extents and the axis as its sub-entity. */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "AcGePlane.h"
#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_solidcut.h"
#include "cust_tessellation.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_line.h"
#include "ov_cust_settings.h"
#include "ov_sq2rd.h"

namespace {

const int kRingSamples = 17;
const double kRingStepDegrees = 22.5;

/* A cutting plane by three points (u, origin, v): the normal (u - origin) x (v - origin)
 * points into the part that is kept. */
struct Cut {
    AcGePoint3d u, origin, v;
};

/* The cut turned half a turn about the local z axis. */
Cut turned(const Cut& cut) {
    auto turn = [](const AcGePoint3d& p) { return AcGePoint3d(-p.x, -p.y, p.z); };
    return {turn(cut.u), turn(cut.origin), turn(cut.v)};
}

/* kRingSamples points of the circle about (centerX, 0, z) in the local xy plane, at steps of
 * 22.5 degrees from +x towards +y. */
std::array<AcGePoint3d, kRingSamples> ringSamples(double centerX, double radius, double z) {
    std::array<AcGePoint3d, kRingSamples> points;
    for (int j = 0; j < kRingSamples; ++j) {
        const double angle = ov_Cust_degToRad(j * kRingStepDegrees);
        points[j] = AcGePoint3d(centerX + radius * std::cos(angle), radius * std::sin(angle), z);
    }
    return points;
}

} // namespace

/* Built in a local frame (x along r, y along -k, z along the axis, origin at the axis
 * midpoint) as a box cut down by planes, each through an edge of the square (or oval) end and
 * a point of the sampled round end, or through a segment of the round end and a corner, then
 * placed on the axis. */
AcDb3dSolid* Ov_Sq2Rd::asAcDb3dSolid() const {
    assertReadEnabled();
    const double length = getStartPoint().distanceTo(getEndPoint());
    const double w = width(), h = height(), r = mRadius;
    const double hw = w / 2.0, hh = h / 2.0, z0 = -length / 2.0, z1 = length / 2.0;
    const double bw = std::max(w, 2.0 * r), bh = std::max(h, 2.0 * r);
    const auto p = ringSamples(0.0, r, z1);
    auto* solid = new (std::nothrow) AcDb3dSolid;
    if (solid == nullptr)
        return nullptr;
    std::vector<Cut> cuts;
    Acad::ErrorStatus made;
    if (isOval2Rd() == 0) {
        made = solid->createBox(bw, bh, length);
        cuts.push_back({{-hw, hh, z0}, {-hw, -hh, z0}, {-r, 0.0, z1}});
        cuts.push_back({{r, 0.0, z1}, {hw, -hh, z0}, {hw, hh, z0}});
        cuts.push_back({{-hw, -hh, z0}, {hw, -hh, z0}, {0.0, -r, z1}});
        cuts.push_back({{0.0, r, z1}, {hw, hh, z0}, {-hw, hh, z0}});
        for (int i = 0; i < 4; ++i) {
            cuts.push_back({p[i + 1], p[i], {hw, hh, z0}});
            cuts.push_back({p[i + 5], p[i + 4], {-hw, hh, z0}});
            cuts.push_back({p[i + 9], p[i + 8], {-hw, -hh, z0}});
            cuts.push_back({p[i + 13], p[i + 12], {hw, -hh, z0}});
        }
    } else {
        made = solid->createBox(bw + bh, bh, length);
        cuts.push_back({{-(hw + bw), -hh, z0}, {hw + bw, -hh, z0}, {0.0, -r, z1}});
        cuts.push_back({{0.0, r, z1}, {hw, hh, z0}, {-hw, hh, z0}});
        const auto o = ringSamples(-hw, hh, z0);
        for (int k = 4; k <= 11; ++k) {
            const Cut left = {p[k + 1], p[k], o[k]};
            cuts.push_back(left);
            cuts.push_back(turned(left));
        }
    }
    if (made != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    // A cut whose points do not span a plane (a round end of no radius) leaves the body as
    // it is; the cuts that do span one still give the right body.
    bool cutToShape = true;
    for (const Cut& cut : cuts)
        cutToShape = cutToShape && ov_Cust_cutSolid(solid, AcGePlane(cut.u, cut.origin, cut.v));
    // The reference vector is kept square to the axis; the axis of one moved far out and back
    // leans off it by the last bits of its ends' coordinates: squared again, so the placement
    // is a rigid motion.
    const AcGeVector3d a = getNormal(), x = mRefVec.orthoProject(a).normal();
    AcGeMatrix3d placement;
    placement.setCoordSystem(getCenterPoint(), x, x.crossProduct(a).normal(), a);
    // Without a reference direction there is no place for the body: no solid rather than one
    // left about the origin.
    if (!cutToShape || solid->transformBy(placement) != Acad::eOk || solid->isNull()) {
        delete solid;
        return nullptr;
    }
    return solid;
}

void Ov_Sq2Rd::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
}

int Ov_Sq2Rd::asAcDbPolyFaceMesh(int segments, AcArray<AcDbObjectId>& ids) {
    assertReadEnabled();
    AcGePoint3dArray vertices;
    AcArray<Adesk::Int32> faces;
    shellGeometry(segmentCount(segments), isOval2Rd() != 0, vertices, faces);
    const AcDbObjectId id = ov_Cust_makePolyFaceMesh(vertices, faces.length() / 4, faces, nullptr);
    if (id.isNull())
        return 0;
    ids.append(id);
    return 1;
}

int Ov_Sq2Rd::copyAsMesh() {
    AcArray<AcDbObjectId> ids;
    return asAcDbPolyFaceMesh(16, ids) != 0 && ids.length() > 0 ? 1 : 0;
}

int Ov_Sq2Rd::copyAs2DView() {
    assertReadEnabled();
    const AcGePoint3d s = getStartPoint(), e = getEndPoint();
    const AcGeVector3d a = getNormal();
    AcGePoint3d b1, b2, b3, b4, q1, q2, q3, q4;
    getBasePoints(b1, b2, b3, b4);
    getQuadPoints(q1, q2, q3, q4);
    AcArray<AcDbCurve*> curves;
    auto addLine = [&curves](const AcGePoint3d& from, const AcGePoint3d& to) {
        if (auto* line = new (std::nothrow) AcDbLine(from, to))
            curves.append(line);
    };
    if (isOval2Rd() == 0) {
        AcGePoint3dArray points;
        getVertexList(points);
        for (int i = 0; i + 1 < points.length(); ++i)
            addLine(points[i], points[i + 1]);
        for (int i = 0; i + 2 < points.length(); i += 2)
            addLine(points[i], points[i + 2]);
    } else {
        addLine(b1, b2);
        addLine(b2, q4);
        addLine(q4, b1);
        addLine(b3, b4);
        addLine(b4, q2);
        addLine(q2, b3);
        // The half circles start where the flat sides end: the first (round s - W/2 r) at the
        // b3 side, the second (round s + W/2 r) at the b1 side, measured in the arcs' own
        // plane.
        const double radius = b4.distanceTo(b1) / 2.0;
        const AcGePlane arcPlane(AcGePoint3d::kOrigin, a);
        const double towardsB3 = (b4 - b1).angleOnPlane(arcPlane);
        const double towardsB1 = (b1 - b4).angleOnPlane(arcPlane);
        const double pi = ov_Cust_degToRad(180.0);
        if (auto* arc = new (std::nothrow)
                AcDbArc(s + (b2 - b1) / 2.0, a, radius, towardsB3, towardsB3 + pi))
            curves.append(arc);
        if (auto* arc = new (std::nothrow)
                AcDbArc(s - (b2 - b1) / 2.0, a, radius, towardsB1, towardsB1 + pi))
            curves.append(arc);
        const AcGeVector3d d =
            (b2 - b1).normal() * (b4.distanceTo(b1) / 2.0 + b2.distanceTo(b1) / 2.0);
        addLine(s + d, q3);
        addLine(s - d, q1);
    }
    if (auto* circle = new (std::nothrow) AcDbCircle(e, a, mRadius))
        curves.append(circle);
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (AcDbLine* line = ov_Cust_newCenterLine(s, e))
            curves.append(line);
    }
    ov_Cust_addProjectionsToModelSpace(curves, ov_Cust_getViewPlane());
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];
    return 1;
}

Acad::ErrorStatus Ov_Sq2Rd::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcDbCircle squareEnd(getStartPoint(), getNormal(), std::max(width(), height()));
    const AcDbCircle roundEnd(getEndPoint(), getNormal(), mRadius);
    AcDbExtents first, second;
    squareEnd.getGeomExtents(first);
    const Acad::ErrorStatus status = extents.set(first.minPoint(), first.maxPoint());
    if (roundEnd.getGeomExtents(second) == Acad::eOk) {
        extents.addPoint(second.minPoint());
        extents.addPoint(second.maxPoint());
    }
    return status;
}

void Ov_Sq2Rd::getAcDbCenterlineForHide(const AcGeVector3d& viewDir,
                                        AcArray<void*>& entities) const {
    assertReadEnabled();
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 || showCenterlineOnHide() == 0)
        return;
    const AcGeVector3d offset = hideLineOffset(viewDir);
    AcGePoint3dArray ends;
    ends.append(getStartPoint() + offset);
    ends.append(getEndPoint() + offset);
    if (AcDbLine* line = ov_Cust_newCenterLineFromSegment(ends))
        entities.append(line);
}

AcDbEntity* Ov_Sq2Rd::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    return ov_Cust_newAxisSubentity(this, getStartPoint(), getEndPoint());
}

Acad::ErrorStatus Ov_Sq2Rd::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int mode = ov_CustomDrawMode_get();
    const AcGePoint3d s = getStartPoint(), e = getEndPoint();
    if ((mode & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(s, e))
            entities.append(line);
    }
    if ((mode & OV_CUSTDRAW_WIREFRAME) == 0)
        return Acad::eOk;
    AcGePoint3dArray points;
    getVertexList(points);
    for (int i = 0; i + 1 < points.length(); ++i) {
        if (auto* line = new (std::nothrow) AcDbLine(points[i], points[i + 1]))
            entities.append(line);
    }
    for (int i = 0; i + 2 < points.length(); i += 2) {
        if (auto* line = new (std::nothrow) AcDbLine(points[i], points[i + 2]))
            entities.append(line);
    }
    if (auto* circle = new (std::nothrow) AcDbCircle(e, getNormal(), mRadius))
        entities.append(circle);
    return Acad::eOk;
}
