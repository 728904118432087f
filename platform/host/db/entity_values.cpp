/* entity_values.cpp - the filing and listing values shared by the host's entities. */
#include "entity_values.h"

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

void addRaised(AcDbExtents& box, const AcGeVector3d& normal, double thickness) {
    if (thickness == 0.0)
        return;
    AcDbExtents raised = box;
    raised.expandBy(normal * thickness);
    box.addExt(raised);
}

Acad::ErrorStatus readDwgNormal(AcDbDwgFiler* filer, AcGeVector3d& normal) {
    AcGeVector3d read;
    if (filer->readVector3d(&read) != Acad::eOk)
        return filer->filerStatus();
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
