/* Tests of the dialog kit: dialogs and property sheets from templates, data exchange, and the
 * scripted user seen through the transcript. */
#include <gtest/gtest.h>

#include "os_answer.h"
#include "os_dialog.h"
#include "os_module.h"
#include "os_msgbox.h"

using namespace ov::os;

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        resetAnswerer();
        // The module is loaded only as data, for its resources such as the dialog templates.
        module = LoadLibraryEx(_T("ov_testmod"), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module);
        // The resource handle must be set before any dialog is made, since the templates are
        // looked up through it.
        AfxSetResourceHandle(module);
    }
    void TearDown() override {
        AfxSetResourceHandle(NULL);
        FreeLibrary(module);
        resetAnswerer();
        // Windows left behind by one test are removed so that none carry over into the next.
        resetWindows();
    }
    // Queues each scripted action in order for the dialogs to consume.
    static void answer(std::initializer_list<const TCHAR*> answers) {
        for (const TCHAR* a : answers)
            addAnswer(a);
    }
    /* The transcript entries of one kind. */
    static std::vector<TranscriptEntry> entries(const TCHAR* kind) {
        // Keeps transcript order, so index 0 is the first question of that kind.
        std::vector<TranscriptEntry> found;
        for (const TranscriptEntry& e : transcript())
            if (e.question.kind == kind)
                found.push_back(e);
        return found;
    }
    HMODULE module = NULL;
};

// The longest name the exchange accepts, used by DDV_MaxChars.
const int kNameLimit = 8;

class SettingsDialog : public CDialog {
public:
    // Every dialog of this class is built from template 140.
    SettingsDialog() : CDialog(140) {}
    tstring name = _T("pump");
    int enabled = BST_UNCHECKED;
    int mode = 0;
    tstring unit = _T("in");
    int level = 40;
    // Stays -1 until OK saves the selected list row.
    int row = -1;
    int missingId = 0; /* a control id the exchange names beyond the template's */

    BOOL OnInitDialog() override {
        HWND units = GetDlgItem(1005);
        // The units are added before the base call so they already exist when the members go into
        // the controls; the first shown state lists "in" of {in|mm}.
        for (const TCHAR* u : {_T("in"), _T("mm")})
            SendMessage(units, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u));
        HWND list = GetDlgItem(1007);
        TCHAR header[] = _T("Tag");
        LVCOLUMN column = {LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, 60, header, 0, 0};
        SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        for (const TCHAR* tag : {_T("alpha"), _T("beta")}) {
            LVITEM item = {};
            item.mask = LVIF_TEXT;
            // Although 99 is past the end, the rows appear in insertion order, alpha then beta, as
            // the transcript expects.
            item.iItem = 99;
            item.pszText = const_cast<TCHAR*>(tag);
            SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1001, name);
        DDV_MaxChars(dx, name, kNameLimit);
        DDX_Check(dx, 1002, enabled);
        DDX_Radio(dx, 1003, mode);
        DDX_CBString(dx, 1005, unit);
        DDX_Slider(dx, 1006, level);
        if (missingId)
            DDX_Check(dx, missingId, enabled);
        // The selected row is read only when saving; LVM_GETNEXTITEM from -1 with LVNI_SELECTED
        // gives the first selected index, or -1 when none is.
        if (dx->m_bSaveAndValidate)
            row = static_cast<int>(SendMessage(GetDlgItem(1007), LVM_GETNEXTITEM,
                                               static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
};

TEST_F(Dialogs, ScriptedUserFillsTheControlsAndOkSavesThem) {
    // Controls are named by id or caption, and the last three actions aim at a control not shown,
    // one disabled and an item the combo lacks.
    answer({_T("type 1001 centrifugal pump"), _T("check Enabled"), _T("click Wireframe"),
            _T("select 1005 MM"), _T("slide 1006 150"), _T("select 1007 beta"), _T("click 1008"),
            _T("click Locked"), _T("select 1005 yards"), _T("OK")});
    SettingsDialog d;
    EXPECT_EQ(d.DoModal(), IDOK);
    // Eight characters of "centrifugal pump" are kept, which is kNameLimit.
    EXPECT_EQ(d.name, _T("centrifu")); /* typing stops at the limit */
    EXPECT_EQ(d.enabled, BST_CHECKED);
    // Clicking Wireframe, the second radio button after 1003, makes mode 1.
    EXPECT_EQ(d.mode, 1);
    // "MM" picks the item regardless of case, and the item's own spelling "mm" is saved.
    EXPECT_EQ(d.unit, _T("mm"));
    // The slide to 150 is clamped to the trackbar's 0..100 range.
    EXPECT_EQ(d.level, 100); /* kept within the range */
    EXPECT_EQ(d.row, 1);
    EXPECT_EQ(remainingAnswers(), 0u);
    // Once DoModal returns, the dialog's window is gone.
    EXPECT_FALSE(IsWindow(d.GetSafeHwnd()));

    std::vector<TranscriptEntry> shown = entries(_T("dialog"));
    // Each of the ten answers is asked against one shown state of the dialog, refused actions
    // included.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0].question.caption, _T("Settings"));
    EXPECT_EQ(shown[0].question.text,
              _T("Dialog \"Settings\"\n1000 \"&Name\"\n1001 edit \"pump\"\n1002 [ ] Enabled\n")
              _T("1003 (o) Mesh\n1004 ( ) Wireframe\n1005 combo \"in\" of {in|mm}\n")
              _T("1006 trackbar 40 of 0..100\n1007 report [Tag] rows {alpha|beta}\n")
              _T("1009 [ ] Locked (disabled)\n1 push button \"OK\"\n2 push button \"Cancel\""));
    const tstring& last = shown.back().question.text;
    // The last state is shown just before OK, so it reflects every accepted action.
    EXPECT_NE(last.find(_T("1001 edit \"centrifu\"")), tstring::npos);
    EXPECT_NE(last.find(_T("1003 ( ) Mesh\n1004 (o) Wireframe")), tstring::npos);
    EXPECT_NE(last.find(_T("rows {alpha|beta} selected 1")), tstring::npos);

    std::vector<TranscriptEntry> errors = entries(_T("dialog error"));
    // Each refused action leaves one error entry and does not end the dialog.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].question.text, _T("no control 1008 is shown"));
    EXPECT_EQ(errors[1].question.text, _T("control Locked is disabled"));
    EXPECT_EQ(errors[2].question.text, _T("control 1005 has no item \"yards\""));
}

TEST_F(Dialogs, CancelAndNobodyAnsweringLeaveTheMembers) {
    // The NULL pass adds no ending, so the dialog runs out of answers; both ways must cancel.
    for (const TCHAR* end : {_T("Cancel"), (const TCHAR*)NULL}) {
        answer({_T("type 1001 valve"), _T("check 1002")});
        if (end)
            addAnswer(end);
        SettingsDialog d;
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        // Members change only when OK saves, so the typed name and the check are lost.
        EXPECT_EQ(d.name, _T("pump"));
        EXPECT_EQ(d.enabled, BST_UNCHECKED);
    }
}

TEST_F(Dialogs, BadIntegerIsRefusedAndTheDialogStays) {
    class NumberDialog : public SettingsDialog {
    public:
        int count = 3;
        // Replaces the whole exchange, so only the integer in 1001 is read and checked.
        void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1001, count); }
    };
    // The second OK answers the refusal message box, and the dialog stays open for the next
    // typing.
    answer({_T("type 1001 12x"), _T("OK"), _T("OK"), _T("type 1001 -12"), _T("OK")});
    NumberDialog d;
    EXPECT_EQ(d.DoModal(), IDOK);
    // A leading minus sign is accepted as part of the integer.
    EXPECT_EQ(d.count, -12);
    std::vector<TranscriptEntry> boxes = entries(_T("message"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].question.text, _T("Please enter an integer."));
}

TEST_F(Dialogs, TemplatesThatCannotBeMadeAreRefused) {
    struct Case {
        UINT id;
        int missing;
        const TCHAR* why;
    } cases[] = {{143, 0, _T("control 1300 has the unknown class \"SysCalendar\"")},
                 {140, 4242, _T("the data exchange names the missing control 4242")},
                 {999, 0, _T("no dialog template 999")}};
    for (const Case& c : cases) {
        SettingsDialog d;
        d.missingId = c.missing;
        // The base reference shows that failure through the dialog's base still runs the derived
        // exchange.
        CDialog& plain = d;
        // Only template 140 is built by SettingsDialog; the others use a plain CDialog with that
        // id.
        if (c.id != 140) {
            CDialog other(c.id);
            EXPECT_EQ(other.DoModal(), -1);
            EXPECT_NE(other.lastError().find(c.why), tstring::npos) << toDisk(other.lastError());
            continue;
        }
        EXPECT_EQ(plain.DoModal(), -1);
        EXPECT_NE(d.lastError().find(c.why), tstring::npos) << toDisk(d.lastError());
    }
    // Each failure leaves one error entry, and no dialog is ever shown.
    EXPECT_EQ(entries(_T("dialog error")).size(), 3u);
    EXPECT_TRUE(entries(_T("dialog")).empty());
}

TEST_F(Dialogs, ModelessDialogIsShownAndWorkedByActions) {
    SettingsDialog d;
    ASSERT_TRUE(d.Create());
    tstring error;
    // Actions on a created dialog are refused until its window is shown.
    EXPECT_FALSE(actOnDialog(d.GetSafeHwnd(), _T("check Enabled"), &error)) << "not shown yet";
    ShowWindow(d.GetSafeHwnd(), SW_SHOW);
    // The quoted caption names the label 1000 shown as "&Name", not the edit 1001, and the typing
    // is refused.
    EXPECT_TRUE(actOnDialog(d.GetSafeHwnd(), _T("type \"&Name\" x"), &error) == false);
    EXPECT_TRUE(actOnDialog(d.GetSafeHwnd(), _T("check Enabled"), &error)) << toDisk(error);
    // Saving pulls the control states into the members, giving BST_CHECKED for the box just
    // checked.
    EXPECT_TRUE(d.UpdateData(TRUE));
    EXPECT_EQ(d.enabled, BST_CHECKED);
    EXPECT_TRUE(d.DestroyWindow());
}

class GeneralPage : public CPropertyPage {
public:
    // Built from template 141; the counters record how often Apply and reset reach the page.
    GeneralPage() : CPropertyPage(141) {}
    tstring owner = _T("plant");
    int applied = 0, reset = 0;
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1101, owner); }
    BOOL OnApply() override {
        applied++;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { reset++; }
};

class DisplayPage : public CPropertyPage {
public:
    // Template 142, with a title that defaults to "Display" and names the page's tab.
    explicit DisplayPage(const TCHAR* title = _T("Display")) : CPropertyPage(142, title) {}
    int grid = 0, size = 10, applied = 0;
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Check(dx, 1201, grid);
        DDX_Slider(dx, 1202, size);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Clicking the Grid check (1201) marks the page modified, which enables the sheet's Apply
        // button.
        if (LOWORD(wParam) == 1201)
            SetModified(TRUE);
        return CPropertyPage::OnCommand(wParam, lParam);
    }
    BOOL OnApply() override {
        applied++;
        return CPropertyPage::OnApply();
    }
};

/* A sheet with both pages. */
struct TwoPages {
    // The pages are declared before the sheet, so they are built before it and destroyed after it.
    GeneralPage general;
    DisplayPage display;
    CPropertySheet sheet{_T("Plant options")};
    TwoPages() {
        sheet.AddPage(&general);
        sheet.AddPage(&display);
    }
};

TEST_F(Dialogs, TwoPageSheetSwitchesAppliesAndEndsWithOk) {
    // The first Apply is refused while disabled; typing into 1101 does not enable it, since
    // GeneralPage never calls SetModified.
    answer({_T("click Apply"), _T("type 1101 unit 7"), _T("page Display"), _T("check Grid"),
            _T("slide 1202 30"), _T("click Apply"), _T("page #0"), _T("OK")});
    TwoPages pages;
    GeneralPage& general = pages.general;
    DisplayPage& display = pages.display;
    CPropertySheet& sheet = pages.sheet;
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.owner, _T("unit 7"));
    EXPECT_EQ(display.grid, BST_CHECKED);
    EXPECT_EQ(display.size, 30);
    // Each page is applied once by the Apply click and once by OK.
    EXPECT_EQ(general.applied, 2); /* Apply, then OK */
    EXPECT_EQ(display.applied, 2);
    EXPECT_EQ(general.reset, 0);

    std::vector<TranscriptEntry> shown = entries(_T("dialog"));
    // Eight answers, so eight shown states of the sheet.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0].question.text,
              _T("Dialog \"Plant options\"\n1101 edit \"plant\"\n")
              _T("12320 tabs \"General\" of {General|Display}\n1 push button \"OK\"\n")
              _T("2 push button \"Cancel\"\n12321 push button \"&Apply\" (disabled)"));
    // The fourth state follows the switch to Display, with its grid unchecked and size still 10.
    EXPECT_NE(shown[3].question.text.find(_T("1201 [ ] Grid\n1202 trackbar 10 of 0..100\n")
                                          _T("12320 tabs \"Display\"")),
              tstring::npos);
    // After the Grid check, Apply is enabled when the click comes.
    EXPECT_EQ(shown[5].question.text.find(_T("(disabled)")), tstring::npos);
    // Applying clears the modified state, so Apply is disabled again on the next state.
    EXPECT_NE(shown[6].question.text.find(_T("(disabled)")), tstring::npos) << "applied";
    ASSERT_EQ(entries(_T("dialog error")).size(), 1u);
    EXPECT_EQ(entries(_T("dialog error"))[0].question.text, _T("control Apply is disabled"));
}

// A page is named by the rest of the action, blanks and all, with or without quotes, or by
// its number from 1 (#index from 0).
TEST_F(Dialogs, APageIsNamedByItsWholeNameOrItsNumber) {
    const struct {
        const TCHAR* action;
        const TCHAR* shown;
    } cases[] = {
        {_T("page Plant Tools"), _T("Plant Tools")},
        {_T("page  \"plant tools\" "), _T("Plant Tools")},
        {_T("page 2"), _T("Plant Tools")},
        {_T("page 1"), _T("General")},
        {_T("page #1"), _T("Plant Tools")},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty transcript, so its three states are counted alone.
        resetAnswerer();
        // The other page first, so that the action is seen to change the page.
        const bool first = _tcscmp(c.shown, _T("General")) == 0;
        answer({first ? _T("page #1") : _T("page #0"), c.action, _T("Cancel")});
        GeneralPage general;
        DisplayPage named(_T("Plant Tools"));
        CPropertySheet sheet(_T("Plant options"));
        sheet.AddPage(&general);
        sheet.AddPage(&named);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        std::vector<TranscriptEntry> shown = entries(_T("dialog"));
        // Three answers give three shown states; the third is the one after the naming action.
        ASSERT_EQ(shown.size(), 3u) << toDisk(c.action);
        EXPECT_NE(shown[2].question.text.find(_T("tabs \"") + tstring(c.shown) + _T("\"")),
                  tstring::npos)
            << toDisk(c.action) << "\n"
            << toDisk(shown[2].question.text);
        EXPECT_TRUE(entries(_T("dialog error")).empty()) << toDisk(c.action);
    }
}

TEST_F(Dialogs, SheetCancelResetsOnlyThePagesMade) {
    answer({_T("type 1101 changed"), _T("Cancel")});
    TwoPages pages;
    GeneralPage& general = pages.general;
    DisplayPage& display = pages.display;
    CPropertySheet& sheet = pages.sheet;
    // Cancel discards the typed owner and resets the General page once.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(general.owner, _T("plant"));
    EXPECT_EQ(general.reset, 1);
    // Nothing is applied when the sheet is cancelled.
    EXPECT_EQ(general.applied + display.applied, 0);
}

} // namespace
