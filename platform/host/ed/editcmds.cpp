/* editcmds.cpp - the host's own editing commands: MOVE, COPY, ROTATE, MIRROR, SCALE and
 * STRETCH. Each selects through acedSSGet (so the document's selection filters and
 * input-context reactors see the batches; STRETCH takes objects selected before it the same
 * way), leaves objects on locked layers out with a word, asks for everything it needs and only
 * then changes the drawing, so a command cancelled at any prompt leaves the drawing as it
 * was. */
#include <vector>

#include "AcGePlane.h"
#include "db_copyhandles.h"
#include "db_database.h"
#include "db_entity.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "ed_shapes.h"
#include "rx_host.h"

using hosted::Member;
using hosted::Members;
using hosted::Method;
using hosted::tstring;

namespace {

// Transforms each entity, or a copy of it appended to the entity's own block. Entities
// that refuse the transform are left as they are and counted by why. Copies are made as one
// deep clone: the editor reactors hear it begin and end, and the copies' extended-data handles
// that name objects copied with them name those copies.
int transformAll(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& transform, bool copy) {
    hosted::Refusals refusals;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    OvDbCopies copies(AcDb::kDcCopy, db);
    if (copy)
        hosted::notifyBeginDeepClone(db, copies.mapping());
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        Acad::ErrorStatus status =
            acdbOpenObject(entity, id, copy ? AcDb::kForRead : AcDb::kForWrite);
        if (status != Acad::eOk) {
            refusals.add(status);
            continue;
        }
        if (copy) {
            AcDbEntity* made = nullptr;
            AcDbBlockTableRecord* owner = nullptr;
            status = entity->getTransformedCopy(transform, made);
            if (status == Acad::eOk)
                status = acdbOpenObject(owner, entity->ownerId(), AcDb::kForWrite);
            if (status == Acad::eOk)
                status = owner->appendAcDbEntity(made);
            if (status == Acad::eOk) {
                copies.add(id, made->objectId());
                made->close();
            } else {
                delete made;
            }
            if (owner)
                owner->close();
        } else {
            status = entity->transformBy(transform);
        }
        entity->close();
        refusals.add(status);
    }
    if (copy) {
        copies.translateHandles();
        hosted::notifyEndDeepClone(copies.mapping());
    }
    return refusals.finish();
}

// The displacement of MOVE, COPY and STRETCH: from a base point to a second point, or the
// base point itself taken as the displacement (Enter at the second prompt).
int askDisplacement(AcGeVector3d& displacement) {
    ads_point base, second;
    if (acedGetPoint(nullptr, _T("Specify base point or displacement: "), base) != RTNORM)
        return RTCAN;
    int status = acedGetPoint(
        base, _T("Specify second point of displacement or <use first point as displacement>: "),
        second);
    if (status == RTNONE) {
        ads_point origin = {0.0, 0.0, 0.0};
        displacement = hosted::worldPoint(base) - hosted::worldPoint(origin);
        return RTNORM;
    }
    if (status != RTNORM)
        return RTCAN;
    displacement = hosted::worldPoint(second) - hosted::worldPoint(base);
    return RTNORM;
}

// The entities of a selection the command changes (those on locked layers left out, with a
// word); false when nothing was selected or it was cancelled.
bool askSelection(std::vector<AcDbObjectId>& ids, int& status) {
    ids = hosted::editableEntities(status);
    return status == RTNORM && !ids.empty();
}

int moveOrCopy(bool copy) {
    int status = RTNORM;
    std::vector<AcDbObjectId> ids;
    if (!askSelection(ids, status))
        return status == RTCAN ? RTCAN : RTNORM;
    AcGeVector3d displacement;
    if (askDisplacement(displacement) != RTNORM)
        return RTCAN;
    return transformAll(ids, AcGeMatrix3d::translation(displacement), copy);
}

int moveCommand() {
    return moveOrCopy(false);
}

int copyCommand() {
    return moveOrCopy(true);
}

// Asks for a selection and a base point; false, with the command's answer in status, when
// the command ends there (RTNORM when nothing was selected, RTCAN when cancelled).
bool selectionAndBase(std::vector<AcDbObjectId>& ids, ads_point base, int& status) {
    if (!askSelection(ids, status)) {
        status = status == RTCAN ? RTCAN : RTNORM;
        return false;
    }
    status = acedGetPoint(nullptr, _T("Specify base point: "), base) == RTNORM ? RTNORM : RTCAN;
    return status == RTNORM;
}

// ROTATE: about the UCS z axis through a base point.
int rotateCommand() {
    int status = RTNORM;
    std::vector<AcDbObjectId> ids;
    ads_point base;
    ads_real angle = 0.0;
    if (!selectionAndBase(ids, base, status))
        return status;
    if (acedGetAngle(base, _T("Specify rotation angle: "), &angle) != RTNORM)
        return RTCAN;
    return transformAll(
        ids, AcGeMatrix3d::rotation(angle, hosted::ucsNormal(), hosted::worldPoint(base)), false);
}

// SCALE: about a base point by a factor above zero (the prompt refuses zero and negatives).
int scaleCommand() {
    int status = RTNORM;
    std::vector<AcDbObjectId> ids;
    ads_point base;
    ads_real factor = 1.0;
    if (!selectionAndBase(ids, base, status))
        return status;
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
    if (acedGetDist(base, _T("Specify scale factor: "), &factor) != RTNORM)
        return RTCAN;
    return transformAll(ids, AcGeMatrix3d::scaling(factor, hosted::worldPoint(base)), false);
}

// MIRROR: in the plane through the mirror line and the UCS z axis; the source objects stay
// unless the user has them erased (the mirrored copies take their place).
int mirrorCommand() {
    int status = RTNORM;
    std::vector<AcDbObjectId> ids;
    if (!askSelection(ids, status))
        return status == RTCAN ? RTCAN : RTNORM;
    ads_point first, second;
    if (acedGetPoint(nullptr, _T("Specify first point of mirror line: "), first) != RTNORM)
        return RTCAN;
    AcGeVector3d normal;
    for (;;) {
        if (acedGetPoint(first, _T("Specify second point of mirror line: "), second) != RTNORM)
            return RTCAN;
        AcGeVector3d along = hosted::worldPoint(second) - hosted::worldPoint(first);
        normal = along.crossProduct(hosted::ucsNormal());
        if (normal.length() > 1e-10)
            break;
        ovrx_print(_T("Invalid mirror line: the two points coincide.\n"));
    }
    TCHAR answer[133] = _T("No");
    acedInitGet(0, _T("Yes No"));
    status = acedGetKword(_T("Erase source objects? [Yes/No] <N>: "), answer);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    bool erase = status == RTNORM && tstring(answer) == _T("Yes");
    AcGeMatrix3d mirror =
        AcGeMatrix3d::mirroring(AcGePlane(hosted::worldPoint(first), normal.normal()));
    return transformAll(ids, mirror, !erase);
}

// The stretch points of an entity that lie inside one of the crossing regions.
AcDbIntArray pointsInside(const AcGePoint3dArray& points,
                          const std::vector<hosted::Region>& regions) {
    hosted::Frame display = hosted::displayFrame();
    AcDbIntArray inside;
    for (int i = 0; i < points.length(); ++i) {
        hosted::Vec v =
            display.fromWorld(hosted::Vec{points[i].x, points[i].y, points[i].z}, false);
        for (const hosted::Region& region : regions)
            if (region.crossing &&
                hosted::pointInPolygon(hosted::Point2{v.x, v.y}, region.outline)) {
                inside.append(i);
                break;
            }
    }
    return inside;
}

// Stretches one member: entities picked one by one or inside a window move whole; of the
// others, the stretch points inside a crossing region move (all of them: the entity moves).
Acad::ErrorStatus stretchMember(const Member& member, const std::vector<hosted::Region>& regions,
                                const AcGeVector3d& displacement) {
    AcDbEntity* entity = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(entity, member.id, AcDb::kForWrite);
    if (status != Acad::eOk)
        return status;
    if (member.method == Method::kPick || member.method == Method::kWindow) {
        status = entity->transformBy(AcGeMatrix3d::translation(displacement));
    } else {
        AcGePoint3dArray points;
        AcDbIntArray inside;
        if (entity->getStretchPoints(points) == Acad::eOk)
            inside = pointsInside(points, regions);
        if (!inside.isEmpty() && inside.length() == points.length())
            status = entity->transformBy(AcGeMatrix3d::translation(displacement));
        else if (!inside.isEmpty())
            status = entity->moveStretchPointsAt(inside, displacement);
    }
    entity->close();
    return status;
}

// STRETCH: what crossing windows and polygons hold is stretched by a displacement. Objects
// selected before the command are taken with the windows and polygons they were selected by;
// else the command asks for them.
int stretchCommand() {
    int status = RTNORM;
    hosted::Selection selection;
    if (!hosted::preselectedSelection(selection)) {
        ovrx_print(_T("Select objects to stretch by crossing-window or crossing-polygon...\n"));
        selection = hosted::askedSelection(status);
    }
    selection.members = hosted::editableMembers(selection.members);
    if (selection.members.empty())
        return status == RTCAN ? RTCAN : RTNORM;
    AcGeVector3d displacement;
    if (askDisplacement(displacement) != RTNORM)
        return RTCAN;
    hosted::Refusals refusals;
    for (const Member& member : selection.members)
        refusals.add(stretchMember(member, selection.regions, displacement));
    return refusals.finish();
}

const bool editCommandsAdded = [] {
    hosted::addHostCommand(_T("MOVE"), moveCommand);
    hosted::addHostCommand(_T("COPY"), copyCommand);
    hosted::addHostCommand(_T("ROTATE"), rotateCommand);
    hosted::addHostCommand(_T("SCALE"), scaleCommand);
    hosted::addHostCommand(_T("MIRROR"), mirrorCommand);
    hosted::addHostCommand(_T("STRETCH"), stretchCommand);
    return true;
}();

} // namespace
