/* Tests of an application built on the framework as a module (app_module.cpp), loaded into the
 * host through its linker and driven only by the host's entry-point messages: what it
 * registers at initialisation, its Lisp functions in every drawing it is loaded into, the
 * dependency lock, and what is left after unload. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ed_commands.h"
#include "ed_host.h"
#include "lisp_host.h"
#include "lisp_interp.h"
#include "rx_host.h"

namespace {

const TCHAR* const kModule = _T("ovtestapp.arx");
const TCHAR* const kService = _T("OVTESTAPPSERVICE");

std::string printed;
void capture(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

AcRxEntryPointFunc loadedEntry = nullptr;
void rememberEntry(AcRxEntryPointFunc entry, void*) {
    loadedEntry = entry;
}

/* Evaluates Lisp in the current document; the printed value or "error: ...". */
std::string lisp(const char* source) {
    hostlisp::Interpreter::Result r =
        hostlisp::currentInterpreter().evaluate(ov::os::fromDisk(source));
    return r.ok ? ov::os::toDisk(hostlisp::toText(r.value, true))
                : "error: " + ov::os::toDisk(r.error);
}

/* Sends the drawing-load message as the host's drawing layer does: with the application
 * current, in the document that is current. */
int loadDrawing() {
    hostlisp::setCurrentApplication(loadedEntry);
    int result = loadedEntry(AcRx::kLoadDwgMsg, nullptr);
    hostlisp::setCurrentApplication(nullptr);
    return result;
}

struct AppModule : ::testing::Test {
    void SetUp() override {
        const char* bin = getenv("OV_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ovrx_setModulePath(ov::os::fromDisk(bin).c_str());
        ovrx_setPrinter(capture);
        ovrx_setAppLoadedHook(rememberEntry);
        hostlisp::resetDocuments();
        printed.clear();
    }
    void TearDown() override {
        acrxUnloadModule(kModule);
        hostlisp::resetDocuments();
        ovrx_setAppLoadedHook(nullptr);
        ovrx_setPrinter(nullptr);
        ovrx_setModulePath(nullptr);
    }
};

} // namespace

TEST_F(AppModule, LoadsRegistersItsPiecesAndRemovesThemOnUnload) {
    ASSERT_TRUE(acrxLoadModule(kModule, false));
    EXPECT_EQ(printed, "[onInitApp][registerClasses][registerCommands]");
    EXPECT_TRUE(acrxServiceIsRegistered(kService));
    EXPECT_FALSE(acrxApplicationIsLocked(kModule));
    EXPECT_TRUE(acrxDynamicLinker()->isAppMDIAware(kModule));
    AcRxClass* child = AcRxClass::cast(acrxClassDictionary()->at(_T("OvTestAppChild")));
    AcRxClass* base = AcRxClass::cast(acrxClassDictionary()->at(_T("OvTestAppBase")));
    ASSERT_NE(child, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(child->myParent(), base); // registered before its parent: the hierarchy was rebuilt
    EXPECT_NE(acedRegCmds()->lookupGlobalCmd(_T("OVTESTAPPLIST")), nullptr);

    printed.clear();
    EXPECT_TRUE(acrxUnloadModule(kModule));
    EXPECT_EQ(printed, "[onBeforeUnload][unregisterCommands][unregisterClasses][onUnloadApp]");
    EXPECT_FALSE(acrxServiceIsRegistered(kService));
    EXPECT_FALSE(acrxClassDictionary()->has(_T("OvTestAppChild")));
    EXPECT_FALSE(acrxClassDictionary()->has(_T("OvTestAppBase")));
    EXPECT_EQ(acedRegCmds()->lookupGlobalCmd(_T("OVTESTAPPLIST")), nullptr);
}

TEST_F(AppModule, DefinesItsLispFunctionsInEveryDrawingItIsLoadedInto) {
    ASSERT_TRUE(acrxLoadModule(kModule, false));
    int second = 0;
    for (const void* document :
         {static_cast<const void*>(nullptr), static_cast<const void*>(&second)}) {
        hostlisp::setCurrentDocument(document);
        EXPECT_EQ(lisp("(ovt_a)"), "error: no function definition: OVT_A");
        printed.clear();
        EXPECT_EQ(loadDrawing(), AcRx::kRetOK);
        EXPECT_EQ(printed, "[addLispFunctions][onLoadDwg]");
        /* Sorted with case: OVT_A 1, "bad name" refused without a number, ovt_a 2 (the same
         * Lisp symbol as OVT_A, defined after it), ovt_b 3 with the handler added last. */
        EXPECT_EQ(lisp("(list (ovt_a) (ovt_b))"), "(2 3)");
    }

    printed.clear();
    EXPECT_EQ(hosted::runCommand(_T("OVTESTAPPLIST")), RTNORM);
    EXPECT_EQ(printed, "OVT_A\nbad name\novt_a\novt_b\n");

    EXPECT_TRUE(acrxUnloadModule(kModule));
    for (const void* document :
         {static_cast<const void*>(nullptr), static_cast<const void*>(&second)}) {
        hostlisp::setCurrentDocument(document);
        EXPECT_EQ(lisp("(ovt_b)"), "error: no function definition: OVT_B");
    }
    hostlisp::setCurrentDocument(nullptr);
}

TEST_F(AppModule, ADependencyOnItsServiceLocksItUntilReleased) {
    ASSERT_TRUE(acrxLoadModule(kModule, false));
    AcRxObject* service = acrxServiceDictionary()->at(kService);
    AcRxObject* otherService = acrxServiceDictionary()->at(_T("KernelServices"));
    ASSERT_NE(service, nullptr);

    EXPECT_EQ(loadedEntry(AcRx::kDependencyMsg, otherService), AcRx::kRetOK);
    EXPECT_FALSE(acrxApplicationIsLocked(kModule));
    EXPECT_EQ(loadedEntry(AcRx::kDependencyMsg, service), AcRx::kRetOK);
    EXPECT_TRUE(acrxApplicationIsLocked(kModule));
    EXPECT_FALSE(acrxUnloadModule(kModule));
    EXPECT_EQ(loadedEntry(AcRx::kNoDependencyMsg, otherService), AcRx::kRetOK);
    EXPECT_TRUE(acrxApplicationIsLocked(kModule));
    EXPECT_EQ(loadedEntry(AcRx::kNoDependencyMsg, service), AcRx::kRetOK);
    EXPECT_FALSE(acrxApplicationIsLocked(kModule));
    EXPECT_TRUE(acrxUnloadModule(kModule));
}
