/* container.cpp - Ov_Container: member entities filed inline and asked in turn. */
#include "ov_container.h"

#include "cust_embedded.h"
#include "db_filer.h"
#include "db_text.h"
#include "ed_api.h"
#include "gi_draw.h"

OV_CUST_DEFINE_MEMBERS(Ov_Container, "AcDbEntity", 21)

namespace {

// Filed first after the base entity data. dwgInFields hands any higher stored version to a proxy
// and treats version 0 as holding no container data.
const Adesk::UInt16 kVersion = 1;

} // namespace

Ov_Container::Ov_Container() = default;

// Copies the base entity first, then gives this copy its own clones of the members.
Ov_Container::Ov_Container(const Ov_Container& other) : AcDbEntity(other) {
    copyMembersFrom(other);
}

Ov_Container& Ov_Container::operator=(const Ov_Container& other) {
    // copyMembersFrom deletes this container's members before it clones, so assigning a container
    // to itself would clone from members already deleted.
    if (this != &other) {
        AcDbEntity::operator=(other);
        copyMembersFrom(other);
    }
    return *this;
}

Ov_Container::~Ov_Container() {
    // Members belong to the container and are deleted with it.
    deleteDrawables();
}

/* Clones, so that each container deletes only members of its own; the current member
 * becomes the clone of the other's current one. */
void Ov_Container::copyMembersFrom(const Ov_Container& other) {
    // Existing members are deleted before cloning, so a container that is assigned to holds only
    // the new clones.
    deleteDrawables();
    mCurrent = nullptr;
    for (int i = 0; i < other.mMembers.length(); ++i) {
        AcDbEntity* copy = AcDbEntity::cast(other.mMembers[i]->clone());
        // A member whose clone is not an AcDbEntity is dropped, so the copy can have fewer members
        // than the source. If the dropped member was current, mCurrent stays null.
        if (copy == nullptr)
            continue;
        mMembers.append(copy);
        if (other.mMembers[i] == other.mCurrent)
            mCurrent = copy;
    }
    // Draw flags are not copied, so the copy's viewportDraw draws nothing until its own worldDraw
    // has run.
    mDrawFlags.setLogicalLength(0);
    mGripPoints = other.mGripPoints;
}

void Ov_Container::deleteDrawables() {
    ov_Cust_deleteEmbedded(mMembers);
    // Cleared because mCurrent pointed into the members just deleted.
    mCurrent = nullptr;
}

bool Ov_Container::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    bool answer = true;
    // One flag per member, resized on every world draw so the flags match the current member
    // count.
    mDrawFlags.setLogicalLength(mMembers.length());
    for (int i = 0; i < mMembers.length(); ++i) {
        // mCurrent follows the member being drawn and ends on the last one, which list() later
        // prints.
        mCurrent = mMembers[i];
        const bool done = mCurrent->worldDraw(mode);
        // Flag 1 marks a member whose worldDraw returned false and so wants a viewport draw. The
        // container returns true only if every member returned true: members returning true and
        // false give flags 0,1 and the answer false.
        mDrawFlags[i] = done ? 0 : 1;
        answer = answer && done;
    }
    return answer;
}

void Ov_Container::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    // Bounded by both lengths because the flags are cleared on copying and reading, and can be
    // shorter than the member list until the next world draw.
    for (int i = 0; i < mMembers.length() && i < mDrawFlags.length(); ++i) {
        if (mDrawFlags[i] == 1) {
            mCurrent = mMembers[i];
            mCurrent->viewportDraw(mode);
        }
    }
}

Acad::ErrorStatus Ov_Container::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Layout after the base data is the version, the embedded members, a 16-bit grip count and
    // then that many points.
    filer->writeUInt16(kVersion);
    ov_Cust_dwgOutEmbedded(filer, mMembers);
    filer->writeUInt16(static_cast<Adesk::UInt16>(mGripPoints.length()));
    for (int i = 0; i < mGripPoints.length(); ++i)
        filer->writePoint3d(mGripPoints[i]);
    return filer->filerStatus();
}

Acad::ErrorStatus Ov_Container::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt16 version = 0;
    if ((status = filer->readUInt16(&version)) != Acad::eOk)
        return status;
    // Data written by a newer version is turned into a proxy rather than read with this layout.
    if (version > kVersion) {
        filer->setFilerStatus(Acad::eMakeMeProxy);
        return Acad::eMakeMeProxy;
    }
    // Version 0 carries nothing after the version, so members and grips are left as they are.
    if (version == 0)
        return filer->filerStatus();
    // Flags are cleared because the member set read next may have a different count.
    mDrawFlags.setLogicalLength(0);
    if ((status = ov_Cust_dwgInEmbedded(filer, mMembers, mCurrent)) != Acad::eOk)
        return status;
    mGripPoints.setLogicalLength(0);
    Adesk::UInt16 count = 0;
    status = filer->readUInt16(&count);
    // Reading stops at the first failed point read, and the filer's status is what is returned.
    for (int i = 0; i < count && status == Acad::eOk; ++i) {
        AcGePoint3d point;
        status = filer->readPoint3d(&point);
        mGripPoints.append(point);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus Ov_Container::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    for (int i = 0; i < mMembers.length(); ++i) {
        // Every member grows the same extents. The first failing member ends the walk, leaving
        // extents that cover only the earlier members.
        const Acad::ErrorStatus status = mMembers[i]->getGeomExtents(extents);
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Container::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                               const AcGePoint3d& pickPoint,
                                               const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewTransform,
                                               AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const {
    assertReadEnabled();
    for (int i = 0; i < mMembers.length(); ++i) {
        // Snap points from all members collect in one array, and the first error stops the walk.
        const Acad::ErrorStatus status = mMembers[i]->getOsnapPoints(
            mode, marker, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Container::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                              AcGePoint3dArray& points, Adesk::GsMarker thisMarker,
                                              Adesk::GsMarker otherMarker) const {
    assertReadEnabled();
    for (int i = 0; i < mMembers.length(); ++i) {
        // Intersections with every member accumulate into points. The same markers are passed to
        // each member.
        const Acad::ErrorStatus status =
            mMembers[i]->intersectWith(other, type, points, thisMarker, otherMarker);
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Container::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                              AcDbIntArray& geomIds) const {
    assertReadEnabled();
    // Stored grip points, when there are any, replace the members' grips entirely. Members are
    // asked only when none are stored.
    if (mGripPoints.length() > 0) {
        for (int i = 0; i < mGripPoints.length(); ++i)
            points.append(mGripPoints[i]);
        return Acad::eOk;
    }
    for (int i = 0; i < mMembers.length(); ++i) {
        const Acad::ErrorStatus status = mMembers[i]->getGripPoints(points, osnapModes, geomIds);
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Container::moveGripPointsAt(const AcDbIntArray& indices,
                                                 const AcGeVector3d& offset) {
    assertWriteEnabled();
    // Indices outside the stored grip range are skipped, so only valid indices move stored points.
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] >= 0 && indices[i] < mGripPoints.length())
            mGripPoints[indices[i]] += offset;
    }
    Acad::ErrorStatus status = Acad::eOk;
    for (int i = 0; i < mMembers.length(); ++i) {
        mCurrent = mMembers[i];
        // Only an exact AcDbText is moved through its position, because isA does not match derived
        // classes. Every other member receives the same indices and offset.
        if (mCurrent->isA() == AcDbText::desc()) {
            auto* text = static_cast<AcDbText*>(mCurrent);
            status = text->setPosition(text->position() + offset);
        } else {
            status = mCurrent->moveGripPointsAt(indices, offset);
        }
    }
    // Only the last member's status is returned, so earlier failures are overwritten.
    return status;
}

Acad::ErrorStatus Ov_Container::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    Acad::ErrorStatus status = Acad::eOk;
    // Stops at the first failing member, but the stored grip points are transformed in any case.
    for (int i = 0; i < mMembers.length() && status == Acad::eOk; ++i) {
        mCurrent = mMembers[i];
        status = mCurrent->transformBy(transform);
    }
    for (int i = 0; i < mGripPoints.length(); ++i)
        mGripPoints[i].transformBy(transform);
    return status;
}

Acad::ErrorStatus Ov_Container::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    for (int i = 0; i < mMembers.length(); ++i) {
        // Clones are appended for the caller to own, and the container keeps its own members.
        if (AcRxObject* copy = mMembers[i]->clone())
            entities.append(copy);
    }
    return Acad::eOk;
}

void Ov_Container::list() const {
    assertReadEnabled();
    acutPrintf(_T("\n\t\t\t\t\tContainer Entity\n"));
    acutPrintf(_T("\n\t\t\t\t\tContents:\n"));
    // Lists only the current member, which is the last one drawn, moved or transformed. Nothing is
    // listed when there is none.
    if (mCurrent != nullptr)
        mCurrent->list();
}
