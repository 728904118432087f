/* hatch_dxf.cpp - DXF filing of the host's hatch (AcDbHatch subclass).
 *
 * Written: 10 (0,0,elevation), 210 normal, 2 pattern name, 70 solid fill, 71 associative, 91
 * loop count and per loop 92 type, then for a polyline loop 72 has-bulge, 73 closed, 93 vertex
 * count and each vertex's 10 with its 42 bulge (when it has bulges), for a loop of edges 93
 * edge count and per edge 72 type and a line's 10 start and 11 end, an arc's 10 centre, 40
 * radius, 50 and 51 angles, 73 counter-clockwise, an elliptic arc's 10 centre, 11 major axis,
 * 40 ratio, 50 and 51 parameters, 73 counter-clockwise, a spline's 94 degree, 73 rational, 74
 * periodic, 95 and 96 counts, 40 knots, 10 control points (each with its 42 weight when it has
 * weights), 97 fit-point count and 11 fit points, 12 and 13 tangents; then each loop's 97
 * source count and 330 sources. Then 75 style, 76 pattern type, 52 angle, 41 scale, 77 double,
 * 78 pattern-line count and per line 53 angle, 43 and 44 base, 45 and 46 offset, 79 dash count
 * and 49 dashes (a solid fill at the default angle and scale without lines leaves these
 * out), 47 pixel size (when read), 98 seed count and each seed's 10 and 20 (no 30: a seed is
 * a point of the plane), and the gradient's groups as read. Angles are radians in the filer
 * (the file holds degrees).
 *
 * Read: the same groups, those other writers leave out taken at their defaults (no elevation
 * point, +z, "SOLID", solid fill, not associative; an arc's angles 0 and counter-clockwise;
 * a spline's degree 3, neither rational nor periodic; no sources, style 0, predefined, angle
 * 0, scale 1, no seeds; a seed's 30, which some writers give, is read over). The counts of loops,
 * edges and vertices say how many follow; knots, control and fit points, sources, pattern lines,
 * dashes and seeds are those given. A spline's 97 is its fit-point count when fit points, tangents,
 * another 97 or the next edge follow it, else its loop's source count. A group the hatch does not
 * read ends the reading there (the entity keeps it, or the record is kept as read). Refused
 * (eBadDxfSequence, nothing changed): a missing group that has no default, an unknown edge type, a
 * count beyond reason, an edge or loop isSoundEdge or isSoundLoop refuses, a scale of 0 or below,
 * values that are no finite numbers. The hatch lines are computed after reading. */
#include <set>

#include "db_dxffiler.h"
#include "db_internal.h"
#include "entity_kept_groups.h"
#include "entity_values.h"
#include "hatch_internal.h"

namespace {

// Codes of the hatch's groups.
const int kElevationCode = 10, kNormalCode = 210, kNameCode = 2, kSolidFillCode = 70,
          kAssociativeCode = 71, kLoopCountCode = 91, kLoopTypeCode = 92, kEdgeCountCode = 93,
          kEdgeTypeCode = 72, kSourceCode = 330, kStyleCode = 75, kPatternTypeCode = 76,
          kAngleCode = 52, kScaleCode = 41, kDoubleCode = 77, kLineCountCode = 78,
          kLineAngleCode = 53, kPixelSizeCode = 47, kSeedCountCode = 98, kSeedCode = 10,
          kGradientCode = 450;
// Group 97 has two meanings: a spline edge's fit-point count, and (after a loop's edges or
// vertices) the loop's count of source objects. A spline's last edge group may be either.
const int kFitCountCode = 97;
const int kSourceCountCode = 97;
const TCHAR* const kSolidPattern = _T("SOLID");

bool isCountSane(Adesk::Int64 count) {
    return count >= 0 && count <= 1000000;
}

AcGePoint2d point2d(const resbuf& item) {
    return AcGePoint2d(item.resval.rpoint[0], item.resval.rpoint[1]);
}

AcGeVector2d vector2d(const resbuf& item) {
    return AcGeVector2d(item.resval.rpoint[0], item.resval.rpoint[1]);
}

AcGePoint3d point3d(const AcGePoint2d& point) {
    return AcGePoint3d(point.x, point.y, 0.0);
}

AcGePoint3d point3d(const AcGeVector2d& vector) {
    return AcGePoint3d(vector.x, vector.y, 0.0);
}

/* Reads the DXF items in their order: the filer's error is the reader's. */
class HatchDxfReader {
public:
    explicit HatchDxfReader(AcDbDxfFiler* filer) : m_filer(filer) {}
    bool ok() const { return m_filer->filerStatus() == Acad::eOk; }
    /* Sets eBadDxfSequence with the message (the first error stays); answers false. */
    bool fail(const TCHAR* what) {
        m_filer->setError(Acad::eBadDxfSequence, _T("hatch: %s"), what);
        return false;
    }
    /* The next item when it has the code (consumed); false (nothing consumed) otherwise. */
    bool optional(int code, resbuf& item) {
        if (!ok() || m_filer->readItem(&item) != Acad::eOk)
            return false;
        if (item.restype == code)
            return true;
        m_filer->pushBackItem();
        return false;
    }
    /* The next item, which must have the code (else an error). */
    bool next(int code, resbuf& item) {
        if (optional(code, item))
            return true;
        if (ok())
            m_filer->setError(Acad::eBadDxfSequence, _T("hatch: group %d expected"), code);
        return false;
    }
    /* The next item's code, not consumed; 0 at the end. */
    int peek() {
        resbuf item;
        if (!ok() || m_filer->readItem(&item) != Acad::eOk)
            return 0;
        m_filer->pushBackItem();
        return item.restype;
    }
    /* The next item whatever its code (consumed); false at the end. */
    bool any(resbuf& item) { return ok() && m_filer->readItem(&item) == Acad::eOk; }
    void giveBack() { m_filer->pushBackItem(); }

    double real(int code, double fallback) {
        resbuf item;
        return optional(code, item) ? item.resval.rreal : fallback;
    }
    Adesk::Int16 shortInt(int code, Adesk::Int16 fallback) {
        resbuf item;
        return optional(code, item) ? item.resval.rint : fallback;
    }

private:
    AcDbDxfFiler* m_filer;
};

/* A spline edge after its type; pendingSources gets its 97 when it is the loop's. */
bool readSpline(HatchDxfReader& in, AcDbHatch::Edge& edge, Adesk::Int32& pendingSources) {
    resbuf item;
    edge.type = AcDbHatch::kSpline;
    edge.degree = in.optional(94, item) ? item.resval.rlong : 3;
    edge.rational = in.shortInt(73, 0) != 0;
    edge.periodic = in.shortInt(74, 0) != 0;
    in.optional(95, item);
    in.optional(96, item);
    while (in.optional(40, item))
        edge.knots.push_back(item.resval.rreal);
    while (in.optional(10, item)) {
        edge.controlPoints.push_back(point2d(item));
        if (in.optional(42, item))
            edge.weights.push_back(item.resval.rreal);
    }
    // Fit points, tangents, the loop's source count or the next edge after it make this 97
    // the fit-point count; else it is the loop's source count.
    if (in.optional(kFitCountCode, item)) {
        const int after = in.peek();
        if (after == 11) {
            while (in.optional(11, item))
                edge.fitPoints.push_back(point2d(item));
        } else if (after != 12 && after != 13 && after != kSourceCountCode &&
                   after != kEdgeTypeCode) {
            pendingSources = item.resval.rlong;
        }
    }
    if ((edge.hasStartTangent = in.optional(12, item)))
        edge.startTangent = vector2d(item);
    if ((edge.hasEndTangent = in.optional(13, item)))
        edge.endTangent = vector2d(item);
    return in.ok();
}

/* One edge of a loop, from its type on. */
bool readDxfEdge(HatchDxfReader& in, AcDbHatch::Edge& edge, Adesk::Int32& pendingSources) {
    resbuf item;
    if (!in.next(kEdgeTypeCode, item))
        return false;
    edge.type = (AcDbHatch::HatchEdgeType)item.resval.rint;
    switch (item.resval.rint) {
    case AcDbHatch::kLine:
        if (in.next(10, item))
            edge.start = point2d(item);
        if (in.next(11, item))
            edge.end = point2d(item);
        break;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
        if (in.next(10, item))
            edge.center = point2d(item);
        if (edge.type == AcDbHatch::kEllArc && in.next(11, item))
            edge.majorAxis = vector2d(item);
        if (in.next(40, item)) {
            edge.radius = edge.type == AcDbHatch::kCirArc ? item.resval.rreal : 0.0;
            edge.ratio = edge.type == AcDbHatch::kEllArc ? item.resval.rreal : 1.0;
        }
        edge.startAngle = in.real(50, 0.0);
        edge.endAngle = in.real(51, 0.0);
        edge.counterClockwise = in.shortInt(73, 1) != 0;
        break;
    case AcDbHatch::kSpline:
        readSpline(in, edge, pendingSources);
        break;
    default:
        return in.fail(_T("unknown edge type"));
    }
    return in.ok() && (ovdb::isSoundEdge(edge) || in.fail(_T("bad edge")));
}

/* A polyline loop's groups after its type. */
bool readPolyline(HatchDxfReader& in, AcDbHatch::Loop& loop) {
    resbuf item;
    loop.hasBulge = in.shortInt(72, 0) != 0;
    loop.closed = in.shortInt(73, 0) != 0;
    const bool counted = in.optional(kEdgeCountCode, item);
    if (counted && !isCountSane(item.resval.rlong))
        return in.fail(_T("bad vertex count"));
    const Adesk::Int32 count = counted ? item.resval.rlong : 0;
    for (Adesk::Int32 i = 0; counted ? i < count : in.peek() == 10; ++i) {
        if (!in.next(10, item))
            return false;
        AcDbHatch::Vertex vertex;
        vertex.point = point2d(item);
        vertex.bulge = in.real(42, 0.0);
        loop.vertices.push_back(vertex);
    }
    return in.ok();
}

/* A loop from its type on, with its sources. */
bool readDxfLoop(HatchDxfReader& in, AcDbHatch::Loop& loop) {
    resbuf item;
    if (!in.next(kLoopTypeCode, item))
        return false;
    loop.type = item.resval.rlong;
    Adesk::Int32 pendingSources = -1;
    if (loop.type & AcDbHatch::kPolyline) {
        if (!readPolyline(in, loop))
            return false;
    } else {
        const bool counted = in.optional(kEdgeCountCode, item);
        if (counted && !isCountSane(item.resval.rlong))
            return in.fail(_T("bad edge count"));
        const Adesk::Int32 count = counted ? item.resval.rlong : 0;
        for (Adesk::Int32 i = 0; counted ? i < count : in.peek() == kEdgeTypeCode; ++i) {
            if (pendingSources >= 0)
                return in.fail(_T("edge expected"));
            AcDbHatch::Edge edge;
            if (!readDxfEdge(in, edge, pendingSources))
                return false;
            loop.edges.push_back(edge);
        }
    }
    if (pendingSources >= 0 || in.optional(kSourceCountCode, item)) {
        while (in.optional(kSourceCode, item))
            loop.sources.push_back(ovdb::idFromName(item.resval.rlname));
    }
    return in.ok() && (ovdb::isSoundLoop(loop) || in.fail(_T("bad loop")));
}

/* The pattern lines after their count: each from its angle on. */
bool readPatternLines(HatchDxfReader& in, std::vector<AcDbHatch::PatternLine>& lines) {
    resbuf item;
    while (in.optional(kLineAngleCode, item)) {
        AcDbHatch::PatternLine line;
        line.angle = item.resval.rreal;
        line.base.x = in.real(43, 0.0);
        line.base.y = in.real(44, 0.0);
        line.offset.x = in.real(45, 0.0);
        line.offset.y = in.real(46, 0.0);
        in.optional(79, item);
        while (in.optional(49, item))
            line.dashes.push_back(item.resval.rreal);
        if (!ovdb::isSoundPatternLine(line))
            return in.fail(_T("bad pattern line"));
        lines.push_back(line);
    }
    return in.ok();
}

/* True when the object is one the filer's drawing holds, so that a pointer to it is
 * written. */
bool isWritten(AcDbDxfFiler* filer, AcDbObjectId id) {
    return !id.isNull() && !id.isErased() &&
           (filer->database() == nullptr || id.database() == filer->database());
}

void writeDxfEdge(AcDbDxfFiler* filer, const AcDbHatch::Edge& edge) {
    filer->writeItem(kEdgeTypeCode, (Adesk::Int16)edge.type);
    switch (edge.type) {
    case AcDbHatch::kLine:
        filer->writeItem(10, point3d(edge.start));
        filer->writeItem(11, point3d(edge.end));
        return;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
        filer->writeItem(10, point3d(edge.center));
        if (edge.type == AcDbHatch::kEllArc)
            filer->writeItem(11, point3d(edge.majorAxis));
        filer->writeItem(40, edge.type == AcDbHatch::kCirArc ? edge.radius : edge.ratio);
        filer->writeItem(50, edge.startAngle);
        filer->writeItem(51, edge.endAngle);
        filer->writeItem(73, (Adesk::Int16)(edge.counterClockwise ? 1 : 0));
        return;
    case AcDbHatch::kSpline:
        break;
    }
    filer->writeItem(94, (Adesk::Int32)edge.degree);
    filer->writeItem(73, (Adesk::Int16)(edge.rational ? 1 : 0));
    filer->writeItem(74, (Adesk::Int16)(edge.periodic ? 1 : 0));
    filer->writeItem(95, (Adesk::Int32)edge.knots.size());
    filer->writeItem(96, (Adesk::Int32)edge.controlPoints.size());
    for (double knot : edge.knots)
        filer->writeItem(40, knot);
    const bool weighted = !edge.weights.empty();
    for (size_t i = 0; i < edge.controlPoints.size(); ++i) {
        filer->writeItem(10, point3d(edge.controlPoints[i]));
        if (weighted)
            filer->writeItem(42, edge.weights[i]);
    }
    filer->writeItem(kFitCountCode, (Adesk::Int32)edge.fitPoints.size());
    for (const AcGePoint2d& point : edge.fitPoints)
        filer->writeItem(11, point3d(point));
    if (edge.hasStartTangent)
        filer->writeItem(12, point3d(edge.startTangent));
    if (edge.hasEndTangent)
        filer->writeItem(13, point3d(edge.endTangent));
}

void writeDxfLoop(AcDbDxfFiler* filer, const AcDbHatch::Loop& loop) {
    filer->writeItem(kLoopTypeCode, (Adesk::Int32)loop.type);
    if (loop.type & AcDbHatch::kPolyline) {
        bool bulges = loop.hasBulge;
        for (const AcDbHatch::Vertex& vertex : loop.vertices)
            bulges = bulges || vertex.bulge != 0.0;
        filer->writeItem(72, (Adesk::Int16)(bulges ? 1 : 0));
        filer->writeItem(73, (Adesk::Int16)(loop.closed ? 1 : 0));
        filer->writeItem(kEdgeCountCode, (Adesk::Int32)loop.vertices.size());
        for (const AcDbHatch::Vertex& vertex : loop.vertices) {
            filer->writeItem(10, point3d(vertex.point));
            if (bulges)
                filer->writeItem(42, vertex.bulge);
        }
    } else {
        filer->writeItem(kEdgeCountCode, (Adesk::Int32)loop.edges.size());
        for (const AcDbHatch::Edge& edge : loop.edges)
            writeDxfEdge(filer, edge);
    }
    Adesk::Int32 sources = 0;
    for (AcDbObjectId source : loop.sources)
        sources += isWritten(filer, source) ? 1 : 0;
    filer->writeItem(kSourceCountCode, sources);
    for (AcDbObjectId source : loop.sources) {
        if (isWritten(filer, source))
            filer->writeItem(kSourceCode, source);
    }
}

} // namespace

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbHatch"));
    filer->writeItem(kElevationCode, AcGePoint3d(0.0, 0.0, m_elevation));
    filer->writeItem(kNormalCode, m_normal);
    filer->writeItem(kNameCode, m_patternName.c_str());
    filer->writeItem(kSolidFillCode, (Adesk::Int16)(m_solidFill ? 1 : 0));
    filer->writeItem(kAssociativeCode, (Adesk::Int16)(m_associative ? 1 : 0));
    filer->writeItem(kLoopCountCode, (Adesk::Int32)m_loops.size());
    for (const Loop& loop : m_loops)
        writeDxfLoop(filer, loop);
    filer->writeItem(kStyleCode, (Adesk::Int16)m_style);
    filer->writeItem(kPatternTypeCode, (Adesk::Int16)m_patternType);
    if (!m_solidFill || !m_patternLines.empty() || m_patternAngle != 0.0 || m_patternScale != 1.0 ||
        m_double) {
        filer->writeItem(kAngleCode, m_patternAngle);
        filer->writeItem(kScaleCode, m_patternScale);
        filer->writeItem(kDoubleCode, (Adesk::Int16)(m_double ? 1 : 0));
        filer->writeItem(kLineCountCode, (Adesk::Int16)m_patternLines.size());
        for (const PatternLine& line : m_patternLines) {
            filer->writeItem(kLineAngleCode, line.angle);
            filer->writeItem(43, line.base.x);
            filer->writeItem(44, line.base.y);
            filer->writeItem(45, line.offset.x);
            filer->writeItem(46, line.offset.y);
            filer->writeItem(79, (Adesk::Int16)line.dashes.size());
            for (double dash : line.dashes)
                filer->writeItem(49, dash);
        }
    }
    if (m_hasPixelSize)
        filer->writeItem(kPixelSizeCode, m_pixelSize);
    filer->writeItem(kSeedCountCode, (Adesk::Int32)m_seeds.size());
    for (const AcGePoint2d& seed : m_seeds)
        filer->writePoint2d(kSeedCode, seed);
    for (const ovdb::KeptDxfGroup& group : m_gradient)
        ovdb::dxfOutKeptGroup(filer, group);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    if (!filer->atSubclassData(_T("AcDbHatch"))) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass AcDbHatch"));
        return Acad::eBadDxfSequence;
    }
    HatchDxfReader in(filer);
    resbuf item;
    ovdb::HatchValues values;
    if (in.optional(kElevationCode, item))
        values.elevation = item.resval.rpoint[2];
    if (in.optional(kNormalCode, item))
        values.normal = ovdb::vectorOf(item);
    values.patternName = in.optional(kNameCode, item) ? item.resval.rstring : kSolidPattern;
    values.solidFill = in.shortInt(kSolidFillCode, 1) != 0;
    values.associative = in.shortInt(kAssociativeCode, 0) != 0;
    if (in.next(kLoopCountCode, item) && !isCountSane(item.resval.rlong))
        in.fail(_T("bad loop count"));
    const Adesk::Int32 loopCount = in.ok() ? item.resval.rlong : 0;
    for (Adesk::Int32 i = 0; i < loopCount && in.ok(); ++i) {
        Loop loop;
        if (readDxfLoop(in, loop))
            values.loops.push_back(std::move(loop));
    }
    // The groups after the loops, each once, in any order; the first other group ends them.
    std::set<int> seen;
    while (in.any(item)) {
        const int code = item.restype;
        if (!seen.insert(code).second) {
            in.giveBack();
            break;
        }
        if (code == kStyleCode)
            values.style = item.resval.rint;
        else if (code == kPatternTypeCode)
            values.patternType = item.resval.rint;
        else if (code == kAngleCode)
            values.patternAngle = item.resval.rreal;
        else if (code == kScaleCode)
            values.patternScale = item.resval.rreal;
        else if (code == kDoubleCode)
            values.isDouble = item.resval.rint != 0;
        else if (code == kPixelSizeCode)
            values.pixelSize = item.resval.rreal;
        else if (code == kLineCountCode)
            readPatternLines(in, values.patternLines);
        else if (code == kSeedCountCode) {
            while (in.optional(kSeedCode, item))
                values.seeds.push_back(point2d(item));
        } else if (code == kGradientCode) {
            values.gradient.push_back(ovdb::keptGroupOf(item));
            while (in.any(item) && ovdb::isGradientCode(item.restype))
                values.gradient.push_back(ovdb::keptGroupOf(item));
            if (in.ok() && !ovdb::isGradientCode(item.restype))
                in.giveBack();
        } else {
            in.giveBack();
            break;
        }
    }
    if (!in.ok())
        return filer->filerStatus();
    if (!ovdb::isSoundValues(values)) {
        filer->setError(Acad::eBadDxfSequence, _T("hatch: bad scale, angle, normal or style"));
        return Acad::eBadDxfSequence;
    }
    if (!values.patternLines.empty())
        values.origin = values.patternLines.front().base;
    values.hasPixelSize = seen.count(kPixelSizeCode) != 0;
    takeValues(values);
    return Acad::eOk;
}
