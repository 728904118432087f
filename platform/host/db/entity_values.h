/* entity_values.h - values shared by the host's entity classes' filing and listing: points
 * and normals out of filer items, and the lines of an entity listing. */
#pragma once

#include "AcGePoint3d.h"
#include "db_dxffiler.h"
#include "db_entity.h"

namespace ovdb {

/* The point or vector of a point-valued item. */
inline AcGePoint3d pointOf(const resbuf& item) {
    return AcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}
inline AcGeVector3d vectorOf(const resbuf& item) {
    return AcGeVector3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

/* Takes a normal from a DXF item as its unit vector; a zero normal sets eBadDxfSequence on
 * the filer ("zero normal of <what>") and leaves normal unchanged. */
void takeDxfNormal(AcDbDxfFiler* filer, const resbuf& item, AcGeVector3d& normal,
                   const TCHAR* what);

/* A point as DXF gives it for an entity with a normal (its coordinates in the normal's plane)
 * and back. Conversions of doubles are inexact on a plane that is no axis plane, so the plane
 * coordinates written are those among the nearest doubles to the exact ones that read back to
 * the world point itself, where such exist: a drawing read from DXF and saved again writes the
 * same digits at each save, not digits that creep by a unit in the last place. */
AcGePoint3d dxfPlanePoint(const AcGeVector3d& normal, const AcGePoint3d& world);
AcGePoint3d dxfWorldPoint(const AcGeVector3d& normal, const AcGePoint3d& plane);

/* Reads a vector that must not be zero, as its unit vector; a zero one sets eDwgCorrupt on
 * the filer. Answers the filer's status (normal unchanged on failure). */
Acad::ErrorStatus readDwgNormal(AcDbDwgFiler* filer, AcGeVector3d& normal);
/* Reads a normal as readDwgNormal does, or a zero vector (a normal none gave, kept to be
 * written back as it was read) as zero. */
Acad::ErrorStatus readDwgNormalOrNone(AcDbDwgFiler* filer, AcGeVector3d& normal);

/* Adds to the box its copy moved by the thickness along the normal (nothing for no
 * thickness): the extents of an entity raised by its thickness. */
void addRaised(AcDbExtents& box, const AcGeVector3d& normal, double thickness);

/* Prints one line of an entity listing: the label right-aligned after the indentation,
 * then the point's coordinates. */
void listPoint(const TCHAR* label, const AcGePoint3d& point);
/* Prints one line of an entity listing: the label, then the value with four decimals. */
void listValue(const TCHAR* label, double value);

} // namespace ovdb
