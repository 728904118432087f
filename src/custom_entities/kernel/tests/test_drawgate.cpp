/* Tests of the drawing gate's view queries: the render mode for each regeneration type with
 * and without the host's graphics views, the view directions, and the section-command
 * test. */
#include "cust_test_util.h"

namespace {

/* The render mode a drawing of the regeneration type sees, asked with the caller's type. */
int shadeModeDrawn(ovgi::DrawSettings settings, AcGiRegenType drawnAs, AcGiRegenType asked) {
    // The regeneration type is set on the by-value copy of the fixture's settings, so each call
    // leaves the fixture unchanged; mode starts at -1, so a probe that never ran shows as -1.
    settings.regenType = drawnAs;
    int mode = -1;
    GateEntity probe;
    // The probe captures mode and asked by reference and runs while the recorder draws it, so the
    // answer is what the gate reports inside a real viewport draw.
    probe.probe = [&](AcGiViewportDraw* draw) { mode = ov_Cust_getShadeMode(draw, &asked); };
    ovgi::DisplayList list;
    // The display list is thrown away; only the probe's side effect on mode is wanted.
    ovgi::Recorder(list, settings).draw(&probe);
    return mode;
}

} // namespace

// Each case is drawn as hide-or-shade but asked with another type; without the host's views the
// asked type alone decides: standard display 0, hide-or-shade 3, render and proxy save 4.
TEST_F(CustDrawTest, RenderModeFollowsTheRegenTypeWithoutTheHostsViews) {
    struct Case {
        AcGiRegenType asked;
        int mode;
    } cases[] = {{kAcGiStandardDisplay, 0},
                 {kAcGiHideOrShadeCommand, 3},
                 {kAcGiRenderCommand, 4},
                 {kAcGiSaveWorldDrawForProxy, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(shadeModeDrawn(settings, kAcGiHideOrShadeCommand, c.asked), c.mode) << c.asked;
}

TEST_F(CustDrawTest, RenderModeIsTheViewsInAFullHost) {
    // Once the graphics-view function is exported, a window without a view answers by the drawn
    // type: hide-or-shade gives 3, and render gives 0 even when render is asked.
    ovgs_exportGetGsView(true);
    /* No view of the window: the drawing's own type decides, not the caller's. */
    EXPECT_EQ(shadeModeDrawn(settings, kAcGiHideOrShadeCommand, kAcGiStandardDisplay), 3);
    EXPECT_EQ(shadeModeDrawn(settings, kAcGiRenderCommand, kAcGiRenderCommand), 0);
    // Every render mode from k2DOptimized to kNone is set on view 1, and the answer must equal the
    // mode set.
    for (int mode = AcGsView::k2DOptimized; mode <= AcGsView::kNone; ++mode) {
        acgsGetGsView(1, true)->setMode(static_cast<AcGsView::RenderMode>(mode));
        EXPECT_EQ(shadeModeDrawn(settings, kAcGiStandardDisplay, kAcGiStandardDisplay), mode);
    }
    // Window 2 has no view, so the answer is 0 although the caller asks for render.
    settings.view.windowId = 2;
    EXPECT_EQ(shadeModeDrawn(settings, kAcGiStandardDisplay, kAcGiRenderCommand), 0);
}

TEST_F(CustDrawTest, ViewDirectionsFromTheViewportAndFromTheHostsView) {
    // Camera minus target is (0,3,4), of length 5: the viewport direction keeps it raw, while the
    // graphics direction is normalised to (0,0.6,0.8).
    settings.view.target = AcGePoint3d(1, 1, 0);
    settings.view.camera = AcGePoint3d(1, 4, 4);
    AcGeVector3d viewDirection, gsDirection;
    GateEntity probe;
    probe.probe = [&](AcGiViewportDraw* draw) {
        viewDirection = ov_Cust_getViewDirection(draw);
        gsDirection = ov_Cust_getGsViewDirection(draw);
    };
    ovgi::DisplayList list;
    ovgi::Recorder(list, settings).draw(&probe);
    EXPECT_EQ(viewDirection, AcGeVector3d(0, 3, 4)) << "not normalised";
    EXPECT_TRUE(gsDirection.isEqualTo(AcGeVector3d(0, 0.6, 0.8)));

    // The window now has a host view looking from (0,0,0) at (-2,0,0); position minus target,
    // (2,0,0), normalises to (1,0,0), while the viewport direction still comes from the settings.
    showInWindow(AcGsView::kFlatShaded);
    acgsGetGsView(1, false)->setView(AcGePoint3d(0, 0, 0), AcGePoint3d(-2, 0, 0));
    ovgi::Recorder(list, settings).draw(&probe);
    EXPECT_TRUE(gsDirection.isEqualTo(AcGeVector3d(1, 0, 0)));
    EXPECT_EQ(viewDirection, AcGeVector3d(0, 3, 4));
}

TEST_F(CustDrawTest, SectionCommandsAreThoseFourNamesExactly) {
    EXPECT_FALSE(ov_Cust_isSectionCommandActive()) << "without the user-interface module";
    auto setNames = custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames");
    ASSERT_NE(setNames, nullptr);
    struct Case {
        const TCHAR* names;
        bool active;
    } cases[] = {
        {_T("AECBLDGSECTIONLINEGENERATE"), true},
        {_T("AECBLDGSECTIONUPDATE"), true},
        {_T("AEC2DSECTIONRESULTREFRESH"), true},
        {_T("AEC2DSECTIONRESULTUPDATE"), true},
        {_T("AECBLDGSECTIONUPDATE'ZOOM"), false},
        {_T("aecbldgsectionupdate"), false},
        {_T(""), false},
        {nullptr, false},
    };
    // Only the four upper-case names count exactly: an appended transparent command, lower case,
    // an empty string and a null pointer all answer false.
    for (const Case& c : cases) {
        setNames(c.names);
        EXPECT_EQ(ov_Cust_isSectionCommandActive(), c.active)
            << (c.names ? ov::os::toDisk(c.names) : "unreadable");
    }
}
