/* custui_options.h - the module's tab of the host's Options dialog: the settings it shows, one
 * value per control, read from the entity module, this module and the registry when the tab
 * opens and applied when the user confirms the dialog or presses Apply; and the tab itself.
 * Main thread only. */
#pragma once

#include "ap_options.h"
#include "custui_module.h"

/* The module file the host knows this application by, for the tab's registration. */
#define OV_CUSTUI_MODULE_FILE _T("OV_CUSTUI.ARX")

/* The display modes of the tab's radio group, in its order (none: no button ticked). */
enum CustUiDisplayMode {
    kCustUiDisplayNone = -1,
    kCustUiDisplayMesh = 0,
    kCustUiDisplayCenterLine = 1,
    kCustUiDisplayWireFrame = 2,
    kCustUiDisplayCenterWireFrame = 3,
};

/* What the tab shows: checks are 0 or 1, radio groups the index of the ticked button (-1 for
 * none), the two levels in percent. */
struct CustUiOptions {
    int highlightMode = 0;
    int luminosity = 0;
    int transparency = 0;
    /* None until a draw-mode word names one, so that OK does not change a draw mode the tab
     * does not show. */
    int displayMode = kCustUiDisplayNone;
    int torusMode = 0;
    int clipCheck = 0;
    int clipType = 0;
    int promptForBreakStyle = 0;
    int breakStyle = 0;
    int materialsEnabled = 0;
    int noDisplayNonSelected = 0;
    int autoZoom = 0;
    int showProperties = 0;
    /* The hidden render controls: shown as they are, never read from or applied to a
     * setting. */
    int renderQuality = 0;
    int renderOptions = 0;
    int centerLineColor = 0;
    CustUiText centerLineType;
};

/* The display mode the draw-mode word shows: mesh when its mesh bit is set, else wireframe
 * with centre line when both the centre-line and wireframe bits are, else the one of the two
 * that is; previous when the word has none of them. */
int ov_CustUi_displayModeOf(int drawMode, int previous);
/* Whether the Properties-palette extension's stored switch (HKEY_CURRENT_USER
 * "SOFTWARE\Harlenby\Tarnwell\KDX", text value "SHOWPROPS") shows component properties: a
 * value read that is not "0". False when the key or the value cannot be read. */
bool ov_CustUi_showPropertiesStored();
/* Fills every setting of options from the current settings (the display mode kept when the
 * draw-mode word names none; the hidden render values untouched). */
void ov_CustUi_readOptions(CustUiOptions* options);
/* Applies every setting of options: highlight mode and its switches, show properties (sent
 * to the current document as "_OV_SHOW_KDXPROPSET " or "_OV_HIDE_KDXPROPSET " when the
 * Properties-palette extension's command OV_SHOW_KDXPROPS is defined, else nothing), the
 * levels (percent / 100), the draw mode, the torus and centre-line settings, the break
 * settings and clipping. A radio group with no button ticked leaves its setting as it was. */
void ov_CustUi_applyOptions(const CustUiOptions& options);

/* The tab: one instance for the process, added to every Options dialog the host opens. */
class CTab1 : public CAcUiTabChildDialog {
public:
    /* The tab leaves its control font to releaseFont: at the process's end the font table
     * may be gone before the tab. */
    CTab1() = default;
    CTab1(const CTab1&) = delete;
    CTab1& operator=(const CTab1&) = delete;

    /* Gives the tab the control font, the translated captions and the current settings, and
     * marks it changed so that OK and Apply reach it. */
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    /* The check boxes that enable others, Color and Linetype (kept by the tab until it is
     * applied), the hidden Select, and the command that applies. */
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /* OK: applies and regenerates the custom entities. Apply: the same, then marks the tab
     * changed again and flushes the current document's graphics. Cancel changes nothing. */
    void OnMainDialogOK() override;
    void OnMainDialogApply() override;
    /* Shows the help topic of the tab. */
    void OnMainDialogHelp() override;
    /* The host takes input away from the tab as a whole, or gives it back. */
    void OnTabDisable() override;
    void OnTabEnable() override;
    /* The luminosity trackbar's custom drawing is left to the control (CDRF_DODEFAULT). */
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    /* Deletes the control font of the last opening, if any. */
    void releaseFont();

private:
    /* Enables or disables the controls that follow the check box's state. */
    void enableDependents(int checkBox);
    void apply();
    CustUiOptions m_options;
    HFONT m_font = NULL;
};

/* The packet of the host's init-dialog message: adds the tab, named by the translation of
 * "Orvane KDX", to the Options dialog (other dialogs get nothing). */
void ov_CustUi_addOptionsTab(void* packet);
/* Deletes what the tab holds between openings (its control font); when the module unloads. */
void ov_CustUi_releaseOptionsTab();
