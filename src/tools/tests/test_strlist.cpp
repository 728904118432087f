/* Tests of the string list: owned copies, whole long texts, the current-position rules,
 * sorted insertion, searching, duplicates, delimited strings, allocation failures and
 * traces. */
#include <gtest/gtest.h>

#include <string>

#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "ov_strlist.h"

// tstring holds TCHAR text, so the comparisons below work whether TCHAR is a narrow or a wide
// character.
typedef std::basic_string<TCHAR> tstring;

namespace {

// A typed null pointer that ends the argument list of ov_StrList_create; the first test checks
// that strings after it are not read.
const TCHAR* const END = nullptr;

/* The strings in order, the current one in brackets: "a [b] c". */
tstring show(ov_StrList* list) {
    tstring out;
    // Follows the links from first through next; each node's element is an ov_StrListNode whose
    // text is shown.
    for (ov_LnkNode* node = list->first; node; node = node->next) {
        if (!out.empty())
            out += _T(' ');
        tstring text = static_cast<ov_StrListNode*>(node->element)->text;
        // Only the node equal to list->current gets brackets. When current is NULL, as after
        // stepping past the end, nothing is bracketed, e.g. "a b".
        out += node == list->current ? _T("[") + text + _T("]") : text;
    }
    return out;
}

/* show() that also destroys the list. */
tstring consume(ov_StrList* list) {
    tstring shown = show(list);
    ov_StrList_destroy(list);
    return shown;
}

/* An allocator that fails the n-th allocation from now (counting from 1). */
int failAt;
// Counts failAt down on each call, and only the call that brings it to zero returns NULL. failAt
// then stays 0, which is not above zero, so later calls allocate normally; a value of 0 or less
// never fails.
void* failingMalloc(size_t size) {
    if (failAt > 0 && --failAt == 0)
        return nullptr;
    return malloc(size);
}

/* Runs op on the list a, b (a current) with the first, second, third ... allocation failing,
 * until a run meets no failure. A run that met a failure must answer 0 and leave the list as
 * it was; the run without one must answer 1 and leave the list as after shows it. */
template <class Op> void failEachAllocation(const TCHAR* after, Op op) {
    // Sends every allocation of every run below through failingMalloc.
    ov_MemoryManager_set(failingMalloc, nullptr, nullptr, nullptr);
    for (int n = 1; n < 100; n++) {
        // The list is made before failAt is set, so its own allocations never fail.
        ov_StrList* list = ov_StrList_create(_T("a"), _T("b"), END);
        failAt = n;
        int result = op(list);
        // failAt reaches 0 only if the n-th allocation was attempted and refused. If op made fewer
        // than n allocations, failAt is still positive and the run met no failure. For example, an
        // op that allocates twice fails on n = 1 and 2, and n = 3 ends the loop.
        bool failed = failAt == 0;
        // Cleared before consume, so that showing and destroying the list cannot meet a pending
        // failure.
        failAt = 0;
        EXPECT_EQ(result, failed ? 0 : 1) << "allocation " << n;
        EXPECT_EQ(consume(list), failed ? _T("[a] b") : after) << "allocation " << n;
        if (!failed)
            return;
    }
    // Reached only when all 99 runs met a failure.
    ADD_FAILURE() << "never ran without an allocation failure";
}

/* 1 when list is not NULL and shows as expected; destroys list. */
int madeAs(ov_StrList* list, const TCHAR* expected) {
    // A NULL list answers 0, the result failEachAllocation expects from a run that met a failure.
    if (!list)
        return 0;
    EXPECT_EQ(show(list), expected);
    ov_StrList_destroy(list);
    return 1;
}

} // namespace

TEST(StrList, CreateCopiesTextsUpToTheFirstNull) {
    TCHAR text[8] = _T("a");
    ov_StrList* list = ov_StrList_create(text, _T("b"), END, _T("c"), END);
    // Changing the caller's buffer after create leaves "a" in the list, because create keeps its
    // own copy.
    text[0] = _T('x');
    EXPECT_EQ(consume(list), _T("[a] b"));
    // With END as the first argument the list is still made, but it is empty.
    list = ov_StrList_create(END);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ov_StrList_count(list), 0);
    EXPECT_EQ(ov_StrList_getCurr(list), nullptr);
    ov_StrList_destroy(list);
}

TEST(StrList, LongTextsAreCutOnlyInTheReadBuffers) {
    tstring longText(600, _T('x'));
    // The different last character shows whether all 600 characters survived.
    longText[599] = _T('y');
    ov_StrList* list = ov_StrList_create(longText.c_str(), END);
    // getCurr and searchForString hand back at most 512 characters, while getCurrPtr returns the
    // whole text in a new buffer that the caller frees with ov_Free.
    EXPECT_EQ(tstring(ov_StrList_getCurr(list)), longText.substr(0, 512));
    EXPECT_EQ(tstring(ov_StrList_searchForString(list, _T("x"), 0)), longText.substr(0, 512));
    TCHAR* whole = ov_StrList_getCurrPtr(list);
    EXPECT_EQ(tstring(whole), longText);
    ov_Free(whole);

    ov_StrList* copy = ov_StrList_copy(list);
    EXPECT_EQ(ov_StrList_getCurr(list), nullptr); /* the source has no current string */
    // Appends the strings of list to copy, so copy then holds the long text twice, uncut.
    EXPECT_EQ(ov_StrList_concatenate(copy, list), 1);
    EXPECT_EQ(show(copy), _T("[") + longText + _T("] ") + longText);
    TCHAR* joined = ov_StrList_toDelimitedString(copy, _T(","));
    EXPECT_EQ(tstring(joined), longText + _T(",") + longText);
    ov_Free(joined);
    ov_StrList_destroy(copy);
    ov_StrList_destroy(list);
}

TEST(StrList, ReadingWithoutACurrentStringGivesNull) {
    ov_StrList* list = ov_StrList_create(_T("a"), _T("b"), END);
    EXPECT_STREQ(ov_StrList_getCurr(list), _T("a"));
    // Two steps from "a" pass "b" and reach the end, leaving no current string.
    ov_StrList_next(list);
    ov_StrList_next(list);
    EXPECT_EQ(ov_StrList_eol(list), 1);
    EXPECT_EQ(ov_StrList_getCurr(list), nullptr); /* not the last string read */
    EXPECT_EQ(ov_StrList_getCurrPtr(list), nullptr);
    // getNth counts from 0 and makes the string it returns current, as the following show
    // confirms.
    EXPECT_STREQ(ov_StrList_getNth(list, 1), _T("b"));
    // A negative index gives NULL and leaves current where it was. An index past the end, such as
    // 2 here, gives NULL and clears current.
    EXPECT_EQ(ov_StrList_getNth(list, -1), nullptr);
    EXPECT_EQ(show(list), _T("a [b]"));
    EXPECT_EQ(ov_StrList_getNth(list, 2), nullptr);
    EXPECT_EQ(show(list), _T("a b"));
    EXPECT_EQ(ov_StrList_getCurr(nullptr), nullptr);
    ov_StrList_destroy(list);
}

TEST(StrList, InsertionsFollowTheListRules) {
    ov_StrList* list = ov_StrList_create(END);
    EXPECT_EQ(ov_StrList_insBefore(list, _T("c")), 1); /* empty list: becomes current */
    // insStart, insEnd and insAfter leave current on c. insNth(1) puts b at index 1, so c moves to
    // index 2 and stays current.
    EXPECT_EQ(ov_StrList_insStart(list, _T("a")), 1);
    EXPECT_EQ(ov_StrList_insEnd(list, _T("e")), 1);
    EXPECT_EQ(ov_StrList_insAfter(list, _T("d")), 1);
    EXPECT_EQ(ov_StrList_insNth(list, 1, _T("b")), 1);
    EXPECT_EQ(show(list), _T("a b [c] d e"));
    // A NULL text or a NULL list is refused with 0, and the list is left unchanged.
    EXPECT_EQ(ov_StrList_insEnd(list, nullptr), 0);
    EXPECT_EQ(ov_StrList_insStart(nullptr, _T("x")), 0);
    EXPECT_EQ(consume(list), _T("a b [c] d e"));
}

TEST(StrList, InsSortedGoesAfterEqualStrings) {
    ov_StrList* list = ov_StrList_create(_T("a"), _T("b"), _T("c"), END);
    // Holds on to the original b at index 1, to show that the new b is placed after it rather than
    // before.
    void* oldB = list->first->next->element;
    EXPECT_EQ(ov_StrList_insSorted(list, _T("b")), 1);
    // After insSorted, current is the string just after the new one; inserting d at the end leaves
    // no current string.
    EXPECT_EQ(show(list), _T("a b b [c]"));
    EXPECT_EQ(list->first->next->element, oldB); /* the new b is the third string */
    EXPECT_EQ(ov_StrList_insSorted(list, _T("d")), 1);
    EXPECT_EQ(consume(list), _T("a b b c d"));

    list = ov_StrList_create(END);
    // Ordered by code unit, so the uppercase B comes before a, and the final b lands before c,
    // which becomes current.
    for (const TCHAR* s : {_T("d"), _T("B"), _T("a"), _T("c"), _T("b")})
        ov_StrList_insSorted(list, s);
    EXPECT_EQ(consume(list), _T("B a b [c] d")); /* the last b went before c */
}

TEST(StrList, ChangesAndDeletes) {
    ov_StrList* list = ov_StrList_create(_T("a"), _T("b"), _T("c"), END);
    // modNth replaces the string at index 1 and makes it current.
    EXPECT_EQ(ov_StrList_modNth(list, 1, _T("B")), 1);
    EXPECT_EQ(show(list), _T("a [B] c"));
    // A NULL text and an index past the three strings are both refused with 0, and current does
    // not move.
    EXPECT_EQ(ov_StrList_modCurr(list, nullptr), 0);
    EXPECT_EQ(ov_StrList_modNth(list, 5, _T("x")), 0);
    EXPECT_EQ(show(list), _T("a [B] c"));
    // Two steps from B pass c and reach the end.
    ov_StrList_next(list);
    ov_StrList_next(list);
    EXPECT_EQ(ov_StrList_modCurr(list, _T("x")), 0); /* no current string */
    // Removing "a" leaves current on B, the string that followed it.
    EXPECT_EQ(ov_StrList_delNth(list, 0), 1);
    EXPECT_EQ(show(list), _T("[B] c"));
    // end makes c current; once delCurr removes c, current falls back to B.
    EXPECT_EQ(ov_StrList_end(list), 1);
    EXPECT_EQ(ov_StrList_delCurr(list), 1);
    EXPECT_EQ(show(list), _T("[B]"));
    EXPECT_EQ(ov_StrList_delAll(list), 1);
    EXPECT_EQ(ov_StrList_length(list), 0);
    ov_StrList_destroy(list);
}

TEST(StrList, SearchesWholeStringsAndSubstrings) {
    ov_StrList* list = ov_StrList_create(_T("xyz"), _T("abc"), _T("Abcd"), END);
    // Whole-string search: with the third argument 1, "ABC" finds "abc" and makes it current. The
    // case-sensitive search finds nothing, answers -1 and clears current.
    EXPECT_EQ(ov_StrList_search(list, _T("ABC"), 1), 1);
    EXPECT_EQ(show(list), _T("xyz [abc] Abcd"));
    EXPECT_EQ(ov_StrList_search(list, _T("ABC"), 0), -1);
    EXPECT_EQ(show(list), _T("xyz abc Abcd"));
    EXPECT_EQ(ov_StrList_search(list, nullptr, 0), -1);
    // searchForString matches substrings and returns the text that matched: "bcd" occurs only in
    // "Abcd"; with case ignored, "AB" first hits "abc"; with exact case it matches nothing.
    EXPECT_STREQ(ov_StrList_searchForString(list, _T("bcd"), 0), _T("Abcd"));
    EXPECT_STREQ(ov_StrList_searchForString(list, _T("AB"), 1), _T("abc"));
    EXPECT_EQ(ov_StrList_searchForString(list, _T("AB"), 0), nullptr);
    EXPECT_EQ(consume(list), _T("xyz abc Abcd"));
}

TEST(StrList, SortsByCodeUnit) {
    ov_StrList* list = ov_StrList_create(_T("b"), _T("a"), _T("B"), _T("ab"), END);
    // Code-unit order gives B < a < ab < b, and the sorted list has no current string.
    ov_StrList_sort(list);
    EXPECT_EQ(consume(list), _T("B a ab b"));
}

TEST(StrList, RemovesDuplicates) {
    struct {
        int ignoreCase;
        const TCHAR* expected;
    } cases[] = {{1, _T("a b")}, {0, _T("a A b")}};
    for (const auto& c : cases) {
        ov_StrList* list = ov_StrList_create(_T("a"), _T("A"), _T("b"), _T("a"), END);
        EXPECT_EQ(consume(ov_StrList_removeDuplicates(list, c.ignoreCase)), c.expected);
    }
    ov_StrList* single = ov_StrList_create(_T("a"), END);
    // A one-string list comes back as the same pointer, with its current string kept.
    EXPECT_EQ(ov_StrList_removeDuplicates(single, 1), single);
    EXPECT_EQ(consume(single), _T("[a]"));
    EXPECT_EQ(ov_StrList_removeDuplicates(nullptr, 1), nullptr);
}

TEST(StrList, SplitsDelimitedStrings) {
    // Empty pieces between adjacent delimiters are dropped and the other pieces are trimmed of
    // spaces, so " ; " becomes an empty string (the double space in the second result). Each
    // character of the delimiter argument splits on its own. Input made only of delimiters, or
    // NULL input, gives NULL rather than an empty list.
    EXPECT_EQ(consume(ov_StrList_fromDelimitedString(_T(" a ,, b ,"), _T(","))), _T("[a] b"));
    EXPECT_EQ(consume(ov_StrList_fromDelimitedString(_T("a; ;b,c"), _T(";,"))), _T("[a]  b c"));
    EXPECT_EQ(ov_StrList_fromDelimitedString(_T(",,,"), _T(",")), nullptr);
    EXPECT_EQ(ov_StrList_fromDelimitedString(nullptr, _T(",")), nullptr);
}

TEST(StrList, JoinsIntoDelimitedStrings) {
    ov_StrList* list = ov_StrList_create(_T("a"), _T("b"), _T("c"), _T("d"), _T("e"), END);
    TCHAR* joined = ov_StrList_toDelimitedString(list, _T(", "));
    EXPECT_STREQ(joined, _T("a, b, c, d, e"));
    ov_Free(joined);
    // With a group size of 2 and quoting on, each item joins two quoted strings and the last item
    // holds the odd one out. A group size of 0 puts everything into one unquoted item. The source
    // list, including its current string, is left as it was.
    EXPECT_EQ(consume(ov_StrList_toDelimitedStringList(list, _T(","), 2, 1)),
              _T("'a','b' 'c','d' 'e'"));
    EXPECT_EQ(consume(ov_StrList_toDelimitedStringList(list, _T("-"), 0, 0)), _T("a-b-c-d-e"));
    EXPECT_EQ(show(list), _T("[a] b c d e"));
    ov_StrList_delAll(list);
    // An empty list gives NULL from both join functions.
    EXPECT_EQ(ov_StrList_toDelimitedString(list, _T(",")), nullptr);
    EXPECT_EQ(ov_StrList_toDelimitedStringList(list, _T(","), 2, 0), nullptr);
    ov_StrList_destroy(list);
}

TEST(StrList, AllocationFailuresLeaveListsAsTheyWere) {
    failEachAllocation(_T("[a] b"), [](ov_StrList*) {
        // create ignores the given list, so that list must stay "[a] b" after every run.
        return madeAs(ov_StrList_create(_T("x"), _T("y"), END), _T("[x] y"));
    });
    failEachAllocation(_T("a b"),
                       [](ov_StrList* list) { return madeAs(ov_StrList_copy(list), _T("a b")); });
    // Appending a list to itself adds a and b once each, and current stays on a.
    failEachAllocation(_T("[a] b a b"),
                       [](ov_StrList* list) { return ov_StrList_concatenate(list, list); });
    failEachAllocation(_T("a b c"),
                       [](ov_StrList* list) { return ov_StrList_insSorted(list, _T("c")); });
    // insNth leaves current on the string after the new one, here b.
    failEachAllocation(_T("a x [b]"),
                       [](ov_StrList* list) { return ov_StrList_insNth(list, 1, _T("x")); });
    failEachAllocation(_T("a [z]"),
                       [](ov_StrList* list) { return ov_StrList_modNth(list, 1, _T("z")); });
    failEachAllocation(_T("[a] b"), [](ov_StrList* list) {
        return madeAs(ov_StrList_toDelimitedStringList(list, _T(","), 1, 1), _T("'a' 'b'"));
    });
    failEachAllocation(_T("[a] b"), [](ov_StrList*) {
        return madeAs(ov_StrList_fromDelimitedString(_T("x,y"), _T(",")), _T("[x] y"));
    });
    failEachAllocation(_T("[a] b"), [](ov_StrList* list) {
        // getCurrPtr needs a single allocation; the run answers 1 only if the copy was made, and
        // the list is unchanged either way.
        TCHAR* whole = ov_StrList_getCurrPtr(list);
        ov_Free(whole);
        return whole != nullptr;
    });
}

TEST(StrList, TracesUnderTheStringListBit) {
    ov_StrList* list = ov_StrList_create(END);
    ov_Diag_setOutput(1, nullptr);
    ov_Diag_setLevel(3);
    // Turns on level 3 tracing for the string-list condition bit, so insSorted traces its own
    // entry and exit and also those of ov_StrListNode_create, which it calls.
    ov_Diag_setCondition(OV_DIAG_STRLIST);
    testing::internal::CaptureStdout();
    ov_StrList_insSorted(list, _T("a"));
    std::string out = testing::internal::GetCapturedStdout();
    // Switched off right after capture, so later tests print no trace.
    ov_Diag_disable();
    EXPECT_NE(out.find("Entering ov_StrList_insSorted."), std::string::npos) << out;
    EXPECT_NE(out.find("Exiting ov_StrListNode_create."), std::string::npos) << out;
    EXPECT_NE(out.find("Exiting ov_StrList_insSorted."), std::string::npos) << out;
    ov_StrList_destroy(list);
}
