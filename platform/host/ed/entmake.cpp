/* entmake.cpp - new entities in the current space: the append that the drawing commands
 * share, and acdbEntMake, which makes an entity of any registered class from its DXF groups
 * through the same filer as the drawing reader. */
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

bool passedOver(int code) {
    return code == -1 || code == AcDb::kDxfHandle || code == AcDb::kDxfSoftPointerId;
}

/* The entity of the record, read but not yet in the database; null when it cannot be made. */
AcDbEntity* entityOf(const resbuf* list, AcDbDatabase* database) {
    while (list != nullptr && passedOver(list->restype))
        list = list->rbnext;
    if (list == nullptr || (list->restype != 0 && list->restype != RTDXF0) ||
        list->resval.rstring == nullptr)
        return nullptr;
    AcRxClass* type = ovdb_classByDxfName(list->resval.rstring);
    if (type == nullptr || !type->isDerivedFrom(AcDbEntity::desc()))
        return nullptr;
    AcDbDxfFiler filer(AcDb::kFileFiler, database);
    for (const resbuf* item = list->rbnext; item != nullptr; item = item->rbnext) {
        if (!passedOver(item->restype) && filer.writeItem(*item) != Acad::eOk)
            return nullptr;
    }
    filer.rewind();
    AcRxObject* made = type->create();
    AcDbEntity* entity = AcDbEntity::cast(made);
    if (entity == nullptr) {
        delete made;
        return nullptr;
    }
    entity->setDatabaseDefaults(database);
    if (entity->dxfIn(&filer) != Acad::eOk || !filer.atEOF()) {
        delete entity;
        return nullptr;
    }
    return entity;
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
