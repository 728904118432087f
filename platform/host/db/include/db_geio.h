/* db_geio.h - filing of geometry-library curves inside an entity's record: line segments,
 * circular arcs and elliptical arcs through the DWG and DXF filers.
 *
 * DWG: a segment is its start and end points; a circular arc its centre, normal, reference
 * vector, radius, start and end angle; an elliptical arc its centre, major and minor axis,
 * major and minor radius, start and end parameter.
 * DXF (these groups, in this order): a segment 10 start, 11 end; a circular arc 10 centre,
 * 210 normal, 11 reference vector, 40 radius, 50 start angle, 51 end angle; an elliptical
 * arc 10 centre, 11 major axis, 12 minor axis, 40 major radius, 41 minor radius, 50 start,
 * 51 end parameter.
 *
 * Readers answer the filer's status and leave the curve unchanged on failure: a short
 * record, a segment end that is not a finite point, a zero normal or axis or a negative or
 * non-finite radius or angle is refused
 * (DWG eDwgCorrupt; DXF eBadDxfSequence with a message, also for a group out of order,
 * which is pushed back). */
#pragma once

#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "db_dxffiler.h"
#include "db_filer.h"

class OV_HOST_API AcGeDwgIO {
public:
    static Acad::ErrorStatus outFields(AcDbDwgFiler* filer, const AcGeLineSeg3d& segment);
    static Acad::ErrorStatus outFields(AcDbDwgFiler* filer, const AcGeCircArc3d& arc);
    static Acad::ErrorStatus outFields(AcDbDwgFiler* filer, const AcGeEllipArc3d& arc);
    static Acad::ErrorStatus inFields(AcDbDwgFiler* filer, AcGeLineSeg3d& segment);
    static Acad::ErrorStatus inFields(AcDbDwgFiler* filer, AcGeCircArc3d& arc);
    static Acad::ErrorStatus inFields(AcDbDwgFiler* filer, AcGeEllipArc3d& arc);
};

class OV_HOST_API AcGeDxfIO {
public:
    static Acad::ErrorStatus outFields(AcDbDxfFiler* filer, const AcGeLineSeg3d& segment);
    static Acad::ErrorStatus outFields(AcDbDxfFiler* filer, const AcGeCircArc3d& arc);
    static Acad::ErrorStatus outFields(AcDbDxfFiler* filer, const AcGeEllipArc3d& arc);
    static Acad::ErrorStatus inFields(AcDbDxfFiler* filer, AcGeLineSeg3d& segment);
    static Acad::ErrorStatus inFields(AcDbDxfFiler* filer, AcGeCircArc3d& arc);
    static Acad::ErrorStatus inFields(AcDbDxfFiler* filer, AcGeEllipArc3d& arc);
};
