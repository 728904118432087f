/* Tests of the module settings: their values at load, the draw-mode word's setters (the word
 * each leaves and the word each answers) and the plain setters. The values at load are checked
 * in any test: every test of the program starts from them (settings_per_test.cpp). */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cust_settings.h"

namespace {

/* Brings the word to exactly the bits given (the reset inside ov_CustomDrawMode_set adds the
 * edge bit, taken away again when not wanted). */
void startWith(int word) {
    ov_CustomDrawMode_set(word);
    // 1 sets the edge bit and 0 clears it. The ASSERT below returns from this helper only, so a
    // test goes on after a failed start.
    ov_CustomEdges_set((word & OV_CUSTDRAW_EDGES) != 0 ? 1 : 0);
    ASSERT_EQ(ov_CustomDrawMode_get(), word);
}

} // namespace

// Each getter is checked against its load value; the last two lines leave the sphere size at 7.5,
// relying on the per-test start from the load values.
TEST(ModuleSettings, HoldTheirValuesAtLoad) {
    EXPECT_EQ(ov_CustomDrawMode_get(), 0);
    EXPECT_EQ(ov_CustomHiddenLineView_get(), 0);
    EXPECT_EQ(ov_CustomDrawMode_getSphereAsFilledCircHatchFactor(), 0.1);
    EXPECT_EQ(ov_Cust_getDefaultDrawStyle(), 0);
    EXPECT_EQ(ov_Cust_getCenterLineColor(), 256);
    EXPECT_EQ(ov_Cust_getClipType(), 0);
    EXPECT_EQ(ov_Cust_getClipCheck(), 1);
    EXPECT_EQ(ov_Cust_getBrokenCheck(), 1);
    EXPECT_EQ(ov_Cust_getTorusCenterlineMode(), 1);
    EXPECT_EQ(ov_Cust_getCachingGraphicsFlag(), 0);
    EXPECT_EQ(ov_Cust_isAlternateHost(), 0);
    EXPECT_EQ(ov_Cust_getSectionCommandSwitch(), 1);
    EXPECT_EQ(ov_Cust_isSilhouetteEnabled(), 1);
    EXPECT_EQ(ov_Cust_getSphereRelativeSizePercent(), 5.0);
    EXPECT_EQ(ov_Cust_setSphereRelativeSizePercent(7.5), 5.0); // answers the previous size
    EXPECT_EQ(ov_Cust_getSphereRelativeSizePercent(), 7.5);
}

// Each row gives the word startWith fixes, the call, and the word left; every setter answers the
// word from before the call. Worked reads of the table: Edges(1) turns 0x02 into 0x82, so the edge
// bit is 0x80, the same bit set(0) leaves on 0x50. set(0x820) keeps the bits given and adds that
// bit, giving 0x8A0. Edges(2) clears it as 0 does. Rims(1) adds 0x100 and Rims(-1) removes it.
TEST(ModuleSettings, DrawModeSettersLeaveAndAnswerTheWords) {
    struct Case {
        const char* call;
        int start;
        std::function<int()> set;
        int word;
    } cases[] = {
        {"set(0)", 0x50, [] { return ov_CustomDrawMode_set(0); }, 0x80},
        {"set(unnamed bits)", 0x2, [] { return ov_CustomDrawMode_set(0x820); }, 0x8A0},
        {"setCenterLine", 0x12, ov_CustomDrawMode_setCenterLine, 0x81},
        {"setCenterWireFrame", 0x12, ov_CustomDrawMode_setCenterWireFrame, 0x83},
        {"setWireFrame", 0x411, ov_CustomDrawMode_setWireFrame, 0x82},
        {"setMesh", 0x2, ov_CustomDrawMode_setMesh, 0x90},
        {"WireFrame(1)", 0x50, [] { return ov_CustomWireFrame_set(1); }, 0x02},
        {"WireFrame(0)", 0x83, [] { return ov_CustomWireFrame_set(0); }, 0x81},
        {"Mesh(1)", 0x42, [] { return ov_CustomMesh_set(1); }, 0x10},
        {"Mesh(2)", 0x52, [] { return ov_CustomMesh_set(2); }, 0x42},
        {"Shell(0)", 0xC2, [] { return ov_CustomShell_set(0); }, 0x82},
        {"Shell(1)", 0x92, [] { return ov_CustomShell_set(1); }, 0xC0},
        {"WireFrameHidden(1)", 0x82, [] { return ov_CustomWireFrameHidden_set(1); }, 0x86},
        {"WireFrameHidden(0)", 0x86, [] { return ov_CustomWireFrameHidden_set(0); }, 0x82},
        {"WireFrameLowerArcs(1)", 0x82, [] { return ov_CustomWireFrameLowerArcs_set(1); }, 0x8A},
        {"Edges(1)", 0x02, [] { return ov_CustomEdges_set(1); }, 0x82},
        {"Edges(2)", 0x82, [] { return ov_CustomEdges_set(2); }, 0x02},
        {"Rims(1)", 0x02, [] { return ov_CustomRims_set(1); }, 0x102},
        {"Rims(-1)", 0x102, [] { return ov_CustomRims_set(-1); }, 0x02},
        {"SilhWireFrame", 0x282, ov_CustomSilhWireFrame_set, 0x482},
    };
    for (const Case& c : cases) {
        startWith(c.start);
        // c.start is the word before the call because startWith fixed it exactly.
        EXPECT_EQ(c.set(), c.start) << c.call;
        EXPECT_EQ(ov_CustomDrawMode_get(), c.word) << c.call;
    }
}

// setMesh and reset each set the hidden-line-view flag back to 1 after it was cleared, while
// Edges_set does not. reset answers the mesh word 0x90 and leaves only the edge bit, 0x80.
TEST(ModuleSettings, EveryResetOfTheWordSetsTheHiddenLineViewFlag) {
    ov_CustomHiddenLineView_set(0);
    ov_CustomEdges_set(1); // a plain bit setter does not reset
    EXPECT_EQ(ov_CustomHiddenLineView_get(), 0);
    ov_CustomDrawMode_setMesh();
    EXPECT_EQ(ov_CustomHiddenLineView_get(), 1);
    ov_CustomHiddenLineView_set(0);
    EXPECT_EQ(ov_CustomDrawMode_reset(), 0x90);
    EXPECT_EQ(ov_CustomDrawMode_get(), 0x80);
    EXPECT_EQ(ov_CustomHiddenLineView_get(), 1);
}

// Each plain setter answers the value it stores rather than the previous one, unlike the
// hatch-factor setter at the end, which answers the factor it replaces.
TEST(ModuleSettings, PlainSettersStoreAndAnswerTheValue) {
    EXPECT_EQ(ov_Cust_setCenterLineColor(3), 3);
    EXPECT_EQ(ov_Cust_getCenterLineColor(), 3);
    EXPECT_EQ(ov_Cust_setCenterLineColor(-1), -1);
    EXPECT_EQ(ov_Cust_getCenterLineColor(), 0xFFFF); // the Int16 index zero-extended
    EXPECT_EQ(ov_Cust_getCenterLineColorIndex(), -1);
    EXPECT_EQ(ov_Cust_setClipType(2), 2);
    EXPECT_EQ(ov_Cust_getClipType(), 2);
    EXPECT_EQ(ov_Cust_setClipCheck(0), 0);
    EXPECT_EQ(ov_Cust_getClipCheck(), 0);
    EXPECT_EQ(ov_Cust_setBrokenCheck(5), 5);
    EXPECT_EQ(ov_Cust_getBrokenCheck(), 5);
    EXPECT_EQ(ov_Cust_setTorusCenterlineMode(2), 2);
    EXPECT_EQ(ov_Cust_getTorusCenterlineMode(), 2);
    EXPECT_EQ(ov_Cust_setCachingGraphicsFlag(1), 1);
    EXPECT_EQ(ov_Cust_getCachingGraphicsFlag(), 1);
    double factor = ov_CustomDrawMode_getSphereAsFilledCircHatchFactor();
    EXPECT_EQ(ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(0.25), factor);
    EXPECT_EQ(ov_CustomDrawMode_getSphereAsFilledCircHatchFactor(), 0.25);
}

// The X at index 254 is the last character kept: the stored copy, which the call returns, equals
// the first 255 characters. A shorter name is kept whole, and a null name stores an empty text.
TEST(ModuleSettings, TheCommandInProgressIsCutTo255Characters) {
    std::basic_string<TCHAR> name(300, _T('C'));
    name[254] = _T('X');
    const TCHAR* kept = ov_Cust_setCmdInProgress(name.c_str());
    EXPECT_EQ(std::basic_string<TCHAR>(kept), name.substr(0, 255));
    EXPECT_EQ(_tcscmp(ov_Cust_setCmdInProgress(_T("LINE")), _T("LINE")), 0);
    EXPECT_EQ(ov_Cust_setCmdInProgress(nullptr)[0], 0);
}
