/* The "Core" extension module called from BASIC: every routine with its arguments, the
 * results every routine sets, refused routine numbers and a refused registration. */
#include <functional>
#include <vector>

#include "bsc_test_util.h"
#include "cfg_settings.h"
#include "ov_cadsettings.h"
#include "ov_cadwindow.h"
#include "ov_cfg.h"
#include "ov_core.h"
#include "ov_diag.h"
#include "ov_env.h"
#include "ov_ini.h"
#include "ov_msg.h"
#include "ov_sys.h"

using bsctest::BridgeTest;
using bsctest::t;
using bsctest::writeBytes;

namespace {

using tstring = std::basic_string<TCHAR>;

/* Records the cases use: points a, b, o, px, py, px2, q1, q2, cyl and vectors u, v, t, m,
 * z, with r, w and h the outputs. xyz() writes a record's members. */
const char* const kPrelude = R"(
Function xyz(x As Double, y As Double, z As Double) As String
    xyz = CStr(x) & "," & CStr(y) & "," & CStr(z)
End Function

Sub Main
    Dim a As Ov_Point, b As Ov_Point, o As Ov_Point, px As Ov_Point, py As Ov_Point
    Dim px2 As Ov_Point, q1 As Ov_Point, q2 As Ov_Point, q3 As Ov_Point, cyl As Ov_Point
    Dim r As Ov_Point
    Dim u As Ov_Vector, v As Ov_Vector, t As Ov_Vector, m As Ov_Vector, z As Ov_Vector
    Dim w As Ov_Vector, h As Ov_Vector
    Dim s As String, n As Integer, k As Integer, d As Double
    Dim arr() As String
    a.x = 1: a.y = 2: a.z = 3
    b.x = 4: b.y = 6: b.z = 3
    px.x = 1: py.y = 1: px2.x = 2
    q1.x = 1: q1.y = -1: q2.x = 1: q2.y = 1
    q3.x = 1: q3.y = 1: q3.z = 0.00006
    cyl.x = 1: cyl.y = 0.2
    u.x = 1: v.y = 1: z.z = 1
    t.x = 1: t.y = 2: t.z = 3
    m.x = 3: m.y = 4
)";

// One Core routine check. Its result expression is stored in the script buffer under "R" plus the
// routine number, then read back after the run.
struct Case {
    int routine;
    const char* code;     /* statements, then the expression whose text is checked */
    const char* result;   /* a String expression */
    // Either a literal expected here, or left empty when the value depends on the environment.
    std::string expected; /* "" when `expect` computes it */
    // When set, this is called in the test process after the run, and its answer is used instead
    // of expected.
    std::function<tstring()> expect;
};

// Mirrors the script's "CStr(n) & "|" & s" for directory routines. It prefixes the routine's
// success answer 1 to the path that f returns into a zeroed 512-char buffer.
tstring dir(TCHAR* (*f)(TCHAR*)) {
    TCHAR path[512] = {};
    return _T("1|") + tstring(f(path));
}

// Same as dir for routines that also take a file name, always "f.txt", the name the script passes
// too.
tstring name(TCHAR* (*f)(TCHAR*, const TCHAR*)) {
    TCHAR path[512] = {};
    return _T("1|") + tstring(f(path, _T("f.txt")));
}

} // namespace

TEST_F(BridgeTest, EveryCoreRoutineAnswersFromBasic) {
    // Two groups let case 81 list ALPHA then BETA. Case 87 reloads this file.
    writeBytes("core_groups.ini", "[ALPHA]\nk=1\n[BETA]\nk=2\n");
    // Case 84 loads this file: the load answers 1, the first unload of "core_resident" answers 1
    // and the second answers 0, giving "110".
    writeBytes("core_resident.ebs",
               "Function coreResident() As Integer\ncoreResident = 7\nEnd Function\n");
    // Read by case 86. The unset name CORE_UNSET answers 0, giving "1session value0".
    ov_Env_setSes(_T("CORETEST"), _T("session value"));
    ov_StrList* list = ov_StrList_create(_T("x"), _T("y"), nullptr);
    // Stored before the script runs so case 62 can read it back into arr. There n is 1 and the put
    // under L2 answers 0, giving "10xy".
    ASSERT_EQ(ov_ScriptBuffer_putStrList(list, _T("L")), 1);
    // Cases run in this order inside one Main, so a case may reuse a variable an earlier case left
    // behind.
    const std::vector<Case> cases = {
        {1, "ov_Vector_set w, 1, 2, 3", "xyz(w.x, w.y, w.z)", "1,2,3", {}},
        {2, "ov_Vector_set w, 1, 2, 3: ov_Vector_setX w, 5", "xyz(w.x, w.y, w.z)", "5,2,3", {}},
        {3, "ov_Vector_set w, 1, 2, 3: ov_Vector_setY w, 5", "xyz(w.x, w.y, w.z)", "1,5,3", {}},
        {4, "ov_Vector_set w, 1, 2, 3: ov_Vector_setZ w, 5", "xyz(w.x, w.y, w.z)", "1,2,5", {}},
        {5, "", "xyz(ov_Vector_getX(t), ov_Vector_getY(t), ov_Vector_getZ(t))", "1,2,3", {}},
        {8, "", "CStr(ov_Vector_equal(u, u)) & CStr(ov_Vector_equal(u, v))", "10", {}},
        {9,
         "ov_Vector_set w, 3e200, 4e200, 0",
         "CStr(ov_Vector_magnitude(m)) & \"|\" & CStr(ov_Vector_magnitude(w) / 1e200)",
         "5|5",
         {}},
        /* terms of any size count: (1e300 1e-300 0).(0 1e300 0) is 1, so not orthogonal */
        {10,
         "ov_Vector_set w, 1e300, 1e-300, 0: ov_Vector_set h, 0, 1e300, 0",
         "CStr(ov_Vector_dotProduct(t, t)) & CStr(ov_Vector_dotProduct(t, m, u)) & \"|\" & "
         "CStr(ov_Vector_dotProduct(w, h)) & CStr(ov_Vector_orthogonal(w, h))",
         "1411|10",
         {}},
        {11, "ov_Vector_set w, 0, 0, 2: ov_Vector_normalize w", "xyz(w.x, w.y, w.z)", "0,0,1", {}},
        {12,
         "ov_Vector_copyNormalize w, m: d = w.x: ov_Vector_set w, 3e200, 4e200, 0: "
         "ov_Vector_copyNormalize w, w",
         "CStr(d) & \"|\" & xyz(w.x, w.y, w.z)",
         ".6|.6,.8,0",
         {}},
        {13, "ov_Vector_copy w, t", "xyz(w.x, w.y, w.z)", "1,2,3", {}},
        {14, "", "CStr(ov_Vector_orthogonal(u, v)) & CStr(ov_Vector_orthogonal(u, t))", "10", {}},
        {15, "", "CStr(ov_Vector_parallel(u, u)) & CStr(ov_Vector_parallel(u, v))", "10", {}},
        {16, "ov_Vector_crossProduct w, u, v", "xyz(w.x, w.y, w.z)", "0,0,1", {}},
        {17, "ov_Vector_scale w, t, 2", "xyz(w.x, w.y, w.z)", "2,4,6", {}},
        {18, "ov_Vector_add w, u, v", "xyz(w.x, w.y, w.z)", "1,1,0", {}},
        {19, "ov_Vector_subtract w, u, t", "xyz(w.x, w.y, w.z)", "0,2,3", {}},
        {20, "ov_Vector_computeNormal w, a, b", "xyz(w.x, w.y, w.z)", ".6,.8,0", {}},
        {21, "ov_Vector_computeVector w, a, b", "xyz(w.x, w.y, w.z)", "3,4,0", {}},
        {22,
         "n = ov_Vector_computeOrthonorm(w, o, px2, py)",
         "CStr(n) & xyz(w.x, w.y, w.z) & CStr(ov_Vector_computeOrthonorm(w, o, px, px2))",
         "10,0,10",
         {}},
        {23,
         "n = ov_Vector_computeOrthovec(w, o, px2, py)",
         "CStr(n) & xyz(w.x, w.y, w.z)",
         "10,0,2",
         {}},
        {24, "ov_Vector_negate w, t", "xyz(w.x, w.y, w.z)", "-1,-2,-3", {}},
        {25, "ov_Point_translateByVector r, a, u, 2", "xyz(r.x, r.y, r.z)", "3,2,3", {}},
        {26, "ov_Point_set r, 1, 2, 3", "xyz(r.x, r.y, r.z)", "1,2,3", {}},
        {27,
         "ov_Point_set r, 1, 2, 3: ov_Point_setX r, 5: ov_Point_setY r, 6: ov_Point_setZ r, 7",
         "xyz(r.x, r.y, r.z)",
         "5,6,7",
         {}},
        {30, "", "xyz(ov_Point_getX(a), ov_Point_getY(a), ov_Point_getZ(a))", "1,2,3", {}},
        {33, "", "CStr(ov_Point_equal(a, a)) & CStr(ov_Point_equal(a, b))", "10", {}},
        {34, "ov_Point_copy r, b", "xyz(r.x, r.y, r.z)", "4,6,3", {}},
        {35, "", "CStr(ov_Point_distance(a, b))", "5", {}},
        {36,
         "",
         "CStr(ov_Point_colinear(o, px, px2)) & CStr(ov_Point_colinear(o, px, py))",
         "10",
         {}},
        {37, "ov_Point_add r, a, b", "xyz(r.x, r.y, r.z)", "5,8,6", {}},
        {38, "ov_Point_subtract r, a, b", "xyz(r.x, r.y, r.z)", "3,4,0", {}},
        {39, "ov_Point_midpoint r, a, b", "xyz(r.x, r.y, r.z)", "2.5,4,3", {}},
        {40,
         "",
         "CStr(ov_Point_between(px, o, px2, 0)) & CStr(ov_Point_between(px2, o, px, 0))",
         "10",
         {}},
        {41, "ov_Point_translateByAngle r, o, 0, 2", "xyz(r.x, r.y, r.z)", "2,0,0", {}},
        // Five arguments: the tolerance 0.00001 misses lines 0.00002 apart; a sixth widens it.
        {42,
         "n = ov_Point_intersectPoint(r, o, px2, q1, q2)",
         "CStr(n) & xyz(r.x, r.y, r.z) & CStr(ov_Point_intersectPoint(r, o, px2, q1, q3)) & "
         "CStr(ov_Point_intersectPoint(r, o, px2, q1, q3, 0.001))",
         "11,0,001",
         {}},
        {43,
         "",
         "ov_DlgIntrn_getFld(\"Spec\") & \"|\" & ov_DlgIntrn_getFld(\"other\")",
         "B2B|",
         {}},
        {47,
         "",
         "CStr(Int(ov_Cnv_rtod(3.14159265358979) + 0.5)) & CStr(Int(ov_Cnv_dtor(180) * 1000))",
         "1803141",
         {}},
        {49, "", "ov_Msg(\"Hello\", \"TOOL\", 1)", "Hello", {}},
        {50,
         "n = ov_ScriptBuffer_putString(\"abc\", \"S\") + ov_ScriptBuffer_getString(s, \"S\")",
         "CStr(n) & s",
         "2abc",
         {}},
        {52,
         "n = ov_ScriptBuffer_putInteger(42, \"I\") + ov_ScriptBuffer_getInteger(k, \"I\")",
         "CStr(n) & \"|\" & CStr(k)",
         "2|42",
         {}},
        {54,
         "n = ov_ScriptBuffer_putReal(2.5, \"R\") + ov_ScriptBuffer_getReal(d, \"R\")",
         "CStr(n) & \"|\" & CStr(d)",
         "2|2.5",
         {}},
        {56,
         "n = ov_ScriptBuffer_putPoint(a, \"P\") + ov_ScriptBuffer_putMPoint(b, \"M\") + "
         "ov_ScriptBuffer_putDPoint(o, \"D\") + ov_ScriptBuffer_getPoint(r, \"M\")",
         "CStr(n) & \"|\" & xyz(r.x, r.y, r.z)",
         "4|4,6,3",
         {}},
        {60,
         "n = ov_ScriptBuffer_putVector(t, \"V\") + ov_ScriptBuffer_getVector(w, \"V\")",
         "CStr(n) & \"|\" & xyz(w.x, w.y, w.z)",
         "2|1,2,3",
         {}},
        {62,
         "n = ov_ScriptBuffer_getStrList(arr, \"L\")",
         "CStr(n) & CStr(ov_ScriptBuffer_putStrList(arr, \"L2\")) & arr(0) & arr(1)",
         "10xy",
         {}},
        {64, "", "\"[\" & ov_App_getHelpFile(\"NOSUCHKEY\") & \"]\"", "[]", {}},
        {65, "n = ov_Sys_getTempDir(s, 1)", "CStr(n) & \"|\" & s", "",
         [] {
             TCHAR p[512] = {};
             // The value is computed the way the script does it, with the same flag, so it matches
             // whatever temporary folder this host has.
             return _T("1|") + tstring(ov_Sys_getTempDir(p, 1));
         }},
        {66, "n = ov_Sys_getTempName(s, \"f.txt\", 1)", "CStr(n) & \"|\" & s", "",
         [] {
             TCHAR p[512] = {};
             // Built the same way as case 66 in the script, with the same flag and file name.
             return _T("1|") + tstring(ov_Sys_getTempName(p, _T("f.txt"), 1));
         }},
        {67, "n = ov_Sys_getCfgDir(s)", "CStr(n) & \"|\" & s", "",
         [] { return dir(ov_Sys_getCfgDir); }},
        {68, "n = ov_Sys_getCfgName(s, \"f.txt\")", "CStr(n) & \"|\" & s", "",
         [] { return name(ov_Sys_getCfgName); }},
        {69, "n = ov_Sys_getNetDir(s)", "CStr(n) & \"|\" & s", "",
         [] { return dir(ov_Sys_getNetDir); }},
        {70, "n = ov_Sys_getNetName(s, \"f.txt\")", "CStr(n) & \"|\" & s", "",
         [] { return name(ov_Sys_getNetName); }},
        {71, "n = ov_Sys_getLocalDir(s)", "CStr(n) & \"|\" & s", "",
         [] { return dir(ov_Sys_getLocalDir); }},
        {72, "n = ov_Sys_getLocalName(s, \"f.txt\")", "CStr(n) & \"|\" & s", "",
         [] { return name(ov_Sys_getLocalName); }},
        {73, "n = ov_Sys_getSpecDir(s, \"f.txt\")", "CStr(n) & \"|\" & s", "",
         [] { return name(ov_Sys_getSpecDir); }},
        {74, "n = ov_Sys_getSpecName(s, \"sub\", \"f.txt\")", "CStr(n) & \"|\" & s", "",
         [] {
             TCHAR p[512] = {};
             // Uses both the sub-folder and the file name, like the script's call.
             return _T("1|") + tstring(ov_Sys_getSpecName(p, _T("sub"), _T("f.txt")));
         }},
        {75, "n = ov_Sys_getBinDir(s)", "CStr(n) & \"|\" & s", "",
         [] { return dir(ov_Sys_getBinDir); }},
        {76, "n = ov_Sys_getBinName(s, \"f.txt\")", "CStr(n) & \"|\" & s", "",
         [] { return name(ov_Sys_getBinName); }},
        {77, "n = ov_Sys_getVersionBinName(s, \"f.txt\", 1)", "CStr(n) & \"|\" & s", "",
         [] {
             TCHAR p[512] = {};
             // The buffer is read, not the return value. This differs from the dir and name
             // helpers.
             ov_Sys_getVersionBinName(p, _T("f.txt"), 1);
             return _T("1|") + tstring(p);
         }},
        {79,
         "",
         "CStr(ov_Vector_isHorizontal(u)) & CStr(ov_Vector_isVertical(u)) & "
         "CStr(ov_Vector_isVertical(z))",
         "101",
         {}},
        {81,
         "n = ov_Ini_findAllGroups(arr, \"core_groups.ini\")",
         "CStr(n) & arr(0) & arr(1) & CStr(ov_Ini_findAllGroups(arr, \"core_none.ini\"))",
         "1ALPHABETA0",
         {}},
        {82, "", "CStr(ov_Sys_isIsometricsSystemLoaded())", "",
         [] { return t(std::to_string(ov_Sys_isIsometricsSystemLoaded())); }},
        {83,
         "",
         "CStr(ov_Point_inCylinder(cyl, o, px2, 0.5)) & CStr(ov_Point_inCylinder(b, o, px2, 0.5))",
         "10",
         {}},
        {84,
         "n = ov_Basic_loadScript(\"core_resident.ebs\")",
         "CStr(n) & CStr(ov_Basic_unloadScript(\"core_resident\")) & "
         "CStr(ov_Basic_unloadScript(\"core_resident\"))",
         "110",
         {}},
        {86,
         "n = ov_Env_getSes(s, \"CORETEST\")",
         "CStr(n) & s & CStr(ov_Env_getSes(s, \"CORE_UNSET\"))",
         "1session value0",
         {}},
        {87, "", "CStr(ov_Ini_reload(\"core_groups.ini\"))", "1", {}},
        {88, "", "ov_MsgDBCols(\"Name\", 1)", "",
         [] { return tstring(ov_MsgDBCols(_T("Name"), 1)); }},
        {89, "n = ov_Sys_getACADVersion(s)", "CStr(n) & \"|\" & s", "",
         [] {
             TCHAR v[256] = {};
             // The expected value is the count answer, then "|", then the text from the same
             // source queried directly.
             const int n = ov_CAD_getVersion(v, 256);
             return t(std::to_string(n)) + _T("|") + v;
         }},
        {78, "ov_Basic_setUserReturnStatus 7", "\"set\"", "set", {}},
    };
    // The prelude opens Main and declares the records. Each case then adds its statements and a
    // putString of its result. For case 1 that is "ov_Vector_set w, 1, 2, 3" followed by
    // "ov_ScriptBuffer_putString xyz(w.x, w.y, w.z), "R1"". An empty code gives a blank line.
    std::string script = kPrelude;
    for (const Case& c : cases)
        script += std::string("    ") + c.code + "\n    ov_ScriptBuffer_putString " + c.result +
                  ", \"R" + std::to_string(c.routine) + "\"\n";
    // Closes the Sub Main that the prelude opened.
    script += "End Sub\n";
    // Reuses an engine that is already open. Otherwise the comma operator initializes the engine
    // first and then passes ov_BasicHInst. On failure the whole generated script is printed.
    ASSERT_EQ(ov_Basic_executeScriptString(ov_Basic_getHandle() ? ov_Basic_getHandle()
                                                                : (ov_Basic_init(), ov_BasicHInst),
                                           t(script).c_str(), _T("main")),
              1)
        << script;
    for (const Case& c : cases) {
        // One extra slot and zero fill keep the text terminated even at full buffer size.
        TCHAR got[OV_SCRIPTBUFFER_TEXT_SIZE + 1] = {};
        ov_ScriptBuffer_getString(got, t("R" + std::to_string(c.routine)).c_str());
        const tstring expected = c.expect ? c.expect() : t(c.expected);
        EXPECT_EQ(tstring(got), expected) << "routine " << c.routine;
    }
    // Value 7 was set by case 78, the last statement of the script.
    EXPECT_EQ(ov_Basic_getUserReturnStatus(), 7);
}

// Routine numbers outside the module run nothing and are logged; a block without arguments
// reads nothing.
TEST_F(BridgeTest, CoreDispatcherRefusesRoutineNumbersOutOfRange) {
    // Saves the output, level and condition so they can be restored before the log is read. This
    // keeps later tests unaffected.
    const int output = ov_Diag_getOutput(nullptr);
    const short level = ov_Diag_setLevel(1);
    const unsigned condition = ov_Diag_setCondition(OV_DIAG_BASIC);
    // Diagnostics go to core_dispatch.log for the three calls below.
    ASSERT_EQ(ov_Diag_setOutput(2, _T("core_dispatch.log")), 1);
    ov_Core_dispatch(0, 0, 0, nullptr);
    // One past the last routine number. The log shows it as 90.
    ov_Core_dispatch(0, OV_CORE_ROUTINE_COUNT + 1, 0, nullptr);
    // Routine 37 is in range, so the call must produce no refusal message even though the block is
    // null.
    ov_Core_dispatch(0, 37, 3, nullptr);
    ov_Diag_setOutput(output, nullptr);
    ov_Diag_setLevel(level);
    ov_Diag_setCondition(condition);
    const std::string log = bsctest::readBytes("core_dispatch.log");
    EXPECT_NE(log.find("No Core routine number 0."), std::string::npos) << log;
    EXPECT_NE(log.find("No Core routine number 90."), std::string::npos) << log;
    EXPECT_EQ(log.find("No Core routine number 37."), std::string::npos) << log;
}

TEST_F(BridgeTest, RefusedCoreRegistrationIsPrintedOnceAndPlainScriptsStillRun) {
    // Arranges a refusal before init, so init's registration of the Core extensions fails.
    OV_NPB22_failNext(144, 1);
    testing::internal::CaptureStdout();
    // init still answers 1 even though the registration failed.
    ASSERT_EQ(ov_Basic_init(), 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string error = "ERROR  Unable to register Orvane application extensions.";
    EXPECT_NE(printed.find(error), std::string::npos) << printed;
    // The first and last positions match only when the error text appears exactly once.
    EXPECT_EQ(printed.find(error), printed.rfind(error)) << printed;
    // A script that calls a Core routine answers 0 once the extensions are gone.
    EXPECT_EQ(
        ov_Basic_executeScriptString(
            ov_BasicHInst, _T("Sub Main\nov_Basic_setUserReturnStatus 5\nEnd Sub\n"), _T("main")),
        0);
    // A script using no extension routine still runs and answers 1.
    EXPECT_EQ(
        ov_Basic_executeScriptString(ov_BasicHInst, _T("Sub Main\nx = 1\nEnd Sub\n"), _T("main")),
        1);
}
