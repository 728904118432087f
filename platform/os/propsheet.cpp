/* propsheet.cpp - property sheets and their pages (os_dialog.h). */
#include "os_answer.h"
#include "os_dialog.h"
#include "os_msgbox.h"

using ov::os::tstring;

// A null caption leaves m_title empty, and DoModal then fills it from the page template's caption.
CPropertyPage::CPropertyPage(UINT templateId, const TCHAR* caption) : CDialog(templateId) {
    if (caption)
        m_title = caption;
}

// SetActivePage refuses to switch to a page whose OnSetActive returns FALSE; this default always
// accepts.
BOOL CPropertyPage::OnSetActive() {
    return TRUE;
}

// Whether the page may be left: the tab switch, OK and Apply all stop when UpdateData(TRUE) fails.
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

// applyPages calls this only for pages whose window exists. A FALSE result stops the apply and
// brings this page forward.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

// OnCancelButton calls this for each page with a window, so a page never shown is not reset.
void CPropertyPage::OnReset() {
    OnCancel();
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// A page not yet added to a sheet only records the flag. Otherwise the sheet recomputes whether
// Apply is enabled.
void CPropertyPage::SetModified(BOOL changed) {
    m_modified = changed != FALSE;
    if (m_sheet)
        m_sheet->updateApply();
}

namespace {

/* The sheet's own controls, made in this order: the tabs, then the buttons. */
const ov::os::DialogControl kSheetControls[] = {
    {_T(""), AFX_IDC_TAB_CONTROL, _T("SysTabControl32"), {_T("WS_VISIBLE")}, 0, 0, 0, 0},
    {_T("OK"), IDOK, _T("Button"), {_T("BS_DEFPUSHBUTTON"), _T("WS_VISIBLE")}, 0, 0, 50, 14},
    {_T("Cancel"), IDCANCEL, _T("Button"), {_T("WS_VISIBLE")}, 0, 0, 50, 14},
    {_T("&Apply"),
     ID_APPLY_NOW,
     _T("Button"),
     {_T("WS_VISIBLE"), _T("WS_DISABLED")},
     0,
     0,
     50,
     14}};

/* The Help button of a sheet that has one, after Apply. */
const ov::os::DialogControl kHelpButton = {_T("&Help"), IDHELP, _T("Button"), {_T("WS_VISIBLE")},
                                           0,           0,      50,           14};

} // namespace

// selectPage is checked against the page count only in DoModal, so pages may be added after
// construction.
CPropertySheet::CPropertySheet(const TCHAR* caption, HWND parent, UINT selectPage)
    : m_caption(caption ? caption : _T("")), m_parent(parent), m_select(selectPage) {}

// Detaches each page so it no longer calls updateApply on a destroyed sheet. The pages themselves
// are not deleted here.
CPropertySheet::~CPropertySheet() {
    for (CPropertyPage* page : m_pages) {
        page->DestroyWindow();
        page->m_sheet = nullptr;
    }
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

// With the sheet window open, the new tab goes at index size - 1, so tab index and page index stay
// equal.
void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_sheet = this;
    page->m_modified = false;
    m_pages.push_back(page);
    if (m_hWnd)
        SendMessage(GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_INSERTITEM, m_pages.size() - 1,
                    reinterpret_cast<LPARAM>(page->m_title.c_str()));
}

// Out-of-range indexes give null, so m_active == -1 reads as "no page shown".
CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

// Page windows are made lazily, as children of the sheet, on first activation. A failure keeps the
// page's reason in m_error for DoModal's log.
bool CPropertySheet::makePage(int index) {
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (page->GetSafeHwnd())
        return true;
    if (page->makeWindow(page->m_nIDTemplate, m_hWnd))
        return true;
    m_error = page->lastError();
    return false;
}

// The order is: leave the current page, make and ask the new one, then swap visibility and the
// tab. Any refusal leaves the old page shown and m_active unchanged.
BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount() || !m_hWnd)
        return FALSE;
    CPropertyPage* shown = GetPage(m_active);
    // Reselecting the current page skips OnKillActive, so its data is not validated twice.
    if (index == m_active)
        return TRUE;
    if (shown && !shown->OnKillActive())
        return FALSE;
    if (!makePage(index))
        return FALSE;
    CPropertyPage* page = GetPage(index);
    if (!page->OnSetActive())
        return FALSE;
    if (shown)
        ShowWindow(shown->GetSafeHwnd(), SW_HIDE);
    ShowWindow(page->GetSafeHwnd(), SW_SHOW);
    m_active = index;
    // Selecting the tab keeps the tab control in step when the page is changed from code.
    SendMessage(GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_SETCURSEL, static_cast<WPARAM>(index),
                0);
    return TRUE;
}

// Apply is enabled while any page is modified. For example, pages with modified flags false, true
// and false enable it.
void CPropertySheet::updateApply() {
    bool modified = false;
    for (CPropertyPage* page : m_pages)
        modified = modified || page->isModified();
    if (m_hWnd)
        EnableWindow(GetDlgItem(m_hWnd, ID_APPLY_NOW), modified);
}

// Pages never shown have no window and are skipped. On the first failure no modified flag is
// cleared, so Apply stays enabled.
BOOL CPropertySheet::applyPages() {
    for (size_t i = 0; i < m_pages.size(); i++) {
        CPropertyPage* page = m_pages[i];
        if (page->GetSafeHwnd() && !page->OnApply()) {
            // This can itself fail if the current page refuses to be left; FALSE is returned
            // either way.
            SetActivePage(static_cast<int>(i));
            return FALSE;
        }
    }
    for (CPropertyPage* page : m_pages)
        page->m_modified = false;
    updateApply();
    return TRUE;
}

// The procedure ends the dialog only when this returns TRUE.
BOOL CPropertySheet::OnOKButton() {
    CPropertyPage* shown = GetPage(m_active);
    if (shown && !shown->OnKillActive())
        return FALSE;
    return applyPages();
}

BOOL CPropertySheet::OnApplyButton() {
    // The qualified call runs this class's OnOKButton even where a derived class overrides it. Its
    // result is ignored by the procedure.
    return CPropertySheet::OnOKButton(); /* the same, but the sheet stays */
}

void CPropertySheet::OnHelpButton() {}

void CPropertySheet::OnCancelButton() {
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnReset();
}

// m_error is cleared here and gathers every failure of this run. It is logged when no page can be
// shown.
INT_PTR CPropertySheet::DoModal() {
    m_error.clear();
    if (m_pages.empty()) {
        m_error = _T("the property sheet has no pages");
        ov::os::recordEvent(_T("dialog error"), m_caption, m_error);
        return -1;
    }
    // Popup of the dialog class with zero size. The USERDATA pointer is stored before the
    // procedure is swapped in, so procedure finds the sheet on its first message.
    m_hWnd = CreateWindowEx(0, _T("#32770"), m_caption.c_str(), WS_POPUP | WS_CAPTION, 0, 0, 0, 0,
                            m_parent, NULL, NULL, NULL);
    if (!m_hWnd)
        return -1;
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    // Control creation goes on after a failure; each failure's reason lands in m_error.
    for (const ov::os::DialogControl& c : kSheetControls)
        ov::os::createControl(m_hWnd, c, &m_error);
    if (m_helpButton)
        ov::os::createControl(m_hWnd, kHelpButton, &m_error);
    // Answered to DM_GETDEFID until a DM_SETDEFID changes it.
    m_defaultId = IDOK;
    HWND tabs = GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    for (size_t i = 0; i < m_pages.size(); i++) {
        CPropertyPage* page = m_pages[i];
        ov::os::DialogTemplate t;
        // A page without a title takes its template's caption; when that cannot be loaded, its tab
        // stays blank.
        if (page->m_title.empty() && page->loadTemplate(page->m_nIDTemplate, &t, NULL))
            page->m_title = t.caption;
        SendMessage(tabs, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(page->m_title.c_str()));
    }
    // With no page active, SetActivePage has no page to leave for the first selection.
    m_active = -1;
    m_ended = false;
    m_result = -1;
    // For example, with three pages a selectPage of 5 falls back to page 0.
    int select = m_select < m_pages.size() ? static_cast<int>(m_select) : 0;
    ShowWindow(m_hWnd, SW_SHOW);
    // If the first page cannot be shown, no user loop runs and the result stays -1.
    if (SetActivePage(select))
        m_result = ov::os::runDialogUser(m_hWnd, &m_ended, &m_result);
    else
        ov::os::recordEvent(_T("dialog error"), m_caption, m_error);
    // The pages stay added to the sheet; only their windows go.
    for (CPropertyPage* page : m_pages)
        page->DestroyWindow();
    DestroyWindow(m_hWnd);
    // Cleared so AddPage, updateApply and the destructor no longer touch the destroyed window.
    m_hWnd = NULL;
    m_active = -1;
    return m_result;
}

LRESULT CPropertySheet::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CPropertySheet* sheet =
        reinterpret_cast<CPropertySheet*>(GetWindowLongPtr(window, GWLP_USERDATA));
    // Messages that arrive before USERDATA is set find no sheet and return 0.
    if (!sheet)
        return 0;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        int id = LOWORD(wParam);
        // OK ends the dialog only when every page applies. Cancel always ends it after resetting
        // the pages, and Apply leaves it open.
        if (id == IDOK && sheet->OnOKButton()) {
            sheet->m_ended = true;
            sheet->m_result = IDOK;
        } else if (id == IDCANCEL) {
            sheet->OnCancelButton();
            sheet->m_ended = true;
            sheet->m_result = IDCANCEL;
        } else if (id == ID_APPLY_NOW) {
            sheet->OnApplyButton();
        } else if (id == IDHELP && sheet->m_helpButton) {
            sheet->OnHelpButton();
        }
        // Every button click counts as handled, including a Help click on a sheet without the Help
        // button.
        return TRUE;
    }
    if (message == DM_SETDEFID) {
        sheet->m_defaultId = static_cast<int>(wParam);
        return TRUE;
    }
    if (message == DM_GETDEFID)
        return MAKELONG(sheet->m_defaultId, DC_HASDEFID);
    if (message == WM_CLOSE)
        return SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (message == WM_NOTIFY) {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lParam);
        // The tab control has already moved its selection. If the switch is refused, the selection
        // goes back to the page still shown.
        if (n && n->code == TCN_SELCHANGE) {
            int wanted = static_cast<int>(SendMessage(n->hwndFrom, TCM_GETCURSEL, 0, 0));
            if (!sheet->SetActivePage(wanted))
                SendMessage(n->hwndFrom, TCM_SETCURSEL, static_cast<WPARAM>(sheet->m_active), 0);
        }
    }
    // Any other message is not passed on to a default procedure.
    return 0;
}
