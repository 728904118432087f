/* row_picker.cpp - the row picker dialog: the stored rows in a sortable report list, with
 * OK, Cancel, an optional third button and Help. */
#include <algorithm>

#include "dlg_lists.h"
#include "mfc_module.h"
#include "os_msgbox.h"
#include "ov_cfg.h"
#include "ov_ini.h"
#include "ov_mfc.h"
#include "ov_msg.h"
#include "row_picker.h"

namespace ovmfc {

namespace {

enum {
    kPickerTemplate = 129,
    kRowList = 1000,
    kThirdButton = 1004,
    kHelpButton = 9,
    kButtonStep = 92,   /* from one button's left edge to the next */
    kButtonMargin = 20, /* taken from the width before centring the buttons */
    kButtonsFromBottom = 54,
    kThirdButtonCode = 3,
    kFieldNameSize = 39, /* characters of a column's field name */
};

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

/* The texts and buttons a caller gives the picker. */
struct PickerTexts {
    tstring title, ok, cancel, third, helpFile;
    int helpContext = 0;
};

// A modal picker whose rows, column widths and saved placement all come from rowStore(); the
// caller reads chosen, position and button after DoModal.
class CListCtrlDlg : public CDialog {
public:
    CListCtrlDlg(const PickerTexts& texts, std::vector<tstring> columns)
        : CDialog(kPickerTemplate), m_texts(texts), m_columns(std::move(columns)) {}
    // The font is the one ov_MfcDlg_setControlFont returned; it is freed only here or when
    // OnInitDialog replaces it.
    ~CListCtrlDlg() override {
        if (m_font)
            DeleteObject(m_font);
    }

    ov_DbFldList* chosen() const { return m_chosen; }
    int position() const { return m_position; }
    int button() const { return m_button; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override { choose(IDOK, true); }
    void OnCancel() override;

private:
    HWND list() const { return GetDlgItem(kRowList); }
    void layoutButtons();
    void makeColumns();
    void fillRows();
    void choose(int button, bool keepPlacement);
    void sortBy(int column);
    void showHelp();

    PickerTexts m_texts;
    std::vector<tstring> m_columns;
    HFONT m_font = NULL;
    ov_DbFldList* m_chosen = nullptr;
    int m_position = -1;
    int m_button = IDCANCEL;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

BOOL CListCtrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND dialog = GetSafeHwnd();
    // Default texts come first; the caller's title and button texts then replace them.
    SetWindowText(dialog, ov_Msg("Dialog", "TOOL_136", 0));
    SetDlgItemText(dialog, IDOK, ov_Msg("OK", "TOOL_53", 0));
    SetDlgItemText(dialog, IDCANCEL, ov_Msg("Cancel", "TOOL_84", 0));
    SetDlgItemText(dialog, kHelpButton, ov_Msg("&Help", "TOOL_135", 0));
    if (m_font)
        DeleteObject(m_font);
    m_font = ov_MfcDlg_setControlFont(dialog);
    // The placement saved by an earlier close is restored before the buttons are laid out, since
    // layoutButtons centres them within that size.
    const RECT& saved = rowStore().placement;
    if (width(saved) > 0 && height(saved) > 0)
        MoveWindow(dialog, saved.left, saved.top, width(saved), height(saved), TRUE);
    SetWindowText(dialog, m_texts.title.c_str());
    layoutButtons();
    makeColumns();
    fillRows();
    return TRUE;
}

void CListCtrlDlg::layoutButtons() {
    HWND dialog = GetSafeHwnd();
    if (!m_texts.ok.empty())
        SetDlgItemText(dialog, IDOK, m_texts.ok.c_str());
    if (!m_texts.cancel.empty())
        SetDlgItemText(dialog, IDCANCEL, m_texts.cancel.c_str());
    bool third = !m_texts.third.empty();
    ShowWindow(GetDlgItem(kThirdButton), third ? SW_SHOW : SW_HIDE);
    if (third)
        SetDlgItemText(dialog, kThirdButton, m_texts.third.c_str());
    bool help = m_texts.helpContext > 0;
    ShowWindow(GetDlgItem(kHelpButton), help ? SW_SHOW : SW_HIDE);
    // OK and Cancel are always counted; the third and Help buttons are counted only when the
    // caller gave them.
    int shown = 2 + (third ? 1 : 0) + (help ? 1 : 0);
    RECT& saved = rowStore().placement;
    // When no placement has been saved yet, the dialog's current rectangle is stored and used, so
    // it is also kept in rowStore().
    if (width(saved) == 0 || height(saved) == 0)
        GetWindowRect(dialog, &saved);
    // With a width of 400 and all four buttons shown, x = (400 - 368 - 20) / 2 = 6, so the buttons
    // start at 6, 98, 190 and 282; y stays 54 above the bottom.
    int x = (width(saved) - kButtonStep * shown - kButtonMargin) / 2;
    int y = height(saved) - kButtonsFromBottom;
    // Buttons are placed left to right in this order: OK, third, Cancel, Help. A button that is
    // not visible is skipped without moving x.
    for (int id : {IDOK, int(kThirdButton), IDCANCEL, int(kHelpButton)}) {
        HWND button = GetDlgItem(id);
        if (!IsWindowVisible(button))
            continue;
        RECT r;
        GetWindowRect(button, &r);
        MoveWindow(button, x, y, width(r), height(r), TRUE);
        x += kButtonStep;
    }
}

void CListCtrlDlg::makeColumns() {
    HDC context = GetDC(GetSafeHwnd());
    // The average character width of the dialog's font sizes every column; the previous font is
    // selected back before the context is released.
    HGDIOBJ before = SelectObject(context, GetFont());
    TEXTMETRIC metrics = {};
    GetTextMetrics(context, &metrics);
    if (before)
        SelectObject(context, before);
    ReleaseDC(GetSafeHwnd(), context);
    for (size_t c = 0; c < m_columns.size(); c++) {
        // A column is as wide as its name plus two characters, or its longest stored cell,
        // whichever is more. A name "CODE" with cells up to 10 characters and an average width of
        // 7 pixels gives 70 pixels.
        size_t characters = m_columns[c].size() + 2;
        for (const DbRow& row : rowStore().rows) {
            auto cell = row.find(m_columns[c]);
            if (cell != row.end())
                characters = std::max(characters, cell->second.length);
        }
        LVCOLUMN column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.fmt = LVCFMT_LEFT;
        column.cx = static_cast<int>(metrics.tmAveCharWidth * static_cast<LONG>(characters));
        column.pszText = m_columns[c].data();
        column.iSubItem = static_cast<int>(c);
        SendMessage(list(), LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&column));
    }
}

void CListCtrlDlg::fillRows() {
    const std::vector<DbRow>& rows = rowStore().rows;
    // Nothing is listed when there are no columns, since each row is created by its first column's
    // cell.
    for (size_t r = 0; r < rows.size() && !m_columns.empty(); r++) {
        LRESULT at = -1;
        for (size_t c = 0; c < m_columns.size(); c++) {
            auto cell = rows[r].find(m_columns[c]);
            // A row without a cell for a column shows an empty text there.
            tstring text = cell == rows[r].end() ? tstring() : cell->second.text;
            LVITEM item = {};
            item.pszText = text.data();
            if (c == 0) {
                item.mask = LVIF_TEXT;
                item.iItem = static_cast<int>(r);
                at = SendMessage(list(), LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
                LVITEM data = {};
                data.mask = LVIF_PARAM;
                data.iItem = static_cast<int>(at);
                // The item keeps the index it was inserted at as its data. That data stays with
                // the item when the list is sorted, so choose can find the matching record.
                data.lParam = at;
                SendMessage(list(), LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&data));
            } else {
                item.iSubItem = static_cast<int>(c);
                SendMessage(list(), LVM_SETITEMTEXT, static_cast<WPARAM>(at),
                            reinterpret_cast<LPARAM>(&item));
            }
        }
    }
}

void CListCtrlDlg::choose(int button, bool keepPlacement) {
    // Only the first selected item counts; -1 means nothing is selected, and chosen then stays
    // null.
    m_position = static_cast<int>(
        SendMessage(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    m_chosen = nullptr;
    if (m_position >= 0) {
        LVITEM item = {};
        item.mask = LVIF_PARAM;
        item.iItem = m_position;
        SendMessage(list(), LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        const std::vector<ov_DbFldList*>& records = rowStore().records;
        // An index outside the records leaves chosen null rather than reading past the end.
        if (item.lParam >= 0 && static_cast<size_t>(item.lParam) < records.size())
            m_chosen = records[static_cast<size_t>(item.lParam)];
    }
    // Any button other than OK is reported as 3. The dialog always ends with IDOK, so the caller
    // reads the real button from button().
    m_button = button == IDOK ? IDOK : kThirdButtonCode;
    // OK and double-click save the window's placement for the next opening; the third button does
    // not.
    if (keepPlacement)
        GetWindowRect(GetSafeHwnd(), &rowStore().placement);
    EndDialog(IDOK);
}

void CListCtrlDlg::OnCancel() {
    m_position = -1;
    m_button = IDCANCEL;
    // Cancel also saves the placement, and it resets the position so that no row is reported.
    GetWindowRect(GetSafeHwnd(), &rowStore().placement);
    EndDialog(IDCANCEL);
}

BOOL CListCtrlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kThirdButton) {
        choose(kThirdButton, false);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kHelpButton) {
        showHelp();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CListCtrlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMLISTVIEW* note = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // Notifications from other controls, and a null header, go to the base class.
    if (!note || note->hdr.idFrom != kRowList)
        return CDialog::OnNotify(wParam, lParam, result);
    if (note->hdr.code == NM_DBLCLK) {
        choose(IDOK, true);
        return TRUE;
    }
    if (note->hdr.code == LVN_COLUMNCLICK) {
        sortBy(note->iSubItem);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CListCtrlDlg::sortBy(int column) {
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return;
    // Clicking a new column sorts ascending, and clicking the same column again flips the order,
    // so three clicks give ascending, descending, ascending.
    m_ascending = column != m_sortColumn || !m_ascending;
    m_sortColumn = column;
    ov_mfc_waitCursor(+1);
    /* the first row's cell of the field decides: texts or numbers (texts without a cell) */
    tstring field = m_columns[static_cast<size_t>(column)].substr(0, kFieldNameSize);
    bool asText = true;
    if (!rowStore().rows.empty()) {
        auto cell = rowStore().rows.front().find(field);
        if (cell != rowStore().rows.front().end())
            asText = cell->second.character;
    }
    sortReportRows(list(), m_columns, column, asText, m_ascending);
    ov_mfc_waitCursor(-1);
}

void CListCtrlDlg::showHelp() {
    const TCHAR* file = m_texts.helpFile.c_str();
    // The caller's help file and context id are passed, together with the value that ov_Env_getIni
    // returns for "HELP" with that file name.
    ov_Help_DisplayContext(NULL, ov_Env_getIni(_T("HELP"), file), file, m_texts.helpContext);
}

} // namespace

} // namespace ovmfc

ov_DbFldList* ov_ListCtrlSelect(int* position, int* button, const TCHAR* title, const TCHAR* okText,
                                const TCHAR* cancelText, const TCHAR* thirdText, int helpContext,
                                const TCHAR* helpFile, ov_StrList* columns) {
    std::vector<ovmfc::tstring> names = ovmfc::stringsOf(columns);
    // Null texts become empty. Empty OK and Cancel texts keep the defaults set in OnInitDialog, an
    // empty third text hides the third button, and a help context of 0 or less hides Help.
    auto text = [](const TCHAR* t) { return ovmfc::tstring(t ? t : _T("")); };
    ovmfc::PickerTexts texts{text(title),     text(okText),   text(cancelText),
                             text(thirdText), text(helpFile), helpContext};
    MfcModuleState state;
    ovmfc::CListCtrlDlg dialog(texts, names);
    INT_PTR result = dialog.DoModal();
    // button is filled on every outcome; position and the record are given only when the dialog
    // ended with IDOK.
    if (button)
        *button = result == IDOK ? dialog.button() : IDCANCEL;
    if (result != IDOK)
        return NULL;
    if (position)
        *position = dialog.position();
    return dialog.chosen();
}
