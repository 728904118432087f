/* hatch_filing.cpp - binary filing of the host's hatch: plane, pattern, seeds, gradient and
 * loops. The hatch lines are not filed; they are computed again after reading. Files before
 * format version 7 hold the pattern's name, scale, angle and origin point and loops of lines
 * and arcs only: their "LINE" pattern gets its one pattern line, their SOLID pattern its
 * solid fill. */
#include <cstdlib>

#include "db_filer.h"
#include "db_format_versions.h"
#include "entity_kept_groups.h"
#include "hatch_internal.h"

namespace {

// The fewest bytes a filed item takes (its tag and value): a double, a 32-bit count, a
// soft pointer.
const size_t kFiledDoubleBytes = 9;
// These are per-item minimums passed to hasRoomFor together with a count that has just been read.
const size_t kCountBytes = 5;
const size_t kPointerBytes = 9;

// x then y with no count; readPoint reads in the same order.
void writePoint(AcDbDwgFiler* filer, const AcGePoint2d& point) {
    filer->writeDouble(point.x);
    filer->writeDouble(point.y);
}

void writeVector(AcDbDwgFiler* filer, const AcGeVector2d& vector) {
    filer->writeDouble(vector.x);
    filer->writeDouble(vector.y);
}

void readPoint(AcDbDwgFiler* filer, AcGePoint2d& point) {
    filer->readDouble(&point.x);
    filer->readDouble(&point.y);
}

void readVector(AcDbDwgFiler* filer, AcGeVector2d& vector) {
    filer->readDouble(&vector.x);
    filer->readDouble(&vector.y);
}

/* A count, then each value; reading checks the count against the data left. */
void writeDoubles(AcDbDwgFiler* filer, const std::vector<double>& values) {
    filer->writeUInt32((Adesk::UInt32)values.size());
    for (double value : values)
        filer->writeDouble(value);
}

bool readDoubles(AcDbDwgFiler* filer, std::vector<double>& values) {
    Adesk::UInt32 count = 0;
    // Checked before the resize, so a count that the remaining data cannot hold fails here and the
    // vector is not sized to it.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kFiledDoubleBytes))
        return false;
    values.resize(count);
    for (double& value : values)
        filer->readDouble(&value);
    // The single reads in the loop are not checked one by one; the filer's status afterwards
    // covers them all.
    return filer->filerStatus() == Acad::eOk;
}

void writeHatchPoints(AcDbDwgFiler* filer, const std::vector<AcGePoint2d>& points) {
    filer->writeUInt32((Adesk::UInt32)points.size());
    for (const AcGePoint2d& point : points)
        writePoint(filer, point);
}

bool readHatchPoints(AcDbDwgFiler* filer, std::vector<AcGePoint2d>& points) {
    Adesk::UInt32 count = 0;
    // Each point is two doubles.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, 2 * kFiledDoubleBytes))
        return false;
    points.resize(count);
    for (AcGePoint2d& point : points)
        readPoint(filer, point);
    return filer->filerStatus() == Acad::eOk;
}

void writeEdge(AcDbDwgFiler* filer, const AcDbHatch::Edge& edge) {
    // The type goes first as one byte, and readEdge switches on it.
    filer->writeUInt8((Adesk::UInt8)edge.type);
    switch (edge.type) {
    case AcDbHatch::kLine:
        writePoint(filer, edge.start);
        writePoint(filer, edge.end);
        return;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
        // Circular and elliptic arcs share one layout, so both write radius, major axis and ratio,
        // though each type uses only some of them.
        writePoint(filer, edge.center);
        filer->writeDouble(edge.radius);
        writeVector(filer, edge.majorAxis);
        filer->writeDouble(edge.ratio);
        filer->writeDouble(edge.startAngle);
        filer->writeDouble(edge.endAngle);
        filer->writeBool(edge.counterClockwise);
        return;
    case AcDbHatch::kSpline:
        filer->writeInt32(edge.degree);
        filer->writeBool(edge.rational);
        filer->writeBool(edge.periodic);
        writeDoubles(filer, edge.knots);
        writeHatchPoints(filer, edge.controlPoints);
        writeDoubles(filer, edge.weights);
        writeHatchPoints(filer, edge.fitPoints);
        filer->writeBool(edge.hasStartTangent);
        // Tangents are written even when their flag is false, keeping the spline layout fixed.
        writeVector(filer, edge.startTangent);
        filer->writeBool(edge.hasEndTangent);
        writeVector(filer, edge.endTangent);
        return;
    }
}

/* An edge as writeEdge files it, or (before format version 7) a line or arc of the older
 * layout. False on a filer error or an unknown type. */
bool readEdge(AcDbDwgFiler* filer, AcDbHatch::Edge& edge) {
    Adesk::UInt8 type = 0;
    filer->readUInt8(&type);
    edge.type = (AcDbHatch::HatchEdgeType)type;
    // Before version 7, each edge starts with a 3D point whose z is dropped. A line byte reads a
    // second point; any other byte is read with the arc layout.
    if (filer->formatVersion() < ovdb::format::kDxfRoundTripGroups) {
        AcGePoint3d first, second;
        filer->readPoint3d(&first);
        if (type == AcDbHatch::kLine) {
            filer->readPoint3d(&second);
            edge.start = AcGePoint2d(first.x, first.y);
            edge.end = AcGePoint2d(second.x, second.y);
        } else {
            edge.center = AcGePoint2d(first.x, first.y);
            filer->readDouble(&edge.radius);
            filer->readDouble(&edge.startAngle);
            filer->readDouble(&edge.endAngle);
            filer->readBool(&edge.counterClockwise);
        }
        return filer->filerStatus() == Acad::eOk;
    }
    switch (edge.type) {
    case AcDbHatch::kLine:
        readPoint(filer, edge.start);
        readPoint(filer, edge.end);
        return filer->filerStatus() == Acad::eOk;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
        readPoint(filer, edge.center);
        filer->readDouble(&edge.radius);
        readVector(filer, edge.majorAxis);
        filer->readDouble(&edge.ratio);
        filer->readDouble(&edge.startAngle);
        filer->readDouble(&edge.endAngle);
        filer->readBool(&edge.counterClockwise);
        return filer->filerStatus() == Acad::eOk;
    case AcDbHatch::kSpline:
        filer->readInt32(&edge.degree);
        filer->readBool(&edge.rational);
        filer->readBool(&edge.periodic);
        // A failed count stops at once, since every later field would be read from the wrong
        // place.
        if (!readDoubles(filer, edge.knots) || !readHatchPoints(filer, edge.controlPoints) ||
            !readDoubles(filer, edge.weights) || !readHatchPoints(filer, edge.fitPoints))
            return false;
        filer->readBool(&edge.hasStartTangent);
        readVector(filer, edge.startTangent);
        filer->readBool(&edge.hasEndTangent);
        readVector(filer, edge.endTangent);
        return filer->filerStatus() == Acad::eOk;
    }
    // A type byte outside the four kinds fails the read.
    return false;
}

void writeLoop(AcDbDwgFiler* filer, const AcDbHatch::Loop& loop) {
    filer->writeInt32(loop.type);
    if (loop.type & AcDbHatch::kPolyline) {
        filer->writeBool(loop.hasBulge);
        filer->writeBool(loop.closed);
        filer->writeUInt32((Adesk::UInt32)loop.vertices.size());
        for (const AcDbHatch::Vertex& vertex : loop.vertices) {
            writePoint(filer, vertex.point);
            filer->writeDouble(vertex.bulge);
        }
    } else {
        filer->writeUInt32((Adesk::UInt32)loop.edges.size());
        for (const AcDbHatch::Edge& edge : loop.edges)
            writeEdge(filer, edge);
    }
    // Source ids follow both kinds of loop.
    filer->writeUInt32((Adesk::UInt32)loop.sources.size());
    for (AcDbObjectId source : loop.sources)
        filer->writeSoftPointerId(source);
}

/* A loop as writeLoop files it, or (before format version 7) its type and edges. False on a
 * filer error, a count beyond the data or an unsound loop. */
bool readLoop(AcDbDwgFiler* filer, AcDbHatch::Loop& loop) {
    const bool latest = filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups;
    Adesk::UInt32 count = 0;
    filer->readInt32(&loop.type);
    // Files before version 7 hold only edge loops, so the polyline bit is cleared and the edge
    // branch reads them.
    if (!latest)
        loop.type &= ~AcDbHatch::kPolyline;
    if (loop.type & AcDbHatch::kPolyline) {
        filer->readBool(&loop.hasBulge);
        filer->readBool(&loop.closed);
        if (filer->readUInt32(&count) != Acad::eOk ||
            !filer->hasRoomFor(count, 3 * kFiledDoubleBytes))
            return false;
        loop.vertices.resize(count);
        for (AcDbHatch::Vertex& vertex : loop.vertices) {
            readPoint(filer, vertex.point);
            filer->readDouble(&vertex.bulge);
        }
    } else {
        // Each edge is allowed at least one filed double's bytes in the room check.
        if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kFiledDoubleBytes))
            return false;
        loop.edges.resize(count);
        for (AcDbHatch::Edge& edge : loop.edges) {
            if (!readEdge(filer, edge))
                return false;
        }
    }
    // Older files hold no source ids, so sources stays as it was.
    if (latest) {
        if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kPointerBytes))
            return false;
        loop.sources.resize(count);
        for (AcDbObjectId& source : loop.sources)
            filer->readSoftPointerId(&source);
    }
    // A loop that reads cleanly still fails when isSoundLoop rejects it, for example over a NaN
    // bulge.
    return filer->filerStatus() == Acad::eOk && ovdb::isSoundLoop(loop);
}

} // namespace

Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Writes fields in the order dwgInFields reads them; the fields up to the normal also make up
    // the whole head of files before version 7.
    filer->writeUInt8((Adesk::UInt8)m_patternType);
    filer->writeString(m_patternName.c_str());
    filer->writeDouble(m_patternScale);
    filer->writeDouble(m_patternAngle);
    // Filed as a 3D point with z 0, the same form that older files hold.
    filer->writePoint3d(AcGePoint3d(m_origin.x, m_origin.y, 0.0));
    filer->writeUInt8((Adesk::UInt8)m_style);
    filer->writeDouble(m_elevation);
    filer->writeVector3d(m_normal);
    filer->writeBool(m_solidFill);
    filer->writeBool(m_associative);
    filer->writeBool(m_double);
    filer->writeBool(m_hasPixelSize);
    filer->writeDouble(m_pixelSize);
    filer->writeUInt32((Adesk::UInt32)m_patternLines.size());
    for (const PatternLine& line : m_patternLines) {
        filer->writeDouble(line.angle);
        writePoint(filer, line.base);
        writeVector(filer, line.offset);
        writeDoubles(filer, line.dashes);
    }
    writeHatchPoints(filer, m_seeds);
    ovdb::dwgOutKeptGroups(filer, m_gradient);
    filer->writeUInt32((Adesk::UInt32)m_loops.size());
    for (const Loop& loop : m_loops)
        writeLoop(filer, loop);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    const bool latest = filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups;
    // Everything is read into values; the hatch's own fields are not touched until takeValues at
    // the end.
    ovdb::HatchValues values;
    Adesk::UInt8 patternType = 0, style = 0;
    TCHAR* name = nullptr;
    filer->readUInt8(&patternType);
    if (filer->readString(&name) != Acad::eOk)
        return filer->filerStatus();
    values.patternType = patternType;
    values.patternName = name;
    // The string from readString is released with free once it has been copied into values.
    free(name);
    filer->readDouble(&values.patternScale);
    filer->readDouble(&values.patternAngle);
    AcGePoint3d origin;
    filer->readPoint3d(&origin);
    values.origin = AcGePoint2d(origin.x, origin.y);
    filer->readUInt8(&style);
    values.style = style;
    filer->readDouble(&values.elevation);
    filer->readVector3d(&values.normal);
    // What files before version 7 did not hold: a "LINE" pattern's line, a SOLID fill.
    values.solidFill = _tcsicmp(values.patternName.c_str(), _T("SOLID")) == 0;
    if (_tcsicmp(values.patternName.c_str(), ovdb::kLinePattern) == 0)
        values.patternLines.push_back(
            ovdb::linePatternLine(values.patternScale, values.patternAngle, values.origin));
    bool sound = true;
    if (latest) {
        filer->readBool(&values.solidFill);
        filer->readBool(&values.associative);
        filer->readBool(&values.isDouble);
        filer->readBool(&values.hasPixelSize);
        filer->readDouble(&values.pixelSize);
        Adesk::UInt32 lineCount = 0;
        if (filer->readUInt32(&lineCount) != Acad::eOk ||
            !filer->hasRoomFor(lineCount, 5 * kFiledDoubleBytes + kCountBytes))
            return filer->filerStatus();
        values.patternLines.assign(lineCount, PatternLine());
        for (PatternLine& line : values.patternLines) {
            filer->readDouble(&line.angle);
            readPoint(filer, line.base);
            readVector(filer, line.offset);
            if (!readDoubles(filer, line.dashes))
                return filer->filerStatus();
            // An unsound pattern line does not stop the read; it only marks the whole hatch
            // corrupt at the end.
            sound = sound && ovdb::isSoundPatternLine(line);
        }
        AcDbHandle none;
        if (!readHatchPoints(filer, values.seeds) ||
            ovdb::dwgInKeptGroups(filer, values.gradient, none, ovdb::isGradientCode) != Acad::eOk)
            return filer->filerStatus();
    }
    Adesk::UInt32 loopCount = 0;
    // Each loop is allowed at least 10 bytes in the room check.
    if (filer->readUInt32(&loopCount) != Acad::eOk || !filer->hasRoomFor(loopCount, 10))
        return filer->filerStatus();
    values.loops.resize(loopCount);
    sound = sound && ovdb::isSoundValues(values);
    for (Loop& loop : values.loops) {
        // The first loop that fails ends the loop reads; the loops after it are not read.
        if (!readLoop(filer, loop)) {
            sound = false;
            break;
        }
    }
    // Unsound values and failed loop reads both end as eDwgCorrupt, which is also set on the
    // filer, and values is dropped.
    if (!sound) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    // Reached only when every read and check has passed.
    takeValues(values);
    return Acad::eOk;
}
