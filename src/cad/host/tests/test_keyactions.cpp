/* Tests of keyword-action lists: the keyword string and its limit, matching without case,
 * and the answers of the actions. */
#include "cad_test_util.h"
#include "ov_keyactions.h"
#include "ov_mem.h"

namespace {

/* An action that answers its argument's value plus the context's. */
int addArgument(void* context, void* argument) {
    // Both pointers must point to int. With context 2 and argument 40 the action answers 42.
    return *static_cast<int*>(context) + *static_cast<int*>(argument);
}

// The caller owns the generated string and frees it with ov_Free. A null answer becomes "<null>"
// so it can be told apart from an empty string.
std::string keyString(ov_KeyActionsList* list) {
    TCHAR* text = ov_KeyActionsList_generateKeyString(list);
    std::string out = text != nullptr ? cadtest::narrow(text) : "<null>";
    ov_Free(text);
    return out;
}

struct KeyActionsFixture : cadtest::LispFixture {};

} // namespace

TEST_F(KeyActionsFixture, KeywordsDispatchWithoutRegardToCase) {
    int argument = 40, context = 2;
    ov_KeyActionsList* list = ov_KeyActionsList_create();
    // "Yes" runs addArgument on &argument. "No" has no action, only the value 7, and its last
    // argument 1 makes it the default, as the default checks below show.
    ASSERT_EQ(ov_KeyActionsList_append(list, _T("Yes"), addArgument, &argument, 0, 0), 1);
    ASSERT_EQ(ov_KeyActionsList_append(list, _T("No"), nullptr, nullptr, 7, 1), 1);
    // The keywords come out in the order they were appended, each followed by one blank.
    EXPECT_EQ(keyString(list), "Yes No ");
    EXPECT_EQ(ov_KeyActionsList_search(list, _T("NO")), 1);
    EXPECT_EQ(ov_KeyActionsList_search(list, _T("Maybe")), -1);
    EXPECT_EQ(ov_KeyActionsList_executeAction(list, _T("YES"), &context), 42);
    EXPECT_EQ(ov_KeyActionsList_executeAction(list, _T("no"), &context), 7);
    EXPECT_EQ(ov_KeyActionsList_executeDefaultAction(list, &context), 7);
    EXPECT_EQ(cadtest::printed(), "");
    // Only an unknown keyword prints, and what it prints is "\nInvalid keyword." The matches above
    // left the output empty.
    EXPECT_EQ(ov_KeyActionsList_executeAction(list, _T("Maybe"), &context), OV_KEYACTIONS_INVALID);
    EXPECT_EQ(cadtest::printed(), "\nInvalid keyword.");

    // The copy is read after the source is destroyed. It still holds the caller's &argument, so
    // the argument is shared rather than duplicated.
    ov_KeyActionsList* copy = ov_KeyActionsList_copy(list);
    ov_KeyActionsList_destroy(list);
    EXPECT_EQ(keyString(copy), "Yes No ");
    // find makes "Yes" current, matching without case, so getCurrArgs and delCurr act on it.
    ASSERT_NE(ov_KeyActionsList_find(copy, _T("yes")), nullptr);
    EXPECT_EQ(ov_KeyActionsList_getCurrArgs(copy), &argument);
    // Deleting "Yes" leaves "No", which is still the default, so 7 comes back.
    EXPECT_EQ(ov_KeyActionsList_delCurr(copy), 1);
    EXPECT_EQ(ov_KeyActionsList_executeDefaultAction(copy, &context), 7);
    ov_KeyActionsList_delAll(copy);
    EXPECT_EQ(ov_KeyActionsList_executeDefaultAction(copy, &context), OV_KEYACTIONS_NO_DEFAULT);
    // An emptied list gives an empty keyword string, not a null one.
    EXPECT_EQ(keyString(copy), "");
    ov_KeyActionsList_destroy(copy);

    /* a null list: invalid keyword, no default, no string, an empty set-up */
    EXPECT_EQ(ov_KeyActionsList_executeAction(nullptr, _T("Yes"), &context), OV_KEYACTIONS_INVALID);
    EXPECT_EQ(ov_KeyActionsList_executeDefaultAction(nullptr, &context), OV_KEYACTIONS_NO_DEFAULT);
    EXPECT_EQ(keyString(nullptr), "<null>");
    EXPECT_EQ(ov_KeyActionsList_initKeywords(nullptr, 0), RTNORM);
}

TEST_F(KeyActionsFixture, TheKeywordStringStaysWithinTheHostsLimit) {
    /* five keywords of 50 characters and their blanks fill the 255 places exactly */
    ov_KeyActionsList* list = ov_KeyActionsList_create();
    // Builds keywords "AAA…" to "EEE…", each 50 characters long: 5 × 50 plus 5 blanks is 255.
    for (char letter = 'A'; letter < 'F'; ++letter) {
        std::basic_string<TCHAR> keyword(50, static_cast<TCHAR>(letter));
        ASSERT_EQ(ov_KeyActionsList_append(list, keyword.c_str(), nullptr, nullptr, 1, 0), 1);
    }
    EXPECT_EQ(keyString(list).size(), 255u);
    // "X" and its blank would bring the string to 257, so the append answers 0 and the count stays
    // at 5.
    EXPECT_EQ(ov_KeyActionsList_append(list, _T("X"), nullptr, nullptr, 1, 0), 0);
    EXPECT_EQ(ov_KeyActionsList_length(list), 5);
    EXPECT_EQ(ov_KeyActionsList_initKeywords(list, 0), RTNORM);
    ov_KeyActionsList_destroy(list);
}
