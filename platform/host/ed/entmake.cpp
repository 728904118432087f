/* entmake.cpp - new entities in the current space: the append that the drawing commands
 * share, and acdbEntMake, which makes an entity of any registered class from its DXF groups
 * through the same filer as the drawing reader; the host's own entities take them as users
 * write them, in any order and without subclass markers. The layout name (410) puts the
 * entity in that layout; else the paper-space flag (67) puts it in paper space (1) or model
 * space (0). Polylines and meshes come as the host's
 * sequence of records: POLYLINE, its VERTEX records, then SEQEND, which makes the whole. */
#include <memory>

#include "db_database.h"
#include "db_dxffiler.h"
#include "db_host.h"
#include "db_layouts.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_entmake.h"
#include "ed_perdrawing.h"
#include "ed_space.h"

namespace {

// Appends a new entity to a block and closes it, its id in made; false, leaving it to the
// caller, when it cannot.
bool appendToBlock(AcDbEntity* entity, AcDbObjectId blockId, AcDbObjectId& made) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, blockId, AcDb::kForWrite) != Acad::eOk)
        return false;
    bool ok = space->appendAcDbEntity(made, entity) == Acad::eOk;
    space->close();
    if (ok)
        entity->close();
    return ok;
}

// The block of the space a record asks for: the layout its layout name (410) names, else by
// its paper-space flag (67) paper space for 1, model space for 0, the current space without
// either; null for a bad flag, a layout the drawing does not have, or a flag the layout
// contradicts.
AcDbObjectId spaceOf(const resbuf* list, AcDbDatabase* database) {
    int flag = -1;
    if (!ovdb_paperSpaceFlag(list, flag))
        return AcDbObjectId();
    if (const TCHAR* layout = ovdb_recordLayoutName(list)) {
        const AcDbObjectId block = ovdb_layoutBlock(database, layout);
        const bool paper = !block.isNull() && block != database->modelSpaceId();
        return flag < 0 || (flag == 1) == paper ? block : AcDbObjectId();
    }
    if (flag < 0)
        return hosted::currentSpaceId();
    AcDbBlockTable* blocks = nullptr;
    AcDbObjectId space;
    if (database->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk)
        return space;
    blocks->getAt(flag == 1 ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE, space);
    blocks->close();
    return space;
}

} // namespace

namespace hosted {

bool appendToCurrentSpace(AcDbEntity* entity) {
    AcDbObjectId made;
    return appendToBlock(entity, currentSpaceId(), made);
}

} // namespace hosted

namespace {

const int kRecordFlags = 70; // the flags of a POLYLINE or VERTEX record

/* The text of a record's type group (0); empty when it has none. */
const TCHAR* entmakeRecordType(const resbuf* list) {
    for (const resbuf* item = list; item != nullptr; item = item->rbnext)
        if (item->restype == 0 || item->restype == RTDXF0)
            return item->resval.rstring != nullptr ? item->resval.rstring : _T("");
    return _T("");
}

bool isRecordType(const TCHAR* type, const TCHAR* name) {
    return _tcsicmp(type, name) == 0;
}

/* The record's flags (70), 0 without them. */
int entmakeRecordFlags(const resbuf* list) {
    for (const resbuf* item = list; item != nullptr; item = item->rbnext)
        if (item->restype == kRecordFlags)
            return item->resval.rint;
    return 0;
}

bool recordHasGroup(const resbuf* list, int code) {
    for (const resbuf* item = list; item != nullptr; item = item->rbnext)
        if (item->restype == code)
            return true;
    return false;
}

/* The entity of a class from the record, read but not yet in the database; null when it
 * cannot be made. With complete, the groups the class always writes must be given. */
std::unique_ptr<AcDbEntity> entityOf(AcRxClass* made, const resbuf* list, AcDbDatabase* database,
                                     bool complete) {
    if (made == nullptr || !made->isDerivedFrom(AcDbEntity::desc()))
        return nullptr;
    std::unique_ptr<AcDbEntity> fresh(AcDbEntity::cast(made->create()));
    if (fresh == nullptr)
        return nullptr;
    fresh->setDatabaseDefaults(database);
    return std::unique_ptr<AcDbEntity>(
        AcDbEntity::cast(ovdb_readUserRecord(fresh.get(), list, complete)));
}

/* A polyline or mesh begun with its POLYLINE record: its vertices join it one record at a
 * time, and its SEQEND record appends it to the space its record asked for. */
struct PendingSequence {
    std::unique_ptr<AcDbEntity> owner;
    AcDbObjectId space;
};

PendingSequence& pendingSequenceOf(AcDbDatabase* database) {
    static hosted::PerDrawing<PendingSequence> pending;
    return pending.of(database);
}

/* A VERTEX record joins the pending polyline or mesh; without one, or when the vertex cannot
 * be read (its position (10) is required), it is refused, and a polyline it belonged to is
 * dropped, so that its SEQEND makes nothing incomplete. */
hosted::EntMade takeVertex(PendingSequence& pending, const resbuf* list, AcDbDatabase* database) {
    if (pending.owner == nullptr)
        return hosted::EntMade::refused;
    std::unique_ptr<AcDbEntity> vertex =
        recordHasGroup(list, AcDb::kDxfXCoord)
            ? entityOf(ovdb_vertexClass(pending.owner.get(), entmakeRecordFlags(list)), list,
                       database, false)
            : nullptr;
    if (vertex == nullptr ||
        ovdb_appendVertexRecord(pending.owner.get(), vertex.get()) != Acad::eOk) {
        pending = PendingSequence();
        return hosted::EntMade::refused;
    }
    vertex.release(); // the polyline's now
    return hosted::EntMade::pending;
}

/* A SEQEND record appends the pending polyline or mesh to its space; refused without one. */
hosted::EntMade endSequence(PendingSequence& pending, ads_name made) {
    PendingSequence ending = std::move(pending);
    pending = PendingSequence();
    AcDbObjectId id;
    if (ending.owner == nullptr || !appendToBlock(ending.owner.get(), ending.space, id))
        return hosted::EntMade::refused;
    ending.owner.release(); // the database's now
    acdbGetAdsName(made, id);
    return hosted::EntMade::completed;
}

} // namespace

hosted::EntMade hosted::entMake(const resbuf* list, ads_name made) {
    made[0] = made[1] = 0;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return EntMade::refused;
    const TCHAR* type = entmakeRecordType(list);
    PendingSequence& pending = pendingSequenceOf(database);
    if (isRecordType(type, _T("VERTEX")))
        return takeVertex(pending, list, database);
    if (isRecordType(type, _T("SEQEND")))
        return endSequence(pending, made);
    // Any other record ends a polyline not completed: it is dropped.
    pending = PendingSequence();
    AcDbObjectId space = spaceOf(list, database);
    if (space.isNull())
        return EntMade::refused;
    if (isRecordType(type, _T("POLYLINE"))) {
        // Every group of the polyline's own record is optional.
        pending.owner =
            entityOf(ovdb_polylineClass(entmakeRecordFlags(list)), list, database, false);
        pending.space = space;
        return pending.owner != nullptr ? EntMade::pending : EntMade::refused;
    }
    std::unique_ptr<AcDbEntity> entity = entityOf(ovdb_classByDxfName(type), list, database, true);
    AcDbObjectId id;
    if (entity == nullptr || !appendToBlock(entity.get(), space, id))
        return EntMade::refused;
    entity.release(); // the database's now
    acdbGetAdsName(made, id);
    return EntMade::made;
}

int acdbEntMake(const resbuf* list) {
    ads_name made;
    return hosted::entMake(list, made) != hosted::EntMade::refused ? RTNORM : RTERROR;
}
