/* hatch_internal.h - what the hatch's drawing, pattern and filing halves share: the "LINE"
 * pattern, the checks and flattening of loops, and the gradient's group codes. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db_hatch.h"

namespace ovdb {

extern const TCHAR* const kLinePattern;

/* The "LINE" pattern's one line at the scale, angle and origin point: along the angle, 0.125
 * times the scale apart. */
AcDbHatch::PatternLine linePatternLine(double scale, double angle, const AcGePoint2d& origin);

/* Carries the pattern lines by a map of the plane that keeps shapes: point maps points,
 * vector directions (their lengths grow as the map's scale). */
void carryPatternLines(std::vector<AcDbHatch::PatternLine>& lines,
                       const std::function<AcGePoint2d(const AcGePoint2d&)>& point,
                       const std::function<AcGeVector2d(const AcGeVector2d&)>& vector);

/* True for an edge whose values are finite and whose shape is drawable: a line; an arc with
 * a radius above 0; an elliptic arc with a major axis of length above 0 and a ratio above
 * 0; a spline of degree 1 to 25 with weights above 0 (none, or one to each control
 * point) and two control points or two fit points at least. */
bool isSoundEdge(const AcDbHatch::Edge& edge);
/* True for a loop of sound edges, or a polyline loop of two vertices at least with finite
 * points and bulges; its sources aside. */
bool isSoundLoop(const AcDbHatch::Loop& loop);
/* True for a pattern line whose values are finite. */
bool isSoundPatternLine(const AcDbHatch::PatternLine& line);
/* Appends the points of an edge in plane coordinates: a line's two ends, an arc's chord
 * points (at least 8, 256 to the full turn), an elliptic arc's points at as many steps of
 * its parameter, a spline's points (16 to each knot span; its control or fit points when
 * its knots do not fit them). */
void flattenEdge(const AcDbHatch::Edge& edge, std::vector<AcGePoint2d>& points);
/* Appends the boundary segments of a loop, its polyline closed back to its first vertex. */
void flattenLoop(const AcDbHatch::Loop& loop,
                 std::vector<std::pair<AcGePoint2d, AcGePoint2d>>& segments);
/* The edge from a to b of a polyline with the bulge: a line, or an arc taken
 * counter-clockwise. */
AcDbHatch::Edge bulgeEdge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge);

/* The values of a hatch as a reader stages them from a file, checked before the hatch takes
 * them all (AcDbHatch::takeValues), so that a refused record changes nothing. Pattern type
 * and style are ints until checked to be of their enums. */
struct HatchValues {
    int patternType = AcDbHatch::kPreDefined;
    std::basic_string<TCHAR> patternName;
    double patternScale = 1.0;
    double patternAngle = 0.0;
    AcGePoint2d origin;
    int style = AcDbHatch::kNormal;
    double elevation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    bool solidFill = false, associative = false, isDouble = false;
    bool hasPixelSize = false;
    double pixelSize = 0.0;
    std::vector<AcDbHatch::PatternLine> patternLines;
    std::vector<AcGePoint2d> seeds;
    std::vector<KeptDxfGroup> gradient;
    std::vector<AcDbHatch::Loop> loops;
};
/* True when the staged values are a hatch's: a pattern type and a style of their enums, a
 * scale above 0, a normal of length above 0, finite scale, angle, elevation, pixel size and
 * seeds (the readers check pattern lines and loops as they read them). */
bool isSoundValues(const HatchValues& values);

/* True for the codes of a gradient's groups: 450 to 470, 421 (a colour) and 63 (its index). */
bool isGradientCode(int code);
/* The gradient's angle group (radians in the file). */
const int kGradientAngleCode = 460;

} // namespace ovdb
