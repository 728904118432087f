/* Tests of the command stack, running commands, acedCommand, the host's UCS, ZOOM and UNDO
 * commands and acedTrans. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "db_database.h"
#include "db_symtab.h"
#include "ed_test_print.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_host.h"
#include "lisp_interp.h"
#include "os_path.h"
#include "os_registry.h"
#include "os_text.h"
#include "rx_dictionary.h"
#include "rx_host.h"

using hosted::tstring;

// Two-level stringizing: the middle macro expands OV_RELEASE first, so the innermost one turns its
// value into a TCHAR literal rather than the token name. SupportPathComesFromTheProfile splices
// the result into the profile's registry key.
#define OV_TEST_RELEASE_TEXT3(release) _T(#release)
#define OV_TEST_RELEASE_TEXT2(release) OV_TEST_RELEASE_TEXT3(release)
#define OV_TEST_RELEASE_TEXT OV_TEST_RELEASE_TEXT2(OV_RELEASE)

namespace {

// Returns "<unreadable>" when the variable cannot be read or is not a string, so a failed read
// shows up plainly in an expectation. acedGetVar allocates the string, and this helper frees it.
std::string readText(const TCHAR* name) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM || value.restype != RTSTR)
        return "<unreadable>";
    std::string text = ov::os::toDisk(value.resval.rstring);
    free(value.resval.rstring);
    return text;
}

// The status is not checked; the zero-initialised resbuf prints 0,0,0 if the call leaves it
// untouched. Adding 0.0 turns -0 into 0, so "-0" never shows up in the compared text.
std::string readPoint(const TCHAR* name) {
    resbuf value{};
    acedGetVar(name, &value);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%g,%g,%g", value.resval.rpoint[0] + 0.0,
                  value.resval.rpoint[1] + 0.0, value.resval.rpoint[2] + 0.0);
    return buffer;
}

// Integer variables such as UNDOCTL come back as RTSHORT and real ones such as VIEWSIZE as RTREAL;
// both are returned as a double.
double readReal(const TCHAR* name) {
    resbuf value{};
    acedGetVar(name, &value);
    return value.restype == RTSHORT ? value.resval.rint : value.resval.rreal;
}

// What the test commands saw.
std::string seen;

// Appends the current CMDNAMES and a ";" separator to seen. Inside NESTED it records the whole
// stack, which RunningByNameShowsCmdnames expects as NESTED'NAMES.
void recordNames() {
    seen += readText(_T("CMDNAMES")) + ";";
}

// Records each prompt as status:value, e.g. "5100:3" for RTNORM with 3, "5000:0" for Enter
// (RTNONE) and "-5002:0" for a cancelled prompt (RTCAN); the values start at 0 so unanswered
// prompts read 0.
void twoIntegers() {
    int a = 0, b = 0;
    int first = acedGetInt(_T("A: "), &a);
    int second = acedGetInt(_T("B: "), &b);
    seen += std::to_string(first) + ":" + std::to_string(a) + "," + std::to_string(second) + ":" +
            std::to_string(b) + ";";
}

// Records the names, then runs NAMES from inside this command, so the inner record sees both
// commands on the stack.
void nested() {
    recordNames();
    acedCommand(RTSTR, _T("names"), RTNONE);
}

// Each test starts with empty printed and seen buffers, captured output, default system variables,
// no pending input, and three commands in TEST_GROUP. TearDown also removes OTHER_GROUP, which
// StackAddsLooksUpAndRemoves adds, so no command outlives its test.
struct Commands : ::testing::Test {
    void SetUp() override {
        printed.clear();
        seen.clear();
        ovrx_setPrinter(capture);
        hosted::resetSystemVariables();
        hosted::clearInput();
        AcEdCommandStack* stack = acedRegCmds();
        // Global and local names differ in case on purpose; lookups below find them by either name
        // regardless of case.
        ASSERT_EQ(stack->addCommand(_T("TEST_GROUP"), _T("NAMES"), _T("names"), ACRX_CMD_MODAL,
                                    recordNames),
                  Acad::eOk);
        ASSERT_EQ(stack->addCommand(_T("TEST_GROUP"), _T("TWOINTS"), _T("twoints"), 0, twoIntegers),
                  Acad::eOk);
        ASSERT_EQ(stack->addCommand(_T("TEST_GROUP"), _T("NESTED"), _T("nested"), 0, nested),
                  Acad::eOk);
    }
    void TearDown() override {
        acedRegCmds()->removeGroup(_T("TEST_GROUP"));
        acedRegCmds()->removeGroup(_T("OTHER_GROUP"));
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
};

} // namespace

TEST_F(Commands, StackAddsLooksUpAndRemoves) {
    AcEdCommandStack* stack = acedRegCmds();
    // The stack from acedRegCmds is the same object the system registry holds under
    // ACRX_COMMAND_DOCK.
    EXPECT_EQ(AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)), stack);
    AcEdCommand* command = stack->lookupGlobalCmd(_T("names"));
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->groupName(), _T("TEST_GROUP"));
    EXPECT_EQ(command->functionAddr(), recordNames);
    // The local name was registered as "twoints", so the lookup ignores case.
    EXPECT_EQ(stack->lookupLocalCmd(_T("TWOINTS"))->functionAddr(), twoIntegers);
    // A second global name that differs only in case counts as a duplicate within the group.
    EXPECT_EQ(stack->addCommand(_T("TEST_GROUP"), _T("names"), _T("other"), 0, nested),
              Acad::eDuplicateKey);
    // An empty local name or a null function is refused, as is a null group name below.
    EXPECT_EQ(stack->addCommand(_T("TEST_GROUP"), _T("X"), _T(""), 0, nullptr),
              Acad::eInvalidInput);
    EXPECT_EQ(stack->addCommand(nullptr, _T("X"), _T("X"), 0, nested), Acad::eInvalidInput);
    // A group added later is searched first.
    AcEdCommand* added = nullptr;
    // The same global name in a newer group shadows the older one until it is removed, after which
    // the older one is found again.
    EXPECT_EQ(stack->addCommand(_T("OTHER_GROUP"), _T("NAMES"), _T("NAMES"), 0, nested, nullptr, -1,
                                nullptr, &added),
              Acad::eOk);
    EXPECT_EQ(stack->lookupGlobalCmd(_T("NAMES")), added);
    EXPECT_EQ(stack->removeCmd(_T("OTHER_GROUP"), _T("names")), Acad::eOk);
    EXPECT_EQ(stack->lookupGlobalCmd(_T("NAMES"))->functionAddr(), recordNames);
    // Removing it twice reports eKeyNotFound on the second call.
    EXPECT_EQ(stack->removeCmd(_T("OTHER_GROUP"), _T("names")), Acad::eKeyNotFound);
    EXPECT_EQ(stack->removeGroup(_T("NO_GROUP")), Acad::eKeyNotFound);
    // Group names match regardless of case; removing the group removes its NAMES, so the lookup
    // after it finds nothing.
    EXPECT_EQ(stack->removeGroup(_T("test_group")), Acad::eOk);
    EXPECT_EQ(stack->lookupGlobalCmd(_T("NAMES")), nullptr);
}

TEST_F(Commands, RunningByNameShowsCmdnames) {
    // A leading "_" asks for the global name; CMDNAMES always shows the upper-case global name.
    EXPECT_EQ(hosted::runCommand(_T("names")), RTNORM);
    EXPECT_EQ(hosted::runCommand(_T("_NAMES")), RTNORM);
    EXPECT_EQ(hosted::runCommand(_T("nested")), RTNORM);
    EXPECT_EQ(seen, "NAMES;NAMES;NESTED;NESTED'NAMES;");
    // Once the commands have finished, CMDNAMES is empty again.
    EXPECT_EQ(readText(_T("CMDNAMES")), "");
    // The "._" prefix only reaches the host's own commands, so a registered command is unknown
    // under it; the message shows the name in upper case.
    EXPECT_EQ(hosted::runCommand(_T("._names")), RTERROR); // not one of the host's own
    EXPECT_EQ(hosted::runCommand(_T("nosuch")), RTERROR);
    EXPECT_EQ(printed, "Unknown command \"._NAMES\".\nUnknown command \"NOSUCH\".\n");
}

TEST_F(Commands, CommandAnswersPromptsFromItsList) {
    // The fed line is script input; the commands below must take their answers from the argument
    // lists only, and the last check reads 99 back.
    hosted::feedInput(_T("99\n"));
    // Trace: RTSHORT 3 answers A and the string "7" answers B, giving "5100:3,5100:7;".
    EXPECT_EQ(acedCommand(RTSTR, _T("twoints"), RTSHORT, 3, RTSTR, _T("7"), RTNONE), RTNORM);
    // "" is Enter for A (5000:0), RTLONG 5 answers B, and the remaining "names" starts a second
    // command; a 0 ends the list like RTNONE.
    EXPECT_EQ(acedCommand(RTSTR, _T("twoints"), RTSTR, _T(""), RTLONG, 5, RTSTR, _T("names"), 0),
              RTNORM); // Enter, then a second command
    // The list runs out before B, so B is cancelled (-5002:0) and acedCommand returns RTCAN.
    EXPECT_EQ(acedCommand(RTSTR, _T("twoints"), RTSHORT, 1, RTNONE), RTCAN);
    EXPECT_EQ(seen, "5100:3,5100:7;5000:0,5100:5;NAMES;5100:1,-5002:0;");
    EXPECT_EQ(acedCommand(RTSTR, _T("nosuch"), RTNONE), RTERROR);
    ads_name name = {1, 0};
    // An entity name that names no entity makes the call fail with RTERROR.
    EXPECT_EQ(acedCommand(RTSTR, _T("names"), RTENAME, name, RTNONE), RTERROR);
    // acedCmd takes the same items as a resbuf chain; the real 4.0 answers an integer prompt as 4.
    resbuf* items = acutBuildList(RTSTR, _T("twoints"), RTREAL, 4.0, RTSHORT, 6, 0);
    seen.clear();
    EXPECT_EQ(acedCmd(items), RTNORM);
    acutRelRb(items);
    EXPECT_EQ(seen, "5100:4,5100:6;");
    // The script's input was left alone.
    int fromScript = 0;
    EXPECT_EQ(acedGetInt(nullptr, &fromScript), RTNORM);
    EXPECT_EQ(fromScript, 99);
}

TEST_F(Commands, UcsCommandAndTrans) {
    // Three points: origin 10,0,0, x-axis toward 10,1,0 (world y) and y-axis toward 9,0,0 (world
    // -x), checked just below.
    ads_point origin = {10, 0, 0}, onX = {10, 1, 0}, onY = {9, 0, 0};
    ASSERT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_New"), RTSTR, _T("_3point"), RT3DPOINT,
                          origin, RT3DPOINT, onX, RT3DPOINT, onY, RTNONE),
              RTNORM);
    EXPECT_EQ(readPoint(_T("UCSORG")), "10,0,0");
    EXPECT_EQ(readPoint(_T("UCSXDIR")), "0,1,0");
    EXPECT_EQ(readPoint(_T("UCSYDIR")), "-1,0,0");
    // Frame codes: 0 world, 1 current UCS, 2 display; an RT3DPOINT resbuf names an entity frame by
    // its normal.
    resbuf world{}, ucs{}, display{}, normal{};
    world.restype = ucs.restype = display.restype = RTSHORT;
    world.resval.rint = 0;
    ucs.resval.rint = 1;
    display.resval.rint = 2;
    normal.restype = RT3DPOINT;
    normal.resval.rpoint[0] = 1.0;
    const struct {
        const resbuf* from;
        const resbuf* to;
        int displacement;
        double in[3];
        const char* out;
    } cases[] = {
        {&ucs, &world, 0, {1, 2, 3}, "8,1,3"},     {&world, &ucs, 0, {8, 1, 3}, "1,2,3"},
        {&ucs, &world, 1, {1, 2, 3}, "-2,1,3"},    // a displacement does not move
        {&normal, &world, 0, {1, 2, 3}, "3,1,2"},  // arbitrary-axis frame of (1,0,0)
        {&world, &display, 0, {1, 2, 3}, "1,2,3"}, // plan view
    };
    for (const auto& c : cases) {
        ads_point result;
        ASSERT_EQ(acedTrans(c.in, c.from, c.to, c.displacement, result), RTNORM);
        // Rounding to 1e-9 hides floating-point noise from the rotations, and adding 0.0 removes
        // negative zeros before the text comparison.
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g,%g", std::round(result[0] * 1e9) / 1e9 + 0.0,
                      std::round(result[1] * 1e9) / 1e9 + 0.0,
                      std::round(result[2] * 1e9) / 1e9 + 0.0);
        EXPECT_STREQ(text, c.out);
    }
    // Frame code 3, a zero normal and a null point are each refused with RTERROR.
    ads_point result;
    resbuf paper = world, zero = normal;
    paper.resval.rint = 3;
    zero.resval.rpoint[0] = 0.0;
    EXPECT_EQ(acedTrans(origin, &paper, &world, 0, result), RTERROR);
    EXPECT_EQ(acedTrans(origin, &zero, &world, 0, result), RTERROR);
    EXPECT_EQ(acedTrans(nullptr, &ucs, &world, 0, result), RTERROR);

    // Previous, world, an origin, view, and collinear points refused.
    EXPECT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_prev"), RTNONE), RTNORM);
    // The previous UCS of the 3-point one is the world.
    EXPECT_EQ(readPoint(_T("UCSORG")), "0,0,0");
    // The second Previous finds nothing left; it still returns RTNORM and only prints a message.
    EXPECT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_prev"), RTNONE), RTNORM);
    EXPECT_NE(printed.find("No previous UCS."), std::string::npos);
    ads_point moved = {1, 2, 3};
    // New with a single point moves the origin without turning the axes.
    EXPECT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_New"), RT3DPOINT, moved, RTNONE), RTNORM);
    EXPECT_EQ(readPoint(_T("UCSORG")), "1,2,3");
    EXPECT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_world"), RTNONE), RTNORM);
    EXPECT_EQ(readPoint(_T("UCSORG")), "0,0,0");
    EXPECT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_New"), RTSTR, _T("_View"), RTNONE),
              RTNORM);
    // In the default plan view, a View UCS keeps the world x-axis.
    EXPECT_EQ(readPoint(_T("UCSXDIR")), "1,0,0");
    // Origin twice and then Enter give no plane, so the command is cancelled.
    EXPECT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_New"), RTSTR, _T("_3point"), RT3DPOINT,
                          origin, RT3DPOINT, origin, RTSTR, _T(""), RTNONE),
              RTCAN);
    EXPECT_NE(printed.find("Points are collinear."), std::string::npos);
}

TEST_F(Commands, ZoomCommand) {
    ads_point a = {0, 0, 0}, b = {40, 10, 0}, centre = {5, 5, 0};
    ASSERT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_w"), RT3DPOINT, a, RT3DPOINT, b, 0),
              RTNORM);
    // Window 0,0 to 40,10: the centre is 20,5; VIEWSIZE is the view height.
    EXPECT_EQ(readPoint(_T("VIEWCTR")), "20,5,0");
    // A 40-wide window on a 4:3 screen needs a height of 40*3/4 = 30, more than the window's 10,
    // so the width decides.
    EXPECT_EQ(readReal(_T("VIEWSIZE")), 30.0); // the width decides at a 4:3 screen
    // An "x" factor is relative to the current view: 30 / 2 = 15.
    ASSERT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("2.000000x"), 0), RTNORM);
    EXPECT_EQ(readReal(_T("VIEWSIZE")), 15.0);
    ASSERT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_c"), RT3DPOINT, centre, RTREAL, 4.0, 0),
              RTNORM);
    EXPECT_EQ(readPoint(_T("VIEWCTR")), "5,5,0");
    EXPECT_EQ(readReal(_T("VIEWSIZE")), 4.0);
    // Enter at the height prompt keeps the current height of 4.
    ASSERT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_c"), RT3DPOINT, a, RTSTR, _T(""), 0),
              RTNORM);
    EXPECT_EQ(readReal(_T("VIEWSIZE")), 4.0); // Enter keeps the height
    // Previous goes back to the view before the last zoom, the one centred on 5,5.
    ASSERT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_p"), 0), RTNORM);
    EXPECT_EQ(readPoint(_T("VIEWCTR")), "5,5,0");
    resbuf low{}, high{};
    low.restype = high.restype = RT3DPOINT;
    low.resval.rpoint[0] = -10;
    high.resval.rpoint[0] = 10;
    high.resval.rpoint[1] = 3;
    // Extents -10,0 to 10,3: the centre is 0,1.5, and the width of 20 gives a 4:3 height of 15,
    // which is larger than 3.
    hosted::setSystemVariable(_T("EXTMIN"), &low);
    hosted::setSystemVariable(_T("EXTMAX"), &high);
    ASSERT_EQ(acedCommand(RTSTR, _T("_.zoom"), RTSTR, _T("_extent"), 0), RTNORM);
    EXPECT_EQ(readPoint(_T("VIEWCTR")), "0,1.5,0");
    EXPECT_EQ(readReal(_T("VIEWSIZE")), 15.0);
    // A negative factor is refused.
    EXPECT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("-2x"), 0), RTCAN);
}

TEST_F(Commands, UndoControlState) {
    // UNDOCTL bits: 1 undo on, 2 only one step, 4 auto, 8 a group is open; the default 5 is on
    // plus auto.
    auto control = [] { return int(readReal(_T("UNDOCTL"))); };
    EXPECT_EQ(control(), 5);
    ASSERT_EQ(acedCommand(RTSTR, _T("._undo"), RTSTR, _T("_group"), 0), RTNORM);
    EXPECT_EQ(control() & 8, 8);
    // The End answer closes the group, and the same call then runs a second UNDO that undoes one
    // step.
    ASSERT_EQ(
        acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_end"), RTSTR, _T("_.undo"), RTSTR, _T("1"), 0),
        RTNORM);
    EXPECT_EQ(control() & 8, 0);
    // Control None turns undo off, clearing every bit.
    ASSERT_EQ(acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_c"), RTSTR, _T("_n"), 0), RTNORM);
    EXPECT_EQ(control(), 0);
    ASSERT_EQ(acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_a"), 0), RTNORM);
    EXPECT_EQ(control() & 3, 1);
    // Control One sets bits 1 and 2.
    ASSERT_EQ(acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_c"), RTSTR, _T("_one"), 0), RTNORM);
    EXPECT_EQ(control() & 3, 3);
    EXPECT_EQ(acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_bogus"), 0), RTCAN);
}

TEST_F(Commands, LispGetvarSetvarAndCommand) {
    hostlisp::Interpreter in;
    // Evaluates in a private interpreter and returns the value printed as Lisp text, or "error: "
    // and the message.
    auto run = [&in](const char* source) {
        hostlisp::Interpreter::Result r = in.evaluate(ov::os::fromDisk(source));
        return r.ok ? ov::os::toDisk(hostlisp::toText(r.value, true))
                    : "error: " + ov::os::toDisk(r.error);
    };
    EXPECT_EQ(run("(list (getvar \"lunits\") (getvar \"clayer\") (getvar \"viewdir\") "
                  "(getvar \"nosuch\"))"),
              "(2 \"0\" (0.0 0.0 1.0) nil)");
    // LUPREC 2 then governs rtos: 1.0 prints as "1.00".
    EXPECT_EQ(run("(setvar \"LUPREC\" 2) (getvar \"LUPREC\")"), "2");
    EXPECT_EQ(run("(rtos 1.0)"), "\"1.00\"");
    // An out-of-range value fails the setvar with the message shown.
    EXPECT_EQ(run("(setvar \"LUNITS\" 9)"), "error: variable setting rejected: \"LUNITS\" 9");
    // The integers of a point list are stored and read back as reals.
    EXPECT_EQ(run("(setvar \"LASTPOINT\" '(1 2 3)) (getvar \"LASTPOINT\")"), "(1.0 2.0 3.0)");
    // (command ...) returns nil; "" is Enter for the second prompt.
    EXPECT_EQ(run("(command \"twoints\" 4 \"\")"), "nil");
    EXPECT_EQ(seen, "5100:4,5000:0;");
    EXPECT_EQ(run("(command \"._zoom\" \"_c\" '(1 2) 5.0) (getvar \"VIEWSIZE\")"), "5.0");
    // The answers run out, so the cancellation becomes a Lisp error.
    EXPECT_EQ(run("(command \"twoints\" 1)"), "error: Function cancelled");
    EXPECT_EQ(run("(getvar 1)"), "error: bad argument type: stringp: 1");
    // Lisp commands: "C:" functions run by name, before the host's own commands.
    hostlisp::Interpreter& current = hostlisp::currentInterpreter();
    current.evaluate(_T("(defun c:hello () (setq said (getvar \"CMDNAMES\")))"));
    current.evaluate(_T("(defun c:zoom () (setq zoomed t))"));
    EXPECT_EQ(hosted::runCommand(_T("hello")), RTNORM);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(current.symbolValue(_T("said")), true)), "\"HELLO\"");
    EXPECT_EQ(hosted::runCommand(_T("zoom")), RTNORM);
    EXPECT_TRUE(current.symbolValue(_T("zoomed")));
    current.evaluate(_T("(defun c:broken () (car 1))"));
    // A Lisp error inside a C: command makes the command return RTCAN.
    EXPECT_EQ(hosted::runCommand(_T("broken")), RTCAN);
    // Clears the shared interpreter's state so later tests start from nothing.
    hostlisp::resetDocuments();
}

TEST_F(Commands, FindFileSearchesTheDrawingAndSupportFolders) {
    // The test needs OV_TEST_SOURCE_DIR; without it the test stops.
    const char* source = getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    tstring folder = ov::os::fromDisk(std::string(source) + "/platform/host/ed/tests");
    TCHAR found[260];
    EXPECT_EQ(acedFindFile(_T("test_ed_commands.cpp"), found), RTERROR);
    // The folder that does not exist is passed over; the search goes on in the next one.
    hosted::setSupportFolders({_T("/nonexistent"), folder});
    ASSERT_EQ(acedFindFile(_T("test_ed_commands.cpp"), found), RTNORM);
    EXPECT_EQ(tstring(found), folder + _T("/test_ed_commands.cpp"));
    TCHAR small[8];
    // A buffer of 8 TCHARs cannot hold the answer, so the call fails.
    EXPECT_EQ(acedFindFile(_T("test_ed_commands.cpp"), small, 8), RTERROR);
    // Backslashes in the name are accepted; the answer uses forward slashes.
    tstring windows = folder + _T("\\test_ed.cpp");
    ASSERT_EQ(acedFindFile(windows.c_str(), found), RTNORM);
    EXPECT_EQ(tstring(found), folder + _T("/test_ed.cpp"));
    EXPECT_EQ(acedFindFile(_T("nosuch.file"), found), RTERROR);
    hosted::setSupportFolders({folder + _T("/..")});
    // A folder of that name does not count as a found file.
    EXPECT_EQ(acedFindFile(_T("tests"), found), RTERROR); // a folder is not a file
    EXPECT_EQ(acedFindFile(_T("CMakeLists.txt"), found), RTNORM);
    // Names are found whatever their case, as given: the answer keeps the caller's case.
    tstring otherCase = folder + _T("/TEST_ED.CPP");
    // A full path in the wrong case is found and returned exactly as given.
    ASSERT_EQ(acedFindFile(otherCase.c_str(), found), RTNORM);
    EXPECT_EQ(tstring(found), otherCase);
    hosted::setSupportFolders({folder + _T("/../TESTS")});
    ASSERT_EQ(acedFindFile(_T("Test_Ed.cpp"), found), RTNORM);
    // The answer joins the support folder and the name as given, in their given cases.
    EXPECT_EQ(tstring(found), folder + _T("/../TESTS/Test_Ed.cpp"));
    hosted::resetSupportFolders();
}

/* XREF Attach finds a drawing named without a folder on the support path too; the reference
 * keeps its whole path there, where the drawing layer finds it again. */
TEST_F(Commands, XrefAttachKeepsTheWholePathOfADrawingOnTheSupportPath) {
    // An empty drawing is saved to a folder that is then made the only support folder, so XREF
    // must find "part" there by its bare name.
    const tstring folder = ov::os::currentFolder() + _T("\\support_drawings");
    std::filesystem::create_directories(ov::os::nativePath(folder));
    {
        AcDbDatabase part;
        ASSERT_EQ(part.saveAs((folder + _T("\\part.dwg")).c_str()), Acad::eOk);
    }
    hosted::setSupportFolders({folder});
    // The xref needs a working database; it is cleared again before the delete so nothing points
    // at a freed database.
    auto* db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    const int status =
        acedCommand(RTSTR, _T("_.xref"), RTSTR, _T("_attach"), RTSTR, _T("part"), RTSTR, _T("0,0"),
                    RTSTR, _T(""), RTSTR, _T(""), RTSTR, _T("0"), 0);
    EXPECT_EQ(status, RTNORM) << printed;
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(table->getAt(_T("part"), block, AcDb::kForRead), Acad::eOk);
    table->close();
    EXPECT_TRUE(block->isResolved()) << printed;
    // The stored path is the whole path of the found file, not the bare name that was typed.
    EXPECT_EQ(ov::os::nativePath(block->pathName()), ov::os::nativePath(folder + _T("\\part.dwg")));
    block->close();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    delete db;
    hosted::resetSupportFolders();
}

/* The host's support path: the profile's value "ACAD", else the host's support folder (with
 * the linetype library) and the bin folder; ACADPREFIX shows it. */
TEST_F(Commands, SupportPathComesFromTheProfile) {
    // The test needs OV_BIN_DIR; the default support path is built from it.
    const char* bin = getenv("OV_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    hosted::resetSupportFolders();
    const tstring binFolder = ov::os::windowsPath(bin);
    TCHAR found[1024];
    ASSERT_EQ(acedFindFile(_T("acad.lin"), found, 1024), RTNORM);
    EXPECT_EQ(ov::os::nativePath(found), std::string(bin) + "/support/acad.lin");
    resbuf prefix{};
    ASSERT_EQ(acedGetVar(_T("ACADPREFIX"), &prefix), RTNORM);
    EXPECT_EQ(tstring(prefix.resval.rstring),
              binFolder + _T("\\support\\;") + binFolder + _T("\\;"));
    free(prefix.resval.rstring);
    // ACADPREFIX is read-only, so acedSetVar refuses it.
    EXPECT_EQ(acedSetVar(_T("ACADPREFIX"), &prefix), RTERROR); // read-only

    const char* source = getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const tstring tests = ov::os::windowsPath(std::string(source) + "/platform/host/ed/tests");
    // The key is under HKEY_CURRENT_USER for the current release; the host reads the ACAD value of
    // its unnamed profile as the support path.
    const TCHAR* key = _T("Software\\Autodesk\\AutoCAD\\R") OV_TEST_RELEASE_TEXT
                       _T(
        ".0\\Profiles\\<<Unnamed Profile>>\\General");
    HKEY profile = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &profile,
                             nullptr),
              ERROR_SUCCESS);
    // Entries are split at ";" with the spaces around them trimmed; the folder that does not exist
    // stays in ACADPREFIX.
    const tstring path = _T("X:\\nowhere ; ") + tests;
    ASSERT_EQ(RegSetValueEx(profile, _T("ACAD"), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(path.c_str()),
                            DWORD((path.size() + 1) * sizeof(TCHAR))),
              ERROR_SUCCESS);
    // With the profile's path in force, the default support folder is no longer searched, so
    // acad.lin is not found.
    EXPECT_EQ(acedFindFile(_T("acad.lin"), found, 1024), RTERROR);
    ASSERT_EQ(acedFindFile(_T("test_ed.cpp"), found, 1024), RTNORM);
    EXPECT_EQ(ov::os::nativePath(found),
              std::string(source) + "/platform/host/ed/tests/test_ed.cpp");
    ASSERT_EQ(acedGetVar(_T("ACADPREFIX"), &prefix), RTNORM);
    EXPECT_EQ(tstring(prefix.resval.rstring), _T("X:\\nowhere\\;") + tests + _T("\\;"));
    free(prefix.resval.rstring);
    // Only the value is deleted afterwards; the key stays.
    RegDeleteValue(profile, _T("ACAD"));
    RegCloseKey(profile);
}

namespace {
// ASSERT_NE only leaves this helper, not the calling test. Binary mode keeps each "\n" as written.
void writeFile(const char* name, const char* text) {
    FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

// Reads a symbol from the shared interpreter and prints it as Lisp text.
std::string lispValue(const TCHAR* symbol) {
    return ov::os::toDisk(
        hostlisp::toText(hostlisp::currentInterpreter().symbolValue(symbol), true));
}
} // namespace

TEST_F(Commands, CommandLoopRunsCommandsLispAndScripts) {
    hostlisp::resetDocuments();
    // Script lines that start with ";", even after leading spaces, are comments. "twoints 5" then
    // "6" answers both prompts, and an expression may run over two lines.
    writeFile("steps.scr",
              "; a comment line\ntwoints 5\n6\n  ;another\n(setq b\n  \"two words\")\n");
    // Typed input: a space ends an answer like Enter, so "twoints 1 2" answers both prompts; a
    // Lisp expression prints its value, and "!a" prints a's value.
    hosted::feedInput(_T("twoints 1 2\n(setq a (+ 1 2))\n!a\n\nnames\n")
                      _T("script steps\nnames\n(princ \"x y\")\n(car 1)\n(setq after 1)\n"));
    EXPECT_EQ(hosted::runCommands(), RTERROR); // the Lisp error, after which the loop went on
    // The empty line added nothing to seen; the script's twoints ran between the two NAMES.
    EXPECT_EQ(seen, "5100:1,5100:2;NAMES;5100:5,5100:6;NAMES;");
    EXPECT_EQ(lispValue(_T("b")), "\"two words\"");
    EXPECT_EQ(lispValue(_T("after")), "1");                     // an error does not end the loop
    EXPECT_NE(printed.find("3\n3\n"), std::string::npos);       // (setq a ...) and !a
    // princ writes "x y", then the prompt echoes the returned value "x y" quoted.
    EXPECT_NE(printed.find("x y\"x y\"\n"), std::string::npos); // printed, then the value
    EXPECT_NE(printed.find("; error: bad argument type: consp: 1\n"), std::string::npos);
    EXPECT_EQ(printed.find("Unknown command"), std::string::npos) << printed; // comment lines
    hostlisp::resetDocuments();
}

TEST_F(Commands, AScriptStartedFromAScriptTakesItsPlace) {
    hostlisp::resetDocuments();
    // The first script starts the second; the twoints line after it never runs, and afterwards the
    // typed input goes on with names.
    writeFile("first.scr", "(setq order (list order 'first))\nscript second\ntwoints 1 2\n");
    writeFile("second.scr", "(setq order (list order 'second))\n");
    hosted::feedInput(_T("script first\nnames\n"));
    EXPECT_EQ(hosted::runCommands(), RTNORM);
    // Each setq wraps the earlier value: nil, then (nil FIRST), then ((nil FIRST) SECOND).
    EXPECT_EQ(lispValue(_T("order")), "((nil FIRST) SECOND)");
    EXPECT_EQ(seen, "NAMES;"); // the rest of the replaced script never ran
    hostlisp::resetDocuments();
}

TEST_F(Commands, QueuedExpressionsRunInOrderAtTheCommandPrompt) {
    hostlisp::resetDocuments();
    writeFile("queued.scr", "(setq order (list order 'script))\n");
    // Queued expressions run at the command prompt in the order queued; the script the first one
    // starts runs before the second expression.
    EXPECT_EQ(ads_queueexpr(_T("(command \"_.script\" \"queued\")")), RTNORM);
    EXPECT_EQ(ads_queueexpr(_T("(setq order (list order 'second))")), RTNORM);
    // A null expression is refused.
    EXPECT_EQ(ads_queueexpr(nullptr), RTERROR);
    EXPECT_EQ(hosted::runCommands(), RTNORM);
    EXPECT_EQ(lispValue(_T("order")), "((nil SCRIPT) SECOND)");
    // A script that cannot be found, and an unbalanced expression at the end of the input.
    hosted::feedInput(_T("script nosuch\n(setq broken (+ 1 2)\n"));
    // The missing script cancels its command; ".scr" is added to the name in the message. The
    // unbalanced last expression is reported as malformed and never set.
    EXPECT_EQ(hosted::runCommands(), RTCAN); // the script command was cancelled first
    EXPECT_NE(printed.find("Cannot open script file \"nosuch.scr\".\n"), std::string::npos);
    EXPECT_NE(printed.find("; error: malformed list on input\n"), std::string::npos);
    EXPECT_EQ(lispValue(_T("broken")), "nil");
    hostlisp::resetDocuments();
}

TEST_F(Commands, ViewportList) {
    resbuf* list = nullptr;
    ASSERT_EQ(acedVports(&list), RTNORM);
    ASSERT_NE(list, nullptr);
    // With TILEMODE at its default, the list is a viewport number (2) followed by its lower-left
    // corner (x 0) and upper-right corner (y 1).
    EXPECT_EQ(list->restype, RTSHORT);
    EXPECT_EQ(list->resval.rint, 2);
    ASSERT_NE(list->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->restype, RTPOINT);
    EXPECT_EQ(list->rbnext->resval.rpoint[0], 0.0);
    ASSERT_NE(list->rbnext->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->rbnext->resval.rpoint[1], 1.0);
    EXPECT_EQ(list->rbnext->rbnext->rbnext, nullptr);
    acutRelRb(list);
    resbuf layout{};
    layout.restype = RTSHORT;
    layout.resval.rint = 0;
    // With TILEMODE 0 the viewport number is 1; TearDown restores the variable.
    ASSERT_EQ(acedSetVar(_T("TILEMODE"), &layout), RTNORM);
    ASSERT_EQ(acedVports(&list), RTNORM);
    EXPECT_EQ(list->resval.rint, 1);
    acutRelRb(list);
    // A null result pointer is refused.
    EXPECT_EQ(acedVports(nullptr), RTERROR);
}

TEST_F(Commands, PromptsTakeLispAnswersAndCmdechoHidesProgramAnswers) {
    hostlisp::resetDocuments();
    hostlisp::currentInterpreter().evaluate(_T("(setq pt '(4 5 6) word \"Yes\")"));
    // Each prompt takes the next answer; an expression may span lines, "!name" answers with a
    // symbol's value, and an expression's value answers the prompt.
    hosted::feedInput(_T("(+ 2\n 3) !pt (list 1 2) (car 1) 7 !word (strcat \"a b\") !nothing\n"));
    int i = 0;
    ads_point p;
    TCHAR text[133];
    ASSERT_EQ(acedGetInt(nullptr, &i), RTNORM);
    EXPECT_EQ(i, 5);
    // !pt gives 4,5,6; the next answer, (list 1 2), gives a 2D point.
    ASSERT_EQ(acedGetPoint(nullptr, nullptr, p), RTNORM);
    EXPECT_EQ(p[2], 6.0);
    ASSERT_EQ(acedGetPoint(nullptr, nullptr, p), RTNORM);
    EXPECT_EQ(p[1], 2.0);
    // (car 1) fails; the error is printed and the prompt takes the next answer, 7.
    ASSERT_EQ(acedGetInt(nullptr, &i), RTNORM); // after the error, asked again
    EXPECT_EQ(i, 7);
    acedInitGet(0, _T("Yes No"));
    // !word answers the keyword prompt with "Yes".
    ASSERT_EQ(acedGetKword(nullptr, text), RTNORM);
    EXPECT_STREQ(text, _T("Yes"));
    ASSERT_EQ(acedGetString(0, nullptr, text), RTNORM); // a command's text prompt too
    EXPECT_STREQ(text, _T("a b"));
    hosted::clearInput();
    hosted::feedInput(_T("(strcat \"a\" \"b\")\n"));
    // getstring called from Lisp takes the typed text literally; it is not evaluated.
    hostlisp::Interpreter::Result typed =
        hostlisp::currentInterpreter().evaluate(_T("(getstring t)"));
    ASSERT_TRUE(typed.ok);
    EXPECT_EQ(hostlisp::toText(typed.value, true), _T("\"(strcat \\\"a\\\" \\\"b\\\")\""));
    hosted::clearInput();
    hosted::feedInput(_T("!nothing\n"));
    // A nil answer counts as Enter, so the prompt returns RTNONE.
    EXPECT_EQ(acedGetInt(nullptr, &i), RTNONE); // nil is Enter
    EXPECT_NE(printed.find("; error: bad argument type: consp: 1\n"), std::string::npos);

    printed.clear();
    resbuf echo{};
    echo.restype = RTSHORT;
    echo.resval.rint = 0;
    // With CMDECHO 0, answers given by a program are not echoed; with 1 each prompt is printed
    // with its answer.
    ASSERT_EQ(acedSetVar(_T("CMDECHO"), &echo), RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, _T("twoints"), RTSHORT, 1, RTSHORT, 2, RTNONE), RTNORM);
    EXPECT_EQ(printed, "");
    echo.resval.rint = 1;
    acedSetVar(_T("CMDECHO"), &echo);
    ASSERT_EQ(acedCommand(RTSTR, _T("twoints"), RTSHORT, 1, RTSHORT, 2, RTNONE), RTNORM);
    EXPECT_EQ(printed, "A: 1\nB: 2\n");
    hostlisp::resetDocuments();
}

TEST_F(Commands, CommandsOfAReleasedModuleGoWithIt) {
    const char* bin = getenv("OV_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // The module path lets arxload find ovtested.arx by its bare name in the bin folder.
    ovrx_setModulePath(ov::os::fromDisk(bin).c_str());
    // Lisp loads it by its bare name, from the product's bin directory.
    hostlisp::Interpreter& in = hostlisp::currentInterpreter();
    hostlisp::Interpreter::Result r = in.evaluate(_T("(arxload \"ovtested.arx\")"));
    ASSERT_TRUE(r.ok) << ov::os::toDisk(r.error);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value, true)), "\"ovtested.arx\"");
    EXPECT_EQ(hosted::runCommand(_T("modcmd")), RTNORM);
    EXPECT_EQ(printed, "module command ran\n");
    // (arx) lists it by its file name, as scripts test before loading.
    const TCHAR* listed = _T("(car (member \"ovtested.arx\" (arx)))");
    r = in.evaluate(listed);
    ASSERT_TRUE(r.ok) << ov::os::toDisk(r.error);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value, true)), "\"ovtested.arx\"");
    // Unloading removes the module's commands, so MODCMD is unknown afterwards, but TEST_GROUP's
    // commands stay.
    ASSERT_TRUE(acrxUnloadModule(_T("ovtested.arx")));
    r = in.evaluate(listed);
    ASSERT_TRUE(r.ok) << ov::os::toDisk(r.error);
    EXPECT_EQ(r.value, nullptr);
    EXPECT_EQ(acedRegCmds()->lookupGlobalCmd(_T("MODCMD")), nullptr);
    EXPECT_EQ(hosted::runCommand(_T("modcmd")), RTERROR);
    EXPECT_NE(acedRegCmds()->lookupGlobalCmd(_T("NAMES")), nullptr); // others stay
    // With an on-failure argument, a failed arxload returns that argument; without one it is a
    // Lisp error.
    r = in.evaluate(_T("(arxload \"missing.arx\" 'failed)"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value, true)), "FAILED");
    r = in.evaluate(_T("(arxload \"missing.arx\")"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ov::os::toDisk(r.error), "ARXLOAD failed: \"missing.arx\"");
    hostlisp::resetDocuments();
    ovrx_setModulePath(nullptr);
}

TEST_F(Commands, LispPromptFunctions) {
    hostlisp::resetDocuments();
    // Trace: getint 7; getreal 2.5; getdist from 0,0 to 3,4 gives 5.0; getangle 90 degrees gives
    // 1.5708 radians; getpoint 1,2 gets z 0; getcorner 5,6; "y" matches keyword Yes; getstring t
    // takes the whole line; an empty line makes getint nil; "u" matches Undo, with initget 1
    // forbidding Enter.
    hosted::feedInput(_T("7 2.5 3,4 90 1,2 5,6 y\nhello world\n\nu\n"));
    hostlisp::Interpreter& in = hostlisp::currentInterpreter();
    hostlisp::Interpreter::Result r = in.evaluate(
        _T("(list (getint \"N: \") (getreal) (getdist '(0 0)) (getangle) (getpoint) ")
        _T("(getcorner '(0 0) \"Other: \") (progn (initget \"Yes No\") (getkword)) (getstring t) ")
        _T("(getint) (progn (initget 1 \"Undo\") (getpoint \"P: \")))"));
    ASSERT_TRUE(r.ok) << ov::os::toDisk(r.error);
    EXPECT_EQ(
        ov::os::toDisk(hostlisp::toText(r.value, true)),
        "(7 2.5 5.0 1.5708 (1.0 2.0 0.0) (5.0 6.0 0.0) \"Yes\" \"hello world\" nil \"Undo\")");
    // Each prompt is printed followed by its answer.
    EXPECT_NE(printed.find("N: 7\n"), std::string::npos);
    EXPECT_NE(printed.find("Other: 5,6\n"), std::string::npos);
    // With no input left, a prompt is cancelled and the Lisp call fails.
    r = in.evaluate(_T("(getint)"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ov::os::toDisk(r.error), "Function cancelled");
    // getcorner needs its base point, and getint's prompt must be a string.
    r = in.evaluate(_T("(getcorner)"));
    EXPECT_EQ(ov::os::toDisk(r.error), "too few arguments");
    r = in.evaluate(_T("(getint 5)"));
    EXPECT_EQ(ov::os::toDisk(r.error), "bad argument type: stringp: 5");
    hostlisp::resetDocuments();
}
