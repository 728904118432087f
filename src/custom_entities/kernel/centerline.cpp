/* centerline.cpp - centre lines drawn and made in the module's centre-line linetype and
 * colour, their lift in front of a body for hidden-line views, and the release of cached
 * drawables. */
#include <cmath>
#include <new>

#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_highlight.h"
#include "cust_settings.h"
#include "db_database.h"

// The saved colour and linetype are read through mTraits in the initialiser list, which works only
// because mTraits is declared before mColor and mLinetype; reordering those fields would read an
// unbound reference. mTraits refers to the drawing's own traits, so every change below applies to
// the draw context until the destructor undoes it.
OvCustCenterLineTraits::OvCustCenterLineTraits(AcGiCommonDraw* draw, const AcDbObjectId* entityId)
    : mTraits(draw->subEntityTraits()), mColor(mTraits.trueColor()),
      mLinetype(mTraits.lineTypeId()) {
    // Index 0 (by block), 256 (by layer) and anything out of range leave the colour the traits
    // already had.
    short colorIndex = ov_Cust_getCenterLineColorIndex();
    if (colorIndex >= 1 && colorIndex <= 255)
        mTraits.setColor(static_cast<Adesk::UInt16>(colorIndex));
    // Dimming runs after the centre-line colour is chosen, so it is given that index; a null id
    // (plain centre lines) skips it.
    if (entityId != nullptr)
        ov_Cust_setDimmedColor(*entityId, draw, static_cast<short>(mTraits.color()));
    // A linetype missing from the working database returns a null id, and the traits keep their
    // current linetype.
    AcDbObjectId linetype = ov_Cust_getLinetypeId(ov_Cust_getCenterLineType());
    if (!linetype.isNull())
        mTraits.setLineType(linetype);
    mTraits.setSelectionMarker(1);
}

// Only colour and linetype are put back; the selection marker set by the constructor stays.
// Restoring the true colour also undoes any dimming.
OvCustCenterLineTraits::~OvCustCenterLineTraits() {
    mTraits.setLineType(mLinetype);
    mTraits.setTrueColor(mColor);
}

namespace {

/* Draws the primitive (a callable given the geometry) in the centre-line style (see
 * OvCustCenterLineTraits). */
template <class Primitive>
void drawInCenterLineStyle(const AcDbObjectId* entityId, AcGiCommonDraw* draw,
                           Primitive primitive) {
    // A named guard lives until the end of the function, so the traits are restored only after the
    // primitive is drawn; a temporary would restore them before drawing.
    const OvCustCenterLineTraits style(draw, entityId);
    primitive(*draw->rawGeometry());
}

void drawLine(const AcDbObjectId* entityId, AcGiCommonDraw* draw, const AcGePoint3d& start,
              const AcGePoint3d& end) {
    // The lambda captures the points by reference, which is valid because drawInCenterLineStyle
    // calls it at once.
    drawInCenterLineStyle(entityId, draw, [&](AcGiGeometry& geometry) {
        AcGePoint3d points[2] = {start, end};
        geometry.polyline(2, points);
    });
}

} // namespace

// Deleting a null slot does nothing, so null entries need no check.
void ov_Cust_deleteEntityArray(AcArray<AcDbEntity*>& entities) {
    for (int i = 0; i < entities.length(); ++i) {
        delete entities[i];
        entities[i] = nullptr;
    }
    entities.setLogicalLength(0);
}

AcDbObjectId ov_Cust_getLinetypeId(const TCHAR* name) {
    AcDbObjectId id;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbLinetypeTable* table = nullptr;
    if (name == nullptr || database == nullptr ||
        database->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk)
        return id;
    // The id is reset to null so that a failed lookup always returns null.
    if (table->getAt(name, id) != Acad::eOk)
        id = AcDbObjectId::kNull;
    table->close();
    return id;
}

void ov_Cust_setCenterLineProperties(AcDbEntity* entity) {
    if (entity == nullptr)
        return;
    AcDbObjectId linetype = ov_Cust_getLinetypeId(ov_Cust_getCenterLineType());
    if (!linetype.isNull())
        entity->setLinetype(linetype, true);
    // Unlike the drawing path, the colour index is set without checking the range, so 0 or 256 are
    // applied as by block or by layer.
    entity->setColorIndex(static_cast<Adesk::UInt16>(ov_Cust_getCenterLineColorIndex()), true);
}

void ov_Cust_setCenterLinePropertiesOfArray(AcArray<AcDbEntity*>& entities) {
    for (int i = 0; i < entities.length(); ++i) {
        if (entities[i] == nullptr)
            continue;
        // The linetype is given by name here rather than looked up as an id first.
        entities[i]->setLinetype(ov_Cust_getCenterLineType());
        entities[i]->setColorIndex(static_cast<Adesk::UInt16>(ov_Cust_getCenterLineColorIndex()));
    }
}

// Plain new throws when memory runs out, unlike the nothrow allocation in
// ov_Cust_newAxisSubentity.
AcDbLine* ov_Cust_newCenterLine(const AcGePoint3d& start, const AcGePoint3d& end) {
    AcDbLine* line = new AcDbLine(start, end);
    ov_Cust_setCenterLineProperties(line);
    return line;
}

AcDbLine* ov_Cust_newCenterLineFromSegment(const AcGePoint3dArray& points) {
    if (points.isEmpty())
        return nullptr;
    // A one-point array gives a zero-length line from that point to itself.
    return ov_Cust_newCenterLine(points.first(), points.last());
}

void ov_Cust_drawCenterLine(AcGiCommonDraw* draw, const AcGePoint3d& start,
                            const AcGePoint3d& end) {
    drawLine(nullptr, draw, start, end);
}

void ov_Cust_drawEntityCenterLine(AcDbObjectId entityId, AcGiCommonDraw* draw,
                                  const AcGePoint3d& start, const AcGePoint3d& end) {
    drawLine(&entityId, draw, start, end);
}

void ov_Cust_drawEntityCenterArc(AcDbObjectId entityId, AcGiCommonDraw* draw,
                                 const AcGePoint3d& center, double radius,
                                 const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                 double sweep) {
    drawInCenterLineStyle(&entityId, draw, [&](AcGiGeometry& geometry) {
        geometry.circularArc(center, radius, normal, startVector, sweep, kAcGiArcSimple);
    });
}

// A worked case: with the axis across the view the angle is 90°, sin is 1 and the lift is size; at
// 30° sin is 0.5 and the lift doubles to 2·size. isParallelTo also matches opposite directions, so
// angles near 180°, where sin also nears zero, are caught too.
AcGeVector3d ov_Cust_getHideLineLift(const AcGeVector3d& view, const AcGeVector3d& axis,
                                     double size) {
    AcGeTol parallel;
    parallel.setEqualVector(0.01);
    if (view.isZeroLength() || axis.isZeroLength() || view.isParallelTo(axis, parallel))
        return AcGeVector3d::kIdentity;
    return view.normal() * (size / std::sin(view.angleTo(axis)));
}

AcDbLine* ov_Cust_newAxisSubentity(const AcDbEntity* entity, const AcGePoint3d& start,
                                   const AcGePoint3d& end) {
    auto* line = new (std::nothrow) AcDbLine(start, end);
    if (line != nullptr)
        line->setPropertiesFrom(entity);
    return line;
}
