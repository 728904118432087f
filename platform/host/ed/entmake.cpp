/* entmake.cpp - new entities in the current space: the append that the drawing commands
 * share, and acdbEntMake, which makes an entity of any registered class from its DXF groups
 * through the same filer as the drawing reader; the host's own entities take them as users
 * write them, in any order and without subclass markers. */
#include <memory>

#include "db_database.h"
#include "db_dxffiler.h"
#include "db_host.h"
#include "ed_api.h"
#include "ed_space.h"

namespace hosted {

bool appendToCurrentSpace(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, currentSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return false;
    bool ok = space->appendAcDbEntity(entity) == Acad::eOk;
    space->close();
    if (ok)
        entity->close();
    return ok;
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
    AcDbEntity* entity = database != nullptr ? entityOf(list, database) : nullptr;
    if (entity == nullptr)
        return RTERROR;
    if (!hosted::appendToCurrentSpace(entity)) {
        delete entity;
        return RTERROR;
    }
    return RTNORM;
}
