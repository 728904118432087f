/* db_hatch.h - the host's hatch: loops in a plane (given by its normal and elevation), each of
 * edges (lines, circular and elliptic arcs, splines) or a polyline with bulges, filled with the
 * lines of its pattern: families of parallel lines, each with its angle, a point it passes
 * through, the offset from one line to the next and its dashes. setPattern knows the
 * predefined "LINE" pattern (lines 0.125 apart, times the pattern scale, turned by the pattern
 * angle); a hatch read from a file keeps the pattern lines the file gives, with its solid-fill,
 * associativity and double flags, seed points, pixel size, gradient and the source objects
 * of its loops. Areas inside an odd number of loops are hatched; a solid fill draws no lines. */
#pragma once

#include <string>
#include <vector>

#include "AcGe.h"
#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeVector2d.h"
#include "db_entity.h"
#include "db_object.h"
#include "db_entity_parts.h"

typedef AcArray<void*> AcGeVoidPointerArray;

namespace ovdb {
struct HatchValues;
}

class OV_HOST_API AcDbHatch : public AcDbEntity, public ovdb::Oriented<AcDbHatch> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbHatch);
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
    enum HatchLoopType {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kOutermost = 16
    };
    enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };

    /* No loops, no pattern, scale 1, angle 0, style normal, elevation 0, normal +z. */
    AcDbHatch();
    ~AcDbHatch() override;

    /* normal and setNormal: ovdb::Oriented. */

    HatchPatternType patternType() const;
    /* The pattern's name, kept by the hatch (empty before setPattern). */
    const TCHAR* patternName() const;
    /* Only the predefined "LINE" pattern is known here (name without regard to case): its
     * one pattern line at the hatch's scale, angle and origin point replaces the pattern
     * lines, and the hatch is no solid fill. Others answer eInvalidInput and leave the
     * pattern. */
    Acad::ErrorStatus setPattern(HatchPatternType type, const TCHAR* name);
    double patternScale() const;
    /* Above 0 (eInvalidInput otherwise); the pattern lines grow with it about the origin
     * point. */
    Acad::ErrorStatus setPatternScale(double scale);
    double patternAngle() const;
    /* The pattern lines turn with it about the origin point. */
    Acad::ErrorStatus setPatternAngle(double angle);
    /* True for a solid fill (DXF 70 1): it draws no hatch lines. */
    bool isSolidFill() const;
    /* The pattern lines: their number, and one's angle, point passed through, offset to the
     * next line and dashes (above 0 a dash, below 0 a gap, 0 a dot): eOk, or eInvalidInput
     * outside the lines. */
    int numPatternDefinitions() const;
    Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                             double& offsetX, double& offsetY,
                                             AcGeDoubleArray& dashes) const;
    /* The point of the plane that a hatch line passes through ((0,0) unless set); it moves
     * with the hatch, and the pattern lines with it. */
    AcGePoint2d originPoint() const;
    Acad::ErrorStatus setOriginPoint(const AcGePoint2d& origin);
    HatchStyle hatchStyle() const;
    Acad::ErrorStatus setHatchStyle(HatchStyle style);
    double elevation() const;
    /* A finite number (eInvalidInput otherwise). */
    Acad::ErrorStatus setElevation(double elevation);

    /* Appends a loop of edges given in the hatch's plane coordinates (x and y; z is not
     * used): kLine edges point to AcGeLineSeg3d, kCirArc edges to AcGeCircArc3d (an arc
     * whose normal points down runs clockwise). The edges are copied; the caller keeps
     * them; the loop is one of edges (kPolyline is taken out of its type). eInvalidInput
     * (nothing appended) for an empty loop, arrays of different lengths, a null edge, another
     * edge type, an edge that is not of its type's class, or an arc of radius 0 or below. */
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                 const AcGeIntArray& edgeTypes);
    int numLoops() const;
    Adesk::Int32 loopTypeAt(int index) const;

    /* Computes the hatch lines from the loops and the pattern lines, dashed as they say
     * (none without loops or pattern lines, or for a solid fill); elliptic arcs, splines and
     * bulges are taken by points along them. eInvalidInput (no lines) when the lines or
     * dashes would be more than 100,000, or so many for the boundary that working them out
     * would take too long. */
    Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    int numHatchLines() const;
    /* A hatch line's ends in plane coordinates: eOk, or eInvalidInput outside the lines. */
    Acad::ErrorStatus getHatchLineDataAt(int index, AcGePoint2d& start, AcGePoint2d& end) const;

    /* Draws each hatch line (or dash; a dot as a polyline of one point twice) as a two-point
     * polyline. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void list() const override;
    /* The box of the loops' edges (arcs by their points). */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Carries plane, loops, pattern lines, seed points and the gradient's angle along and
     * computes the lines again.
     * eCannotScaleNonUniformly for a transform that does not keep the loops' shapes. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* One new AcDbLine (in no database, owned by the caller) per hatch line, with the
     * hatch's properties. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* Filing after the entity part (hatch_filing.cpp, DXF in hatch_dxf.cpp): see there. */
    OVDB_FILING_OVERRIDES

    /* One edge of a loop in plane coordinates: a segment (start, end), a circular arc
     * (centre, radius, angles, direction), an elliptic arc (centre, major axis from it, minor
     * to major ratio, start and end parameters, direction) or a spline (degree, flags,
     * knots, control points with their weights, fit points, end tangents). A clockwise arc's
     * angles count clockwise from the x axis. */
    struct Edge {
        HatchEdgeType type = kLine;
        AcGePoint2d start, end;
        AcGePoint2d center;
        double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
        bool counterClockwise = true;
        AcGeVector2d majorAxis;
        double ratio = 1.0;
        Adesk::Int32 degree = 3;
        bool rational = false, periodic = false;
        std::vector<double> knots;
        std::vector<AcGePoint2d> controlPoints;
        std::vector<double> weights; // none, or one to each control point
        std::vector<AcGePoint2d> fitPoints;
        bool hasStartTangent = false, hasEndTangent = false;
        AcGeVector2d startTangent, endTangent;
    };
    /* A vertex of a polyline loop and the bulge of the segment from it (tangent of a
     * quarter of the arc's angle, positive counter-clockwise). */
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
    };
    /* A loop: of edges, or of a polyline's vertices when its type has kPolyline (the
     * polyline's has-bulge and closed flags as given); the objects it was made from. */
    struct Loop {
        Adesk::Int32 type = kExternal;
        std::vector<Edge> edges;
        bool hasBulge = false, closed = false;
        std::vector<Vertex> vertices;
        std::vector<AcDbObjectId> sources;
    };
    /* A family of pattern lines through base, base + offset, base + 2 offset ... along the
     * angle, with its dashes. */
    struct PatternLine {
        double angle = 0.0;
        AcGePoint2d base;
        AcGeVector2d offset;
        std::vector<double> dashes;
    };

private:
    /* Takes the values a reader staged and checked (moved from them) and computes the hatch
     * lines: the one place where reading changes the hatch. */
    void takeValues(ovdb::HatchValues& values);

    HatchPatternType m_patternType = kPreDefined;
    std::basic_string<TCHAR> m_patternName;
    double m_patternScale = 1.0;
    double m_patternAngle = 0.0;
    AcGePoint2d m_origin;
    HatchStyle m_style = kNormal;
    double m_elevation = 0.0;
    bool m_solidFill = false, m_associative = false, m_double = false;
    std::vector<PatternLine> m_patternLines;
    bool m_hasPixelSize = false;
    double m_pixelSize = 0.0;
    std::vector<AcGePoint2d> m_seeds;
    // The gradient's groups (450 to 470, 421 and 63) as read, in their order; none without.
    std::vector<ovdb::KeptDxfGroup> m_gradient;
    std::vector<Loop> m_loops;
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> m_lines;
};
