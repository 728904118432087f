/* ap_options.h - the host's Options dialog and the tabs that applications add to it.
 *
 * An application asks for a place in a host dialog with acedRegisterExtendedTab (its module
 * file name and the dialog's name, "OptionsDialog"). Each time that dialog opens, the host
 * sends the application kInitDialogMsg (rx_linker.h) with the dialog's tab extension
 * manager as packet; the application adds its tab, a CAdUiTabChildDialog made from a
 * template of its own module. The tab is a page of the dialog (os_dialog.h): the scripted
 * user switches to it with "page <name>" and works its controls.
 *
 * The host's part when the dialog closes: OK calls OnMainDialogOK of each tab marked dirty
 * (SetDirty), Apply calls OnMainDialogApply of each dirty tab and clears the marks, Cancel
 * calls OnMainDialogCancel of every tab that was shown; a tab's members are the tab's own
 * business, so Cancel leaves them as the tab keeps them. The dialog's Help button calls
 * OnMainDialogHelp of the application tab shown (the System tab has no help). Once the
 * dialog is closed, the host sends each registered application kEndDialogMsg with the same
 * manager as packet. */
#pragma once

#include <vector>

#include "ap_export.h"
#include "os_dialog.h"

/* The name of the host's Options dialog as applications see it. */
#define OV_OPTIONS_DIALOG_NAME _T("OptionsDialog")

/* A tab of a host dialog. Made by the application (it may live as long as the module); the
 * host gives it its template when the application adds it. */
class HOST_AP_API CAdUiTabChildDialog : public CPropertyPage {
public:
    CAdUiTabChildDialog();

    /* The tab is shown (TRUE) or another one is (FALSE). */
    virtual void OnTabActivation(BOOL activate);
    /* Another tab is to be shown: the base saves the controls into the members; FALSE
     * keeps this tab. */
    virtual BOOL OnTabChanging();
    /* The main dialog's buttons, as told in the header comment. */
    virtual void OnMainDialogOK();
    virtual void OnMainDialogCancel();
    virtual void OnMainDialogApply();
    virtual void OnMainDialogHelp();
    /* The host takes input away from the tab, or gives it back; the base does nothing. */
    virtual void OnTabDisable();
    virtual void OnTabEnable();
    /* Marks the tab changed, so that OK and Apply reach it, and enables Apply. */
    void SetDirty(BOOL dirty = TRUE);
    BOOL IsDirty() const { return isModified(); }

    /* Page hooks that carry the tab protocol; applications override the ones above. */
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnReset() override;
};

/* The tab class of applications that use the host's extended controls; the same here. */
class HOST_AP_API CAcUiTabChildDialog : public CAdUiTabChildDialog {};

/* What an application gets, as the packet of kInitDialogMsg, to add its tabs. */
class HOST_AP_API CAdUiTabExtensionManager {
public:
    explicit CAdUiTabExtensionManager(const TCHAR* dialogName);
    /* The dialog's name ("OptionsDialog"). */
    const TCHAR* GetDialogName() const { return m_dialogName.c_str(); }
    /* Adds tab, named name, made from the template templateId of module (the application's
     * own). FALSE for a NULL tab or name, or a tab added already. */
    BOOL AddTab(HINSTANCE module, UINT templateId, const TCHAR* name, CAdUiTabChildDialog* tab);
    const std::vector<CAdUiTabChildDialog*>& tabs() const { return m_tabs; }

private:
    ov::os::tstring m_dialogName;
    std::vector<CAdUiTabChildDialog*> m_tabs;
};

/* Registers the application module file (as loaded, e.g. "OV_CUSTUI.ARX") for the tabs of
 * dialogName. FALSE for NULL names; registering twice is one registration. */
HOST_AP_API BOOL acedRegisterExtendedTab(const TCHAR* appName, const TCHAR* dialogName);

namespace hostap {

/* Opens the Options dialog: the host's System tab, then the tabs of the registered
 * applications that are loaded, in the order they registered. Answers IDOK or IDCANCEL
 * (-1 when it cannot be made). */
HOST_AP_API int showOptionsDialog();
/* Adds the OPTIONS command, which opens the dialog. */
HOST_AP_API void addOptionsCommand();
/* Test hook: forgets the registrations. */
HOST_AP_API void resetExtendedTabs();

} // namespace hostap
