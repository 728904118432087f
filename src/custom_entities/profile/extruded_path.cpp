/* extruded_path.cpp - Ov_Extruded's path as one host curve lying where the path curves lie:
 * a 2D polyline in the path's plane (arcs as bulges), or a 3D polyline for a path that lies
 * in no one plane (arcs cut into short chords). The solid is swept along it. */
#include "ov_extruded.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AcGeTol.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"

namespace {

/* The largest turn of one chord of a path arc in a 3D polyline: 1/64 of a full turn, which
 * keeps the chords' length within 0.05% of the arc's. */
const double kArcChordTurn = 2.0 * M_PI / 64.0;

/* The points that fix where the path curves lie (a polyline's control points, an arc's
 * ends and centre, the ends of an ellipse or a segment, which the path takes straight)
 * and the normals of the arcs. */
void pathShape(const AcArray<AcGeCurve3d*>& curves, AcGePoint3dArray& points,
               AcArray<AcGeVector3d>& arcNormals) {
    for (int i = 0; i < curves.length(); ++i) {
        const AcGeCurve3d* curve = curves[i];
        const char code = getCurveTypeCode(curve);
        if (code == '1') {
            const auto* polyline = static_cast<const AcGePolyline3d*>(curve);
            for (int k = 0; k < polyline->numControlPoints(); ++k)
                points.append(polyline->controlPointAt(k));
            continue;
        }
        if (code == 0)
            continue;
        AcGeInterval interval;
        curve->getInterval(interval);
        points.append(curve->evalPoint(interval.lowerBound()));
        points.append(curve->evalPoint(interval.upperBound()));
        if (code == '3') {
            const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
            points.append(arc->center());
            arcNormals.append(arc->normal());
        }
    }
}

/* True when every point lies within tolerance of the plane through points[0] with the
 * normal and every arc normal is parallel to it. */
bool liesIn(const AcGePoint3dArray& points, const AcArray<AcGeVector3d>& arcNormals,
            const AcGeVector3d& normal, double tolerance) {
    const AcGeVector3d unit = normal.normal();
    for (int i = 0; i < points.length(); ++i) {
        if (std::fabs((points[i] - points[0]).dotProduct(unit)) > tolerance)
            return false;
    }
    for (int i = 0; i < arcNormals.length(); ++i) {
        if (!arcNormals[i].isParallelTo(unit))
            return false;
    }
    return true;
}

/* The normal of the one plane the path lies in, +z for a plane parallel to the world XY
 * plane (and for a path of no length); false when the path lies in no one plane. Points
 * count as in the plane within the host's point tolerance scaled by the path's size. */
bool pathPlaneNormal(const AcArray<AcGeCurve3d*>& curves, AcGeVector3d& normal) {
    AcGePoint3dArray points;
    AcArray<AcGeVector3d> arcNormals;
    pathShape(curves, points, arcNormals);
    normal = AcGeVector3d::kZAxis;
    if (points.isEmpty())
        return true;
    // The point farthest from the first gives the path's size and, with the point farthest
    // off the line between them, the plane; a straight path takes any plane along it.
    int farthest = 0;
    for (int i = 1; i < points.length(); ++i) {
        if (points[i].distanceTo(points[0]) > points[farthest].distanceTo(points[0]))
            farthest = i;
    }
    const AcGeVector3d reach = points[farthest] - points[0];
    const double tolerance = AcGeContext::gTol.equalPoint() * std::max(1.0, reach.length());
    if (reach.length() <= tolerance || liesIn(points, arcNormals, normal, tolerance))
        return true;
    if (!arcNormals.isEmpty()) {
        normal = arcNormals[0];
    } else {
        AcGeVector3d across;
        for (int i = 1; i < points.length(); ++i) {
            const AcGeVector3d cross = reach.crossProduct(points[i] - points[0]);
            if (cross.length() > across.length())
                across = cross;
        }
        normal = across.length() > tolerance * reach.length() ? across.normal()
                                                              : reach.perpVector().normal();
    }
    return liesIn(points, arcNormals, normal, tolerance);
}

/* Walks the path curves in their stored order and direction: each curve's vertices but its
 * end, and the end of the last curve. With a plane normal an arc is one vertex with the
 * bulge that turns as the arc does about the normal; without one (null) it is cut into
 * chords. Ellipses and segments run straight; bulges are 0 elsewhere. */
void pathVertices(const AcArray<AcGeCurve3d*>& curves, const AcGeVector3d* normal,
                  AcGePoint3dArray& vertices, AcGeDoubleArray& bulges) {
    for (int i = 0; i < curves.length(); ++i) {
        const AcGeCurve3d* curve = curves[i];
        const bool last = i + 1 == curves.length();
        const char code = getCurveTypeCode(curve);
        if (code == '1') {
            const auto* polyline = static_cast<const AcGePolyline3d*>(curve);
            const int count = polyline->numControlPoints();
            for (int k = 0; k < count; ++k) {
                if (k + 1 < count || last) {
                    vertices.append(polyline->controlPointAt(k));
                    bulges.append(0.0);
                }
            }
            continue;
        }
        if (code == 0)
            continue;
        AcGeInterval interval;
        curve->getInterval(interval);
        const double lo = interval.lowerBound(), span = interval.length();
        vertices.append(curve->evalPoint(lo));
        double bulge = 0.0;
        if (code == '3') {
            const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
            const double sweep = arc->endAng() - arc->startAng();
            if (normal != nullptr) {
                bulge = std::tan(sweep * 0.25);
                // An arc running clockwise about the normal bulges to the other side.
                if (arc->derivativeAt(lo + span / 3.0)
                        .crossProduct(arc->derivativeAt(lo + 2.0 * span / 3.0))
                        .dotProduct(*normal) < 0.0)
                    bulge = -bulge;
            } else {
                const int chords = std::max(1, int(std::ceil(std::fabs(sweep) / kArcChordTurn)));
                for (int k = 1; k < chords; ++k) {
                    bulges.append(0.0);
                    vertices.append(curve->evalPoint(lo + span * k / chords));
                }
            }
        }
        bulges.append(bulge);
        if (last) {
            vertices.append(curve->evalPoint(interval.upperBound()));
            bulges.append(0.0);
        }
    }
}

/* The path as a new simple 2D polyline in the plane of the normal (null when memory runs
 * out). */
AcDb2dPolyline* pathInPlane(const AcArray<AcGeCurve3d*>& curves, const AcGeVector3d& normal) {
    AcGePoint3dArray vertices;
    AcGeDoubleArray bulges;
    pathVertices(curves, &normal, vertices, bulges);
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
    for (int i = 0; i < vertices.length(); ++i)
        vertices[i] = toPlane * vertices[i];
    const double elevation = vertices.isEmpty() ? 0.0 : vertices[0].z;
    auto* polyline = new (std::nothrow)
        AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, elevation, false, 0.0, 0.0, &bulges);
    if (polyline != nullptr)
        polyline->setNormal(normal);
    return polyline;
}

} // namespace

AcDb2dPolyline* Ov_Extruded::pathArrayAsPoly2d() const {
    AcGeVector3d normal;
    if (!pathPlaneNormal(mPathCurves, normal))
        normal = AcGeVector3d::kZAxis;
    return pathInPlane(mPathCurves, normal);
}

AcDbCurve* Ov_Extruded::pathAsCurve() const {
    AcGeVector3d normal;
    if (pathPlaneNormal(mPathCurves, normal))
        return pathInPlane(mPathCurves, normal);
    AcGePoint3dArray vertices;
    AcGeDoubleArray bulges;
    pathVertices(mPathCurves, nullptr, vertices, bulges);
    return new (std::nothrow) AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, false);
}
