/* custui_options.cpp - the settings of the Options tab: read from the entity module, this
 * module and the Properties-palette extension's stored switch, and applied back through their
 * setters. */
#include <cmath>

#include "ap_docman.h"
#include "custui_options.h"
#include "ed_commands.h"
#include "ov_cust_highlight.h"
#include "ov_cust_settings.h"

namespace {

const double kPercent = 100.0;
const TCHAR* const kPropertiesKey = _T("SOFTWARE\\Harlenby\\Tarnwell\\KDX");
const TCHAR* const kShowPropertiesValue = _T("SHOWPROPS");
/* Room of the stored switch, in bytes as the registry counts them. */
const size_t kShowPropertiesSize = 256;
const TCHAR* const kShowPropertiesCommand = _T("OV_SHOW_KDXPROPS");
const TCHAR* const kShowCommand = _T("_OV_SHOW_KDXPROPSET ");
const TCHAR* const kHideCommand = _T("_OV_HIDE_KDXPROPSET ");
const int kChecked = 1;

/* A level of 0 to 1 in whole percent. Rounded, so that a level applied from the slider reads
 * back as the same position (0.29 * 100 is a little less than 29). */
int percentOf(double level) {
    // Without std::lround the cast would truncate: a slider value of 29 is applied as 0.29, 0.29 *
    // 100 comes back just under 29, and the cast alone would read it back as 28.
    return static_cast<int>(std::lround(level * kPercent));
}

/* Sends the command that shows or hides component properties, when the Properties-palette
 * extension that defines it is loaded. */
void applyShowProperties(int show) {
    // When the extension's command is not defined, nothing is sent, so a ticked or cleared Show
    // Properties has no effect on the stored switch.
    if (acedRegCmds()->lookupGlobalCmd(kShowPropertiesCommand) == nullptr)
        return;
    // The command is queued to run in the current document rather than run here; its trailing
    // space ends the command when the string is fed to the command line.
    acDocManager->sendStringToExecute(curDoc(), show == kChecked ? kShowCommand : kHideCommand,
                                      true, false, true);
}

// kCustUiDisplayNone (-1) and any other value fall through to default and leave the draw mode as
// it is, which is why displayMode starts at None.
void applyDisplayMode(int mode) {
    switch (mode) {
    case kCustUiDisplayMesh:
        ov_CustomDrawMode_setMesh();
        break;
    case kCustUiDisplayCenterLine:
        ov_CustomDrawMode_setCenterLine();
        break;
    case kCustUiDisplayWireFrame:
        ov_CustomDrawMode_setWireFrame();
        break;
    case kCustUiDisplayCenterWireFrame:
        ov_CustomDrawMode_setCenterWireFrame();
        break;
    default:
        break;
    }
}

// DDX_Radio stores -1 when no button of the group is ticked; only an index of 0 or more is
// applied.
bool isTicked(int radioIndex) {
    return radioIndex >= 0;
}

} // namespace

// The order of the tests decides the mode: mesh is tested first, so a word with the mesh bit and
// both other bits gives Mesh. Both bits are tested before either alone, so centre line plus
// wireframe gives 3, not 1.
int ov_CustUi_displayModeOf(int drawMode, int previous) {
    const int both = OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME;
    if ((drawMode & OV_CUSTDRAW_MESH) != 0)
        return kCustUiDisplayMesh;
    if ((drawMode & both) == both)
        return kCustUiDisplayCenterWireFrame;
    if ((drawMode & OV_CUSTDRAW_CENTERLINE) != 0)
        return kCustUiDisplayCenterLine;
    if ((drawMode & OV_CUSTDRAW_WIREFRAME) != 0)
        return kCustUiDisplayWireFrame;
    return previous;
}

bool ov_CustUi_showPropertiesStored() {
    CustUiText text;
    // Any text other than exactly "0" counts as showing properties.
    return ov_CustUi_readRegistryText(HKEY_CURRENT_USER, kPropertiesKey, kShowPropertiesValue,
                                      kShowPropertiesSize, &text) &&
           text != _T("0");
}

void ov_CustUi_readOptions(CustUiOptions* options) {
    // The setting's nonzero result is made exactly kChecked, because DDX_Check and applyOptions
    // treat only 1 as ticked.
    options->highlightMode = ov_Cust_HighlightModeIsOn() != 0 ? kChecked : 0;
    options->materialsEnabled = ov_Cust_HighlightMaterialsEnabled();
    options->noDisplayNonSelected = ov_Cust_HighlightNoDisplayNonSelected();
    options->autoZoom = ov_Cust_HighlightAutoZoomSelection();
    options->luminosity = percentOf(ov_Cust_getLuminance());
    options->transparency = percentOf(ov_Cust_getTransparency());
    options->showProperties = ov_CustUi_showPropertiesStored() ? kChecked : 0;
    // The tab's current mode is passed as the previous value, so a draw-mode word with no mode bit
    // keeps what the tab had, which is None at the first opening.
    options->displayMode = ov_CustUi_displayModeOf(ov_CustomDrawMode_get(), options->displayMode);
    options->torusMode = ov_Cust_getTorusCenterlineMode();
    options->centerLineColor = ov_Cust_getCenterLineColor();
    options->centerLineType = ov_AcCustUtil_getCenterLineType();
    options->clipCheck = ov_Cust_getClipCheck();
    options->clipType = ov_Cust_getClipType();
    options->promptForBreakStyle = ov_CustUi_getPromptForBreakStyle() ? kChecked : 0;
    options->breakStyle = ov_CustUi_getBreakStyle();
}

void ov_CustUi_applyOptions(const CustUiOptions& options) {
    // Only exactly kChecked turns highlighting on; any other value turns it off.
    if (options.highlightMode == kChecked)
        ov_Cust_HighlightModeOn();
    else
        ov_Cust_HighlightModeOff();
    ov_Cust_HighlightMaterialsEnabledSet(options.materialsEnabled == kChecked ? 1 : 0);
    ov_Cust_Set_HighlightNoDisplayNonSelected(options.noDisplayNonSelected == kChecked ? 1 : 0);
    ov_Cust_Set_HighlightAutoZoomSelection(options.autoZoom == kChecked ? 1 : 0);
    applyShowProperties(options.showProperties);
    // Integer percent divided by a double: for example, a slider at 29 gives 0.29.
    const double luminance = options.luminosity / kPercent;
    const double transparency = options.transparency / kPercent;
    ov_Cust_setLuminance(&luminance);
    ov_Cust_setTransparency(&transparency);
    applyDisplayMode(options.displayMode);
    // A torus group with no button ticked (-1) leaves the torus mode unchanged.
    if (isTicked(options.torusMode))
        ov_Cust_setTorusCenterlineMode(options.torusMode);
    ov_Cust_setCenterLineColor(static_cast<short>(options.centerLineColor));
    // Only the linetype name is stored here, as the drawing-load code does when it does not load
    // the linetype into the drawing.
    ov_CustUi_storeCenterLineType(options.centerLineType.c_str());
    ov_CustUi_setPromptForBreakStyle(options.promptForBreakStyle == kChecked);
    if (isTicked(options.breakStyle))
        ov_CustUi_setBreakStyle(options.breakStyle);
    // The clip check is passed as exchanged, unlike the other checks, which are reduced to 1 or 0.
    ov_Cust_setClipCheck(options.clipCheck);
    if (isTicked(options.clipType))
        ov_Cust_setClipType(static_cast<short>(options.clipType));
}
