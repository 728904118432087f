/* ini_page.cpp - the ini-file editor's page and its add-section dialog (ini_page.h). */
#include "ini_page.h"

#include "dlg_lists.h"
#include "mfc_module.h"
#include "os_msgbox.h"
#include "os_path.h"
#include "ov_msg.h"

namespace ovmfc {

namespace {

// A control id, its default English text, and the key that ov_Msg looks up for the text shown.
struct ControlText {
    int id;
    const char* text;
    const char* key;
};

// The entry for kPathText holds only placeholder text; OnInitDialog overwrites it with the file's
// path after setTexts runs.
constexpr ControlText kPageTexts[] = {{1002, "Section or Group &Name :", "TOOL_124"},
                                      {kPathText, "LTEXT", "TOOL_125"},
                                      {1045, "Parameter &Keyword List:", "TOOL_126"},
                                      {1047, "Parameter Val&ue:", "TOOL_127"},
                                      {kAddSection, "&Add Section...", "TOOL_128"},
                                      {kRemoveSection, "&Remove Section", "TOOL_129"},
                                      {kAddParameter, "Add &Parameter", "TOOL_130"},
                                      {kDeleteParameter, "&Delete Parameter", "TOOL_131"},
                                      {1003, "Sec&tion Parameters:", "TOOL_132"}};

constexpr ControlText kAddSectionTexts[] = {{IDOK, "OK", "TOOL_53"},
                                            {IDCANCEL, "Cancel", "TOOL_84"},
                                            {1001, "&Section/Group Name:", "TOOL_134"},
                                            {1060, "&Help", "TOOL_135"}};

template <size_t N> void setTexts(HWND dialog, const ControlText (&texts)[N]) {
    for (const ControlText& t : texts)
        SetDlgItemText(dialog, t.id, ov_Msg(t.text, t.key, 0));
}

bool askYes(UINT message) {
    return ov_mfc_box(ov_mfc_string(message), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

/* The key of a parameter line: the text before its first '='. */
tstring keyOfLine(const tstring& line) {
    // Without any '=' the find gives npos and the whole line is the key; "Color=red" gives
    // "Color".
    return line.substr(0, line.find(_T('=')));
}

} // namespace

CMIniPage::CMIniPage(const TCHAR* title) : CPropertyPage(kPageTemplate, title) {}

// The order of steps matters here. m_current is cleared before selectSection because selectSection
// returns at once for the name already current, which would leave the parameter list empty. When
// m_current is empty, the first section in the sorted combo is the one shown.
BOOL CMIniPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    HWND page = GetSafeHwnd();
    SetWindowText(page, ov_Msg("Class Data", "TOOL_123", 0));
    setTexts(page, kPageTexts);
    SetDlgItemText(page, kPathText, m_sections.file().c_str());
    HWND combo = item(kSectionCombo);
    std::vector<tstring> names;
    for (const auto& entry : m_sections.table())
        names.push_back(entry.first);
    fillSorted(combo, std::move(names));
    tstring shown = m_current;
    if (shown.empty() && itemCount(combo) > 0) {
        selectItem(combo, 0);
        shown = selectedText(combo);
    }
    if (!m_sections.table().empty()) {
        m_current.clear();
        selectSection(shown);
    }
    fillKeywords();
    showKey(selectedText(item(kKeywordList)));
    return TRUE;
}

// The name becomes m_current even when no section has it; in that case the parameter list is left
// as it was.
void CMIniPage::selectSection(const tstring& name) {
    if (sameText(name, m_current))
        return;
    m_current = name;
    const IniSection* section = m_sections.find(name);
    if (!section)
        return;
    HWND list = item(kParameterList);
    std::vector<tstring> lines;
    for (const IniPair& pair : section->pairs)
        lines.push_back(lineOf(pair.key, pair.value));
    fillSorted(list, std::move(lines));
    // Selecting index 0 in an empty list leaves it with no selection.
    selectItem(list, 0);
}

void CMIniPage::fillKeywords() {
    HWND list = item(kKeywordList);
    fillSorted(list, m_sections.keywords());
    selectItem(list, 0);
}

// The key's line is selected in the parameter list and its value put in the edit box. A key that
// the current section lacks clears both.
void CMIniPage::showKey(const tstring& key) {
    const IniSection* section = m_sections.find(m_current);
    if (section)
        for (const IniPair& pair : section->pairs)
            if (sameText(pair.key, key)) {
                selectItem(item(kParameterList),
                           findItem(item(kParameterList), lineOf(pair.key, pair.value)));
                SetDlgItemText(GetSafeHwnd(), kValueEdit, pair.value.c_str());
                return;
            }
    selectItem(item(kParameterList), -1);
    SetDlgItemText(GetSafeHwnd(), kValueEdit, _T(""));
}

// The line is split at its first '=', so "Path=a=b" selects the keyword "Path" and shows "a=b". A
// key missing from the keyword list leaves that list with no selection.
void CMIniPage::parameterChosen() {
    tstring line = selectedText(item(kParameterList));
    if (line.empty())
        return;
    size_t eq = line.find(_T('='));
    selectItem(item(kKeywordList), findItem(item(kKeywordList), keyOfLine(line)));
    SetDlgItemText(GetSafeHwnd(), kValueEdit,
                   eq == tstring::npos ? _T("") : line.substr(eq + 1).c_str());
    SetFocus(item(kValueEdit));
}

// Commands handled here answer TRUE; every other command goes to the base class, which keeps the
// sheet's own buttons working.
BOOL CMIniPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (id == kSectionCombo && code == CBN_SELCHANGE) {
        selectSection(selectedText(item(kSectionCombo)));
        HWND keywords = item(kKeywordList);
        // A keyword list with nothing selected falls back to its first keyword, so showKey always
        // has a key when the list has items.
        if (selectedIndex(keywords) < 0)
            selectItem(keywords, 0);
        showKey(selectedText(keywords));
    } else if (id == kKeywordList && code == LBN_SELCHANGE) {
        showKey(selectedText(item(kKeywordList)));
        SetFocus(item(kValueEdit));
    } else if (id == kParameterList && code == LBN_SELCHANGE) {
        parameterChosen();
    } else if (id == kValueEdit && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        // While a value is typed, Enter adds the parameter; otherwise it is the sheet's OK.
        setDefaultButton(code == EN_SETFOCUS ? kAddParameter : IDOK);
    } else if (code == BN_CLICKED && id == kAddSection) {
        addSection();
    } else if (code == BN_CLICKED && id == kRemoveSection) {
        removeSection();
    } else if (code == BN_CLICKED && id == kAddParameter) {
        addParameter();
    } else if (code == BN_CLICKED && id == kDeleteParameter) {
        deleteParameter();
    } else {
        return CPropertyPage::OnCommand(wParam, lParam);
    }
    return TRUE;
}

void CMIniPage::setDefaultButton(int id) {
    HWND sheet = GetParent(GetSafeHwnd());
    if (!sheet)
        return;
    // A button is the page's own or the sheet's.
    auto button = [this, sheet](int buttonId) {
        HWND own = item(buttonId);
        return own ? own : ::GetDlgItem(sheet, buttonId);
    };
    // The answer's high word only says whether a default exists, so the low word is taken as the
    // button id.
    const int old = LOWORD(SendMessage(sheet, DM_GETDEFID, 0, 0));
    if (HWND before = button(old))
        SendMessage(before, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(sheet, DM_SETDEFID, static_cast<WPARAM>(id), 0);
    if (HWND now = button(id))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The new section takes the texts of the keyword list as its keys. Its name is inserted into the
// combo at its sorted place, selected and loaded.
void CMIniPage::addSection() {
    CDlgAddGrp dialog(m_sections);
    if (dialog.DoModal() != IDOK)
        return;
    m_modified = true;
    m_sections.addSection(dialog.name(), ov::os::controlItems(item(kKeywordList)));
    HWND combo = item(kSectionCombo);
    selectItem(combo, insertSorted(combo, dialog.name()));
    selectSection(dialog.name());
    selectItem(item(kKeywordList), 0);
    showKey(selectedText(item(kKeywordList)));
}

// After a removal the same index is selected again, or the last one when the removed section was
// last: with 3 sections, removing index 2 leaves 2 and selects index 1.
void CMIniPage::removeSection() {
    HWND combo = item(kSectionCombo);
    int at = selectedIndex(combo);
    if (at < 0) {
        ov_mfc_box(ov_mfc_string(kNoSectionSelected), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!askYes(kAskDeleteSection))
        return;
    m_sections.removeSection(selectedText(combo));
    deleteItem(combo, at);
    m_modified = true;
    // m_current is cleared so that selectSection loads the next section instead of returning
    // early.
    m_current.clear();
    clearItems(item(kParameterList));
    int remaining = itemCount(combo);
    if (remaining == 0) {
        SetDlgItemText(GetSafeHwnd(), kValueEdit, _T(""));
        return;
    }
    selectItem(combo, at < remaining ? at : remaining - 1);
    selectSection(selectedText(combo));
    selectItem(item(kKeywordList), 0);
    showKey(selectedText(item(kKeywordList)));
}

// The key comes from the selected keyword and the value from the edit box. m_modified is set only
// when setValue reports a change.
void CMIniPage::addParameter() {
    tstring key = selectedText(item(kKeywordList));
    if (key.empty())
        return;
    tstring value = ov::os::windowText(item(kValueEdit));
    /* the pair keeps its own spelling of the key */
    if (const IniSection* section = m_sections.find(m_current))
        for (const IniPair& pair : section->pairs)
            if (sameText(pair.key, key))
                key = pair.key;
    HWND list = item(kParameterList);
    std::vector<tstring> lines = ov::os::controlItems(list);
    // The lines are walked from the back so that deleting one does not shift the indices still to
    // be checked.
    for (size_t i = lines.size(); i-- > 0;)
        if (sameText(keyOfLine(lines[i]), key))
            deleteItem(list, static_cast<int>(i));
    selectItem(list, insertSorted(list, lineOf(key, value)));
    if (m_sections.setValue(m_current, key, value))
        m_modified = true;
}

// The line is removed from the list before the key is removed from the sections. The selection
// then moves as in removeSection, and parameterChosen refreshes the keyword and the value.
void CMIniPage::deleteParameter() {
    HWND list = item(kParameterList);
    int at = selectedIndex(list);
    if (at < 0)
        return;
    tstring key = keyOfLine(selectedText(list));
    deleteItem(list, at);
    if (m_sections.removeKey(m_current, key))
        m_modified = true;
    int remaining = itemCount(list);
    if (remaining == 0) {
        SetDlgItemText(GetSafeHwnd(), kValueEdit, _T(""));
        return;
    }
    selectItem(list, at < remaining ? at : remaining - 1);
    parameterChosen();
}

bool CMIniPage::save() {
    if (m_sections.save())
        return true;
    // The message is the two table strings with the file's path between them.
    ov_mfc_box(ov_mfc_string(kCannotModify) + m_sections.file() + ov_mfc_string(kCheckWriteAccess),
               MB_OK | MB_ICONSTOP);
    return false;
}

BOOL CDlgAddGrp::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(GetSafeHwnd(), ov_Msg("Add New Section", "TOOL_133", 0));
    setTexts(GetSafeHwnd(), kAddSectionTexts);
    return TRUE;
}

// Every space is dropped, not only the outer ones: " My Group " becomes "MyGroup". A refused name
// returns without EndDialog, so the dialog stays open. A name that is already taken is written
// back in its stripped form so the user sees what was checked.
void CDlgAddGrp::OnOK() {
    tstring name;
    for (TCHAR c : ov::os::windowText(GetDlgItem(kSectionNameEdit)))
        if (c != _T(' '))
            name += c;
    if (name.empty()) {
        ov_mfc_box(ov_mfc_string(kBlankSectionName), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_sections.find(name)) {
        SetDlgItemText(GetSafeHwnd(), kSectionNameEdit, name.c_str());
        ov_mfc_box(ov_mfc_string(kSectionNameTaken), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_name = name;
    EndDialog(IDOK);
}

} // namespace ovmfc
