/* hatch_filing.cpp - binary and DXF filing of the host's hatch: plane, pattern and loops. The
 * hatch lines are not filed; they are computed again after reading. */
#include <cmath>
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "entity_values.h"
#include "hatch_internal.h"

namespace {

// The "LINE" pattern's definition line as the DXF file states it: angle, base, offset.
const double kLineOffset = 0.125;

bool isLoopCountSane(Adesk::Int64 count) {
    return count >= 0 && count <= 1000000;
}

/* Reads DXF items in their fixed order: next() answers the next item when it has the code
 * asked for, else sets eBadDxfSequence with a message and answers false. */
class Sequence {
public:
    explicit Sequence(AcDbDxfFiler* filer) : m_filer(filer) {}
    bool next(int code, resbuf& item) {
        if (m_filer->filerStatus() != Acad::eOk)
            return false;
        if (m_filer->readItem(&item) != Acad::eOk || item.restype != code) {
            m_filer->setError(Acad::eBadDxfSequence, _T("hatch: group %d expected"), code);
            return false;
        }
        return true;
    }
    /* The next item when it has the code (consumed); false (nothing consumed) otherwise. */
    bool optional(int code, resbuf& item) {
        if (m_filer->filerStatus() != Acad::eOk || m_filer->readItem(&item) != Acad::eOk)
            return false;
        if (item.restype == code)
            return true;
        m_filer->pushBackItem();
        return false;
    }

private:
    AcDbDxfFiler* m_filer;
};

AcGePoint2d point2d(const resbuf& item) {
    return AcGePoint2d(item.resval.rpoint[0], item.resval.rpoint[1]);
}

AcGePoint3d point3d(const AcGePoint2d& point) {
    return AcGePoint3d(point.x, point.y, 0.0);
}

bool readEdge(Sequence& in, AcDbHatch::Edge& edge) {
    resbuf item;
    if (!in.next(72, item))
        return false;
    if (item.resval.rint == AcDbHatch::kLine) {
        edge.type = AcDbHatch::kLine;
        if (!in.next(10, item))
            return false;
        edge.start = point2d(item);
        if (!in.next(11, item))
            return false;
        edge.end = point2d(item);
        return true;
    }
    if (item.resval.rint != AcDbHatch::kCirArc)
        return false;
    edge.type = AcDbHatch::kCirArc;
    if (!in.next(10, item))
        return false;
    edge.center = point2d(item);
    if (!in.next(40, item))
        return false;
    edge.radius = item.resval.rreal;
    if (!in.next(50, item))
        return false;
    edge.startAngle = item.resval.rreal;
    if (!in.next(51, item))
        return false;
    edge.endAngle = item.resval.rreal;
    if (!in.next(73, item))
        return false;
    edge.counterClockwise = item.resval.rint != 0;
    return true;
}

/* The edge from a to b of a polyline with the bulge (tangent of a quarter of the arc's
 * angle, positive counter-clockwise): a line, or an arc taken counter-clockwise. */
AcDbHatch::Edge bulgeEdge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
    AcDbHatch::Edge edge;
    const double kStraight = 1e-12;
    const AcGeVector2d chord = b - a;
    if (std::fabs(bulge) < kStraight || chord.length() == 0.0) {
        edge.type = AcDbHatch::kLine;
        edge.start = a;
        edge.end = b;
        return edge;
    }
    // The centre lies off the chord's middle by half the chord times (1 - b^2) / 2b, to the
    // left of a to b.
    const double half = chord.length() / 2.0;
    const AcGeVector2d left = AcGeVector2d(-chord.y, chord.x) * (1.0 / chord.length());
    edge.type = AcDbHatch::kCirArc;
    edge.center = a + chord * 0.5 + left * (half * (1.0 - bulge * bulge) / (2.0 * bulge));
    edge.radius = (a - edge.center).length();
    const AcGePoint2d from = bulge > 0.0 ? a : b, to = bulge > 0.0 ? b : a;
    edge.startAngle = std::atan2(from.y - edge.center.y, from.x - edge.center.x);
    edge.endAngle = std::atan2(to.y - edge.center.y, to.x - edge.center.x);
    const double kTurn = 2.0 * 3.14159265358979323846;
    if (edge.startAngle < 0.0)
        edge.startAngle += kTurn;
    while (edge.endAngle <= edge.startAngle)
        edge.endAngle += kTurn;
    edge.counterClockwise = true;
    return edge;
}

/* Reads a polyline loop after its type (has-bulge flag, closed flag, vertex count, the
 * vertices with their bulges) into line and arc edges; the loop is then one of edges. */
bool readPolylineLoop(Sequence& in, AcDbHatch::Loop& loop) {
    resbuf item;
    if (!in.next(72, item))
        return false;
    const bool bulges = item.resval.rint != 0;
    if (!in.next(73, item) || !in.next(93, item) || !isLoopCountSane(item.resval.rlong))
        return false;
    const Adesk::Int32 count = item.resval.rlong;
    std::vector<AcGePoint2d> points;
    std::vector<double> bulgeOf;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        if (!in.next(10, item))
            return false;
        points.push_back(point2d(item));
        bulgeOf.push_back(bulges && in.optional(42, item) ? item.resval.rreal : 0.0);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const AcDbHatch::Edge edge =
            bulgeEdge(points[i], points[(i + 1) % points.size()], bulgeOf[i]);
        if (!ovdb::isSoundEdge(edge))
            return false;
        loop.edges.push_back(edge);
    }
    loop.type &= ~AcDbHatch::kPolyline;
    return true;
}

} // namespace

Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeUInt8((Adesk::UInt8)m_patternType);
    filer->writeString(m_patternName.c_str());
    filer->writeDouble(m_patternScale);
    filer->writeDouble(m_patternAngle);
    filer->writePoint3d(point3d(m_origin));
    filer->writeUInt8((Adesk::UInt8)m_style);
    filer->writeDouble(m_elevation);
    filer->writeVector3d(m_normal);
    filer->writeUInt32((Adesk::UInt32)m_loops.size());
    for (const Loop& loop : m_loops) {
        filer->writeInt32(loop.type);
        filer->writeUInt32((Adesk::UInt32)loop.edges.size());
        for (const Edge& edge : loop.edges) {
            filer->writeUInt8((Adesk::UInt8)edge.type);
            if (edge.type == kLine) {
                filer->writePoint3d(point3d(edge.start));
                filer->writePoint3d(point3d(edge.end));
            } else {
                filer->writePoint3d(point3d(edge.center));
                filer->writeDouble(edge.radius);
                filer->writeDouble(edge.startAngle);
                filer->writeDouble(edge.endAngle);
                filer->writeBool(edge.counterClockwise);
            }
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt8 patternType = 0, style = 0;
    TCHAR* name = nullptr;
    double scale = 1.0, angle = 0.0, elevation = 0.0;
    AcGeVector3d normal;
    filer->readUInt8(&patternType);
    if (filer->readString(&name) != Acad::eOk)
        return filer->filerStatus();
    const std::basic_string<TCHAR> patternName = name;
    free(name);
    filer->readDouble(&scale);
    filer->readDouble(&angle);
    AcGePoint3d origin;
    filer->readPoint3d(&origin);
    filer->readUInt8(&style);
    filer->readDouble(&elevation);
    filer->readVector3d(&normal);
    Adesk::UInt32 loopCount = 0;
    if (filer->readUInt32(&loopCount) != Acad::eOk || !filer->hasRoomFor(loopCount, 10))
        return filer->filerStatus();
    std::vector<Loop> loops(loopCount);
    bool sound = patternType <= kCustomDefined && style <= kIgnore && scale > 0.0 &&
                 std::isfinite(scale) && std::isfinite(angle) && !normal.isZeroLength();
    for (Loop& loop : loops) {
        Adesk::UInt32 edgeCount = 0;
        filer->readInt32(&loop.type);
        if (filer->readUInt32(&edgeCount) != Acad::eOk || !filer->hasRoomFor(edgeCount, 20))
            return filer->filerStatus();
        loop.edges.resize(edgeCount);
        for (Edge& edge : loop.edges) {
            Adesk::UInt8 type = 0;
            AcGePoint3d first, second;
            filer->readUInt8(&type);
            edge.type = (HatchEdgeType)type;
            filer->readPoint3d(&first);
            if (type == kLine) {
                filer->readPoint3d(&second);
                edge.end = AcGePoint2d(second.x, second.y);
                edge.start = AcGePoint2d(first.x, first.y);
            } else {
                edge.center = AcGePoint2d(first.x, first.y);
                filer->readDouble(&edge.radius);
                filer->readDouble(&edge.startAngle);
                filer->readDouble(&edge.endAngle);
                filer->readBool(&edge.counterClockwise);
            }
            if (filer->filerStatus() != Acad::eOk)
                return filer->filerStatus();
            sound = sound && ovdb::isSoundEdge(edge);
        }
    }
    if (!sound) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_patternType = (HatchPatternType)patternType;
    m_patternName = patternName;
    m_patternScale = scale;
    m_patternAngle = angle;
    m_origin = AcGePoint2d(origin.x, origin.y);
    m_style = (HatchStyle)style;
    m_elevation = elevation;
    m_normal = normal.normal();
    m_loops.swap(loops);
    evaluateHatch();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbHatch"));
    filer->writeItem(10, AcGePoint3d(0.0, 0.0, m_elevation));
    filer->writeItem(210, m_normal);
    filer->writeItem(2, m_patternName.c_str());
    // The solid-fill flag: the host fills a hatch of the SOLID pattern.
    filer->writeItem(70, (Adesk::Int16)(_tcsicmp(m_patternName.c_str(), _T("SOLID")) == 0 ? 1 : 0));
    filer->writeItem(71, (Adesk::Int16)0);
    filer->writeItem(91, (Adesk::Int32)m_loops.size());
    for (const Loop& loop : m_loops) {
        filer->writeItem(92, (Adesk::Int32)loop.type);
        filer->writeItem(93, (Adesk::Int32)loop.edges.size());
        for (const Edge& edge : loop.edges) {
            filer->writeItem(72, (Adesk::Int16)edge.type);
            if (edge.type == kLine) {
                filer->writeItem(10, point3d(edge.start));
                filer->writeItem(11, point3d(edge.end));
            } else {
                filer->writeItem(10, point3d(edge.center));
                filer->writeItem(40, edge.radius);
                filer->writeItem(50, edge.startAngle);
                filer->writeItem(51, edge.endAngle);
                filer->writeItem(73, (Adesk::Int16)(edge.counterClockwise ? 1 : 0));
            }
        }
        filer->writeItem(97, (Adesk::Int32)0);
    }
    filer->writeItem(75, (Adesk::Int16)m_style);
    filer->writeItem(76, (Adesk::Int16)m_patternType);
    filer->writeItem(52, m_patternAngle);
    filer->writeItem(41, m_patternScale);
    filer->writeItem(77, (Adesk::Int16)0);
    filer->writeItem(78, (Adesk::Int16)1);
    // The pattern line, turned and scaled as the hatch's pattern is.
    filer->writeItem(53, m_patternAngle);
    filer->writeItem(43, m_origin.x);
    filer->writeItem(44, m_origin.y);
    filer->writeItem(45, -std::sin(m_patternAngle) * kLineOffset * m_patternScale);
    filer->writeItem(46, std::cos(m_patternAngle) * kLineOffset * m_patternScale);
    filer->writeItem(79, (Adesk::Int16)0);
    filer->writeItem(98, (Adesk::Int32)0);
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
    Sequence in(filer);
    resbuf item;
    double elevation = 0.0, scale = 1.0, angle = 0.0;
    AcGePoint2d origin;
    bool originRead = false;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::basic_string<TCHAR> name;
    Adesk::Int16 style = kNormal, patternType = kPreDefined;
    // The elevation point and the extrusion direction may be left out: 0 and +z.
    if (in.optional(10, item))
        elevation = item.resval.rpoint[2];
    if (in.optional(210, item))
        normal = ovdb::vectorOf(item);
    if (in.next(2, item))
        name = item.resval.rstring;
    in.next(70, item);
    in.next(71, item);
    std::vector<Loop> loops;
    if (in.next(91, item) && !isLoopCountSane(item.resval.rlong))
        filer->setError(Acad::eBadDxfSequence, _T("hatch: bad loop count"));
    const Adesk::Int32 loopCount = filer->filerStatus() == Acad::eOk ? item.resval.rlong : 0;
    for (Adesk::Int32 i = 0; i < loopCount && filer->filerStatus() == Acad::eOk; ++i) {
        Loop loop;
        if (!in.next(92, item))
            break;
        loop.type = item.resval.rlong;
        if (loop.type & kPolyline) {
            if (!readPolylineLoop(in, loop))
                filer->setError(Acad::eBadDxfSequence, _T("hatch: bad polyline loop"));
        } else if (!in.next(93, item) || !isLoopCountSane(item.resval.rlong)) {
            filer->setError(Acad::eBadDxfSequence, _T("hatch: bad edge count"));
            break;
        } else {
            const Adesk::Int32 edgeCount = item.resval.rlong;
            for (Adesk::Int32 j = 0; j < edgeCount && filer->filerStatus() == Acad::eOk; ++j) {
                Edge edge;
                if (!readEdge(in, edge) || !ovdb::isSoundEdge(edge))
                    filer->setError(Acad::eBadDxfSequence, _T("hatch: bad edge"));
                loop.edges.push_back(edge);
            }
        }
        // The source objects of an associative loop are not kept.
        if (in.next(97, item)) {
            const Adesk::Int32 sources = item.resval.rlong;
            for (Adesk::Int32 j = 0; j < sources; ++j) {
                if (!in.optional(330, item))
                    break;
            }
        }
        loops.push_back(loop);
    }
    // The groups after the loops: style, pattern type, angle and scale are kept; the pattern
    // definition, seed points and gradient groups that may follow are passed over.
    while (filer->filerStatus() == Acad::eOk && filer->readItem(&item) == Acad::eOk) {
        if (item.restype == 75)
            style = item.resval.rint;
        else if (item.restype == 76)
            patternType = item.resval.rint;
        else if (item.restype == 52)
            angle = item.resval.rreal;
        else if (item.restype == 41)
            scale = item.resval.rreal;
        else if (item.restype == 43 && !originRead)
            origin.x = item.resval.rreal;
        else if (item.restype == 44 && !originRead) {
            origin.y = item.resval.rreal;
            originRead = true; // the first pattern line's base point
        } else if (item.restype == AcDb::kDxfSubclass || item.restype >= 1000) {
            filer->pushBackItem();
            break;
        }
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (!(scale > 0.0) || !std::isfinite(angle) || normal.isZeroLength() || style < kNormal ||
        style > kIgnore || patternType < kUserDefined || patternType > kCustomDefined) {
        filer->setError(Acad::eBadDxfSequence, _T("hatch: bad scale, angle, normal or style"));
        return Acad::eBadDxfSequence;
    }
    m_patternType = (HatchPatternType)patternType;
    m_patternName = name;
    m_patternScale = scale;
    m_patternAngle = angle;
    m_origin = origin;
    m_style = (HatchStyle)style;
    m_elevation = elevation;
    m_normal = normal.normal();
    m_loops.swap(loops);
    evaluateHatch();
    return Acad::eOk;
}
