/* Tests of the argument readers: missing, optional and refused arguments and the cursor,
 * each reader's accepted kinds, bounded copies of long texts, handles and entity names, and
 * the readers of an invoked function's result. */
#include <gtest/gtest.h>

#include <string>

#include "cad_test_util.h"
#include "ed_api.h"
#include "ed_host.h"
#include "ov_mem.h"
#include "ov_rb.h"

using cadtest::narrow;

namespace {

/* The argument chain of the last call of the Lisp function "capture", copied. */
resbuf* captured = nullptr;

// Copies the chain from acedGetArgs so the test can read it after the call has returned; the copy
// ends up in the fixture's chain and is released there. The nil it returns to Lisp is the answer
// args expects.
int captureArguments() {
    captured = acutCopyRbList(acedGetArgs());
    acedRetNil();
    return RSRSLT;
}

// Each test gets a fresh document state and the Lisp function "capture". chain owns the copied
// arguments of the last args call. cursor is the position the readers advance through it. missing
// is written by every reader call.
struct Arguments : ::testing::Test {
    resbuf* chain = nullptr;
    resbuf* cursor = nullptr;
    int missing = -1;
    void SetUp() override {
        hostlisp::resetDocuments();
        hostlisp::setCurrentApplication(nullptr);
        // acedDefun binds "capture" to function code 1 and acedRegFunc attaches captureArguments
        // to that same code, so the two numbers must match.
        ASSERT_EQ(acedDefun(_T("capture"), 1), RTNORM);
        acedRegFunc(captureArguments, 1);
    }
    void TearDown() override {
        ov_ResBuf_release(chain);
        hostlisp::resetDocuments();
    }
    /* The argument chain the host passes for a Lisp call with these arguments. */
    void args(const std::string& lisp) {
        // Releases the previous chain so one test can call args several times. captured is cleared
        // so that a call which never reaches capture leaves chain null rather than the pointer
        // that was just released.
        ov_ResBuf_release(chain);
        captured = nullptr;
        EXPECT_EQ(cadtest::LispFixture::run("(capture " + lisp + ")"), "nil");
        // The cursor starts on the first argument's buffer.
        chain = cursor = captured;
    }
};

} // namespace

TEST_F(Arguments, MissingNilAndRefusedArgumentsAndTheCursor) {
    // Three arguments: nil, the integer 5 and the text "x".
    args("nil 5 \"x\"");
    short value = 9;
    // A nil for a required argument is refused and stays under the cursor.
    EXPECT_EQ(ov_Rb_getNextInt(&value, &cursor, &missing, 0), 0);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(cursor, chain);
    // Optional: accepted, still missing, stepped over.
    EXPECT_EQ(ov_Rb_getNextInt(&value, &cursor, &missing, 1), 1);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(ov_Rb_getNextInt(&value, &cursor, &missing, 0), 1);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(value, 5);
    // A text is no selection set: refused, the cursor stays.
    ads_name set;
    // Kept to show that a refused read leaves the cursor where it was.
    resbuf* before = cursor;
    EXPECT_EQ(ov_Rb_getNextSelSet(set, &cursor, &missing, 0), 0);
    EXPECT_EQ(cursor, before);
    TCHAR text[OV_RB_STRING_SIZE];
    // A size of 0 stands for the full OV_RB_STRING_SIZE buffer.
    EXPECT_EQ(ov_Rb_getNextString(text, 0, &cursor, &missing, 0), 1);
    EXPECT_EQ(narrow(text), "x");
    // The end of the arguments: missing, refused unless optional.
    EXPECT_EQ(ov_Rb_getNextReal(nullptr, &cursor, &missing, 0), 0);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(ov_Rb_getNextReal(nullptr, &cursor, &missing, 1), 1);
}

TEST_F(Arguments, ReadersTraceWhatTheyRefuse) {
    // Diagnostic messages go to standard output, which is captured until GetCapturedStdout. The
    // condition is switched off again afterwards.
    ov_Diag_setCondition(OV_DIAG_MSG);
    testing::internal::CaptureStdout();
    args("\"x\"");
    short value;
    // The first read takes "x" as a number and steps over it. The second then finds no argument,
    // which is what prints "Argument required".
    ov_Rb_getNextInt(&value, &cursor, &missing, 0); // a text is read as a number: accepted
    ov_Rb_getNextInt(&value, &cursor, &missing, 0);
    // A new chain with the text again, so the selection-set reader meets a wrong kind of argument
    // rather than the end of the chain.
    args("\"x\"");
    ads_name set;
    ov_Rb_getNextSelSet(set, &cursor, &missing, 0);
    std::string log = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    EXPECT_NE(log.find("Argument required in ov_Rb_getNextInt."), std::string::npos) << log;
    EXPECT_NE(log.find("Incorrect argument passed to ov_Rb_getNextSelSet."), std::string::npos);
}

// Each case is read three times from the same one-argument chain, rewinding the cursor between
// readers. For 70000 the short is 70000 - 65536 = 4464. For 1e12 the value is first held to
// 2147483647, and the low 16 bits of that are all ones, giving -1.
TEST_F(Arguments, NumbersByReader) {
    const struct {
        const char* lisp;
        short integer;
        int longValue;
        double real;
    } cases[] = {
        {"2.9", 2, 2, 2.9},
        {"-2.9", -2, -2, -2.9},
        {"\"12ab\"", 12, 12, 0.0},   // a distance text that is none reads as 0.0
        {"\"1'6\\\"\"", 1, 1, 18.0}, // a text of the drawing's units
        {"T", 1, 1, 1.0},
        {"70000", short(70000 - 65536), 70000, 70000.0}, // the low 16 bits
        {"-7", -7, -7, -7.0},
        {"1e12", short(-1), 2147483647, 1e12}, // held to the int range first
    };
    for (const auto& c : cases) {
        short integer = 0;
        int longValue = 0;
        double real = 0;
        args(c.lisp);
        EXPECT_EQ(ov_Rb_getNextInt(&integer, &cursor, &missing, 0), 1) << c.lisp;
        cursor = chain;
        EXPECT_EQ(ov_Rb_getNextLong(&longValue, &cursor, &missing, 0), 1) << c.lisp;
        cursor = chain;
        EXPECT_EQ(ov_Rb_getNextReal(&real, &cursor, &missing, 0), 1) << c.lisp;
        EXPECT_EQ(integer, c.integer) << c.lisp;
        EXPECT_EQ(longValue, c.longValue) << c.lisp;
        EXPECT_DOUBLE_EQ(real, c.real) << c.lisp;
    }
}

TEST_F(Arguments, PointsAsListsLooseNumbersAndTwoDimensions) {
    // ELEVATION is set only for these cases and the variables are reset afterwards, so the value
    // cannot reach other tests.
    hosted::resetSystemVariables();
    resbuf elevation{};
    elevation.restype = RTREAL;
    elevation.resval.rreal = 4.5;
    ASSERT_EQ(acedSetVar(_T("ELEVATION"), &elevation), RTNORM);
    // For '(1.5 2 3 4) the chain is RTLB, four numbers, RTLE. Three numbers are read, so the
    // fourth number and the closing bracket remain, and left is 2.
    const struct {
        const char* lisp;
        double x, y, z;
        int left; // buffers behind the cursor afterwards
    } cases[] = {
        {"'(1 2 3)", 1, 2, 3, 0},
        {"1 2 3", 1, 2, 3, 0},
        {"'(1.5 2 3 4)", 1.5, 2, 3, 2}, // brackets are stepped over
        {"'(1 2)", 1, 2, 4.5, 0},       // z from ELEVATION
    };
    for (const auto& c : cases) {
        args(c.lisp);
        double xyz[3];
        EXPECT_EQ(ov_Rb_getNextPoint(xyz, &cursor, &missing, 0), 1) << c.lisp;
        EXPECT_EQ(ov_Rb_length(cursor), c.left) << c.lisp;
        EXPECT_DOUBLE_EQ(xyz[0], c.x);
        EXPECT_DOUBLE_EQ(xyz[1], c.y);
        EXPECT_DOUBLE_EQ(xyz[2], c.z);
    }
    hosted::resetSystemVariables();
    // Two numbers and something that is no number: refused, the cursor back on the first.
    cadtest::Drawing drawing;
    ads_name line;
    drawing.addLine(line);
    args("1.0 2.0");
    ov_Rb_insEnd(&chain, RTENAME, line);
    double xyz[3] = {9, 9, 9};
    EXPECT_EQ(ov_Rb_getNextPoint(xyz, &cursor, &missing, 0), 0);
    EXPECT_EQ(cursor, chain);
    // The refused read zeroes the point even though it started as 9, 9, 9.
    EXPECT_DOUBLE_EQ(xyz[0], 0.0);
    // A text with commas is not read as a point.
    args("\"1,2,3\"");
    EXPECT_EQ(ov_Rb_getNextPoint(xyz, &cursor, &missing, 0), 0);
}

TEST_F(Arguments, TextCopiesAreBoundedByTheBuffer) {
    // The text is far longer than OV_RB_STRING_SIZE, so the fixed-buffer copy must be cut.
    const std::string longText(100000, 'q');
    args("\"" + longText + "\" \"abcdefgh\"");
    TCHAR text[OV_RB_STRING_SIZE];
    ASSERT_EQ(ov_Rb_getNextString(text, 0, &cursor, &missing, 0), 1);
    EXPECT_EQ(narrow(text), longText.substr(0, OV_RB_STRING_SIZE - 1));
    TCHAR small[6];
    // small holds 6 TCHARs. A size of 5 copies five characters and then the terminator.
    ASSERT_EQ(ov_Rb_getNextString(small, 5, &cursor, &missing, 0), 1);
    EXPECT_EQ(narrow(small), "abcde");

    // Rewinds to read the long text again, this time as an allocated copy.
    cursor = chain;
    TCHAR* copy = nullptr;
    // The pointer reader allocates its own copy of the whole text, which the caller frees with
    // ov_Free.
    ASSERT_EQ(ov_Rb_getNextStringPtr(&copy, &cursor, &missing, 0), 1);
    EXPECT_EQ(narrow(copy), longText); // a copy of its own, whole
    ov_Free(copy);

    cursor = chain;
    TCHAR handle[OV_RB_HANDLE_SIZE];
    EXPECT_EQ(ov_Rb_getNextHandle(handle, &cursor, &missing, 0), 0); // no handle is that long
    EXPECT_EQ(cursor, chain);
}

TEST_F(Arguments, HandlesAndEntityNames) {
    cadtest::Drawing drawing;
    ads_name line;
    drawing.addLine(line);
    // The line's handle is taken from group 5 of its entity list. narrow copies it into a
    // std::string before the list is released.
    resbuf* data = acdbEntGet(line);
    const std::string lineHandle = narrow(ov_Rb_toString(data, 5));
    ov_ResBuf_release(data);

    // The arguments are the line's handle text and "FFFFF", followed by the line's entity name
    // appended as an RTENAME buffer.
    args("\"" + lineHandle + "\" \"FFFFF\"");
    ov_Rb_insEnd(&chain, RTENAME, line);
    ads_name name;
    ASSERT_EQ(ov_Rb_getNextADSName(name, &cursor, &missing, 0), 1);
    EXPECT_TRUE(acdbNameEqual(name, line));
    // A handle that names nothing is accepted with a zero name.
    ASSERT_EQ(ov_Rb_getNextADSName(name, &cursor, &missing, 0), 1);
    EXPECT_TRUE(acdbNameNil(name));
    TCHAR handle[OV_RB_HANDLE_SIZE];
    // From an entity name the handle reader gives back that entity's handle text.
    ASSERT_EQ(ov_Rb_getNextHandle(handle, &cursor, &missing, 0), 1);
    EXPECT_EQ(narrow(handle), lineHandle);

    // A name that no longer reads is refused.
    args("1");
    resbuf* stale = ov_Rb_create(RTENAME, line);
    ASSERT_NE(stale, nullptr);
    // Shifting the name's first word makes a name that no longer reads as an entity.
    stale->resval.rlname[0] += 1000;
    TCHAR out[OV_RB_HANDLE_SIZE];
    resbuf* at = stale;
    EXPECT_EQ(ov_Rb_getNextHandle(out, &at, &missing, 0), 0);
    EXPECT_EQ(at, stale);
    ov_ResBuf_release(stale);
}

// describe shows each field as UNKNOWN followed by a kind letter and the value. T reads as the
// integer 1, 7 as I, 70000 as L and a point as P.
TEST_F(Arguments, UnknownValuesBecomeOneFieldLists) {
    const struct {
        const char* lisp;
        const char* field;
    } cases[] = {
        {"\"abc\"", "UNKNOWN:C(abc)"}, {"T", "UNKNOWN:I(1)"}, {"2.5", "UNKNOWN:N(2.5)"},
        {"70000", "UNKNOWN:L(70000)"}, {"7", "UNKNOWN:I(7)"}, {"'(1 2 3)", "UNKNOWN:P(1,2,3)"},
    };
    for (const auto& c : cases) {
        args(c.lisp);
        ov_FldList* list = nullptr;
        EXPECT_EQ(ov_Rb_getNextUnknown(&list, &cursor, &missing, 0), 1) << c.lisp;
        EXPECT_EQ(cadtest::describe(list), c.field);
        ov_FldList_destroy(list);
    }
    // A group 1005 buffer is read as a handle, and its text comes back upper-cased as H(2A).
    resbuf* handleText = ov_Rb_create(1005, _T("2a"));
    resbuf* at = handleText;
    ov_FldList* list = nullptr;
    EXPECT_EQ(ov_Rb_getNextUnknown(&list, &at, &missing, 0), 1);
    EXPECT_EQ(cadtest::describe(list), "UNKNOWN:H(2A)");
    ov_FldList_destroy(list);
    ov_ResBuf_release(handleText);
    // An optional nil yields no list at all rather than an empty one.
    args("nil");
    EXPECT_EQ(ov_Rb_getNextUnknown(&list, &cursor, &missing, 1), 1);
    EXPECT_EQ(list, nullptr);
}

// getNextType reports and steps over brackets as well as values, while getNextValue yields the
// value's code and contents. After RTLE comes nil: refused when required, and accepted when
// optional, which leaves the cursor at the end (nullptr).
TEST_F(Arguments, TypesAndValuesStepOverAnything) {
    args("'(\"a\" 2) nil");
    short code = 0;
    ads_u_val value;
    ASSERT_EQ(ov_Rb_getNextType(&code, &cursor, &missing, 0), 1);
    EXPECT_EQ(code, RTLB);
    ASSERT_EQ(ov_Rb_getNextValue(&code, 0, &value, &cursor, &missing, 0), 1);
    EXPECT_EQ(code, RTSTR);
    EXPECT_EQ(narrow(value.rstring), "a");
    ASSERT_EQ(ov_Rb_getNextValue(&code, 0, &value, &cursor, &missing, 0), 1);
    EXPECT_EQ(value.rint, 2);
    ASSERT_EQ(ov_Rb_getNextType(&code, &cursor, &missing, 0), 1);
    EXPECT_EQ(code, RTLE);
    EXPECT_EQ(ov_Rb_getNextType(&code, &cursor, &missing, 0), 0); // nil
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(ov_Rb_getNextType(&code, &cursor, &missing, 1), 1);
    EXPECT_EQ(cursor, nullptr);
}

// Result lists are built with acutBuildList and end at 0. A point is read from three mixed numbers
// (1.5, 2, 3), while two numbers are refused and zero the point. An entity name is refused as a
// selection set and zeroed. Unlike ov_Rb_getNextString, the size 5 here includes the terminator,
// so only "long" fits. getRetInteger gives 0 when the first value is a real.
TEST(InvokedResults, ReadersOfWhatAFunctionGaveBack) {
    ads_point p = {1, 2, 3};
    ads_name name = {7, 8};
    resbuf* t = acutBuildList(RTT, 0);
    resbuf* zero = acutBuildList(RTSHORT, 0, 0);
    resbuf* five = acutBuildList(RTSHORT, 5, 0);
    resbuf* numbers = acutBuildList(RTREAL, 1.5, RTSHORT, 2, RTLONG, 3, 0);
    resbuf* two = acutBuildList(RTREAL, 1.5, RTSHORT, 2, 0);
    resbuf* point = acutBuildList(RT3DPOINT, p, 0);
    resbuf* entity = acutBuildList(RTENAME, name, 0);
    resbuf* text = acutBuildList(RTSTR, _T("longer than four"), 0);
    EXPECT_EQ(ov_Resbuf_getRetStat(t), 1);
    EXPECT_EQ(ov_Resbuf_getRetStat(zero), 0);
    EXPECT_EQ(ov_Resbuf_getRetStat(five), 1);
    EXPECT_EQ(ov_Resbuf_getRetErrStat(five), 5);
    EXPECT_EQ(ov_Resbuf_getRetErrStat(text), 0);
    double xyz[3];
    EXPECT_EQ(ov_Resbuf_getRetPoint(xyz, numbers), 1);
    EXPECT_DOUBLE_EQ(xyz[2], 3.0);
    EXPECT_EQ(ov_Resbuf_getRetPoint(xyz, two), 0);
    EXPECT_DOUBLE_EQ(xyz[0], 0.0);
    EXPECT_EQ(ov_Resbuf_getRetPoint(xyz, point), 1);
    EXPECT_DOUBLE_EQ(xyz[1], 2.0);
    ads_name out;
    EXPECT_EQ(ov_Resbuf_getRetName(out, entity), 1);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(ov_Resbuf_getRetSelSet(out, entity), 0);
    EXPECT_EQ(out[0], 0);
    TCHAR small[5];
    EXPECT_EQ(ov_Resbuf_getRetString(small, 5, text), 1);
    EXPECT_EQ(narrow(small), "long");
    double real;
    EXPECT_EQ(ov_Resbuf_getRetReal(&real, numbers), 1);
    EXPECT_DOUBLE_EQ(real, 1.5);
    EXPECT_EQ(ov_Resbuf_getRetReal(&real, text), 0);
    EXPECT_EQ(ov_Resbuf_getRetInteger(five), 5);
    EXPECT_EQ(ov_Resbuf_getRetInteger(numbers), 0);
    for (resbuf* x : {t, zero, five, numbers, two, point, entity, text})
        ov_ResBuf_release(x);
}

namespace {

/* Answers its first argument through ov_Rb_returnValue. */
int answerFirst() {
    // As the cases show, 70000 comes back as 70000.0, a point's integers as reals, and T or no
    // argument as nil.
    ov_Rb_returnValue(acedGetArgs());
    return RSRSLT;
}

/* Answers its arguments as one list through ov_Rb_returnList (a copy it owns). */
int answerAll() {
    ov_Rb_returnList(ov_Rb_sublst(acedGetArgs(), 0, -1));
    return RSRSLT;
}

} // namespace

// Codes 2 and 3 keep these functions apart from capture's code 1, which the fixture registered.
TEST_F(Arguments, AnswersToLisp) {
    ASSERT_EQ(acedDefun(_T("first"), 2), RTNORM);
    acedRegFunc(answerFirst, 2);
    ASSERT_EQ(acedDefun(_T("all"), 3), RTNORM);
    acedRegFunc(answerAll, 3);
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"(first \"text\")", "\"text\""},
        {"(first 5)", "5"},
        {"(first 70000)", "70000.0"},
        {"(first 2.5)", "2.5"},
        {"(first '(1 2 3))", "(1.0 2.0 3.0)"},
        {"(first T)", "nil"},
        {"(first)", "nil"},
        {"(all 1 \"a\" '(2 3 4))", "(1 \"a\" (2.0 3.0 4.0))"},
        {"(all)", "nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cadtest::LispFixture::run(c.call), c.answer) << c.call;
}
