/* cadservice_reactors.cpp - the group and command reactors kept by the CAD service, bound by
 * name (ov_cadservice.h). */
#include "ov_cadservice.h"
#include "service_binding.h"

// Each function here forwards its arguments unchanged to the group service function of the same
// name through OV_BOUND.
int ov_Group_attachMasterEntReactor(const intptr_t* master, const void* group) {
    OV_BOUND(group, ov_Group_attachMasterEntReactor)(master, group);
}

int ov_Group_detachMasterEntReactor(const intptr_t* entity, const void* group) {
    OV_BOUND(group, ov_Group_detachMasterEntReactor)(entity, group);
}

int ov_Group_createReactor(int32_t first, int32_t second, int32_t third, int32_t fourth) {
    OV_BOUND(group, ov_Group_createReactor)(first, second, third, fourth);
}

int ov_Reactor_disable(int reactor) {
    OV_BOUND(group, ov_Reactor_disable)(reactor);
}

int ov_Reactor_enable(int reactor) {
    OV_BOUND(group, ov_Reactor_enable)(reactor);
}

int ov_Reactor_isEnabled(int reactor) {
    OV_BOUND(group, ov_Reactor_isEnabled)(reactor);
}

int ov_Reactor_remove(int reactor) {
    // Only this forwarder first checks that the group family is registered; when it is not, it
    // answers 0 without calling the service.
    if (!ovcad::serviceRegistered(ovcad::ServiceFamily::group))
        return 0;
    OV_BOUND(group, ov_Reactor_remove)(reactor);
}

void ov_Reactor_removeAll(void) {
    OV_BOUND(group, ov_Reactor_removeAll)();
}

// Disable and restore take no arguments, so whatever lies between the two calls is held by the
// service.
void ov_Group_disableMasterEntReactor(void) {
    OV_BOUND(group, ov_Group_disableMasterEntReactor)();
}

void ov_Group_restoreMasterEntReactor(void) {
    OV_BOUND(group, ov_Group_restoreMasterEntReactor)();
}

int ov_TagsReactor_create(int32_t value) {
    OV_BOUND(group, ov_TagsReactor_create)(value);
}

int ov_CommandReactor_create(int32_t first, int32_t second, int32_t third, int32_t fourth,
                             int32_t fifth) {
    OV_BOUND(group, ov_CommandReactor_create)(first, second, third, fourth, fifth);
}

void ov_CommandReactor_setExternalDwgPath(const TCHAR* path) {
    OV_BOUND(group, ov_CommandReactor_setExternalDwgPath)(path);
}
