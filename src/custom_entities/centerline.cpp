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

namespace {

/* Draws the centre line; dims it first for an entity outside the highlight set when an id
 * is given. */
void drawLine(const AcDbObjectId* entityId, AcGiCommonDraw* draw, const AcGePoint3d& start,
              const AcGePoint3d& end) {
    // The colour is saved as a true colour and put back with setTrueColor at the end, so graphics
    // drawn afterwards through the same traits do not inherit the centre-line colour.
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    AcCmEntityColor oldColor = traits.trueColor();
    short colorIndex = ov_Cust_getCenterLineColorIndex();
    // Only indices 1 to 255 are applied; a setting of 0 or above 255 leaves the colour the traits
    // already had.
    if (colorIndex >= 1 && colorIndex <= 255)
        traits.setColor(static_cast<Adesk::UInt16>(colorIndex));
    // The dimming works from the colour just chosen, so a dimmed line starts from the centre-line
    // colour rather than the entity's own.
    if (entityId != nullptr)
        ov_Cust_setDimmedColor(*entityId, draw, static_cast<short>(traits.color()));
    AcDbObjectId oldLinetype = traits.lineTypeId();
    AcDbObjectId linetype = ov_Cust_getLinetypeId(ov_Cust_getCenterLineType());
    // A name missing from the working database's linetype table gives a null id, and the line then
    // keeps the current linetype.
    if (!linetype.isNull())
        traits.setLineType(linetype);
    // Marker 1 sets the centre line apart from the duct's mesh marker (2) and edge marker (3).
    traits.setSelectionMarker(1);
    AcGePoint3d points[2] = {start, end};
    draw->rawGeometry()->polyline(2, points);
    // Both traits are restored only after the polyline, so only this line carries them.
    traits.setLineType(oldLinetype);
    traits.setTrueColor(oldColor);
}

} // namespace

// Each slot is nulled after its delete and the length then set to zero, so the array never holds a
// freed pointer; null slots are harmless because deleting null does nothing.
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
    // The table is opened only when a name and a database are present, so this early return never
    // leaves it open.
    if (name == nullptr || database == nullptr ||
        database->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk)
        return id;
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
    // The colour is set whether or not the linetype was found, and without the 1 to 255 check that
    // drawLine makes.
    entity->setColorIndex(static_cast<Adesk::UInt16>(ov_Cust_getCenterLineColorIndex()), true);
}

void ov_Cust_setCenterLinePropertiesOfArray(AcArray<AcDbEntity*>& entities) {
    for (int i = 0; i < entities.length(); ++i) {
        if (entities[i] == nullptr)
            continue;
        // The linetype is set here by name, with no lookup in the linetype table first.
        entities[i]->setLinetype(ov_Cust_getCenterLineType());
        entities[i]->setColorIndex(static_cast<Adesk::UInt16>(ov_Cust_getCenterLineColorIndex()));
    }
}

AcDbLine* ov_Cust_newCenterLine(const AcGePoint3d& start, const AcGePoint3d& end) {
    // The new line is in no database; the caller owns it.
    AcDbLine* line = new AcDbLine(start, end);
    ov_Cust_setCenterLineProperties(line);
    return line;
}

AcDbLine* ov_Cust_newCenterLineFromSegment(const AcGePoint3dArray& points) {
    // Only the first and last points count, so a single point gives a zero-length line and middle
    // points are ignored.
    if (points.isEmpty())
        return nullptr;
    return ov_Cust_newCenterLine(points.first(), points.last());
}

void ov_Cust_drawCenterLine(AcGiCommonDraw* draw, const AcGePoint3d& start,
                            const AcGePoint3d& end) {
    // A null id skips the dimming step.
    drawLine(nullptr, draw, start, end);
}

void ov_Cust_drawEntityCenterLine(AcDbObjectId entityId, AcGiCommonDraw* draw,
                                  const AcGePoint3d& start, const AcGePoint3d& end) {
    drawLine(&entityId, draw, start, end);
}

AcGeVector3d ov_Cust_getHideLineLift(const AcGeVector3d& view, const AcGeVector3d& axis,
                                     double size) {
    AcGeTol parallel;
    // Directions within 0.01 of each other count as parallel, where the sine below would be near
    // zero.
    parallel.setEqualVector(0.01);
    if (view.isZeroLength() || axis.isZeroLength() || view.isParallelTo(axis, parallel))
        return AcGeVector3d::kIdentity;
    // The lift runs along the view direction, growing as the view turns onto the axis: at 90
    // degrees the sine is 1 and the lift equals size; at 30 degrees the sine is 0.5 and the lift
    // is twice size.
    return view.normal() * (size / std::sin(view.angleTo(axis)));
}

AcDbLine* ov_Cust_newAxisSubentity(const AcDbEntity* entity, const AcGePoint3d& start,
                                   const AcGePoint3d& end) {
    // With nothrow, a failed allocation returns null instead of throwing; the caller owns any line
    // returned.
    auto* line = new (std::nothrow) AcDbLine(start, end);
    if (line != nullptr)
        line->setPropertiesFrom(entity);
    return line;
}
