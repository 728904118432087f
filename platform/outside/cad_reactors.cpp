/* cad_reactors.cpp - the reactors of the CAD service: master-entity reactors of plant
 * groups and numbered group, tags and command reactors. The service keeps them and writes
 * every change into an event log that can be read for inspection (outside_services.h). */
#include "cad_reactors.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "db_proc.h"
#include "outside_services.h"
#include "service_export.h"

namespace ov::outside::cad {

namespace {

using ov::os::tstring;

struct MasterReactor {
    AcDbObjectId master, group;
};

struct NumberedReactor {
    tstring kind;
    bool enabled = true;
};

/* A master-entity reactor as kept: its master and group, found in one look-up however many
 * groups a drawing has. */
using AttachedReactor = std::pair<AcDbObjectId, AcDbObjectId>;

struct Reactors {
    std::set<AttachedReactor> masters;
    bool mastersEnabled = true;
    std::map<int, NumberedReactor> numbered;
    int nextNumber = 1;
    tstring externalDwgPath;
    std::vector<tstring> log;
};

Reactors& reactors() {
    static Reactors state;
    return state;
}

tstring handleText(AcDbObjectId id) {
    TCHAR text[17] = {0};
    id.handle().getIntoAsciiBuffer(text, sizeof text / sizeof text[0]);
    return text;
}

/* The object id of an entity name, and of a group identifier (a record whose first two
 * words are the group object's entity name); false for null or names of nothing. */
bool idOf(const std::intptr_t* name, AcDbObjectId& id) {
    return name != nullptr && acdbGetObjectId(id, name) == Acad::eOk && !id.isNull();
}

/* The reactor of a master entity and a group (the group's record, read through its leading
 * entity name); false when either names nothing. */
bool reactorOf(const std::intptr_t* master, const void* group, MasterReactor& reactor) {
    return idOf(master, reactor.master) &&
           idOf(static_cast<const std::intptr_t*>(group), reactor.group);
}

AttachedReactor attached(const MasterReactor& reactor) {
    return {reactor.master, reactor.group};
}

tstring describe(const MasterReactor& reactor) {
    return _T("master ") + handleText(reactor.master) + _T(" group ") + handleText(reactor.group);
}

int create(const tstring& kind) {
    Reactors& r = reactors();
    int number = r.nextNumber++;
    r.numbered[number].kind = kind;
    r.log.push_back(_T("create ") + kind + _T(" reactor ") +
                    ov::os::fromDisk(std::to_string(number)));
    return number;
}

NumberedReactor* numbered(int number) {
    auto found = reactors().numbered.find(number);
    return found == reactors().numbered.end() ? nullptr : &found->second;
}

int setEnabled(int number, bool enabled) {
    NumberedReactor* reactor = numbered(number);
    if (reactor == nullptr)
        return 0;
    reactor->enabled = enabled;
    return 1;
}

} // namespace

void removeAllReactors() {
    reactors() = Reactors();
}

} // namespace ov::outside::cad

using namespace ov::outside::cad;

/* Attaches the master-entity reactor of a plant group to its master entity; 1 when
 * attached (also when it already was), 0 for a null or unknown entity or group. */
OV_SERVICE_API int ov_Group_attachMasterEntReactor(const std::intptr_t* master, const void* group) {
    MasterReactor reactor;
    if (!reactorOf(master, group, reactor))
        return 0;
    if (reactors().masters.insert(attached(reactor)).second)
        reactors().log.push_back(_T("attach ") + describe(reactor));
    return 1;
}

/* Detaches the group's reactor from the entity; 1 when one was attached, else 0. */
OV_SERVICE_API int ov_Group_detachMasterEntReactor(const std::intptr_t* entity, const void* group) {
    MasterReactor reactor;
    if (!reactorOf(entity, group, reactor) || reactors().masters.erase(attached(reactor)) == 0)
        return 0;
    reactors().log.push_back(_T("detach ") + describe(reactor));
    return 1;
}

/* Master-entity reactors stop and start reacting as a whole. */
OV_SERVICE_API void ov_Group_disableMasterEntReactor(void) {
    reactors().mastersEnabled = false;
    reactors().log.push_back(_T("disable master reactors"));
}

OV_SERVICE_API void ov_Group_restoreMasterEntReactor(void) {
    reactors().mastersEnabled = true;
    reactors().log.push_back(_T("restore master reactors"));
}

/* Numbered reactors: each create answers a new number (from 1) naming the reactor. */
OV_SERVICE_API int ov_Group_createReactor(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    return create(_T("group"));
}

OV_SERVICE_API int ov_TagsReactor_create(std::int32_t) {
    return create(_T("tags"));
}

OV_SERVICE_API int ov_CommandReactor_create(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t) {
    return create(_T("command"));
}

/* The folder of external drawings the command reactors work with (copied). */
OV_SERVICE_API void ov_CommandReactor_setExternalDwgPath(const TCHAR* path) {
    reactors().externalDwgPath = path != nullptr ? path : _T("");
    reactors().log.push_back(_T("external drawing path ") + reactors().externalDwgPath);
}

/* Switching and removing a numbered reactor: 1 when done, 0 for an unknown number. */
OV_SERVICE_API int ov_Reactor_disable(int number) {
    return setEnabled(number, false);
}

OV_SERVICE_API int ov_Reactor_enable(int number) {
    return setEnabled(number, true);
}

/* 1 for an enabled reactor, 0 for a disabled or unknown one. */
OV_SERVICE_API int ov_Reactor_isEnabled(int number) {
    NumberedReactor* reactor = numbered(number);
    return reactor != nullptr && reactor->enabled ? 1 : 0;
}

OV_SERVICE_API int ov_Reactor_remove(int number) {
    if (numbered(number) == nullptr)
        return 0;
    reactors().numbered.erase(number);
    reactors().log.push_back(_T("remove reactor ") + ov::os::fromDisk(std::to_string(number)));
    return 1;
}

/* Removes every numbered reactor (master-entity reactors stay). */
OV_SERVICE_API void ov_Reactor_removeAll(void) {
    reactors().numbered.clear();
    reactors().log.push_back(_T("remove all reactors"));
}

OV_SERVICE_API const TCHAR* ovcad_reactorLog(void) {
    static ov::os::tstring text;
    text.clear();
    for (const ov::os::tstring& line : reactors().log)
        text += line + _T("\n");
    return text.c_str();
}
