/* str_li.cpp - the Lisp forms of strings, the string-list converters and the wildcard match
 * (see ov_str_li.h). */
#include <algorithm>
#include <vector>

#include "ed_select.h"
#include "lisp_args.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_str.h"
#include "ov_str_li.h"
#include "tool_answers.h"

namespace {

using ovcad::kAnswered;
using ovcad::LispArgs;
using ovcad::Text;

/* A writable copy of text with room for width characters and the terminator. */
std::vector<TCHAR> roomFor(const Text& text, int width) {
    // The buffer is zero-filled and has max(text size, width) + 1 places, with a negative width
    // treated as 0. For example, "ab" with width 5 gets 6 places, so justify can write 5
    // characters and the terminator.
    std::vector<TCHAR> buffer(std::max<size_t>(text.size(), std::max(width, 0)) + 1, 0);
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

/* (form text) -> the text edited in place by trim; nil when it is not a string. */
int answerTrimmed(void (*trim)(TCHAR*)) {
    LispArgs args;
    Text text;
    if (!args.matchText(text))
        return ovcad::answerNil();
    // Width 0 sizes the buffer to the text plus its terminator, which is enough for trimming in
    // place.
    std::vector<TCHAR> buffer = roomFor(text, 0);
    trim(buffer.data());
    return ovcad::answerText(buffer.data());
}

/* (form text [width]) -> the text laid out by justify in the width. */
int answerJustified(void (*justify)(TCHAR*, int)) {
    LispArgs args;
    Text text;
    int width;
    // A first argument that is not a string is skipped, and the text stays empty.
    if (!args.matchText(text))
        args.skip();
    // Without a width the text is answered unchanged, or as an empty string when the first
    // argument was not a string.
    if (!args.matchInteger(width))
        return ovcad::answerText(text.c_str());
    // Only widths above kWidestText are turned away. A negative width reaches justify, with the
    // buffer sized to the text.
    if (width > ovcad::kWidestText)
        return ovcad::answerNil();
    std::vector<TCHAR> buffer = roomFor(text, width);
    justify(buffer.data(), width);
    return ovcad::answerText(buffer.data());
}

int sign(int comparison) {
    // Any comparison result is reduced to -1, 0 or 1.
    return comparison < 0 ? -1 : comparison > 0 ? 1 : 0;
}

/* (form a b [count]) -> the sign of whole or counted, by the count. */
int answerComparison(int (*whole)(const TCHAR*, const TCHAR*),
                     int (*counted)(const TCHAR*, const TCHAR*, int)) {
    LispArgs args;
    Text texts[2];
    for (Text& text : texts)
        if (!args.matchText(text))
            args.skip();
    // The count defaults to 0. A count of 0 or less compares the whole texts.
    int count = 0;
    args.matchInteger(count);
    int comparison = count > 0 ? counted(texts[0].c_str(), texts[1].c_str(), count)
                               : whole(texts[0].c_str(), texts[1].c_str());
    // An integer is always answered. Texts that are missing or not strings compare as empty.
    acedRetInt(sign(comparison));
    return kAnswered;
}

int compare(const TCHAR* a, const TCHAR* b) {
    return _tcscmp(a, b);
}

int compareCounted(const TCHAR* a, const TCHAR* b, int count) {
    return _tcsncmp(a, b, static_cast<size_t>(count));
}

/* The text ov_Str_strtok works through, and where the next token starts. */
Text tokenText;
// ov_Str_strtok_li keeps tokenText and tokenPosition between calls. A string first argument
// restarts the scan, and any other first argument resumes where the last call stopped.
size_t tokenPosition = 0;

/* Appends an RTSTR per string of the list. */
void addStrings(ovcad::ChainBuilder& chain, ov_StrList* list) {
    // The list's own cursor is used for the walk, so the list's current position is changed.
    for (int more = ov_StrList_start(list); more; more = ov_StrList_next(list))
        chain.addText(static_cast<const ov_StrListNode*>(list->current->element)->text);
}

} // namespace

int ov_Str_wcMatch(const TCHAR* text, const TCHAR* pattern) {
    // A null text or pattern answers 0 without calling acutWcMatch.
    return text && pattern && acutWcMatch(text, pattern) == RTNORM ? 1 : 0;
}

int ov_StrList_toLisp(ov_StrList* list) {
    ovcad::ChainBuilder chain;
    addStrings(chain, list);
    // The chain has no enclosing brackets; ov_Rb_returnList receives the strings on their own.
    return ov_Rb_returnList(chain.release());
}

resbuf* ov_StrList_toRb(ov_StrList* list) {
    // A null list answers null, whereas ov_StrList_toLisp passes the list on without this test.
    if (!list)
        return nullptr;
    ovcad::ChainBuilder chain;
    chain.add(RTLB, nullptr);
    addStrings(chain, list);
    chain.add(RTLE, nullptr);
    return chain.release();
}

ov_StrList* ov_StrList_fromLisp(resbuf** cursor) {
    ov_StrList* list = ov_StrList_create(nullptr);
    // An empty chain or nil gives an empty list; a failed create gives null.
    if (!list || !cursor || !*cursor || (*cursor)->restype == RTNIL)
        return list;
    if ((*cursor)->restype == RTLB)
        *cursor = (*cursor)->rbnext;
    // Items that are not strings are passed over. The cursor stops on the closing RTLE or RTDOTE,
    // or becomes null. For example, ("a" 1 "b") gives the list a, b.
    for (; *cursor && (*cursor)->restype != RTLE && (*cursor)->restype != RTDOTE;
         *cursor = (*cursor)->rbnext)
        if ((*cursor)->restype == RTSTR)
            ov_StrList_insEnd(list, (*cursor)->resval.rstring);
    return list;
}

int ov_Str_rlb_li(void) {
    return answerTrimmed(ov_Str_rlb);
}

int ov_Str_rtb_li(void) {
    return answerTrimmed(ov_Str_rtb);
}

int ov_Str_pad_li(void) {
    return answerJustified(ov_Str_pad);
}

int ov_Str_lj_li(void) {
    return answerJustified(ov_Str_lj);
}

int ov_Str_rj_li(void) {
    return answerJustified(ov_Str_rj);
}

int ov_Str_cj_li(void) {
    return answerJustified(ov_Str_cj);
}

int ov_Str_cmp_li(void) {
    return answerComparison(compare, compareCounted);
}

int ov_Str_cmpi_li(void) {
    return answerComparison(ov_Str_cmpi, ov_Str_ncmpi);
}

int ov_Str_substr_li(void) {
    LispArgs args;
    Text text;
    int start, length = -1;
    if (!args.matchText(text))
        args.skip();
    // Without a start the whole text is answered.
    if (!args.matchInteger(start))
        return ovcad::answerText(text.c_str());
    // Without a length the text's full size is used, and a negative length is passed as 0.
    if (!args.matchInteger(length))
        length = static_cast<int>(text.size());
    std::vector<TCHAR> part = roomFor(text, 0);
    ov_Str_substr(part.data(), text.c_str(), start, std::max(length, 0));
    return ovcad::answerText(part.data());
}

int ov_Str_strstr_li(void) {
    LispArgs args;
    Text text, pattern;
    if (!args.matchText(text))
        args.skip();
    args.matchText(pattern);
    // An empty pattern is found at 0, so the whole text is answered. For example, "abcdef" with
    // "cd" answers "cdef".
    size_t at = text.find(pattern);
    return ovcad::answerText(at == Text::npos ? nullptr : text.c_str() + at);
}

int ov_Str_strtok_li(void) {
    LispArgs args;
    Text text, delimiters;
    if (args.matchText(text)) {
        tokenText = text;
        tokenPosition = 0;
    } else {
        args.skip();
    }
    args.matchText(delimiters);
    // Missing delimiters leave the set empty, and the rest of the text then comes back as one
    // token.
    size_t start = tokenText.find_first_not_of(delimiters, tokenPosition);
    if (start == Text::npos) {
        tokenPosition = tokenText.size();
        return ovcad::answerNil();
    }
    size_t end = std::min(tokenText.find_first_of(delimiters, start), tokenText.size());
    // The next scan starts one past the delimiter that ended this token. For example, "a,,b" with
    // "," gives "a" (position 2), then "b" (position 4), then nil.
    tokenPosition = std::min(end + 1, tokenText.size());
    return ovcad::answerText(tokenText.substr(start, end - start).c_str());
}

int ov_Str_replaceChar_li(void) {
    LispArgs args;
    Text texts[3];
    // With no arguments at all, a message is printed and the form answers nil.
    if (!args.peek()) {
        ovcad::printMessage("Insufficient args, function needs a file name", "TOOL_1100",
                            ovcad::kMsgOwnLine);
        return ovcad::answerNil();
    }
    static const char* const kRefusals[3][2] = {
        {"Incorrect data, first arg must be the target string", "TOOL_1101"},
        {"Incorrect data, second arg must be the string to replace", "TOOL_1102"},
        {"Incorrect data, third arg must be the replacement string", "TOOL_1103"},
    };
    // The first argument that is not a string prints the message for its position and answers nil.
    for (int i = 0; i < 3; ++i) {
        if (!args.matchText(texts[i])) {
            ovcad::printMessage(kRefusals[i][0], kRefusals[i][1], ovcad::kMsgOwnLine);
            return ovcad::answerNil();
        }
    }
    /* whole, left to right without overlap, as ov_Str_replaceChar replaces up to its buffer */
    const Text &text = texts[0], &from = texts[1], &to = texts[2];
    Text replaced;
    size_t at = 0;
    // An empty search text leaves the loop unrun and the text unchanged. For example, "aaa" with
    // "aa" replaced by "b" gives "ba", because the search restarts after each match.
    for (size_t found; !from.empty() && (found = text.find(from, at)) != Text::npos;
         at = found + from.size())
        replaced.append(text, at, found - at).append(to);
    replaced.append(text, at, Text::npos);
    return ovcad::answerText(replaced.c_str());
}
