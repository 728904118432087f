/* Tests of the text operations: editing in place, copies, comparison, wildcards, versions,
 * words and tokens, wrapping, keywords, base-36 numbers and angles. The wildcard, base-36
 * and angle tables were computed with Python (fnmatch.fnmatchcase, int(s, 36),
 * math.radians and math.degrees). */
#include <gtest/gtest.h>

#include <math.h>

#include <limits.h>

#include <string>
#include <vector>

#include "ov_mem.h"
#include "ov_str.h"
#include "ov_strlist.h"

// A string of the build's TCHAR, narrow or wide as TCHAR is.
typedef std::basic_string<TCHAR> tstring;

namespace {

/* Runs an in-place edit on a copy of text in a buffer with room to spare. */
tstring edited(const TCHAR* text, void (*edit)(TCHAR*, int), int width) {
    // The 64-unit buffer must hold the text and any padding. Every case here is far shorter.
    TCHAR buffer[64];
    _tcscpy(buffer, text);
    edit(buffer, width);
    return buffer;
}

std::vector<tstring> linesOf(ov_StrList* list) {
    // Copies each line in list order.
    std::vector<tstring> lines;
    for (ov_StrList_start(list); !ov_StrList_eol(list); ov_StrList_next(list))
        lines.push_back(ov_StrList_getCurr(list));
    return lines;
}

/* An allocator that fails the n-th allocation from now (counting from 1). */
int failAt;
// failAt counts allocations down, and the call that brings it from 1 to 0 answers null. At 0 the
// failures are off, so once one allocation has failed the rest pass through to malloc.
void* failingMalloc(size_t size) {
    if (failAt > 0 && --failAt == 0)
        return nullptr;
    return malloc(size);
}

} // namespace

TEST(Str, TrimsWhiteSpaceButNotOtherUnits) {
    TCHAR s[32];
    // delBlks trims both ends, including tab, carriage return and newline, and keeps inner blanks.
    _tcscpy(s, _T(" \t a b \r\n"));
    ov_Str_delBlks(s);
    EXPECT_STREQ(s, _T("a b"));
    _tcscpy(s, _T("    "));
    // A string of only blanks becomes the empty string.
    ov_Str_delBlks(s);
    EXPECT_STREQ(s, _T(""));
    _tcscpy(s, _T("  a  "));
    // rlb removes only leading blanks and rtb only trailing ones.
    ov_Str_rlb(s);
    EXPECT_STREQ(s, _T("a  "));
    ov_Str_rtb(s);
    EXPECT_STREQ(s, _T("a"));
    /* a no-break space is not white space in the C runtime's single-byte classes */
    _tcscpy(s, _T("\xA0x\xA0"));
    ov_Str_delBlks(s);
    EXPECT_STREQ(s, _T("\xA0x\xA0"));
    // A null string is accepted.
    ov_Str_delBlks(nullptr);
}

TEST(Str, PadsAndJustifies) {
    struct {
        void (*edit)(TCHAR*, int);
        const TCHAR* text;
        int width;
        const TCHAR* expected;
    } cases[] = {
        {ov_Str_cj, _T("ab"), 5, _T(" ab  ")},   {ov_Str_cj, _T("ab"), 6, _T("  ab  ")},
        {ov_Str_cj, _T("abcdef"), 3, _T("abc")}, {ov_Str_rj, _T("ab"), 4, _T("  ab")},
        {ov_Str_rj, _T("abcdef"), 3, _T("abc")}, {ov_Str_lj, _T("abcdef"), 3, _T("abc")},
        {ov_Str_lj, _T("ab"), 4, _T("ab  ")},    {ov_Str_lj, _T("ab"), -2, _T("")},
        {ov_Str_pad, _T("ab"), 4, _T("ab  ")},   {ov_Str_pad, _T("abcdef"), 3, _T("abcdef")},
    };
    // cj puts the odd spare blank on the right: "ab" at width 5 becomes one blank, ab, two blanks.
    // cj, rj and lj cut longer text to the width. lj yields the empty string for a negative width.
    // pad only lengthens and never cuts.
    for (const auto& c : cases)
        EXPECT_EQ(edited(c.text, c.edit, c.width), c.expected) << c.text << " " << c.width;
}

TEST(Str, StripsCharacters) {
    TCHAR s[32];
    _tcscpy(s, _T("a-b--c-"));
    // stripChar drops every '-' and answers s.
    EXPECT_EQ(ov_Str_stripChar(s, _T('-')), s);
    EXPECT_STREQ(s, _T("abc"));
    _tcscpy(s, _T(" a b "));
    // strip removes inner blanks as well as those at the ends.
    ov_Str_strip(s);
    EXPECT_STREQ(s, _T("ab"));
    _tcscpy(s, _T("xyxaxb"));
    // With 1, only the leading run xyx goes and the inner x stays, leaving "axb" in s. With 0,
    // every x and y goes, so the next call removes that x. A null set changes nothing.
    EXPECT_STREQ(ov_Str_stripChars(s, _T("xy"), 1), _T("axb"));
    EXPECT_STREQ(ov_Str_stripChars(s, _T("xy"), 0), _T("ab"));
    EXPECT_STREQ(ov_Str_stripChars(s, nullptr, 0), _T("ab"));
}

TEST(Str, CaseMappingFoldsOnlyLatinLetters) {
    TCHAR s[16];
    // Only a to z and A to Z are mapped, so 0xE4 stays as it is. toLower runs with one buffer as
    // both source and destination.
    ov_Str_toUpper(s, _T("aZ_1\xE4"));
    EXPECT_STREQ(s, _T("AZ_1\xE4"));
    ov_Str_toLower(s, s);
    EXPECT_STREQ(s, _T("az_1\xE4"));
}

TEST(Str, CopiesWithBounds) {
    TCHAR dst[16] = _T("junk");
    // With a null source, cpy writes the empty string and answers null.
    EXPECT_EQ(ov_Str_cpy(dst, nullptr), nullptr);
    EXPECT_STREQ(dst, _T(""));
    EXPECT_EQ(ov_Str_cpy(dst, _T("abc")), dst);
    EXPECT_EQ(ov_Str_cat(dst, _T("de")), dst);
    EXPECT_STREQ(dst, _T("abcde"));
    EXPECT_EQ(ov_Str_cat(dst, nullptr), nullptr);

    // ncpy answers 1 when the longer source was cut to n. It answers 0 when the source is shorter,
    // which is still copied, or null, which empties dst.
    EXPECT_EQ(ov_Str_ncpy(dst, _T("abcdef"), 3), 1);
    EXPECT_STREQ(dst, _T("abc"));
    EXPECT_EQ(ov_Str_ncpy(dst, _T("ab"), 3), 0);
    EXPECT_STREQ(dst, _T("ab"));
    EXPECT_EQ(ov_Str_ncpy(dst, nullptr, 3), 0);
    EXPECT_STREQ(dst, _T(""));

    // substr counts start from 1, so (2, 3) takes "bcd". A start of 0 acts as 1. A length running
    // past the end is cut there, and a start beyond the end gives the empty string.
    EXPECT_STREQ(ov_Str_substr(dst, _T("abcdef"), 2, 3), _T("bcd"));
    EXPECT_STREQ(ov_Str_substr(dst, _T("abcdef"), 0, 2), _T("ab"));
    EXPECT_STREQ(ov_Str_substr(dst, _T("abcdef"), 5, 9), _T("ef"));
    EXPECT_STREQ(ov_Str_substr(dst, _T("abcdef"), 7, 1), _T(""));

    // The copy is allocated and must be released with ov_Free.
    TCHAR* copy = ov_Str_dupW(_T("whole"));
    EXPECT_STREQ(copy, _T("whole"));
    ov_Free(copy);
    EXPECT_EQ(ov_Str_dup(nullptr), nullptr);
}

TEST(Str, ComparesWithoutCase) {
    struct {
        const TCHAR *a, *b;
        int n, expected;
    } cases[] = {
        {_T("abc"), _T("ABD"), -1, -1}, {_T("abc"), _T("ab"), -1, 1},
        {_T("ABC"), _T("abc"), -1, 0},  {nullptr, _T(""), -1, 0},
        {nullptr, _T("a"), -1, -1},     {_T("_"), _T("a"), -1, 1}, /* upper-cased: '_' > 'A' */
        {_T("abcX"), _T("ABCy"), 3, 0}, {_T("abcX"), _T("ABCy"), 4, -1},
    };
    for (const auto& c : cases) {
        // The comparisons answer −1, 0 or 1. Null equals the empty string and sorts before "a".
        // Both sides are upper-cased, so '_' (0x5F) sorts after 'A' (0x41). ncmpi looks at the
        // first n characters only.
        int got = c.n < 0 ? ov_Str_cmpi(c.a, c.b) : ov_Str_ncmpi(c.a, c.b, c.n);
        EXPECT_EQ(got, c.expected) << (c.a ? c.a : _T("NULL")) << " " << c.b;
    }
    // index answers the 0-based position and folds case when its last argument is 1. "aab" finds
    // "ab" at 1 after a partial match at 0. An empty needle is found at 0, and a null text answers
    // −1.
    EXPECT_EQ(ov_Str_index(_T("hello world"), _T("WORLD"), 1), 6);
    EXPECT_EQ(ov_Str_index(_T("hello world"), _T("WORLD"), 0), -1);
    EXPECT_EQ(ov_Str_index(_T("aab"), _T("ab"), 0), 1);
    EXPECT_EQ(ov_Str_index(_T("abc"), _T(""), 0), 0);
    EXPECT_EQ(ov_Str_index(nullptr, _T("a"), 0), -1);
}

TEST(Str, YesAndNoWords) {
    // Words are matched without case, as "On" shows. "y", "no", the empty string and null are not
    // affirmative.
    for (const TCHAR* s : {_T("yes"), _T("On"), _T("1"), _T("true")})
        EXPECT_EQ(ov_Str_isAffirmative(s), 1) << s;
    for (const TCHAR* s : {_T("y"), _T("no"), _T(""), (const TCHAR*)nullptr})
        EXPECT_EQ(ov_Str_isAffirmative(s), 0);
    for (const TCHAR* s : {_T("0"), _T("False"), _T("NO"), _T("off")})
        EXPECT_EQ(ov_Str_isNegative(s), 1) << s;
    // A single "n" is not negative.
    EXPECT_EQ(ov_Str_isNegative(_T("n")), 0);
}

TEST(Str, WildcardsMatchAsFnmatch) {
    struct {
        const TCHAR *s, *pattern;
        int expected;
    } exact[] = {
        {_T("abcb"), _T("*b"), 1},
        {_T("abc"), _T("a*"), 1},
        {_T("ab"), _T("ab?"), 0},
        {_T("abc"), _T("ab?"), 1},
        {_T(""), _T("*"), 1},
        {_T(""), _T("?"), 0},
        {_T(""), _T(""), 1},
        {_T("abc"), _T(""), 0},
        {_T("abcbd"), _T("*b?"), 1},
        {_T("aXbXc"), _T("a*X*c"), 1},
        {_T("aaa"), _T("a*a*a"), 1},
        {_T("aa"), _T("a*a*a"), 0},
        {_T("mississippi"), _T("m*iss*ppi"), 1},
        {_T("mississippi"), _T("m*iss*x"), 0},
        {_T("abc"), _T("*?*?*?"), 1},
        {_T("ab"), _T("*?*?*?"), 0},
        {_T("ab"), _T("a**b"), 1},
        {_T("readme.txt"), _T("*.txt"), 1},
        {_T("readme.txt.bak"), _T("*.txt"), 0},
        {_T("x.TXT"), _T("*.txt"), 0},
    };
    // As in fnmatch, * matches any run including none, and ? matches exactly one character. The
    // empty pattern matches only the empty string. Case counts, so "x.TXT" fails "*.txt".
    for (const auto& c : exact)
        EXPECT_EQ(ov_Str_matchWildcard(c.s, c.pattern), c.expected) << c.s << " " << c.pattern;
    struct {
        const TCHAR *s, *pattern;
        int expected;
    } folded[] = {
        {_T("x.TXT"), _T("*.txt"), 1},
        {_T("ABCB"), _T("*b"), 1},
        {_T("Readme.Txt"), _T("r*.?XT"), 1},
        {_T("abc"), _T("ABD"), 0},
    };
    // matchWildcardi folds case on both sides.
    for (const auto& c : folded)
        EXPECT_EQ(ov_Str_matchWildcardi(c.s, c.pattern), c.expected) << c.s << " " << c.pattern;
    // A null text or pattern answers 0.
    EXPECT_EQ(ov_Str_matchWildcard(nullptr, _T("*")), 0);
    EXPECT_EQ(ov_Str_matchWildcardi(_T("a"), nullptr), 0);
}

TEST(Str, VersionsCompareSymmetrically) {
    struct {
        const TCHAR *a, *b;
        int expected;
    } cases[] = {
        {_T("3.5.2.40"), _T("3.5.10"), -1},
        {_T("1.2"), _T("1.2.1"), -1},
        {_T("2.0"), _T("10.0"), -1},
        {_T("1.2.0"), _T("1.2"), 0},
        {_T("1.A"), _T("1.a"), 0},
        {_T("1..2"), _T(" 1 . 2 "), 0},
        {_T("1.10"), _T("1.9"), 1},
        {nullptr, _T("1"), -1},
        {nullptr, nullptr, 0},
    };
    // Fields compare as numbers: 2 before 10, and 1.10 after 1.9. A trailing zero field equals no
    // field, but 1.2 still comes before 1.2.1. Letters compare without case. Blanks and the empty
    // field make "1..2" equal " 1 . 2 ". Null sorts first, and two nulls are equal.
    for (const auto& c : cases) {
        EXPECT_EQ(ov_Str_compareVersion(c.a, c.b), c.expected) << (c.a ? c.a : _T("NULL"));
        // Swapping the arguments must negate the answer.
        EXPECT_EQ(ov_Str_compareVersion(c.b, c.a), -c.expected) << (c.a ? c.a : _T("NULL"));
    }
}

TEST(Str, ReadsBlankAndSemicolonSeparatedWords) {
    const TCHAR* sdl = _T("  ab cd  e");
    TCHAR word[16];
    int pos = 0;
    std::vector<tstring> words;
    for (int i = 0; i < 4; i++) {
        // Words are separated by runs of blanks, and pos advances past each word. Once the text is
        // used up, the word is empty and pos rests at the text's length, 10.
        ov_Str_nextSDLWord(word, sdl, &pos);
        words.push_back(word);
    }
    EXPECT_EQ(words, (std::vector<tstring>{_T("ab"), _T("cd"), _T("e"), _T("")}));
    EXPECT_EQ(pos, 10);

    const TCHAR* cdl = _T("a;;b");
    pos = 0;
    words.clear();
    for (int i = 0; i < 4; i++) {
        // Semicolons separate words one for one, so ";;" yields an empty word between "a" and "b".
        // After the end, pos stays at 4.
        ov_Str_nextCDLWord(word, cdl, &pos);
        words.push_back(word);
    }
    EXPECT_EQ(words, (std::vector<tstring>{_T("a"), _T(""), _T("b"), _T("")}));
    EXPECT_EQ(pos, 4);

    // A start beyond the text gives an empty word and leaves pos as it was.
    pos = 11;
    ov_Str_nextSDLWord(word, sdl, &pos);
    EXPECT_STREQ(word, _T(""));
    EXPECT_EQ(pos, 11);
}

TEST(Str, TokensFromBothEnds) {
    int pos = 99;
    // Tokens count from 0, and empty ones between delimiters are skipped, so token 1 of ",,a,,b"
    // is "b". pos receives its offset, 5.
    EXPECT_STREQ(ov_Str_getNthToken(_T(",,a,,b"), _T(","), 1, &pos), _T("b"));
    EXPECT_EQ(pos, 5);
    // A token past the last answers null and sets pos to −1.
    EXPECT_EQ(ov_Str_getNthToken(_T(",,a,,b"), _T(","), 2, &pos), nullptr);
    EXPECT_EQ(pos, -1);
    // getRightNthToken counts from the end: token 0 of "a\b\c" is "c" at 4, and token 1 is "b" at
    // 2.
    EXPECT_STREQ(ov_Str_getRightNthToken(_T("a\\b\\c"), _T("\\"), 0, &pos), _T("c"));
    EXPECT_EQ(pos, 4);
    EXPECT_STREQ(ov_Str_getRightNthToken(_T("a\\b\\c"), _T("\\"), 1, &pos), _T("b"));
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(ov_Str_getRightNthToken(_T("a\\b\\c"), _T("\\"), 3, &pos), nullptr);

    tstring longest(512, _T('x'));
    longest[100] = _T(' ');
    EXPECT_STREQ(ov_Str_getNthToken(longest.c_str(), _T(" "), 1, &pos), longest.c_str() + 101);
    // 512 characters are accepted, but one more makes the whole text refused, although token 0 is
    // only 100 long.
    EXPECT_EQ(ov_Str_getNthToken((longest + _T("x")).c_str(), _T(" "), 0, &pos), nullptr);
    EXPECT_EQ(pos, -1);
}

TEST(Str, WrapsTextAtBlanks) {
    struct {
        const TCHAR* text;
        int width;
        std::vector<tstring> lines;
    } cases[] = {
        {_T("the quick brown fox"), 10, {_T("the quick"), _T("brown fox")}},
        {_T("abcdefghij"), 4, {_T("abcd"), _T("efgh"), _T("ij")}},
        {_T("abc def"), 3, {_T("abc"), _T("def")}},
        {_T("ab cd"), 3, {_T("ab"), _T("cd")}},
        {_T("  abcdef"), 3, {_T("abc"), _T("def")}},
        {_T(" short"), 10, {_T(" short")}},
        {_T(""), 5, {_T("")}},
    };
    // A line breaks at the last blank that fits the width, and that blank is dropped. A word
    // longer than the width is cut at the width. The leading blanks of "  abcdef" are lost when it
    // is split, while " short" keeps its own because it fits. Empty text gives one empty line.
    for (const auto& c : cases) {
        ov_StrList* list = ov_Str_wrapText(c.text, c.width);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(linesOf(list), c.lines) << c.text;
        ov_StrList_destroy(list);
    }
    // A width of 0 answers null.
    EXPECT_EQ(ov_Str_wrapText(_T("abc"), 0), nullptr);
    ov_StrList* one = ov_Str_wrapText(_T("a b"), INT_MAX); /* the width sizes nothing */
    EXPECT_EQ(linesOf(one), std::vector<tstring>{_T("a b")});
    ov_StrList_destroy(one);
    EXPECT_EQ(ov_Str_findClosestWordBoundary(_T("ab cd"), INT_MAX), INT_MAX - 2);
    // In "ab cd", position 4 maps back to the blank at 2. "abcd ef" has no blank at or before 3
    // and answers 0.
    EXPECT_EQ(ov_Str_findClosestWordBoundary(_T("ab cd"), 4), 2);
    EXPECT_EQ(ov_Str_findClosestWordBoundary(_T("abcd ef"), 3), 0);
}

TEST(Str, LocatesAndReplacesKeywords) {
    // The keyword is the text between the first two delimiters. Without a closing delimiter the
    // answer is null.
    EXPECT_STREQ(ov_Str_locateKeyword(_T("x#abc#y"), _T("#")), _T("abc"));
    EXPECT_EQ(ov_Str_locateKeyword(_T("x#abc"), _T("#")), nullptr);
    tstring wide = _T("#") + tstring(300, _T('k')) + _T("#");
    // A keyword is cut to 256 characters.
    EXPECT_EQ(tstring(ov_Str_locateKeyword(wide.c_str(), _T("#"))), tstring(256, _T('k')));

    TCHAR s[64] = _T("path=%HOME%/x %HOME%");
    // Only the first %HOME% is replaced, and the call answers s.
    EXPECT_EQ(ov_Str_replaceKeyword(s, _T("HOME"), _T("%"), _T("/usr"), 63), s);
    EXPECT_STREQ(s, _T("path=/usr/x %HOME%"));
    // The last argument caps the length, so the result is cut to 8 characters, leaving "path=/us".
    EXPECT_EQ(ov_Str_replaceKeyword(s, _T("HOME"), _T("%"), _T("/usr"), 8), s);
    EXPECT_STREQ(s, _T("path=/us"));
    // A null keyword answers null and leaves s unchanged.
    EXPECT_EQ(ov_Str_replaceKeyword(s, nullptr, _T("%"), _T("/usr"), 63), nullptr);
    EXPECT_STREQ(s, _T("path=/us"));

    /* the pattern is delimiter, keyword, delimiter */
    TCHAR* result = ov_Str_replaceKeywordDynamic(_T("a<K>b<K<"), _T("K"), _T("<"), _T("value"));
    // "<K>" is not the pattern, so only "<K<" becomes the value. The result is allocated and
    // released with ov_Free.
    EXPECT_STREQ(result, _T("a<K>bvalue"));
    ov_Free(result);
    // An empty value removes the pattern.
    result = ov_Str_replaceKeywordDynamic(_T("a$K$b"), _T("K"), _T("$"), _T(""));
    EXPECT_STREQ(result, _T("ab"));
    ov_Free(result);

    // replaceChar replaces whole substrings, left to right without overlap, so "aaa" with "aa" to
    // "b" gives "ba". An empty search changes nothing. A null replacement deletes, and a null text
    // gives the empty string.
    EXPECT_STREQ(ov_Str_replaceChar(_T("aXbXc"), _T("X"), _T("YY")), _T("aYYbYYc"));
    EXPECT_STREQ(ov_Str_replaceChar(_T("aaa"), _T("aa"), _T("b")), _T("ba"));
    EXPECT_STREQ(ov_Str_replaceChar(_T("abc"), _T(""), _T("x")), _T("abc"));
    EXPECT_STREQ(ov_Str_replaceChar(_T("abc"), _T("b"), nullptr), _T("ac"));
    EXPECT_STREQ(ov_Str_replaceChar(nullptr, _T("a"), _T("b")), _T(""));
    tstring many(300, _T('x'));
    // The result is capped at 511 characters, while 300 x's doubled would be 600.
    EXPECT_EQ(tstring(ov_Str_replaceChar(many.c_str(), _T("x"), _T("yy"))), tstring(511, _T('y')));
}

TEST(Str, Base36AgreesWithPython) {
    struct {
        const TCHAR* text;
        double value;
    } table[] = {
        {_T("0"), 0.0},
        {_T("Z"), 35.0},
        {_T("10"), 36.0},
        {_T("11"), 37.0},
        {_T("100"), 1296.0},
        {_T("101"), 1297.0},
        {_T("ZZ"), 1295.0},
        {_T("ZZZ"), 46655.0},
        {_T("1000"), 46656.0},
        {_T("ZIK0ZJ"), 2147483647.0},
        {_T("ZIK0ZK"), 2147483648.0},
        {_T("HELLO"), 29234652.0},
        {_T("21I3V9"), 123456789.0},
        {_T("100000000"), 2821109907456.0},
        {_T("YZZZZZZZZ"), 98738846760959.0},
        {_T("ZZZZZZZZZ"), 101559956668415.0},
        {_T("1000000000"), 101559956668416.0},
    };
    // Each row is checked both ways. The digits run 0 to 9 then A to Z, so "Z" is 35 and "10" is
    // 36. The largest number handled is 36^9 = 101559956668416, written "1000000000".
    for (const auto& c : table) {
        EXPECT_STREQ(ov_Base36_fromBase10(c.value), c.text);
        EXPECT_EQ(ov_Base36_toBase10(c.text), c.value) << c.text;
    }
    // fromBase10 drops the fraction. A value above the largest or below zero gives the empty
    // string.
    EXPECT_STREQ(ov_Base36_fromBase10(1297.9), _T("101"));
    EXPECT_STREQ(ov_Base36_fromBase10(101559956668417.0), _T(""));
    EXPECT_STREQ(ov_Base36_fromBase10(-1.0), _T(""));
    // Leading zeros are ignored, and null gives 0.
    EXPECT_EQ(ov_Base36_toBase10(_T("00A")), 10.0);
    // "1a" works out as 1·36 + (−1) = 35.
    EXPECT_EQ(ov_Base36_toBase10(_T("1a")), 35.0); /* a lower-case letter counts as -1 */
    EXPECT_EQ(ov_Base36_toBase10(nullptr), 0.0);
    // compare goes by value, so "0A" equals "A" and "A" (10) is above "9".
    EXPECT_EQ(ov_Base36_compare(_T("A"), _T("9")), 1);
    EXPECT_EQ(ov_Base36_compare(_T("9"), _T("A")), -1);
    EXPECT_EQ(ov_Base36_compare(_T("0A"), _T("A")), 0);
}

TEST(Str, Base36Increment) {
    TCHAR text[16] = _T("Z");
    // The step may be negative: "Z" + 1 carries to "10", and −1 takes it back.
    EXPECT_EQ(ov_Base36_increment(text, 1), 1);
    EXPECT_STREQ(text, _T("10"));
    EXPECT_EQ(ov_Base36_increment(text, -1), 1);
    EXPECT_STREQ(text, _T("Z"));
    _tcscpy(text, _T("ZZZZZZZZZ"));
    // The text grows from 9 to 10 digits, which the 16-unit buffer holds.
    EXPECT_EQ(ov_Base36_increment(text, 1), 1);
    EXPECT_STREQ(text, _T("1000000000"));
    EXPECT_EQ(ov_Base36_increment(text, 1), 0); /* past the largest number: unchanged */
    EXPECT_STREQ(text, _T("1000000000"));
    _tcscpy(text, _T("0"));
    // Going below zero is refused with 0 and the text is kept. A null text also answers 0.
    EXPECT_EQ(ov_Base36_increment(text, -1), 0);
    EXPECT_STREQ(text, _T("0"));
    EXPECT_EQ(ov_Base36_increment(nullptr, 1), 0);
}

TEST(Str, AnglesAgreeWithPython) {
    struct {
        double degrees, radians;
    } toRadians[] = {
        {0, 0.0},
        {1, 0.017453292519943295},
        {30, 0.5235987755982988},
        {45, 0.7853981633974483},
        {90, 1.5707963267948966},
        {180, 3.141592653589793},
        {270, 4.71238898038469},
        {360, 6.283185307179586},
        {-45, -0.7853981633974483},
        {1000000.0, 17453.292519943294},
        {0.5, 0.008726646259971648},
    };
    for (const auto& c : toRadians)
        EXPECT_DOUBLE_EQ(ov_Cnv_dtor(c.degrees), c.radians) << c.degrees;
    struct {
        double radians, degrees;
    } toDegrees[] = {
        {0.0, 0.0},
        {1.0, 57.29577951308232},
        {3.141592653589793, 180.0},
        {1.5707963267948966, 90.0},
        {-2.5, -143.2394487827058},
        {100.0, 5729.5779513082325},
    };
    for (const auto& c : toDegrees)
        EXPECT_DOUBLE_EQ(ov_Cnv_rtod(c.radians), c.degrees) << c.radians;
    // 180° and π convert exactly.
    EXPECT_EQ(ov_Cnv_dtor(180.0), 3.141592653589793);
    EXPECT_EQ(ov_Cnv_rtod(3.141592653589793), 180.0);
    /* finite wherever the converted angle is */
    EXPECT_DOUBLE_EQ(ov_Cnv_dtor(1e308), 1e308 / 180.0 * 3.141592653589793);
    // 3e306 · 180 = 5.4e308 would overflow, so the division by π comes first.
    EXPECT_DOUBLE_EQ(ov_Cnv_rtod(3e306), 3e306 / 3.141592653589793 * 180.0);
    // 1e308 radians is about 5.7e309 degrees, beyond any double, so the answer is infinite.
    EXPECT_TRUE(isinf(ov_Cnv_rtod(1e308)));
}

TEST(Str, AllocationFailuresGiveNullAndLeakNothing) {
    // Only the allocation hook is replaced. With failAt at 0, failingMalloc passes each request to
    // malloc.
    ov_MemoryManager_set(failingMalloc, nullptr, nullptr, nullptr);
    // Pass n fails the n-th allocation made by the two calls together. Once n exceeds their
    // allocations nothing fails, the full results are checked, and the loop ends.
    for (int n = 1;; n++) {
        failAt = n;
        ov_StrList* lines = ov_Str_wrapText(_T("one two three four"), 5);
        TCHAR* replaced = ov_Str_replaceKeywordDynamic(_T("a%K%b"), _T("K"), _T("%"), _T("x"));
        bool failed = failAt == 0;
        failAt = 0;
        if (!failed) {
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(linesOf(lines).size(), 4u);
            EXPECT_STREQ(replaced, _T("axb"));
            ov_StrList_destroy(lines);
            ov_Free(replaced);
            break;
        }
        /* exactly one of the two calls met the failure and answered NULL */
        EXPECT_TRUE(lines == nullptr || replaced == nullptr) << n;
        // A failed result is null, so destroy and ov_Free are handed null here.
        ov_StrList_destroy(lines);
        ov_Free(replaced);
    }
    // replaceKeyword allocates internally. With its first allocation failing, it answers null and
    // leaves the buffer as it was.
    failAt = 1;
    TCHAR buffer[16] = _T("K%K%");
    EXPECT_EQ(ov_Str_replaceKeyword(buffer, _T("K"), _T("%"), _T("x"), 15), nullptr);
    EXPECT_STREQ(buffer, _T("K%K%"));
    failAt = 0;
}
