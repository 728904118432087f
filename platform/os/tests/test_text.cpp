/* Tests of the text idiom: conversions and Windows-meaning formatting. */
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "os_text.h"
#include "ovhost_run.h"
#include "tchar.h"

using ov::os::fromUtf8;
using ov::os::toUtf8;

TEST(Text, Utf8RoundTripsEveryPlane) {
    std::wstring text = L"a\u00e9\u20ac\U0001F600z";
    EXPECT_EQ(toUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
}

TEST(Text, InvalidUtf8BytesReadAsLatin1) {
    struct Case {
        const char* bytes;
        std::wstring wide;
    } cases[] = {
        {"\xe9t\xe9", L"\u00e9t\u00e9"},         /* lone Latin-1 bytes */
        {"\xc0\x80", L"\u00c0\u0080"},           /* overlong encoding */
        {"\xed\xa0\x80", L"\u00ed\u00a0\u0080"}, /* surrogate */
        {"\xe2\x82", L"\u00e2\u0082"},           /* cut sequence */
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromUtf8(c.bytes), c.wide) << c.bytes;
}

TEST(Text, FormatTakesTextOfTheBuildWidth) {
    TCHAR buf[64];
    int n = _sntprintf(buf, 64, _T("%s|%c|%S|%5d|%I64d|%%"), _T("ab"), _T('x'),
#ifdef _UNICODE
                       "narrow",
#else
                       L"wide",
#endif
                       42, static_cast<long long>(1) << 40);
#ifdef _UNICODE
    EXPECT_STREQ(buf, L"ab|x|narrow|   42|1099511627776|%");
#else
    EXPECT_STREQ(buf, "ab|x|wide|   42|1099511627776|%");
#endif
    EXPECT_EQ(n, static_cast<int>(_tcslen(buf)));
}

TEST(Text, FormatCutsAndReportsTheWholeLength) {
    TCHAR buf[8];
    buf[7] = _T('#');
    int n = _sntprintf(buf, 5, _T("%s"), _T("0123456789"));
    EXPECT_EQ(n, 10);
    EXPECT_EQ(ov::os::tstring(buf), ov::os::tstring(_T("0123")));
    EXPECT_EQ(buf[7], _T('#'));
    EXPECT_EQ(_sntprintf(buf, 0, _T("abc")), 3);
}

TEST(Text, FileOutputIsUtf8OnDisk) {
    FILE* f = _tfopen(_T("text_out.txt"), _T("wt"));
    ASSERT_NE(f, nullptr);
    _ftprintf(f, _T("%s (%d)\n"), _T("caf\u00e9"), 7);
    fclose(f);
    FILE* r = fopen("text_out.txt", "rb");
    ASSERT_NE(r, nullptr);
    char line[32] = {0};
    size_t got = fread(line, 1, sizeof line - 1, r);
    fclose(r);
    /* the narrow literal is UTF-8 already; the wide one is written as UTF-8 */
    EXPECT_EQ(std::string(line, got), "caf\xc3\xa9 (7)\n");
}

TEST(Text, CaseBlindCompareFoldsAsciiOnly) {
    EXPECT_EQ(_tcsicmp(_T("Plant.DBF"), _T("plant.dbf")), 0);
    EXPECT_LT(_tcsicmp(_T("abc"), _T("ABD")), 0);
    EXPECT_GT(_tcsnicmp(_T("abz"), _T("ABc"), 3), 0);
    EXPECT_EQ(_tcsnicmp(_T("abz"), _T("ABc"), 2), 0);
}

TEST(Text, CaseIsFoldedForEveryScript) {
    EXPECT_TRUE(ov::os::equalIgnoringCase(L"PIPE.dbf", L"pipe.DBF"));
    EXPECT_TRUE(ov::os::equalIgnoringCase(L"\u00c9T\u00c9", L"\u00e9t\u00e9"));
    // Greek and Cyrillic, in whatever locale the program runs.
    EXPECT_TRUE(ov::os::equalIgnoringCase(L"\u039b\u0416", L"\u03bb\u0436"));
    // Text of the build's width folds by character (UTF-8 in the 8-bit build).
    EXPECT_EQ(ov::os::foldedText(_T("W$0$B \u00c9 \u039b \u4e2d")),
              ov::os::foldedText(_T("w$0$b \u00e9 \u03bb \u4e2d")));
    EXPECT_EQ(ov::os::foldCase(0xD7), 0xD7); /* the multiplication sign has no case */
    EXPECT_FALSE(ov::os::equalIgnoringCase(L"pipe", L"pipes"));
    EXPECT_FALSE(ov::os::equalIgnoringCase(L"[", L"{")); /* not letters */
}

/* Names DXF readers take for one compare equal folded (ezdxf lowers them, where a final
 * sigma lowers as the final form; full case folding joins those and more). */
TEST(Text, NamesFoldAsUnicodeFoldsThem) {
    const struct {
        const wchar_t *a, *b;
    } kSame[] = {{L"W$0$B\u0391\u039e\u039f\u039d\u0391\u03a3",
                  L"w$0$b\u03b1\u03be\u03bf\u03bd\u03b1\u03c2"},
                 {L"\u0130X", L"i\u0307x"},
                 {L"STRASSE", L"stra\u00dfe"},
                 {L"\u1e9e", L"ss"},
                 {L"\ufb03", L"FFI"},
                 {L"\u01c5", L"\u01c6"},
                 {L"\u13a0", L"\uab70"}};
    for (const auto& same : kSame)
        EXPECT_EQ(ov::os::foldedText(ov::os::fromDisk(toUtf8(same.a))),
                  ov::os::foldedText(ov::os::fromDisk(toUtf8(same.b))))
            << toUtf8(same.a);
    EXPECT_NE(ov::os::foldedText(_T("\u0131")), ov::os::foldedText(_T("i")));
}

/* Python's str.casefold judges the folding of every character of the first two planes: two
 * characters fold to the same text here exactly when they fold to the same text there. */
TEST(Text, FoldingJoinsWhatPythonsCasefoldJoins) {
    const unsigned kLast = 0x1FFFF;
    std::ofstream out("text_folds.txt");
    for (unsigned code = 0; code <= kLast; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        out << std::hex << code << ':';
        for (wchar_t c : fromUtf8(ov::os::toDisk(
                 ov::os::foldedText(ov::os::fromDisk(toUtf8(std::wstring(1, wchar_t(code))))))))
            out << ' ' << static_cast<unsigned>(c);
        out << '\n';
    }
    out.close();
    int status = -1;
    const std::string differences = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c",
         "import sys\n"
         "ours, theirs = {}, {}\n"
         "for line in open(sys.argv[1]):\n"
         "    code, folded = line.split(':')\n"
         "    key = chr(int(code, 16)).casefold()\n"
         "    if ours.setdefault(folded, key) != key or theirs.setdefault(key, folded) != folded:\n"
         "        print(code, folded.strip(), key.encode('unicode_escape'))\n",
         "text_folds.txt"},
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(differences.substr(0, 2000), "");
}

TEST(Text, WindowsCodePagesConvertBothWays) {
    struct Case {
        unsigned codePage;
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {437, "Gr\xe1\x9d\xa4", L"Gr\u00df\u00a5\u00f1"},
        {850, "\x82\x90\x9d", L"\u00e9\u00c9\u00d8"},
        {866, "\x8f\xe0\xa8\xa2\xa5\xe2", L"\u041f\u0440\u0438\u0432\u0435\u0442"},
        {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", L"\u041f\u0440\u0438\u0432\u0435\u0442"},
        {1252, "\x80\xe9\x9f", L"\u20ac\u00e9\u0178"},
        {1252, "\x81\x8d", L"\u0081\u008d"}, /* undefined bytes stand for themselves */
        {932, "\x93\xfa\x96\x7b", L"\u65e5\u672c"},
        {4711, "\xe9", L"\u00e9"}, /* an unknown code page counts as 1252 */
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ov::os::fromWindowsCodePage(c.bytes, c.codePage), c.wide) << c.codePage;
        EXPECT_EQ(ov::os::toWindowsCodePage(c.wide, c.codePage), c.bytes) << c.codePage;
    }
    /* A character the code page cannot hold becomes '?'. */
    EXPECT_EQ(ov::os::toWindowsCodePage(L"a\u041f\u20ac", 437), "a??");
    EXPECT_EQ(ov::os::toWindowsCodePage(L"\u00e9", 866), "?");
}

// A terminal whose locale's character set takes more than a byte a character and is not UTF-8
// (EUC-JP, a locale of it made in a folder of the test's own): its keys read in pieces give
// each character once it is whole, a byte that starts none is kept as it came (no UTF-8, so a
// line editor leaves it out); text written to it is in EUC-JP, a character it cannot show '?',
// and text written to a pipe stays UTF-8.
TEST(Text, ATerminalIsReadAndWrittenInItsLocalesCharacterSet) {
    char folder[] = "/tmp/ov-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string locales = folder, source = locales + "/euc.src";
    std::ofstream(source) << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n";
    const std::string command =
        "localedef -c -i " + source + " -f EUC-JP " + locales + "/euc >/dev/null 2>&1";
    [[maybe_unused]] const int made = std::system(command.c_str()); // warns of the rest
    if (!std::ifstream(locales + "/euc/LC_CTYPE").good()) {
        std::filesystem::remove_all(locales);
        GTEST_SKIP() << "localedef (the locales package scripts/setup installs) made no EUC-JP "
                        "locale";
    }
    setenv("LOCPATH", folder, 1);
    setenv("LC_ALL", "euc", 1);
    ov::os::TerminalInput keys;
    EXPECT_EQ(keys.decode("a\xa4"), "a");             // あ cut after its first byte
    EXPECT_EQ(keys.decode("\xa2z"), "\xe3\x81\x82z"); // あ whole
    EXPECT_EQ(keys.decode("\xffq"), "\xffq");         // no character
    int terminal = -1, screen = -1, pipe[2] = {-1, -1};
    ASSERT_EQ(openpty(&terminal, &screen, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string text = "\xe3\x81\x82\xe2\x82\xac!"; // あ€!
    EXPECT_EQ(ov::os::toTerminal(text, screen), "\xa4\xa2?!");
    EXPECT_EQ(ov::os::toTerminal(text, pipe[1]), text);
    for (int fd : {terminal, screen, pipe[0], pipe[1]})
        close(fd);
    unsetenv("LC_ALL");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(locales);
}
