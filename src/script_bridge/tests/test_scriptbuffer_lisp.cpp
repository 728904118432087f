/* The script buffer's Lisp forms through the console host: each row's expression is
 * evaluated in order (so rows build on the buffer the rows before left) and its value
 * compared. */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ovhost_run.h"

namespace {

// One form in Lisp and the text prin1 prints for its value. An empty text means nothing is printed
// before the line break.
struct Row {
    const char* expression;
    const char* value;
};

// Order matters: each row reads what earlier rows left. For example, row 6 replaces the text under
// S, so row 8 finds no string there.
const Row kRows[] = {
    {"(ov_ScriptBuffer_getString \"S\")", "nil"}, // nothing put yet
    {"(ov_ScriptBuffer_putString \"text\" \"s\")", "T"},
    {"(ov_ScriptBuffer_getString \"S\")", "\"text\""},
    {"(ov_ScriptBuffer_putString \"x\")", "nil"}, // no name
    {"(ov_ScriptBuffer_putString 1 \"S\")", "nil"},
    // An integer replaces the text; read as text it is another kind.
    {"(ov_ScriptBuffer_putInteger 5 \"S\")", "T"},
    {"(ov_ScriptBuffer_getInteger \"s\")", "5"},
    {"(ov_ScriptBuffer_getString \"S\")", "nil"},
    {"(ov_ScriptBuffer_putInteger 2.9 \"N\")", "T"},
    {"(ov_ScriptBuffer_getInteger \"N\")", "2"},
    {"(ov_ScriptBuffer_putInteger -2.9 \"N\")", "T"},
    {"(ov_ScriptBuffer_getInteger \"N\")", "-2"},
    {"(ov_ScriptBuffer_putInteger 100000 \"N\")", "T"},
    {"(ov_ScriptBuffer_getInteger \"N\")", "100000"},
    {"(ov_ScriptBuffer_putInteger 1e20 \"N\")", "nil"}, // no integer holds it
    {"(ov_ScriptBuffer_putInteger \"5\" \"N\")", "nil"},
    {"(ov_ScriptBuffer_putReal 3 \"R\")", "T"},
    {"(ov_ScriptBuffer_getReal \"R\")", "3.0"},
    {"(ov_ScriptBuffer_putPoint '(1 2 3) \"P\")", "T"},
    {"(ov_ScriptBuffer_getPoint \"P\")", "(1.0 2.0 3.0)"},
    {"(ov_ScriptBuffer_putPoint '(1 2) \"P\")", "nil"},
    {"(ov_ScriptBuffer_putMPoint '(4 5 6) \"M\")", "T"},
    {"(ov_ScriptBuffer_getPoint \"M\")", "(4.0 5.0 6.0)"},
    {"(ov_ScriptBuffer_putDPoint '(7 8 9) \"D\")", "T"},
    {"(ov_ScriptBuffer_getPoint \"D\")", "(7.0 8.0 9.0)"},
    {"(ov_ScriptBuffer_putVector '(0 0 1) \"V\")", "T"},
    {"(ov_ScriptBuffer_getVector \"V\")", "(0.0 0.0 1.0)"},
    {"(ov_ScriptBuffer_getReal \"V\")", "nil"},
    // String lists are appended; reads find the first.
    {"(ov_ScriptBuffer_putStrList '(\"a\" \"b\") \"L\")", "T"},
    {"(ov_ScriptBuffer_putStrList '(\"c\") \"L\")", "T"},
    {"(ov_ScriptBuffer_getStrList \"L\")", "(\"a\" \"b\")"},
    {"(ov_ScriptBuffer_putStrList \"a\" \"L\")", "nil"},
    {"(ov_ScriptBuffer_putStrList '(\"a\"))", "nil"},
    {"(ov_ScriptBuffer_clear)", ""},
    {"(ov_ScriptBuffer_getPoint \"P\")", "nil"},
};

} // namespace

TEST(ScriptBufferLisp, FormsPutAndGetByKind) {
    std::ofstream script("sbuffer.scr");
    // show prints a line break, "row N: " and the value, then a line break, so each value can be
    // cut out of the log by its key.
    script << "(arxload \"ovtestbsc.arx\")\n(defun show (name value) (princ (strcat \"\\n\" "
              "name \": \")) (prin1 value) (princ \"\\n\") (princ))\n";
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i)
        script << "(show \"row " << i << "\" " << kRows[i].expression << ")\n";
    script.close();
    // A log left by an earlier run would supply stale rows.
    std::remove("sbuffer.log");
    ASSERT_EQ(ovtest::runHost({"--log", "sbuffer.log", "sbuffer.scr"}), 0);
    const std::string log = ovtest::readFile("sbuffer.log");
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        // The ": " keeps "row 1" from matching "row 10", and the leading line break keeps "row 1"
        // from matching "row 11".
        const std::string key = "\nrow " + std::to_string(i) + ": ";
        const size_t at = log.find(key);
        ASSERT_NE(at, std::string::npos) << key << log;
        const size_t from = at + key.size();
        // The value runs from the key to the next line break.
        EXPECT_EQ(log.substr(from, log.find('\n', from) - from), kRows[i].value)
            << kRows[i].expression;
    }
}
