/* os_dialog.h - dialogs from templates, without a screen: modal and modeless dialogs, data
 * exchange between controls and members, property sheets with pages, and the scripted user
 * who works them through the answerer (os_answer.h).
 *
 * A dialog is made from its template resource (os_resource.h) in the module that
 * AfxGetResourceHandle names when the dialog is made: a top-level window (a child window for
 * a template with WS_CHILD and a parent) holding one control per template line
 * (os_controls.h), all in the template's font. A template naming a control class the kit
 * does not know, or data exchange naming a control the template does not have, refuses the
 * dialog: DoModal answers -1 and Create FALSE, lastError() tells why and the transcript has a
 * "dialog error" entry.
 *
 * The user of a modal dialog is the answerer: while the dialog is open, each turn asks a
 * question of kind "dialog" whose caption is the dialog's title and whose text shows every
 * visible control, one line each, "<id> <state>" (describeControl) with " (disabled)" where
 * it is disabled. A terminal user reads that text; the transcript keeps it. The answer is
 * one user action (actOnDialog); an action the dialog cannot take is noted as a "dialog
 * error" and the question asked again. When nobody answers, the user presses Cancel.
 *
 * Single-threaded, as dialogs are: all of it runs on the caller's thread. */
#pragma once

#include <vector>

#include "os_controls.h"
#include "os_msgbox.h"

/* The module whose templates dialogs are made from (NULL: the program). */
OV_OS_API HINSTANCE AfxGetResourceHandle();
OV_OS_API void AfxSetResourceHandle(HINSTANCE module);

class CDialog;
class CPropertySheet;

/* One round of data exchange: from controls to members (saving) or back. */
class OV_OS_API CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate);
    /* The control with id in the dialog; NULL, and the exchange failed with an error that
     * names the id, when there is none. */
    HWND PrepareCtrl(int id);
    /* Marks the exchange failed (a value the user typed was refused). */
    void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    HWND m_lastControl = NULL; /* the control of the last exchange, for DDV_ checks */
    bool m_failed = false;
    ov::os::tstring m_error; /* why, when a control was missing */
};

/* Text of an edit box or any control (saving reads the window text, loading sets it). */
OV_OS_API void DDX_Text(CDataExchange* dx, int id, ov::os::tstring& value);
/* A whole number in an edit box; a text that is not one is refused with the message box
 * "Please enter an integer." and the exchange fails. */
OV_OS_API void DDX_Text(CDataExchange* dx, int id, int& value);
/* A check box's state (BST_...). */
OV_OS_API void DDX_Check(CDataExchange* dx, int id, int& value);
/* The index, from 0, of the ticked radio button in the group that starts at id (the radio
 * buttons that follow it up to the next control with WS_GROUP or of another kind); -1 for
 * none. */
OV_OS_API void DDX_Radio(CDataExchange* dx, int id, int& value);
/* A trackbar's position. */
OV_OS_API void DDX_Slider(CDataExchange* dx, int id, int& value);
/* The selected index of a combo box or a list box (-1: none). */
OV_OS_API void DDX_CBIndex(CDataExchange* dx, int id, int& value);
OV_OS_API void DDX_LBIndex(CDataExchange* dx, int id, int& value);
/* The selected item of a combo box by its text: saving reads it (empty for none), loading
 * selects the item of that text (none when there is no such item). */
OV_OS_API void DDX_CBString(CDataExchange* dx, int id, ov::os::tstring& value);
/* Limits the text a user may type into the last exchanged edit box to count characters;
 * a longer value saved is refused with a message box and the exchange fails. */
OV_OS_API void DDV_MaxChars(CDataExchange* dx, const ov::os::tstring& value, int count);

/* A dialog made from template id. Derived classes add members, DoDataExchange and the
 * handlers below. */
class OV_OS_API CDialog {
public:
    explicit CDialog(UINT templateId, HWND parent = NULL);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    /* Makes the dialog, runs it with the scripted user until EndDialog and destroys it.
     * Answers the value given to EndDialog (IDOK, IDCANCEL, ...), -1 when it cannot be
     * made. */
    virtual INT_PTR DoModal();
    /* Makes the dialog modeless (templateId 0: the constructor's) and shows it when its
     * template has WS_VISIBLE; the transcript gets a "dialog shown" entry with its
     * controls. It stays until DestroyWindow; actOnDialog works it. FALSE when it cannot be
     * made. */
    BOOL Create(UINT templateId = 0, HWND parent = NULL);
    /* Ends a modal dialog with result (its window is destroyed when DoModal returns); a
     * modeless dialog's window is hidden. */
    void EndDialog(int result);
    /* Destroys the dialog's window; FALSE when it has none. */
    BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    /* Exchanges data with the controls (DoDataExchange); FALSE when it failed. */
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    /* Puts font on the dialog and its direct child controls (the caller keeps it). */
    void SetFont(HFONT font);
    /* The font of the dialog window. */
    HFONT GetFont() const;
    /* Makes the dialog from template templateId of module from now on, instead of from the
     * module AfxGetResourceHandle names when it is made. */
    void SetTemplate(UINT templateId, HINSTANCE module);
    /* Why the last DoModal or Create failed. */
    const ov::os::tstring& lastError() const { return m_error; }

    /* Once the controls are made: loads the members into them (UpdateData(FALSE)) and
     * answers TRUE. */
    virtual BOOL OnInitDialog();
    /* OK: saves the controls into the members and, when that succeeds, ends with IDOK. */
    virtual void OnOK();
    /* Cancel: ends with IDCANCEL; the members stay as they were. */
    virtual void OnCancel();
    /* A WM_COMMAND (a button pressed, an edit changed, a selection changed): the base
     * answers IDOK and IDCANCEL clicks through OnOK and OnCancel. TRUE when handled. */
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    /* A WM_NOTIFY from a control (lParam an NMHDR). TRUE when handled. */
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    /* A trackbar moved: code TB_THUMBPOSITION then TB_ENDTRACK. */
    virtual void OnHScroll(UINT code, UINT position, HWND bar);
    /* The DDX_ and DDV_ calls of the dialog's members. */
    virtual void DoDataExchange(CDataExchange* dx);

protected:
    friend class CPropertySheet;
    /* Makes the window and its controls and runs OnInitDialog; the failure sets m_error. */
    bool makeWindow(UINT templateId, HWND parent);
    /* Reads template templateId from the dialog's module. */
    bool loadTemplate(UINT templateId, ov::os::DialogTemplate* out, ov::os::tstring* error) const;
    HWND m_hWnd = NULL;
    UINT m_nIDTemplate;
    HWND m_pParentWnd;
    bool m_ended = false;
    int m_result = 0;
    ov::os::tstring m_error;

private:
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int m_defaultId = IDOK; /* DM_SETDEFID / DM_GETDEFID */
    HFONT m_templateFont = NULL;
    bool m_hasModule = false;
    HINSTANCE m_module = NULL;
};

/* One page of a property sheet: a dialog whose template is a child window. Its title is the
 * caption given, else its template's. */
class OV_OS_API CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, const TCHAR* caption = NULL);

    /* The page becomes the shown one; TRUE lets it. */
    virtual BOOL OnSetActive();
    /* Another page is to be shown or the sheet to close with OK: saves the controls into
     * the members (UpdateData(TRUE)); FALSE keeps the page. */
    virtual BOOL OnKillActive();
    /* OK or Apply of the sheet, for each page made: calls OnOK and answers TRUE; FALSE keeps
     * the sheet open. */
    virtual BOOL OnApply();
    /* Cancel of the sheet, for each page made: calls OnCancel. */
    virtual void OnReset();
    /* A page's OK and Cancel do nothing themselves: the sheet ends. */
    void OnOK() override;
    void OnCancel() override;
    /* Marks the page changed (enables the sheet's Apply) or unchanged. */
    void SetModified(BOOL changed = TRUE);
    bool isModified() const { return m_modified; }
    const ov::os::tstring& title() const { return m_title; }
    /* Names the page's tab (instead of its template's caption). */
    void SetTitle(const TCHAR* title) { m_title = title ? title : _T(""); }

private:
    friend class CPropertySheet;
    ov::os::tstring m_title;
    CPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
};

/* Control ids of a property sheet's own controls. */
#define ID_APPLY_NOW 0x3021
#define AFX_IDC_TAB_CONTROL 0x3020

/* A property sheet: a tab per page, the shown page, and OK, Cancel and Apply. Pages are
 * made when first shown. The pages stay the caller's. */
class OV_OS_API CPropertySheet {
public:
    explicit CPropertySheet(const TCHAR* caption, HWND parent = NULL, UINT selectPage = 0);
    virtual ~CPropertySheet();
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    /* Adds a page, unmodified, as the last tab. */
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    /* Runs the sheet with the scripted user. OK: the shown page's OnKillActive, then
     * OnApply of every page made (in page order); IDOK when all agree. Apply (enabled while a
     * page is modified): the same without closing. Cancel: OnReset of every page made;
     * IDCANCEL. -1, with lastError(), when there are no pages or a page cannot be made. */
    virtual INT_PTR DoModal();
    /* Shows page index (the shown page's OnKillActive must agree); FALSE otherwise. */
    BOOL SetActivePage(int index);
    int GetActiveIndex() const { return m_active; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    const ov::os::tstring& lastError() const { return m_error; }

    /* The buttons; OK and Apply answer FALSE when a page refused. */
    virtual BOOL OnOKButton();
    virtual BOOL OnApplyButton();
    virtual void OnCancelButton();
    /* Gives the sheet a Help button (id IDHELP, after Apply) from the next DoModal on. */
    void SetHelpButton(BOOL shown) { m_helpButton = shown != FALSE; }
    /* The Help button pressed; the base does nothing. */
    virtual void OnHelpButton();

private:
    friend class CPropertyPage;
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool makePage(int index);
    void updateApply();
    BOOL applyPages();
    ov::os::tstring m_caption;
    HWND m_parent;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    UINT m_select;
    HWND m_hWnd = NULL;
    bool m_ended = false;
    int m_result = 0;
    bool m_helpButton = false;
    int m_defaultId = IDOK; /* DM_SETDEFID / DM_GETDEFID */
    ov::os::tstring m_error;
};

namespace ov::os {

/* One action of the user on a dialog window (a dialog, a sheet) and its shown controls:
 *   OK | Cancel                       press the button with id IDOK / IDCANCEL (Cancel
 *                                     without such a button closes the dialog as Esc does)
 *   enter                             press the default button (DM_GETDEFID), as the Enter
 *                                     key does
 *   click <control>                   press a button, which takes the focus; ticks an
 *                                     automatic check box, and an automatic radio button
 *                                     clearing the others of its group
 *   check <control> | uncheck <control>   click when the box is not as wanted
 *   type <control> <text>             give an edit box the focus and replace its text,
 *                                     cut to its limit (upper-cased with ES_UPPERCASE)
 *   select <control> <item>           choose an item of a combo box, list box, tab control
 *                                     or report list (by its text or first-column text, or
 *                                     "#<index>" from 0)
 *   open <control> <item>             select a report list's row and double-click it
 *   sort <control> <column>           click a report list's column header (from 0)
 *   slide <control> <position>        move a trackbar (kept within its range)
 *   page <item>                       select on the dialog's tab control
 * A control is named by its id or by its text (without '&', without regard to case; in
 * double quotes when it has blanks). Only visible, enabled controls act, and for a property
 * sheet only those of the shown page and of the sheet. False, with *error telling why, for an
 * action it cannot take; nothing changes then. */
OV_OS_API bool actOnDialog(HWND dialog, const tstring& action, tstring* error);
/* The text a user sees of a dialog: its title line, then one line per visible control as
 * told in the header comment. */
OV_OS_API tstring renderDialog(HWND dialog);
/* Runs the user on a modal dialog until *ended: asks, acts, delivers posted messages. When
 * nobody answers, acts "Cancel" and, if the dialog still stays, sets *ended with the
 * result IDCANCEL. Answers *result. */
OV_OS_API int runDialogUser(HWND dialog, bool* ended, int* result);

} // namespace ov::os
