/* test_start_unload.cpp - the host's libraries and the product's applications loaded and
 * unloaded through the host's linker in one process, twice. This program links the host core
 * alone, so the editor, documents, property and tools libraries come in with the modules and
 * go with the last of them; each must take back what it left in the parts that stay (hooks,
 * the command stack, Lisp functions in the namespace that stays open), or the second round
 * calls into unmapped code. What the tools library keeps in its statics must go with it too:
 * the sanitizer build's leak check judges what they leave behind. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os_module.h"
#include "rx_host.h"

// The tools library's list record, which its point-travel functions take and give; bound by
// name with the library's own types.
struct ov_LnkList;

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
const TCHAR* const kToolsLibrary = _T("ov_tls" OV_RELEASE_TEXT(OV_RELEASE) "an");
/* The host libraries that come in with the host's test modules and must go with them. */
const TCHAR* const kHostModules[] = {_T("ovtested.arx"), _T("ovtestap.arx")};
const TCHAR* const kHostLibraries[] = {_T("libhosted"), _T("libhostap")};
/* The libraries that come in with a round's modules and must go with them: the host's, the
 * product's, and the help library the tools library loads when the start-up application
 * starts. */
const TCHAR* const kRoundLibraries[] = {
    _T("libhosted"), _T("libhostap"), _T("libhostopm"),
    kToolsLibrary,   kCadLibrary,     _T("ov_hlp" OV_RELEASE_TEXT(OV_RELEASE) "an"),
};

/* A function of a loaded library, by its exported name. */
template <class Function> Function* bound(HMODULE library, const char* name) {
    return reinterpret_cast<Function*>(GetProcAddress(library, name));
}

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

        // The tools library of this round starts empty, also after it was reloaded: what the
        // last round left in it (an alias, a registered point-travel list, the diagnostics
        // file and the drawing whose save events are ignored) went with it.
        HMODULE tools = GetModuleHandle(kToolsLibrary);
        ASSERT_NE(tools, nullptr);
        auto putAlias = bound<int(const TCHAR*, const TCHAR*)>(tools, "ov_Alias_put");
        auto getAlias = bound<int(TCHAR*, const TCHAR*, int)>(tools, "ov_Alias_get");
        auto createList = bound<ov_LnkList*()>(tools, "ov_PointTravelList_create");
        auto addList = bound<int(ov_LnkList*)>(tools, "ov_PointTravelList_add");
        auto setDiagFile = bound<void(const TCHAR*)>(tools, "ov_Diag_setFileName");
        auto diagFile = bound<const TCHAR*()>(tools, "ov_Diag_getFileName");
        auto ignoreSaves = bound<TCHAR*(const TCHAR*, char)>(tools, "ov_Drawing_IgnoreSaveEvents");
        auto saveIgnored = bound<char(const TCHAR*)>(tools, "ov_Drawing_IsSaveIgnored");
        ASSERT_TRUE(putAlias && getAlias && createList && addList && setDiagFile && diagFile &&
                    ignoreSaves && saveIgnored);
        TCHAR alias[16];
        EXPECT_EQ(getAlias(alias, _T("PLANT"), 15), 0);
        EXPECT_EQ(diagFile(), nullptr);
        EXPECT_EQ(saveIgnored(_T("A.dwg")), 0);
        EXPECT_EQ(addList(createList()), 0); // the first list of the ring
        EXPECT_EQ(putAlias(_T("PLANT"), _T("north")), 1);
        EXPECT_EQ(getAlias(alias, _T("PLANT"), 15), 1);
        EXPECT_EQ(std::basic_string<TCHAR>(alias), _T("north"));
        setDiagFile(_T("plant.log"));
        EXPECT_NE(ignoreSaves(_T("A.dwg"), 1), nullptr);

        for (size_t i = std::size(kRoundModules); i-- > 0;)
            ASSERT_TRUE(acrxUnloadModule(kRoundModules[i])) << ov::os::toDisk(kRoundModules[i]);
        // What the applications loaded in turn goes too; the Lisp application stays.
        acrxLockApplication(acrxDynamicLinker()->getAppId(kLispModule));
        ovrx_unloadAll();
        acrxUnlockApplication(acrxDynamicLinker()->getAppId(kLispModule));
        for (const TCHAR* library : kRoundLibraries)
            EXPECT_EQ(GetModuleHandle(library), nullptr) << ov::os::toDisk(library);
    }
    EXPECT_TRUE(acrxUnloadModule(kLispModule));
}
