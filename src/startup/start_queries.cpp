/* start_queries.cpp - the start-up application's presence test and the host's language
 * code, as Lisp functions. */
#include <stdio.h>

#include "lisp_app.h"
#include "os_text.h"
#include "rx_linker.h"
#include "start_module.h"

int ov_Start_isLoaded_li(void) {
    acedRetT();
    return RSRSLT;
}

int ov_GetAcadLangCode_li(void) {
    char code[2 * sizeof(unsigned long) + 1];
    snprintf(code, sizeof code, "%lx", acrxDynamicLinker()->ProductLcid());
    acedRetStr(ov::os::fromCodePage(code).c_str());
    return RSRSLT;
}
