/* Tests of the group engine's operations: creating and deleting groups, members and master,
 * lookup by name across drawings and the group walk; end to end through the console host,
 * judged by ezdxf. */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db_xref.h"
#include "group_test_util.h"
#include "host_script.h"
#include "ov_cadselset.h"

namespace {

using cadtest::readFile;
using cadtest::shown;

struct EngineFixture : cadtest::GroupFixture {
    /* The name of the group, "-" for none; the identifier is destroyed. */
    static std::string nameOf(ov_GroupId* group) {
        TCHAR name[OV_GROUP_NAME_MAX + 1] = {0};
        std::string out = group && ov_Group_getName(name, OV_GROUP_NAME_MAX + 1, group) == 1
                              ? cadtest::narrow(name)
                              : "-";
        ov_Group_destroyId(group);
        return out;
    }
};

TEST_F(EngineFixture, CreationWithoutTheCadServiceLeavesNothing) {
    ads_name master, member, moved;
    ov_GroupId* old = makeGroup(_T("OV_OLD"), nullptr, member, {&moved});
    drawing.addLine(master);
    ov_CADObjId masterId = {{master[0], master[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADObjId movedId = {{moved[0], moved[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADSelSet* set = ov_CADSelSet_create();
    ASSERT_EQ(ov_CADSelSet_addObject(set, &movedId), 1);

    EXPECT_EQ(ov_Group_createFromSelSet(_T("PIPE"), _T("OV_NEW"), nullptr, &masterId, set, nullptr),
              nullptr);
    EXPECT_EQ(ov_Group_getId(_T("OV_NEW")), nullptr);
    EXPECT_EQ(record(master), "-");
    // The selected member stays in its old group, which stays whole.
    EXPECT_EQ(nameOf(ov_Group_getFromEntityName(moved, 0)), "OV_OLD");
    EXPECT_EQ(ov_AcGroup_isAMemberOf(&movedId, old, 1), 1);
    ov_CADSelSet_destroy(set);
    ov_Group_destroyId(old);
}

TEST_F(EngineFixture, LookupByNameReachesDrawingsAttachedAsReferences) {
    ads_name master;
    ov_Group_destroyId(makeGroup(_T("OV_XP"), nullptr, master));
    ASSERT_EQ(drawing.db->saveAs(_T("g_lookup.dwg")), Acad::eOk);
    cadtest::Drawing host;
    AcDbObjectId block;
    ASSERT_EQ(acdbAttachXref(host.db, _T("g_lookup.dwg"), _T("XP"), block), Acad::eOk);

    ov_GroupId* found = ov_Group_getId(_T("xp_missing"));
    EXPECT_EQ(found, nullptr);
    found = ov_Group_getId(_T("ov_xp"));
    ASSERT_NE(found, nullptr);
    TCHAR path[520];
    ASSERT_EQ(ov_Group_getDrawingName(path, 520, found), 1);
    EXPECT_NE(cadtest::narrow(path).find("g_lookup.dwg"), std::string::npos)
        << cadtest::narrow(path);
    ov_Group_destroyId(found);
    // Without the references (and without the CAD service's list) it is not found.
    EXPECT_EQ(ov_AcGroup_getIdFromAcDbDatabase(_T("OV_XP"), nullptr, 0), nullptr);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(ov_Group_getId(_T("*")), nullptr);
    EXPECT_EQ(errors(), "2, No group name specified\n");
}

TEST_F(EngineFixture, RemovingMembersKeepsTheRecordWhole) {
    ads_name m1, x1, m2, stranger;
    ov_GroupId* pipe = makeGroup(_T("OV_PIPE"), nullptr, m1, {&x1});
    ov_GroupId* alone = makeGroup(_T("OV_ALONE"), nullptr, m2);
    drawing.addLine(stranger);
    ov_CADObjId master = {{m1[0], m1[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADObjId member = {{x1[0], x1[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADObjId other = {{stranger[0], stranger[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADObjId lone = {{m2[0], m2[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    int erased = -1;

    EXPECT_EQ(ov_Group_removeMember(&erased, pipe, &master), 0);
    EXPECT_EQ(errors(), "11, Cannot delete master from populated group\n");
    EXPECT_EQ(ov_Group_removeMember(&erased, pipe, &other), 0);
    EXPECT_EQ(errors(), "10, CAD object is not a member of the given group\n");
    EXPECT_EQ(ov_Group_removeMember(&erased, pipe, &member), 1);
    EXPECT_EQ(erased, 0);
    EXPECT_EQ(record(x1), "-");
    EXPECT_EQ(ov_Group_removeMember(&erased, alone, &lone), 1);
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(ov_Group_isErased(alone), 1);
    ov_Group_destroyId(pipe);
    ov_Group_destroyId(alone);
}

TEST_F(EngineFixture, TheWalkAnswersPlantGroupsInDictionaryOrder) {
    ads_name m1, m2, m3;
    ov_Group_destroyId(makeGroup(_T("OV_K_1"), _T("PIPE"), m1));
    ov_Group_destroyId(makeGroup(_T("OV_CN_K_9"), OV_GROUP_CONTAINER_TYPE, m2));
    ov_Group_destroyId(makeGroup(_T("OV_K_2"), _T("VALVE"), m3));
    ads_name user;
    ov_Group_destroyId(makeGroup(_T("MINE"), nullptr, user));
    int erased = -1;
    ASSERT_EQ(ov_Group_beginGetNext(nullptr), 1);
    EXPECT_EQ(nameOf(ov_Group_getCurr(&erased, nullptr)), "OV_K_1");
    EXPECT_EQ(nameOf(ov_Group_getCurr(&erased, nullptr)), "OV_K_1");
    EXPECT_EQ(nameOf(ov_Group_getNext(&erased, nullptr, 0)), "OV_K_2");
    EXPECT_EQ(nameOf(ov_Group_getNext(&erased, nullptr, 0)), "-");
    EXPECT_EQ(nameOf(ov_Group_getNext(&erased, nullptr, 1)), "OV_K_1");
    EXPECT_EQ(nameOf(ov_Group_getNext(&erased, _T("valve"), 0)), "OV_K_2");
    EXPECT_EQ(erased, 0);
    EXPECT_EQ(nameOf(ov_AcGroup_getNext(&erased, nullptr, 1, 1)), "OV_K_1");
    EXPECT_EQ(nameOf(ov_AcGroup_getNext(&erased, nullptr, 1, 0)), "OV_CN_K_9");
    ov_Group_endGetNext();
    // A group whose master was erased counts as erased.
    erase(m1);
    EXPECT_EQ(nameOf(ov_Group_getNext(&erased, nullptr, 1)), "OV_K_1");
    EXPECT_EQ(erased, 1);
    ov_Group_endGetNext();
}

TEST_F(EngineFixture, DeletingByTypeReattachesTheOthersAndMembersGoWithoutMasters) {
    ads_name mg, mp, mc, xp, xc;
    ov_GroupId* unit = makeGroup(_T("OV_U"), _T("UNIT"), mg);
    ov_GroupId* pipe = makeGroup(_T("OV_P"), _T("PIPE"), mp, {&xp});
    ov_GroupId* valve = makeGroup(_T("OV_V"), _T("VALVE"), mc, {&xc});
    ASSERT_EQ(ov_Group_makeChild(pipe, unit, 0), 1);
    ASSERT_EQ(ov_Group_makeChild(valve, pipe, 0), 1);

    EXPECT_EQ(ov_Group_deleteMembers(unit, nullptr, nullptr, 1), 1);
    EXPECT_EQ(ov_AcGroup_isAdsNameErased(xp) + ov_AcGroup_isAdsNameErased(xc), 2);
    EXPECT_EQ(ov_AcGroup_isAdsNameErased(mp) + ov_AcGroup_isAdsNameErased(mc), 0);
    // The pipe goes; the valve moves up to the unit, which is of another type and stays.
    ov_GroupId* root = ov_Group_dupId(unit);
    EXPECT_EQ(ov_Group_deleteAll(root, _T("pipe"), 0, 0), 1);
    EXPECT_EQ(ov_Group_isErased(pipe), 1);
    EXPECT_EQ(nameOf(ov_Group_getParentGroup(valve)), "OV_U");
    EXPECT_EQ(nameOf(ov_Group_getNthChild(unit, nullptr, 0)), "OV_V");
    EXPECT_EQ(ov_Group_getNumChildren(unit, nullptr), 1);
    ov_Group_destroyId(root);
    // With master and members: the valve's master is its only member left.
    EXPECT_EQ(ov_Group_delete(ov_Group_dupId(valve), 1, 1), 1);
    EXPECT_EQ(ov_AcGroup_isAdsNameErased(mc), 1);
    EXPECT_EQ(ov_Group_getNumChildren(unit, nullptr), 0);
    ov_Group_destroyId(unit);
    ov_Group_destroyId(pipe);
    ov_Group_destroyId(valve);
}

TEST(GroupConsoleHost, GroupsAreMadeMovedAndDeletedAsEzdxfReadsThem) {
    ASSERT_EQ(cadtest::runCadScript("group/tests/group_forms.scr", "g.log",
                                    {"g_groups.dxf", "g_part.dwg", "g_other.dwg"}),
              0)
        << readFile("g.log");
    const std::string log = readFile("g.log");
    EXPECT_EQ(shown(log, "moved"), "T");
    EXPECT_EQ(shown(log, "same master"), "T");
    EXPECT_EQ(shown(log, "held master"), "nil");
    EXPECT_NE(log.find("11, Cannot delete master from populated group"), std::string::npos) << log;
    EXPECT_EQ(shown(log, "root before"), "\"OV_G\"");
    EXPECT_EQ(shown(log, "delete"), "1");
    EXPECT_EQ(shown(log, "root after"), "\"OV_G\"");
    EXPECT_NE(shown(log, "find xpart").find("g_part.dwg\""), std::string::npos) << log;
    EXPECT_NE(shown(log, "find other").find("g_other.dwg\""), std::string::npos) << log;
    EXPECT_EQ(shown(log, "find none"), "nil");

    // The handles of a1 a2 a3 g1 p1 p2 c1, as the script showed them.
    const std::vector<std::string> arguments = cadtest::labelled(
        {"g_groups.dxf"}, shown(log, "handles"), {"a1", "a2", "a3", "g1", "p1", "p2", "c1"});
    ASSERT_FALSE(arguments.empty()) << log;
    int status = -1;
    const std::string tree = cadtest::judged("group/tests/group_tree.py", arguments, &status);
    EXPECT_EQ(status, 0) << tree;
    // A lost a2 to C's creation and a3 to the add; C's master moved to a3, first member;
    // P's deletion moved C up to G and took P's members out of the container.
    EXPECT_EQ(tree, "group OV_A PIPE a1\n"
                    "object OV_A GN=OV_A GT=PIPE MN=a1 OL=OV_A\n"
                    "group OV_C PIPE a3,c1,a2\n"
                    "object OV_C GN=OV_C GT=PIPE MN=a3 CN=OV_CN OL=OV_C PR=OV_G\n"
                    "group OV_CN OV_CONTAINER g1,c1,a2,a3\n"
                    "object OV_CN GN=OV_CN\n"
                    "group OV_G UNIT g1\n"
                    "object OV_G GN=OV_G GT=UNIT MN=g1 OL=OV_G CN=OV_CN CH=OV_C\n"
                    "entity a1 MT=MS GN=OV_A / -\n"
                    "entity a2 MT=MM MN=#a3 / NOZ=\n"
                    "entity a3 MT=MS MN=#a3 GN=OV_C CN=OV_CN PR=OV_G / NOZ=#a2\n"
                    "entity c1 MT=MM MN=#a3 / -\n"
                    "entity g1 MT=MS GN=OV_G CN=OV_CN CH=OV_C / -\n"
                    "entity p1 MT=MS GN=OV_P / -\n"
                    "entity p2 MT=MM MN=#p1 / -\n");
}

/* Undoing a child group's creation takes the container group made with it away and every
 * link to it: no 330 of the saved file names what the file does not hold (the run's members
 * listed the container as a reactor). REDO gives back what the undo took. */
TEST(GroupConsoleHost, UndoAndRedoOfAChildGroupKeepEveryLinkWhole) {
    const std::initializer_list<const char*> files = {"g_undo_made.dxf", "g_undo_undone.dxf",
                                                      "g_undo_redone.dxf"};
    ASSERT_EQ(cadtest::runCadScript("group/tests/group_undo.scr", "g_undo.log", files), 0)
        << readFile("g_undo.log");
    // What the judge printed for the file saved after the creation, the undo and the redo.
    std::vector<std::string> seen;
    for (const char* file : files) {
        int status = -1;
        seen.push_back(cadtest::judged("group/tests/group_links.py", {file}, &status));
        EXPECT_EQ(status, 0) << file << ": " << seen.back();
    }
    EXPECT_NE(seen[0].find("group OV_BRANCH 1\ngroup OV_CN"), std::string::npos) << seen[0];
    EXPECT_EQ(seen[1], "group OV_RUN 2\n");
    EXPECT_EQ(seen[2], seen[0]);
}

/* The identity code and the group code of a generated group name "OV_<identity>_<code>";
 * empty texts for another name. */
std::pair<std::string, std::string> codesOf(const std::string& name) {
    const size_t cut = name.rfind('_');
    if (name.compare(0, 3, "OV_") != 0 || cut == std::string::npos || cut < 3)
        return {};
    return {name.substr(3, cut - 3), name.substr(cut + 1)};
}

/* Groups made with generated names take the drawing's identity code and the next group code
 * from the drawing's identity record, which is written outside undo. Every sequence of one or
 * two of U, UNDO 2, UNDO Back and REDO, after three groups made one expression each (an UNDO
 * mark after the first) in a drawing that had no record, in model space and in paper space,
 * and in model space with a user's field written into the record first, keeps the record, also
 * where the sequence goes back past every group made: a group made after them carries the identity
 * code of the first and a group code none of the three had. */
TEST(GroupConsoleHost, NoUndoTakesTheIdentityRecordOfGeneratedNames) {
    const char* const steps[] = {"U\n", "UNDO\n2\n", "UNDO\nBack\n", "REDO\n"};
    const char* const stepNames[] = {"U", "UNDO2", "Back", "REDO"};
    const size_t kSteps = std::size(steps), kLongest = 2;
    struct Space {
        const char* name;
        const char* tilemode;
        const char* paper; // the 67 group of the lines
        const char* first; // written before the first group
    };
    const Space spaces[] = {{"model", "1", "0", ""},
                            {"paper", "0", "1", ""},
                            {"field", "1", "0",
                             "(ov_DwgData_setFld \"OV_VELKO_APP\" \"DWGINFO\" \"USERFLD\" \"C\" "
                             "\"x\" 1 1)\n"}};
    // With file dialogs off, OPEN asks on the command line to discard the changes of a case.
    std::string script = "(arxload \"ovtestcad.arx\")\n(setvar \"FILEDIA\" 0)\n";
    for (const Space& space : spaces)
        script += std::string("NEW\n(setvar \"TILEMODE\" ") + space.tilemode +
                  ")\n(foreach y '(0 1 2 3) (entmake (list '(0 . \"LINE\") '(67 . " + space.paper +
                  ") (list 10 0.0 y 0.0) (list 11 10.0 y 0.0))))\nSAVEAS DXf g_ids_" + space.name +
                  ".dxf\n";
    std::vector<std::string> labels;
    for (const Space& space : spaces) {
        for (size_t length = 1, count = kSteps; length <= kLongest; ++length, count *= kSteps) {
            for (size_t sequence = 0; sequence < count; ++sequence) {
                std::string label = space.name, typed;
                for (size_t n = 0, rest = sequence; n < length; ++n, rest /= kSteps) {
                    label += std::string(" ") + stepNames[rest % kSteps];
                    typed += steps[rest % kSteps];
                }
                script += std::string(labels.empty() ? "OPEN\n" : "OPEN\nYes\n") + "g_ids_" +
                          space.name + ".dxf\n" + space.first +
                          "(setq s (ssget \"X\"))\n(defun g (i) (ov_Group_getName "
                          "(ov_Group_createFromSelSet \"PIPE\" \"\" \"\" (ssname s i) nil)))\n"
                          "(setq n1 (g 0))\nUNDO\nMark\n(setq n2 (g 1))\n(setq n3 (g 2))\n" +
                          typed + "(princ (strcat \"\\ncase " + label +
                          ": \" (itoa (getvar \"TILEMODE\")) \" \" n1 \" \" n2 \" \" n3 \" \" "
                          "(g 3) \"\\n\"))\n";
                labels.push_back(label);
            }
        }
    }
    std::remove("g_ids.log");
    ASSERT_EQ(cadtest::runHost(ovtest::quitting({"--load", "ov_cadsvc.arx", "--log", "g_ids.log"},
                                                "g_ids", script)),
              0)
        << readFile("g_ids.log");
    const std::string log = readFile("g_ids.log");
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        std::istringstream shownNames(shown(log, "case " + label));
        std::string tilemode, made[3], after;
        ASSERT_TRUE(shownNames >> tilemode >> made[0] >> made[1] >> made[2] >> after) << log;
        EXPECT_EQ(tilemode, label.compare(0, 5, "paper") == 0 ? "0" : "1");
        const std::string identity = codesOf(made[0]).first;
        EXPECT_FALSE(identity.empty()) << made[0];
        EXPECT_EQ(codesOf(after).first, identity) << after;
        for (const std::string& name : made) {
            EXPECT_EQ(codesOf(name).first, identity) << name;
            EXPECT_NE(codesOf(name).second, codesOf(after).second) << name << " " << after;
        }
    }
}

/* A user's field of the drawing's identity record, set with undo between groups made with
 * generated names, each of which writes the next group code into that record without undo:
 * each U gives the field back exactly as it was before the step undone (the value before, or
 * none), MREDO All gives every step back, and the group code written without undo stays
 * throughout: the group made last takes a code none of the others had. */
TEST(GroupConsoleHost, UndoOfAUserFieldOfTheIdentityRecordIsExactAcrossGroupsMade) {
    const std::string field = "(defun note () (princ (strcat \"\\nnote \" label \": \" "
                              "(vl-princ-to-string (ov_DwgData_getFld \"OV_VELKO_APP\" "
                              "\"DWGINFO\" \"USER_NOTE\")) \"\\n\")) (princ))\n";
    const auto set = [](const char* value) {
        return std::string("(ov_DwgData_setFld \"OV_VELKO_APP\" \"DWGINFO\" \"USER_NOTE\" "
                           "\"C\" \"") +
               value + "\" 1)\n";
    };
    const auto note = [](const char* label) {
        return std::string("(setq label \"") + label + "\")\n(note)\n";
    };
    const std::string script =
        "(arxload \"ovtestcad.arx\")\n(foreach y '(0 1 2 3) (entmake (list '(0 . \"LINE\") "
        "(list 10 0.0 y 0.0) (list 11 10.0 y 0.0))))\n(setq s (ssget \"X\"))\n"
        "(defun g (i) (ov_Group_getName (ov_Group_createFromSelSet \"PIPE\" \"\" \"\" "
        "(ssname s i) nil)))\n" +
        field + "(setq n1 (g 0))\n" + set("first") + "(setq n2 (g 1))\n" + set("second") +
        "(setq n3 (g 2))\n" + note("made") + "U\n" + note("U1") + "U\n" + note("U2") + "U\n" +
        note("U3") + "U\n" + note("U4") + "MREDO\nAll\n" + note("redone") +
        "(princ (strcat \"\\nnames: \" n1 \" \" n2 \" \" n3 \" \" (g 3) \"\\n\"))\n";
    std::remove("g_note.log");
    ASSERT_EQ(cadtest::runHost(ovtest::quitting({"--load", "ov_cadsvc.arx", "--log", "g_note.log"},
                                                "g_note", script)),
              0)
        << readFile("g_note.log");
    const std::string log = readFile("g_note.log");
    const std::string second = "((USER_NOTE second))", first = "((USER_NOTE first))";
    const std::pair<const char*, std::string> expected[] = {{"made", second}, {"U1", second},
                                                            {"U2", first},    {"U3", first},
                                                            {"U4", "nil"},    {"redone", second}};
    for (const auto& [label, value] : expected)
        EXPECT_EQ(shown(log, std::string("note ") + label), value) << label << "\n" << log;
    std::istringstream names(shown(log, "names"));
    std::string made[3], after;
    ASSERT_TRUE(names >> made[0] >> made[1] >> made[2] >> after) << log;
    for (const std::string& name : made)
        EXPECT_NE(codesOf(name).second, codesOf(after).second) << name << " " << after;
}

/* A user's field written into a drawing without an identity record, before the first group
 * made with a generated name (the drawing kept unsaved, or saved and opened again in between):
 * the identity code and the group code written with that group, without undo, stay through
 * every U and REDO, while U takes the user's field back where its write is still a step of
 * undo. The next group takes the first one's identity code and a new group code, and a save
 * holds the record so, as ezdxf reads it. */
TEST(GroupConsoleHost, TheIdentityRecordStaysWhenAUserFieldCameFirst) {
    const std::string fields =
        "(defun fields () (vl-princ-to-string (mapcar '(lambda (f) (ov_DwgData_getFld "
        "\"OV_VELKO_APP\" \"DWGINFO\" f)) '(\"DWGIDCODE\" \"NEXT_GROUP_CODE\" \"USERFLD\"))))\n";
    const auto show = [](const std::string& label) {
        return "(princ (strcat \"\\n" + label + ": \" (fields) \"\\n\"))\n";
    };
    std::string script = "(arxload \"ovtestcad.arx\")\n(setvar \"FILEDIA\" 0)\n(foreach y '(0 1 "
                         "2 3) (entmake (list '(0 . \"LINE\") (list 10 0.0 y 0.0) (list 11 10.0 y "
                         "0.0))))\nSAVEAS DXf g_field.dxf\n";
    std::vector<std::string> labels;
    for (const auto& reopen : cadtest::kReopens) {
        const std::string label = reopen.label, saved = "g_field_" + label + ".dxf";
        std::remove(saved.c_str());
        script += "OPEN g_field.dxf\n(ov_DwgData_setFld \"OV_VELKO_APP\" \"DWGINFO\" \"USERFLD\" "
                  "\"C\" \"x\" 1 1)\n" +
                  cadtest::reopenedLines(reopen, "g_field_", labels.size()) + fields +
                  "(setq s (ssget \"X\"))\n(defun g (i) (ov_Group_getName "
                  "(ov_Group_createFromSelSet \"PIPE\" \"\" \"\" (ssname s i) nil)))\n"
                  "(setq n1 (g 0))\n(princ (strcat \"\\n" +
                  label + " made: \" n1 \"\\n\"))\nU\n" + show(label + " U") + "U\n" +
                  show(label + " UU") + "REDO\n" + show(label + " REDO") + "U\n" +
                  show(label + " U again") + "(princ (strcat \"\\n" + label +
                  " next: \" (g 1) \"\\n\"))\nSAVEAS DXf " + saved + "\n";
        labels.push_back(label);
    }
    std::ofstream("g_field.scr") << script;
    std::remove("g_field.log");
    ASSERT_EQ(cadtest::runHost({"--load", "ov_cadsvc.arx", "--log", "g_field.log", "g_field.scr"}),
              0)
        << readFile("g_field.log");
    const std::string log = readFile("g_field.log");
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        const std::string made = shown(log, label + " made");
        const auto [identity, code] = codesOf(made);
        ASSERT_FALSE(identity.empty()) << log;
        const std::string kept = "((DWGIDCODE " + identity + ")) ((NEXT_GROUP_CODE 1)) ";
        // Written before a reopen, the field is the drawing's as opened: no U takes it.
        const std::string field = label == "unsaved" ? "nil" : "((USERFLD x))";
        EXPECT_EQ(shown(log, label + " U"), "(" + kept + "((USERFLD x)))") << log;
        EXPECT_EQ(shown(log, label + " UU"), "(" + kept + field + ")") << log;
        EXPECT_EQ(shown(log, label + " REDO"), "(" + kept + "((USERFLD x)))") << log;
        EXPECT_EQ(shown(log, label + " U again"), "(" + kept + field + ")") << log;
        const std::string next = shown(log, label + " next");
        EXPECT_EQ(codesOf(next).first, identity) << next;
        EXPECT_NE(codesOf(next).second, code) << next;
        int status = -1;
        const std::string record = cadtest::judged("group/tests/dwginfo_fields.py",
                                                   {"g_field_" + label + ".dxf"}, &status);
        EXPECT_EQ(status, 0) << record;
        EXPECT_EQ(record, std::string(label == "unsaved" ? "" : "USERFLD=x ") +
                              "DWGIDCODE=" + identity + " NEXT_GROUP_CODE=2\n");
    }
}

/* A group keeps the state of a master gone from the drawing (erased, or moved into a block by
 * BLOCK) until the purge, which takes it as erased: its member list and set hold every
 * member it still has, with or without the master asked for, and each member answers the
 * group; while the master is there, it leads the list asked with it. So it stays once the drawing
 * is saved and opened again: as a drawing file, which keeps the erased master, and as DXF, which
 * holds no erased entity, so that the members' master handle names nothing there. */
TEST(GroupConsoleHost, TheMemberListKeepsEveryMemberOnceTheMasterIsGone) {
    const struct {
        const char* label;
        const char* members; // the group's members but the master
        const char* edit;    // what takes the master away
    } cases[] = {
        {"kept", "(list a b)", ""},
        {"erased", "(list a b)", "ERASE\n!m\n\n"},
        {"erased alone", "(list a)", "ERASE\n!m\n\n"},
        {"blocked", "(list a b)", "BLOCK\nMB\n0,0\n!m\n\n"},
    };
    // The entities are found again by their handles, kept aside where a drawing opened (whose
    // Lisp starts afresh) reads them.
    const std::string keep = "(mapcar 'setenv '(\"OV_GONE_M\" \"OV_GONE_A\" \"OV_GONE_B\") "
                             "(mapcar '(lambda (e) (cdr (assoc 5 (entget e)))) (list m a b)))\n";
    const std::string find = "(setq m (handent (getenv \"OV_GONE_M\")) a (handent (getenv "
                             "\"OV_GONE_A\")) b (handent (getenv \"OV_GONE_B\")))\n";
    std::string script = "(arxload \"ovtestcad.arx\")\n";
    std::vector<std::string> labels;
    for (const auto& c : cases) {
        for (const auto& reopen : cadtest::kReopens) {
            const std::string reopened = cadtest::reopenedLines(reopen, "g_gone_", labels.size());
            labels.push_back(std::string(c.label) + " " + reopen.label);
            script += std::string("NEW\n(defun ln (y) (entmake (list '(0 . \"LINE\") (list 10 0.0 "
                                  "y 0.0) (list 11 10.0 y 0.0))) (entlast))\n"
                                  "(setq m (ln 0) a (ln 1) b (ln 2) members ") +
                      c.members +
                      " g (ov_Group_createFromSelSet \"PIPE\" \"OV_P\" nil m (ssadd (last "
                      "members) (ssadd a))))\n" +
                      keep + c.edit + reopened + find +
                      "(defun listed (s / i out) (setq i (if s (sslength s) 0)) (while (> i 0) "
                      "(setq i (1- i) out (cons (ssname s i) out))) out)\n"
                      "(setq members " +
                      c.members +
                      " g (ov_Group_getId \"OV_P\") live (and m (entget m) t))\n"
                      "(princ (strcat \"\\ncase " +
                      labels.back() +
                      ": \" (vl-princ-to-string (list (equal (ov_Group_getMemberList g) members) "
                      "(equal (ov_Group_getMemberList g nil nil nil T) (if live (cons m "
                      "members) members)) (equal (listed (ov_Group_getMemberSelSet g)) members) "
                      "(vl-every '(lambda (e) (= (ov_Group_getName (ov_Group_getFromMember e)) "
                      "\"OV_P\")) members) live (ov_Group_isErased g))) \"\\n\"))\n";
        }
    }
    std::remove("g_gone.log");
    // Each case leaves the drawing it keeps unsaved changed.
    ASSERT_EQ(cadtest::runHost(ovtest::quitting({"--load", "ov_cadsvc.arx", "--log", "g_gone.log"},
                                                "g_gone", script, std::size(cases))),
              0)
        << readFile("g_gone.log");
    const std::string log = readFile("g_gone.log");
    for (const std::string& label : labels)
        EXPECT_EQ(shown(log, "case " + label),
                  label.compare(0, 5, "kept ") == 0 ? "(T T T T T nil)" : "(T T T T nil T)")
            << label << "\n"
            << log;
}

/* Every Lisp function that hands back a selection set, called 1,000 times with nothing
 * kept: the sets Lisp let go are freed, so the last call still answers a set and ssget, ssadd
 * and ERASE work after. Sets Lisp keeps run out: the calls past them answer nil, ERASE says so
 * and reports and erases nothing, and the sets come back once Lisp lets them go, by itself or
 * when another drawing is opened. */
TEST(GroupConsoleHost, SelectionSetsHandedToLispNeverRunOut) {
    const struct {
        const char* label;
        const char* call;
        const char* length; // of the set the last call answers
    } calls[] = {
        {"member set", "(ov_Group_getMemberSelSet g)", "2"},
        {"ssget", "(ssget \"X\")", "3"},
        {"ssadd", "(ssadd m)", "1"},
    };
    // Shows, under a label, the length of the set s (0 for none), the entities ssget finds and
    // the type of a new set of ssadd; then ERASE ALL, the entities left, and U.
    const auto works = [](const std::string& label) {
        return "(setq label \"" + label +
               "\")\n(princ (strcat \"\\ncase \" label \": \" (vl-princ-to-string (list (if s "
               "(sslength s) 0) (sslength (ssget \"X\")) (type (ssadd)))) \"\\n\"))\nERASE\nALL\n\n"
               "(princ (strcat \"\\nerased \" label \": \" (itoa (live)) \"\\n\"))\nU\n";
    };
    const std::string keep =
        "(setq kept nil s nil)\n(repeat 200 (setq kept (cons (ov_Group_getMemberSelSet g) "
        "kept)))\n(princ)\n";
    // The entities of the drawing, counted without a set (a drawing opened starts Lisp afresh).
    const std::string live =
        "(defun live (/ e n) (setq n 0 e (entnext)) (while e (setq n (1+ n) e (entnext e))) n)\n";
    std::string script =
        "(arxload \"ovtestcad.arx\")\n(setvar \"FILEDIA\" 0)\n" + live +
        "(defun ln (y) (entmake (list '(0 . \"LINE\") (list 10 0.0 y 0.0) (list 11 10.0 y 0.0))) "
        "(entlast))\n(setq m (ln 0) a (ln 1) b (ln 2) g (ov_Group_createFromSelSet \"PIPE\" "
        "\"OV_P\" nil m (ssadd b (ssadd a))))\nSAVEAS DXf g_sets.dxf\n";
    for (const auto& c : calls)
        script += std::string("(repeat 1000 (setq s ") + c.call + "))\n" + works(c.label);
    script += keep +
              "(princ (strcat \"\\nkept: \" (itoa (length (vl-remove nil kept))) \" of \" (itoa "
              "(length kept)) \"\\n\"))\n(princ \"\\nerase begins\\n\")\nERASE\n"
              "(princ (strcat \"\\nerase ends: \" (itoa (live)) \"\\n\"))\n(setq kept nil)\n" +
              works("let go") + "SAVEAS DXf g_sets_kept.dxf\n" + keep + "OPEN g_sets.dxf\n" + live +
              works("opened");
    std::remove("g_sets.log");
    ASSERT_EQ(cadtest::runHost(ovtest::quitting({"--load", "ov_cadsvc.arx", "--log", "g_sets.log"},
                                                "g_sets", script)),
              0)
        << readFile("g_sets.log");
    const std::string log = readFile("g_sets.log");
    for (const auto& c : calls) {
        EXPECT_EQ(shown(log, std::string("case ") + c.label),
                  std::string("(") + c.length + " 3 PICKSET)")
            << log;
        EXPECT_EQ(shown(log, std::string("erased ") + c.label), "0") << log;
    }
    // Of 200 kept, those past the host's sets answered nil.
    int held = 0, asked = 0;
    ASSERT_EQ(std::sscanf(shown(log, "kept").c_str(), "%d of %d", &held, &asked), 2) << log;
    EXPECT_GT(held, 100);
    EXPECT_LT(held, asked);
    const size_t begins = log.find("\nerase begins\n"), ends = log.find("\nerase ends: ");
    ASSERT_LT(begins, ends) << log;
    const std::string erase = log.substr(begins, ends - begins);
    EXPECT_NE(erase.find("No selection set is left"), std::string::npos) << erase;
    EXPECT_EQ(erase.find("found"), std::string::npos) << erase;
    EXPECT_EQ(shown(log, "erase ends"), "3") << log;
    for (const char* label : {"let go", "opened"}) {
        EXPECT_EQ(shown(log, std::string("case ") + label), "(0 3 PICKSET)") << log;
        EXPECT_EQ(shown(log, std::string("erased ") + label), "0") << log;
    }
}

} // namespace

/* Members taken away by entdel, ERASE and deleteMembers are not listed by the saved groups:
 * ezdxf finds every member the DXF file lists, also after a round trip through the binary
 * file. */
TEST(GroupConsoleHost, SavedGroupsListOnlyTheirLiveMembers) {
    ASSERT_EQ(cadtest::runCadScript("group/tests/group_erased.scr", "g_erased.log",
                                    {"g_erased.dxf", "g_erased.dwg", "g_erased_reopened.dxf"}),
              0)
        << readFile("g_erased.log");
    const std::string log = readFile("g_erased.log");
    EXPECT_EQ(shown(log, "members deleted"), "T") << log;
    for (const char* file : {"g_erased.dxf", "g_erased_reopened.dxf"}) {
        int status = -1;
        const std::string groups = cadtest::outputOf(
            "/usr/bin/python3",
            {cadtest::fromEnv("OV_TEST_SOURCE_DIR") + "/platform/host/ovhost/tests/check_groups.py",
             file},
            &status);
        EXPECT_EQ(status, 0) << file << ": " << groups;
        EXPECT_NE(groups.find("OV_A listed=1 found=1\n"), std::string::npos) << groups;
        EXPECT_NE(groups.find("OV_B listed=1 found=1\n"), std::string::npos) << groups;
    }
}
