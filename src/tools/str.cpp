/* str.cpp - text operations: editing in place, copying, comparing, words and tokens,
 * keywords and replacement, base-36 numbers and angles (see ov_str.h). */
#include "ov_str.h"

#include <limits.h>
#include <math.h>

#include <type_traits>

#include "ov_mem.h"
#include "str_token.h"

#define TOKEN_MAX 512
#define KEYWORD_MAX 256
#define REPLACE_MAX 511

// Static result buffers. Each function using one overwrites its previous result. The left and
// right token searches use separate buffers, so one does not clobber the other.
static TCHAR tokenBuffer[TOKEN_MAX + 1];
static TCHAR rightTokenBuffer[TOKEN_MAX + 1];
static TCHAR keywordBuffer[KEYWORD_MAX + 1];
static TCHAR replaceBuffer[REPLACE_MAX + 1];

/* Character classes on the code unit, independent of the locale. Code units above 127 are
 * negative in the 8-bit build and above 255 in the wide one; neither kind is touched. */
static bool isWhite(TCHAR c) {
    // Blank, plus the control codes tab through carriage return (9 to 13).
    return c == _T(' ') || (c >= 9 && c <= 13);
}
static TCHAR upper(TCHAR c) {
    return (c >= _T('a') && c <= _T('z')) ? static_cast<TCHAR>(c - _T('a') + _T('A')) : c;
}
static TCHAR lower(TCHAR c) {
    return (c >= _T('A') && c <= _T('Z')) ? static_cast<TCHAR>(c - _T('A') + _T('a')) : c;
}
/* Order of two code units as the C runtime's comparisons see them (unsigned). */
static int unitOrder(TCHAR a, TCHAR b) {
    // Treated as unsigned, so in the 8-bit build code units above 127 sort after ASCII instead of
    // before it.
    typedef std::make_unsigned<TCHAR>::type Unit;
    Unit x = static_cast<Unit>(a), y = static_cast<Unit>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

static void fill(TCHAR* s, size_t count, TCHAR c) {
    for (size_t i = 0; i < count; i++)
        s[i] = c;
}

/* ---- editing in place ---- */

void ov_Str_rlb(TCHAR* s) {
    if (!s)
        return;
    size_t skip = 0;
    while (isWhite(s[skip]))
        skip++;
    if (skip)
        memmove(s, s + skip, (_tcslen(s + skip) + 1) * sizeof(TCHAR));
}

void ov_Str_rtb(TCHAR* s) {
    if (!s)
        return;
    size_t length = _tcslen(s);
    while (length > 0 && isWhite(s[length - 1]))
        length--;
    s[length] = 0;
}

void ov_Str_delBlks(TCHAR* s) {
    ov_Str_rtb(s);
    ov_Str_rlb(s);
}

// Appends blanks up to width and needs room for width + 1 characters. Longer strings and a width
// of 0 or less are left alone.
void ov_Str_pad(TCHAR* s, int width) {
    if (!s)
        return;
    size_t length = _tcslen(s);
    if (width > 0 && length < static_cast<size_t>(width)) {
        fill(s + length, static_cast<size_t>(width) - length, _T(' '));
        s[width] = 0;
    }
}

void ov_Str_lj(TCHAR* s, int width) {
    if (!s)
        return;
    if (width < 0)
        width = 0;
    ov_Str_pad(s, width);
    // Unlike ov_Str_pad, this also cuts a longer s to width characters, and a negative width
    // empties s.
    s[width] = 0;
}

/* Places s, when shorter than width, after front blanks (front chosen from the padding)
 * and fills up to width; a longer s keeps its first width characters. */
static void justify(TCHAR* s, int width, size_t (*frontOf)(size_t pad)) {
    if (!s)
        return;
    size_t size = width > 0 ? static_cast<size_t>(width) : 0;
    size_t length = _tcslen(s);
    if (length < size) {
        // Example with width 7 and "abc": the pad is 4. Right justify puts all 4 in front, giving
        // "    abc". Centre puts 2 in front and 2 behind, giving "  abc  ". With an odd pad of 3,
        // centre gives 1 in front and 2 behind.
        size_t front = frontOf(size - length);
        memmove(s + front, s, length * sizeof(TCHAR));
        fill(s, front, _T(' '));
        fill(s + front + length, size - front - length, _T(' '));
    }
    s[size] = 0;
}
static size_t allInFront(size_t pad) {
    return pad;
}
static size_t halfInFront(size_t pad) {
    return pad / 2;
}

void ov_Str_rj(TCHAR* s, int width) {
    justify(s, width, allInFront);
}

void ov_Str_cj(TCHAR* s, int width) {
    justify(s, width, halfInFront);
}

TCHAR* ov_Str_stripChar(TCHAR* s, TCHAR c) {
    TCHAR set[2] = {c, 0};
    return ov_Str_stripChars(s, set, 0);
}

void ov_Str_strip(TCHAR* s) {
    ov_Str_stripChar(s, _T(' '));
}

TCHAR* ov_Str_stripChars(TCHAR* s, const TCHAR* set, int leadingOnly) {
    if (!s || !set)
        return s;
    // Only the leading run of characters from set is removed. Otherwise every occurrence anywhere
    // in s is dropped below.
    if (leadingOnly) {
        size_t skip = _tcsspn(s, set);
        memmove(s, s + skip, (_tcslen(s + skip) + 1) * sizeof(TCHAR));
        return s;
    }
    TCHAR* out = s;
    for (const TCHAR* in = s; *in; in++)
        if (!_tcschr(set, *in))
            *out++ = *in;
    *out = 0;
    return s;
}

void ov_Str_toUpper(TCHAR* dst, const TCHAR* src) {
    if (!dst || !src)
        return;
    // dst may equal src, since each unit is read before the same index is written. Only ASCII
    // letters change.
    while ((*dst++ = upper(*src++)) != 0) {
    }
}

void ov_Str_toLower(TCHAR* dst, const TCHAR* src) {
    if (!dst || !src)
        return;
    while ((*dst++ = lower(*src++)) != 0) {
    }
}

/* ---- copying ---- */

TCHAR* ov_Str_cpy(TCHAR* dst, const TCHAR* src) {
    if (!dst)
        return NULL;
    // A NULL source still empties dst but returns NULL instead of dst.
    if (!src) {
        dst[0] = 0;
        return NULL;
    }
    return _tcscpy(dst, src);
}

// Copies at most n characters and always writes a terminator at dst[copied], so dst needs n + 1
// units. Returns 1 when exactly n were copied, whether or not src went on.
int ov_Str_ncpy(TCHAR* dst, const TCHAR* src, int n) {
    if (!dst)
        return 0;
    if (!src) {
        dst[0] = 0;
        return 0;
    }
    int copied = 0;
    for (; copied < n && src[copied]; copied++)
        dst[copied] = src[copied];
    dst[copied] = 0;
    return copied == n;
}

TCHAR* ov_Str_dup(const TCHAR* s) {
    if (!s)
        return NULL;
    size_t size = (_tcslen(s) + 1) * sizeof(TCHAR);
    // Memory comes from ov_Malloc, and callers in this file release such blocks with ov_Free.
    TCHAR* copy = static_cast<TCHAR*>(ov_Malloc(size));
    if (copy)
        memcpy(copy, s, size);
    return copy;
}
// Same function under a second exported name.
extern "C" OV_TLS_API TCHAR* ov_Str_dupW(const TCHAR* s) __attribute__((alias("ov_Str_dup")));

TCHAR* ov_Str_cat(TCHAR* dst, const TCHAR* src) {
    if (!dst || !src)
        return NULL;
    return _tcscat(dst, src);
}

TCHAR* ov_Str_substr(TCHAR* dst, const TCHAR* s, int start, int count) {
    if (!dst)
        return NULL;
    dst[0] = 0;
    if (!s || count < 1)
        return dst;
    // start is 1-based, and values below 1 count as 1. Example: "abcdef" with start 3 and count 2
    // gives "cd". A start past the end gives "".
    size_t from = start > 1 ? static_cast<size_t>(start) - 1 : 0;
    size_t length = _tcslen(s);
    if (from < length) {
        size_t take = length - from;
        if (take > static_cast<size_t>(count))
            take = static_cast<size_t>(count);
        memcpy(dst, s + from, take * sizeof(TCHAR));
        dst[take] = 0;
    }
    return dst;
}

/* ---- comparing and finding ---- */

int ov_Str_ncmpi(const TCHAR* a, const TCHAR* b, int n) {
    if (!a)
        a = _T("");
    if (!b)
        b = _T("");
    for (int i = 0; i < n; i++) {
        int order = unitOrder(upper(a[i]), upper(b[i]));
        if (order != 0 || !a[i])
            return order;
    }
    return 0;
}

int ov_Str_cmpi(const TCHAR* a, const TCHAR* b) {
    return ov_Str_ncmpi(a, b, INT_MAX);
}

static bool sameUnit(TCHAR a, TCHAR b, bool ignoreCase) {
    return ignoreCase ? upper(a) == upper(b) : a == b;
}

int ov_Str_index(const TCHAR* s, const TCHAR* part, int ignoreCase) {
    if (!s || !part)
        return -1;
    for (size_t i = 0;; i++) {
        size_t j = 0;
        // Matching stops at the first mismatch, which at the latest is s's terminator, so s is
        // never read beyond its end. An empty part matches at 0.
        while (part[j] && sameUnit(s[i + j], part[j], ignoreCase))
            j++;
        if (!part[j])
            return static_cast<int>(i);
        if (!s[i])
            return -1;
    }
}

// words is a NULL-terminated list, compared without regard to case.
static int isOneOf(const TCHAR* s, const TCHAR* const* words) {
    if (!s)
        return 0;
    for (; *words; words++)
        if (ov_Str_cmpi(s, *words) == 0)
            return 1;
    return 0;
}

int ov_Str_isAffirmative(const TCHAR* s) {
    static const TCHAR* const words[] = {_T("1"), _T("TRUE"), _T("YES"), _T("ON"), NULL};
    return isOneOf(s, words);
}

int ov_Str_isNegative(const TCHAR* s) {
    static const TCHAR* const words[] = {_T("0"), _T("FALSE"), _T("NO"), _T("OFF"), NULL};
    return isOneOf(s, words);
}

/* Glob matching with backtracking to the last star only: a later star can always absorb
 * what an earlier one would have taken, so earlier stars need no second try. */
static int matchWildcard(const TCHAR* s, const TCHAR* pattern, bool ignoreCase) {
    if (!s || !pattern)
        return 0;
    const TCHAR* afterStar = NULL; /* pattern position after the last star seen */
    const TCHAR* starTook = NULL;  /* end of the text the last star took so far */
    while (*s) {
        if (*pattern == _T('*')) {
            afterStar = ++pattern;
            starTook = s;
        } else if (*pattern && (*pattern == _T('?') || sameUnit(*pattern, *s, ignoreCase))) {
            pattern++;
            s++;
        } else if (afterStar) {
            pattern = afterStar;
            s = ++starTook;
        } else {
            return 0;
        }
    }
    // Text used up: only trailing stars may remain.
    while (*pattern == _T('*'))
        pattern++;
    return *pattern == 0;
}

int ov_Str_matchWildcard(const TCHAR* s, const TCHAR* pattern) {
    return matchWildcard(s, pattern, false);
}

int ov_Str_matchWildcardi(const TCHAR* s, const TCHAR* pattern) {
    return matchWildcard(s, pattern, true);
}

/* The decimal value of one version part, leading white space skipped. */
static double partValue(const TCHAR* part, size_t length) {
    while (length > 0 && isWhite(*part)) {
        part++;
        length--;
    }
    TCHAR text[64];
    // At most 63 characters are kept. _tcstod reads the leading number, and a part with no number
    // counts as 0.
    ov_Str_ncpy(text, part, static_cast<int>(length < 63 ? length : 63));
    return _tcstod(text, NULL);
}

int ov_Str_compareVersion(const TCHAR* a, const TCHAR* b) {
    // A NULL version sorts before any text, and two NULLs are equal.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    if (ov_Str_cmpi(a, b) == 0)
        return 0;
    size_t posA = 0, posB = 0;
    for (;;) {
        size_t startA, lengthA, startB, lengthB;
        // Parts are the tokens between '.' delimiters, compared numerically, so "1.10" is greater
        // than "1.9". A missing part counts as 0, so "1.2" equals "1.2.0".
        bool hasA = ovNextToken(a, _T("."), &posA, &startA, &lengthA);
        bool hasB = ovNextToken(b, _T("."), &posB, &startB, &lengthB);
        if (!hasA && !hasB)
            return 0;
        double valueA = hasA ? partValue(a + startA, lengthA) : 0.0;
        double valueB = hasB ? partValue(b + startB, lengthB) : 0.0;
        if (valueA < valueB)
            return -1;
        if (valueA > valueB)
            return 1;
    }
}

/* ---- words and tokens ---- */

/* Copies s[from, to) into word and terminates it. */
static void copyRange(TCHAR* word, const TCHAR* s, size_t from, size_t to) {
    memcpy(word, s + from, (to - from) * sizeof(TCHAR));
    word[to - from] = 0;
}

/* The start index of the next word read at *pos, or -1 (word emptied) when *pos does not
 * lie within s. */
static long wordStart(TCHAR* word, const TCHAR* s, const int* pos) {
    if (!word)
        return -1;
    word[0] = 0;
    // *pos may equal the length of s, which yields an empty word at the end.
    if (!s || !pos || *pos < 0 || static_cast<size_t>(*pos) > _tcslen(s))
        return -1;
    return *pos;
}

void ov_Str_nextSDLWord(TCHAR* word, const TCHAR* s, int* pos) {
    long start = wordStart(word, s, pos);
    if (start < 0)
        return;
    size_t from = static_cast<size_t>(start);
    // Leading blanks are skipped. *pos is left on the blank after the word, so the next call skips
    // it. For "ab  cd" from 0 this gives "ab" with pos 2, then "cd" with pos 6.
    while (s[from] == _T(' '))
        from++;
    size_t to = from;
    while (s[to] && s[to] != _T(' '))
        to++;
    copyRange(word, s, from, to);
    *pos = static_cast<int>(to);
}

void ov_Str_nextCDLWord(TCHAR* word, const TCHAR* s, int* pos) {
    long start = wordStart(word, s, pos);
    if (start < 0)
        return;
    size_t from = static_cast<size_t>(start);
    // Only one ';' is skipped, so "a;;b" yields "a", "" and "b". Blanks are kept as part of the
    // word.
    if (s[from] == _T(';'))
        from++;
    size_t to = from;
    while (s[to] && s[to] != _T(';'))
        to++;
    copyRange(word, s, from, to);
    *pos = static_cast<int>(to);
}

/* Token index (0-based from the left) of s into buffer; NULL when there is none. */
static TCHAR* tokenAt(TCHAR* buffer, const TCHAR* s, const TCHAR* delimiters, int index,
                      int* posOut) {
    size_t pos = 0, start, length;
    for (int i = 0; ovNextToken(s, delimiters, &pos, &start, &length); i++) {
        if (i == index) {
            copyRange(buffer, s, start, start + length);
            if (posOut)
                *posOut = static_cast<int>(start);
            return buffer;
        }
    }
    return NULL;
}

// *posOut is set to -1 first, so it stays -1 on every failure, including when no token has the
// index. The length limit keeps any token within the TOKEN_MAX buffers.
static bool tokenArgumentsValid(const TCHAR* s, const TCHAR* delimiters, int n, int* posOut) {
    if (posOut)
        *posOut = -1;
    return s && delimiters && n >= 0 && _tcslen(s) <= TOKEN_MAX;
}

TCHAR* ov_Str_getNthToken(const TCHAR* s, const TCHAR* delimiters, int n, int* posOut) {
    if (!tokenArgumentsValid(s, delimiters, n, posOut))
        return NULL;
    return tokenAt(tokenBuffer, s, delimiters, n, posOut);
}

TCHAR* ov_Str_getRightNthToken(const TCHAR* s, const TCHAR* delimiters, int n, int* posOut) {
    if (!tokenArgumentsValid(s, delimiters, n, posOut))
        return NULL;
    int count = 0;
    size_t pos = 0, start, length;
    while (ovNextToken(s, delimiters, &pos, &start, &length))
        count++;
    // The tokens are counted first, and n from the right becomes count - 1 - n from the left. With
    // 3 tokens, n = 0 picks index 2.
    if (n >= count)
        return NULL;
    return tokenAt(rightTokenBuffer, s, delimiters, count - 1 - n, posOut);
}

int ov_Str_findClosestWordBoundary(const TCHAR* s, int width) {
    if (!s || width < 1)
        return 0;
    size_t length = _tcslen(s);
    // Scans back from the last position within width for a blank and returns how far that blank
    // lies before width. It returns 0 when there is none. Example: "hello world" with width 8
    // finds the blank at 5 and returns 3.
    for (size_t i = length < static_cast<size_t>(width) ? length : static_cast<size_t>(width);
         i-- > 0;)
        if (s[i] == _T(' '))
            return width - static_cast<int>(i);
    return 0;
}

ov_StrList* ov_Str_wrapText(const TCHAR* text, int width) {
    if (!text || width < 1)
        return NULL;
    const TCHAR* rest = text;
    size_t restLength = _tcslen(rest);
    size_t size = static_cast<size_t>(width);
    /* no line is longer than the text, however wide the lines may be */
    size_t lineSize = restLength < size ? restLength : size;
    ov_StrList* lines = ov_StrList_create(NULL);
    TCHAR* line = static_cast<TCHAR*>(ov_Malloc((lineSize + 1) * sizeof(TCHAR)));
    bool ok = lines && line;
    bool broken = false;
    while (ok && restLength > size) {
        // This skip also keeps a blank out of position 0, where the boundary search would return
        // width and take would become 0, leaving the loop without progress.
        if (rest[0] == _T(' ')) { /* a line does not begin with a blank */
            rest++;
            restLength--;
            continue;
        }
        // If the unit just past width is a blank, the line takes the full width. Otherwise it
        // breaks at the last blank within width, or hard at width when there is no blank. Example:
        // "hello world" with width 8 gives take 8 - 3 = 5, so "hello".
        size_t take = rest[size] == _T(' ')
                          ? size
                          : size - static_cast<size_t>(ov_Str_findClosestWordBoundary(rest, width));
        copyRange(line, rest, 0, take);
        ok = ov_StrList_insEnd(lines, line);
        broken = true;
        rest += take;
        restLength -= take;
    }
    // The remainder of at most width units becomes the last line, without the blank left by the
    // last break.
    if (broken && rest[0] == _T(' '))
        rest++;
    ok = ok && ov_StrList_insEnd(lines, rest);
    ov_Free(line);
    if (!ok) {
        ov_StrList_destroy(lines);
        return NULL;
    }
    return lines;
}

/* ---- keywords and replacement ---- */

TCHAR* ov_Str_locateKeyword(const TCHAR* s, const TCHAR* keyword) {
    if (!s || !keyword || !*keyword)
        return NULL;
    // Returns the text between the first two occurrences of keyword, cut to KEYWORD_MAX units.
    // "a#x#b" with keyword "#" gives "x". With fewer than two occurrences the result is NULL.
    const TCHAR* first = _tcsstr(s, keyword);
    if (!first)
        return NULL;
    const TCHAR* inside = first + _tcslen(keyword);
    const TCHAR* second = _tcsstr(inside, keyword);
    if (!second)
        return NULL;
    ov_Str_ncpy(keywordBuffer, inside,
                static_cast<int>(second - inside < KEYWORD_MAX ? second - inside : KEYWORD_MAX));
    return keywordBuffer;
}

TCHAR* ov_Str_replaceKeywordDynamic(const TCHAR* s, const TCHAR* keyword, const TCHAR* delimiter,
                                    const TCHAR* replacement) {
    if (!s || !keyword || !delimiter || !replacement)
        return NULL;
    size_t delimiterLength = _tcslen(delimiter), keywordLength = _tcslen(keyword);
    // The searched pattern is delimiter + keyword + delimiter. For keyword "name" and delimiter
    // "%" that is "%name%". Only its first occurrence is replaced.
    size_t patternLength = 2 * delimiterLength + keywordLength;
    TCHAR* pattern = static_cast<TCHAR*>(ov_Malloc((patternLength + 1) * sizeof(TCHAR)));
    if (!pattern)
        return NULL;
    _sntprintf(pattern, patternLength + 1, _T("%s%s%s"), delimiter, keyword, delimiter);
    const TCHAR* found = _tcsstr(s, pattern);
    ov_Free(pattern);
    // Without an occurrence a plain copy is returned. In both cases the caller owns the new block.
    if (!found)
        return ov_Str_dup(s);
    size_t before = static_cast<size_t>(found - s), replacementLength = _tcslen(replacement);
    const TCHAR* after = found + patternLength;
    size_t afterLength = _tcslen(after);
    TCHAR* result = static_cast<TCHAR*>(
        ov_Malloc((before + replacementLength + afterLength + 1) * sizeof(TCHAR)));
    if (!result)
        return NULL;
    memcpy(result, s, before * sizeof(TCHAR));
    memcpy(result + before, replacement, replacementLength * sizeof(TCHAR));
    memcpy(result + before + replacementLength, after, (afterLength + 1) * sizeof(TCHAR));
    return result;
}

TCHAR* ov_Str_replaceKeyword(TCHAR* s, const TCHAR* keyword, const TCHAR* delimiter,
                             const TCHAR* replacement, int maxLen) {
    TCHAR* result = ov_Str_replaceKeywordDynamic(s, keyword, delimiter, replacement);
    if (!result)
        return NULL;
    // The result is copied back into s, cut to maxLen characters, so s needs maxLen + 1 units.
    ov_Str_ncpy(s, result, maxLen);
    ov_Free(result);
    return s;
}

/* Appends count characters of text to the replace buffer, which holds used characters;
 * whatever does not fit is cut. */
static void appendCut(size_t* used, const TCHAR* text, size_t count) {
    // used never exceeds REPLACE_MAX, so room cannot wrap, and the terminator written at
    // replaceBuffer[used] stays inside the buffer.
    size_t room = REPLACE_MAX - *used;
    if (count == 0)
        return;
    if (count > room)
        count = room;
    memcpy(replaceBuffer + *used, text, count * sizeof(TCHAR));
    *used += count;
}

TCHAR* ov_Str_replaceChar(const TCHAR* s, const TCHAR* from, const TCHAR* to) {
    size_t used = 0;
    if (s) {
        size_t fromLength = from ? _tcslen(from) : 0;
        size_t toLength = to ? _tcslen(to) : 0;
        const TCHAR* found;
        // Each occurrence of the text from, taken left to right without overlap, is replaced by
        // to. A NULL or empty from copies s unchanged, and a NULL to deletes the occurrences. A
        // NULL s gives "".
        while (fromLength && (found = _tcsstr(s, from)) != NULL) {
            appendCut(&used, s, static_cast<size_t>(found - s));
            appendCut(&used, to, toLength);
            s = found + fromLength;
        }
        appendCut(&used, s, _tcslen(s));
    }
    replaceBuffer[used] = 0;
    return replaceBuffer;
}

/* ---- base-36 numbers ---- */

static const TCHAR kDigits[] = _T("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
static const double kBase36Limit = 101559956668416.0; /* 36 to the 9th */
static TCHAR base36Buffer[16];

TCHAR* ov_Base36_fromBase10(double value) {
    base36Buffer[0] = 0;
    // Values outside 0 to kBase36Limit, and NaN, give "". A fraction is dropped. Digits come out
    // most significant first, and the limit itself needs 10 digits, well within the buffer.
    if (!(value >= 0.0 && value <= kBase36Limit))
        return base36Buffer;
    unsigned long long whole = static_cast<unsigned long long>(value);
    TCHAR reversed[16];
    size_t count = 0;
    do {
        reversed[count++] = kDigits[whole % 36];
        whole /= 36;
    } while (whole > 0);
    for (size_t i = 0; i < count; i++)
        base36Buffer[i] = reversed[count - 1 - i];
    base36Buffer[count] = 0;
    return base36Buffer;
}

double ov_Base36_toBase10(const TCHAR* text) {
    double value = 0.0;
    for (; text && *text; text++) {
        // Only the upper-case digits in kDigits are recognised.
        const TCHAR* digit = _tcschr(kDigits, *text);
        value = value * 36.0 + (digit ? static_cast<double>(digit - kDigits) : -1.0);
    }
    return value;
}

int ov_Base36_compare(const TCHAR* a, const TCHAR* b) {
    double valueA = ov_Base36_toBase10(a), valueB = ov_Base36_toBase10(b);
    return valueA < valueB ? -1 : (valueA > valueB ? 1 : 0);
}

int ov_Base36_increment(TCHAR* text, int n) {
    if (!text)
        return 0;
    // n may be negative. A result outside 0 to kBase36Limit leaves text unchanged and returns 0.
    // Otherwise text must have room for a longer result: "Z" plus 1 is 35 + 1 = 36, which gives
    // "10".
    double value = ov_Base36_toBase10(text) + n;
    if (!(value >= 0.0 && value <= kBase36Limit))
        return 0;
    _tcscpy(text, ov_Base36_fromBase10(value));
    return 1;
}

/* ---- angles ---- */

static const double kPi = 3.141592653589793;
static const double kHalfTurnDegrees = 180.0;

/* value * by / over, the multiplication first; where that product overflows and the result
 * need not, the division comes first. */
static double multiplyThenDivide(double value, double by, double over) {
    double product = value * by;
    // Example: 1e308 degrees times pi overflows to infinity, so 1e308 / 180 * pi is taken instead
    // and stays finite. An infinite or NaN input keeps the plain product.
    return isfinite(product) || !isfinite(value) ? product / over : value / over * by;
}

double ov_Cnv_dtor(double degrees) {
    return multiplyThenDivide(degrees, kPi, kHalfTurnDegrees);
}

double ov_Cnv_rtod(double radians) {
    return multiplyThenDivide(radians, kHalfTurnDegrees, kPi);
}
