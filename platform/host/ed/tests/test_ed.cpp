/* Tests of the editor: system variables, command-line output and scripted prompts. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ed_test_print.h"
#include "ed_api.h"
#include "ed_host.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "rx_host.h"

using hosted::tstring;

namespace {

// Each test starts with captured output, default variables and no pending input. TearDown repeats
// the resets so that no state carries into the next test.
struct Editor : ::testing::Test {
    void SetUp() override {
        printed.clear();
        ovrx_setPrinter(capture);
        hosted::resetSystemVariables();
        hosted::clearInput();
        // With no source, prompts see only text given through feedInput.
        hosted::setInputSource(nullptr);
    }
    void TearDown() override {
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
};

// Stack resbufs for acedSetVar. textBuffer points at the caller's string and does not copy it.
resbuf shortBuffer(int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = short(value);
    return rb;
}

resbuf realBuffer(double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return rb;
}

resbuf textBuffer(const TCHAR* value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<TCHAR*>(value);
    return rb;
}

} // namespace

// The mixed-case names check that lookup ignores case.
TEST_F(Editor, SystemVariablesHaveTheirTypes) {
    const struct {
        const TCHAR* name;
        int type;
    } cases[] = {
        {_T("ACADVER"), RTSTR},      {_T("_vernum"), RTSTR},    {_T("CMDNAMES"), RTSTR},
        {_T("CVPORT"), RTSHORT},     {_T("TILEMODE"), RTSHORT}, {_T("viewdir"), RT3DPOINT},
        {_T("VIEWCTR"), RT3DPOINT},  {_T("VIEWSIZE"), RTREAL},  {_T("CLAYER"), RTSTR},
        {_T("CECOLOR"), RTSTR},      {_T("CELTYPE"), RTSTR},    {_T("LTSCALE"), RTREAL},
        {_T("LUNITS"), RTSHORT},     {_T("LUPREC"), RTSHORT},   {_T("AUNITS"), RTSHORT},
        {_T("AUPREC"), RTSHORT},     {_T("DIMZIN"), RTSHORT},   {_T("OSMODE"), RTSHORT},
        {_T("orthomode"), RTSHORT},  {_T("FILEDIA"), RTSHORT},  {_T("DBMOD"), RTSHORT},
        {_T("DWGPREFIX"), RTSTR},    {_T("DWGNAME"), RTSTR},    {_T("DWGTITLED"), RTSHORT},
        {_T("SAVENAME"), RTSTR},     {_T("TEMPPREFIX"), RTSTR}, {_T("ELEVATION"), RTREAL},
        {_T("ExtMin"), RT3DPOINT},   {_T("ExtMax"), RT3DPOINT}, {_T("PICKBOX"), RTSHORT},
        {_T("PICKADD"), RTSHORT},    {_T("PDMODE"), RTSHORT},   {_T("PLINEWID"), RTREAL},
        {_T("SCREENSIZE"), RTPOINT}, {_T("UNDOCTL"), RTSHORT},  {_T("ERRNO"), RTSHORT},
        {_T("MAXACTVP"), RTSHORT},   {_T("DISPSILH"), RTSHORT}, {_T("FACETRES"), RTREAL},
        {_T("CMDECHO"), RTSHORT},
    };
    for (const auto& c : cases) {
        resbuf value{};
        ASSERT_EQ(acedGetVar(c.name, &value), RTNORM) << ov::os::toDisk(c.name);
        EXPECT_EQ(value.restype, c.type) << ov::os::toDisk(c.name);
        // acedGetVar hands over its string buffer, so it is freed here.
        if (value.restype == RTSTR)
            free(value.resval.rstring);
    }
    resbuf value{};
    EXPECT_EQ(acedGetVar(_T("NOSUCHVAR"), &value), RTERROR);
    EXPECT_EQ(acedGetVar(nullptr, &value), RTERROR);
    EXPECT_EQ(acedGetVar(_T("CVPORT"), nullptr), RTERROR);
    // UNDOCTL reads with undo on (bit 1) and not limited to one step (bit 2).
    acedGetVar(_T("UNDOCTL"), &value);
    EXPECT_EQ(value.resval.rint & 3, 1);
}

TEST_F(Editor, SettingSystemVariables) {
    resbuf value{};
    // OSMODE's range is 0..32767, so 37 is accepted.
    resbuf osmode = shortBuffer(37);
    EXPECT_EQ(acedSetVar(_T("osmode"), &osmode), RTNORM);
    acedGetVar(_T("OSMODE"), &value);
    EXPECT_EQ(value.resval.rint, 37);

    // assign's RTREAL branch accepts any number kind, so ELEVATION reads back as the real 3.0.
    resbuf elevation = shortBuffer(3); // a real variable takes an integer
    EXPECT_EQ(acedSetVar(_T("ELEVATION"), &elevation), RTNORM);
    acedGetVar(_T("ELEVATION"), &value);
    EXPECT_EQ(value.resval.rreal, 3.0);

    resbuf layer = textBuffer(_T("PIPES"));
    EXPECT_EQ(acedSetVar(_T("CLAYER"), &layer), RTNORM);
    acedGetVar(_T("CLAYER"), &value);
    EXPECT_STREQ(value.resval.rstring, _T("PIPES"));
    free(value.resval.rstring);

    // Refusals leave the value as it was.
    resbuf tooBig = shortBuffer(6), real = realBuffer(1.0), name = textBuffer(_T("x.dwg"));
    // LUNITS 6 is beyond 1..5. TILEMODE is an integer variable and refuses a real. CLAYER is text
    // and refuses a number.
    EXPECT_EQ(acedSetVar(_T("LUNITS"), &tooBig), RTERROR);
    EXPECT_EQ(acedSetVar(_T("TILEMODE"), &real), RTERROR);
    EXPECT_EQ(acedSetVar(_T("DWGNAME"), &name), RTERROR); // read-only
    EXPECT_EQ(acedSetVar(_T("NOSUCHVAR"), &real), RTERROR);
    EXPECT_EQ(acedSetVar(_T("CLAYER"), &real), RTERROR);
    // The value is still the default 2 after the refusal.
    acedGetVar(_T("LUNITS"), &value);
    EXPECT_EQ(value.resval.rint, 2);
    // The host itself may set read-only variables.
    EXPECT_EQ(hosted::setSystemVariable(_T("DWGNAME"), &name), RTNORM);
    acedGetVar(_T("DWGNAME"), &value);
    EXPECT_STREQ(value.resval.rstring, _T("x.dwg"));
    free(value.resval.rstring);
}

// With LUNITS 4, 15.5 is 12 + 3.5, which prints as 1 foot 3 1/2 inches.
TEST_F(Editor, LispUnitsFollowTheVariables) {
    hostlisp::Interpreter in;
    resbuf units = shortBuffer(4), precision = shortBuffer(2);
    acedSetVar(_T("LUNITS"), &units);
    acedSetVar(_T("LUPREC"), &precision);
    EXPECT_EQ(ov::os::toDisk(in.evaluate(_T("(rtos 15.5)")).value->text), "1'-3 1/2\"");
}

TEST_F(Editor, PrintfFormatsAndTheUnitsFormat) {
    // The returned count is the printed length: 3+6+4+2+3+7+2+5 = 32 characters.
    EXPECT_EQ(acutPrintf(_T("%d|%5.2f|%s|%c|%x|%ld|%%|%-4s|"), 42, 2.5, _T("txt"), 'c', 255,
                         100000L, _T("ab")),
              32);
    EXPECT_EQ(printed, "42| 2.50|txt|c|ff|100000|%|ab  |");
    printed.clear();
    // %q0 uses the defaults LUNITS 2 and LUPREC 4, so 1.5 prints as 1.5000. %*d takes its width 3
    // from the arguments.
    acutPrintf(_T("len %q0, %*d\n"), 1.5, 3, 7);
    EXPECT_EQ(printed, "len 1.5000,   7\n");
    printed.clear();
    // Width pads the unit text. The .16 precision leaves the four places LUPREC gives.
    acutPrintf(_T("[%-9.16q0][%9q0]"), 2.0, 2.0);
    EXPECT_EQ(printed, "[2.0000   ][   2.0000]");
    resbuf units = shortBuffer(4);
    acedSetVar(_T("LUNITS"), &units);
    printed.clear();
    // 27.25 is 24 + 3.25, which prints as 2 feet 3 1/4 inches.
    acutPrintf(_T("%q0"), 27.25);
    EXPECT_EQ(printed, "2'-3 1/4\"");
    // A null format and a lone '%' both return -1.
    EXPECT_EQ(acutPrintf(nullptr), -1);
    EXPECT_EQ(acutPrintf(_T("%")), -1);
    printed.clear();
    EXPECT_EQ(acedPrompt(_T("\nSelect: ")), RTNORM);
    EXPECT_EQ(printed, "\nSelect: ");
    EXPECT_EQ(acedPrompt(nullptr), RTERROR);
}

TEST_F(Editor, ScriptedPromptsWithKeywordsAnswerAsTheHost) {
    // 70000 lies beyond the short range. At the keyword prompt a space ends an answer, so "maybe"
    // and "n" are read separately.
    hosted::feedInput(_T("abc\n70000\n12\n") // integer: two complaints, then 12
                      _T("\n0\n-1\n5\n")     // no null, no zero, no negative
                      _T("maybe n\n")        // keyword: a complaint, then No
                      _T("J _No\n")          // local and global keywords
                      _T("u\n")              // a keyword at a point prompt
                      _T("hello\n")          // any answer with RSG_OTHER
                      _T("\n"));             // Enter
    int i = 0;
    TCHAR word[133];
    EXPECT_EQ(acedGetInt(_T("Count: "), &i), RTNORM);
    EXPECT_EQ(i, 12);
    // The acedInitGet settings hold for the next prompt only, so an empty answer, 0 and -1 are
    // each refused in turn.
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
    EXPECT_EQ(acedGetInt(_T("Size: "), &i), RTNORM);
    EXPECT_EQ(i, 5);
    acedInitGet(0, _T("Yes No"));
    EXPECT_EQ(acedGetKword(_T("Delete? [Yes/No]: "), word), RTNORM);
    EXPECT_STREQ(word, _T("No"));
    // Keywords before "_" are local and those after it are global, paired by position. "J" matches
    // Ja and answers Yes; "_No" picks the global No directly.
    acedInitGet(0, _T("Ja Nein _ Yes No"));
    EXPECT_EQ(acedGetKword(_T("Loeschen? "), word), RTNORM);
    EXPECT_STREQ(word, _T("Yes"));
    acedInitGet(0, _T("Ja Nein _ Yes No"));
    EXPECT_EQ(acedGetKword(_T("Loeschen? "), word), RTNORM);
    EXPECT_STREQ(word, _T("No"));
    ads_point p;
    acedInitGet(0, _T("Undo"));
    // "u" matches Undo. The prompt returns RTKWORD, and acedGetInput then gives the full keyword.
    EXPECT_EQ(acedGetPoint(nullptr, _T("Point or [Undo]: "), p), RTKWORD);
    EXPECT_EQ(acedGetInput(word), RTNORM);
    EXPECT_STREQ(word, _T("Undo"));
    // RSG_OTHER turns any text that is not a number into a keyword answer.
    acedInitGet(RSG_OTHER, nullptr);
    EXPECT_EQ(acedGetInt(_T("Number: "), &i), RTKWORD);
    acedGetInput(word);
    EXPECT_STREQ(word, _T("hello"));
    EXPECT_EQ(acedGetInt(_T("Again: "), &i), RTNONE); // the settings held for one prompt
    // With the input used up, the prompt cancels and prints "*Cancel*".
    EXPECT_EQ(acedGetInt(_T("More: "), &i), RTCAN);
    EXPECT_EQ(printed, "Count: abc\nRequires an integer value.\n"
                       "Count: 70000\nRequires an integer between -32768 and 32767.\n"
                       "Count: 12\n"
                       "Size: \nSize: 0\nValue must be nonzero.\n"
                       "Size: -1\nValue must be positive.\nSize: 5\n"
                       "Delete? [Yes/No]: maybe\nInvalid option keyword.\n"
                       "Delete? [Yes/No]: n\n"
                       "Loeschen? J\nLoeschen? _No\n"
                       "Point or [Undo]: u\n"
                       "Number: hello\n"
                       "Again: \n"
                       "More: *Cancel*\n");
}

// The capitals mark the short form. LT, lty and LTYPE match LType, but L does not. x and exit
// match eXit, but e does not. The all-lower-case none needs the whole word, and LTYPES is too
// long.
TEST_F(Editor, KeywordShortForms) {
    const struct {
        const char* answer;
        const TCHAR* keyword; // null: refused
    } cases[] = {
        {"LT", _T("LType")}, {"lty", _T("LType")}, {"LTYPE", _T("LType")}, {"L", nullptr},
        {"x", _T("eXit")},   {"exit", _T("eXit")}, {"e", nullptr},         {"none", _T("none")},
        {"non", nullptr},    {"LTYPES", nullptr},
    };
    for (const auto& c : cases) {
        hosted::clearInput();
        hosted::feedInput(ov::os::fromDisk(c.answer) + _T("\n"));
        acedInitGet(0, _T("LType eXit none"));
        TCHAR word[133] = {0};
        int status = acedGetKword(nullptr, word);
        if (c.keyword) {
            EXPECT_EQ(status, RTNORM) << c.answer;
            EXPECT_STREQ(word, c.keyword) << c.answer;
        } else {
            // After the refusal, the prompt asks again, finds no input left and returns RTCAN.
            EXPECT_EQ(status, RTCAN) << c.answer; // refused, then the input ran out
        }
    }
}

TEST_F(Editor, PointsDistancesAnglesAndTexts) {
    resbuf elevation = realBuffer(2.0);
    acedSetVar(_T("ELEVATION"), &elevation);
    // At point and distance prompts a space ends an answer. At the first string prompt, which does
    // not accept spaces, "one" and "two" are read separately.
    hosted::feedInput(_T("1,2 @1,1,1 @2<90 x 4,5,6 ")
                      _T("3,4 1'-3\" 0,0 3,4 90d 0,0 0,5 1,1 ")
                      _T("one two\nhello world\n\n"));
    ads_point p, base = {0.0, 0.0, 0.0};
    ASSERT_EQ(acedGetPoint(nullptr, nullptr, p), RTNORM);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 2.0);
    // 1,2 has no z, so ELEVATION's 2.0 is used.
    EXPECT_EQ(p[2], 2.0); // z from ELEVATION
    ASSERT_EQ(acedGetPoint(nullptr, nullptr, p), RTNORM);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 3.0);
    // @1,1,1 is added to the last point (1,2,2), giving (2,3,3).
    EXPECT_EQ(p[2], 3.0); // relative to the last point
    ASSERT_EQ(acedGetPoint(nullptr, nullptr, p), RTNORM);
    // @2<90 goes 2 units at 90 degrees from (2,3), giving (2,5). A tolerance is used because
    // cos(90 degrees) is not exactly zero in doubles.
    EXPECT_NEAR(p[0], 2.0, 1e-12);
    EXPECT_NEAR(p[1], 5.0, 1e-12);
    // "x" prints "Invalid point." and is asked again, then 4,5,6 is accepted.
    ASSERT_EQ(acedGetPoint(nullptr, _T("P: "), p), RTNORM); // "x" is refused first
    EXPECT_EQ(p[2], 6.0);
    resbuf last{};
    acedGetVar(_T("LASTPOINT"), &last);
    EXPECT_EQ(last.resval.rpoint[0], 4.0);

    double d = 0.0;
    // 3,4 gets z 2 from ELEVATION, so the distance from the origin is sqrt(9+16+4).
    ASSERT_EQ(acedGetDist(base, nullptr, &d), RTNORM);
    EXPECT_NEAR(d, std::sqrt(9.0 + 16.0 + 4.0), 1e-12); // 3D from the base
    // 1'-3" is 12 + 3 = 15.
    ASSERT_EQ(acedGetDist(base, nullptr, &d), RTNORM);
    EXPECT_EQ(d, 15.0); // feet and inches
    // With no base, two points are asked for. RSG_2D ignores z, so 0,0 to 3,4 is 5.
    acedInitGet(RSG_2D, nullptr);
    ASSERT_EQ(acedGetDist(nullptr, nullptr, &d), RTNORM); // two points
    EXPECT_EQ(d, 5.0);
    // "90d" reads as pi/2. Then 0,0 to 0,5 points straight up, which is also pi/2.
    ASSERT_EQ(acedGetAngle(nullptr, nullptr, &d), RTNORM);
    EXPECT_NEAR(d, M_PI / 2, 1e-12);
    ASSERT_EQ(acedGetAngle(nullptr, nullptr, &d), RTNORM);
    EXPECT_NEAR(d, M_PI / 2, 1e-12);
    ASSERT_EQ(acedGetCorner(base, nullptr, p), RTNORM);
    EXPECT_EQ(p[1], 1.0);
    // A corner needs a base point.
    EXPECT_EQ(acedGetCorner(nullptr, nullptr, p), RTERROR);

    TCHAR text[133];
    ASSERT_EQ(acedGetString(0, nullptr, text), RTNORM);
    EXPECT_STREQ(text, _T("one"));
    ASSERT_EQ(acedGetString(0, nullptr, text), RTNORM);
    EXPECT_STREQ(text, _T("two"));
    TCHAR small[6];
    // With spaces allowed, the whole line "hello world" is taken, then cut to 5 characters plus
    // the terminator.
    ASSERT_EQ(acedGetString(1, nullptr, small, 6), RTNORM);
    EXPECT_STREQ(small, _T("hello")); // cut to the buffer
    ASSERT_EQ(acedGetString(1, nullptr, text), RTNORM);
    EXPECT_STREQ(text, _T("")); // Enter
    EXPECT_NE(printed.find("Invalid point."), std::string::npos);
}

// The source is asked only once the fed input is used up. Its third call returns kEnd, so the
// third prompt cancels.
TEST_F(Editor, InputSourceSuppliesMoreLines) {
    int lines = 0;
    hosted::setInputSource([&lines](tstring& more, const tstring&) {
        if (lines == 2)
            return hosted::SourceRead::kEnd;
        more = lines++ == 0 ? _T("7\n") : _T("8\n");
        return hosted::SourceRead::kText;
    });
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(acedGetInt(nullptr, &a), RTNORM);
    EXPECT_EQ(acedGetInt(nullptr, &b), RTNORM);
    EXPECT_EQ(acedGetInt(nullptr, &c), RTCAN);
    EXPECT_EQ(a + b, 15);
    hosted::setInputSource(nullptr);
}

// The host's prompts and messages start a line of their own after a program's output left one
// open; what goes on after a prompt (an echoed answer, "*Cancel*") stays on its line, and text
// that starts with a line end is written as it is.
TEST_F(Editor, HostTextStartsItsOwnLineAfterAProgramsOutput) {
    // Each case mixes host text with text that goes on a line, and gives the expected capture.
    const struct {
        std::vector<std::pair<bool, const TCHAR*>> texts; // host text (true) or going on
        const char* printed;
    } cases[] = {
        {{{false, _T("abc")}, {true, _T("Invalid point.\n")}}, "abc\nInvalid point.\n"},
        {{{true, _T("Point: ")}, {false, _T("1,2\n")}, {true, _T("Next: ")}}, "Point: 1,2\nNext: "},
        {{{true, _T("Point: ")}, {false, _T("*Cancel*\n")}}, "Point: *Cancel*\n"},
        {{{true, _T("Point: ")}, {true, _T("Invalid point.\n")}}, "Point: \nInvalid point.\n"},
        {{{false, _T("abc")}, {true, _T("\nOwn break\n")}}, "abc\nOwn break\n"},
        {{{false, _T("abc")}, {true, _T("")}, {false, _T("def")}}, "abcdef"},
    };
    for (const auto& c : cases) {
        // Setting a printer also resets its state to a line's start.
        ovrx_setPrinter(capture); // a new printer starts at a line's start
        printed.clear();
        for (const auto& text : c.texts)
            (text.first ? ovrx_print : ovrx_printOn)(text.second);
        EXPECT_EQ(printed, c.printed);
    }
}

// A Lisp expression not complete at the end of a line asks the source for more with the
// pending prompt: its open brackets, a '"' inside a string; a cancel drops it. Comments, block
// comments too, hide their brackets, as from the Lisp reader. An empty line here cancels.
TEST_F(Editor, AnExpressionNotCompleteShowsThePendingPrompt) {
    // In the second case the pending prompt shows two open brackets plus '"', and the string keeps
    // its line end ("a\nb").
    struct {
        std::vector<const char*> lines;
        const char* prompts; // each prompt the source was shown, then "|"
        const char* printed;
    } const cases[] = {
        {{"(+ 1 2", "3)"}, "Command: |(_> |Command: |", "6\n"},
        {{"(list (strcat \"a", "b\") ; (", "2)"},
         "Command: |((\"_> |(_> |Command: |",
         "(\"a\\nb\" 2)\n"},
        {{"(+ 4 ;| ( ", "|; 5)"}, "Command: |(_> |Command: |", "9\n"},
        {{"(+ 1", "", "(+ 7 1)"}, "Command: |(_> |Command: |Command: |", "*Cancel*\n8\n"},
    };
    for (const auto& c : cases) {
        printed.clear();
        std::string prompts;
        size_t next = 0;
        hosted::setInputSource([&](tstring& more, const tstring& prompt) {
            // Any further request after the end is answered with kEnd again.
            if (next > c.lines.size()) // asked again after the end
                return hosted::SourceRead::kEnd;
            // Every prompt shown is recorded, including the one for the read that finds the lines
            // used up, which gives the trailing "Command: |".
            prompts += ov::os::toDisk(prompt) + "|";
            if (next++ == c.lines.size())
                return hosted::SourceRead::kEnd;
            const std::string line = c.lines[next - 1];
            // An empty line cancels: the pending "(+ 1" is dropped with "*Cancel*", and a fresh
            // "Command: " follows.
            if (line.empty())
                return hosted::SourceRead::kCancel;
            more = ov::os::fromDisk(line) + _T("\n");
            return hosted::SourceRead::kText;
        });
        // Reads and runs commands from the source until it reports its end.
        hosted::runCommands();
        EXPECT_EQ(prompts, c.prompts) << c.lines[0];
        EXPECT_EQ(printed, c.printed) << c.lines[0];
    }
    hosted::setInputSource(nullptr);
}
