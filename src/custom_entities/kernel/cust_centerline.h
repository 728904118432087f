/* cust_centerline.h - centre lines in the module's centre-line linetype and colour: drawn
 * into a drawing context or made as host lines; and the release of an entity's cached
 * drawables. */
#pragma once

#include "db_line.h"
#include "gi_draw.h"

/* Deletes every entity of the array (null slots are skipped), clears the slots and empties
 * the array. */
void ov_Cust_deleteEntityArray(AcArray<AcDbEntity*>& entities);

/* The id of the linetype in the working database's linetype table; null when the name is
 * not there or there is no working database. */
AcDbObjectId ov_Cust_getLinetypeId(const TCHAR* name);

/* Gives the entity (null does nothing) the centre-line colour index and, when the working
 * database has it, the centre-line linetype, also for its sub-entities. */
void ov_Cust_setCenterLineProperties(AcDbEntity* entity);
/* The same for every non-null entity of the array, the linetype set by name (left unchanged
 * where the entity's drawing lacks it). */
void ov_Cust_setCenterLinePropertiesOfArray(AcArray<AcDbEntity*>& entities);

/* A new host line (in no database, owned by the caller) with the centre-line properties,
 * from start to end, or from the first to the last point of the array (the points between
 * are not used); null for an empty array. */
AcDbLine* ov_Cust_newCenterLine(const AcGePoint3d& start, const AcGePoint3d& end);
AcDbLine* ov_Cust_newCenterLineFromSegment(const AcGePoint3dArray& points);

/* The axis that entity classes hand out as their sub-entity: a new host line from start to
 * end (in no database, owned by the caller) with the entity's own properties, not the
 * centre-line ones; null when memory runs out. */
AcDbLine* ov_Cust_newAxisSubentity(const AcDbEntity* entity, const AcGePoint3d& start,
                                   const AcGePoint3d& end);

/* How far a hidden-line centre line moves towards the viewer to show in front of a body
 * reaching size from its axis: along the view direction, size / sin(angle between view and
 * axis), so that it clears the body seen across the view. A zero vector when the view or
 * the axis is zero or the view lies within 0.01 of the axis direction (the lift would grow
 * without bound there). */
AcGeVector3d ov_Cust_getHideLineLift(const AcGeVector3d& view, const AcGeVector3d& axis,
                                     double size);

/* Draws a centre line from start to end with selection marker 1, in the centre-line colour
 * (when it is a palette colour 1 to 255; by block or by layer keep the traits' colour) and
 * linetype (when the working database has it); the traits' colour and linetype are put back
 * afterwards. The entity variant dims the line in highlight mode when the entity is not in
 * the highlight set. */
void ov_Cust_drawCenterLine(AcGiCommonDraw* draw, const AcGePoint3d& start, const AcGePoint3d& end);
void ov_Cust_drawEntityCenterLine(AcDbObjectId entityId, AcGiCommonDraw* draw,
                                  const AcGePoint3d& start, const AcGePoint3d& end);
/* The same for the centre line of a bend: the arc about the centre in the plane of the
 * normal, from the start vector's direction turned by sweep (negative turns the other
 * way). */
void ov_Cust_drawEntityCenterArc(AcDbObjectId entityId, AcGiCommonDraw* draw,
                                 const AcGePoint3d& center, double radius,
                                 const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                 double sweep);

/* The centre-line style on the drawing's traits for the guard's lifetime: selection marker 1,
 * the centre-line colour (a palette colour 1 to 255; by block or by layer keep the traits'
 * colour), dimmed in highlight mode for an entity outside the highlight set when its id is
 * given, and the centre-line linetype when the working database has it. The traits' colour
 * and linetype are put back at the end. */
class OvCustCenterLineTraits {
public:
    OvCustCenterLineTraits(AcGiCommonDraw* draw, const AcDbObjectId* entityId);
    ~OvCustCenterLineTraits();
    OvCustCenterLineTraits(const OvCustCenterLineTraits&) = delete;
    OvCustCenterLineTraits& operator=(const OvCustCenterLineTraits&) = delete;

private:
    AcGiSubEntityTraits& mTraits;
    AcCmEntityColor mColor;
    AcDbObjectId mLinetype;
};
