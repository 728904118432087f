/* ddx.cpp - data exchange between a dialog's controls and its members (os_dialog.h). */
#include <stdlib.h>

#include "os_dialog.h"
#include "os_msgbox.h"

using ov::os::tstring;

CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// Looks the control up by id and stores the result in m_lastControl even when it is null, so a
// following DDV_MaxChars works on the control just exchanged, or skips when the lookup failed. A
// missing id marks the exchange failed.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd->GetDlgItem(id);
    if (!control) {
        TCHAR why[96];
        _sntprintf(why, 96, _T("the data exchange names the missing control %d"), id);
        // Only the first missing control's message is kept, so later failures in the same
        // DoDataExchange do not hide the earliest cause.
        if (m_error.empty())
            m_error = why;
        m_failed = true;
    }
    m_lastControl = control;
    return control;
}

void CDataExchange::Fail() {
    m_failed = true;
}

namespace {

/* Exchanges an int through a control message pair. */
void exchangeInt(CDataExchange* dx, int id, int& value, UINT get, UINT set, bool inLParam) {
    // Shared by the check box, slider and index exchanges. In save mode the get message's result
    // becomes the value. Otherwise the value goes in wParam, or in lParam with wParam TRUE when
    // inLParam is set, because TBM_SETPOS takes a redraw flag in wParam.
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(control, get, 0, 0));
    else if (inLParam)
        SendMessage(control, set, TRUE, value);
    else
        SendMessage(control, set, static_cast<WPARAM>(value), 0);
}

} // namespace

void DDX_Text(CDataExchange* dx, int id, tstring& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = ov::os::windowText(control);
    else
        SetWindowText(control, value.c_str());
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // In load mode the value is written in decimal; 16 characters hold any int, since -2147483648
    // needs only 11.
    if (!dx->m_bSaveAndValidate) {
        TCHAR text[16];
        _sntprintf(text, 16, _T("%d"), value);
        SetWindowText(control, text);
        return;
    }
    tstring text = ov::os::windowText(control);
    TCHAR* end = NULL;
    // Base 10 with trailing blanks and tabs skipped; any other leftover character rejects the
    // text. For example, "42  " gives 42, while "42x" or an empty box show a message and fail the
    // exchange, leaving value unchanged.
    long n = _tcstol(text.c_str(), &end, 10);
    while (end && (*end == _T(' ') || *end == _T('\t')))
        end++;
    if (text.empty() || !end || *end || n < INT32_MIN || n > INT32_MAX) {
        MessageBox(dx->m_pDlgWnd->GetSafeHwnd(), _T("Please enter an integer."), NULL,
                   MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    value = static_cast<int>(n);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    exchangeInt(dx, id, value, BM_GETCHECK, BM_SETCHECK, false);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    // The id names the first button of the group, counted from 0. In save mode value becomes the
    // index of the last checked button, or -1 when none is checked. In load mode only the button
    // at index value is checked, so -1 or an index past the group clears them all.
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND c : ov::os::radioGroupFrom(first)) {
        if (!dx->m_bSaveAndValidate)
            SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        else if (SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED)
            value = index;
        index++;
    }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
    // The trackbar takes its position in lParam, so inLParam is true here.
    exchangeInt(dx, id, value, TBM_GETPOS, TBM_SETPOS, true);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
    exchangeInt(dx, id, value, CB_GETCURSEL, CB_SETCURSEL, false);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
    exchangeInt(dx, id, value, LB_GETCURSEL, LB_SETCURSEL, false);
}

void DDX_CBString(CDataExchange* dx, int id, tstring& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        // In save mode a negative CB_GETCURSEL (no selection) leaves value empty. Otherwise the
        // buffer is sized to the item length plus a terminator, filled by CB_GETLBTEXT, then cut
        // to the count that call returns.
        LRESULT at = SendMessage(control, CB_GETCURSEL, 0, 0);
        value.clear();
        if (at >= 0) {
            value.assign(static_cast<size_t>(SendMessage(control, CB_GETLBTEXTLEN, at, 0)) + 1, 0);
            value.resize(static_cast<size_t>(
                SendMessage(control, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(&value[0]))));
        }
        return;
    }
    // In load mode the value must equal an item; searching from -1 covers the whole list. With no
    // match the negative index clears the selection and the box text is set empty.
    LRESULT at = SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(value.c_str()));
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SetWindowText(control, at >= 0 ? value.c_str() : _T(""));
}

// Must follow the DDX call for the same control because it acts on m_lastControl. Load mode limits
// the edit box to count characters; save mode fails when the value is longer, e.g. count 10 with
// 11 characters shows a message.
void DDV_MaxChars(CDataExchange* dx, const tstring& value, int count) {
    if (!dx->m_lastControl)
        return;
    if (!dx->m_bSaveAndValidate) {
        SendMessage(dx->m_lastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
        return;
    }
    if (value.size() > static_cast<size_t>(count)) {
        TCHAR text[96];
        _sntprintf(text, 96, _T("Enter no more than %d characters."), count);
        MessageBox(dx->m_pDlgWnd->GetSafeHwnd(), text, NULL, MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
