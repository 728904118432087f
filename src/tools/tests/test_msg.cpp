/* Tests of messages without translation (no configuration server in this program): format
 * codes, escapes, padding, key splitting, message lists and keyword lists. */
#include <gtest/gtest.h>

#include <string>

#include "alloc_fault.h"
#include "os_text.h"
#include "ov_msg.h"

using ov::os::toDisk;
using ov::os::tstring;

// From the table: 2 adds a trailing space, 3 a leading newline, 4 both of these, 5 a trailing
// newline, 6 a space and then a newline, and 7 and 8 add newlines on both sides (8 with the space
// as well). The codes 0, 1, 9 and -1 leave the text as it is.
TEST(Msg, FormatCodesLayTheTextOut) {
    struct Case {
        int format;
        const TCHAR* text;
    } cases[] = {
        {0, _T("Done")},      {1, _T("Done")},   {2, _T("Done ")},   {3, _T("\nDone")},
        {4, _T("\nDone ")},   {5, _T("Done\n")}, {6, _T("Done \n")}, {7, _T("\nDone\n")},
        {8, _T("\nDone \n")}, {9, _T("Done")},   {-1, _T("Done")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tstring(ov_Msg("Done", "TOOL_1", c.format)), c.text) << c.format;
}

// Codes 1 through 7 move up by one, while 0 and 8 both map to 1; only these values are checked.
TEST(Msg, SetFormatShiftsOneToSeven) {
    EXPECT_EQ(ov_Msg_setFormat(3), 4);
    EXPECT_EQ(ov_Msg_setFormat(1), 2);
    EXPECT_EQ(ov_Msg_setFormat(7), 8);
    EXPECT_EQ(ov_Msg_setFormat(0), 1);
    EXPECT_EQ(ov_Msg_setFormat(8), 1);
}

TEST(Msg, EscapesAreResolved) {
    struct Case {
        const char* in;
        const TCHAR* out;
    } cases[] = {
        {"A\\tB", _T("A\tB")},
        {"\\101", _T("A")},
        {"\\101\\102", _T("AB")}, /* each escape from its own digits */
        {"\\1012", _T("A2")},     /* at most three digits */
        {"q\\\"x\\\\y\\'", _T("q\"x\\y'")},
        {"a\\zb", _T("ab")},  /* unknown escape dropped with its character */
        {"end\\", _T("end")}, /* trailing backslash dropped */
        {"\\a\\b\\f\\n\\r", _T("\a\b\f\n\r")},
        {"\\18", _T("\x10")}, /* 8 counts as a base-8 digit: 1*8+8 */
    };
    // Key "K" and format 1 add no layout, so the result shows only how the escapes were resolved.
    for (const Case& c : cases)
        EXPECT_EQ(tstring(ov_Msg(c.in, "K", 1)), c.out) << c.in;
}

// A NULL text becomes empty, and format 5 still adds its newline. A 1000-character text comes back
// as exactly 256 characters.
TEST(Msg, NullTextIsEmptyAndLongTextIsCut) {
    EXPECT_EQ(tstring(ov_Msg(nullptr, "K", 5)), _T("\n"));
    std::string longText(1000, 'x');
    tstring result = ov_Msg(longText.c_str(), "K", 1);
    EXPECT_EQ(result.size(), 256u);
}

// Leading and repeated spaces or underscores are skipped. The group is taken up to the first
// separator and the number is the run of digits that follows, so "TOOL__1610_x" gives TOOL and
// 1610. The result is 1 only when both are found.
TEST(Msg, BreakStrSplitsGroupAndNumber) {
    struct Case {
        const TCHAR* key;
        int result;
        const TCHAR* group;
        const TCHAR* number;
    } cases[] = {
        {_T("TOOL_216"), 1, _T("TOOL"), _T("216")},
        {_T(" CAD  900 "), 1, _T("CAD"), _T("900")},
        {_T("TOOL__1610_x"), 1, _T("TOOL"), _T("1610")},
        {_T("TOOL"), 0, _T("TOOL"), _T("")},
        {_T("  "), 0, _T(""), _T("")},
    };
    for (const Case& c : cases) {
        // Both buffers start as "old" so the cases show that each output is overwritten even when
        // the split fails.
        TCHAR group[32] = _T("old"), number[32] = _T("old");
        EXPECT_EQ(ov_Msg_breakStr(c.key, group, number), c.result) << toDisk(c.key);
        EXPECT_EQ(tstring(group), c.group) << toDisk(c.key);
        EXPECT_EQ(tstring(number), c.number) << toDisk(c.key);
    }
    TCHAR group[4], number[4];
    // A NULL key returns 0; the outputs are not compared.
    EXPECT_EQ(ov_Msg_breakStr(NULL, group, number), 0);
}

TEST(Msg, PadFillsToTheWidthWithinItsBuffer) {
    // The width counts the whole laid-out text. "Done" with format 2 is padded with spaces to 8
    // characters, a width shorter than the text leaves the text alone, and a huge width is capped
    // at 255 characters.
    EXPECT_EQ(tstring(ov_Msg_pad(_T("Done"), _T("K_1"), 2, 8)), _T("Done    "));
    EXPECT_EQ(tstring(ov_Msg_pad(_T("Done"), _T("K_1"), 1, 2)), _T("Done"));
    EXPECT_EQ(tstring(ov_Msg_pad(_T("Done"), _T("K_1"), 1, 0)), _T("Done"));
    EXPECT_EQ(tstring(ov_Msg_pad(_T("Done"), _T("K_1"), 1, 100000)).size(), 255u);
    // With format 2, a caption that has no translation comes back with the format's trailing
    // space.
    EXPECT_EQ(tstring(ov_MsgDBCols(_T("Size"), 2)), _T("Size "));
}

/* "id=text;" of each node of a message list (destroyed). */
static std::string nodes(ov_MsgList* list) {
    std::string text;
    // ov_LnkList_start and ov_LnkList_next return nonzero while there is a current node, so the
    // loop visits each node in order.
    for (int more = ov_LnkList_start(list); more; more = ov_LnkList_next(list)) {
        ov_MsgNode* node = static_cast<ov_MsgNode*>(ov_LnkList_getCurr(list));
        text += toDisk(node->id) + "=" + (node->text ? toDisk(node->text) : "<null>") + ";";
    }
    // Destroying a real list returns 1; the NULL case below returns 0.
    EXPECT_EQ(ov_MsgList_destroy(list), 1);
    return text;
}

// The arguments come in groups of id, text, key and format, and a NULL id ends them. The node "c"
// has a NULL text and does not appear, while format 2 gives "One " and "\t" is resolved.
TEST(Msg, MessageListsFromArgumentsAndArrays) {
    /* untranslated: the texts laid out by their codes, escapes resolved */
    EXPECT_EQ(nodes(ov_Msg_mlt(_T("a"), _T("One"), _T("K_1"), 2, _T("b"), _T("T\\tab"), _T("K_2"),
                               1, _T("c"), (const TCHAR*)NULL, _T("K_3"), 1)),
              "a=One ;b=T\tab;");
    // A NULL first id still gives a list, which is empty, since destroy returns 1 for it.
    EXPECT_EQ(nodes(ov_Msg_mlt((const TCHAR*)NULL)), "");

    const ov_MsgDef defs[] = {{_T("first"), _T("One"), _T("K_1"), 5},
                              {_T("none"), NULL, _T("K_2"), 1}, /* no text: left alone */
                              {_T("nokey"), _T("Two"), _T(""), 5},
                              {_T(""), _T("Ignored"), _T("K_3"), 1},
                              {_T("after"), _T("Ignored"), _T("K_4"), 1}};
    // Reading stops at the entry with the empty id, so "after" is never read. An entry with an
    // empty key keeps its text without layout: "Two" gets no newline, while "first" with format 5
    // gets one.
    ov_MsgList* list = ov_Msg_mltReadArray(defs);
    // Lookup matches the exact id. An unknown id or a node without text returns the id itself, and
    // a NULL id returns an empty text.
    EXPECT_EQ(tstring(ov_Msg_find(list, _T("first"))), _T("One\n"));
    EXPECT_EQ(tstring(ov_Msg_find(list, _T("FIRST"))), _T("FIRST")); /* ids keep their case */
    EXPECT_EQ(tstring(ov_Msg_find(list, _T("none"))), _T("none"));   /* a node without text */
    EXPECT_EQ(tstring(ov_Msg_find(list, NULL)), _T(""));
    EXPECT_EQ(nodes(list), "first=One\n;none=<null>;nokey=Two;");
    EXPECT_EQ(ov_Msg_mltReadArray(NULL), nullptr);
    EXPECT_EQ(ov_MsgList_destroy(NULL), 0);

    /* ids and keys are cut to 16 characters; widths pad the translation */
    ov_MsgNode* node =
        ov_MsgNode_create(_T("an_id_longer_than_16"), _T("Hi"), _T("A_KEY_LONGER_THAN_16"), 1, 5);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(tstring(node->id), _T("an_id_longer_tha"));
    EXPECT_EQ(tstring(node->key), _T("A_KEY_LONGER_THA"));
    // The list is created with the node as its only element, the argument list ending at NULL.
    list = ov_LnkList_create(node, NULL);
    EXPECT_EQ(ov_Msg_multiple(list), 1);
    EXPECT_EQ(nodes(list), "an_id_longer_tha=Hi   ;");
}

TEST(Msg, KeywordListsFindTranslationsWithoutRegardToCase) {
    ov_MsgKeyWordList* list = ov_MsgKeyWordList_create();
    ASSERT_NE(list, nullptr);
    // append returns 0 whether or not it appended anything; the length of 2 shows that the NULL
    // translation was skipped and "no" was added.
    EXPECT_EQ(ov_MsgKeyWordList_append(list, _T("Yes"), _T("Ja")), 0);
    EXPECT_EQ(ov_MsgKeyWordList_append(list, _T("No"), NULL), 0); /* nothing appended */
    EXPECT_EQ(ov_MsgKeyWordList_append(list, _T("no"), _T("Nein")), 0);
    EXPECT_EQ(ov_LnkList_length(list), 2);
    // Words match without regard to case. An unknown word returns itself and NULL returns an empty
    // text; destroy accepts NULL.
    EXPECT_EQ(tstring(ov_MsgKeyWordList_find(list, _T("YES"))), _T("Ja"));
    EXPECT_EQ(tstring(ov_MsgKeyWordList_find(list, _T("No"))), _T("Nein"));
    EXPECT_EQ(tstring(ov_MsgKeyWordList_find(list, _T("Maybe"))), _T("Maybe"));
    EXPECT_EQ(tstring(ov_MsgKeyWordList_find(list, NULL)), _T(""));
    ov_MsgKeyWordList_destroy(list);
    ov_MsgKeyWordList_destroy(NULL);

    /* without a language the translation is the English list itself */
    list = ov_Msg_getKeyWordList(_T(" Yes , No "), _T("KW_1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ov_LnkList_length(list), 2);
    EXPECT_EQ(tstring(ov_MsgKeyWordList_find(list, _T("no"))), _T("No"));
    ov_MsgKeyWordList_destroy(list);
    EXPECT_EQ(ov_Msg_getKeyWordList(NULL, _T("KW_1")), nullptr);
    EXPECT_EQ(ov_Msg_getKeyWordList(_T("Yes"), NULL), nullptr);
}

TEST(Msg, ListsRunningOutOfMemoryLeaveNothingBehind) {
    /* each failure gives NULL or a whole list; the sanitizer build finds what leaks */
    int failures = alloc_fault::failEachAllocation([] {
        ov_MsgList* list = ov_Msg_mlt(_T("a"), _T("One"), _T("K_1"), 1, _T("b"), _T("Two"),
                                      _T("K_2"), 1, (const TCHAR*)NULL);
        if (list) {
            EXPECT_EQ(ov_LnkList_length(list), 2);
        }
        ov_MsgList_destroy(list);
        ov_MsgKeyWordList* keywords = ov_Msg_getKeyWordList(_T("Yes,No"), _T("KW_1"));
        if (keywords) {
            EXPECT_LE(ov_LnkList_length(keywords), 2);
        }
        ov_MsgKeyWordList_destroy(keywords);
    });
    // The two calls together must make the helper report more than 8 failures.
    EXPECT_GT(failures, 8);
}
