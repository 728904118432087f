/* entmake.cpp - new entities in the current space: the append that the drawing commands
 * share, and acdbEntMake, which makes an entity of any registered class from its DXF groups
 * through the same filer as the drawing reader; the host's own entities take them as users
 * write them, in any order and without subclass markers. The paper-space flag (67) puts the
 * entity in paper space (1) or model space (0). */
#include <memory>

#include "db_database.h"
#include "db_dxffiler.h"
#include "db_host.h"
#include "ed_api.h"
#include "ed_space.h"

namespace {

// Appends a new entity to a block and closes it; false, leaving it to the caller, when it
// cannot.
bool appendToBlock(AcDbEntity* entity, AcDbObjectId blockId) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, blockId, AcDb::kForWrite) != Acad::eOk)
        return false;
    bool ok = space->appendAcDbEntity(entity) == Acad::eOk;
    space->close();
    if (ok)
        entity->close();
    return ok;
}

// The block of the space a record asks for with its paper-space flag (67): paper space for 1,
// model space for 0, the current space without the flag; null for a bad flag.
AcDbObjectId spaceOf(const resbuf* list, AcDbDatabase* database) {
    int flag = -1;
    if (!ovdb_paperSpaceFlag(list, flag))
        return AcDbObjectId();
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
    return appendToBlock(entity, currentSpaceId());
}

} // namespace hosted

namespace {

/* The entity of the record, read but not yet in the database; null when it cannot be made. */
AcDbEntity* entityOf(const resbuf* list, AcDbDatabase* database) {
    const resbuf* type = list;
    while (type != nullptr && type->restype != 0 && type->restype != RTDXF0)
        type = type->rbnext;
    if (type == nullptr || type->resval.rstring == nullptr)
        return nullptr;
    AcRxClass* made = ovdb_classByDxfName(type->resval.rstring);
    if (made == nullptr || !made->isDerivedFrom(AcDbEntity::desc()))
        return nullptr;
    std::unique_ptr<AcDbEntity> fresh(AcDbEntity::cast(made->create()));
    if (fresh == nullptr)
        return nullptr;
    fresh->setDatabaseDefaults(database);
    return AcDbEntity::cast(ovdb_readUserRecord(fresh.get(), list, true));
}

} // namespace

int acdbEntMake(const resbuf* list) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId space = database != nullptr ? spaceOf(list, database) : AcDbObjectId();
    AcDbEntity* entity = !space.isNull() ? entityOf(list, database) : nullptr;
    if (entity == nullptr)
        return RTERROR;
    if (!appendToBlock(entity, space)) {
        delete entity;
        return RTERROR;
    }
    return RTNORM;
}
