/* controls.cpp - the dialog controls and the messages they answer (os_controls.h). */
#include "os_controls.h"

#include <ctype.h>
#include <wctype.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace ov::os {

namespace {

// Dialog controls are stood in for by plain child windows whose state lives in a process-wide map
// keyed by window handle and guarded by one recursive mutex. createControl maps a DialogControl's
// class and style words to a Control, creates the window, registers the entry and then swaps in
// controlProcedure. controlProcedure answers list, report, button, edit, trackbar and tab messages
// from that stored state. For clicks and edit focus changes it sends WM_COMMAND to the parent once
// the lock is released. WM_DESTROY erases the entry, after which every query here treats the
// handle as unknown.
struct Row {
    std::vector<tstring> cells;
    LPARAM data = 0;
    UINT state = 0;
};

// A report column's header text, LVCFMT alignment and width, filled only from the LVCOLUMN fields
// its mask names.
struct Column {
    tstring text;
    int format = LVCFMT_LEFT;
    int width = 0;
};

// Stored state of one created window; which fields matter depends on kind, and items is shared by
// combo boxes, list boxes and tabs.
struct Control {
    ControlKind kind = ControlKind::text;
    bool automatic = false;
    bool defaultButton = false; /* a push button drawn as the default one */
    bool upperCase = false;     /* an edit box that upper-cases what is typed */
    int check = BST_UNCHECKED;
    int limit = OV_EDIT_DEFAULT_LIMIT;
    std::vector<tstring> items; /* combo, list and tab texts */
    // -1 means no selection; answerItems shifts it on insertion and removal so it keeps pointing
    // at the same text.
    int selected = -1;
    int low = 0, high = 100, position = 0;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

const int kDefaultTrackbarMax = 100;

// The one registry of created controls; every reader and writer in this file takes lock before
// touching controls.
struct ControlState {
    std::recursive_mutex lock;
    std::map<HWND, Control> controls;
};

// A function-local static, built on first use and shared by every caller in the process.
ControlState& controlState() {
    static ControlState s;
    return s;
}

// Matches a whole style word without regard to case, so "ws_visible" counts but a word that merely
// contains it does not.
bool hasWord(const DialogControl& c, const TCHAR* word) {
    for (const tstring& w : c.style)
        if (_tcsicmp(w.c_str(), word) == 0)
            return true;
    return false;
}

// Picks the kind from the class name without regard to case and fills the style-derived flags; on
// an unknown class it returns false and leaves out untouched. For buttons the later tests win, so
// a Button with both BS_GROUPBOX and BS_AUTORADIOBUTTON ends as radioButton with automatic true.
bool kindOf(const DialogControl& c, Control* out) {
    struct Named {
        const TCHAR* name;
        ControlKind kind;
    };
    static const Named classes[] = {{_T("Static"), ControlKind::text},
                                    {_T("Edit"), ControlKind::edit},
                                    {_T("Button"), ControlKind::pushButton},
                                    {_T("ComboBox"), ControlKind::comboBox},
                                    {_T("ListBox"), ControlKind::listBox},
                                    {_T("SysListView32"), ControlKind::reportList},
                                    {_T("msctls_trackbar32"), ControlKind::trackbar},
                                    {_T("SysTabControl32"), ControlKind::tabs}};
    for (const Named& n : classes) {
        if (_tcsicmp(n.name, c.windowClass.c_str()) != 0)
            continue;
        out->kind = n.kind;
        if (n.kind == ControlKind::pushButton) {
            if (hasWord(c, _T("BS_GROUPBOX")))
                out->kind = ControlKind::groupBox;
            for (const TCHAR* w :
                 {_T("BS_CHECKBOX"), _T("BS_AUTOCHECKBOX"), _T("BS_3STATE"), _T("BS_AUTO3STATE")})
                if (hasWord(c, w))
                    out->kind = ControlKind::checkBox;
            for (const TCHAR* w : {_T("BS_RADIOBUTTON"), _T("BS_AUTORADIOBUTTON")})
                if (hasWord(c, w))
                    out->kind = ControlKind::radioButton;
            // Set from the auto words whatever kind was finally chosen.
            out->automatic = hasWord(c, _T("BS_AUTOCHECKBOX")) || hasWord(c, _T("BS_AUTO3STATE")) ||
                             hasWord(c, _T("BS_AUTORADIOBUTTON"));
        }
        // Tested after refinement, so a check box that also names BS_DEFPUSHBUTTON is not a
        // default button.
        out->defaultButton =
            out->kind == ControlKind::pushButton && hasWord(c, _T("BS_DEFPUSHBUTTON"));
        out->upperCase = n.kind == ControlKind::edit && hasWord(c, _T("ES_UPPERCASE"));
        // Overrides Control's default high of 100: trackbars start at 0..100, every other kind
        // records high 0.
        out->high = n.kind == ControlKind::trackbar ? kDefaultTrackbarMax : 0;
        return true;
    }
    return false;
}

/* Copies text into a caller's buffer of size characters, cut and terminated; the count. */
LRESULT copyOutCount(const tstring& text, TCHAR* buf, size_t size) {
    // A null buffer or zero size writes nothing and returns 0; size 4 with "hello" copies "hel",
    // terminates it and returns 3.
    if (!buf || size == 0)
        return 0;
    size_t n = std::min(text.size(), size - 1);
    text.copy(buf, n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

/* Index of the item equal to text without regard to case, or none. */
LRESULT findExact(const std::vector<tstring>& items, LPARAM text, LRESULT none) {
    // A null text matches nothing; with duplicate items the lowest index wins.
    const TCHAR* wanted = reinterpret_cast<const TCHAR*>(text);
    for (size_t i = 0; wanted && i < items.size(); i++)
        if (_tcsicmp(items[i].c_str(), wanted) == 0)
            return static_cast<LRESULT>(i);
    return none;
}

// Null text pointers become the empty string, so items and cells are never built from null.
const TCHAR* textOf(LPARAM text) {
    const TCHAR* t = reinterpret_cast<const TCHAR*>(text);
    return t ? t : _T("");
}

/* Insert, delete, count, select and read for the item lists of combo and list boxes. */
struct ItemMessages {
    // Combo and list boxes use different codes for the same operations; this table lets
    // answerItems serve both.
    UINT add, insert, remove, reset, count, getSel, setSel, getText, getLength, find;
    LRESULT error;
};
const ItemMessages kCombo = {CB_ADDSTRING,    CB_INSERTSTRING,    CB_DELETESTRING, CB_RESETCONTENT,
                             CB_GETCOUNT,     CB_GETCURSEL,       CB_SETCURSEL,    CB_GETLBTEXT,
                             CB_GETLBTEXTLEN, CB_FINDSTRINGEXACT, CB_ERR};
const ItemMessages kList = {LB_ADDSTRING,  LB_INSERTSTRING,    LB_DELETESTRING, LB_RESETCONTENT,
                            LB_GETCOUNT,   LB_GETCURSEL,       LB_SETCURSEL,    LB_GETTEXT,
                            LB_GETTEXTLEN, LB_FINDSTRINGEXACT, LB_ERR};

// Returns true and sets result when message is one of the table's; otherwise false, so the caller
// tries answerOther.
bool answerItems(Control& c, const ItemMessages& m, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT* result) {
    auto& items = c.items;
    size_t index = static_cast<size_t>(wParam);
    // The int cast catches -1, which as a size_t would be huge and look in range to nothing but
    // the cast.
    bool inRange = static_cast<int>(wParam) >= 0 && index < items.size();
    if (message == m.add) {
        items.push_back(textOf(lParam));
        *result = static_cast<LRESULT>(items.size() - 1);
    } else if (message == m.insert) {
        // A negative or past-end index appends: with 3 items, inserting at 7 puts the text at
        // index 3.
        size_t at = static_cast<int>(wParam) < 0 || index > items.size() ? items.size() : index;
        items.insert(items.begin() + static_cast<ptrdiff_t>(at), textOf(lParam));
        // Keeps the selection on the same text: with selected 2, inserting at 1 (or at 2) moves it
        // to 3.
        if (c.selected >= static_cast<int>(at))
            c.selected++;
        *result = static_cast<LRESULT>(at);
    } else if (message == m.remove) {
        if (!inRange) {
            *result = m.error;
            return true;
        }
        // Removing the selected item clears the selection, removing an earlier one shifts it down;
        // the result is the remaining count.
        items.erase(items.begin() + static_cast<ptrdiff_t>(index));
        if (c.selected == static_cast<int>(index))
            c.selected = -1;
        else if (c.selected > static_cast<int>(index))
            c.selected--;
        *result = static_cast<LRESULT>(items.size());
    } else if (message == m.reset) {
        items.clear();
        c.selected = -1;
        *result = 0;
    } else if (message == m.count) {
        *result = static_cast<LRESULT>(items.size());
    } else if (message == m.getSel) {
        *result = c.selected < 0 ? m.error : c.selected;
    } else if (message == m.setSel) {
        // An out-of-range index, -1 included, clears the selection and returns the error code.
        c.selected = inRange ? static_cast<int>(index) : -1;
        *result = inRange ? c.selected : m.error;
    } else if (message == m.getText) {
        /* The buffer must hold the whole text, as on Windows (no size is passed). */
        *result = inRange ? copyOutCount(items[index], reinterpret_cast<TCHAR*>(lParam),
                                         items[index].size() + 1)
                          : m.error;
    } else if (message == m.getLength) {
        *result = inRange ? static_cast<LRESULT>(items[index].size()) : m.error;
    } else if (message == m.find) {
        *result = findExact(items, lParam, m.error);
    } else {
        return false;
    }
    return true;
}

// Rows keep one text per subitem plus lParam data and state bits. The result is preset to 0, so
// the early returns in the text cases report 0 or FALSE.
bool answerReport(Control& c, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto& rows = c.rows;
    size_t index = static_cast<size_t>(wParam);
    bool inRange = static_cast<int>(wParam) >= 0 && index < rows.size();
    LVITEM* item = reinterpret_cast<LVITEM*>(lParam);
    *result = 0;
    switch (message) {
    case LVM_INSERTCOLUMN: {
        const LVCOLUMN* col = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!col)
            return *result = -1, true;
        Column added;
        if (col->mask & LVCF_TEXT)
            added.text = textOf(reinterpret_cast<LPARAM>(col->pszText));
        if (col->mask & LVCF_FMT)
            added.format = col->fmt;
        if (col->mask & LVCF_WIDTH)
            added.width = col->cx;
        // A column index past the end appends: with 2 columns, inserting at 5 gives index 2.
        size_t at = std::min(index, c.columns.size());
        c.columns.insert(c.columns.begin() + static_cast<ptrdiff_t>(at), added);
        *result = static_cast<LRESULT>(at);
        return true;
    }
    case LVM_GETCOLUMNWIDTH:
        *result = index < c.columns.size() ? c.columns[index].width : 0;
        return true;
    case LVM_INSERTITEM: {
        // Rows are added only through subitem 0 and start with one cell; further cells come from
        // LVM_SETITEM or LVM_SETITEMTEXT.
        if (!item || item->iSubItem != 0)
            return *result = -1, true;
        Row row;
        row.cells.resize(1);
        if (item->mask & LVIF_TEXT)
            row.cells[0] = textOf(reinterpret_cast<LPARAM>(item->pszText));
        if (item->mask & LVIF_PARAM)
            row.data = item->lParam;
        // A negative iItem appends and a larger one is clamped to the row count.
        size_t at =
            item->iItem < 0 ? rows.size() : std::min(static_cast<size_t>(item->iItem), rows.size());
        rows.insert(rows.begin() + static_cast<ptrdiff_t>(at), row);
        *result = static_cast<LRESULT>(at);
        return true;
    }
    case LVM_SETITEM:
    case LVM_GETITEM: {
        size_t at = item ? static_cast<size_t>(item->iItem) : rows.size();
        // iItem < 0 is rejected on its own because its size_t cast in at would wrap.
        if (!item || item->iItem < 0 || at >= rows.size() || item->iSubItem < 0)
            return *result = FALSE, true;
        Row& row = rows[at];
        size_t sub = static_cast<size_t>(item->iSubItem);
        if (message == LVM_SETITEM) {
            // Setting a subitem grows the row: a one-cell row set at subitem 3 gets four cells,
            // with 1 and 2 empty.
            if (row.cells.size() <= sub)
                row.cells.resize(sub + 1);
            if (item->mask & LVIF_TEXT)
                row.cells[sub] = textOf(reinterpret_cast<LPARAM>(item->pszText));
            if (item->mask & LVIF_PARAM)
                row.data = item->lParam;
            if (item->mask & LVIF_STATE)
                row.state = (row.state & ~item->stateMask) | (item->state & item->stateMask);
        } else {
            // A subitem the row lacks reads as empty, and a negative cchTextMax becomes 0 so
            // nothing is written.
            if (item->mask & LVIF_TEXT)
                copyOutCount(sub < row.cells.size() ? row.cells[sub] : tstring(), item->pszText,
                             static_cast<size_t>(std::max(item->cchTextMax, 0)));
            if (item->mask & LVIF_PARAM)
                item->lParam = row.data;
            if (item->mask & LVIF_STATE)
                item->state = row.state & item->stateMask;
        }
        *result = TRUE;
        return true;
    }
    case LVM_SETITEMTEXT:
    case LVM_GETITEMTEXT: {
        // A bad row, null item or negative subitem returns with the preset result 0.
        if (!inRange || !item || item->iSubItem < 0)
            return true;
        Row& row = rows[index];
        size_t sub = static_cast<size_t>(item->iSubItem);
        if (message == LVM_SETITEMTEXT) {
            if (row.cells.size() <= sub)
                row.cells.resize(sub + 1);
            row.cells[sub] = textOf(reinterpret_cast<LPARAM>(item->pszText));
            *result = TRUE;
        } else {
            *result =
                copyOutCount(sub < row.cells.size() ? row.cells[sub] : tstring(), item->pszText,
                             static_cast<size_t>(std::max(item->cchTextMax, 0)));
        }
        return true;
    }
    // wParam -1 updates every row; any other index updates only that row, and an out-of-range one
    // changes nothing yet still returns TRUE.
    case LVM_SETITEMSTATE: {
        if (!item)
            return true;
        /* Item -1 sets the state of every row. */
        for (size_t i = 0; i < rows.size(); i++)
            if (static_cast<int>(wParam) == -1 || i == index)
                rows[i].state =
                    (rows[i].state & ~item->stateMask) | (item->state & item->stateMask);
        *result = TRUE;
        return true;
    }
    case LVM_GETITEMSTATE:
        *result = inRange ? static_cast<LRESULT>(rows[index].state & static_cast<UINT>(lParam)) : 0;
        return true;
    case LVM_GETNEXTITEM: {
        *result = -1;
        // The search starts after row wParam, or at row 0 for -1; with LVNI_SELECTED only selected
        // rows count. For example, with rows 0..3, only row 2 selected and wParam 0, the result is
        // 2.
        for (size_t i = static_cast<int>(wParam) < 0 ? 0 : index + 1; i < rows.size(); i++)
            if ((LOWORD(lParam) & LVNI_SELECTED) == 0 || (rows[i].state & LVIS_SELECTED)) {
                *result = static_cast<LRESULT>(i);
                break;
            }
        return true;
    }
    case LVM_GETITEMCOUNT:
        *result = static_cast<LRESULT>(rows.size());
        return true;
    case LVM_DELETEALLITEMS:
        // Columns stay; only the rows go.
        rows.clear();
        *result = TRUE;
        return true;
    default:
        return false;
    }
}

// Messages not tied to item lists, answered for whatever kind the control is, so BM_SETCHECK is
// stored even for a text control. Unknown messages return false.
bool answerOther(Control& c, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case BM_GETCHECK:
        *result = c.check;
        return true;
    case BM_SETCHECK:
        // Stored as given with no range check; describeControl clamps when it renders.
        c.check = static_cast<int>(wParam);
        return true;
    case BM_SETSTYLE:
        // Other kinds decline, so controlProcedure returns 0 for them without notifying.
        if (c.kind != ControlKind::pushButton)
            return false;
        c.defaultButton = (wParam & BS_DEFPUSHBUTTON) != 0;
        return true;
    case EM_LIMITTEXT:
    case CB_LIMITTEXT:
        // A limit of 0 restores the default.
        c.limit = wParam == 0 ? OV_EDIT_DEFAULT_LIMIT : static_cast<int>(wParam);
        *result = TRUE;
        return true;
    case EM_GETLIMITTEXT:
        *result = c.limit;
        return true;
    case TBM_GETPOS:
        *result = c.position;
        return true;
    case TBM_GETRANGEMIN:
        *result = c.low;
        return true;
    case TBM_GETRANGEMAX:
        *result = c.high;
        return true;
    case TBM_SETRANGE:
        // Both ends are read as signed 16-bit values. The position is then clamped, and when high
        // is below low the upper bound becomes low: low 10, high 5 gives position 10.
        c.low = static_cast<short>(LOWORD(lParam));
        c.high = static_cast<short>(HIWORD(lParam));
        c.position = std::clamp(c.position, c.low, std::max(c.low, c.high));
        return true;
    case TBM_SETPOS:
        c.position = std::clamp(static_cast<int>(lParam), c.low, std::max(c.low, c.high));
        return true;
    case TCM_INSERTITEM: {
        // An index past the end appends; the first tab inserted becomes the selected one.
        size_t at = std::min(static_cast<size_t>(wParam), c.items.size());
        c.items.insert(c.items.begin() + static_cast<ptrdiff_t>(at), textOf(lParam));
        if (c.selected < 0)
            c.selected = 0;
        *result = static_cast<LRESULT>(at);
        return true;
    }
    case TCM_GETITEMCOUNT:
        *result = static_cast<LRESULT>(c.items.size());
        return true;
    case TCM_DELETEALLITEMS:
        c.items.clear();
        c.selected = -1;
        *result = TRUE;
        return true;
    case TCM_GETCURSEL:
        *result = c.selected;
        return true;
    case TCM_SETCURSEL: {
        int before = c.selected;
        // An out-of-range index leaves the selection as it was; the previous selection is returned
        // either way.
        if (static_cast<size_t>(wParam) < c.items.size())
            c.selected = static_cast<int>(wParam);
        *result = before;
        return true;
    }
    default:
        return false;
    }
}

// Windows absent from the map get 0. Kind-specific answers are tried before the generic ones, and
// only unanswered messages reach the notification path.
LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlState& s = controlState();
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        auto it = s.controls.find(window);
        if (it == s.controls.end())
            return 0;
        Control& c = it->second;
        if (message == WM_DESTROY) {
            // Once erased, controlKind and the other queries report this handle as unknown.
            s.controls.erase(it);
            return 0;
        }
        LRESULT result = 0;
        bool answered = false;
        if (c.kind == ControlKind::comboBox)
            answered = answerItems(c, kCombo, message, wParam, lParam, &result);
        else if (c.kind == ControlKind::listBox)
            answered = answerItems(c, kList, message, wParam, lParam, &result);
        else if (c.kind == ControlKind::reportList)
            answered = answerReport(c, message, wParam, lParam, &result);
        if (answered || answerOther(c, message, wParam, lParam, &result))
            return result;
    }
    /* A click, and an edit box's focus, tell the parent, with no lock held: its handler may
     * work the control. */
    ControlKind kind = ControlKind::text;
    // controlKind takes the lock again by itself; the guarded block has already ended here.
    const bool edit = controlKind(window, &kind) && kind == ControlKind::edit;
    WORD code = 0;
    if (message == BM_CLICK)
        code = BN_CLICKED;
    else if (edit && message == WM_SETFOCUS)
        code = EN_SETFOCUS;
    else if (edit && message == WM_KILLFOCUS)
        code = EN_KILLFOCUS;
    else
        return 0;
    // wParam packs the control ID in the low word and the notification code in the high word;
    // lParam carries the control's handle.
    SendMessage(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code),
                reinterpret_cast<LPARAM>(window));
    return 0;
}

// The separator goes only between texts: {"a","b"} with "|" gives "a|b", and an empty list gives
// "".
tstring joined(const std::vector<tstring>& texts, const TCHAR* separator) {
    tstring out;
    for (size_t i = 0; i < texts.size(); i++)
        out += (i ? separator : _T("")) + texts[i];
    return out;
}

tstring quoted(const tstring& text) {
    return _T("\"") + text + _T("\"");
}

tstring number(int n) {
    // Sixteen characters hold any 32-bit int with its sign and terminator.
    TCHAR buf[16];
    _sntprintf(buf, 16, _T("%d"), n);
    return buf;
}

// Items a and b with 1 selected give "b" in quotes followed by " of {a|b}"; no valid selection
// gives an empty quoted choice.
tstring choiceOf(const Control& c) {
    tstring chosen = c.selected >= 0 && static_cast<size_t>(c.selected) < c.items.size()
                         ? c.items[c.selected]
                         : tstring();
    return quoted(chosen) + _T(" of {") + joined(c.items, _T("|")) + _T("}");
}

} // namespace

// An unknown class or a failed window returns NULL with a message in error. Only the WS_VISIBLE,
// WS_DISABLED, WS_GROUP and WS_TABSTOP words become window styles; the id travels as the HMENU.
HWND createControl(HWND parent, const DialogControl& control, tstring* error) {
    Control c;
    if (!kindOf(control, &c)) {
        *error = _T("control ") + number(control.id) + _T(" has the unknown class \"") +
                 control.windowClass + _T("\"");
        return NULL;
    }
    DWORD style = WS_CHILD;
    if (hasWord(control, _T("WS_VISIBLE")))
        style |= WS_VISIBLE;
    if (hasWord(control, _T("WS_DISABLED")))
        style |= WS_DISABLED;
    if (hasWord(control, _T("WS_GROUP")))
        style |= WS_GROUP;
    if (hasWord(control, _T("WS_TABSTOP")))
        style |= WS_TABSTOP;
    HWND window =
        CreateWindowEx(0, control.windowClass.c_str(), control.text.c_str(), style, control.x,
                       control.y, control.width, control.height, parent,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(control.id)), NULL, NULL);
    if (!window) {
        *error = _T("control ") + number(control.id) + _T(" has no live dialog to go in");
        return NULL;
    }
    {
        ControlState& s = controlState();
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        // Registered before the procedure swap so the first message controlProcedure sees finds
        // its entry; a reused handle replaces the earlier entry.
        s.controls[window] = c;
    }
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProcedure));
    return window;
}

tstring windowText(HWND window) {
    // Sized length plus one for the terminator, then cut to the count GetWindowText actually
    // copied.
    tstring text(static_cast<size_t>(GetWindowTextLength(window)) + 1, 0);
    text.resize(
        static_cast<size_t>(GetWindowText(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// Walks siblings in window order, collecting radio buttons until a non-radio or unregistered
// window, or a later one with WS_GROUP, which starts the next group. first counts even with
// WS_GROUP; if it is not a radio button the group is empty.
std::vector<HWND> radioGroupFrom(HWND first) {
    std::vector<HWND> group;
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        ControlKind kind;
        if (!controlKind(c, &kind) || kind != ControlKind::radioButton ||
            (c != first && (GetWindowLongPtr(c, GWL_STYLE) & WS_GROUP)))
            break;
        group.push_back(c);
    }
    return group;
}

bool controlKind(HWND control, ControlKind* kind) {
    ControlState& s = controlState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    auto it = s.controls.find(control);
    // Needs both a map entry and a live window; kind is untouched on false.
    if (it == s.controls.end() || !IsWindow(control))
        return false;
    *kind = it->second.kind;
    return true;
}

bool isAutomaticButton(HWND control) {
    ControlState& s = controlState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    auto it = s.controls.find(control);
    return it != s.controls.end() && it->second.automatic;
}

bool isDefaultButton(HWND control) {
    ControlState& s = controlState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    auto it = s.controls.find(control);
    return it != s.controls.end() && it->second.defaultButton;
}

// Only the flag is read under the lock; the upper-casing runs after release on a copy.
tstring typedText(HWND control, const tstring& text) {
    {
        ControlState& s = controlState();
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        auto it = s.controls.find(control);
        if (it == s.controls.end() || !it->second.upperCase)
            return text;
    }
    tstring upper = text;
    for (TCHAR& c : upper)
#ifdef _UNICODE
        c = static_cast<TCHAR>(towupper(static_cast<wint_t>(c)));
#else
        // Narrow characters pass through unsigned char so bytes above 127 never reach toupper as
        // negative values.
        c = static_cast<TCHAR>(toupper(static_cast<unsigned char>(c)));
#endif
    return upper;
}

std::vector<tstring> controlItems(HWND control) {
    ControlState& s = controlState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    auto it = s.controls.find(control);
    if (it == s.controls.end())
        return {};
    // Report lists give each row's first cell, empty for a row without cells; other kinds give
    // their items, and unknown handles an empty list.
    if (it->second.kind != ControlKind::reportList)
        return it->second.items;
    std::vector<tstring> first;
    for (const Row& row : it->second.rows)
        first.push_back(row.cells.empty() ? tstring() : row.cells[0]);
    return first;
}

tstring describeControl(HWND control) {
    // The window text is read before locking and the Control copied out, so rendering happens with
    // no lock held.
    tstring text = windowText(control);
    Control c;
    {
        ControlState& s = controlState();
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        auto it = s.controls.find(control);
        if (it == s.controls.end())
            return quoted(text);
        c = it->second;
    }
    static const TCHAR* const checks[] = {_T("[ ] "), _T("[x] "), _T("[-] ")};
    switch (c.kind) {
    case ControlKind::text:
        return quoted(text);
    case ControlKind::edit:
        return _T("edit ") + quoted(text);
    case ControlKind::pushButton:
        return _T("push button ") + quoted(text);
    case ControlKind::checkBox:
        // The check is clamped to 0..2, indexing "[ ] ", "[x] " and "[-] "; for example 5 renders
        // as "[-] ".
        return checks[std::clamp(c.check, 0, 2)] + text;
    case ControlKind::radioButton:
        return (c.check == BST_CHECKED ? _T("(o) ") : _T("( ) ")) + text;
    case ControlKind::groupBox:
        return _T("-- ") + text + _T(" --");
    case ControlKind::comboBox:
        return _T("combo ") + choiceOf(c);
    case ControlKind::listBox:
        return _T("list ") + choiceOf(c);
    case ControlKind::tabs:
        return _T("tabs ") + choiceOf(c);
    case ControlKind::trackbar:
        return _T("trackbar ") + number(c.position) + _T(" of ") + number(c.low) + _T("..") +
               number(c.high);
    case ControlKind::reportList: {
        std::vector<tstring> headers, rows;
        tstring selected;
        for (const Column& col : c.columns)
            headers.push_back(col.text);
        for (size_t i = 0; i < c.rows.size(); i++) {
            rows.push_back(joined(c.rows[i].cells, _T(", ")));
            if (c.rows[i].state & LVIS_SELECTED)
                selected += _T(" ") + number(static_cast<int>(i));
        }
        // Columns Name and Size with rows "a, 1" and "b, 2", row 1 selected, give: report
        // [Name|Size] rows {a, 1|b, 2} selected 1.
        return _T("report [") + joined(headers, _T("|")) + _T("] rows {") + joined(rows, _T("|")) +
               _T("}") + (selected.empty() ? tstring() : _T(" selected") + selected);
    }
    }
    // Reached only for a kind the switch does not list.
    return quoted(text);
}

} // namespace ov::os
