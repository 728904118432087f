/* entity_values.cpp - the filing and listing values shared by the host's entities. */
#include "entity_values.h"

#include <cmath>

#include "AcGeMatrix3d.h"
#include "db_filer.h"
#include "rx_host.h"

namespace ovdb {

void takeDxfNormal(AcDbDxfFiler* filer, const resbuf& item, AcGeVector3d& normal,
                   const TCHAR* what) {
    const AcGeVector3d read = vectorOf(item);
    if (read.isZeroLength())
        filer->setError(Acad::eBadDxfSequence, _T("zero normal of %s"), what);
    else
        normal = read.normal();
}

AcGePoint3d dxfWorldPoint(const AcGeVector3d& normal, const AcGePoint3d& plane) {
    return AcGeMatrix3d::planeToWorld(normal) * plane;
}

AcGePoint3d dxfPlanePoint(const AcGeVector3d& normal, const AcGePoint3d& world) {
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    const AcGePoint3d nearest = AcGeMatrix3d::worldToPlane(normal) * world;
    // Each axis's candidates: the nearest double, then those one step below and above it, two
    // steps... A point read from DXF lies within a step or two of the image of its world point.
    const int kReach = 2, kCandidates = 2 * kReach + 1;
    double candidates[3][kCandidates];
    for (int axis = 0; axis < 3; ++axis) {
        double below = nearest[axis], above = nearest[axis];
        candidates[axis][0] = nearest[axis];
        for (int step = 1; step <= kReach; ++step) {
            below = std::nextafter(below, -HUGE_VAL);
            above = std::nextafter(above, HUGE_VAL);
            candidates[axis][2 * step - 1] = below;
            candidates[axis][2 * step] = above;
        }
    }
    // The nearest first: by the sum of the candidates' places.
    for (int sum = 0; sum <= 3 * (kCandidates - 1); ++sum) {
        for (int x = 0; x < kCandidates && x <= sum; ++x) {
            for (int y = 0; y < kCandidates && x + y <= sum; ++y) {
                const int z = sum - x - y;
                if (z >= kCandidates)
                    continue;
                const AcGePoint3d plane(candidates[0][x], candidates[1][y], candidates[2][z]);
                const AcGePoint3d back = toWorld * plane;
                if (back.x == world.x && back.y == world.y && back.z == world.z)
                    return plane;
            }
        }
    }
    return nearest;
}

void addRaised(AcDbExtents& box, const AcGeVector3d& normal, double thickness) {
    if (thickness == 0.0)
        return;
    AcDbExtents raised = box;
    raised.expandBy(normal * thickness);
    box.addExt(raised);
}

namespace {

/* The unit normal of a vector read from a drawing file, as readDwgNormal tells. */
Acad::ErrorStatus takeDwgNormal(AcDbDwgFiler* filer, const AcGeVector3d& read,
                                AcGeVector3d& normal) {
    // Most normals are +z (either zero signed), its own unit vector: no length is taken for
    // them unless the tolerance counts a unit length as zero.
    if (read.x == 0.0 && read.y == 0.0 && read.z == 1.0 && AcGeContext::gTol.equalVector() < 1.0) {
        normal = read;
        return Acad::eOk;
    }
    if (read.isZeroLength()) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    normal = read.normal();
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus readDwgNormal(AcDbDwgFiler* filer, AcGeVector3d& normal) {
    AcGeVector3d read;
    if (filer->readVector3d(&read) != Acad::eOk)
        return filer->filerStatus();
    return takeDwgNormal(filer, read, normal);
}

Acad::ErrorStatus readDwgNormalOrNone(AcDbDwgFiler* filer, AcGeVector3d& normal) {
    AcGeVector3d read;
    if (filer->readVector3d(&read) != Acad::eOk)
        return filer->filerStatus();
    if (read.x == 0.0 && read.y == 0.0 && read.z == 0.0) {
        normal = AcGeVector3d();
        return Acad::eOk;
    }
    return takeDwgNormal(filer, read, normal);
}

void listPoint(const TCHAR* label, const AcGePoint3d& point) {
    TCHAR line[200];
    _sntprintf(line, sizeof line / sizeof line[0], _T("%18s  %s X=%10.4f  Y=%10.4f  Z=%10.4f\n"),
               _T(""), label, point.x, point.y, point.z);
    ovrx_print(line);
}

void listValue(const TCHAR* label, double value) {
    TCHAR line[200];
    _sntprintf(line, sizeof line / sizeof line[0], _T("%18s  %s = %10.4f\n"), _T(""), label, value);
    ovrx_print(line);
}

} // namespace ovdb
