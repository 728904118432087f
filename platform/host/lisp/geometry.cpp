/* geometry.cpp - the built-ins on points and angles: pi, polar, distance, angle and inters.
 * Points are lists of two or three numbers; a 2D point has z 0 where a 3D one is needed. */
#include <algorithm>
#include <cmath>

#include "builtins.h"

namespace hostlisp {

namespace {

const double kTwoPi = 2.0 * M_PI;
// How close to parallel two lines may be and still meet.
const double kParallel = 1e-12;
// How far apart the heights of two 3D lines may be at the point where they meet in plan, for
// a plan of size 1.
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

// The step from a to b in long double, whose range holds the difference and the squares of any
// doubles, and whose eleven more bits leave the length and angle rounded once as doubles.
struct Step {
    long double x, y, z;
};

Step stepBetween(const Point& a, const Point& b, bool withZ) {
    return Step{(long double)b.x - a.x, (long double)b.y - a.y,
                withZ ? (long double)b.z - a.z : 0.0L};
}

// (distance a b): in 3D when both points are 3D, else in the XY plane.
ValuePtr distanceFn(Interpreter& in, const Args& args) {
    Point a = argPoint(in, args, 0);
    Point b = argPoint(in, args, 1);
    Step step = stepBetween(a, b, a.is3d && b.is3d);
    return makeReal(double(sqrtl(step.x * step.x + step.y * step.y + step.z * step.z)));
}

// (angle a b): the direction from a to b in the XY plane, from 0 up to 2 pi.
ValuePtr angleFn(Interpreter& in, const Args& args) {
    Step step = stepBetween(argPoint(in, args, 0), argPoint(in, args, 1), false);
    double angle = double(atan2l(step.y, step.x));
    if (angle < 0.0)
        angle += kTwoPi;
    return makeReal(angle);
}

// The power of two of a coordinate's magnitude (its ilogb); 0 for 0.
int exponentOf(double value) {
    return value == 0.0 ? 0 : std::ilogb(value);
}

// (inters a1 a2 b1 b2 [onseg]): where the line a1-a2 meets b1-b2, or nil. With onseg nil the
// lines are endless, else the point must lie on both segments. When all four points are 3D
// the lines must meet in space too; the answer has z then. A point with a coordinate that is
// not finite meets nothing. The figure is taken relative to a1 and scaled by powers of two
// (exactly) to a plan of size 1, so that the tests for parallel lines and for the heights hold
// alike for a figure of any size and nothing overflows or underflows on the way.
ValuePtr intersFn(Interpreter& in, const Args& args) {
    Point p[4];
    bool all3d = true;
    for (size_t i = 0; i < 4; ++i) {
        p[i] = argPoint(in, args, i);
        all3d = all3d && p[i].is3d;
    }
    bool onSegments = args.size() < 5 || args[4];
    int place = 0;
    for (const Point& point : p) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return nullptr;
        for (double c : {point.x, point.y, point.z})
            place = std::max(place, exponentOf(c));
    }
    // Coordinates below 2 first, so that their differences cannot overflow.
    Point q[4];
    double plan = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        q[i] = Point{std::ldexp(p[i].x, -place) - std::ldexp(p[0].x, -place),
                     std::ldexp(p[i].y, -place) - std::ldexp(p[0].y, -place),
                     std::ldexp(p[i].z, -place) - std::ldexp(p[0].z, -place), p[i].is3d};
        plan = std::max(plan, std::max(std::fabs(q[i].x), std::fabs(q[i].y)));
    }
    if (plan == 0.0)
        return nullptr; // four points on one spot: no lines
    int size = exponentOf(plan);
    for (Point& point : q)
        point = Point{std::ldexp(point.x, -size), std::ldexp(point.y, -size),
                      std::ldexp(point.z, -size), point.is3d};
    double ax = q[1].x - q[0].x, ay = q[1].y - q[0].y;
    double bx = q[3].x - q[2].x, by = q[3].y - q[2].y;
    double denominator = ax * by - ay * bx;
    if (!(std::fabs(denominator) > kParallel * std::hypot(ax, ay) * std::hypot(bx, by)))
        return nullptr;
    double cx = q[2].x - q[0].x, cy = q[2].y - q[0].y;
    double s = (cx * by - cy * bx) / denominator; // along a
    double t = (cx * ay - cy * ax) / denominator; // along b
    if (onSegments && (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0))
        return nullptr;
    Point at{p[0].x + std::ldexp(s * ax, size + place), p[0].y + std::ldexp(s * ay, size + place),
             0.0, all3d};
    if (all3d) {
        double height = q[0].z + s * (q[1].z - q[0].z);
        double other = q[2].z + t * (q[3].z - q[2].z);
        if (!(std::fabs(height - other) <= kHeightTolerance * std::max(1.0, std::fabs(height))))
            return nullptr;
        at.z = p[0].z + std::ldexp(height, size + place);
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
