/* dialog_user.cpp - the scripted user of dialogs: what a user sees of a dialog and the
 * actions a user takes on it (os_dialog.h). */
#include <algorithm>

#include "os_answer.h"
#include "os_dialog.h"
#include "os_msgbox.h"

namespace ov::os {

// Drops every '&', so "&Save" compares as "Save"; a doubled "&&" loses both.
tstring withoutMnemonic(const tstring& text) {
    tstring out;
    for (TCHAR c : text)
        if (c != _T('&'))
            out += c;
    return out;
}

namespace {

/* The shown controls of a window: those of its shown inner windows (property pages) first,
 * then its own, each in the order they were made. */
void shownControls(HWND window, std::vector<HWND>* out) {
    // Recognized controls of this window are gathered in own and appended after the recursion,
    // which puts controls of inner windows first. A hidden window is skipped along with everything
    // inside it.
    std::vector<HWND> own;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        ControlKind kind;
        if (controlKind(c, &kind))
            own.push_back(c);
        else
            shownControls(c, out);
    }
    out->insert(out->end(), own.begin(), own.end());
}

/* Reads the next word, or a text in double quotes, from at; empty at the end. */
tstring nextWord(const tstring& text, size_t* at) {
    // Leading blanks and tabs are skipped. A quoted word runs to the next quote or the end of the
    // text, and an unquoted one to the next blank. at ends just past the word: in type 5 "a b",
    // the third word is a b.
    size_t i = text.find_first_not_of(_T(" \t"), *at);
    if (i == tstring::npos) {
        *at = text.size();
        return tstring();
    }
    size_t end;
    tstring word;
    if (text[i] == _T('"')) {
        end = text.find(_T('"'), i + 1);
        word = text.substr(i + 1, end == tstring::npos ? tstring::npos : end - i - 1);
        end = end == tstring::npos ? text.size() : end + 1;
    } else {
        end = std::min(text.find_first_of(_T(" \t"), i), text.size());
        word = text.substr(i, end - i);
    }
    *at = end;
    return word;
}

/* The rest of the action after one separating blank. */
tstring rest(const tstring& text, size_t at) {
    // Skips exactly one character after at and keeps the rest as typed: with at after "5", "type 5
    // hello  world" gives "hello  world".
    return at < text.size() ? text.substr(at + 1) : tstring();
}

// The whole text must be a decimal int, so "" and "12a" are not numbers.
bool isNumber(const tstring& text, int* value) {
    if (text.empty())
        return false;
    TCHAR* end = NULL;
    long n = _tcstol(text.c_str(), &end, 10);
    if (!end || *end || n < INT32_MIN || n > INT32_MAX)
        return false;
    *value = static_cast<int>(n);
    return true;
}

bool fail(tstring* error, const tstring& why) {
    *error = why;
    return false;
}

/* The shown control named by id or text. */
bool findControl(HWND dialog, const tstring& name, HWND* control, tstring* error) {
    std::vector<HWND> shown;
    shownControls(dialog, &shown);
    int id = 0;
    bool byId = isNumber(name, &id);
    for (HWND c : shown) {
        if (byId ? GetDlgCtrlID(c) == id
                 : _tcsicmp(withoutMnemonic(windowText(c)).c_str(), name.c_str()) == 0) {
            if (!IsWindowEnabled(c))
                return fail(error, _T("control ") + name + _T(" is disabled"));
            *control = c;
            return true;
        }
    }
    return fail(error, _T("no control ") + name + _T(" is shown"));
}

void command(HWND control, int code) {
    // Sends the parent the WM_COMMAND the control itself would send: its id and the code in
    // wParam, and its handle in lParam.
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                reinterpret_cast<LPARAM>(control));
}

void notifyList(HWND control, UINT code, int item, int column) {
    NMLISTVIEW n = {};
    n.hdr = {control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), code};
    n.iItem = item;
    n.iSubItem = column;
    // An item-change notice reports the item as newly selected, the state a handler tests for.
    if (code == LVN_ITEMCHANGED) {
        n.uNewState = LVIS_SELECTED;
        n.uChanged = LVIF_STATE;
    }
    SendMessage(GetParent(control), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(control)),
                reinterpret_cast<LPARAM>(&n));
}

/* The automatic radio buttons of control's group, control among them. */
std::vector<HWND> radioGroup(HWND control) {
    HWND first = control;
    // Walks back through the preceding radio buttons, stopping at a non-radio window or at a
    // button with WS_GROUP, then lists the group from that first button.
    for (HWND c = control; c; c = GetWindow(c, GW_HWNDPREV)) {
        ControlKind kind;
        if (!controlKind(c, &kind) || kind != ControlKind::radioButton)
            break;
        first = c;
        if (GetWindowLongPtr(c, GWL_STYLE) & WS_GROUP)
            break;
    }
    return radioGroupFrom(first);
}

bool click(HWND control, const tstring& name, tstring* error) {
    ControlKind kind;
    controlKind(control, &kind);
    if (kind != ControlKind::pushButton && kind != ControlKind::checkBox &&
        kind != ControlKind::radioButton)
        return fail(error, _T("control ") + name + _T(" is not a button"));
    // Automatic check boxes are toggled, and automatic radio buttons made the only checked one in
    // their group, before BM_CLICK, so the dialog sees the new state when it handles the click.
    if (isAutomaticButton(control)) {
        if (kind == ControlKind::checkBox) {
            bool ticked = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
            SendMessage(control, BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED, 0);
        } else if (kind == ControlKind::radioButton) {
            for (HWND other : radioGroup(control))
                SendMessage(other, BM_SETCHECK, other == control ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    SendMessage(control, BM_CLICK, 0, 0);
    return true;
}

/* The index of the item named by its text or "#<index>", or -1. */
int itemIndex(HWND control, const tstring& item) {
    std::vector<tstring> items = controlItems(control);
    int index = -1;
    // "#n" names the item at index n from 0: with three items "#2" gives 2 and "#3" gives -1. Any
    // other text matches the first item equal to it, ignoring case.
    if (item.size() > 1 && item[0] == _T('#') && isNumber(item.substr(1), &index))
        return index >= 0 && static_cast<size_t>(index) < items.size() ? index : -1;
    for (size_t i = 0; i < items.size(); i++)
        if (_tcsicmp(items[i].c_str(), item.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

bool select(HWND control, const tstring& name, const tstring& item, bool open, tstring* error) {
    ControlKind kind;
    controlKind(control, &kind);
    int index = itemIndex(control, item);
    // The item lookup comes before the kind check, so a control without items reports that it has
    // no such item.
    if (index < 0)
        return fail(error, _T("control ") + name + _T(" has no item \"") + item + _T("\""));
    WPARAM at = static_cast<WPARAM>(index);
    if (open && kind != ControlKind::reportList)
        return fail(error, _T("control ") + name + _T(" is not a report list"));
    switch (kind) {
    case ControlKind::comboBox:
        SendMessage(control, CB_SETCURSEL, at, 0);
        // The combo box's text is set before CBN_SELCHANGE so that the handler reads the new
        // choice.
        SetWindowText(control, controlItems(control)[at].c_str());
        command(control, CBN_SELCHANGE);
        return true;
    case ControlKind::listBox:
        SendMessage(control, LB_SETCURSEL, at, 0);
        command(control, LBN_SELCHANGE);
        return true;
    case ControlKind::tabs: {
        SendMessage(control, TCM_SETCURSEL, at, 0);
        NMHDR n = {control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), TCN_SELCHANGE};
        SendMessage(GetParent(control), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(control)),
                    reinterpret_cast<LPARAM>(&n));
        return true;
    }
    case ControlKind::reportList: {
        // Every item is first deselected (index -1), then the chosen one selected and announced;
        // open adds a double-click notice.
        LVITEM state = {};
        state.stateMask = LVIS_SELECTED;
        SendMessage(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        SendMessage(control, LVM_SETITEMSTATE, at, reinterpret_cast<LPARAM>(&state));
        notifyList(control, LVN_ITEMCHANGED, index, 0);
        if (open)
            notifyList(control, NM_DBLCLK, index, 0);
        return true;
    }
    default:
        return fail(error, _T("control ") + name + _T(" has no items to select"));
    }
}

/* The id of the dialog's default button. */
int defaultButtonId(HWND dialog) {
    return LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
}

/* The text of the tab a page action names: the rest of its line, blanks and all, without the
 * double quotes around it; a number counts the tabs from 1 ("#<index>" from 0, as items are
 * named) unless a tab is named so. */
tstring tabNamed(HWND tabs, const tstring& typed) {
    // With tabs "General" and "Advanced", typing " 2 " gives "#1", which is Advanced, but a tab
    // actually named "2" is chosen by name.
    size_t first = typed.find_first_not_of(_T(" \t")), last = typed.find_last_not_of(_T(" \t"));
    tstring name = first == tstring::npos ? tstring() : typed.substr(first, last - first + 1);
    if (name.size() >= 2 && name.front() == _T('"') && name.back() == _T('"'))
        name = name.substr(1, name.size() - 2);
    int number = 0;
    if (itemIndex(tabs, name) < 0 && isNumber(name, &number) && number >= 1) {
        TCHAR index[16];
        _sntprintf(index, 16, _T("#%d"), number - 1);
        return index;
    }
    return name;
}

/* Shows the page of the tabs that the rest of the action names (tabNamed). */
bool showPage(HWND dialog, const tstring& typed, tstring* error) {
    std::vector<HWND> shown;
    shownControls(dialog, &shown);
    // Only the first shown tab control is used.
    for (HWND c : shown) {
        ControlKind kind;
        if (controlKind(c, &kind) && kind == ControlKind::tabs)
            return select(c, _T("of the tabs"), tabNamed(c, typed), false, error);
    }
    return fail(error, _T("the dialog has no pages"));
}

bool act(HWND dialog, const tstring& verb, const tstring& name, const tstring& value,
         tstring* error) {
    HWND control = NULL;
    if (!findControl(dialog, name, &control, error))
        return false;
    ControlKind kind;
    controlKind(control, &kind);
    if (verb == _T("click")) {
        SetFocus(control); // a pressed button takes the focus, as under the mouse
        return click(control, name, error);
    }
    if (verb == _T("check") || verb == _T("uncheck")) {
        if (kind != ControlKind::checkBox && kind != ControlKind::radioButton)
            return fail(error, _T("control ") + name + _T(" is not a check box"));
        bool ticked = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (verb == _T("uncheck") && kind == ControlKind::radioButton)
            return fail(error, _T("a radio button is cleared by choosing another"));
        // Checking a box that is already checked, or clearing one already clear, succeeds without
        // a click; otherwise the click toggles it.
        return ticked == (verb == _T("check")) || click(control, name, error);
    }
    if (verb == _T("type")) {
        if (kind != ControlKind::edit)
            return fail(error, _T("control ") + name + _T(" is not an edit box"));
        // The text from typedText is cut to the box's limit, the one DDV_MaxChars sets: with limit
        // 10 only the first 10 characters are kept, before EN_CHANGE is sent.
        size_t limit = static_cast<size_t>(SendMessage(control, EM_GETLIMITTEXT, 0, 0));
        SetFocus(control); // the user types into the box that has the focus
        SetWindowText(control, typedText(control, value).substr(0, limit).c_str());
        command(control, EN_CHANGE);
        return true;
    }
    if (verb == _T("select") || verb == _T("open"))
        return select(control, name, value, verb == _T("open"), error);
    int n = 0;
    if (verb == _T("slide")) {
        if (kind != ControlKind::trackbar || !isNumber(value, &n))
            return fail(error, _T("slide needs a trackbar and a position"));
        SendMessage(control, TBM_SETPOS, TRUE, n);
        // The position is read back because the trackbar keeps it within its range; the
        // thumb-position and end-track scrolls then reach the dialog's OnHScroll as after a drag.
        WPARAM position = static_cast<WPARAM>(SendMessage(control, TBM_GETPOS, 0, 0));
        for (int code : {TB_THUMBPOSITION, TB_ENDTRACK})
            SendMessage(GetParent(control), WM_HSCROLL,
                        MAKEWPARAM(code, code == TB_THUMBPOSITION ? position : 0),
                        reinterpret_cast<LPARAM>(control));
        return true;
    }
    if (verb == _T("sort")) {
        if (kind != ControlKind::reportList || !isNumber(value, &n) || n < 0)
            return fail(error, _T("sort needs a report list and a column"));
        // A column click carries no item, so -1, with the column in iSubItem.
        notifyList(control, LVN_COLUMNCLICK, -1, n);
        return true;
    }
    return fail(error, _T("unknown action \"") + verb + _T("\""));
}

} // namespace

bool actOnDialog(HWND dialog, const tstring& action, tstring* error) {
    size_t at = 0;
    tstring verb = nextWord(action, &at);
    // Only the verb is lowercased, and only ASCII letters, so "OK" equals "ok" while names and
    // values keep their case.
    for (TCHAR& c : verb)
        if (c >= _T('A') && c <= _T('Z'))
            c = static_cast<TCHAR>(c - _T('A') + _T('a'));
    if (verb == _T("ok") || verb == _T("cancel")) {
        HWND button = GetDlgItem(dialog, verb == _T("ok") ? IDOK : IDCANCEL);
        // OK and Cancel click the button with id 1 or 2 when it is shown. Without a shown Cancel
        // button the IDCANCEL command is still sent, as Escape would do; OK without a button
        // fails.
        if (button && IsWindowVisible(button))
            return act(dialog, _T("click"), verb == _T("ok") ? _T("1") : _T("2"), tstring(), error);
        if (verb == _T("ok"))
            return fail(error, _T("the dialog has no OK button"));
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if (verb == _T("enter")) {
        // Enter presses the default button where it is, without moving the focus.
        TCHAR id[16];
        // The default id is written as a number so that findControl looks it up by id; the button
        // must be shown and enabled.
        _sntprintf(id, 16, _T("%d"), defaultButtonId(dialog));
        HWND button = NULL;
        return findControl(dialog, id, &button, error) && click(button, id, error);
    }
    if (verb == _T("page"))
        return showPage(dialog, action.substr(at), error);
    tstring name = nextWord(action, &at);
    if (name.empty())
        return fail(error, _T("the action names no control"));
    return act(dialog, verb, name, rest(action, at), error);
}

tstring renderDialog(HWND dialog) {
    // One line per shown control, giving its id and description, with " (disabled)" appended where
    // it applies.
    tstring text = _T("Dialog \"") + windowText(dialog) + _T("\"");
    std::vector<HWND> shown;
    shownControls(dialog, &shown);
    for (HWND c : shown) {
        TCHAR id[16];
        _sntprintf(id, 16, _T("%d "), GetDlgCtrlID(c));
        text += _T("\n") + tstring(id) + describeControl(c);
        if (!IsWindowEnabled(c))
            text += _T(" (disabled)");
    }
    return text;
}

namespace {

/* What a person at the terminal may type in a dialog; a control is named by its id or its
 * text. */
const TCHAR* const kActionsHint = _T("OK, Cancel or an action on a control; ? lists them");
const TCHAR* const kActions =
    _T("OK                         press OK\n")
    _T("Cancel                     press Cancel (Escape too)\n")
    _T("enter                      press the default button\n")
    _T("click <control>            click a button, check box or radio button\n")
    _T("check <control>            tick a check box or choose a radio button\n")
    _T("uncheck <control>          clear a check box\n")
    _T("type <control> <text>      type into an edit box\n")
    _T("select <control> <item>    choose an item of a list or combo box\n")
    _T("open <control> <item>      double-click an item of a list\n")
    _T("slide <control> <position> move a trackbar\n")
    _T("sort <control> <column>    sort a report list by a column\n")
    _T("page <tab>                 show a page of the tabs: its name (blanks and all, no\n")
    _T("                           quotes needed) or its number from 1\n")
    _T("(a control is named by its id or its text)");

} // namespace

int runDialogUser(HWND dialog, bool* ended, int* result) {
    // Each turn shows the dialog as one question, applies the answer and dispatches posted
    // messages. The loop ends when EndDialog sets ended or the window goes, and a refused answer
    // is recorded and asked again.
    while (!*ended && IsWindow(dialog)) {
        Question q;
        q.kind = _T("dialog");
        q.caption = windowText(dialog);
        q.text = renderDialog(dialog);
        q.defaultAnswer = _T("Cancel"); // nobody there to answer
        const int byDefault = defaultButtonId(dialog);
        HWND button = GetDlgItem(dialog, byDefault);
        if (button && IsWindowVisible(button))
            q.enterAnswer = byDefault == IDOK ? _T("OK") : _T("enter");
        q.hint = kActionsHint;
        q.help = kActions;
        size_t unanswered = unansweredQuestions();
        tstring answer = ask(q);
        tstring error;
        // A growing count of unanswered questions means the default Cancel was used. If that did
        // not end the dialog, the loop ends it with IDCANCEL instead of asking forever.
        bool nobody = unansweredQuestions() > unanswered;
        if (!actOnDialog(dialog, answer, &error))
            recordRefusedAnswer(_T("dialog error"), q.caption, error);
        dispatchPostedMessages();
        if (nobody && !*ended) {
            *ended = true;
            *result = IDCANCEL;
        }
    }
    // The result stored by EndDialog, IDCANCEL set above, or otherwise the 0 that makeWindow left.
    return *result;
}

} // namespace ov::os
