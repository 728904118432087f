/* The script buffer's exported functions. */
#include "bsc_test_util.h"

using bsctest::BridgeTest;

TEST_F(BridgeTest, ScriptBufferGetsBeforeAnyPutFindNothing) {
    int value = 0;
    // A name never put reads as 0, and an empty buffer gives no copy.
    EXPECT_EQ(ov_ScriptBuffer_getInteger(&value, _T("N")), 0);
    EXPECT_EQ(ov_ScriptBuffer_getCopy(), nullptr);
}

TEST_F(BridgeTest, ScriptBufferReplacesValuesAndReadsByKind) {
    ASSERT_EQ(ov_ScriptBuffer_putString(_T("text"), _T("name")), 1);
    TCHAR text[OV_SCRIPTBUFFER_TEXT_SIZE + 1];
    // Names match without case: "name", "NAME" and "Name" are one entry.
    ASSERT_EQ(ov_ScriptBuffer_getString(text, _T("NAME")), 1);
    EXPECT_EQ(std::basic_string<TCHAR>(text), _T("text"));
    // An integer put under the name replaces the text.
    ASSERT_EQ(ov_ScriptBuffer_putInteger(7, _T("Name")), 1);
    int value = 0;
    EXPECT_EQ(ov_ScriptBuffer_getInteger(&value, _T("name")), 1);
    EXPECT_EQ(value, 7);
    // Read as the wrong kind, the value answers -3, yet the text still receives "7".
    EXPECT_EQ(ov_ScriptBuffer_getString(text, _T("name")), -3);
    EXPECT_EQ(std::basic_string<TCHAR>(text), _T("7"));

    const double p[3] = {1, 2, 3};
    double out[3] = {0, 0, 0};
    ASSERT_EQ(ov_ScriptBuffer_putDPoint(p, _T("P")), 1);
    EXPECT_EQ(ov_ScriptBuffer_getPoint(out, _T("P")), 1);
    EXPECT_EQ(out[2], 3.0);
    // A point read as a real is another kind (-3).
    EXPECT_EQ(ov_ScriptBuffer_getReal(out, _T("P")), -3);
}

TEST_F(BridgeTest, ScriptBufferAppendsStringListsAndReadsTheFirst) {
    ASSERT_EQ(ov_ScriptBuffer_putStrList(ov_StrList_create(_T("a"), nullptr), _T("L")), 1);
    ASSERT_EQ(ov_ScriptBuffer_putStrList(ov_StrList_create(_T("b"), _T("c"), nullptr), _T("L")), 1);
    ov_StrList* list = nullptr;
    ASSERT_EQ(ov_ScriptBuffer_getStrList(&list, _T("l")), 1);
    // The second put under L appends a new entry, and the read gets the first one, which holds
    // only "a".
    EXPECT_EQ(ov_LnkList_length(list), 1);
    ov_FldList* copy = ov_ScriptBuffer_getCopy();
    ASSERT_NE(copy, nullptr);
    // The copy holds both L entries and is the caller's to destroy.
    EXPECT_EQ(ov_LnkList_length(copy), 2);
    ov_FldList_destroy(copy);

    ov_FldList* more = ov_FldList_create(_T("X"), 'I', 5, nullptr);
    EXPECT_EQ(ov_ScriptBuffer_appendFldList(more), 1);
    // The appended field stays readable after the list is destroyed, so the buffer keeps its own
    // copy.
    ov_FldList_destroy(more);
    // A null list appends nothing and answers 0.
    EXPECT_EQ(ov_ScriptBuffer_appendFldList(nullptr), 0);
    int value = 0;
    EXPECT_EQ(ov_ScriptBuffer_getInteger(&value, _T("x")), 1);
    EXPECT_EQ(value, 5);
    ov_ScriptBuffer_clear();
    EXPECT_EQ(ov_ScriptBuffer_getInteger(&value, _T("x")), 0);
}
