/* geometry.cpp - the built-ins on points and angles: pi, polar, distance, angle and inters.
 * Points are lists of two or three numbers; a 2D point has z 0 where a 3D one is needed. */
#include <cmath>

#include "builtins.h"

namespace hostlisp {

namespace {

const double kTwoPi = 2.0 * M_PI;
// How close to parallel two lines may be and still meet.
const double kParallel = 1e-12;
// How far apart the heights of two 3D lines may be at the point where they meet in plan.
const double kHeightTolerance = 1e-9;

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
    bool is3d = false;
};

Point argPoint(Interpreter& in, const Args& args, size_t i) {
    std::vector<ValuePtr> items = isCons(args[i]) ? properItems(in, args[i]) : Args();
    if (items.size() < 2 || items.size() > 3)
        badArgumentType("2D/3D point", args[i]);
    double c[3] = {0.0, 0.0, 0.0};
    for (size_t k = 0; k < items.size(); ++k) {
        if (!isNumber(items[k]))
            badArgumentType("2D/3D point", args[i]);
        c[k] = numberOf(items[k]);
    }
    return Point{c[0], c[1], c[2], items.size() == 3};
}

ValuePtr pointValue(const Point& p, bool is3d) {
    if (is3d)
        return makeList({makeReal(p.x), makeReal(p.y), makeReal(p.z)});
    return makeList({makeReal(p.x), makeReal(p.y)});
}

// (polar point angle distance): the point at the distance in the direction of the angle
// (radians, in the XY plane), as many coordinates as the point given.
ValuePtr polarFn(Interpreter& in, const Args& args) {
    Point p = argPoint(in, args, 0);
    double angle = argNumber(args, 1);
    double distance = argNumber(args, 2);
    p.x += distance * std::cos(angle);
    p.y += distance * std::sin(angle);
    return pointValue(p, p.is3d);
}

// (distance a b): in 3D when both points are 3D, else in the XY plane.
ValuePtr distanceFn(Interpreter& in, const Args& args) {
    Point a = argPoint(in, args, 0);
    Point b = argPoint(in, args, 1);
    double dz = a.is3d && b.is3d ? b.z - a.z : 0.0;
    return makeReal(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + dz * dz));
}

// (angle a b): the direction from a to b in the XY plane, from 0 up to 2 pi.
ValuePtr angleFn(Interpreter& in, const Args& args) {
    Point a = argPoint(in, args, 0);
    Point b = argPoint(in, args, 1);
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (angle < 0.0)
        angle += kTwoPi;
    return makeReal(angle);
}

// (inters a1 a2 b1 b2 [onseg]): where the line a1-a2 meets b1-b2, or nil. With onseg nil the
// lines are endless, else the point must lie on both segments. When all four points are 3D
// the lines must meet in space too; the answer has z then.
ValuePtr intersFn(Interpreter& in, const Args& args) {
    Point p[4];
    bool all3d = true;
    for (size_t i = 0; i < 4; ++i) {
        p[i] = argPoint(in, args, i);
        all3d = all3d && p[i].is3d;
    }
    bool onSegments = args.size() < 5 || args[4];
    double ax = p[1].x - p[0].x, ay = p[1].y - p[0].y;
    double bx = p[3].x - p[2].x, by = p[3].y - p[2].y;
    double denominator = ax * by - ay * bx;
    double scale = std::max(std::hypot(ax, ay) * std::hypot(bx, by), 1.0);
    if (std::fabs(denominator) <= kParallel * scale)
        return nullptr;
    double cx = p[2].x - p[0].x, cy = p[2].y - p[0].y;
    double s = (cx * by - cy * bx) / denominator; // along a
    double t = (cx * ay - cy * ax) / denominator; // along b
    if (onSegments && (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0))
        return nullptr;
    Point at{p[0].x + s * ax, p[0].y + s * ay, 0.0, all3d};
    if (all3d) {
        at.z = p[0].z + s * (p[1].z - p[0].z);
        double other = p[2].z + t * (p[3].z - p[2].z);
        if (std::fabs(at.z - other) > kHeightTolerance * std::max(1.0, std::fabs(at.z)))
            return nullptr;
    }
    return pointValue(at, all3d);
}

const LispExtension geometryFunctionsAdded([](Interpreter& in) {
    in.setSymbolValue(_T("PI"), makeReal(M_PI));
    defineBuiltin(in, _T("POLAR"), 3, 3, polarFn);
    defineBuiltin(in, _T("DISTANCE"), 2, 2, distanceFn);
    defineBuiltin(in, _T("ANGLE"), 2, 2, angleFn);
    defineBuiltin(in, _T("INTERS"), 4, 5, intersFn);
});

} // namespace

} // namespace hostlisp
