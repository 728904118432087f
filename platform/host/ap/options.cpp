/* options.cpp - the host's Options dialog, its System tab and the tabs applications add to it
 * (ap_options.h). */
#include "ap_options.h"

#include <algorithm>
#include <utility>

#include "ap_apps.h"
#include "ap_docman.h"
#include "ed_api.h"
#include "ed_host.h"
#include "os_module.h"
#include "os_msgbox.h"
#include "rx_host.h"

using ov::os::tstring;

namespace {

/* The module file this library is, whose resources hold the System tab. */
const TCHAR* const kHostModule = _T("libhostap");
// Resource id of the System tab's template in the host module.
const UINT kSystemTemplate = 100;
// Control id of the System tab's text showing the current drawing's title.
const int kDrawingText = 102;

std::vector<std::pair<tstring, tstring>>& registrations() {
    // Registrations as (module file, dialog name) pairs in the order they were made. The list is
    // built on first use and kept until resetExtendedTabs.
    static std::vector<std::pair<tstring, tstring>> list;
    return list;
}

/* The host's own tab: what drawing the options are shown for. */
class SystemTab : public CPropertyPage {
public:
    SystemTab() : CPropertyPage(kSystemTemplate) {
        // The template is taken from the host library's own resources, not from the calling
        // program's.
        SetTemplate(kSystemTemplate, GetModuleHandle(kHostModule));
    }
    BOOL OnInitDialog() override {
        AcApDocument* document = acDocManager->curDocument();
        // With no open document the text is left empty.
        SetDlgItemText(GetSafeHwnd(), kDrawingText, document ? document->docTitle() : _T(""));
        return CPropertyPage::OnInitDialog();
    }
};

/* The Options dialog: OK, Apply and Cancel reach the application tabs as the tab protocol
 * says. */
class OptionsSheet : public CPropertySheet {
public:
    explicit OptionsSheet(const std::vector<CAdUiTabChildDialog*>& tabs)
        : CPropertySheet(_T("Options")), m_tabs(tabs) {
        SetHelpButton(TRUE);
    }

    BOOL OnOKButton() override { return pressed(true); }
    BOOL OnApplyButton() override { return pressed(false); }
    /* Help of the application tab shown; the System tab (page 0) has none. */
    void OnHelpButton() override {
        const int shown = GetActiveIndex();
        // Page 0 is the System tab, so page k is m_tabs[k-1]. With two application tabs, page 2
        // calls the second tab's help.
        if (shown >= 1 && static_cast<size_t>(shown) <= m_tabs.size())
            m_tabs[static_cast<size_t>(shown - 1)]->OnMainDialogHelp();
    }
    void OnCancelButton() override {
        // Only tabs that have a window were shown. A tab never opened gets no Cancel.
        CPropertySheet::OnCancelButton();
        for (CAdUiTabChildDialog* tab : m_tabs)
            if (tab->GetSafeHwnd())
                tab->OnMainDialogCancel();
    }

private:
    /* OK or Apply: the pages agree, then the tabs marked dirty before hear of it. */
    BOOL pressed(bool ok) {
        // The dirty tabs are gathered before the base handling runs, since it may clear the marks
        // (Apply does). The tabs dirty at the press are the ones told.
        std::vector<CAdUiTabChildDialog*> dirty = dirtyTabs();
        // When the base handling answers FALSE, no tab hears of OK or Apply.
        if (!(ok ? CPropertySheet::OnOKButton() : CPropertySheet::OnApplyButton()))
            return FALSE;
        for (CAdUiTabChildDialog* tab : dirty) {
            if (ok)
                tab->OnMainDialogOK();
            else
                tab->OnMainDialogApply();
        }
        return TRUE;
    }
    std::vector<CAdUiTabChildDialog*> dirtyTabs() const {
        std::vector<CAdUiTabChildDialog*> dirty;
        for (CAdUiTabChildDialog* tab : m_tabs)
            if (tab->GetSafeHwnd() && tab->IsDirty())
                dirty.push_back(tab);
        return dirty;
    }
    std::vector<CAdUiTabChildDialog*> m_tabs;
};

} // namespace

// Template 0 until AddTab gives the application's own.
CAdUiTabChildDialog::CAdUiTabChildDialog() : CPropertyPage(0) {}

void CAdUiTabChildDialog::OnTabActivation(BOOL) {}

BOOL CAdUiTabChildDialog::OnTabChanging() {
    // UpdateData(TRUE) moves the control values into the members; its FALSE keeps the tab shown.
    return UpdateData(TRUE);
}

void CAdUiTabChildDialog::OnMainDialogOK() {}

void CAdUiTabChildDialog::OnMainDialogCancel() {}

void CAdUiTabChildDialog::OnMainDialogApply() {}

void CAdUiTabChildDialog::OnMainDialogHelp() {}

void CAdUiTabChildDialog::OnTabDisable() {}

void CAdUiTabChildDialog::OnTabEnable() {}

void CAdUiTabChildDialog::SetDirty(BOOL dirty) {
    SetModified(dirty);
}

BOOL CAdUiTabChildDialog::OnSetActive() {
    OnTabActivation(TRUE);
    return TRUE;
}

BOOL CAdUiTabChildDialog::OnKillActive() {
    // The tab hears of its deactivation only when it agrees to leave.
    if (!OnTabChanging())
        return FALSE;
    OnTabActivation(FALSE);
    return TRUE;
}

BOOL CAdUiTabChildDialog::OnApply() {
    // The page itself does nothing on Apply; OptionsSheet calls the tab's hooks.
    return TRUE; /* the host calls OnMainDialogOK or OnMainDialogApply */
}

void CAdUiTabChildDialog::OnReset() {}

CAdUiTabExtensionManager::CAdUiTabExtensionManager(const TCHAR* dialogName)
    : m_dialogName(dialogName ? dialogName : _T("")) {}

BOOL CAdUiTabExtensionManager::AddTab(HINSTANCE module, UINT templateId, const TCHAR* name,
                                      CAdUiTabChildDialog* tab) {
    // Tabs are compared by pointer, so the same object cannot be added twice.
    if (!tab || !name || std::find(m_tabs.begin(), m_tabs.end(), tab) != m_tabs.end())
        return FALSE;
    tab->SetTemplate(templateId, module);
    tab->SetTitle(name);
    m_tabs.push_back(tab);
    return TRUE;
}

BOOL acedRegisterExtendedTab(const TCHAR* appName, const TCHAR* dialogName) {
    if (!appName || !dialogName)
        return FALSE;
    for (const auto& r : registrations())
        if (_tcsicmp(r.first.c_str(), appName) == 0 && _tcsicmp(r.second.c_str(), dialogName) == 0)
            return TRUE;
    registrations().emplace_back(appName, dialogName);
    return TRUE;
}

namespace hostap {

int showOptionsDialog() {
    CAdUiTabExtensionManager manager(OV_OPTIONS_DIALOG_NAME);
    // The list is copied, so the same applications hear kInitDialogMsg and kEndDialogMsg even if
    // registrations change while messages go out.
    std::vector<std::pair<tstring, tstring>> asked = registrations();
    auto tell = [&asked, &manager](AcRx::AppMsgCode message) {
        for (const auto& r : asked)
            if (_tcsicmp(r.second.c_str(), OV_OPTIONS_DIALOG_NAME) == 0)
                sendToApplicationNamed(r.first.c_str(), message, &manager);
    };
    // Applications add their tabs during kInitDialogMsg, so this must come before the pages are
    // built.
    tell(AcRx::kInitDialogMsg);
    SystemTab system;
    OptionsSheet sheet(manager.tabs());
    // The System tab is added first and so is page 0, which OnHelpButton relies on.
    sheet.AddPage(&system);
    for (CAdUiTabChildDialog* tab : manager.tabs())
        sheet.AddPage(tab);
    const int result = static_cast<int>(sheet.DoModal());
    // The same manager goes out with kEndDialogMsg once the dialog is closed.
    tell(AcRx::kEndDialogMsg);
    return result;
}

void addOptionsCommand() {
    hosted::addHostCommand(_T("OPTIONS"), [] {
        // IDOK and IDCANCEL both finish the command normally; only -1, a dialog that could not be
        // made, gives RTCAN.
        if (showOptionsDialog() != -1)
            return RTNORM;
        ovrx_print(_T("\nThe Options dialog cannot be shown.\n"));
        return RTCAN;
    });
}

void resetExtendedTabs() {
    registrations().clear();
}

} // namespace hostap
