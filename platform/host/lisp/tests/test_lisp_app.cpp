/* Tests of the Lisp application face: external functions defined by applications, their
 * arguments and answers as result buffers, acedInvoke, documents and application modules. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "lisp_app.h"
#include "lisp_host.h"
#include "lisp_resbuf.h"
#include "rx_host.h"

using namespace hostlisp;

namespace {

// The items of a result-buffer list as text: "SHORT 1|STR a|LB|LE ...".
std::string dump(const resbuf* list) {
    std::string out;
    char buffer[128];
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        if (!out.empty())
            out += "|";
        switch (rb->restype) {
        case RTSHORT:
            std::snprintf(buffer, sizeof buffer, "SHORT %d", rb->resval.rint);
            break;
        case RTLONG:
            // The long is narrowed to int for "%d", which is enough for the values these tests
            // pass, such as 32768 and 100000.
            std::snprintf(buffer, sizeof buffer, "LONG %d", int(rb->resval.rlong));
            break;
        case RTREAL:
            std::snprintf(buffer, sizeof buffer, "REAL %g", rb->resval.rreal);
            break;
        case RTSTR:
            // A null string pointer prints as "(null)" rather than passing null to snprintf.
            std::snprintf(
                buffer, sizeof buffer, "STR %s",
                ov::os::toDisk(rb->resval.rstring ? rb->resval.rstring : _T("(null)")).c_str());
            break;
        case RTPOINT:
            std::snprintf(buffer, sizeof buffer, "POINT %g,%g", rb->resval.rpoint[0],
                          rb->resval.rpoint[1]);
            break;
        case RT3DPOINT:
            std::snprintf(buffer, sizeof buffer, "3DPOINT %g,%g,%g", rb->resval.rpoint[0],
                          rb->resval.rpoint[1], rb->resval.rpoint[2]);
            break;
        // Entity names and selection sets share one format: the two halves of rlname, printed as
        // signed decimals.
        case RTENAME:
        case RTPICKS:
            std::snprintf(buffer, sizeof buffer, "%s %ld,%ld",
                          rb->restype == RTENAME ? "ENAME" : "PICKS", long(rb->resval.rlname[0]),
                          long(rb->resval.rlname[1]));
            break;
        case RTLB:
            std::snprintf(buffer, sizeof buffer, "LB");
            break;
        case RTLE:
            std::snprintf(buffer, sizeof buffer, "LE");
            break;
        case RTDOTE:
            std::snprintf(buffer, sizeof buffer, "DOTE");
            break;
        case RTNIL:
            std::snprintf(buffer, sizeof buffer, "NIL");
            break;
        case RTT:
            std::snprintf(buffer, sizeof buffer, "T");
            break;
        case RTVOID:
            std::snprintf(buffer, sizeof buffer, "VOID");
            break;
        // Any other type, such as a group code like 8, 10 or 70, prints as its bare number.
        default:
            std::snprintf(buffer, sizeof buffer, "%d", rb->restype);
        }
        out += buffer;
    }
    return out;
}

// What the handlers saw last.
std::string lastArgs;
// These globals are not reset by the fixture, so a test reads only what its own latest handler
// call wrote into them.
int lastCode = 0;
int lastStatus = 0;

// Records its arguments, releases them as some applications do, and answers them back.
int echoHandler() {
    lastCode = acedGetFunCode();
    resbuf* args = acedGetArgs();
    lastArgs = dump(args);
    acutRelRb(args); // held by the host: no effect
    // Chaining the host's arguments behind an application-owned item checks that releasing that
    // item leaves the arguments usable for the answer below.
    resbuf* own = acutBuildList(RTSHORT, 1, 0);
    own->rbnext = args;
    acutRelRb(own); // frees its own item only
    // Answering with the argument list itself makes the call return its arguments as a list; with
    // no arguments, args is null and "(echo)" returns nil.
    lastStatus = acedRetList(args);
    // RSRSLT reports that the handler set a result; returning RSERR instead makes the call fail,
    // as failingHandler shows.
    return RSRSLT;
}

// Answers with the acedRet* call chosen by its first argument.
int answerHandler() {
    resbuf* args = acedGetArgs();
    ads_point point = {1.0, 2.0, 3.5};
    // 0x2a is what the test later sees printed as "<Entity name: 2a>".
    ads_name name = {0x2a, 0};
    resbuf* list;
    // A missing or non-short first argument selects -1, which matches no case, so no acedRet call
    // is made at all.
    switch (args && args->restype == RTSHORT ? args->resval.rint : -1) {
    case 0:
        lastStatus = acedRetNil();
        break;
    case 1:
        lastStatus = acedRetT();
        break;
    case 2:
        lastStatus = acedRetVoid();
        break;
    case 3:
        lastStatus = acedRetInt(123456);
        break;
    case 4:
        lastStatus = acedRetReal(2.5);
        break;
    case 5:
        lastStatus = acedRetStr(_T("text"));
        break;
    case 6:
        lastStatus = acedRetPoint(point);
        break;
    case 7:
        lastStatus = acedRetName(name, RTENAME);
        break;
    case 8:
        lastStatus = acedRetName(name, RTPICKS);
        break;
    case 9:
        // RTSHORT is not a name type; the test expects this call to return RTERROR and the
        // function to answer nil.
        lastStatus = acedRetName(name, RTSHORT);
        break;
    case 10:
        // Builds a dotted pair, a two-item sublist and nil inside one list, which reads back as
        // (("NAME" . 1.5) (1 2) nil).
        list = acutBuildList(RTLB, RTSTR, _T("NAME"), RTREAL, 1.5, RTDOTE, RTLB, RTSHORT, 1,
                             RTSHORT, 2, RTLE, RTNIL, 0);
        lastStatus = acedRetList(list);
        // The test expects the answer to survive this release, so the list given to acedRetList
        // stays owned by the handler.
        acutRelRb(list);
        break;
    case 11:
        list = acutBuildList(RTLB, RTSHORT, 1, RTLB, RTSTR, _T("x"), RTLE, RTLE, 0);
        lastStatus = acedRetList(list);
        acutRelRb(list);
        break;
    case 12:
        // An RTLE with no matching RTLB makes a broken list: the test expects RTERROR and a nil
        // answer.
        list = acutBuildList(RTSHORT, 1, RTLE, 0);
        lastStatus = acedRetList(list);
        acutRelRb(list);
        break;
    case 13:
        list = acutBuildList(RT3DPOINT, point, RTSTR, _T("after"), 0);
        // acedRetVal answers with the first item only: the point becomes (1.0 2.0 3.5) and the
        // "after" string is not part of the answer.
        lastStatus = acedRetVal(list);
        acutRelRb(list);
        break;
    case 14:
        // Group-coded items become dotted pairs, except the point under code 10, which becomes (10
        // 1.0 2.0 3.5).
        list = acutBuildList(8, _T("0"), 10, point, 70, 4, 0);
        lastStatus = acedRetList(list);
        acutRelRb(list);
        break;
    case 15:
        // A null list is accepted: it answers nil with RTNORM.
        lastStatus = acedRetList(nullptr);
        break;
    }
    return RSRSLT;
}

int failingHandler() {
    return RSERR;
}

// Calls the Lisp function named by its first argument with its other arguments.
int invokeHandler() {
    resbuf* result = nullptr;
    // The handler's own arguments go to acedInvoke unchanged, so the first must be the name of the
    // Lisp function to call, as a string.
    lastStatus = acedInvoke(acedGetArgs(), &result);
    // On failure the result is null, so the call then answers nil; the handler still owns the
    // result and releases it after answering.
    acedRetList(result);
    acutRelRb(result);
    return RSRSLT;
}

// An application that handles its functions in its entry point.
int entryCalls = 0;
// Only kInvkSubrMsg is answered, with 1000 plus the function code, so a function defined with code
// 1 returns 1001; every other message just returns kRetOK.
AcRx::AppRetCode entryApplication(AcRx::AppMsgCode message, void*) {
    if (message == AcRx::kInvkSubrMsg) {
        ++entryCalls;
        acedRetInt(1000 + acedGetFunCode());
    }
    return AcRx::kRetOK;
}

AcRx::AppRetCode otherApplication(AcRx::AppMsgCode message, void*) {
    if (message == AcRx::kInvkSubrMsg)
        acedRetStr(_T("other"));
    return AcRx::kRetOK;
}

struct LispApp : ::testing::Test {
    std::string output;
    void SetUp() override {
        // Resetting documents both before and after each test keeps definitions made in one test
        // from reaching the next.
        resetDocuments();
        // acedDefun ties a definition to the current application, so no application may be left
        // current from an earlier test.
        setCurrentApplication(nullptr);
        currentInterpreter().setOutput([this](const tstring& t) { output += ov::os::toDisk(t); });
    }
    void TearDown() override { resetDocuments(); }
    std::string run(const char* source) {
        Interpreter::Result r = currentInterpreter().evaluate(ov::os::fromDisk(source));
        // Returns the printed value (strings in quotes, as "\"text\"" shows) or "error: " with the
        // message, so tests compare plain text.
        return r.ok ? ov::os::toDisk(toText(r.value, true)) : "error: " + ov::os::toDisk(r.error);
    }
};

TEST_F(LispApp, ArgumentsOfEveryTypeReachTheHandlerAsResultBuffers) {
    // The function code links the two calls: acedDefun names code 7 and acedRegFunc gives code 7
    // its handler.
    ASSERT_EQ(acedDefun(_T("echo"), 7), RTNORM);
    ASSERT_EQ(acedRegFunc(echoHandler, 7), RTNORM);
    currentInterpreter().setSymbolValue(_T("ent"), makeEname(11, 0));
    currentInterpreter().setSymbolValue(_T("sset"), makePickset(12, 0));
    // Numbers in short range arrive as SHORT and others as LONG (32768, -40000); symbols arrive as
    // upper-case strings; lists of two or three numbers become points; other lists are bracketed
    // by LB and LE, and a dotted list ends with DOTE in place of LE.
    const struct {
        const char* call;
        const char* args;
        const char* answer;
    } cases[] = {
        {"(echo)", "", "nil"},
        {"(echo 1 -32768 32767 32768 -40000)",
         "SHORT 1|SHORT -32768|SHORT 32767|LONG 32768|LONG -40000",
         "(1 -32768 32767 32768 -40000)"},
        {"(echo 2.5 \"text\" 'sym t nil)", "REAL 2.5|STR text|STR SYM|T|NIL",
         "(2.5 \"text\" \"SYM\" T nil)"},
        {"(echo ent sset)", "ENAME 11,0|PICKS 12,0", "(<Entity name: b> <Selection set: c>)"},
        {"(echo '(1 2) '(1 2.5 3))", "POINT 1,2|3DPOINT 1,2.5,3", "((1.0 2.0) (1.0 2.5 3.0))"},
        {"(echo '(1 2 3 4) '(1 \"a\") '(\"a\" 1 2))",
         "LB|SHORT 1|SHORT 2|SHORT 3|SHORT 4|LE|LB|SHORT 1|STR a|LE|LB|STR a|SHORT 1|SHORT 2|LE",
         "((1 2 3 4) (1 \"a\") (\"a\" 1 2))"},
        {"(echo '(8 . \"0\") '(1 2 . 3))", "LB|SHORT 8|STR 0|DOTE|LB|SHORT 1|SHORT 2|SHORT 3|DOTE",
         "((8 . \"0\") (1 2 . 3))"},
        {"(echo '((1 (2 3)) nil))", "LB|LB|SHORT 1|POINT 2,3|LE|NIL|LE", "((1 (2.0 3.0)) nil)"},
        {"(echo '(\"only\"))", "LB|STR only|LE", "(\"only\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.call), c.answer) << c.call;
        EXPECT_EQ(lastArgs, c.args) << c.call;
        EXPECT_EQ(lastCode, 7);
    }
}

TEST_F(LispApp, EveryAnswerCall) {
    acedDefun(_T("answer"), 1);
    acedRegFunc(answerHandler, 1);
    const struct {
        int which;
        const char* value;
        int status;
    } cases[] = {
        {0, "nil", RTNORM},
        {1, "T", RTNORM},
        {2, "", RTNORM},
        {3, "123456", RTNORM},
        {4, "2.5", RTNORM},
        {5, "\"text\"", RTNORM},
        {6, "(1.0 2.0 3.5)", RTNORM},
        {7, "<Entity name: 2a>", RTNORM},
        {8, "<Selection set: 2a>", RTNORM},
        {9, "nil", RTERROR},
        {10, "((\"NAME\" . 1.5) (1 2) nil)", RTNORM},
        {11, "(1 (\"x\"))", RTNORM},
        {12, "nil", RTERROR},
        {13, "(1.0 2.0 3.5)", RTNORM},
        {14, "((8 . \"0\") (10 1.0 2.0 3.5) (70 . 4))", RTNORM},
        {15, "nil", RTNORM},
    };
    for (const auto& c : cases) {
        std::string call = "(answer " + std::to_string(c.which) + ")";
        EXPECT_EQ(run(call.c_str()), c.value) << call;
        EXPECT_EQ(lastStatus, c.status) << call;
    }
    // A function defined through acedDefun reports its type as EXRXSUBR.
    EXPECT_EQ(run("(type answer)"), "EXRXSUBR");
}

// With no external call in progress there are no arguments, no function code and nothing to
// answer, so every call fails.
TEST_F(LispApp, OutsideACallThereIsNothingToReadOrAnswer) {
    EXPECT_EQ(acedGetFunCode(), RTERROR);
    EXPECT_EQ(acedGetArgs(), nullptr);
    EXPECT_EQ(acedRetT(), RTERROR);
    EXPECT_EQ(acedRetInt(1), RTERROR);
    EXPECT_EQ(acedRetList(nullptr), RTERROR);
}

// Null, empty, names with a space or parenthesis, a negative code and the names nil and T are all
// refused.
TEST_F(LispApp, DefiningUndefiningAndRefusedNames) {
    EXPECT_EQ(acedDefun(nullptr, 1), RTERROR);
    EXPECT_EQ(acedDefun(_T(""), 1), RTERROR);
    EXPECT_EQ(acedDefun(_T("two words"), 1), RTERROR);
    EXPECT_EQ(acedDefun(_T("par(en"), 1), RTERROR);
    EXPECT_EQ(acedDefun(_T("ok"), -1), RTERROR);
    EXPECT_EQ(acedDefun(_T("nil"), 1), RTERROR);
    EXPECT_EQ(acedDefun(_T("T"), 1), RTERROR);
    // The refused definitions of nil and T leave both working as before.
    EXPECT_EQ(run("(if t 'yes)"), "YES");
    EXPECT_EQ(acedRegFunc(answerHandler, -1), RTERROR);
    // Names ignore case: defined as c:Cmd, called as c:cmd and removed as C:CMD.
    ASSERT_EQ(acedDefun(_T("c:Cmd"), 3), RTNORM);
    acedRegFunc(answerHandler, 3);
    EXPECT_EQ(run("(c:cmd 5)"), "\"text\"");
    EXPECT_EQ(acedUndef(_T("c:cmd"), 4), RTERROR); // another code
    EXPECT_EQ(acedUndef(_T("nosuch"), 3), RTERROR);
    EXPECT_EQ(acedUndef(_T("C:CMD"), 3), RTNORM);
    EXPECT_EQ(run("(c:cmd 5)"), "error: no function definition: C:CMD");
    // A function without a handler and without an application to ask.
    acedDefun(_T("orphan"), 9);
    EXPECT_EQ(run("(orphan)"), "error: no function definition: ORPHAN");
}

TEST_F(LispApp, AFailingHandlerIsALispErrorAndTheSessionGoesOn) {
    acedDefun(_T("bad"), 2);
    acedRegFunc(failingHandler, 2);
    // A failing handler gives this error both as the result and printed to the output, and the
    // next evaluation still works.
    EXPECT_EQ(run("(bad 1)"), "error: Function cancelled");
    EXPECT_EQ(output, "; error: Function cancelled\n");
    EXPECT_EQ(run("(+ 1 2)"), "3");
}

// Each acedDefun records the application current at that moment, so both applications can use code
// 1 without clashing.
TEST_F(LispApp, EntryPointsGetInvokeMessagesAndApplicationsKeepTheirOwnCodes) {
    setCurrentApplication(entryApplication);
    acedDefun(_T("viaentry"), 1);
    setCurrentApplication(otherApplication);
    acedDefun(_T("other"), 1);
    setCurrentApplication(nullptr);
    entryCalls = 0;
    EXPECT_EQ(run("(viaentry)"), "1001");
    EXPECT_EQ(entryCalls, 1);
    EXPECT_EQ(run("(other)"), "\"other\"");
    // A handler registered by the first application takes over its code 1 only.
    setCurrentApplication(entryApplication);
    // Registering while entryApplication is current moves only that application's code 1 to
    // answerHandler; "other", also code 1, still goes to otherApplication.
    acedRegFunc(answerHandler, 1);
    setCurrentApplication(nullptr);
    EXPECT_EQ(run("(viaentry 3)"), "123456");
    EXPECT_EQ(run("(other)"), "\"other\"");
    // Forgetting an application removes its functions, while those of other applications stay.
    forgetApplication(entryApplication);
    EXPECT_EQ(run("(viaentry 3)"), "error: no function definition: VIAENTRY");
    EXPECT_EQ(run("(other)"), "\"other\"");
}

TEST_F(LispApp, FunctionsAreDefinedPerDocument) {
    // The address of this local serves only as a key for a second document.
    int second = 0;
    acedDefun(_T("answer"), 1);
    acedRegFunc(answerHandler, 1);
    setCurrentDocument(&second);
    // The second document has its own interpreter, so its output has to be captured again.
    currentInterpreter().setOutput([this](const tstring& t) { output += ov::os::toDisk(t); });
    EXPECT_EQ(run("(answer 3)"), "error: no function definition: ANSWER");
    acedDefun(_T("answer"), 1); // defined here too, but its handler was registered elsewhere
    // A definition in this document has no handler here, because acedRegFunc ran while the first
    // document was current.
    EXPECT_EQ(run("(answer 3)"), "error: no function definition: ANSWER");
    setCurrentDocument(nullptr);
    // Returning to the first document finds its definition and handler still in place.
    EXPECT_EQ(run("(answer 3)"), "123456");
}

TEST_F(LispApp, InvokeCallsLispFunctionsAndNestsWithExternalOnes) {
    run("(defun add3 (a b c) (list (+ a b c) \"sum\"))");
    // The sum is 1 + 2.5 + 100000 = 100003.5, which dump shows as 100004 because "%g" keeps six
    // significant digits.
    resbuf* args = acutBuildList(RTSTR, _T("add3"), RTSHORT, 1, RTREAL, 2.5, RTLONG, 100000, 0);
    resbuf* result = nullptr;
    EXPECT_EQ(acedInvoke(args, &result), RTNORM);
    EXPECT_EQ(dump(result), "LB|REAL 100004|STR sum|LE");
    acutRelRb(result);
    acutRelRb(args);

    // Errors: unknown function, wrong argument count, bad list, no name.
    const struct {
        resbuf* args;
        const char* printed;
    } failures[] = {
        {acutBuildList(RTSTR, _T("nosuch"), 0), ""},
        {acutBuildList(RTSTR, _T("add3"), RTSHORT, 1, 0), "; error: too few arguments\n"},
        {acutBuildList(RTSTR, _T("add3"), RTLE, 0), ""},
        {acutBuildList(RTSHORT, 1, 0), ""},
    };
    for (const auto& f : failures) {
        output.clear();
        // Pointing result at a non-null address shows that a failing acedInvoke sets it to null
        // rather than leaving it untouched.
        result = reinterpret_cast<resbuf*>(&output); // must be cleared
        EXPECT_EQ(acedInvoke(f.args, &result), RTERROR) << dump(f.args);
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(output, f.printed);
        acutRelRb(f.args);
    }
    EXPECT_EQ(acedInvoke(nullptr, nullptr), RTERROR);

    // An external function that invokes Lisp, which calls another external function.
    acedDefun(_T("invoke"), 4);
    acedRegFunc(invokeHandler, 4);
    acedDefun(_T("echo"), 5);
    acedRegFunc(echoHandler, 5);
    // The symbol GOT crosses the result-buffer bridge as a string, so the nested answer reads
    // ("GOT" ("in" 2)).
    run("(defun wrap (x) (list 'got (echo x 2)))");
    EXPECT_EQ(run("(invoke \"wrap\" \"in\")"), "(\"GOT\" (\"in\" 2))");
    EXPECT_EQ(lastStatus, RTNORM);
    // Code 5 shows that echo ran inside the invoke call, which itself had code 4.
    EXPECT_EQ(lastCode, 5);
}

TEST_F(LispApp, BridgeRefusesBrokenListsAndKeepsDeepOnes) {
    Interpreter& in = currentInterpreter();
    std::vector<ValuePtr> values;
    // An RTLB that is never closed, and below that a DOTE with no item after it, are both refused.
    resbuf* open = acutBuildList(RTLB, RTSHORT, 1, 0);
    EXPECT_FALSE(resbufToValues(in, open, values));
    acutRelRb(open);
    resbuf* dot = acutBuildList(RTLB, RTSHORT, 1, RTDOTE, 0);
    EXPECT_FALSE(resbufToValues(in, dot, values));
    acutRelRb(dot);
    resbuf* unknown = acutBuildList(RTLB, RTSHORT, 1, RTLE, 0);
    // The middle item gets a type the bridge does not know, which makes it refuse the whole list.
    unknown->rbnext->restype = 5011;
    EXPECT_FALSE(resbufToValues(in, unknown, values));
    acutRelRb(unknown);
    // 100000 nested brackets read back without recursion.
    resbuf* head = nullptr;
    // Prepending 100000 RTLE items and then 100000 RTLB items gives one list nested 100000 deep,
    // which reads back as a single value.
    for (int i = 0; i < 100000; ++i) {
        resbuf* close = acutNewRb(RTLE);
        close->rbnext = head;
        head = close;
    }
    for (int i = 0; i < 100000; ++i) {
        resbuf* begin = acutNewRb(RTLB);
        begin->rbnext = head;
        head = begin;
    }
    ASSERT_TRUE(resbufToValues(in, head, values));
    ASSERT_EQ(values.size(), 1u);
    acutRelRb(head);
    // Converting it back stops at the depth limit instead of overrunning the stack.
    EXPECT_THROW(valueToResbuf(values[0]), LispError);
    // A list as deep as the limit converts whole, its dotted innermost end too.
    ValuePtr deep = cons(makeInt(1), makeInt(2));
    for (int i = 1; i < kMaxLevels; ++i)
        deep = makeList({deep});
    resbuf* converted = valueToResbuf(deep);
    ASSERT_NE(converted, nullptr);
    int opened = 0, closed = 0, dotted = 0, depth = 0;
    std::vector<int> innermost;
    for (const resbuf* item = converted; item; item = item->rbnext) {
        opened += item->restype == RTLB;
        closed += item->restype == RTLE;
        dotted += item->restype == RTDOTE;
        // A dotted list ends with DOTE in place of LE, so both lower the depth.
        depth += item->restype == RTLB                              ? 1
                 : item->restype == RTLE || item->restype == RTDOTE ? -1
                                                                    : 0;
        // At full depth the items are the innermost RTLB and the two shorts; the DOTE that closes
        // them lowers the depth before this check.
        if (depth == kMaxLevels)
            innermost.push_back(item->restype);
    }
    acutRelRb(converted);
    EXPECT_EQ(opened, kMaxLevels);
    // One fewer LE than LB, because the innermost pair closes with DOTE.
    EXPECT_EQ(closed, kMaxLevels - 1);
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(innermost, (std::vector<int>{RTLB, RTSHORT, RTSHORT}));
}

/* A 64-bit integer group reads as the Lisp value that holds it exactly, and that value, as
 * the text a user may type, takes it back exactly; values of no 64-bit integer are refused. */
TEST_F(LispApp, SixtyFourBitGroupsReadAsValuesThatGoBackExactly) {
    Interpreter& in = currentInterpreter();
    // Values in 32-bit range stay integers; beyond that they become reals while a double holds
    // them exactly (up to 2^53 = 9007199254740992); 2^53 + 1 and larger need a digit string.
    const struct {
        int64_t number;
        const char* shown;
    } cases[] = {
        {5, "(160 . 5)"},
        {-2147483648LL, "(160 . -2147483648)"},
        {2147483648LL, "(160 . 2.14748e+09)"},
        {9007199254740992LL, "(160 . 9.0072e+15)"},
        {9007199254740993LL, "(160 . \"9007199254740993\")"},
        {INT64_MIN, "(160 . \"-9223372036854775808\")"},
        {INT64_MAX, "(160 . \"9223372036854775807\")"},
    };
    for (const auto& c : cases) {
        resbuf* group = acutNewRb(160);
        group->resval.mnInt64 = c.number;
        const resbuf* cursor = group;
        ValuePtr value;
        ASSERT_TRUE(resbufToValue(in, cursor, value)) << c.shown;
        acutRelRb(group);
        EXPECT_EQ(ov::os::toDisk(toText(value, true)), c.shown);
        int64_t back = 0;
        // The pair's cdr, whether integer, real or digit string, gives back the exact 64-bit
        // number.
        EXPECT_TRUE(int64Of(value->cdr, back)) << c.shown;
        EXPECT_EQ(back, c.number) << c.shown;
    }
    // Refused are out-of-range digit strings, a non-digit, an empty string, a lone sign, a leading
    // plus, a non-integral real, a real beyond 64 bits and a symbol.
    for (const char* refused : {"\"9223372036854775808\"", "\"-9223372036854775809\"", "\"12x\"",
                                "\"\"", "\"-\"", "\"+5\"", "1.5", "1e19", "'a"}) {
        int64_t number = 7;
        EXPECT_FALSE(int64Of(in.evaluate(ov::os::fromDisk(refused)).value, number)) << refused;
        // A refusal leaves the output untouched.
        EXPECT_EQ(number, 7) << refused;
    }
}

/* A binary chunk reads as the text of its bytes in hexadecimal, which takes them back in
 * either case of digits; other texts are refused. */
TEST_F(LispApp, BinaryChunksReadAsHexadecimalTextThatGoesBack) {
    // The bytes include zero and 0xFF, so an embedded null and the top byte are both covered.
    const char bytes[] = {0x0A, 0x1B, 0x00, char(0xFF)};
    const ads_binary chunk{sizeof bytes, const_cast<char*>(bytes)};
    // Each byte becomes two upper-case hex digits.
    EXPECT_EQ(ov::os::toDisk(binaryText(chunk)), "0A1B00FF");
    for (const TCHAR* text : {_T("0A1B00FF"), _T("0a1b00ff")}) {
        std::string back;
        EXPECT_TRUE(binaryOf(text, back));
        EXPECT_EQ(back, std::string(bytes, sizeof bytes));
    }
    std::string back = "kept";
    // Refused are an odd count of digits, a non-hex digit and a leading space.
    for (const TCHAR* refused : {_T("0A1"), _T("0G"), _T(" 0A")})
        EXPECT_FALSE(binaryOf(refused, back)) << ov::os::toDisk(refused);
    // Text for one byte more than kMostBinaryBytes is refused for its length alone.
    EXPECT_FALSE(binaryOf(tstring(2 * (kMostBinaryBytes + 1), _T('0')), back));
    EXPECT_EQ(back, "kept");
}

TEST(LispText, NewStringAndDelBuffer) {
    TCHAR* copy = nullptr;
    EXPECT_EQ(acutNewString(_T("name"), copy), Acad::eOk);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tstring(copy), _T("name"));
    acutDelBuffer(copy);
    // acutDelBuffer frees the string and sets the pointer to null, so the second call receives
    // null.
    EXPECT_EQ(copy, nullptr);
    acutDelBuffer(copy);
    // A null source gives eInvalidInput and leaves the pointer null.
    EXPECT_EQ(acutNewString(nullptr, copy), Acad::eInvalidInput);
    EXPECT_EQ(copy, nullptr);
}

AcRxEntryPointFunc loadedEntry = nullptr;
// The loader calls this hook with the loaded module's entry point, which the test then drives by
// hand.
void rememberEntry(AcRxEntryPointFunc entryPoint, void*) {
    loadedEntry = entryPoint;
}

TEST_F(LispApp, AModuleDefinesItsFunctionsAtDrawingLoad) {
    // OV_BIN_DIR must name the directory that holds the built test module.
    const char* bin = getenv("OV_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ovrx_setModulePath(ov::os::fromDisk(bin).c_str());
    ovrx_setAppLoadedHook(rememberEntry);
    ASSERT_TRUE(acrxLoadModule(_T("ovtestlisp.arx"), false));
    ASSERT_NE(loadedEntry, nullptr);
    // The drawing layer sends the drawing-load message with the application current.
    setCurrentApplication(loadedEntry);
    EXPECT_EQ(loadedEntry(AcRx::kLoadDwgMsg, nullptr), AcRx::kRetOK);
    setCurrentApplication(nullptr);
    // modadd sums its arguments, 1 + 2.5 + 3 + 4 = 10.5, and a string argument makes it fail.
    EXPECT_EQ(run("(modadd 1 2.5 3 4)"), "10.5");
    EXPECT_EQ(run("(modadd \"x\")"), "error: Function cancelled");
    EXPECT_EQ(run("(modwho)"), "2");
    // The module's functions go with it.
    EXPECT_TRUE(acrxUnloadModule(_T("ovtestlisp.arx")));
    EXPECT_EQ(run("(modadd 1)"), "error: no function definition: MODADD");
    // Clearing the hook and the module path keeps later tests from seeing this module's loads.
    ovrx_setAppLoadedHook(nullptr);
    ovrx_setModulePath(nullptr);
}

} // namespace
