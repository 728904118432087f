/* cadtest_module.cpp - a test-only host application (ovtestcad.arx): at every drawing load
 * it defines the Lisp-callable forms of the host-dependent library under their Lisp names,
 * and its own test forms, so that console-host scripts and tests reach them. */
#include <cstdlib>

#include "lisp_app.h"
#include "lisp_forms.h"
#include "ov_app.h"
#include "ov_mem.h"

namespace {

class CadTestApp : public COv_App {
public:
    int onInitApp() override {
        // Buffers and texts cross to the host, which frees them with the C runtime.
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        return AcRx::kRetOK;
    }
    void addLispFunctions() override {
        for (std::size_t i = 0; i < kLibraryFormCount; ++i)
            addLispFunction(kLibraryForms[i].name, kLibraryForms[i].handler);
        for (std::size_t i = 0; i < kTestFormCount; ++i)
            addLispFunction(kTestForms[i].name, kTestForms[i].handler);
    }
};

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<CadTestApp> theApp;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, _T("OV_CADTESTSERVICE"));
}
