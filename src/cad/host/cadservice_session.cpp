/* cadservice_session.cpp - the session-variable functions of the start-up application's
 * service OV_START, bound by name, and the drawing-variable exports that do nothing
 * (ov_cadservice.h). */
#include "ed_api.h"
#include "ov_cadservice.h"
#include "ov_msg.h"
#include "service_binding.h"

namespace {

/* Format code of the not-functional texts: a line break before the text. */
const int kNotFunctionalFormat = 3;

/* The service's own names of the functions the stubs stand for. */
typedef intptr_t (*GetSession)(const TCHAR*);
typedef intptr_t (*SetSession)(const TCHAR*, const TCHAR*);
typedef void (*ResetSession)(void);

} // namespace

intptr_t ov_Env_getSes_stub(const TCHAR* name) {
    static ovcad::ServiceBinding binding(ovcad::ServiceFamily::env, "ov_Env_getSes");
    return binding.call<GetSession>(name);
}

intptr_t ov_Env_setSes_stub(const TCHAR* name, const TCHAR* value) {
    static ovcad::ServiceBinding binding(ovcad::ServiceFamily::env, "ov_Env_setSes");
    return binding.call<SetSession>(name, value);
}

void ov_Env_resetSes_stub(void) {
    static ovcad::ServiceBinding binding(ovcad::ServiceFamily::env, "ov_Env_resetSes");
    binding.call<ResetSession>();
}

int ov_Env_setDwg(void) {
    acutPrintf(_T("%s"), ov_Msg("ov_Env_setDwg is not currently functional.", "TOOL_1081",
                                kNotFunctionalFormat));
    return 0;
}

int ov_Env_getDwg(void) {
    acutPrintf(_T("%s"), ov_Msg("ov_Env_getDwg is not currently functional.", "TOOL_1082",
                                kNotFunctionalFormat));
    return 0;
}
