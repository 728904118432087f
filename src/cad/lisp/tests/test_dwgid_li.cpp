/* The Lisp forms of identifiers, drawings, selection sets and layers end to end:
 * dwgid_li.scr calls every form through the console host with good and refused arguments,
 * each answer shown under the case's label (an entity as its handle) and followed by the
 * errors it queued; the saved drawing is judged by ezdxf. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_script.h"

namespace {

using cadtest::readFile;
using cadtest::shown;

struct Answer {
    const char* label;
    const char* shown;
    bool refused; // error 12 queued
};

/* The answers in the order the script calls the forms. The lines the script draws after
 * attaching a drawing take the handles after its block's and that block's BLOCK and ENDBLK
 * records' (l1 1B, l2 1C, l7 22). */
const Answer kAnswers[] = {
    {"create", "T", false},
    {"create by name", "T", false},
    {"create unknown", "nil", true},
    {"create refused", "nil", true},
    {"name", "T", false}, // the full name: the drawing's folder and name
    {"name refused", "nil", true},
    {"equal", "T", false},
    {"equal refused", "nil", true},
    {"in editor", "T", false},
    {"in editor refused", "nil", true},
    {"attached", "nil", false},
    {"attached part", "T", false},
    {"attached refused", "nil", true},
    {"valid", "T", false},
    {"valid entity", "nil", true},
    {"valid none", "nil", true},
    {"ref count", "2", false},
    {"ref count refused", "0", true},
    {"save untitled", "nil", false},
    {"save refused", "nil", true},
    {"save as", "T", false},
    {"save as refused", "nil", true},
    {"opened copy", "T", false},
    {"save opened", "T", false},
    {"destroyed", "nil", true},
    {"destroy again", "nil", true},
    {"ref count after", "1", false},
    {"attached list", "(\"dwgid_li_xref\")", false},
    {"attached list none", "nil", false},
    {"attached list refused", "nil", false},
    {"from dwg id", "\"1B\"", false},
    {"from dwg id current", "\"1B\"", false},
    {"from dwg id none", "<Entity name: 0>", false},
    {"from dwg id unknown", "<Entity name: 0>", false},
    {"from dwg id refused", "nil", true},
    {"handle in dwg", "\"1C\"", false},
    {"handle in dwg current", "\"1C\"", false},
    {"handle in part", "\"15\"", false},
    {"handle in part here", "nil", false},
    {"handle in dwg unknown", "nil", false},
    {"handle in dwg refused", "nil", true},
    {"dwg of entity", "T", false},
    {"dwg of entity refused", "nil", true},
    {"visible", "T", false},
    {"visible refused", "nil", true},
    {"hide", "T", false},
    {"hidden", "nil", false},
    {"show", "nil", false},
    {"hide again", "T", false},
    {"visibility refused", "nil", true},
    {"set colour", "T", false},
    {"colour", "\"1\"", false},
    {"set colour refused", "nil", true},
    {"colour refused", "nil", true},
    {"create layer", "T", false},
    {"create layer in drawing", "T", false},
    {"create layer again", "nil", false},
    {"create layer refused", "nil", true},
    {"create layer unnamed", "nil", true},
    {"set layer", "T", false},
    {"layer", "\"PIPES\"", false},
    {"set layer refused", "nil", true},
    {"layer refused", "nil", true},
    {"set linetype", "T", false},
    {"set linetype unknown", "nil", false},
    {"linetype", "\"DASHED\"", false},
    {"linetype refused", "nil", true},
    {"set scale", "T", false},
    {"set scale zero", "nil", false},
    {"scale", "2.5", false},
    {"set scale refused", "nil", true},
    {"scale refused", "nil", true},
    {"line weight", "\"0.000000\"", false},
    {"set line weight", "nil", false},
    {"line weight refused", "nil", true},
    {"set line weight refused", "nil", true},
    // The service's save as made the copy the file of the drawing's database.
    {"drawing name", "\"dwgid_li_copy.dwg\"", false},
    {"drawing name refused", "nil", true},
    {"delete", "T", false},
    {"delete again", "nil", false},
    {"delete refused", "nil", true},
    {"set hide", "T", false},
    {"set usable", "2", false},
    {"set show", "T", false},
    {"set visibility refused", "nil", true},
    {"set destroyed", "T", false},
    {"sets freed", "1", false},
    {"set destroyed again", "nil", false},
    {"set destroy refused", "nil", false},
    {"at point", "\"22\"", false},
    {"at point none", "nil", false},
    {"at point refused", "nil", false},
    {"off", "T", false},
    {"off not", "nil", false},
    {"frozen", "T", false},
    {"frozen not", "nil", false},
    {"locked", "T", false},
    {"locked not", "nil", false},
    {"layer state refused", "nil", false},
    {"xdata", "T", false},
    {"xdata read", "((\"SIZE\" 3 70000 2.5 (1.0 2.0 3.0) \"1F\"))", false},
    {"xdata other app", "nil", false},
    {"xdata bad value", "nil", false},
    {"xdata no list", "nil", false},
    // Saves onto the file of an attached drawing are refused, also when it failed to reload.
    {"save as onto reference", "nil", false},
    {"save as onto reference not loaded", "nil", false},
    {"select", "(\"22\" (5.0 8.0 0.0))", false},
    {"select none", "nil", false},
    // Once every identifier is destroyed the script's own is no longer live.
    {"destroyed all", "nil", true},
};

/* What the log holds after the case's answer up to the next case: the errors it queued. */
std::string afterAnswer(const std::string& log, const std::string& label) {
    size_t at = log.find("\n" + label + ": ");
    if (at == std::string::npos)
        return std::string();
    at = log.find('\n', at + 1);
    return log.substr(at, log.find("\n\n", at) - at);
}

TEST(IdentifierLispForms, AnswerGoodAndRefusedArgumentsAndAgreeWithTheSavedDrawing) {
    ASSERT_EQ(cadtest::runCadScript("lisp/tests/dwgid_li.scr", "dwgid_li.log", {"dwgid_li.dxf"}), 0)
        << readFile("dwgid_li.log");
    const std::string log = readFile("dwgid_li.log");
    // The refused saves left the attached drawing's file as it was, and the gone one gone.
    EXPECT_FALSE(readFile("dwgid_li_xref_before.dwg").empty());
    EXPECT_EQ(readFile("dwgid_li_xref.dwg"), readFile("dwgid_li_xref_before.dwg"));
    EXPECT_FALSE(std::filesystem::exists("dwgid_li_gone.dwg"));
    for (const Answer& answer : kAnswers) {
        EXPECT_EQ(shown(log, answer.label), answer.shown) << answer.label;
        EXPECT_EQ(afterAnswer(log, answer.label).find("12, Invalid or missing parameter(s)") !=
                      std::string::npos,
                  answer.refused)
            << answer.label;
    }
    const std::vector<std::string> arguments = cadtest::labelled(
        {"dwgid_li.dxf"}, shown(log, "handles"), {"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"});
    ASSERT_FALSE(arguments.empty()) << log;
    int status = -1;
    const std::string drawing = cadtest::judged("lisp/tests/dwgid_dxf.py", arguments, &status);
    EXPECT_EQ(status, 0) << drawing;
    // l1 red; l2 on PIPES, dashed, scaled; l3 hidden and shown again; l4 and l6 hidden (l7
    // shown again by the second set); l5 erased; l8 carries the extended data set from its
    // entity list; the refused list with a text under 1070 changed nothing on l1.
    EXPECT_EQ(drawing,
              "line l1 layer=0 colour=1 linetype=BYLAYER scale=1 invisible=0 OVT_APP=-\n"
              "line l2 layer=PIPES colour=256 linetype=DASHED scale=2.5 invisible=0 OVT_APP=-\n"
              "line l3 layer=0 colour=256 linetype=BYLAYER scale=1 invisible=0 OVT_APP=-\n"
              "line l4 layer=0 colour=256 linetype=BYLAYER scale=1 invisible=1 OVT_APP=-\n"
              "line l5 erased\n"
              "line l6 layer=0 colour=256 linetype=BYLAYER scale=1 invisible=1 OVT_APP=-\n"
              "line l7 layer=0 colour=256 linetype=BYLAYER scale=1 invisible=0 OVT_APP=-\n"
              "line l8 layer=0 colour=256 linetype=BYLAYER scale=1 invisible=0 OVT_APP=1002:{ "
              "1000:SIZE 1070:3 1071:70000 1040:2.5 1010:(1.0, 2.0, 3.0) 1005:1F 1002:}\n"
              "layer PIPES off=0 frozen=0 locked=1\n"
              "layer STEEL off=1 frozen=1 locked=0\n"
              "linetype DASHED 1\n");
}

} // namespace
