/* Tests of the dialog language from Lisp (actions with their bound variables, lists, images
 * and attributes, an action that fails, calls out of order) and of the standard Lisp
 * functions that stand on the editor and the platform (units, environment, files, the user). */
#include <gtest/gtest.h>

#include <fstream>

#include "ed_test_print.h"
#include "dcl_host.h"
#include "lisp_interp.h"
#include "os_answer.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

// Each test starts with the captured output empty, the printer pointed at capture, no queued
// answers, no dialogs and no documents, and a freshly written lisp_dialogs.dcl. TearDown clears
// the same state, so nothing carries into the next test.
struct LispDialogs : ::testing::Test {
    void SetUp() override {
        printed.clear();
        ovrx_setPrinter(capture);
        ov::os::resetAnswerer();
        ov::dcl::resetDialogs();
        hostlisp::resetDocuments();
        // The dialog "ask" has three tiles the tests use: a list box "items", an edit12_box "note"
        // and an image_button "pic" of width 10 and height 2, plus ok_cancel. The tests expect 60
        // by 24 from dimx_tile and dimy_tile for that button, and "12" for the note's edit_limit.
        std::ofstream("lisp_dialogs.dcl")
            << "dcl_settings : default_dcl_settings { audit_level = 3; }\n"
               "ask : dialog { label = \"Ask\";\n"
               "  : list_box { key = \"items\"; width = 20; height = 5; }\n"
               "  : edit12_box { key = \"note\"; }\n"
               "  : image_button { key = \"pic\"; width = 10; height = 2; }\n"
               "  ok_cancel; }\n";
    }
    void TearDown() override {
        ovrx_setPrinter(nullptr);
        ov::os::resetAnswerer();
        ov::dcl::resetDialogs();
        hostlisp::resetDocuments();
    }
    // The value of Lisp text as prin1 shows it, or "error: <message>".
    static std::string lisp(const std::string& expression) {
        // The text is converted from the disk encoding before it is evaluated, and the result or
        // the error message is converted back, so each test compares plain std::string values.
        hostlisp::Interpreter::Result r =
            hostlisp::currentInterpreter().evaluate(ov::os::fromDisk(expression));
        return r.ok ? ov::os::toDisk(hostlisp::toText(r.value, true))
                    : "error: " + ov::os::toDisk(r.error);
    }
    // Each line is queued as one user step, such as a dialog event or a typed file name. Questions
    // the host asks take the lines in order, and remainingAnswers counts the ones left unused.
    static void answers(std::initializer_list<const char*> lines) {
        for (const char* line : lines)
            ov::os::addAnswer(ov::os::fromDisk(line));
    }
};

} // namespace

TEST_F(LispDialogs, ActionsSeeWhatTheUserDid) {
    // After resetDialogs, the first loaded file gets id 1. The name works without ".dcl" here and
    // with it in the next test.
    ASSERT_EQ(lisp("(setq id (load_dialog \"lisp_dialogs\"))"), "1");
    EXPECT_EQ(lisp("(new_dialog \"ask\" id)"), "T");
    // The three items are added between start_list and end_list. The whole text evaluates to the
    // value of its last form, end_list, which is nil.
    EXPECT_EQ(lisp("(start_list \"items\") (mapcar 'add_list '(\"a\" \"b\" \"c\")) (end_list)"),
              "nil");
    // "payload" is what the items action later sees as $data.
    EXPECT_EQ(lisp("(client_data_tile \"items\" \"payload\")"), "nil");
    EXPECT_EQ(lisp("(action_tile \"items\" \"(setq seen (list $key $value $reason $data))\")"),
              "T");
    EXPECT_EQ(lisp("(action_tile \"pic\" \"(setq at (list $x $y))\")"), "T");
    EXPECT_EQ(lisp("(action_tile \"accept\" \"(setq note (get_tile \\\"note\\\")) "
                   "(done_dialog 7)\")"),
              "T");
    EXPECT_EQ(lisp("(list (dimx_tile \"pic\") (dimy_tile \"pic\") (get_attr \"note\" "
                   "\"edit_limit\") (get_attr \"note\" \"nothing\"))"),
              "(60 24 \"12\" nil)");
    EXPECT_EQ(lisp("(start_image \"pic\") (fill_image 0 0 60 24 -2) (vector_image 0 0 59 23 1) "
                   "(slide_image 0 0 10 10 \"s.sld\") (end_image)"),
              "nil");
    // Double-clicking item 2 gives $value "2" and $reason 4, and pressing pic at 3,4 gives $x 3
    // and $y 4. The typed note is cut to the 12-character limit, "a long note ". Accept runs
    // done_dialog 7, so start_dialog returns 7.
    answers({"double items 2", "press pic 3 4", "type note a long note of text", "accept"});
    EXPECT_EQ(lisp("(start_dialog)"), "7");
    EXPECT_EQ(lisp("(list seen at note)"),
              "((\"items\" \"2\" 4 \"payload\") (3 4) \"a long note \")");
    EXPECT_EQ(lisp("(list $key $value)"), "(nil nil)"); // bound only while the action runs
    // The host describes the image commands in the first question it shows, as fill, vector and
    // slide steps in the order they were drawn.
    std::string shown = ov::os::toDisk(ov::os::transcript().front().question.text);
    EXPECT_NE(shown.find("fill 0,0 60x24 colour -2; vector 0,0 59,23 colour 1; slide s.sld"),
              std::string::npos)
        << shown;
}

TEST_F(LispDialogs, AFailingActionEndsItsDialogWithTheHostsMessage) {
    lisp("(setq id (load_dialog \"lisp_dialogs.dcl\"))");
    // The third argument is the default action for tiles with no action of their own, so typing in
    // "note" sets by-default to "note".
    lisp("(new_dialog \"ask\" id \"(setq by-default $key)\")");
    // (car 1) fails, so (setq after t) never runs and after stays nil.
    lisp("(action_tile \"accept\" \"(car 1) (setq after t)\")");
    answers({"type note x", "accept", "cancel"});
    // The failed action ends the dialog with 0, and "cancel" is never consumed.
    EXPECT_EQ(lisp("(list (start_dialog) by-default after)"), "(0 \"note\" nil)");
    EXPECT_NE(printed.find("; error: bad argument type: consp: 1"), std::string::npos) << printed;
    EXPECT_EQ(ov::os::remainingAnswers(), 1u); // the dialog ended at the failing action
}

TEST_F(LispDialogs, CallsOutOfOrderAnswerNil) {
    // With no dialog file loaded, load_dialog of a missing file answers -1, and every other dialog
    // call answers nil instead of failing.
    EXPECT_EQ(lisp("(list (load_dialog \"missing\") (new_dialog \"ask\" 99) (get_tile \"note\") "
                   "(start_dialog) (set_tile \"note\" \"x\") (done_dialog))"),
              "(-1 nil nil nil nil nil)");
    lisp("(setq id (load_dialog \"lisp_dialogs\"))");
    // An unknown dialog name, an unknown key, and start_list on an edit box all answer nil.
    // add_list after a refused start_list answers nil too.
    EXPECT_EQ(lisp("(list (new_dialog \"nosuch\" id) (new_dialog \"ask\" id) (get_tile \"nokey\") "
                   "(start_list \"note\") (add_list \"x\"))"),
              "(nil T nil nil nil)");
    // A key that is not a string is a type error, not a nil answer.
    EXPECT_EQ(lisp("(set_tile 1 \"x\")"), "error: bad argument type: stringp: 1");
    // A dialog never started ends at once; term_dialog ends every one left.
    EXPECT_EQ(lisp("(new_dialog \"ask\" id) (term_dialog) (get_tile \"note\")"), "nil");
}

TEST_F(LispDialogs, StandardFunctionsOfTheEditorAndThePlatform) {
    struct {
        const char* source;
        const char* expected;
    } const cases[] = {
        {"(list (angtos 0.785398 0 4) (angtos 0.785398 2 4) (angtos 0.785398 3 4))",
         "(\"45.0000\" \"50.0000g\" \"0.7854r\")"},
        {"(angtos 1.0 9 2)", "nil"},
        {"(list (distof \"15.5\" 2) (distof \"1'-3.5\\\"\" 4) (distof \"abc\"))",
         "(15.5 15.5 nil)"},
        {"(list (setenv \"OV_LISP_TEST\" \"on\") (getenv \"OV_LISP_TEST\") (getenv "
         "\"OV_NO_SUCH\"))",
         "(\"on\" \"on\" nil)"},
        {"(setenv \"A=B\" \"x\")", "error: bad argument value: \"A=B\""},
        {"(list (alert \"Careful\") (menucmd \"P1=*\") (prompt \"\\nNext: \"))", "(nil nil nil)"},
        {"(textbox '((1 . \"abc\") (40 . 2.0) (41 . 0.5)))", "((0.0 0.0 0.0) (3.0 2.0 0.0))"},
        {"(textbox '((0 . \"LINE\")))", "nil"},
        // A file written, read back a line and a character at a time, and closed.
        {"(setq f (open \"lisp_io.txt\" \"w\")) (write-line \"first\" f) (write-char 65 f) "
         "(write-char 10 f) "
         "(close f) (list (type f) (write-line \"late\" f) (read-line f))",
         "(FILE nil nil)"},
        {"(setq f (open \"lisp_io.txt\" \"r\")) (list (read-line f) (read-char f) (read-char f) "
         "(read-char f) (read-line f) (close f) (read-char f))",
         "(\"first\" 65 10 nil nil nil nil)"},
        {"(list (open \"no_folder/x.txt\" \"r\") (close 5) (read-line \"lisp_io.txt\"))",
         "(nil nil nil)"},
        {"(open \"lisp_io.txt\" \"rw\")", "error: bad argument value: \"rw\""},
    };
    // All cases share one interpreter, so the read case uses f and the lisp_io.txt written by the
    // case before it. For angtos, 0.785398 radians reads as 45.0000 in unit 0, 50.0000g in unit 2
    // and 0.7854r in unit 3, while unit 9 gives nil. In distof, 1'-3.5" in mode 4 is 12 + 3.5 =
    // 15.5. The file holds "first", a newline, then 65 and 10, so the third read-char and the last
    // read-line meet the end and give nil.
    for (const auto& c : cases)
        EXPECT_EQ(lisp(c.source), c.expected) << c.source;
    // prompt prints its text instead of asking a question.
    EXPECT_NE(printed.find("\nNext: "), std::string::npos);
    std::vector<ov::os::TranscriptEntry> shown = ov::os::transcript();
    ASSERT_GE(shown.size(), 2u);
    // alert becomes a "message" question captioned "ovhost", and menucmd is recorded as a question
    // of its own kind.
    EXPECT_EQ(ov::os::toDisk(shown[0].question.kind + _T(": ") + shown[0].question.text),
              "message: Careful");
    EXPECT_EQ(ov::os::toDisk(shown[0].question.caption), "ovhost");
    EXPECT_NE(printed.find("Careful\n"), std::string::npos); // nobody answered at a terminal
    EXPECT_EQ(ov::os::toDisk(shown[1].question.kind + _T(": ") + shown[1].question.text),
              "menucmd: P1=*");
    // getfiled asks the user, a name in double quotes taken without them; nobody answering
    // is a cancel.
    answers({"plant/pipes.csv", "\"pump room/pipes.csv\""});
    // The first name is taken as typed. The second loses its double quotes. The third getfiled
    // finds no answer left and gives nil.
    EXPECT_EQ(lisp("(list (getfiled \"Export\" \"pipes\" \"csv\" 1) (getfiled \"Open\" \"\" "
                   "\"csv\" 0) (getfiled \"Export\" \"\" \"\" 0))"),
              "(\"plant/pipes.csv\" \"pump room/pipes.csv\" nil)");
    // Cancel answers nil, as the file dialog's button does; a file named Cancel is given in
    // double quotes.
    answers({"cancel", "\"Cancel\""});
    // The word cancel gives nil, while "Cancel" in double quotes is returned as a file name.
    EXPECT_EQ(lisp("(list (getfiled \"Open\" \"\" \"csv\" 0) (getfiled \"Open\" \"\" \"\" 0))"),
              "(nil \"Cancel\")");
}
