/* torus_geometry.cpp - Ov_Torus's geometry as every other operation sees it: the bend frame,
 * the characteristic points, the vertex grid, the silhouette lines of the tube for a view
 * direction, the extents, the polygon mesh and the bend arc.
 *
 * The frame is made orthonormal (z the unit normal, y = unit(normal x startAxis), x = y x z),
 * so that the points, the grid, the arcs and the solid agree also for a start axis that is
 * not quite perpendicular to the normal. */
#include <algorithm>
#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "cust_custui.h"
#include "cust_meshes.h"
#include "db_circle.h"
#include "db_database.h"
#include "ov_torus.h"
#include "torus_shared.h"

namespace {

/* The silhouette search ends when the section point lies this close to the plane through the
 * section centre normal to the view, or after this many rounds (the step halves at each
 * sign change, so rounds beyond it can only come from non-finite input). */
const double kSilhouetteTolerance = 0.01;
const int kSilhouetteRounds = 200;

} // namespace

int ov_Torus_heldStations(int count) {
    return std::min(std::max(count, 1), kTorusMaxCount);
}

int ov_Torus_heldSegments(int count) {
    return std::min(std::max(count, 3), kTorusMaxCount);
}

int ov_Torus_evenCount(int count) {
    return count % 2 != 0 ? count + 1 : count;
}

int ov_Torus_sweepCount(double sweep, int perTurn) {
    const double count = std::ceil(std::fabs(sweep) / ov_Cust_degToRad(360.0) * perTurn);
    return count < kTorusMaxCount ? static_cast<int>(count) : kTorusMaxCount;
}

AcGeVector3d Ov_Torus::unitNormal() const {
    return mNormal.normal();
}

AcGeVector3d Ov_Torus::unitStartAxis() const {
    const AcGeVector3d z = unitNormal();
    return (z.crossProduct(mStartAxis)).normal().crossProduct(z);
}

AcGeMatrix3d Ov_Torus::bendFrame() const {
    const AcGeVector3d z = unitNormal();
    const AcGeVector3d x = unitStartAxis();
    AcGeMatrix3d frame;
    frame.setCoordSystem(mCenter, x, z.crossProduct(x), z);
    return frame;
}

AcGeVector3d Ov_Torus::radialAt(double angle) const {
    const AcGeVector3d x = unitStartAxis();
    const AcGeVector3d y = unitNormal().crossProduct(x);
    return x * std::cos(angle) + y * std::sin(angle);
}

AcGePoint3d Ov_Torus::getStartPoint() const {
    return mCenter + radialAt(mStartAngle) * mRadius;
}

AcGePoint3d Ov_Torus::getEndPoint() const {
    return mCenter + radialAt(mStartAngle + mSweepAngle) * mRadius;
}

AcGePoint3d Ov_Torus::getMidPoint() const {
    return mCenter + radialAt(mStartAngle + mSweepAngle / 2.0) * mRadius;
}

AcGePoint3d Ov_Torus::getStartRadiusPt1() const {
    return getStartPoint() + radialAt(mStartAngle) * mTubeStartRadius;
}

AcGePoint3d Ov_Torus::getEndRadiusPt1() const {
    return getEndPoint() + radialAt(mStartAngle + mSweepAngle) * mTubeEndRadius;
}

AcGePoint3d Ov_Torus::getRotatePt1() const {
    return getStartPoint() + radialAt(mStartAngle) * (1.25 * mTubeStartRadius);
}

bool Ov_Torus::getOuterPoint(AcGePoint3d& corner) const {
    const AcGeVector3d n = unitNormal();
    const AcGeLine3d start(getStartPoint(), n.crossProduct(radialAt(mStartAngle)));
    const AcGeLine3d end(getEndPoint(), n.crossProduct(radialAt(mStartAngle + mSweepAngle)));
    AcGePoint3d meeting;
    if (!start.intersectWith(end, meeting))
        return false;
    corner = meeting;
    return true;
}

AcGePoint3d Ov_Torus::getOuterPoint() const {
    AcGePoint3d corner;
    return getOuterPoint(corner) ? corner : AcGePoint3d::kOrigin;
}

/* Rings at the stations of the bend seen in its frame (the bend circle about z from the lower
 * angle), each a host circle normal to the bend there, so that parameter 0 lies in the bend
 * plane and pi/2 on the side of the normal. */
int Ov_Torus::getVertexList(AcGePoint3dArray* points, Adesk::Int16 n, Adesk::Int16 m) const {
    const int segments = ov_Torus_heldSegments(n == 0 ? mNDensity : n);
    const int stations = ov_Torus_heldStations(m == 0 ? mMDensity : m);
    double s0 = mStartAngle;
    if (s0 < 0.0)
        s0 += ov_Cust_degToRad(360.0);
    const double e = s0 + mSweepAngle;
    const bool rising = s0 < e;
    const double lo = rising ? s0 : e;
    const double span = std::fabs(e - s0);
    const double r0 = rising ? mTubeStartRadius : mTubeEndRadius;
    const double delta =
        rising ? mTubeStartRadius - mTubeEndRadius : mTubeEndRadius - mTubeStartRadius;
    const AcGeMatrix3d placement =
        bendFrame() * AcGeMatrix3d::rotation(lo, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
    points->setLogicalLength(0);
    for (int i = 0; i <= stations; ++i) {
        const double angle = i * span / stations;
        const AcGePoint3d station(mRadius * std::cos(angle), mRadius * std::sin(angle), 0.0);
        const AcGeVector3d tangent(-std::sin(angle), std::cos(angle), 0.0);
        AcDbCircle ring(station, tangent, r0 - i * delta / stations);
        AcGePoint3d first;
        for (int j = 0; j < segments; ++j) {
            AcGePoint3d point;
            ring.getPointAtParam(j * ov_Cust_degToRad(360.0) / segments, point);
            point.transformBy(placement);
            if (j == 0)
                first = point;
            points->append(point);
        }
        points->append(first);
    }
    return 1;
}

bool Ov_Torus::sectionNormal(AcGeVector3d& normal) const {
    if (mTubeStartRadius == 0.0 && mTubeEndRadius == 0.0)
        return false;
    /* The normal of the plane through three ring points in their order: against the tangent
     * of a bend turning about the normal. */
    normal = radialAt(mStartAngle).crossProduct(unitNormal());
    return !normal.isZeroLength();
}

/* Station by station the section circle is searched for the point where its surface turns
 * away from the viewer (the depth along eyeZ changes sign); the opposite point of the section
 * is the other silhouette point. Points are sorted onto the line whose last point is nearer. */
bool Ov_Torus::silhouetteLines(const AcGeVector3d& eyeZ, int stations, AcGePoint3dArray& first,
                               AcGePoint3dArray& second) const {
    AcGeVector3d sectionNormalVector;
    if (stations < 1 || eyeZ.isZeroLength() || !sectionNormal(sectionNormalVector))
        return false;
    const AcGeVector3d up = unitNormal();
    const AcGeVector3d eye = eyeZ.normal();
    AcDbCircle section(getStartPoint(), sectionNormalVector,
                       mTubeStartRadius == 0.0 ? 1.0 : mTubeStartRadius);
    const AcGeMatrix3d step = AcGeMatrix3d::rotation(mSweepAngle / stations, up, mCenter);
    const double decrement = (mTubeStartRadius - mTubeEndRadius) / stations;
    double r = mTubeStartRadius;
    const auto faceOn = [&eye](const AcGeVector3d& v) {
        const AcGeVector3d u = v.normal();
        return u.isEqualTo(eye) || u.isEqualTo(-eye);
    };
    int k = 0;
    if (faceOn(section.normal())) {
        first.append(getStartPoint() + up * r);
        second.append(getStartPoint() - up * r);
        section.transformBy(step);
        r -= decrement;
        k = 1;
    }
    double t = 0.0, s = 0.5;
    bool positive = true;
    for (; k <= stations; ++k) {
        const AcGePoint3d center = section.center();
        AcGePoint3d p = center;
        if (faceOn(section.normal())) {
            p = center + up * r;
        } else if (r > 0.0) {
            section.setRadius(r);
            double z = 0.0;
            int rounds = 0;
            do {
                section.getPointAtParam(t, p);
                z = (p - center).dotProduct(eye);
                if ((z < 0.0 && positive) || (z > 0.0 && !positive)) {
                    positive = !positive;
                    s = -s / 2.0;
                }
                t += s;
            } while (std::fabs(z) > kSilhouetteTolerance && ++rounds < kSilhouetteRounds);
        }
        const AcGePoint3d opposite = center + (center - p);
        if (first.isEmpty() || p.distanceTo(second.last()) > p.distanceTo(first.last())) {
            first.append(p);
            second.append(opposite);
        } else {
            second.append(p);
            first.append(opposite);
        }
        s = 0.5;
        t -= 0.5;
        r -= decrement;
        section.transformBy(step);
    }
    return true;
}

void Ov_Torus::getEdgeArrays(AcGePoint3dArray* edge1, AcGePoint3dArray* edge2) const {
    AcGeVector3d view;
    ov_Cust_getCurrViewDir(view);
    AcGeMatrix3d ucs;
    if (acdbUcsMatrix(ucs))
        view.transformBy(ucs);
    silhouetteLines(view, 2 * ov_Torus_heldStations(mMDensity), *edge1, *edge2);
}

Acad::ErrorStatus Ov_Torus::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3dArray grid;
    getVertexList(&grid, 0, 0);
    const Acad::ErrorStatus status = extents.set(grid[0], grid[0]);
    for (int i = 1; i < grid.length(); ++i)
        extents.addPoint(grid[i]);
    return status;
}

AcDbPolygonMesh* ov_Torus_newMesh(const Ov_Torus& torus, AcGePoint3dArray& vertices) {
    auto* mesh = new (std::nothrow) AcDbPolygonMesh();
    if (mesh == nullptr)
        return nullptr;
    AcGePoint3dArray grid;
    torus.getVertexList(&grid, 0, 0);
    const int stations = ov_Torus_heldStations(torus.mDensity());
    const int segments = ov_Torus_heldSegments(torus.nDensity());
    mesh->setPolyMeshType(AcDb::kSimpleMesh);
    mesh->setMSize(static_cast<Adesk::Int16>(stations + 1));
    mesh->setNSize(static_cast<Adesk::Int16>(segments));
    mesh->makeMOpen();
    mesh->makeNClosed();
    vertices.setLogicalLength(0);
    for (int i = 0; i <= stations; ++i)
        for (int j = 0; j < segments; ++j)
            vertices.append(grid[i * (segments + 1) + j]);
    return mesh;
}

AcDbPolygonMesh* Ov_Torus::getMesh() const {
    assertReadEnabled();
    AcGePoint3dArray vertices;
    AcDbPolygonMesh* mesh = ov_Torus_newMesh(*this, vertices);
    if (mesh == nullptr)
        return nullptr;
    AcDbObjectId id;
    if (ov_Cust_appendPolygonMesh(id, mesh, vertices) == 1)
        return mesh;
    /* A mesh that reached model space is the drawing's; it is erased there. */
    if (id.isNull()) {
        delete mesh;
    } else if (acdbOpenObject(mesh, id, AcDb::kForWrite) == Acad::eOk) {
        mesh->erase();
        mesh->close();
    }
    return nullptr;
}

AcDbArc* Ov_Torus::newBendArc() const {
    auto* arc = new (std::nothrow) AcDbArc(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, mRadius,
                                           mStartAngle, mStartAngle + mSweepAngle);
    if (arc != nullptr)
        arc->transformBy(bendFrame());
    return arc;
}
