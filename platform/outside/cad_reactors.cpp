/* cad_reactors.cpp - the reactors of the CAD service: master-entity reactors of plant
 * groups and numbered group, tags and command reactors. The service keeps them and writes
 * every change into an event log that can be read for inspection (outside_services.h). */
#include "cad_reactors.h"

#include <map>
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

struct Reactors {
    std::vector<MasterReactor> masters;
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
OV_SERVICE_API int ov_Group_attachMasterEntReactor(const std::intptr_t* master,
                                                   const std::intptr_t* group) {
    MasterReactor reactor;
    if (!idOf(master, reactor.master) || !idOf(group, reactor.group))
        return 0;
    Reactors& r = reactors();
    for (const MasterReactor& attached : r.masters) {
        if (attached.master == reactor.master && attached.group == reactor.group)
            return 1;
    }
    r.masters.push_back(reactor);
    r.log.push_back(_T("attach master ") + handleText(reactor.master) + _T(" group ") +
                    handleText(reactor.group));
    return 1;
}

/* Detaches the group's reactor from the entity; 1 when one was attached, else 0. */
OV_SERVICE_API int ov_Group_detachMasterEntReactor(const std::intptr_t* entity,
                                                   const std::intptr_t* group) {
    MasterReactor reactor;
    if (!idOf(entity, reactor.master) || !idOf(group, reactor.group))
        return 0;
    Reactors& r = reactors();
    for (auto it = r.masters.begin(); it != r.masters.end(); ++it) {
        if (it->master == reactor.master && it->group == reactor.group) {
            r.masters.erase(it);
            r.log.push_back(_T("detach master ") + handleText(reactor.master) + _T(" group ") +
                            handleText(reactor.group));
            return 1;
        }
    }
    return 0;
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
