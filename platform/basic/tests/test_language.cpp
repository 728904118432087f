/* Tests of the language: each case a script and what it reports, through the engine's
 * C interface (compile, run, an extension module that collects reports). */
#include <gtest/gtest.h>

#include "harness.h"
#include "os_interrupt.h"

// One script and the text h.run returns for it: report lines joined by a bar, or a compile error
// with line and column, or a runtime error with its number and line after any reports made before
// it.
struct Case {
    const wchar_t* name;
    const wchar_t* script;
    const wchar_t* expected;
};

// Each case gets a fresh Harness, so module variables, properties and reports of one case cannot
// reach the next; a failure is tagged with the case name.
static void runCases(const Case* cases, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        Harness h;
        EXPECT_EQ(h.run(cases[k].script), cases[k].expected) << cases[k].name;
    }
}

/* Scripts too big to write out: they must be refused at compile time, not overflow the
 * native stack. */
TEST(Language, HugeScriptsAreRefusedNotCrashed) {
    Harness h;
    std::wstring chain = L"Sub Main\nx = 1";
    for (int k = 0; k < 100000; ++k)
        chain += L" + 1";
    chain += L"\nEnd Sub";
    EXPECT_EQ(h.run(chain).rfind(L"compile error: Expression too complex at 2:", 0), 0u);

    std::wstring nested = L"Sub Main\n";
    // A thousand If lines, never closed and with no End Sub: the depth limit has to fire before
    // the missing ends are reported.
    for (int k = 0; k < 1000; ++k)
        nested += L"If 1 Then\n";
    EXPECT_EQ(h.run(nested).rfind(L"compile error: Nesting too deep", 0), 0u);

    // 5000 opening and closing parentheses around 1 test the same limit inside one expression.
    std::wstring parens = L"Sub Main\nx = " + std::wstring(5000, L'(') + L"1" +
                          std::wstring(5000, L')') + L"\nEnd Sub";
    EXPECT_EQ(h.run(parens).rfind(L"compile error: Nesting too deep", 0), 0u);

    std::wstring types;
    // For k = 0 this adds Type T0 with member m As T1; the chain runs T0 to T99, each holding the
    // next, and ends at T100 with an Integer, 101 types deep with no cycle, so only depth can
    // refuse it.
    for (int k = 0; k < 100; ++k)
        types +=
            L"Type T" + std::to_wstring(k) + L"\nm As T" + std::to_wstring(k + 1) + L"\nEnd Type\n";
    types += L"Type T100\nv As Integer\nEnd Type\nSub Main\nEnd Sub";
    EXPECT_EQ(h.run(types).rfind(L"compile error: Type nesting too deep", 0), 0u);

    EXPECT_EQ(h.run(L"Sub Main\ns = \"x\"\nDo\ns = s & s\nLoop\nEnd Sub"),
              L"runtime error 7: Out of memory at 4");
}

TEST(Language, Expressions) {
    // Traced: 3 ^ 2 = 9, 2 * 9 = 18, -4 / 2 = -2, so 1 + 18 + 2 = 21; -2 ^ 2 is -(2 ^ 2) since
    // power binds tighter; true is -1, so (1 < 2) And Not (3 = 4) is -1 and 5 Or 2 is 7, joined as
    // -17; 30000 + 30000 passes the Integer range yet gives 60000; &HFF + 1 is 255 + 1. The NaN
    // case reports 0, -1, 0, 0, 0 and then falls to Case Else.
    static const Case cases[] = {
        {L"precedence", L"Sub Main\nReport CStr(1 + 2 * 3 ^ 2 - -4 / 2)\nEnd Sub", L"21"},
        {L"unary minus below power", L"Sub Main\nReport CStr(-2 ^ 2)\nEnd Sub", L"-4"},
        {L"integer division and mod",
         L"Sub Main\nReport CStr(17 \\ 5) & \",\" & CStr(17 Mod 5)\nEnd Sub", L"3,2"},
        {L"comparison and logic",
         L"Sub Main\nReport CStr((1 < 2) And Not (3 = 4)) & CStr(5 Or 2)\nEnd Sub", L"-17"},
        {L"string compare",
         L"Sub Main\nIf \"abc\" < \"abd\" And \"a\" <> \"A\" Then Report \"yes\"\nEnd Sub", L"yes"},
        {L"concatenation of numbers", L"Sub Main\nReport 1 & 2.5 & \"x\"\nEnd Sub", L"12.5x"},
        {L"plus joins texts", L"Sub Main\nReport \"a\" + \"b\"\nEnd Sub", L"ab"},
        {L"integer overflow widens", L"Sub Main\nReport CStr(30000 + 30000)\nEnd Sub", L"60000"},
        {L"hex literal", L"Sub Main\nReport CStr(&HFF + 1)\nEnd Sub", L"256"},
        {L"fraction text", L"Sub Main\nReport CStr(1 / 4) & \" \" & Str$(-0.5)\nEnd Sub",
         L".25 -.5"},
        /* a NaN from an extension has no order: only <> holds for it, itself included */
        {L"NaN compares with nothing",
         L"Sub Main\nDim n As Double\nn = NotANumber()\nReport CStr(n = n) & CStr(n <> n) & "
         L"CStr(n >= 5) & CStr(n < 5) & CStr(n <= n)\nSelect Case n\nCase 1 To 9\nReport "
         L"\"in\"\nCase Is <= 0\nReport \"below\"\nCase Else\nReport \"none\"\nEnd Select\nEnd Sub",
         L"0-1000|none"},
    };
    // The division counts the entries of the static array.
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, StringFunctions) {
    // Traced on Hello World: Len 11, Mid$ from 7 gives World, Mid from 2 for 3 gives ell, Left$ 2
    // gives He, Right$ 3 gives rld; InStr finds c at 3, from 4 at 6, and z nowhere as 0, giving
    // 360; Val reads the number at the start of " 12.5abc" and reads &H10 as 16; Mid$ past the end
    // is empty and Left$ longer than the text gives all of it.
    static const Case cases[] = {
        {L"len mid left right",
         L"Sub Main\nDim s As String\ns = \"Hello World\"\n"
         L"Report Len(s) & Mid$(s, 7) & Mid(s, 2, 3) & Left$(s, 2) & Right$(s, 3)\nEnd Sub",
         L"11WorldellHerld"},
        {L"chr asc", L"Sub Main\nReport Chr$(65) & Asc(\"a\") & Chr$(34)\nEnd Sub", L"A97\""},
        {L"str val",
         L"Sub Main\nReport Str$(42) & \"/\" & Val(\" 12.5abc\") & \"/\" & Val(\"&H10\")\nEnd Sub",
         L" 42/12.5/16"},
        {L"case and trim",
         L"Sub Main\nReport UCase$(\"aB\") & LCase$(\"Cd\") & \"[\" & Trim$(\"  x y \") & "
         L"\"]\"\nEnd Sub",
         L"ABcd[x y]"},
        {L"instr",
         L"Sub Main\nReport InStr(\"abcabc\", \"c\") & InStr(4, \"abcabc\", \"c\") & "
         L"InStr(\"abc\", \"z\")\nEnd Sub",
         L"360"},
        {L"mid past the end",
         L"Sub Main\nReport \"[\" & Mid$(\"abc\", 5, 2) & Left$(\"ab\", 9) & \"]\"\nEnd Sub",
         L"[ab]"},
    };
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, ControlFlow) {
    // Traced: Step -4 from 10 gives 10, 6, 2 and stops as -2 is below 1; the first Do leaves by
    // Exit Do at 50 before Until can hold, then Do While counts down to 45; in the select case,
    // For Each_ = 1 To 0 runs no pass, and v takes 0, 3, 6, 9, giving zero, low for 1 To 4, other,
    // and high for Is >= 9; Exit For leaves i at 3.
    static const Case cases[] = {
        {L"if elseif else",
         L"Sub Main\nDim i As Integer\nFor i = 1 To 3\nIf i = 1 Then\nReport \"one\"\n"
         L"ElseIf i = 2 Then\nReport \"two\"\nElse\nReport \"many\"\nEnd If\nNext i\nEnd Sub",
         L"one|two|many"},
        {L"single-line if with else",
         L"Sub Main\nIf 1 > 2 Then Report \"a\" Else Report \"b\": Report \"c\"\nEnd Sub", L"b|c"},
        {L"for step down",
         L"Sub Main\nDim s As String\nFor i = 10 To 1 Step -4\ns = s & i & \" \"\nNext\nReport "
         L"s\nEnd Sub",
         L"10 6 2 "},
        {L"do loop until and exit do",
         L"Sub Main\nDim n As Long\nDo\nn = n + 1\nIf n = 50 Then Exit Do\nLoop Until n > "
         L"100\nReport CStr(n)\n"
         L"Do While n > 45\nn = n - 1\nLoop\nReport CStr(n)\nEnd Sub",
         L"50|45"},
        {L"while wend",
         L"Sub Main\nDim k As Integer\nWhile k < 3\nk = k + 1\nWend\nReport CStr(k)\nEnd Sub",
         L"3"},
        {L"select case",
         L"Sub Main\nFor Each_ = 1 To 0\nNext\nDim v\nFor v = 0 To 9 Step 3\nSelect Case v\n"
         L"Case 0\nReport \"zero\"\nCase 1 To 4, 7\nReport \"low\"\nCase Is >= 9\nReport \"high\"\n"
         L"Case Else\nReport \"other\"\nEnd Select\nNext\nEnd Sub",
         L"zero|low|other|high"},
        {L"select on text",
         L"Sub Main\nSelect Case \"b\"\nCase \"a\", \"b\"\nReport \"ab\"\nEnd Select\nEnd Sub",
         L"ab"},
        {L"exit for and exit sub",
         L"Sub Main\nFor i = 1 To 10\nIf i = 3 Then Exit For\nNext\nReport CStr(i)\nExit "
         L"Sub\nReport \"never\"\nEnd Sub",
         L"3"},
    };
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, RoutinesAndArguments) {
    // Traced: 10! = 3628800; Change adds 1 to x by reference and only to a copy of y, giving 1,0;
    // Inc (x) passes a copy while Inc x and Call Inc(x) pass x itself, taking it from 1 to 3; Half
    // turns the Long 9 into 4.5 and writes it back rounded half to even as 4; Total sums 2 + 3 + 4
    // from LBound 1 to UBound 3; two calls of Bump add STEPS twice to count.
    static const Case cases[] = {
        {L"function result and recursion",
         L"Function Fact(n As Integer) As Long\nIf n <= 1 Then\nFact = 1\nElse\nFact = n * Fact(n "
         L"- 1)\n"
         L"End If\nEnd Function\nSub Main\nReport CStr(Fact(10))\nEnd Sub",
         L"3628800"},
        {L"byref and byval",
         L"Sub Change(a As Integer, ByVal b As Integer)\na = a + 1\nb = b + 1\nEnd Sub\n"
         L"Sub Main\nDim x As Integer, y As Integer\nChange x, y\nReport x & \",\" & y\nEnd Sub",
         L"1,0"},
        {L"parenthesised argument is by value",
         L"Sub Inc(a)\na = a + 1\nEnd Sub\nSub Main\nx = 1\nInc (x)\nInc x\nCall Inc(x)\nReport "
         L"CStr(x)\nEnd Sub",
         L"3"},
        {L"byref of another type is written back",
         L"Sub Half(d As Double)\nd = d / 2\nEnd Sub\nSub Main\nDim n As Long\nn = 9\nHalf "
         L"n\nReport CStr(n)\nEnd Sub",
         L"4"},
        {L"array element by reference",
         L"Sub Put(v As String)\nv = \"set\"\nEnd Sub\nSub Main\nDim a(2) As String\nPut "
         L"a(1)\nReport a(1)\nEnd Sub",
         L"set"},
        {L"array parameter",
         L"Function Total(a() As Integer) As Integer\nFor i = LBound(a) To UBound(a)\nTotal = "
         L"Total + a(i)\nNext\n"
         L"End Function\nSub Main\nDim v(1 To 3) As Integer\nv(1) = 2: v(2) = 3: v(3) = 4\nReport "
         L"CStr(Total(v))\nEnd Sub",
         L"9"},
        {L"module variables keep their values between calls",
         L"Dim count As Integer\nConst STEPS = 2\nSub Bump\ncount = count + STEPS\nEnd Sub\n"
         L"Sub Main\nBump\nBump\nReport CStr(count)\nEnd Sub",
         L"4"},
    };
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, ArraysAndRecords) {
    // Traced: ReDim Preserve a(4) keeps a(2) = 7, so UBound, a(2) and a(4) give 4 and 71, and the
    // plain ReDim a(1) starts again from 0; m(1, 2) * m(0, 1) = 5 * 3; y = x copies the nested
    // record, so setting x.p.a to 9 leaves y at 3; in the last case 12 comes from text, 2.5
    // becomes the text 2.5, and 2.5 into an Integer rounds half to even to 2, giving 22.5.
    static const Case cases[] = {
        {L"redim and preserve",
         L"Sub Main\nDim a() As Integer\nReDim a(2)\na(2) = 7\nReDim Preserve a(4)\na(4) = 1\n"
         L"Report UBound(a) & \" \" & a(2) & a(4)\nReDim a(1)\nReport CStr(a(1))\nEnd Sub",
         L"4 71|0"},
        {L"two dimensions",
         L"Sub Main\nDim m(1, 2) As Long\nm(1, 2) = 5\nm(0, 1) = 3\nReport m(1, 2) * m(0, 1)\nEnd "
         L"Sub",
         L"15"},
        {L"records copy by value",
         L"Type Pair\na As Integer\nb As String\nEnd Type\nType Outer\np As Pair\nEnd Type\n"
         L"Sub Main\nDim x As Outer, y As Outer\nx.p.a = 3\nx.p.b = \"q\"\ny = x\nx.p.a = 9\n"
         L"Report y.p.a & y.p.b & x.p.a\nEnd Sub",
         L"3q9"},
        {L"array of records",
         L"Type P\nv As Double\nEnd Type\nSub Main\nDim a(3) As P\na(2).v = 1.5\nReport "
         L"CStr(a(2).v * 2)\nEnd Sub",
         L"3"},
        {L"typed variable conversion",
         L"Sub Main\nDim i As Integer, s As String\ni = \"12\"\ns = 2.5\ni = 2.5\nReport i & "
         L"s\nEnd Sub",
         L"22.5"},
    };
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, CompileErrorsCarryTextLineAndColumn) {
    // Columns count from 1: in "  x = (1 +" column 11 is just past the +, where the expression is
    // missing; Nowhere starts at column 3 after two spaces; column 24 of the Open line is the #;
    // the circular type points at A in Type A; Sub main duplicates Sub Main because routine names
    // compare ignoring case; Shell and Kill have no routine behind them.
    static const Case cases[] = {
        {L"syntax", L"Sub Main\n  x = (1 +\nEnd Sub",
         L"compile error: Expected: expression at 2:11"},
        {L"missing routine", L"Sub Main\n  Nowhere 1\nEnd Sub",
         L"compile error: Sub or Function not defined at 2:3"},
        {L"wrong argument count", L"Sub F(a)\nEnd Sub\nSub Main\nF 1, 2\nEnd Sub",
         L"compile error: Wrong number of arguments at 4:1"},
        {L"builtin argument count", L"Sub Main\nx = Len()\nEnd Sub",
         L"compile error: Wrong number of arguments at 2:5"},
        {L"missing end", L"Sub Main\nIf 1 Then\nEnd Sub",
         L"compile error: Unexpected END SUB at 3:1"},
        {L"unterminated text", L"Sub Main\nx = \"abc\nEnd Sub",
         L"compile error: Unterminated string at 2:5"},
        {L"unknown type", L"Sub Main\nDim p As Nothing\nEnd Sub",
         L"compile error: User-defined type not defined at 2:10"},
        {L"circular type", L"Type A\nb As B\nEnd Type\nType B\na As A\nEnd Type\nSub Main\nEnd Sub",
         L"compile error: Circular type definition at 1:6"},
        {L"duplicate routine", L"Sub Main\nEnd Sub\nSub main\nEnd Sub",
         L"compile error: Duplicate definition at 3:5"},
        {L"no file or process built-ins", L"Sub Main\nShell \"rm -rf /\"\nEnd Sub",
         L"compile error: Sub or Function not defined at 2:1"},
        {L"no file built-ins", L"Sub Main\nKill \"C:\\x\"\nEnd Sub",
         L"compile error: Sub or Function not defined at 2:1"},
        {L"no file statements", L"Sub Main\nOpen \"x\" For Output As #1\nEnd Sub",
         L"compile error: Invalid character at 2:24"},
        {L"statement outside a routine", L"x = 1\n",
         L"compile error: Statement not allowed outside a procedure at 1:1"},
    };
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, RuntimeErrorsStopTheRunWithTextAndLine) {
    // A runtime error ends the run at once: before is reported, after never is, and the line is
    // that of the failing statement, such as 4 for a(4) = 1 past the bound 3. (-8) ^ 0.5 has no
    // real result and gives error 5, 10 ^ 400 is beyond a Double and gives 6, and ReDim
    // a(100000000) asks for 100000001 elements.
    static const Case cases[] = {
        {L"subscript",
         L"Sub Main\nDim a(3)\nReport \"before\"\na(4) = 1\nReport \"after\"\nEnd Sub",
         L"before|runtime error 9: Subscript out of range at 4"},
        {L"undimensioned", L"Sub Main\nDim a() As String\nx = a(0)\nEnd Sub",
         L"runtime error 9: Subscript out of range at 3"},
        {L"division by zero", L"Sub Main\nx = 0\ny = 1 / x\nEnd Sub",
         L"runtime error 11: Division by zero at 3"},
        {L"overflow", L"Sub Main\nDim i As Integer\ni = 40000\nEnd Sub",
         L"runtime error 6: Overflow at 3"},
        {L"power without a number", L"Sub Main\nx = (-8) ^ 0.5\nEnd Sub",
         L"runtime error 5: Illegal function call at 2"},
        {L"power too large", L"Sub Main\nx = 10 ^ 400\nEnd Sub", L"runtime error 6: Overflow at 2"},
        {L"type mismatch", L"Sub Main\nDim i As Integer\ni = \"abc\"\nEnd Sub",
         L"runtime error 13: Type mismatch at 3"},
        {L"endless recursion",
         L"Function Down(n)\nDown = Down(n + 1)\nEnd Function\nSub Main\nx = Down(1)\nEnd Sub",
         L"runtime error 28: Out of stack space at 2"},
        {L"fixed array refuses redim", L"Sub Main\nDim a(2)\nReDim a(5)\nEnd Sub",
         L"runtime error 10: This array is fixed or temporarily locked at 3"},
        {L"huge array", L"Sub Main\nReDim a(100000000)\nEnd Sub",
         L"runtime error 7: Out of memory at 2"},
        {L"member of a non-record", L"Sub Main\nx = 1\ny = x.z\nEnd Sub",
         L"runtime error 424: Object required at 3"},
    };
    runCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(Language, ALoopPastTheTimeBoundIsInterrupted) {
    ov::os::setScriptTimeLimit(0.05);
    static const Case cases[] = {
        {L"empty loop", L"Sub Main\nReport \"in\"\nDo\nLoop\nEnd Sub",
         L"in|runtime error 18: User interrupt occurred at 3"},
        {L"counting loop",
         L"Sub Main\nDim i As Long\nFor i = 1 To 2000000000\nx = i\nNext i\nEnd Sub",
         L"runtime error 18: User interrupt occurred at 3"},
    };
    // runCases uses only EXPECT, so control always reaches the line that sets the bound back to 0
    // for later tests.
    runCases(cases, sizeof cases / sizeof cases[0]);
    ov::os::setScriptTimeLimit(0);
}

TEST(Language, RunsTheNamedFunctionOnly) {
    Harness h;
    const wchar_t* script =
        L"Sub Main\nReport \"main\"\nEnd Sub\nSub Other\nReport \"other\"\nEnd Sub\n"
        L"Sub Args(a)\nEnd Sub";
    // The second argument names the routine: OTHER matches Other ignoring case, and an empty name
    // runs Main.
    EXPECT_EQ(h.run(script, "OTHER"), L"other");
    EXPECT_EQ(h.run(script, ""), L"main");
    // A name with no routine, or a routine that takes parameters like Args, is not started at all.
    EXPECT_EQ(h.run(script, "missing"), L"not started");
    EXPECT_EQ(h.run(script, "Args"), L"not started");
}

/* Text cut and shuffled from valid scripts compiles to an error or a program, never to a
 * crash (the sanitizer build watches memory). Only compiled: a mangled loop may not end. */
TEST(Language, MangledScriptsOnlyFailToCompile) {
    // The pool mixes keywords, names, operators, a line break and an underscore, so the shuffled
    // texts hit many partial statements.
    const std::wstring words[] = {
        L"Sub",   L"Main",   L"End",     L"Function", L"If",   L"Then",    L"Else",     L"ElseIf",
        L"For",   L"To",     L"Next",    L"Do",       L"Loop", L"While",   L"Wend",     L"Select",
        L"Case",  L"Is",     L"Dim",     L"ReDim",    L"As",   L"Integer", L"String",   L"Type",
        L"Begin", L"Dialog", L"TextBox", L".f",       L"x",    L"a(1)",    L"p.x",      L"(",
        L")",     L",",      L"=",       L"<",        L"+",    L"&",       L"\"t\"",    L"1",
        L"2.5",   L":",      L"\n",      L"Exit",     L"Call", L"Const",   L"Preserve", L"ByVal",
        L"ByRef", L"Not",    L"Mod",     L"_"};
    const size_t n = sizeof words / sizeof words[0];
    // A fixed seed makes every run build the same 3000 texts, so a failing text can be found
    // again.
    unsigned seed = 12345;
    auto next = [&seed]() {
        // Linear congruential step that wraps in unsigned arithmetic; the result keeps the 15 bits
        // from bit 16 up, 0 to 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    Harness h;
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        // Each text has 1 to 40 words, each followed by a space.
        int length = 1 + static_cast<int>(next() % 40);
        for (int k = 0; k < length; ++k)
            text += words[next() % n] + L" ";
        std::basic_string<TCHAR> t = tText(text);
        ov_basic_CompileBlock block{};
        block.kind = 1;
        block.text = t.c_str();
        block.instance = h.instance;
        // Cleared first so a nonempty error after a refusal shows this compile reported it.
        h.compileError.clear();
        // Code that compiles is freed at once, so 3000 rounds do not pile up code handles.
        if (npb_compile(&block) == 0)
            npb_free(block.code);
        else
            EXPECT_FALSE(h.compileError.empty()) << "a refused script names its error";
    }
}
