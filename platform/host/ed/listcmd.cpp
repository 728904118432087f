/* listcmd.cpp - the host's LIST command: each selected entity lists what it holds, as its
 * class writes it. */
#include "db_entity.h"
#include "ed_cmdutil.h"
#include "ed_host.h"

namespace {

int listCommand() {
    int status = RTNORM;
    for (const AcDbObjectId& id : hosted::selectedEntities(status)) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        entity->list();
        entity->close();
    }
    return status == RTCAN ? RTCAN : RTNORM;
}

const bool listCommandAdded = [] {
    hosted::addHostCommand(_T("LIST"), listCommand);
    return true;
}();

} // namespace
