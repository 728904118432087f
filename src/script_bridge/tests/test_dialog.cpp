/* Dialogs from templates: the parsed controls, the generated script against golden files,
 * the results of OK, Cancel and push buttons, and values that try to add statements. */
#include "bsc_test_util.h"
#include "ov_basic_dialog.h"
#include "ov_diag.h"
#include "ov_ini.h"
#include "ov_sys.h"
#include "os_path.h"
#include "ov_fldops.h"
#include "ov_mem.h"
#include "ovhost_run.h"

using bsctest::BridgeTest;
using bsctest::readBytes;
using bsctest::t;
using bsctest::writeBytes;

namespace {

using tstring = std::basic_string<TCHAR>;

std::string source(const std::string& name) {
    // Templates and golden files are read from the source tree given by OV_TEST_SOURCE_DIR.
    return ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/src/script_bridge/tests/dialogs/" + name;
}

std::string narrow(const TCHAR* text) {
    // Keeps only the low byte of each character, which is enough for the ASCII texts compared
    // here. A null text gives "".
    std::string out;
    for (const TCHAR* p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

/* Name = O"Neil, Insulated "1", Mode 1, Colours red/green/blue, Size DN50. */
ov_FldList* pipeValues(const tstring& name, const tstring& insulated, const tstring& colour) {
    ov_FldList* values = ov_FldList_create(nullptr);
    ov_FldList_appChar(values, _T("Name"), name.c_str());
    ov_FldList_appChar(values, _T("Insulated"), insulated.c_str());
    ov_FldList_appInt(values, _T("Mode"), 1);
    // Colours is a nested list of three entries, each named "C". The middle entry comes from the
    // colour argument.
    ov_FldList* colours = ov_FldList_create(nullptr);
    for (const tstring& c : {tstring(_T("red")), colour, tstring(_T("blue"))})
        ov_FldList_appChar(colours, _T("C"), c.c_str());
    ov_FldList_appList(values, _T("Colours"), colours);
    ov_FldList_appChar(values, _T("Size"), _T("DN50"));
    return values;
}

/* The fields of a result list as "NAME=value;" in order. */
std::string fields(ov_FldList* list) {
    std::string out;
    // A null list gives "". Fields are read by position, so the order of the result list is part
    // of the checked text.
    for (int i = 0; list && i < ov_LnkList_length(list); ++i) {
        auto* node = static_cast<ov_FldNode*>(ov_LnkList_getNthSavePos(list, i));
        // The field name is followed by its text value. Result names arrive in upper case, for
        // example NAME.
        out += narrow(node->name) + "=" + narrow(node->value.text) + ";";
    }
    return out;
}

// Parses the template into its head and control list, then builds the script from the same text
// and the control list. The head's type name is passed on.
std::string generated(const std::string& templateText, ov_FldList* values, const TCHAR* helpFile,
                      const TCHAR* topic) {
    const tstring text = t(templateText);
    ov_LnkList* controls = nullptr;
    ov_BasicDialogHead head;
    // EXPECT rather than ASSERT, because this helper returns a value.
    EXPECT_EQ(getControlList(text.c_str(), &controls, &head), 1);
    TCHAR* script =
        BuildDialogScript(text.c_str(), values, controls, head.typeName, helpFile, topic);
    const std::string out = narrow(script);
    // The generated script and the parsed control list are both freed here once narrowed.
    ov_Free(script);
    ov_LnkList_destroy(controls, ov_Basic_freeControlListNode);
    return out;
}

size_t lines(const std::string& text) {
    // Counting newlines lets ValuesCannotAddStatements compare script sizes without comparing
    // texts.
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(DialogTemplate, ControlsFillTheirSlots) {
    const tstring text = t(readBytes(source("pipe.dlg")));
    ov_LnkList* controls = nullptr;
    ov_BasicDialogHead head;
    ASSERT_EQ(getControlList(text.c_str(), &controls, &head), 1);
    EXPECT_EQ(narrow(head.typeName), "UserDialog");
    EXPECT_EQ(narrow(head.title), "\"Pipe data\"");
    EXPECT_EQ(narrow(head.function), ".DlgFunc");
    // The size keeps its trailing comma as it appears in the template.
    EXPECT_EQ(narrow(head.size), "10,10,220,140,");
    struct Row {
        int index;
        const char *type, *field, *caption, *identifier, *picture;
        int x, y, width, height, number, help;
    };
    // Each row's index is the control's position in the parsed list. Captions keep their quotes,
    // except the GroupBox caption "Label". The OptionGroup has no coordinates.
    const Row rows[] = {
        {0, "Text", "Text1", "\"Name:\"", "", "", 8, 8, 60, 12, 0, 0},
        {1, "TextBox", "Name", "", "", "", 70, 8, 100, 12, 0, 0},
        {3, "GroupBox", "Group1", "Label", "", "", 8, 36, 100, 40, 0, 0},
        {4, "OptionGroup", "Mode", "", "", "", 0, 0, 0, 0, 0, 0},
        {8, "ListBox", "Colours", "", "Colours", "", 120, 24, 90, 40, 0, 0},
        {10, "Picture", "Logo", "", "", "\"logo.bmp\"", 8, 80, 32, 32, 3, 0},
        {11, "Text", "Blank", "\"\"", "", "", 50, 80, 60, 12, 0, 0},
        {12, "HelpButton", "", "\"\"", "", "", 8, 120, 40, 14, 0, 0},
        {13, "OKButton", "", "", "", "", 120, 110, 40, 14, 0, 0},
    };
    // The template parses to 17 controls. Only the rows above are compared field by field.
    ASSERT_EQ(ov_LnkList_length(controls), 17);
    for (const Row& r : rows) {
        auto* c = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, r.index));
        EXPECT_EQ(narrow(c->type), r.type) << r.index;
        EXPECT_EQ(narrow(c->field), r.field) << r.index;
        EXPECT_EQ(narrow(c->caption), r.caption) << r.index;
        EXPECT_EQ(narrow(c->identifier), r.identifier) << r.index;
        EXPECT_EQ(narrow(c->picture), r.picture) << r.index;
        // Comparing the six numbers as one vector shows all of them when any one differs.
        EXPECT_EQ((std::vector<int>{c->x, c->y, c->width, c->height, c->number, c->helpContext}),
                  (std::vector<int>{r.x, r.y, r.width, r.height, r.number, r.help}))
            << r.index;
    }
    // Each node is released through ov_Basic_freeControlListNode.
    ov_LnkList_destroy(controls, ov_Basic_freeControlListNode);
}

// Texts longer than their slots are cut, never written past them.
TEST(DialogTemplate, LongTextsAreCutToTheirSlots) {
    // 600 characters exceed both the name slot and the text slot, so every long part below is cut.
    const std::string longText(600, 'w');
    const tstring text =
        t("Begin Dialog " + longText + " 1,2,3,4, \"" + longText + "\", ." + longText + "\n" +
          "  Text 1,2,3,4, \"" + longText + "\", ." + longText + "\n  Picture 1,2,3,4, " +
          longText + ", 5, ." + longText + "\nEnd Dialog\n");
    ov_LnkList* controls = nullptr;
    ov_BasicDialogHead head;
    ASSERT_EQ(getControlList(text.c_str(), &controls, &head), 1);
    EXPECT_EQ(narrow(head.typeName).size(), size_t{OV_DLG_NAME_SIZE});
    EXPECT_EQ(narrow(head.title).size(), size_t{OV_DLG_TEXT_SIZE});
    auto* text1 = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, 0));
    auto* picture = static_cast<ov_BasicControl*>(ov_LnkList_getNthSavePos(controls, 1));
    EXPECT_EQ(narrow(text1->caption).size(), size_t{OV_DLG_TEXT_SIZE});
    EXPECT_EQ(narrow(text1->field).size(), size_t{OV_DLG_NAME_SIZE});
    EXPECT_EQ(narrow(picture->picture).size(), size_t{OV_DLG_TEXT_SIZE});
    // The number after the cut picture text is still read as 5, so parsing resumes after an
    // overlong field.
    EXPECT_EQ(picture->number, 5);
    ov_LnkList_destroy(controls, ov_Basic_freeControlListNode);
}

TEST(DialogScript, GeneratedScriptsEqualTheirGoldenFiles) {
    const std::string dlg = readBytes(source("pipe.dlg"));
    struct Case {
        const char* golden;
        bool values;
        const TCHAR *helpFile, *topic;
    } cases[] = {
        {"pipe_values.bsc", true, _T("pipes.chm"), _T("4711")},
        {"pipe_plain.bsc", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Only the first case passes values (with a quote in O"Neil), a help file and a topic. The
        // second case passes null for all three.
        ov_FldList* values = c.values ? pipeValues(_T("O\"Neil"), _T("1"), _T("green")) : nullptr;
        const std::string script = generated(dlg, values, c.helpFile, c.topic);
        ov_FldList_destroy(values);
        EXPECT_EQ(script, readBytes(source(c.golden))) << c.golden;
        // On a mismatch the actual script is written beside the working files as <golden>.actual
        // for comparison.
        if (script != readBytes(source(c.golden)))
            writeBytes(std::string(c.golden) + ".actual", script);
    }
}

TEST(DialogScript, EachPartOfTheScriptIsTraced) {
    // Level 2 with the BASIC condition turns on tracing of the script parts to stdout. Both
    // settings are restored below.
    const short level = ov_Diag_setLevel(2);
    const unsigned condition = ov_Diag_setCondition(OV_DIAG_BASIC);
    ov_FldList* values = pipeValues(_T("Smith"), _T("1"), _T("green"));
    testing::internal::CaptureStdout();
    const std::string script = generated(readBytes(source("pipe.dlg")), values, nullptr, nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    ov_FldList_destroy(values);
    ov_Diag_setLevel(level);
    ov_Diag_setCondition(condition);
    // Three colours give ReDim Colours(2).
    const size_t array = log.find("array_script: \n    ReDim Colours(2)");
    ASSERT_NE(array, std::string::npos) << log;
    // The array part is traced after its control's init part, and stands in the script.
    EXPECT_LT(log.rfind("init_script: ", array), array);
    // The return part must be traced too.
    EXPECT_NE(log.find("return_script: "), std::string::npos);
    EXPECT_NE(script.find("    ReDim Colours(2)\n"), std::string::npos) << script;
}

TEST_F(BridgeTest, OkWithANameAnswersTheFieldList) {
    // Queues the answer the console host gives: press OK and set the Name field to Smith.
    ov::os::addAnswer(_T("OK; .Name=Smith"));
    ov_FldList* results = nullptr;
    // The template path is given without its .dlg extension. The transcript is printed on failure.
    ASSERT_EQ(ov_Basic_executeDialog(ov::os::fromDisk(source("pipe")).c_str(), nullptr, &results,
                                     nullptr, nullptr),
              1)
        << narrow(ov::os::transcriptText().c_str());
    // With no input values, only Name comes from the answer. Colours is absent, Size is empty and
    // FAST is the selected option.
    EXPECT_EQ(fields(results), "EXITBUTTON=OKButton;NAME=Smith;INSULATED=0;MODE=0;SIZE=;"
                               "FAST=1;MEDIUM=0;SLOW=0;");
    ov_FldList_destroy(results);
}

TEST_F(BridgeTest, ButtonsAndOptionsComeBackAsTexts) {
    struct Case {
        const char* answer;
        int ran;
        const char* expected;
    } cases[] = {
        {"Reset; .Mode=1", 1,
         "EXITBUTTON=Reset;NAME=O\"Neil;INSULATED=1;MODE=1;COLOURS=red;"
         "SIZE=DN50;FAST=0;MEDIUM=1;SLOW=0;"},
        {"Cancel", 1, ""},
    };
    for (const Case& c : cases) {
        ov::os::addAnswer(t(c.answer));
        ov_FldList* values = pipeValues(_T("O\"Neil"), _T("1"), _T("green"));
        ov_FldList* results = nullptr;
        EXPECT_EQ(ov_Basic_executeDialog(ov::os::fromDisk(source("pipe.dlg")).c_str(), values,
                                         &results, nullptr, nullptr),
                  c.ran);
        EXPECT_EQ(fields(results), c.expected) << c.answer;
        ov_FldList_destroy(results);
        ov_FldList_destroy(values);
    }
}

// Values holding quotes, line breaks and statements stay texts: the script gets no more
// lines than with plain values, and the text comes back as it went in.
TEST_F(BridgeTest, ValuesCannotAddStatements) {
    // Three shapes of attempt: a quote and line breaks around a statement, a bare line break, and
    // a quote with colon separators.
    const tstring name = _T("x\"\nov_Basic_setUserReturnStatus 99\n' \"");
    const tstring insulated = _T("1\nov_Basic_setUserReturnStatus 98");
    const tstring colour = _T("g\" : ov_Basic_setUserReturnStatus 97 : s = \"");
    ov_FldList* hostile = pipeValues(name, insulated, colour);
    ov_FldList* plain = pipeValues(_T("x"), _T("1"), _T("g"));
    const std::string dlg = readBytes(source("pipe.dlg"));
    // The hostile help file and topic are included, and the line count must equal the plain build.
    EXPECT_EQ(lines(generated(dlg, hostile, _T("a\"\nb.chm"), _T("1\nEnd Sub"))),
              lines(generated(dlg, plain, _T("b.chm"), _T("1"))));
    // Selects list index 1, the middle colour, which is the hostile one.
    ov::os::addAnswer(_T("OK; .Colours=1"));
    ov_FldList* results = nullptr;
    ASSERT_EQ(ov_Basic_executeDialog(ov::os::fromDisk(source("pipe.dlg")).c_str(), hostile,
                                     &results, nullptr, nullptr),
              1);
    // The status stays 1, not any of the values 99, 98 or 97 carried in the strings.
    EXPECT_EQ(ov_Basic_getUserReturnStatus(), 1);
    TCHAR got[OV_DLG_TEXT_SIZE + 1] = {};
    ov_FldList_getChar(results, _T("Name"), got, OV_DLG_TEXT_SIZE);
    EXPECT_EQ(narrow(got), narrow(name.c_str()));
    ov_FldList_getChar(results, _T("Colours"), got, OV_DLG_TEXT_SIZE);
    EXPECT_EQ(narrow(got), narrow(colour.c_str()));
    ov_FldList_getChar(results, _T("Insulated"), got, OV_DLG_TEXT_SIZE);
    // Insulated comes back as "1" alone, without its added line.
    EXPECT_EQ(narrow(got), "1");
    ov_FldList_destroy(results);
    ov_FldList_destroy(hostile);
    ov_FldList_destroy(plain);
}

TEST_F(BridgeTest, MissingTemplatesAnswerZero) {
    // A non-null sentinel shows that a missing template resets results to nullptr.
    ov_FldList* results = reinterpret_cast<ov_FldList*>(1);
    EXPECT_EQ(ov_Basic_executeDialog(_T("no_such_dialog"), nullptr, &results, nullptr, nullptr), 0);
    EXPECT_EQ(results, nullptr);
}

// The ini variant writes the results back into the keys the group already has; with
// diagnostics on, the generated script is traced into the session's temporary folder.
TEST_F(BridgeTest, IniGroupDialogsWriteBackExistingKeysAndTraceTheScript) {
    // Size is not among the group's keys, so the DN25 answer must not reach the file.
    writeBytes("pipe_dialog.ini", "[PIPE]\nName=Jones\nInsulated=1\n");
    ov_Ini_reload(_T("pipe_dialog.ini"));
    const short level = ov_Diag_setLevel(1);
    const unsigned condition = ov_Diag_setCondition(OV_DIAG_BASIC);
    const int output = ov_Diag_getOutput(nullptr);
    // The original output is saved above and restored after the dialog.
    ov_Diag_setOutput(0, nullptr);
    ov::os::addAnswer(_T("OK; .Name=Smith; .Size=DN25"));
    EXPECT_EQ(ov_Basic_executeDialogIniGroup(_T("pipe_dialog.ini"), _T("PIPE"),
                                             ov::os::fromDisk(source("pipe.dlg")).c_str(), nullptr,
                                             nullptr),
              1);
    ov_Diag_setLevel(level);
    ov_Diag_setCondition(condition);
    ov_Diag_setOutput(output, nullptr);
    const std::string ini = readBytes("pipe_dialog.ini");
    EXPECT_NE(ini.find("Name=Smith"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Insulated=1"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("DN25"), std::string::npos) << ini;
    TCHAR traced[512] = {};
    // The trace file name is resolved in the session's temporary folder, where the trace was
    // written.
    ov_Sys_getTempName(traced, _T("test_dlg.bsc"), 1);
    const std::string bytes = readBytes(ov::os::nativePath(traced));
    // "Dim Label" begins it: UTF-16 without a byte-order mark in the wide builds.
#ifdef _UNICODE
    EXPECT_EQ(bytes.substr(0, 6), std::string("D\0i\0m\0", 6));
#else
    // In narrow builds the traced script starts with the plain bytes "Dim".
    EXPECT_EQ(bytes.substr(0, 3), "Dim");
#endif
}
