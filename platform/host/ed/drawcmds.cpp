/* drawcmds.cpp - the host's own drawing commands: LINE draws lines in the current space with
 * the current layer and colour, ERASE erases a selection. */
#include <array>
#include <vector>

#include "db_database.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_host.h"
#include "ed_select.h"
#include "ed_space.h"

namespace {

// Appends an entity to the current space (model or paper); false when it cannot.
bool appendToSpace(AcDbEntity* entity) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database)
        return false;
    entity->setDatabaseDefaults(database);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, hosted::currentSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return false;
    bool ok = space->appendAcDbEntity(entity) == Acad::eOk;
    space->close();
    if (ok)
        entity->close();
    return ok;
}

AcGePoint3d worldPoint(const ads_point ucs) {
    hosted::Vec w = hosted::currentUcs().toWorld(hosted::fromPoint(ucs), false);
    return AcGePoint3d(w.x, w.y, w.z);
}

// LINE: segments from point to point until Enter; Undo takes the last segment back.
int lineCommand() {
    ads_point first, next;
    int status = acedGetPoint(nullptr, _T("Specify first point: "), first);
    if (status == RTNONE)
        return RTNORM;
    if (status != RTNORM)
        return RTCAN;
    std::vector<AcDbObjectId> drawn;
    std::vector<std::array<double, 3>> points{{first[0], first[1], first[2]}};
    for (;;) {
        acedInitGet(0, _T("Undo"));
        status = acedGetPoint(first, _T("Specify next point or [Undo]: "), next);
        if (status == RTNONE)
            return RTNORM;
        if (status == RTKWORD) {
            if (drawn.empty())
                continue;
            AcDbEntity* last = nullptr;
            if (acdbOpenObject(last, drawn.back(), AcDb::kForWrite) == Acad::eOk) {
                last->erase();
                last->close();
            }
            drawn.pop_back();
            points.pop_back();
            for (int i = 0; i < 3; ++i)
                first[i] = points.back()[size_t(i)];
            continue;
        }
        if (status != RTNORM)
            return RTCAN;
        auto* line = new AcDbLine(worldPoint(first), worldPoint(next));
        if (!appendToSpace(line)) {
            delete line;
            return RTCAN;
        }
        drawn.push_back(line->objectId());
        points.push_back({next[0], next[1], next[2]});
        for (int i = 0; i < 3; ++i)
            first[i] = next[i];
    }
}

// ERASE: erases what is selected.
int eraseCommand() {
    ads_name set;
    int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
    if (status == RTCAN)
        return RTCAN;
    if (status != RTNORM)
        return RTNORM; // nothing selected
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name;
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk &&
            acdbOpenObject(entity, id, AcDb::kForWrite) == Acad::eOk) {
            entity->erase();
            entity->close();
        }
    }
    acedSSFree(set);
    return RTNORM;
}

const bool commandsAdded = [] {
    hosted::addHostCommand(_T("LINE"), lineCommand);
    hosted::addHostCommand(_T("ERASE"), eraseCommand);
    return true;
}();

} // namespace
