/* ov_container.h - Ov_Container: an entity that owns member entities (of any class) and an
 * optional list of grip points of its own, files its members inline in its DWG record and
 * hands drawing, snapping, extents, intersection, transformation, grip editing and
 * explosion to them. The class is complete but the module does not register it. */
#pragma once

#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Container : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Container)

    /* No members, no grip points. */
    Ov_Container();
    /* The copy owns clones of the other's members. */
    Ov_Container(const Ov_Container& other);
    Ov_Container& operator=(const Ov_Container& other);
    ~Ov_Container() override;

    /* Deletes every member and empties the member array. */
    void deleteDrawables();
    const AcArray<AcDbEntity*>& members() const { return mMembers; }
    const AcGePoint3dArray& ownGripPoints() const { return mGripPoints; }

    /* Each member's worldDraw; false when any member asks for a viewport drawing. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The viewport drawing of the members that asked for one at the last worldDraw. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* Version 1 (a higher one is refused with eMakeMeProxy), the members as embedded
     * entities, then the grip points. A member of an unregistered or non-entity class is
     * refused with eDwgCorrupt. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    /* The members' answers, stopping at the first failure. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, Adesk::GsMarker thisMarker = 0,
                                    Adesk::GsMarker otherMarker = 0) const override;
    /* The own grip points when there are any, else the members'. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Moves the own grip points given, then hands the indices to every member (a text
     * member moves as a whole). Answers the last member's status. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* The members (stopping at the first failure, whose status is answered), then the own
     * grip points. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Clones of the members, which stay in the container. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* Two headings, then the listing of the member visited last (none before any visit). */
    void list() const override;

private:
    void copyMembersFrom(const Ov_Container& other);

    AcDbEntity* mCurrent = nullptr;
    AcArray<AcDbEntity*> mMembers;
    AcArray<int> mDrawFlags;
    AcGePoint3dArray mGripPoints;
};
