/* custui_optionstab.cpp - the module's tab of the host's Options dialog (dialog template 152
 * of this module): its controls' texts and data exchange, the check boxes that enable others,
 * the Color and Linetype buttons, and OK, Apply and Help. Everything the tab changes is kept
 * in the tab until it is applied, so that Cancel leaves every setting as it was. */
#include <vector>

#include "ap_docman.h"
#include "custui_options.h"
#include "custui_selection.h"
#include "ed_api.h"
#include "os_module.h"
#include "ov_cfg.h"
#include "ov_msg.h"
#include "ov_product.h"
#include "ov_str.h"

namespace {

// Template resource of this module, loaded through the module handle given to AddTab.
const UINT kTemplate = 152;
// Translated through ov_Msg with kTabNameFormat when the tab is added, while the captions use
// kCaptionFormat.
const char* const kTabName = "Orvane KDX";
const char* const kMessageKey = "CAD";
const int kTabNameFormat = 1;
const int kCaptionFormat = 0;

/* Controls. */
const int kHighlightEnabled = 2116, kLuminosityBar = 2117, kTransparencyBar = 2170;
const int kLuminosityText = 2129, kDimmerText = 2130, kBrighterText = 2131;
const int kNoDisplayNonSelected = 2165, kAutoZoom = 2166;
const int kMesh = 2139, kModified = 2145, kBaseball = 2151, kQuadrants = 2152, kCurved = 2157;
const int kHigh = 2161, kMedium = 2162, kLow = 2163;
const int kClipEnabled = 2153, kPromptForStyle = 2156, kMaterialsEnabled = 2160;
const int kRenderOptions = 2164, kShowProperties = 2168;
const int kColorButton = 2148, kLinetypeButton = 2150, kSelectButton = 2132;
/* Places of the linetype picker's name buffer. */
const int kLinetypeNameSize = 100;
/* The command that applies the tab as Apply does. */
const int kApplyCommand = 153;

/* The help topic of the tab. */
const TCHAR* const kHelpSection = _T("COMMON-HELP");
const LONG kHelpContext = 7001;

/* The captions of the template, in its order of group boxes and controls, each shown as its
 * translation. */
struct Caption {
    int id;
    const char* text;
};
// OnInitDialog sets each id's text to the translation of its entry. A control added to the
// template shows its translated caption only once it has an entry here.
const Caption kCaptions[] = {
    {2147, "Highlight Options"},
    {kHighlightEnabled, "Enabled"},
    {kLuminosityText, "Luminosity"},
    {kDimmerText, "Dimmer"},
    {kBrighterText, "Brighter"},
    {2169, "Shaded Transparency Level"},
    {kNoDisplayNonSelected, "Do not Display Non-Selected"},
    {kAutoZoom, "Auto Zoom after Selection"},
    {2140, "Display mode"},
    {kMesh, "Mesh"},
    {2136, "Centerline"},
    {2137, "Wireframe"},
    {2138, "Wireframe w/ Centerline"},
    {2154, "Clipped Graphics"},
    {kClipEnabled, "Enabled"},
    {kBaseball, "Baseball"},
    {kQuadrants, "Quadrants"},
    {2155, "Breaks"},
    {kPromptForStyle, "Prompt For Style"},
    {kCurved, "Curved"},
    {2158, "Straight"},
    {2159, "Invisible"},
    {2146, "Torus Centerline Style"},
    {kModified, "Modified"},
    {2141, "True"},
    {2142, "Extended"},
    {2149, "Centerline Properties"},
    {kColorButton, "Color"},
    {kLinetypeButton, "Linetype"},
    {2167, "Component Properties"},
    {kShowProperties, "Show Properties"},
    {kSelectButton, "Select"},
    {kMaterialsEnabled, "Shaded Transparency Enabled"},
    {kHigh, "High"},
    {kMedium, "Medium"},
    {kLow, "Low"},
    {kRenderOptions, "Enable Render Options"},
};

/* The controls a check box enables while it is ticked. */
struct Dependents {
    int checkBox;
    std::vector<int> controls;
};
// kHigh, kMedium and kLow appear under both Highlight Enabled and Shaded Transparency Enabled.
// Their enabled state follows whichever of the two check boxes was handled last.
const Dependents kDependents[] = {
    {kHighlightEnabled,
     {kLuminosityText, kDimmerText, kBrighterText, kLuminosityBar, kNoDisplayNonSelected,
      kMaterialsEnabled, kHigh, kMedium, kLow, kAutoZoom}},
    {kClipEnabled, {kBaseball, kQuadrants}},
    {kMaterialsEnabled, {kHigh, kMedium, kLow}},
};

/* The process's tab, made when the module is attached and gone when it is detached. */
CTab1 theTab;

} // namespace

// Resetting to NULL lets OnInitDialog and the module's release both call this without deleting the
// same font twice.
void CTab1::releaseFont() {
    if (m_font != NULL)
        DeleteObject(m_font);
    m_font = NULL;
}

BOOL CTab1::OnInitDialog() {
    // Each opening makes a new control font, so the one from the previous opening is deleted
    // first.
    releaseFont();
    m_font = ov_MfcDlg_setControlFontBound(GetSafeHwnd());
    for (const Caption& caption : kCaptions)
        SetDlgItemText(GetSafeHwnd(), caption.id,
                       ov_Msg(caption.text, kMessageKey, kCaptionFormat));
    // The settings are read before the base OnInitDialog, whose data exchange then writes them
    // into the controls.
    ov_CustUi_readOptions(&m_options);
    CAcUiTabChildDialog::OnInitDialog();
    // Run after the controls hold the read values, since enableDependents reads each check box's
    // live state. Shaded Transparency Enabled is not handled here.
    enableDependents(kHighlightEnabled);
    enableDependents(kClipEnabled);
    SetDirty(TRUE);
    return TRUE;
}

// Radio groups are named by their first button, and a group's index counts buttons from that one.
// The centre-line colour and linetype are not exchanged; only the Color and Linetype buttons
// change them.
void CTab1::DoDataExchange(CDataExchange* dx) {
    DDX_Check(dx, kHighlightEnabled, m_options.highlightMode);
    DDX_Slider(dx, kLuminosityBar, m_options.luminosity);
    DDX_Slider(dx, kTransparencyBar, m_options.transparency);
    DDX_Radio(dx, kMesh, m_options.displayMode);
    DDX_Radio(dx, kModified, m_options.torusMode);
    DDX_Check(dx, kClipEnabled, m_options.clipCheck);
    DDX_Radio(dx, kBaseball, m_options.clipType);
    DDX_Check(dx, kPromptForStyle, m_options.promptForBreakStyle);
    DDX_Radio(dx, kCurved, m_options.breakStyle);
    DDX_Check(dx, kMaterialsEnabled, m_options.materialsEnabled);
    DDX_Radio(dx, kHigh, m_options.renderQuality);
    DDX_Check(dx, kRenderOptions, m_options.renderOptions);
    DDX_Check(dx, kNoDisplayNonSelected, m_options.noDisplayNonSelected);
    DDX_Check(dx, kAutoZoom, m_options.autoZoom);
    DDX_Check(dx, kShowProperties, m_options.showProperties);
}

void CTab1::enableDependents(int checkBox) {
    // Reads the control itself rather than m_options, so a click takes effect before any
    // UpdateData(TRUE).
    const BOOL ticked =
        SendMessage(GetDlgItem(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED ? TRUE : FALSE;
    for (const Dependents& dependents : kDependents)
        if (dependents.checkBox == checkBox)
            for (int control : dependents.controls)
                EnableWindow(GetDlgItem(control), ticked);
}

BOOL CTab1::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Checked before the notification code, so any notification of this id applies the tab.
    if (id == kApplyCommand) {
        OnMainDialogApply();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case kHighlightEnabled:
        case kClipEnabled:
        case kMaterialsEnabled:
            enableDependents(id);
            break;
        case kColorButton: {
            // The picker starts from the tab's kept colour; the new colour is kept only when the
            // picker returns RTNORM and is applied only by OK or Apply.
            short color = static_cast<short>(m_options.centerLineColor);
            if (ov_CustUi_pickCenterLineColor(&color) == RTNORM)
                m_options.centerLineColor = color;
            break;
        }
        case kLinetypeButton: {
            TCHAR name[kLinetypeNameSize];
            // At most kLinetypeNameSize - 1 characters of the kept name are copied into the
            // picker's buffer.
            ov_Str_ncpy(name, m_options.centerLineType.c_str(), kLinetypeNameSize - 1);
            // The picked name replaces the kept one only when the picker returns 1.
            if (ov_CustUi_pickLinetype(name) == 1)
                m_options.centerLineType = name;
            break;
        }
        case kSelectButton:
            // Called at once, not kept until the tab is applied.
            ov_CustUi_highlightSetCommand();
            break;
        default:
            break;
        }
    }
    // The base class still receives every command, including the ones handled above.
    return CAcUiTabChildDialog::OnCommand(wParam, lParam);
}

/* The controls' values as the user left them (when the tab's window is there), applied. */
void CTab1::apply() {
    // Without a window, m_options as last exchanged or read is applied.
    if (GetSafeHwnd() != NULL)
        UpdateData(TRUE);
    ov_CustUi_applyOptions(m_options);
    // Custom entities are regenerated after every apply, so they are drawn with the new settings.
    ov_CustUi_regenCustomEntities();
}

void CTab1::OnMainDialogOK() {
    apply();
}

void CTab1::OnMainDialogApply() {
    apply();
    SetDirty(TRUE);
    // With no current document the graphics flush is skipped; otherwise updates are queued and
    // then flushed at once.
    if (AcApDocument* document = curDoc()) {
        document->transactionManager()->queueForGraphicsFlush();
        document->transactionManager()->flushGraphics();
    }
}

void CTab1::OnMainDialogHelp() {
    ov_Help_DisplayContext(NULL, ov_App_getHelpFileFromSection(kHelpSection), kHelpSection,
                           kHelpContext);
}

void CTab1::OnTabDisable() {
    EnableWindow(GetSafeHwnd(), FALSE);
}

void CTab1::OnTabEnable() {
    EnableWindow(GetSafeHwnd(), TRUE);
}

BOOL CTab1::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only custom-draw notifications from the luminosity bar are answered here; a null header and
    // all other notifications go to the base class.
    if (header && header->idFrom == kLuminosityBar && header->code == NM_CUSTOMDRAW) {
        *result = CDRF_DODEFAULT;
        return TRUE;
    }
    return CAcUiTabChildDialog::OnNotify(wParam, lParam, result);
}

void ov_CustUi_addOptionsTab(void* packet) {
    auto* manager = static_cast<CAdUiTabExtensionManager*>(packet);
    // The packet is taken as the tab extension manager; a null packet or a dialog of another name
    // gets no tab.
    if (manager == nullptr || _tcscmp(manager->GetDialogName(), OV_OPTIONS_DIALOG_NAME) != 0)
        return;
    // The same process-wide theTab is passed for every opening, which is why OnInitDialog re-reads
    // the settings and replaces the font each time.
    manager->AddTab(GetModuleHandle(OV_CUSTUI_MODULE_FILE), kTemplate,
                    ov_Msg(kTabName, kMessageKey, kTabNameFormat), &theTab);
}

void ov_CustUi_releaseOptionsTab() {
    // Deletes the font left by the last opening.
    theTab.releaseFont();
}
