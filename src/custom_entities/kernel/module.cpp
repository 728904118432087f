/* module.cpp - the entity module's entry points: its application object lives from the
 * module's load to its release, and the host's messages go to it under the module's
 * service name. */
#include "cust_startup.h"

namespace {

OvAppCust* theApp = nullptr;

/* Made when the module is loaded and gone when it is released, as the process attach and
 * detach of the module. */
struct Attachment {
    Attachment() { theApp = new OvAppCust; }
    ~Attachment() {
        delete theApp;
        theApp = nullptr;
    }
} attachment;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp, message, packet, OV_CUSTDB_SERVICE);
}
