/* stretch_points.cpp - make the world positions in group members' extended data (group code
 * 1011) lie where a STRETCH leaves their members: one invisible point on each position, on its
 * member's layer, added to the selection so that a crossing stretches it with the member; when
 * the command ends each member's positions follow what the command did to that member (moved
 * whole, stretched in part or left), and the points are erased whatever happened. */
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

// The member's layer, when the command may change what lies on it (not locked); false when
// the member or its layer does not open or the layer is locked.
bool editableLayer(AcDbObjectId member, AcDbObjectId& layerId) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, member, AcDb::kForRead) != Acad::eOk)
        return false;
    layerId = entity->layerId();
    entity->close();
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool locked = layer->isLocked();
    layer->close();
    return !locked;
}

// The points that place an entity: its stretch points, then the corners of its extents (none
// when it does not open).
std::vector<AcGePoint3d> placeOf(AcDbObjectId id) {
    std::vector<AcGePoint3d> place;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return place;
    AcGePoint3dArray points;
    if (entity->getStretchPoints(points) == Acad::eOk)
        for (int i = 0; i < points.length(); ++i)
            place.push_back(points[i]);
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) == Acad::eOk)
        place.insert(place.end(), {extents.minPoint(), extents.maxPoint()});
    entity->close();
    return place;
}

// What the command did to a member, judged by its place before and after.
enum class Change { kNone, kMoved, kStretched };

Change changeOf(const std::vector<AcGePoint3d>& before, const std::vector<AcGePoint3d>& after,
                AcGeVector3d& displacement) {
    if (before.empty() || before.size() != after.size())
        return before == after ? Change::kNone : Change::kStretched;
    displacement = after[0] - before[0];
    for (size_t i = 1; i < before.size(); ++i)
        if (!(after[i] - before[i]).isEqualTo(displacement))
            return Change::kStretched;
    return displacement.isZeroLength() ? Change::kNone : Change::kMoved;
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

// Puts an invisible point on the position, on the layer, and adds it to the selection; false
// (nothing left in the drawing) when the point could not be appended or the selection refused
// it.
bool createStretchPoint(AcEdSelectionSetService& service, const AcGePoint3d& position,
                        AcDbObjectId layer, AcDbObjectId& id) {
    AcDbPoint* point = new AcDbPoint(position);
    point->setVisibility(AcDb::kInvisible, true);
    point->setLayer(layer);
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

// A record of the member's 1011 items, with a temporary point on each where the member's layer
// is not locked (the command leaves the member alone otherwise).
void createMemberStretchPoints(AcEdSelectionSetService& service, AcDbObjectId picked,
                               AcDbObjectId member) {
    resbuf* data = dataWithXData(member);
    if (data == nullptr)
        return;
    AcDbObjectId layer;
    const bool pointed = editableLayer(member, layer);
    StretchRecord record;
    record.member = member;
    record.picked = picked;
    record.place = placeOf(member);
    int item = 0;
    for (const resbuf* at = data; at != nullptr; at = at->rbnext) {
        if (at->restype != kWorldPositionCode)
            continue;
        const double* p = at->resval.rpoint;
        StretchPoint point{item++, AcGePoint3d(p[0], p[1], p[2]), AcDbObjectId()};
        if (pointed && !createStretchPoint(service, point.origin, layer, point.point))
            point.point = AcDbObjectId();
        record.points.push_back(point);
    }
    acutRelRb(data);
    if (!record.points.empty())
        state().records.push_back(record);
}

// Where the command left one item: its origin moved with a member moved whole, its point's
// position in a member stretched in part (its origin when the point does not open).
AcGePoint3d positionAfter(const StretchPoint& item, Change change,
                          const AcGeVector3d& displacement) {
    if (change == Change::kMoved)
        return item.origin + displacement;
    AcDbPoint* point = nullptr;
    if (change == Change::kNone || acdbOpenObject(point, item.point, AcDb::kForRead) != Acad::eOk)
        return item.origin;
    const AcGePoint3d position = point->position();
    point->close();
    return position;
}

// Writes the items' positions after the command into the member; nothing when none of them
// differs from what the member holds (the host moves the items of a member it moves whole).
void applyRecord(const StretchRecord& record) {
    AcGeVector3d displacement;
    const Change change = changeOf(record.place, placeOf(record.member), displacement);
    if (change == Change::kNone)
        return;
    resbuf* data = dataWithXData(record.member);
    if (data == nullptr)
        return;
    bool changed = false;
    auto item = record.points.begin();
    for (resbuf* at = data; at != nullptr && item != record.points.end(); at = at->rbnext) {
        if (at->restype != kWorldPositionCode)
            continue;
        const AcGePoint3d position = positionAfter(*item++, change, displacement);
        double* p = at->resval.rpoint;
        if (position == AcGePoint3d(p[0], p[1], p[2]))
            continue;
        p[0] = position.x;
        p[1] = position.y;
        p[2] = position.z;
        changed = true;
    }
    if (changed)
        acdbEntMod(data);
    acutRelRb(data);
}

} // namespace

StretchState& state() {
    static StretchState instance;
    return instance;
}

void collectStretchPoints(AcEdSelectionSetService& service, const AcDbObjectIdArray& added) {
    for (int i = 0; i < added.length(); ++i)
        for (const AcDbObjectId& group : groupsOf(added[i], false))
            for (const AcDbObjectId& member : membersOf(group))
                createMemberStretchPoints(service, added[i], member);
}

void dropRemoved(const AcDbObjectIdArray& selection, const std::vector<AcDbObjectId>& removed,
                 AcDbIntArray& removeIndexes) {
    std::vector<StretchRecord>& records = state().records;
    for (const AcDbObjectId& id : removed) {
        for (auto record = records.begin(); record != records.end();) {
            if (record->picked != id) {
                ++record;
                continue;
            }
            for (const StretchPoint& point : record->points) {
                const int index = point.point.isNull() ? -1 : selection.find(point.point);
                if (index >= 0)
                    removeIndexes.append(index);
            }
            erasePoints(*record);
            record = records.erase(record);
        }
    }
}

void applyStretchPoints() {
    for (const StretchRecord& record : state().records)
        applyRecord(record);
}

void resetStretchState() {
    StretchState& s = state();
    for (const StretchRecord& record : s.records)
        erasePoints(record);
    s.records.clear();
}

} // namespace ovstretch
