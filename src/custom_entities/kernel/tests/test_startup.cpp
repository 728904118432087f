/* Tests of the entity module's start-up in a process that is no full CAD host (this test
 * program exports no graphics-view function): the host test, the registered module path,
 * associative dimensioning through a stand-in library, the drawing load, and the module
 * ov_custdb.dbx loaded into the host and unloaded again. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cust_custui.h"
#include "cust_settings.h"
#include "cust_startup.h"
#include "db_database.h"
#include "os_path.h"
#include "os_registry.h"
#include "rx_host.h"
#include "entity_test_util.h"

namespace {

// Narrow text for comparing paths with string literals.
std::string text(const ov::os::tstring& value) {
    return ov::os::toDisk(value);
}

// The registry is reset on both sides, so values written by one test never reach another. TearDown
// also unloads the user-interface module, which a test may have loaded.
struct StartUp : ::testing::Test {
    void SetUp() override {
        ov::os::resetRegistry();
        ovrx_setPrinter(captureListingText);
        capturedListing().clear();
    }
    void TearDown() override {
        ovrx_setPrinter(nullptr);
        ov::os::resetRegistry();
        acrxUnloadModule(OV_CUSTUI_MODULE);
    }
    /* Writes the "MODULE" value of the application's registry key. */
    static void registerModule(const TCHAR* application, DWORD type, const void* data, DWORD size) {
        ov::os::tstring key = ov::os::tstring(ov_Cust_applicationsRegistryKey()) + _T("\\") +
                              application + _T("\\Self");
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                 &handle, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            RegSetValueEx(handle, _T("MODULE"), 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    static void registerText(const TCHAR* application, const ov::os::tstring& value) {
        // The size is in bytes and includes the terminator: (characters + 1) × sizeof(TCHAR).
        registerModule(application, REG_SZ, value.c_str(),
                       static_cast<DWORD>((value.size() + 1) * sizeof(TCHAR)));
    }
};

} // namespace

TEST_F(StartUp, AProcessWithoutTheGraphicsViewFunctionIsNoFullHost) {
    // Without the graphics-view export the process is never a full host, whatever the product
    // name. The alternate-host flag is cleared before each check: the first product name gives 1
    // and its lower-case spelling 0, so the match is case-sensitive. The product is cleared again
    // afterwards.
    EXPECT_EQ(ov_Cust_isFullCadHost(), 0);
    ov_Cust_setAlternateHost(0);
    acdbHostApplicationServices()->setProduct(_T("Fernlight"));
    EXPECT_EQ(ov_Cust_isFullCadHost(), 0);
    EXPECT_EQ(ov_Cust_isAlternateHost(), 1);
    acdbHostApplicationServices()->setProduct(_T("fernlight"));
    ov_Cust_setAlternateHost(0);
    EXPECT_EQ(ov_Cust_isFullCadHost(), 0);
    EXPECT_EQ(ov_Cust_isAlternateHost(), 0); // exact, with case
    acdbHostApplicationServices()->setProduct(nullptr);

    /* Initialisation sets the allocator only: nothing is loaded, the word stays. */
    registerText(_T("Ov_VelkoidsUI"),
                 ov::os::windowsPath(std::string(OV_TEST_CUSTUI_DIR) + "/ov_custui.arx"));
    // The interface module is registered first, showing that onInitApp leaves it unloaded even
    // when a path is available; the word is read before and after to show it is untouched.
    int word = ov_CustomDrawMode_get();
    OvAppCust app;
    EXPECT_EQ(app.onInitApp(), AcRx::kRetOK);
    EXPECT_EQ(ov_CustomDrawMode_get(), word);
    EXPECT_EQ(acedArxLoaded(), nullptr);
}

TEST_F(StartUp, TheRegisteredModulePathIsAFullPathThatEndsInTheBuffer) {
    // Accepted: a path with a drive and its root, or a path starting with two backslashes.
    // Refused: a missing key, any value that is not absolute, one too long for the buffer, an
    // empty text, and a value stored as REG_DWORD.
    EXPECT_EQ(ov_Cust_findRegisteredModule(_T("Ov_VelkoidsUI")), nullptr); // no key

    registerText(_T("Ov_VelkoidsUI"), _T("C:\\Program Files\\Ov\\ov_custui.arx"));
    const TCHAR* path = ov_Cust_findRegisteredModule(_T("Ov_VelkoidsUI"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(text(path), "C:\\Program Files\\Ov\\ov_custui.arx");
    registerText(_T("Other"), _T("\\\\server\\share\\ov_custui.arx"));
    ASSERT_NE(ov_Cust_findRegisteredModule(_T("Other")), nullptr);

    struct Refused {
        const char* what;
        ov::os::tstring value;
    } refused[] = {
        {"a bare name", _T("ov_custui.arx")},
        {"a relative path", _T("bin\\ov_custui.arx")},
        {"a drive without its root", _T("C:ov_custui.arx")},
        {"a value longer than the buffer", _T("C:\\") + ov::os::tstring(600, _T('x'))},
        {"an empty text", _T("")},
    };
    for (const Refused& r : refused) {
        registerText(_T("Ov_VelkoidsUI"), r.value);
        EXPECT_EQ(ov_Cust_findRegisteredModule(_T("Ov_VelkoidsUI")), nullptr) << r.what;
    }
    DWORD number = 42;
    registerModule(_T("Ov_VelkoidsUI"), REG_DWORD, &number, sizeof number);
    EXPECT_EQ(ov_Cust_findRegisteredModule(_T("Ov_VelkoidsUI")), nullptr);
}

TEST_F(StartUp, OnlyTheLastClassDecidesWhetherTheDimensioningErrorIsPrinted) {
    /* Three classes; the third is not enabled. The library is held here so that what it
     * records stays while the entity module loads and releases it. */
    static AcRxClass* first = newAcRxClass(_T("OvTestDimFirst"), _T("AcRxObject"));
    static AcRxClass* last = newAcRxClass(_T("OvTestDimLast"), _T("AcRxObject"));
    static AcRxClass* other = newAcRxClass(_T("OvTestDimOther"), _T("AcRxObject"));
    std::vector<CustEntityClass> classes = {
        {nullptr, [] { return first; }, true},
        {nullptr, [] { return last; }, true},
        {nullptr, [] { return other; }, false},
    };
    std::string library = std::string(OV_TEST_FULLHOST_DIR) + "/AcDimX16.dll";
    ov::os::tstring libraryPath = ov::os::windowsPath(library);

    struct Case {
        const char* failing;
        const char* expectedPrint;
    } cases[] = {
        {"", ""},
        {"OvTestDimFirst", ""},
        {"OvTestDimLast", "\nERROR: unable to enable Ov_Cust classes for associative dimensioning"},
    };
    for (const Case& c : cases) {
        // The library is loaded afresh in each case and released at its end. Its failFor export
        // makes the named class fail, and its log export lists the class names it was handed.
        HMODULE held = LoadLibrary(libraryPath.c_str());
        ASSERT_NE(held, nullptr);
        // An empty name leaves every class succeeding.
        if (c.failing[0] != 0)
            reinterpret_cast<void (*)(const char*)>(GetProcAddress(held, "ovtestDimAssoc_failFor"))(
                c.failing);
        capturedListing().clear();
        ov_Cust_enableDimensionAssociation(classes, libraryPath.c_str());
        EXPECT_EQ(capturedListing(), c.expectedPrint) << c.failing;
        // All three cases log the same two names: the disabled class is never passed, and a
        // failure on the first does not stop the second.
        EXPECT_EQ(std::string(reinterpret_cast<const char* (*)()>(
                      GetProcAddress(held, "ovtestDimAssoc_log"))()),
                  "OvTestDimFirst|OvTestDimLast");
        FreeLibrary(held);
    }

    capturedListing().clear();
    // A library that cannot be found is passed over without any print.
    ov_Cust_enableDimensionAssociation(classes, _T("C:\\missing\\AcDimX16.dll"));
    EXPECT_EQ(capturedListing(), "");
}

TEST_F(StartUp, ADrawingLoadSetsWireframeWithEdgesAndLoadsThePreferences) {
    // setMesh first makes the change visible. onLoadDwg sets wireframe with edges whether or not
    // the interface module is loaded; with it loaded, onLoadDwg also asks the module to load its
    // preferences, which the module logs.
    ov_CustomDrawMode_setMesh();
    OvAppCust app;
    EXPECT_EQ(app.onLoadDwg(), AcRx::kRetOK); // without the user interface too
    EXPECT_EQ(ov_CustomDrawMode_get(), OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES);

    std::string path = std::string(OV_TEST_CUSTUI_DIR) + "/ov_custui.arx";
    ASSERT_TRUE(acrxLoadModule(ov::os::windowsPath(path).c_str(), false));
    ov_CustomDrawMode_setMesh();
    EXPECT_EQ(app.onLoadDwg(), AcRx::kRetOK);
    EXPECT_EQ(ov_CustomDrawMode_get(), OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES);
    auto log = reinterpret_cast<const char* (*)()>(
        GetProcAddress(GetModuleHandle(OV_CUSTUI_MODULE), "ovtestCustUi_log"));
    EXPECT_EQ(std::string(log()), "loadPrefs");
}

TEST_F(StartUp, TheModuleLoadsIntoTheHostRegistersItsServiceAndUnloadsCleanly) {
    // The module path comes from OV_BIN_DIR, which the test requires. Loading registers the
    // service and marks the module MDI-aware and unlocked.
    const char* bin = getenv("OV_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ov::os::tstring module = ov::os::windowsPath(std::string(bin) + "/ov_custdb.dbx");
    ASSERT_TRUE(acrxLoadModule(module.c_str(), false));
    EXPECT_TRUE(acrxServiceIsRegistered(OV_CUSTDB_SERVICE));
    EXPECT_TRUE(acrxDynamicLinker()->isAppMDIAware(_T("ov_custdb.dbx")));
    EXPECT_FALSE(acrxApplicationIsLocked(_T("ov_custdb.dbx")));
    HMODULE loaded = GetModuleHandle(_T("ov_custdb.dbx"));
    ASSERT_NE(loaded, nullptr);

    /* Not a full host: the word keeps its load value until a drawing is loaded. */
    auto word = reinterpret_cast<int (*)()>(GetProcAddress(loaded, "ov_CustomDrawMode_get"));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word(), 0);
    void* appId = acrxDynamicLinker()->getAppId(_T("ov_custdb.dbx"));
    auto entry = reinterpret_cast<AcRxEntryPointFunc>(GetProcAddress(loaded, "acrxEntryPoint"));
    EXPECT_EQ(entry(AcRx::kLoadDwgMsg, appId), AcRx::kRetOK);
    EXPECT_EQ(word(), OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES);
    EXPECT_EQ(entry(AcRx::kSaveMsg, appId), AcRx::kRetOK);

    // The unload removes both the service and the module, and the empty capture shows that nothing
    // was printed from SetUp to here.
    EXPECT_TRUE(acrxUnloadModule(_T("ov_custdb.dbx")));
    EXPECT_FALSE(acrxServiceIsRegistered(OV_CUSTDB_SERVICE));
    EXPECT_EQ(GetModuleHandle(_T("ov_custdb.dbx")), nullptr);
    EXPECT_EQ(capturedListing(), "");
}
