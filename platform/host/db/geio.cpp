/* geio.cpp - filing of geometry-library curves through the DWG and DXF filers. */
#include <cmath>

#include "db_geio.h"
#include "entity_values.h"

namespace {

// Zero counts as a valid length; negative, NaN and infinite values do not.
bool isLength(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// A NaN or infinite value in any of the three coordinates rejects the point.
bool isPoint(const AcGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Sets the filer status and also returns the code, so a caller can return it directly.
Acad::ErrorStatus dwgCorrupt(AcDbDwgFiler* filer) {
    filer->setFilerStatus(Acad::eDwgCorrupt);
    return Acad::eDwgCorrupt;
}

/* Reads the next count items of a fixed record into items, each of the code expected;
 * answers false (filer error set, the stray item pushed back) otherwise. */
bool readGroups(AcDbDxfFiler* filer, const int* codes, int count, resbuf* items,
                const TCHAR* what) {
    // Items are read strictly in order, stopping at the first problem. Example: with codes {10,
    // 11}, reading 10 then 40 fails on the second item; the 40 is pushed back for the next reader,
    // and the error names both codes.
    for (int i = 0; i < count; ++i) {
        if (filer->readItem(&items[i]) != Acad::eOk) {
            filer->setError(Acad::eBadDxfSequence, _T("%s cut short"), what);
            return false;
        }
        if (items[i].restype != codes[i]) {
            filer->pushBackItem();
            filer->setError(Acad::eBadDxfSequence, _T("%s: group %d where %d belongs"), what,
                            (int)items[i].restype, codes[i]);
            return false;
        }
    }
    return true;
}

// Returns whatever status the filer holds after setError, not a fixed code.
Acad::ErrorStatus dxfRefused(AcDbDxfFiler* filer, const TCHAR* what) {
    filer->setError(Acad::eBadDxfSequence, _T("%s with bad values"), what);
    return filer->filerStatus();
}

} // namespace

/* A segment is its start and end point in a file; an undo record holds its start and its
 * vector, so that undo and redo give back the segment it was to the bit (the vector taken again
 * from the end point far from the origin loses its last bits). */
Acad::ErrorStatus AcGeDwgIO::outFields(AcDbDwgFiler* filer, const AcGeLineSeg3d& segment) {
    filer->writePoint3d(segment.pointOnLine());
    // Only the undo filer stores the direction vector; every other filer stores the end point.
    // inFields must branch on the same filer type to read back the matching item.
    if (filer->filerType() == AcDb::kUndoFiler) {
        filer->writeVector3d(segment.derivativeAt(0.0));
    } else {
        AcGePoint3d end;
        segment.hasEndPoint(end);
        filer->writePoint3d(end);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcGeDwgIO::inFields(AcDbDwgFiler* filer, AcGeLineSeg3d& segment) {
    AcGePoint3d start;
    AcGePoint3d end;
    AcGeVector3d vector;
    const bool undo = filer->filerType() == AcDb::kUndoFiler;
    // This read's status is not checked on its own. If it fails, the filer keeps that error and
    // the next read returns it, so the single check below covers both.
    filer->readPoint3d(&start);
    if ((undo ? filer->readVector3d(&vector) : filer->readPoint3d(&end)) != Acad::eOk)
        return filer->filerStatus();
    // Whichever of end and vector was not read keeps its zero default and passes. The vector is
    // checked by adding it to the origin, which tests all three of its components for being
    // finite.
    if (!isPoint(start) || !isPoint(end) || !isPoint(AcGePoint3d::kOrigin + vector))
        return dwgCorrupt(filer);
    if (undo)
        segment.set(start, vector);
    else
        segment.set(start, end);
    return Acad::eOk;
}

Acad::ErrorStatus AcGeDwgIO::outFields(AcDbDwgFiler* filer, const AcGeCircArc3d& arc) {
    // The six fields go out in a fixed order that inFields reads back in the same order.
    filer->writePoint3d(arc.center());
    filer->writeVector3d(arc.normal());
    filer->writeVector3d(arc.refVec());
    filer->writeDouble(arc.radius());
    filer->writeDouble(arc.startAng());
    filer->writeDouble(arc.endAng());
    return filer->filerStatus();
}

Acad::ErrorStatus AcGeDwgIO::inFields(AcDbDwgFiler* filer, AcGeCircArc3d& arc) {
    AcGePoint3d center;
    AcGeVector3d normal;
    AcGeVector3d refVec;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    // Only the last read is checked. Because the filer refuses further reads after its first
    // error, any earlier failure also makes this one fail.
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    filer->readVector3d(&refVec);
    filer->readDouble(&radius);
    filer->readDouble(&start);
    if (filer->readDouble(&end) != Acad::eOk)
        return filer->filerStatus();
    // A zero normal, a negative or non-finite radius, or a non-finite angle makes the record
    // corrupt.
    if (normal.isZeroLength() || !isLength(radius) || !std::isfinite(start) || !std::isfinite(end))
        return dwgCorrupt(filer);
    arc.set(center, normal, refVec, radius, start, end);
    return Acad::eOk;
}

Acad::ErrorStatus AcGeDwgIO::outFields(AcDbDwgFiler* filer, const AcGeEllipArc3d& arc) {
    filer->writePoint3d(arc.center());
    filer->writeVector3d(arc.majorAxis());
    filer->writeVector3d(arc.minorAxis());
    filer->writeDouble(arc.majorRadius());
    filer->writeDouble(arc.minorRadius());
    filer->writeDouble(arc.startAng());
    filer->writeDouble(arc.endAng());
    return filer->filerStatus();
}

Acad::ErrorStatus AcGeDwgIO::inFields(AcDbDwgFiler* filer, AcGeEllipArc3d& arc) {
    AcGePoint3d center;
    AcGeVector3d major;
    AcGeVector3d minor;
    // In filed order: major radius, minor radius, start angle, end angle.
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    filer->readPoint3d(&center);
    filer->readVector3d(&major);
    filer->readVector3d(&minor);
    for (double& value : values)
        filer->readDouble(&value);
    // All seven reads run before one status check, relying on the filer keeping its first error.
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // Both axes must be non-zero and not parallel, both radii finite and non-negative, and both
    // angles finite.
    if (major.isZeroLength() || minor.isZeroLength() || major.isParallelTo(minor) ||
        !isLength(values[0]) || !isLength(values[1]) || !std::isfinite(values[2]) ||
        !std::isfinite(values[3]))
        return dwgCorrupt(filer);
    arc.set(center, major, minor, values[0], values[1], values[2], values[3]);
    return Acad::eOk;
}

// DXF always writes the start as group 10 and the end as group 11; there is no undo variant as in
// the DWG form.
Acad::ErrorStatus AcGeDxfIO::outFields(AcDbDxfFiler* filer, const AcGeLineSeg3d& segment) {
    AcGePoint3d end;
    segment.hasEndPoint(end);
    filer->writeItem(AcDb::kDxfXCoord, segment.pointOnLine());
    filer->writeItem(AcDb::kDxfXCoord + 1, end);
    return filer->filerStatus();
}

Acad::ErrorStatus AcGeDxfIO::inFields(AcDbDxfFiler* filer, AcGeLineSeg3d& segment) {
    // These codes match what outFields writes: kDxfXCoord is 10, so kDxfXCoord + 1 is 11.
    static const int codes[] = {10, 11};
    resbuf items[2];
    if (!readGroups(filer, codes, 2, items, _T("line segment")))
        return filer->filerStatus();
    const AcGePoint3d start = ovdb::pointOf(items[0]), end = ovdb::pointOf(items[1]);
    if (!isPoint(start) || !isPoint(end))
        return dxfRefused(filer, _T("line segment"));
    segment.set(start, end);
    return Acad::eOk;
}

Acad::ErrorStatus AcGeDxfIO::outFields(AcDbDxfFiler* filer, const AcGeCircArc3d& arc) {
    // Written as groups 10, 210, 11, 40, 50, 51, the exact sequence inFields requires. The
    // reference vector goes under code 11.
    filer->writeItem(AcDb::kDxfXCoord, arc.center());
    filer->writeItem(AcDb::kDxfNormalX, arc.normal());
    filer->writeItem(AcDb::kDxfXCoord + 1, arc.refVec());
    filer->writeItem(AcDb::kDxfReal, arc.radius());
    filer->writeItem(50, arc.startAng());
    filer->writeItem(51, arc.endAng());
    return filer->filerStatus();
}

Acad::ErrorStatus AcGeDxfIO::inFields(AcDbDxfFiler* filer, AcGeCircArc3d& arc) {
    static const int codes[] = {10, 210, 11, 40, 50, 51};
    resbuf items[6];
    if (!readGroups(filer, codes, 6, items, _T("circular arc")))
        return filer->filerStatus();
    // The normal comes from the 210 item and the reference vector from the 11 item, both taken as
    // vectors.
    const AcGeVector3d normal = ovdb::vectorOf(items[1]);
    const double radius = items[3].resval.rreal;
    const double start = items[4].resval.rreal;
    const double end = items[5].resval.rreal;
    if (normal.isZeroLength() || !isLength(radius) || !std::isfinite(start) || !std::isfinite(end))
        return dxfRefused(filer, _T("circular arc"));
    arc.set(ovdb::pointOf(items[0]), normal, ovdb::vectorOf(items[2]), radius, start, end);
    return Acad::eOk;
}

Acad::ErrorStatus AcGeDxfIO::outFields(AcDbDxfFiler* filer, const AcGeEllipArc3d& arc) {
    // The axes use codes 11 and 12, the radii 40 and 41, and the angles 50 and 51, matching the
    // codes array in inFields.
    filer->writeItem(AcDb::kDxfXCoord, arc.center());
    filer->writeItem(AcDb::kDxfXCoord + 1, arc.majorAxis());
    filer->writeItem(AcDb::kDxfXCoord + 2, arc.minorAxis());
    filer->writeItem(AcDb::kDxfReal, arc.majorRadius());
    filer->writeItem(AcDb::kDxfReal + 1, arc.minorRadius());
    filer->writeItem(50, arc.startAng());
    filer->writeItem(51, arc.endAng());
    return filer->filerStatus();
}

Acad::ErrorStatus AcGeDxfIO::inFields(AcDbDxfFiler* filer, AcGeEllipArc3d& arc) {
    static const int codes[] = {10, 11, 12, 40, 41, 50, 51};
    resbuf items[7];
    if (!readGroups(filer, codes, 7, items, _T("elliptical arc")))
        return filer->filerStatus();
    const AcGeVector3d major = ovdb::vectorOf(items[1]);
    const AcGeVector3d minor = ovdb::vectorOf(items[2]);
    double values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = items[3 + i].resval.rreal;
    // The same rules as the DWG reader, but a failure is reported as a DXF sequence error.
    if (major.isZeroLength() || minor.isZeroLength() || major.isParallelTo(minor) ||
        !isLength(values[0]) || !isLength(values[1]) || !std::isfinite(values[2]) ||
        !std::isfinite(values[3]))
        return dxfRefused(filer, _T("elliptical arc"));
    arc.set(ovdb::pointOf(items[0]), major, minor, values[0], values[1], values[2], values[3]);
    return Acad::eOk;
}
