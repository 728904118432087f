/* Tests of the binding to the user-interface module: every service's fallback while the
 * module is missing, the call-backs of a stand-in module (custui_module.cpp) once it is
 * loaded through the host's linker, the fallbacks of the functions it does not export, and
 * the addresses kept while the module stays and forgotten when it goes. */
#include <gtest/gtest.h>

#include <string>

#include "cust_custui.h"
#include "cust_settings.h"
#include "os_path.h"
#include "rx_host.h"

namespace {

std::string asText(const TCHAR* value) {
    return ov::os::toDisk(value);
}

/* What the stand-in module has recorded since it was loaded. */
std::string custUiLog() {
    auto log = reinterpret_cast<const char* (*)()>(
        GetProcAddress(GetModuleHandle(OV_CUSTUI_MODULE), "ovtestCustUi_log"));
    return log != nullptr ? log() : "(not loaded)";
}

struct CustUi : ::testing::Test {
    void SetUp() override { ovrx_setModulePath(ov::os::fromDisk(OV_TEST_CUSTUI_DIR).c_str()); }
    void TearDown() override {
        acrxUnloadModule(OV_CUSTUI_MODULE);
        ovrx_setModulePath(nullptr);
    }
    static void load() { ASSERT_TRUE(acrxLoadModule(OV_CUSTUI_MODULE, false)); }
};

/* Calls every service that answers nothing, as the entity module's callers would. */
void callTheServicesWithoutAnswer() {
    ov_Cust_setCenterLineType(_T("DASHED"));
    ov_Cust_loadPrefs();
    ov_Cust_savePrefs();
    ov_Cust_loadDisplayPrefs(nullptr);
    ov_Cust_loadConfigDisplayPrefs(0, nullptr, 1);
    ov_Cust_turnHighlightModeOn();
    ov_Cust_turnHighlightModeOff();
    ov_Cust_setHighlightLuminosity();
    ov_Cust_zoomToSelectionConstraint(_T("ZOOM"));
    ov_Cust_setHighlightSelectionConstraint(_T("PIPES"), 1);
}

} // namespace

TEST_F(CustUi, WithoutTheModuleEveryServiceAnswersItsFallback) {
    ASSERT_EQ(ov_Cust_custUiModule(), nullptr);
    EXPECT_EQ(asText(ov_Cust_getCenterLineType()), "PHANTOM");

    ads_point world = {11.0, 22.0, 33.0}, converted = {-1.0, -1.0, -1.0};
    EXPECT_EQ(ov_Cust_wc2uc(world, converted, 0), 0);
    EXPECT_EQ(converted[0], -1.0);

    AcGeVector3d section(1.0, 2.0, 3.0);
    EXPECT_EQ(ov_Cust_getADTSectionViewDir(section), 0);
    EXPECT_EQ(section, AcGeVector3d(1.0, 2.0, 3.0));

    resbuf value{};
    value.restype = RTSHORT;
    EXPECT_EQ(ov_Cust_getVar(_T("CMDNAMES"), &value), 0);
    EXPECT_EQ(value.restype, RTSHORT);
    EXPECT_EQ(ov_Cust_isCommandInProgress(_T("MIRROR")), 0);

    AcGeVector3d view(1.0, 1.0, 1.0);
    EXPECT_EQ(ov_Cust_getCurrViewDir(view), AcGeVector3d(0.0, 0.0, 0.0));
    EXPECT_EQ(view, AcGeVector3d(0.0, 0.0, 0.0));

    TCHAR key[OV_CUST_KEY_SIZE] = _T("stale key");
    ov_Cust_getViewportDrawModeKey(key, nullptr);
    EXPECT_EQ(asText(key), "");
    _tcscpy(key, _T("stale key"));
    ov_Cust_getCustKey(key, nullptr, nullptr);
    EXPECT_EQ(asText(key), "");
    ov_Cust_getViewportDrawModeKey(nullptr, nullptr);
    ov_Cust_getCustKey(nullptr, nullptr, nullptr);

    double minX = -1.0, minY = -1.0, maxX = -1.0, maxY = -1.0;
    ov_Cust_getSelectionExtents(_T("ALL"), &minX, &minY, &maxX, &maxY, 0);
    EXPECT_EQ(minX + minY + maxX + maxY, -4.0);
    Adesk::UInt32 colour = 7;
    ov_Cust_getBackgroundAcGsColor(&colour);
    EXPECT_EQ(colour, 7u);

    int word = ov_CustomDrawMode_get();
    callTheServicesWithoutAnswer();
    EXPECT_EQ(ov_CustomDrawMode_get(), word);

    /* A module loaded later is found at the next call. */
    load();
    EXPECT_EQ(asText(ov_Cust_getCenterLineType()), "TESTLINE");
}

TEST_F(CustUi, ALoadedModuleAnswersWhatItExportsAndTheRestFallsBack) {
    load();
    EXPECT_EQ(asText(ov_Cust_getCenterLineType()), "TESTLINE");

    ads_point world = {11.0, 22.0, 33.0}, converted = {0.0, 0.0, 0.0};
    EXPECT_EQ(ov_Cust_wc2uc(world, converted, 0), 1);
    EXPECT_EQ(converted[0], 1.0);
    EXPECT_EQ(converted[1], 2.0);
    EXPECT_EQ(converted[2], 3.0);
    EXPECT_EQ(ov_Cust_wc2uc(world, converted, 1), 1); // the displacement flag is passed on
    EXPECT_EQ(converted[0], 11.0);

    AcGeVector3d view;
    EXPECT_EQ(ov_Cust_getCurrViewDir(view), AcGeVector3d(0.0, 0.0, 1.0));
    EXPECT_EQ(view, AcGeVector3d(0.0, 0.0, 1.0));

    TCHAR key[OV_CUST_KEY_SIZE] = _T("stale key");
    int viewport = 4;
    ov_Cust_getViewportDrawModeKey(key, &viewport);
    EXPECT_EQ(asText(key), "M4_00");
    ov_Cust_getViewportDrawModeKey(key, nullptr);
    EXPECT_EQ(asText(key), "M2_00");

    double minX = -1.0, minY = -1.0, maxX = -1.0, maxY = -1.0;
    ov_Cust_getSelectionExtents(_T("ALL"), &minX, &minY, &maxX, &maxY, 1);
    EXPECT_EQ(minX, 1.0);
    EXPECT_EQ(minY, 2.0);
    EXPECT_EQ(maxX, 3.0);
    EXPECT_EQ(maxY, 4.0);
    Adesk::UInt32 colour = 7;
    ov_Cust_getBackgroundAcGsColor(&colour);
    EXPECT_EQ(colour, 0x00112233u);

    /* Not exported by this module: the fallbacks hold. */
    AcGeVector3d section(1.0, 2.0, 3.0);
    EXPECT_EQ(ov_Cust_getADTSectionViewDir(section), 0);
    EXPECT_EQ(section, AcGeVector3d(1.0, 2.0, 3.0));
    EXPECT_EQ(ov_Cust_isCommandInProgress(_T("MIRROR")), 0);

    callTheServicesWithoutAnswer();
    EXPECT_EQ(custUiLog(), "getSelectionExtents ALL 1|setCenterLineType DASHED|loadPrefs|"
                           "loadDisplayPrefs none|turnHighlightModeOn|"
                           "setHighlightSelectionConstraint PIPES 1");
}

TEST_F(CustUi, ANullViewDirectionFromTheModuleGivesTheZeroVector) {
    load();
    auto setMissing = reinterpret_cast<void (*)(int)>(
        GetProcAddress(GetModuleHandle(OV_CUSTUI_MODULE), "ovtestCustUi_setViewDirMissing"));
    ASSERT_NE(setMissing, nullptr);
    setMissing(1);
    AcGeVector3d view(5.0, 5.0, 5.0);
    EXPECT_EQ(ov_Cust_getCurrViewDir(view), AcGeVector3d(0.0, 0.0, 0.0));
    EXPECT_EQ(view, AcGeVector3d(0.0, 0.0, 0.0));
}

TEST_F(CustUi, AddressesAreKeptWhileTheModuleStaysAndForgottenWhenItGoes) {
    CustUiBinding lineType{"ov_AcCustUtil_getCenterLineType"};
    CustUiBinding missing{"ov_AcCustUtil_savePrefs"};
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), nullptr);

    load();
    FARPROC exported = GetProcAddress(GetModuleHandle(OV_CUSTUI_MODULE), lineType.name);
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), exported);
    EXPECT_EQ(ov_Cust_bindCustUi(missing), nullptr);

    /* While the module stays, a kept address is used without a new lookup. */
    FARPROC kept = reinterpret_cast<FARPROC>(&callTheServicesWithoutAnswer);
    lineType.address = kept;
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), kept);

    /* Once the module is unloaded the address is forgotten, and the service falls back. */
    ASSERT_TRUE(acrxUnloadModule(OV_CUSTUI_MODULE));
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), nullptr);
    EXPECT_EQ(asText(ov_Cust_getCenterLineType()), "PHANTOM");

    /* Loaded again, it is bound again. */
    load();
    exported = GetProcAddress(GetModuleHandle(OV_CUSTUI_MODULE), lineType.name);
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), exported);
    EXPECT_EQ(asText(ov_Cust_getCenterLineType()), "TESTLINE");
}

/* The module is looked for when the loader tells of a load or a release, whoever loads it:
 * here the system loader itself rather than the host's linker. */
TEST_F(CustUi, TheModuleIsFoundWhenTheLoaderTellsOfALoadOrARelease) {
    EXPECT_EQ(ov_Cust_custUiModule(), nullptr);
    const std::string file = std::string(OV_TEST_CUSTUI_DIR) + "/ov_custui.arx";
    HMODULE module = LoadLibrary(ov::os::windowsPath(file).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(ov_Cust_custUiModule(), module);
    CustUiBinding lineType{"ov_AcCustUtil_getCenterLineType"};
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), GetProcAddress(module, lineType.name));
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(ov_Cust_custUiModule(), nullptr);
    EXPECT_EQ(ov_Cust_bindCustUi(lineType), nullptr);
}
