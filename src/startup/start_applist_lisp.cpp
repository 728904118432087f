/* start_applist_lisp.cpp - the Lisp functions of the application list. */
#include "lisp_app.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "ov_str_li.h"
#include "start_module.h"

namespace {

/* (form "name") over an operation on the name: T when it answers 1, else nil (also for a
 * missing or non-string argument). */
int nameForm(int (*operation)(const TCHAR*)) {
    resbuf* cursor = acedGetArgs();
    TCHAR* name = nullptr;
    int done = 0;
    if (ov_Rb_getNextStringPtr(&name, &cursor, nullptr, 0) == 1 && name)
        done = operation(name);
    ov_Free(name);
    return done == 1 ? acedRetT() : acedRetNil();
}

} // namespace

int ov_AppList_addApp_li(void) {
    return nameForm(ov_AppList_addApp);
}

int ov_AppList_delApp_li(void) {
    return nameForm(ov_AppList_delApp);
}

int ov_AppList_getLoadedApps_li(void) {
    ov_StrList* names = ov_AppList_getLoadedApps();
    const int answered = ov_StrList_toLisp(names);
    ov_StrList_destroy(names);
    return answered;
}

int ov_AppList_getReloadApps_li(void) {
    ov_FldList* choice = ov_AppList_getReloadChoice();
    const int answered = ov_FldList_returnList(choice);
    ov_FldList_destroy(choice);
    return answered;
}

int ov_AppList_clearLoadedApps_li(void) {
    ov_AppList_clearLoadedApps();
    return acedRetVoid();
}

int ov_AppList_clearReloadApps_li(void) {
    ov_AppList_clearReloadApps();
    return acedRetVoid();
}

int ov_AppList_reset_li(void) {
    ov_AppList_reset();
    return acedRetVoid();
}
