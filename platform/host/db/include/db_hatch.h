/* db_hatch.h - the host's hatch: loops of line and circular-arc edges in a plane (given by
 * its normal and elevation) filled with the predefined "LINE" pattern (parallel lines 0.125
 * apart, times the pattern scale, turned by the pattern angle). Areas inside an odd number
 * of loops are hatched. */
#pragma once

#include <string>
#include <vector>

#include "AcGe.h"
#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeVector2d.h"
#include "db_entity.h"
#include "db_entity_parts.h"

typedef AcArray<void*> AcGeVoidPointerArray;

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
    /* Only the predefined "LINE" pattern is known here (name without regard to case);
     * others answer eInvalidInput and leave the pattern. */
    Acad::ErrorStatus setPattern(HatchPatternType type, const TCHAR* name);
    double patternScale() const;
    /* Above 0 (eInvalidInput otherwise). */
    Acad::ErrorStatus setPatternScale(double scale);
    double patternAngle() const;
    Acad::ErrorStatus setPatternAngle(double angle);
    /* The point of the plane that a hatch line passes through ((0,0) unless set); it moves
     * with the hatch. */
    AcGePoint2d originPoint() const;
    Acad::ErrorStatus setOriginPoint(const AcGePoint2d& origin);
    HatchStyle hatchStyle() const;
    Acad::ErrorStatus setHatchStyle(HatchStyle style);
    double elevation() const;
    Acad::ErrorStatus setElevation(double elevation);

    /* Appends a loop of edges given in the hatch's plane coordinates (x and y; z is not
     * used): kLine edges point to AcGeLineSeg3d, kCirArc edges to AcGeCircArc3d (an arc
     * whose normal points down runs clockwise). The edges are copied; the caller keeps
     * them. eInvalidInput (nothing appended) for an empty loop, arrays of different
     * lengths, a null edge, another edge type, an edge that is not of its type's class, or an
     * arc of radius 0 or below. */
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                 const AcGeIntArray& edgeTypes);
    int numLoops() const;
    Adesk::Int32 loopTypeAt(int index) const;

    /* Computes the hatch lines from the loops and the pattern (none without loops or with
     * a pattern other than "LINE", which a drawing file may bring). eInvalidInput (no
     * lines) when the lines would be more than 100,000, or so many for the boundary that
     * working them out would take too long. */
    Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    int numHatchLines() const;
    /* A hatch line's ends in plane coordinates: eOk, or eInvalidInput outside the lines. */
    Acad::ErrorStatus getHatchLineDataAt(int index, AcGePoint2d& start, AcGePoint2d& end) const;

    /* Draws each hatch line as a two-point polyline. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void list() const override;
    /* The box of the loops' edges (arcs by their points). */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Carries plane, loops and pattern along and computes the lines again.
     * eCannotScaleNonUniformly for a transform that does not keep the loops' shapes. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* One new AcDbLine (in no database, owned by the caller) per hatch line, with the
     * hatch's properties. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* Filing after the entity part. DXF 100 "AcDbHatch", 10 (0,0,elevation), 210 normal, 2 pattern
     * name, 70 solid fill (1 for the SOLID pattern), 71 0, 91 loop count and per loop 92 type, 93
     * edge count, per edge 72 type then for a line 10 start and 11 end, for an arc 10 centre, 40
     * radius, 50 and 51 angles, 73 counter-clockwise; 97 0; then 75 style, 76 pattern type, 52
     * angle, 41 scale, 77 0, 78 1 and the pattern line (53 angle, 43 and 44 the origin point, 45,
     * 46, 79 0), 98 0; angles are radians in the filer (the file holds degrees). Polyline loops of
     * other writers (72 bulge flag, 73 closed, 93 vertex count, 10 vertices with 42 bulges) are
     * read as loops of lines and arcs. The readers check counts against the data, refuse unknown
     * edge types and radii or scales of 0 or below, and compute the lines. */
    OVDB_FILING_OVERRIDES

    /* One edge of a loop in plane coordinates: a segment (start, end) or an arc (centre,
     * radius, angles, direction). */
    struct Edge {
        HatchEdgeType type = kLine;
        AcGePoint2d start, end;
        AcGePoint2d center;
        double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
        bool counterClockwise = true;
    };
    struct Loop {
        Adesk::Int32 type = kExternal;
        std::vector<Edge> edges;
    };

private:
    HatchPatternType m_patternType = kPreDefined;
    std::basic_string<TCHAR> m_patternName;
    double m_patternScale = 1.0;
    double m_patternAngle = 0.0;
    AcGePoint2d m_origin;
    HatchStyle m_style = kNormal;
    double m_elevation = 0.0;
    std::vector<Loop> m_loops;
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> m_lines;
};
