/* The group Lisp forms end to end: group_li.scr calls every form through the console host
 * with good and refused arguments, each answer shown under the case's label (a group shows as
 * its name, an entity as its handle); the saved drawing is judged by ezdxf. */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host_script.h"

namespace {

using cadtest::readFile;
using cadtest::shown;

struct GroupAnswer {
    const char* label;
    const char* shown;
};

/* The answers in the order the script calls the forms. */
const GroupAnswer kGroupAnswers[] = {
    {"created", "(\"OV_A\" \"OV_B\" \"OV_C\" \"OV_D\")"},
    {"end", "\"OV_E\""},
    {"create refused", "nil"},
    {"name", "\"OV_A\""},
    {"type", "\"UNIT\""},
    {"name refused", "nil"},
    {"id", "\"OV_A\""},
    {"id none", "nil"},
    {"id too long", "nil"},
    {"valid by name", "T"},
    {"add", "T"},
    {"add unknown handle", "nil"},
    {"add set", "T"},
    {"add set refused", "nil"},
    {"sub-group", "T"},
    {"sub-group unnamed", "nil"},
    {"member", "T"},
    {"member of", "T"},
    {"member of other", "nil"},
    {"from member", "\"OV_A\""},
    {"from member by handle", "\"OV_A\""},
    {"from entity", "\"OV_C\""},
    {"from entity to root", "\"OV_B\""},
    {"persist", "\"OV_B\""},
    {"persist direct", "\"OV_C\""},
    {"persist refused", "nil"},
    {"master", "\"15\""},
    {"master handle", "\"15\""},
    {"master of member", "\"15\""},
    {"set master", "T"},
    {"members", "(\"15\" \"17\" \"16\")"},
    {"members empty", "nil"},
    {"member set", "3"},
    {"parent", "\"OV_B\""},
    {"root", "\"OV_B\""},
    {"nth child", "\"OV_C\""},
    {"children", "1"},
    {"children refused", "0"},
    {"child of", "T"},
    {"root group", "nil"},
    {"type of", "T"},
    {"type of any", "T"},
    {"type of other", "nil"},
    {"valid", "T"},
    {"erased", "nil"},
    {"null", "nil"},
    {"null text", "T"},
    {"equal", "T"},
    {"equal other", "nil"},
    {"selectable", "T"},
    {"walk drawing", "T"},
    {"walk refused", "nil"},
    {"hidden", "T"},
    {"make root", "T"},
    {"make child", "T"},
    {"remove", "T"},
    {"remove before last", "T"},
    {"remove last", "-1"},
    {"delete refused", "0"},
    {"delete", "1"},
    {"delete by name", "nil"},
    {"purge", "T"},
    {"purge empty", "T"},
};

/* text with every "OV_GEN" replaced by the generated group name. */
std::string withGenerated(std::string text, const std::string& generated) {
    for (size_t at = text.find("OV_GEN"); at != std::string::npos; at = text.find("OV_GEN", at))
        text.replace(at, 6, generated);
    return text;
}

TEST(GroupLispForms, AnswerGoodAndRefusedArgumentsAndAgreeWithTheSavedDrawing) {
    ASSERT_EQ(cadtest::runCadScript("lisp/tests/group_li.scr", "g_li.log", {"g_li.dxf"}), 0)
        << readFile("g_li.log");
    const std::string log = readFile("g_li.log");
    for (const GroupAnswer& answer : kGroupAnswers)
        EXPECT_EQ(shown(log, answer.label), answer.shown) << answer.label;

    // The generated name carries the drawing's code; the walk passes over the groups that
    // were named by hand.
    std::string generated = shown(log, "generated");
    ASSERT_GT(generated.size(), 2u) << log;
    generated = generated.substr(1, generated.size() - 2);
    EXPECT_EQ(shown(log, "walk"), "(\"" + generated + "\")");
    EXPECT_NE(shown(log, "qualified").find("Drawing1.dwg\" \"OV_A\")"), std::string::npos);
    // The refused drawing and persistent-id arguments queued error 12 once each.
    size_t first = log.find("12, Invalid or missing parameter(s)");
    ASSERT_NE(first, std::string::npos) << log;
    size_t second = log.find("12, Invalid or missing parameter(s)", first + 1);
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_EQ(log.find("12, Invalid or missing parameter(s)", second + 1), std::string::npos);

    const std::vector<std::string> arguments = cadtest::labelled(
        {"g_li.dxf"}, shown(log, "handles"), {"a1", "a2", "a3", "b1", "b2", "c1", "d1", "f1"});
    ASSERT_FALSE(arguments.empty()) << log;
    int status = -1;
    const std::string tree = cadtest::judged("group/tests/group_tree.py", arguments, &status);
    EXPECT_EQ(status, 0) << tree;
    // A lost a3 again; B took b2 as master and D as child; C was deleted (its master keeps
    // its record), E went with its last member.
    EXPECT_EQ(tree, withGenerated("group OV_A PIPE a1,a2\n"
                                  "object OV_A GN=OV_A GT=PIPE MN=a1 OL=OV_A\n"
                                  "group OV_B UNIT b2,b1\n"
                                  "object OV_B GN=OV_B GT=UNIT MN=b2 OL=OV_B CN=OV_CN CH=OV_D\n"
                                  "group OV_CN OV_CONTAINER b1,b2,d1\n"
                                  "object OV_CN GN=OV_CN\n"
                                  "group OV_D PIPE d1\n"
                                  "object OV_D GN=OV_D GT=PIPE MN=d1 OL=OV_D PR=OV_B CN=OV_CN\n"
                                  "group OV_GEN PIPE f1\n"
                                  "object OV_GEN GN=OV_GEN GT=PIPE MN=f1 OL=OV_GEN\n"
                                  "entity a1 MT=MS GN=OV_A / NOZ=#a2\n"
                                  "entity a2 MT=MM MN=#a1 / NOZ=\n"
                                  "entity a3 - / -\n"
                                  "entity b1 MT=MM MN=#b2 / -\n"
                                  "entity b2 MT=MS MN=#b2 GN=OV_B CN=OV_CN CH=OV_D / -\n"
                                  "entity c1 MT=MS GN=OV_C / -\n"
                                  "entity d1 MT=MS GN=OV_D PR=OV_B CN=OV_CN / -\n"
                                  "entity f1 MT=MS GN=OV_GEN / -\n",
                                  generated));
}

TEST(GroupLispForms, DeleteAllWithoutATypeTakesTheTreeAndLongNamesAreCut) {
    ASSERT_EQ(cadtest::runCadScript("lisp/tests/group_li_tree.scr", "g_li_tree.log", {}, 1), 0)
        << readFile("g_li_tree.log");
    const std::string log = readFile("g_li_tree.log");
    // The form cuts the name to 32 characters and the type to 256; the group record keeps
    // the 28 characters of a group name.
    EXPECT_EQ(shown(log, "long name"), "\"OV_" + std::string(25, 'N') + "\"") << log;
    EXPECT_EQ(shown(log, "long type"), "256");
    EXPECT_EQ(shown(log, "found by its name"), "T");
    EXPECT_EQ(shown(log, "delete tree"), "1");
    EXPECT_EQ(shown(log, "left"), "(nil nil nil)");
}

} // namespace

// A walk whose drawing is replaced by OPEN before it ends answers nothing more (a restart
// too) instead of reading the freed drawing; a new walk works, and one never ended leaves
// nothing behind when the host ends.
TEST(GroupLispForms, AWalkEndsWithItsDrawing) {
    std::ofstream("walkgone.scr")
        << "(arxload \"ovtestcad.arx\")\n"
           "(defun show (name value) (princ (strcat \"\\n\" name \": \")) (prin1 value) "
           "(princ \"\\n\") (princ))\n"
           "(defun grp (y) (entmake (list '(0 . \"LINE\") (list 10 0.0 y 0.0) "
           "(list 11 1.0 y 0.0))) (ov_Group_createFromSelSet \"PIPE\" nil \"\" (entlast)))\n"
           "(grp 0.0)\n(grp 1.0)\n"
           "SAVEAS Dwg walkgone.dwg\n"
           "(show \"begun\" (ov_Group_beginGetNext))\n"
           "(show \"first\" (if (ov_Group_getNext) T))\n"
           "OPEN walkgone.dwg\n"
           "(defun show (name value) (princ (strcat \"\\n\" name \": \")) (prin1 value) "
           "(princ \"\\n\") (princ))\n"
           "(show \"after open\" (ov_Group_getNext))\n"
           "(show \"current\" (ov_Group_getCurr))\n"
           "(show \"restart\" (ov_Group_getNext nil T))\n"
           "(ov_Group_endGetNext)\n"
           "(show \"new walk\" (progn (ov_Group_beginGetNext) (if (ov_Group_getNext) T)))\n"
           "(show \"never ended\" (if (ov_Group_getNext) T))\n";
    ASSERT_EQ(
        cadtest::runHost({"--load", "ov_cadsvc.arx", "--log", "walkgone.log", "walkgone.scr"}), 0)
        << readFile("walkgone.log");
    const std::string log = readFile("walkgone.log");
    const GroupAnswer answers[] = {{"begun", "T"},      {"first", "T"},     {"after open", "nil"},
                                   {"current", "nil"},  {"restart", "nil"}, {"new walk", "T"},
                                   {"never ended", "T"}};
    for (const GroupAnswer& answer : answers)
        EXPECT_EQ(shown(log, answer.label), answer.shown) << answer.label << "\n" << log;
}
