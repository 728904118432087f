/* ini_page.h - the ini-file editor's page (one per file) and its "Add New Section" dialog. */
#pragma once

#include "ini_sections.h"
#include "os_dialog.h"

namespace ovmfc {

/* Control ids of the page (template 136) and of the add-section dialog (template 137). */
enum {
    kPageTemplate = 136,
    kAddSectionTemplate = 137,
    kSectionCombo = 1054,
    kParameterList = 1048,
    kKeywordList = 1058,
    kValueEdit = 1006,
    kPathText = 1063,
    kAddSection = 1055,
    kRemoveSection = 1053,
    kAddParameter = 1061,
    kDeleteParameter = 1062,
    kSectionNameEdit = 1000,
};

/* Message entries of the library's string table. */
enum {
    kAskUpdate = 1,
    kCannotModify = 4,
    kCheckWriteAccess = 5,
    kAskDeleteSection = 6,
    kNoSectionSelected = 7,
    kBlankSectionName = 8,
    kSectionNameTaken = 9,
};

class CMIniPage : public CPropertyPage {
public:
    explicit CMIniPage(const TCHAR* title);
    /* Reads the file; false when it cannot be read. */
    bool load(const tstring& file) { return m_sections.load(file); }
    bool modified() const { return m_modified; }
    /* Rewrites the file with the edits (a temporary file beside it, renamed over it); false,
     * after telling the user, when it cannot be written. */
    bool save();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    HWND item(int id) const { return GetDlgItem(id); }
    void selectSection(const tstring& name);
    void fillKeywords();
    void showKey(const tstring& key);
    void parameterChosen();
    /* Makes the button (of the page or of the sheet) the sheet's default one: the old default
     * becomes an ordinary push button, the sheet's default id the button's. */
    void setDefaultButton(int id);
    void addSection();
    void removeSection();
    void addParameter();
    void deleteParameter();
    /* The parameter list's line of a pair. */
    static tstring lineOf(const tstring& key, const tstring& value) {
        return key + _T("=") + value;
    }

    IniSections m_sections;
    tstring m_current; /* the section shown; empty for none */
    bool m_modified = false;
};

/* Asks for the name of a new section: not blank, not already a section. */
class CDlgAddGrp : public CDialog {
public:
    explicit CDlgAddGrp(const IniSections& sections)
        : CDialog(kAddSectionTemplate), m_sections(sections) {}
    const tstring& name() const { return m_name; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    const IniSections& m_sections;
    tstring m_name;
};

} // namespace ovmfc
