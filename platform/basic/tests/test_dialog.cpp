/* Tests of user dialogs: a script generated from a dialog template in the way the product
 * writes one (declarations, the template, Sub Main filling the dialog record, Dialog(),
 * routines reporting the values), answered through the platform's answerer. */
#include <gtest/gtest.h>

#include <map>

#include "harness.h"
#include "os_answer.h"
#include "os_msgbox.h"

namespace {

// Values the script reports through retString and retInt, keyed by the name it passes. SetUp
// clears them before each test.
std::map<std::wstring, std::wstring> results;
// Dialog result the script passes to retStatus. 99 is a sentinel meaning retStatus was never
// called.
int status = 99;

// Copies a string argument of the call block by casting each TCHAR, keeping the string locked only
// during the copy.
std::wstring textArg(uint32_t instance, void* block, int index) {
    std::wstring out;
    uint16_t h = npb_getStringHandle(block, index);
    for (const TCHAR* p = npb_lockString(instance, h); p && *p; ++p)
        out += static_cast<wchar_t>(*p);
    npb_unlockString(instance, h);
    return out;
}

// Dispatcher of the three routines registered below. 44 keeps the status, 45 stores a string under
// a string key, and 46 stores an integer as decimal text. The argument count is ignored because
// each prototype fixes it.
void dialogRoutines(uint32_t instance, uint16_t routine, int, void* block) {
    if (routine == 44)
        status = npb_getInteger(block, 1);
    else if (routine == 45)
        results[textArg(instance, block, 1)] = textArg(instance, block, 2);
    else if (routine == 46)
        results[textArg(instance, block, 1)] = std::to_wstring(npb_getInteger(block, 2));
}

// ASSERT_EQ leaves only this function on a failed registration, so SetUp goes on and the test is
// marked failed.
void registerDialogRoutines(uint32_t instance) {
    void* b = npb_beginPrototypes();
    npb_protoSub(b, 0, "ov_DlgIntrn_retStatus", 44, 1, 1, OV_BASIC_TYPE_INTEGER);
    npb_protoSub(b, 0, "ov_DlgIntrn_retString", 45, 2, 2, OV_BASIC_TYPE_STRING,
                 OV_BASIC_TYPE_STRING);
    npb_protoSub(b, 0, "ov_DlgIntrn_retInt", 46, 2, 2, OV_BASIC_TYPE_STRING, OV_BASIC_TYPE_INTEGER);
    void* block = nullptr;
    npb_finishPrototypes(b, &block, 0);
    ASSERT_EQ(npb_registerModule(instance, tText(L"Core").c_str(), block, &dialogRoutines), 0);
    npb_free(reinterpret_cast<uintptr_t>(block));
}

/* A generated dialog script: Dim lines, the template, Sub Main. */
const wchar_t* kScript = L"Dim Colours()\n"
                         L"Dim Label as String\n"
                         L"\n"
                         L"Begin Dialog UserDialog 10,10,220,140, \"Pipe data\", .DlgFunc\n"
                         L"  Text 8,8,60,12, \"Name:\", .Text1\n"
                         L"  TextBox 70,8,100,12, .Name\n"
                         L"  CheckBox 8,24,100,12, \"Insulated\", .Insulated\n"
                         L"  GroupBox 8,36,100,40, Label, .Group1\n"
                         L"  OptionGroup .Mode\n"
                         L"  OptionButton 12,44,60,12, \"Fast\", .Fast\n"
                         L"  OptionButton 12,56,60,12, \"Slow\", .Slow\n"
                         L"  ListBox 120,24,90,40, Colours, .Colours\n"
                         L"  Picture 8,80,32,32, \"logo.bmp\", 3, .Logo\n"
                         L"  OKButton 120,110,40,14\n"
                         L"  CancelButton 166,110,40,14\n"
                         L"  PushButton 70,110,40,14, \"Apply\", .Apply\n"
                         L"  PushButton 20,110,40,14, \"Reset\", .Reset\n"
                         L"End Dialog\n"
                         L"\n"
                         L"\nSub Main\n"
                         L"\n    dim Dlg as UserDialog\n\n"
                         L"    Dlg.Name = \"O\" & chr$(34) & \"Neil\"\n"
                         L"    Dlg.Insulated = 1\n"
                         L"    Dlg.Mode = 1\n"
                         L"\n    ReDim Colours(2)\n"
                         L"    Colours(0) = \"red\"\n"
                         L"    Colours(1) = \"green\"\n"
                         L"    Colours(2) = \"blue\"\n"
                         L"    Label = \"Speed\"\n"
                         L"\n    response = Dialog(Dlg)\n    ov_DlgIntrn_retStatus response\n\n"
                         L"\n    If response <> 0 Then\n"
                         L"    ov_DlgIntrn_retString \"Name\", Dlg.Name\n"
                         L"    ov_DlgIntrn_retInt \"Insulated\", Dlg.Insulated\n"
                         L"    ov_DlgIntrn_retInt \"Mode\", Dlg.Mode\n"
                         L"    If Dlg.Colours >= 0  Then\n"
                         L"        ov_DlgIntrn_retString \"Colours\", Colours(Dlg.Colours)\n"
                         L"    End If\n"
                         L"\n    End If\n"
                         L"\nEnd Sub\n";

// Each test gets a fresh harness with the dialog routines. The answerer is reset before and after
// each test, so queued answers and transcript entries never carry over.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ov::os::resetAnswerer();
        results.clear();
        status = 99;
        registerDialogRoutines(h.instance);
    }
    void TearDown() override { ov::os::resetAnswerer(); }
    Harness h;
};

} // namespace

// The answer presses OK and sets fields by name. Insulated is not named, so it keeps the 1 the
// script set. Colours=blue selects index 2, which the script turns back into "blue". OK gives
// status -1.
TEST_F(Dialogs, OkWithValuesReportsThem) {
    ov::os::addAnswer(tText(L"OK; .Name=Smith; .Colours=blue; .Mode=0"));
    EXPECT_EQ(h.run(kScript), L"");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(results[L"Name"], L"Smith");
    EXPECT_EQ(results[L"Insulated"], L"1");
    EXPECT_EQ(results[L"Mode"], L"0");
    EXPECT_EQ(results[L"Colours"], L"blue");

    /* The transcript shows the dialog as the script filled it. */
    std::vector<ov::os::TranscriptEntry> t = ov::os::transcript();
    // One transcript entry per dialog shown. Its text lists each control with its field, title and
    // the value the script filled in. The GroupBox title comes from the Label variable, and the
    // ListBox shows selection 0 and its items from the Colours array.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(wide(t[0].question.kind), L"dialog");
    EXPECT_EQ(wide(t[0].question.caption), L"Pipe data");
    EXPECT_EQ(wide(t[0].question.text), L"Text .Text1 \"Name:\"\n"
                                        L"TextBox .Name = \"O\"Neil\"\n"
                                        L"CheckBox .Insulated \"Insulated\" = 1\n"
                                        L"GroupBox .Group1 \"Speed\"\n"
                                        L"OptionGroup .Mode = 1\n"
                                        L"OptionButton .Fast \"Fast\"\n"
                                        L"OptionButton .Slow \"Slow\"\n"
                                        L"ListBox .Colours = 0 {red|green|blue}\n"
                                        L"Picture .Logo \"logo.bmp\"\n"
                                        L"OKButton\n"
                                        L"CancelButton\n"
                                        L"PushButton .Apply \"Apply\"\n"
                                        L"PushButton .Reset \"Reset\"");
}

// Push buttons are numbered from 1 in template order, so Apply is 1 and Reset is 2. An answer can
// give the button's name in any case, its field with a dot, or its number. Cancel gives 0. An
// answer that matches nothing gives -1, the same status OK gives above.
TEST_F(Dialogs, ButtonsGiveTheirNumbers) {
    struct {
        const wchar_t* answer;
        int status;
    } cases[] = {{L"Cancel", 0}, {L"Apply", 1}, {L".Reset", 2},
                 {L"2", 2},      {L"reset", 2}, {L"Nonsense", -1}};
    for (const auto& c : cases) {
        ov::os::addAnswer(tText(c.answer));
        status = 99;
        h.run(kScript);
        EXPECT_EQ(status, c.status) << c.answer;
    }
    // A cancelled dialog skips the If block, so no value is reported.
    results.clear();
    ov::os::addAnswer(tText(L"Cancel"));
    h.run(kScript);
    EXPECT_TRUE(results.empty()) << "a cancelled dialog reports no values";
}

// With no answer queued, the dialog ends with status -1 and the values the script filled in. The
// list selection stays 0, which reports "red".
TEST_F(Dialogs, NoAnswerGivesTheDefault) {
    EXPECT_EQ(h.run(kScript), L"");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(results[L"Name"], L"O\"Neil");
    EXPECT_EQ(results[L"Colours"], L"red");
}

// Faults in a template are compile errors at the control's line, column 3 after the two-space
// indent, or at 1:1 for a bad dialog header. Passing a non-record to Dialog is only caught at run
// time, as error 13.
TEST_F(Dialogs, TemplateErrorsAreCompileErrors) {
    EXPECT_EQ(
        h.run(L"Begin Dialog D 10,10, \"t\"\n  Slider 1,2,3,4, .S\nEnd Dialog\nSub Main\nEnd Sub"),
        L"compile error: Unknown dialog control at 2:3");
    EXPECT_EQ(
        h.run(L"Begin Dialog D 10,10, \"t\"\n  TextBox 1,2,3,4\nEnd Dialog\nSub Main\nEnd Sub"),
        L"compile error: Expected: .field at 2:3");
    EXPECT_EQ(h.run(L"Begin Dialog D 10,10, \"t\"\n  OKButton 1,2\nEnd Dialog\nSub Main\nEnd Sub"),
              L"compile error: Expected: control position at 2:3");
    EXPECT_EQ(h.run(L"Begin Dialog D 10, \"t\"\nEnd Dialog\nSub Main\nEnd Sub"),
              L"compile error: Expected: dialog size at 1:1");
    EXPECT_EQ(h.run(L"Sub Main\nx = 1\nr = Dialog(x)\nEnd Sub"),
              L"runtime error 13: Type mismatch at 3");
}

// File and context the help callback last received, written as "file#context".
std::wstring helpShown;

// Installed as OV_BASIC_PROP_HELP. It clears the text first, so only the last call is kept.
void onHelp(uint32_t, void*, const TCHAR* file, long context) {
    helpShown.clear();
    for (; file && *file; ++file)
        helpShown += static_cast<wchar_t>(*file);
    helpShown += L"#" + std::to_wstring(context);
}

// Pressing Help calls the help callback and shows the dialog again. The second queued answer,
// Cancel, then ends it with status 0, so the transcript holds two entries.
TEST_F(Dialogs, HelpButtonShowsItsHelpAndAsksAgain) {
    npb_setProperty(h.instance, OV_BASIC_PROP_HELP, 0, reinterpret_cast<void*>(&onHelp));
    ov::os::addAnswer(tText(L"Help"));
    ov::os::addAnswer(tText(L"Cancel"));
    EXPECT_EQ(h.run(L"Begin Dialog D 10,10, \"t\"\n  HelpButton 1,2,3,4,\"pipes.chm\",4711\n"
                    L"  OKButton 1,1,1,1\n  CancelButton 2,2,2,2\nEnd Dialog\n"
                    L"Sub Main\nDim d As D\nov_DlgIntrn_retStatus Dialog(d)\nEnd Sub"),
              L"");
    EXPECT_EQ(helpShown, L"pipes.chm#4711");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ov::os::transcript().size(), 2u);
}

// Style 4 + 32 is MB_YESNO | MB_ICONQUESTION. Answering No makes MsgBox return 7, the IDNO value,
// which the script reports as text.
TEST_F(Dialogs, MessageBoxAnswersTheButton) {
    ov::os::addAnswer(tText(L"No"));
    EXPECT_EQ(h.run(L"Sub Main\nReport CStr(MsgBox(\"Continue?\", 4 + 32, \"Question\"))\nEnd Sub"),
              L"7");
    std::vector<ov::os::TranscriptEntry> t = ov::os::transcript();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(wide(t[0].question.text), L"Continue?");
    EXPECT_EQ(wide(t[0].question.caption), L"Question");
    EXPECT_EQ(t[0].question.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}
