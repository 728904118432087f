/* Tests of the entity module ov_custdb.dbx in a full CAD host: this program exports the host's
 * graphics-view function and lies in the folder of the stand-ins of the host's hidden-line
 * module and dimension-association library. Loaded, the module loads the hidden-line module
 * and the user-interface module (from its registered path) and switches to wireframe. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ov_cust_settings.h"
#include "os_module.h"
#include "os_path.h"
#include "os_registry.h"
#include "rx_host.h"
#include "rx_resbuf.h"

/* The host program's graphics-view function; only its presence matters here. */
extern "C" __attribute__((visibility("default"))) void* acgsGetGsView(int, bool) {
    return nullptr;
}

namespace {

const TCHAR* const kModule = _T("ov_custdb.dbx");

std::string printed;
void capture(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

#define OV_RELEASE_TEXT2(release) _T(#release)
#define OV_RELEASE_TEXT(release) OV_RELEASE_TEXT2(release)

/* Registers a user-interface module's full path for the application: by default the
 * stand-in's. */
void registerUserInterface(const std::string& file = std::string(OV_TEST_CUSTUI_DIR) +
                                                     "/ov_custui.arx") {
    ov::os::tstring key = _T("Software\\Autodesk\\ObjectDBX\\R") OV_RELEASE_TEXT(
        OV_RELEASE) _T(".0\\Applications\\Ov_VelkoidsUI\\Self");
    ov::os::tstring path = ov::os::windowsPath(file);
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                             &handle, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(handle, _T("MODULE"), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(path.c_str()),
                            static_cast<DWORD>((path.size() + 1) * sizeof(TCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

/* The names of the loaded applications, joined by "|". */
std::string loadedApplications() {
    std::string names;
    resbuf* list = acedArxLoaded();
    for (resbuf* item = list; item != nullptr; item = item->rbnext)
        names += (names.empty() ? "" : "|") + ov::os::toDisk(item->resval.rstring);
    acutRelRb(list);
    return names;
}

struct FullHost : ::testing::Test {
    void SetUp() override {
        ov::os::resetRegistry();
        ovrx_setPrinter(capture);
        printed.clear();
    }
    void TearDown() override {
        acrxUnloadModule(kModule);
        acrxUnloadModule(_T("ov_custui.arx"));
        // The product's own user interface, where a test makes it load, loads its companions
        // (the stretch filter under its name of release 17 there).
        acrxUnloadModule(_T("ov_stretch.arx"));
        acrxUnloadModule(_T("ov_stretch_2009.arx"));
        acrxUnloadModule(_T("Ov_CadProperties.arx"));
        acrxUnloadModule(_T("AsdkHlrApi16.dbx"));
        delete acrxServiceDictionary()->remove(_T("ASDK_HLR_API_SERVICES"));
        delete acrxServiceDictionary()->remove(_T("OV_CUSTUISERVICE"));
        ovrx_setPrinter(nullptr);
        ov::os::resetRegistry();
    }
    static void loadEntityModule() {
        const char* bin = getenv("OV_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_TRUE(acrxLoadModule(ov::os::windowsPath(std::string(bin) + "/ov_custdb.dbx").c_str(),
                                   false));
    }
    /* The module's draw-mode word. */
    static int drawModeWord() {
        auto word = reinterpret_cast<int (*)()>(
            GetProcAddress(GetModuleHandle(kModule), "ov_CustomDrawMode_get"));
        return word != nullptr ? word() : -1;
    }
};

TEST_F(FullHost, StartUpLoadsTheHiddenLineAndUserInterfaceModulesAndSetsWireframe) {
    registerUserInterface();
    loadEntityModule();
    EXPECT_EQ(loadedApplications(), "ov_custdb.dbx|AsdkHlrApi16.dbx|ov_custui.arx");
    EXPECT_TRUE(acrxServiceIsRegistered(_T("OV_CUSTDBXSERVICE")));
    EXPECT_TRUE(acrxServiceIsRegistered(_T("ASDK_HLR_API_SERVICES")));
    EXPECT_EQ(drawModeWord(), OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES);
    /* The user-interface module came from its registered folder. */
    TCHAR file[1024];
    ASSERT_GT(GetModuleFileName(GetModuleHandle(_T("ov_custui.arx")), file, 1024), 0u);
    EXPECT_EQ(ov::os::nativePath(file),
              ov::os::resolveNative(std::string(OV_TEST_CUSTUI_DIR) + "/ov_custui.arx"));
    /* The dimension-association library was released again, with nothing to report. */
    EXPECT_EQ(GetModuleHandle(_T("AcDimX16.dll")), nullptr);
    EXPECT_EQ(printed, "");

    EXPECT_TRUE(acrxUnloadModule(kModule));
    EXPECT_FALSE(acrxServiceIsRegistered(_T("OV_CUSTDBXSERVICE")));
}

TEST_F(FullHost, ARegisteredUserInterfaceMissingOrSwappedIsSaidOnce) {
    /* Missing, or another module copied over it (the hidden-line stand-in, which gives no
     * user interface): said once, naming the file; then the product's own folder is tried. */
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute("registered_ui");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "ov_custui.arx").string();
    const std::string shown = ov::os::toDisk(ov::os::windowsPath(file));
    registerUserInterface(file);
    loadEntityModule();
    const std::string missing = "The registered user-interface module \"" + shown +
                                "\" is not loaded: the file is missing.\n";
    EXPECT_NE(printed.find(missing), std::string::npos) << printed;
    EXPECT_EQ(printed.find(missing), printed.rfind(missing)) << printed;
    acrxUnloadModule(kModule);
    acrxUnloadModule(_T("ov_custui.arx"));
    delete acrxServiceDictionary()->remove(_T("OV_CUSTUISERVICE"));
    printed.clear();
    fs::copy_file(std::string(OV_TEST_FULLHOST_DIR) + "/AsdkHlrApi16.dbx", file);
    loadEntityModule();
    const std::string swapped = "The registered user-interface module \"" + shown +
                                "\" does not provide the user interface (OV_CUSTUISERVICE).\n";
    EXPECT_NE(printed.find(swapped), std::string::npos) << printed;
    EXPECT_EQ(printed.find(swapped), printed.rfind(swapped)) << printed;
}

TEST_F(FullHost, ModulesWhoseServicesAreThereAreNotLoaded) {
    acrxRegisterService(_T("ASDK_HLR_API_SERVICES"));
    acrxRegisterService(_T("OV_CUSTUISERVICE"));
    loadEntityModule();
    EXPECT_EQ(loadedApplications(), "ov_custdb.dbx");
    EXPECT_EQ(drawModeWord(), OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES);
}

} // namespace
