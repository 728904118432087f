/* extruded_test_util.h - what the tests of the extruded profile solid share: profiles and
 * paths made of the four curve kinds, and a probe that opens the solid's protected sampling
 * and drawing members to the tests. */
#pragma once

#include <cmath>

#include "entity_test_util.h"
#include "ov_extruded.h"
#include "cust_angles.h"

/* The closed polyline through the points, a line segment and a circle. */
inline AcGeCurve3d* polylineThrough(std::initializer_list<AcGePoint3d> points) {
    AcGePoint3dArray array;
    for (const AcGePoint3d& point : points)
        array.append(point);
    return new AcGePolyline3d(array);
}
inline AcGeCurve3d* segment(const AcGePoint3d& start, const AcGePoint3d& end) {
    return new AcGeLineSeg3d(start, end);
}

/* The square of side 2 about the origin in the plane x = 0, as one closed polyline. */
inline AcGeCurve3d* squareProfile() {
    return polylineThrough({AcGePoint3d(0, -1, -1), AcGePoint3d(0, 1, -1), AcGePoint3d(0, 1, 1),
                            AcGePoint3d(0, -1, 1), AcGePoint3d(0, -1, -1)});
}

/* The solid from curve lists, densities 0 unless given. */
inline Ov_Extruded extrudedOf(std::initializer_list<AcGeCurve3d*> profile,
                              std::initializer_list<AcGeCurve3d*> path, double taper = 1.0,
                              short drawStyle = 0) {
    AcArray<AcGeCurve3d*> curves, pathCurves;
    AcArray<int> densities, pathDensities;
    for (AcGeCurve3d* curve : profile) {
        curves.append(curve);
        densities.append(0);
    }
    for (AcGeCurve3d* curve : path) {
        pathCurves.append(curve);
        pathDensities.append(0);
    }
    return Ov_Extruded(curves, densities, pathCurves, pathDensities, taper, drawStyle);
}

/* The square swept along the x axis from 0 to 10. */
inline Ov_Extruded straightSquare(double taper = 1.0) {
    return extrudedOf({squareProfile()}, {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))},
                      taper);
}

/* Opens the protected members that the tests check directly. */
class ExtrudedProbe : public Ov_Extruded {
public:
    explicit ExtrudedProbe(const Ov_Extruded& solid) : Ov_Extruded(solid) {}
    using Ov_Extruded::getPathPoints;
    using Ov_Extruded::getVertexList;
    using Ov_Extruded::worldDrawMesh;
    using Ov_Extruded::worldDrawShell;
};
