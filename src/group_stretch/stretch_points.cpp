/* stretch_points.cpp - the temporary points that make the world positions in group members'
 * extended data (group code 1011) follow a STRETCH: one invisible point on each position,
 * added to the selection so the command moves it with everything else, written back into
 * the position's own item when the command ends, and erased whatever happened. */
#include <algorithm>

#include "db_point.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "stretch_state.h"

namespace ovstretch {

namespace {

const short kWorldPositionCode = 1011;

// Erases one temporary point (nothing when it does not open).
void erasePoint(AcDbObjectId id) {
    AcDbPoint* point = nullptr;
    if (acdbOpenObject(point, id, AcDb::kForWrite) == Acad::eOk) {
        point->erase();
        point->close();
    }
}

void erasePoints(const StretchRecord& record) {
    for (const StretchPoint& point : record.points)
        erasePoint(point.point);
}

// The entity's data list with the extended data of every application (null when it does not
// read). The caller releases it.
resbuf* dataWithXData(AcDbObjectId entity) {
    ads_name name;
    if (acdbGetAdsName(name, entity) != Acad::eOk)
        return nullptr;
    resbuf* everyApplication = acutBuildList(RTSTR, _T("*"), 0);
    resbuf* data = acdbEntGetX(name, everyApplication);
    acutRelRb(everyApplication);
    return data;
}

// The geometric extents of an entity; false when it does not open or has none.
bool extentsOf(AcDbObjectId id, AcDbExtents& extents) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    bool done = entity->getGeomExtents(extents) == Acad::eOk;
    entity->close();
    return done;
}

// Appends the entity to the model space of the working database: the append's status.
Acad::ErrorStatus appendToModelSpace(AcDbEntity* entity, AcDbObjectId& id) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (database == nullptr)
        return Acad::eNotInDatabase;
    Acad::ErrorStatus status = database->getBlockTable(table, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbBlockTableRecord* space = nullptr;
    status = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    if (status != Acad::eOk)
        return status;
    status = space->appendAcDbEntity(id, entity);
    space->close();
    return status;
}

// Puts an invisible point on the position and adds it to the selection; false (nothing left
// in the drawing) when the point could not be appended or the selection refused it.
bool createStretchPoint(AcEdSelectionSetService& service, const AcGePoint3d& position,
                        AcDbObjectId& id) {
    AcDbPoint* point = new AcDbPoint(position);
    point->setVisibility(AcDb::kInvisible, true);
    if (appendToModelSpace(point, id) != Acad::eOk) {
        delete point;
        return false;
    }
    point->close();
    if (addToSelection(service, id) != Acad::eOk) {
        erasePoint(id);
        return false;
    }
    return true;
}

// A record of temporary points for each 1011 item of the member's extended data.
void createMemberStretchPoints(AcEdSelectionSetService& service, AcDbObjectId picked,
                               AcDbObjectId member, bool windowFlag) {
    resbuf* data = dataWithXData(member);
    if (data == nullptr)
        return;
    StretchRecord record;
    record.member = member;
    record.picked = picked;
    record.windowFlag = windowFlag;
    int item = 0;
    for (const resbuf* at = data; at != nullptr; at = at->rbnext) {
        if (at->restype != kWorldPositionCode)
            continue;
        AcDbObjectId point;
        const double* p = at->resval.rpoint;
        if (createStretchPoint(service, AcGePoint3d(p[0], p[1], p[2]), point))
            record.points.push_back({item, point});
        ++item;
    }
    acutRelRb(data);
    if (!record.points.empty())
        state().records.push_back(record);
}

// The point of the record that stands on the member's 1011 item of that place, or null.
AcDbObjectId pointOfItem(const StretchRecord& record, int item) {
    for (const StretchPoint& point : record.points)
        if (point.item == item)
            return point.point;
    return AcDbObjectId();
}

// The displacement of the last entity picked one by one since it was picked (none when no
// entity was picked or it does not open).
AcGeVector3d pickedDisplacement() {
    const StretchState& s = state();
    AcDbExtents now;
    if (s.pickedList.empty() || !extentsOf(s.pickedList.back(), now))
        return AcGeVector3d();
    return now.minPoint() - s.lastExtents.minPoint();
}

void applyRecord(const StretchRecord& record, const AcGeVector3d& displacement) {
    resbuf* data = dataWithXData(record.member);
    if (data == nullptr)
        return;
    int item = 0;
    for (resbuf* at = data; at != nullptr; at = at->rbnext) {
        if (at->restype != kWorldPositionCode)
            continue;
        AcDbPoint* point = nullptr;
        if (acdbOpenObject(point, pointOfItem(record, item++), AcDb::kForRead) != Acad::eOk)
            continue;
        AcGePoint3d position = point->position();
        point->close();
        if (!record.windowFlag)
            position += displacement;
        at->resval.rpoint[0] = position.x;
        at->resval.rpoint[1] = position.y;
        at->resval.rpoint[2] = position.z;
    }
    acdbEntMod(data);
    acutRelRb(data);
}

} // namespace

StretchState& state() {
    static StretchState instance;
    return instance;
}

void collectStretchPoints(AcEdSelectionSetService& service, const AcDbObjectIdArray& added,
                          bool windowFlag) {
    StretchState& s = state();
    for (int i = 0; i < added.length(); ++i) {
        const AcDbObjectId id = added[i];
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents extents;
        entity->getGeomExtents(extents);
        entity->close();
        if (!windowFlag &&
            std::find(s.pickedList.begin(), s.pickedList.end(), id) == s.pickedList.end()) {
            s.pickedList.push_back(id);
            s.lastExtents = extents;
        }
        for (const AcDbObjectId& group : groupsOf(id, false))
            for (const AcDbObjectId& member : membersOf(group))
                createMemberStretchPoints(service, id, member, windowFlag);
    }
}

void dropRemoved(const AcDbObjectIdArray& selection, const std::vector<AcDbObjectId>& removed,
                 AcDbIntArray& removeIndexes) {
    StretchState& s = state();
    bool measure = false;
    for (const AcDbObjectId& id : removed) {
        auto picked = std::find(s.pickedList.begin(), s.pickedList.end(), id);
        if (picked != s.pickedList.end()) {
            s.pickedList.erase(picked);
            measure = !s.pickedList.empty();
        }
        for (auto record = s.records.begin(); record != s.records.end();) {
            if (record->picked != id) {
                ++record;
                continue;
            }
            for (const StretchPoint& point : record->points) {
                const int index = selection.find(point.point);
                if (index >= 0)
                    removeIndexes.append(index);
            }
            erasePoints(*record);
            record = s.records.erase(record);
        }
    }
    AcDbExtents extents;
    if (measure && extentsOf(s.pickedList.back(), extents))
        s.lastExtents = extents;
}

void applyStretchPoints() {
    const AcGeVector3d displacement = pickedDisplacement();
    for (const StretchRecord& record : state().records)
        applyRecord(record, displacement);
}

void resetStretchState() {
    StretchState& s = state();
    for (const StretchRecord& record : s.records)
        erasePoints(record);
    s.records.clear();
    s.pickedList.clear();
}

} // namespace ovstretch
