/* test_start_unload.cpp - the host's libraries and the product's applications loaded and
 * unloaded through the host's linker in one process, twice. This program links the host core
 * alone, so the editor, documents, property and tools libraries come in with the modules and
 * go with the last of them; each must take back what it left in the parts that stay (hooks,
 * the command stack, Lisp functions in the namespace that stays open), or the second round
 * calls into unmapped code. The sanitizer build's leak check judges what they leave behind. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os_module.h"
#include "rx_host.h"

namespace {

/* The Lisp test application: it brings the Lisp library in and stays for both rounds, so
 * the namespace made in the first round is still open in the second. */
const TCHAR* const kLispModule = _T("ovtestlisp.arx");

/* The modules of one round, loaded in this order and unloaded in the reverse one. */
const TCHAR* const kRoundModules[] = {
    _T("ovtested.arx"),  _T("ovtestap.arx"), _T("ov_custdb.dbx"),
    _T("ov_custui.arx"), _T("ov_start.arx"), _T("Ov_CADProperties.arx"),
};

#define OV_TEXT_OF(x) #x
#define OV_RELEASE_TEXT(x) OV_TEXT_OF(x)
const TCHAR* const kCadLibrary = _T("ov_tlc" OV_RELEASE_TEXT(OV_RELEASE) "an");
/* The host libraries that come in with the host's test modules and must go with them. (With
 * the product's applications the tools library, which stays loaded, holds on to the host
 * libraries whose symbols it was bound to.) */
const TCHAR* const kHostModules[] = {_T("ovtested.arx"), _T("ovtestap.arx")};
const TCHAR* const kHostLibraries[] = {_T("libhosted"), _T("libhostap")};

std::string printed;
void capture(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

struct ModuleUnload : ::testing::Test {
    void SetUp() override {
        const char* bin = getenv("OV_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ovrx_setModulePath(ov::os::fromDisk(bin).c_str());
        ovrx_setPrinter(capture);
    }
    void TearDown() override {
        ovrx_unloadAll();
        ovrx_setPrinter(nullptr);
        ovrx_setModulePath(nullptr);
    }
};

} // namespace

TEST_F(ModuleUnload, LibrariesGoWithTheirModulesAndComeBackWhole) {
    ASSERT_TRUE(acrxLoadModule(kLispModule, false));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("host round " + std::to_string(round));
        for (const TCHAR* module : kHostModules)
            ASSERT_TRUE(acrxLoadModule(module, false)) << ov::os::toDisk(module);
        for (size_t i = std::size(kHostModules); i-- > 0;)
            ASSERT_TRUE(acrxUnloadModule(kHostModules[i])) << ov::os::toDisk(kHostModules[i]);
        for (const TCHAR* library : kHostLibraries)
            EXPECT_EQ(GetModuleHandle(library), nullptr) << ov::os::toDisk(library);
    }
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const TCHAR* module : kRoundModules)
            ASSERT_TRUE(acrxLoadModule(module, false)) << ov::os::toDisk(module);

        // A module's command, run through the library's command call, and a Lisp function
        // of the editor, called through the library's Lisp call in the namespace that stays.
        HMODULE cad = GetModuleHandle(kCadLibrary);
        ASSERT_NE(cad, nullptr);
        auto execute =
            reinterpret_cast<int (*)(const TCHAR*)>(GetProcAddress(cad, "ov_CADCommand_execute"));
        auto invoke =
            reinterpret_cast<int (*)(const TCHAR*)>(GetProcAddress(cad, "ov_CADAPCommand_execute"));
        ASSERT_NE(execute, nullptr);
        ASSERT_NE(invoke, nullptr);
        printed.clear();
        EXPECT_EQ(execute(_T("MODCMD")), 1);
        EXPECT_NE(printed.find("module command ran"), std::string::npos) << printed;
        EXPECT_EQ(invoke(_T("entlast")), 1);

        for (size_t i = std::size(kRoundModules); i-- > 0;)
            ASSERT_TRUE(acrxUnloadModule(kRoundModules[i])) << ov::os::toDisk(kRoundModules[i]);
        // What the applications loaded in turn goes too; the Lisp application stays.
        acrxLockApplication(acrxDynamicLinker()->getAppId(kLispModule));
        ovrx_unloadAll();
        acrxUnlockApplication(acrxDynamicLinker()->getAppId(kLispModule));
    }
    EXPECT_TRUE(acrxUnloadModule(kLispModule));
}
