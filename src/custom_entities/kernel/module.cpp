/* module.cpp - the entity module's entry points: its application object lives from the
 * module's load to its release, and the host's messages go to it under the module's
 * service name. */
#include "cust_startup.h"

namespace {

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<OvAppCust> theApp;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, OV_CUSTDB_SERVICE);
}
