/* Tests of the Options tab's settings in one process: the display mode a draw-mode word shows,
 * the stored switch of component properties, and settings read and applied back unchanged. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "custui_options.h"
#include "os_module.h"
#include "os_registry.h"
#include "os_resource.h"
#include "ov_cust_highlight.h"
#include "ov_cust_settings.h"

namespace {

/* Keeps the process's settings and gives them back after each test. */
struct OptionsTest : ::testing::Test {
    void SetUp() override { ov_CustUi_readOptions(&kept); }
    void TearDown() override { ov_CustUi_applyOptions(kept); }
    CustUiOptions kept;
};

} // namespace

TEST_F(OptionsTest, EachDisplayModeAppliedIsShownAgain) {
    for (int mode : {kCustUiDisplayMesh, kCustUiDisplayCenterLine, kCustUiDisplayWireFrame,
                     kCustUiDisplayCenterWireFrame}) {
        CustUiOptions options;
        ov_CustUi_readOptions(&options);
        options.displayMode = mode;
        ov_CustUi_applyOptions(options);
        EXPECT_EQ(ov_CustUi_displayModeOf(ov_CustomDrawMode_get(), kCustUiDisplayNone), mode);
    }
}

TEST(OptionsDisplayMode, TheMeshBitWinsAndAWordWithoutModesKeepsThePrevious) {
    const struct {
        int word;
        int previous;
        int shown;
    } cases[] = {
        {OV_CUSTDRAW_MESH | OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME, kCustUiDisplayNone,
         kCustUiDisplayMesh},
        {OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES, kCustUiDisplayNone,
         kCustUiDisplayCenterWireFrame},
        {OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_WIREFRAMEHIDDEN, kCustUiDisplayNone,
         kCustUiDisplayWireFrame},
        {OV_CUSTDRAW_EDGES | OV_CUSTDRAW_SHELL, kCustUiDisplayCenterLine, kCustUiDisplayCenterLine},
        {0, kCustUiDisplayNone, kCustUiDisplayNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ov_CustUi_displayModeOf(c.word, c.previous), c.shown) << c.word;
}

TEST(OptionsShowProperties, AnyStoredTextButZeroShowsThem) {
    const char file[] = "options_parts.reg";
    std::remove(file);
    ASSERT_TRUE(ov::os::setRegistryFile(file));
    EXPECT_FALSE(ov_CustUi_showPropertiesStored()); // no key
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, _T("SOFTWARE\\Harlenby\\Tarnwell\\KDX"), 0, nullptr,
                             0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_FALSE(ov_CustUi_showPropertiesStored()); // no value
    const struct {
        const TCHAR* value;
        bool shown;
    } cases[] = {{_T("1"), true}, {_T("yes"), true}, {_T("0"), false}, {_T(""), true}};
    for (const auto& c : cases) {
        ASSERT_EQ(RegSetValueEx(key, _T("SHOWPROPS"), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(c.value),
                                static_cast<DWORD>((_tcslen(c.value) + 1) * sizeof(TCHAR))),
                  ERROR_SUCCESS);
        EXPECT_EQ(ov_CustUi_showPropertiesStored(), c.shown);
    }
    RegCloseKey(key);
}

/* OK on a tab nobody touched changes nothing, also where a level is not a whole percent and
 * where the draw-mode word names no display mode. */
TEST_F(OptionsTest, SettingsReadAndAppliedBackStayAsTheyWere) {
    const double luminance = 0.29, transparency = 0.57;
    ov_Cust_setLuminance(&luminance);
    ov_Cust_setTransparency(&transparency);
    ov_CustomDrawMode_set(OV_CUSTDRAW_EDGES);
    CustUiOptions options;
    ov_CustUi_readOptions(&options);
    ov_CustUi_applyOptions(options);
    EXPECT_DOUBLE_EQ(ov_Cust_getLuminance(), luminance);
    EXPECT_DOUBLE_EQ(ov_Cust_getTransparency(), transparency);
    EXPECT_EQ(ov_CustomDrawMode_get(), OV_CUSTDRAW_EDGES);
}

TEST_F(OptionsTest, TheHostDisablesAndEnablesTheTabAsAWhole) {
    // The tab made from its template in the module's resources, as the host makes it.
    HMODULE module = LoadLibraryEx(_T("ov_custui.arx"), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const UINT tabTemplate = 152;
    CTab1 tab;
    tab.SetTemplate(tabTemplate, module);
    ASSERT_TRUE(tab.Create(tabTemplate)) << ov::os::toDisk(tab.lastError());
    EXPECT_TRUE(IsWindowEnabled(tab.GetSafeHwnd()));
    tab.OnTabDisable();
    EXPECT_FALSE(IsWindowEnabled(tab.GetSafeHwnd()));
    // Its controls keep their own states for when it comes back.
    EXPECT_TRUE(IsWindowEnabled(tab.GetDlgItem(2170)));
    tab.OnTabEnable();
    EXPECT_TRUE(IsWindowEnabled(tab.GetSafeHwnd()));
    tab.DestroyWindow();
    tab.releaseFont();
    FreeLibrary(module);
}
