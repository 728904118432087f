/* dialog.cpp - dialogs made from templates, modal and modeless (os_dialog.h). */
#include "os_dialog.h"

#include "os_answer.h"
#include "os_gdi.h"
#include "os_msgbox.h"

using ov::os::tstring;

namespace {

// The module that templates load from when SetTemplate gave a dialog no module of its own; as a
// function-local static it is initialized on first use.
HINSTANCE& resourceHandle() {
    static HINSTANCE module = NULL;
    return module;
}

const TCHAR* const kDialogClass = _T("#32770");
// Template font sizes are in points (72 per inch) and are converted to pixels at 96 per inch; see
// the font creation in makeWindow.
const int kTemplatePointsPerInch = 72;
const int kPixelsPerInch = 96;

// Style words compare case-insensitively, so "ws_child" also counts as WS_CHILD.
bool hasWord(const std::vector<tstring>& words, const TCHAR* word) {
    for (const tstring& w : words)
        if (_tcsicmp(w.c_str(), word) == 0)
            return true;
    return false;
}

tstring templateName(UINT id) {
    TCHAR name[32];
    _sntprintf(name, 32, _T("dialog %u"), id);
    return name;
}

} // namespace

HINSTANCE AfxGetResourceHandle() {
    return resourceHandle();
}

void AfxSetResourceHandle(HINSTANCE module) {
    resourceHandle() = module;
}

CDialog::CDialog(UINT templateId, HWND parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    DestroyWindow();
}

// Destroys any earlier window, loads the template, makes the window, attaches this object, creates
// the controls, sets the font, then calls OnInitDialog. Any failure is recorded with recordEvent
// and leaves no window, and m_error holds the reason.
bool CDialog::makeWindow(UINT templateId, HWND parent) {
    DestroyWindow();
    m_error.clear();
    ov::os::DialogTemplate t;
    tstring why;
    if (!loadTemplate(templateId, &t, &why)) {
        m_error = templateName(templateId) + _T(": ") + why;
        ov::os::recordEvent(_T("dialog error"), templateName(templateId), m_error);
        return false;
    }
    // The window is a child only when a parent is given and the template names WS_CHILD; otherwise
    // it is a captioned popup. No other template style word is applied to the window.
    bool child = parent && hasWord(t.style, _T("WS_CHILD"));
    DWORD style = child ? WS_CHILD : WS_POPUP | WS_CAPTION;
    HWND window = CreateWindowEx(0, kDialogClass, t.caption.c_str(), style, t.x, t.y, t.width,
                                 t.height, parent, NULL, NULL, NULL);
    if (!window) {
        m_error = templateName(templateId) + _T(": the window cannot be made");
        ov::os::recordEvent(_T("dialog error"), templateName(templateId), m_error);
        return false;
    }
    // The object pointer is stored before the window procedure is replaced, so procedure can find
    // this dialog for every message that reaches it.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    m_hWnd = window;
    // The first control that cannot be made stops the loop; the error then skips the font and
    // OnInitDialog, and the window is destroyed below.
    for (const ov::os::DialogControl& c : t.controls) {
        if (!ov::os::createControl(window, c, &why)) {
            m_error = templateName(templateId) + _T(": ") + why;
            break;
        }
    }
    if (m_error.empty() && t.fontSize > 0) {
        // A negative height selects by character height: a 9-point font gives -9 * 96 / 72 = -12
        // pixels.
        m_templateFont = CreateFont(-t.fontSize * kPixelsPerInch / kTemplatePointsPerInch, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, t.fontName.c_str());
        SetFont(m_templateFont);
    }
    // Reset so that a dialog reused for another DoModal does not end at once with the previous
    // result.
    m_ended = false;
    m_result = 0;
    if (m_error.empty())
        OnInitDialog();
    // OnInitDialog can also fill m_error through UpdateData, for example when a DDX call names a
    // missing control, and this makes creation fail.
    if (!m_error.empty()) {
        ov::os::recordEvent(_T("dialog error"), t.caption, m_error);
        DestroyWindow();
        return false;
    }
    return true;
}

// A module set here replaces AfxGetResourceHandle for every later template load of this dialog.
void CDialog::SetTemplate(UINT templateId, HINSTANCE module) {
    m_nIDTemplate = templateId;
    m_hasModule = true;
    m_module = module;
}

bool CDialog::loadTemplate(UINT templateId, ov::os::DialogTemplate* out, tstring* error) const {
    return ov::os::loadDialogTemplate(m_hasModule ? m_module : AfxGetResourceHandle(),
                                      static_cast<int>(templateId), out, error);
}

// Returns -1 when the window cannot be made. Otherwise the scripted user runs until EndDialog is
// called or the window goes, and the window is destroyed before the result is returned.
INT_PTR CDialog::DoModal() {
    if (!makeWindow(m_nIDTemplate, m_pParentWnd))
        return -1;
    ShowWindow(m_hWnd, SW_SHOW);
    int result = ov::os::runDialogUser(m_hWnd, &m_ended, &m_result);
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, HWND parent) {
    if (templateId)
        m_nIDTemplate = templateId;
    if (!makeWindow(m_nIDTemplate, parent ? parent : m_pParentWnd))
        return FALSE;
    ov::os::DialogTemplate t;
    // The template is read again only to test WS_VISIBLE; a modeless dialog without it stays
    // hidden until shown.
    if (loadTemplate(m_nIDTemplate, &t, NULL) && hasWord(t.style, _T("WS_VISIBLE"))) {
        ShowWindow(m_hWnd, SW_SHOW);
        ov::os::recordEvent(_T("dialog shown"), ov::os::windowText(m_hWnd),
                            ov::os::renderDialog(m_hWnd));
    }
    return TRUE;
}

// Only records the result and hides the window; runDialogUser notices m_ended, and DoModal does
// the destroying.
void CDialog::EndDialog(int result) {
    m_ended = true;
    m_result = result;
    if (m_hWnd)
        ShowWindow(m_hWnd, SW_HIDE);
}

// Callable with no window, as from the constructor path, the destructor or the start of
// makeWindow. It always clears m_hWnd and frees the template font, and returns TRUE only when a
// window was destroyed.
BOOL CDialog::DestroyWindow() {
    BOOL destroyed = FALSE;
    if (m_hWnd && IsWindow(m_hWnd))
        destroyed = ::DestroyWindow(m_hWnd);
    m_hWnd = NULL;
    if (m_templateFont)
        DeleteObject(m_templateFont);
    m_templateFont = NULL;
    return destroyed;
}

// Runs the subclass's DoDataExchange once, copies a missing-control message into m_error, and
// returns FALSE when any exchange or validation failed.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    if (!dx.m_error.empty())
        m_error = dx.m_error;
    return !dx.m_failed;
}

void CDialog::SetFont(HFONT font) {
    SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Only direct children receive the font; windows nested inside them keep theirs.
    for (HWND c = GetWindow(m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

HFONT CDialog::GetFont() const {
    return reinterpret_cast<HFONT>(SendMessage(m_hWnd, WM_GETFONT, 0, 0));
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // OK ends the dialog only when saving and validation succeed; a failed validation has shown
    // its message and leaves the dialog open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // Only clicks on OK and Cancel are handled; the return value becomes the procedure's LRESULT.
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    if (LOWORD(wParam) == IDOK)
        OnOK();
    else if (LOWORD(wParam) == IDCANCEL)
        OnCancel();
    else
        return FALSE;
    return TRUE;
}

BOOL CDialog::OnNotify(WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

void CDialog::OnHScroll(UINT, UINT, HWND) {}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtr(window, GWLP_USERDATA));
    // A window with no attached dialog, and any message not listed below, get 0 without default
    // processing.
    if (!dialog)
        return 0;
    switch (message) {
    case WM_COMMAND:
        return dialog->OnCommand(wParam, lParam);
    case WM_NOTIFY: {
        LRESULT result = 0;
        dialog->OnNotify(wParam, lParam, &result);
        return result;
    }
    case WM_HSCROLL:
        dialog->OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CLOSE:
        // Closing the window counts as Cancel.
        dialog->OnCancel();
        return 0;
    case DM_SETDEFID:
        // The default button id lives on the object; DM_GETDEFID returns it in the low word with
        // DC_HASDEFID in the high word, which defaultButtonId reads back.
        dialog->m_defaultId = static_cast<int>(wParam);
        return TRUE;
    case DM_GETDEFID:
        return MAKELONG(dialog->m_defaultId, DC_HASDEFID);
    default:
        return 0;
    }
}
