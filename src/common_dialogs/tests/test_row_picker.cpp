/* Tests of the row picker driven by an answers file: sorting, the chosen record, the buttons
 * and the saved placement. */
#include "dialog_fixture.h"
#include "os_msgbox.h"
#include "ov_mfc.h"

namespace {

using ov::os::tstring;

class RowPickerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ov_ListCtrlBegin();
    }
    void TearDown() override {
        ov_ListCtrlEnd();
        for (ov_DbFldList* r : records)
            ov_DbFldList_destroy(r);
        DialogTest::TearDown();
    }
    /* Rows NAME (character) and SIZE (of type sizeType). */
    void addRows(TCHAR sizeType) {
        const TCHAR* rows[][2] = {{_T("b"), _T("10")}, {_T("a"), _T("9")}, {_T("c"), _T("100")}};
        for (auto& row : rows) {
            ov_DbFldList* record = ov_DbFldList_create(NULL);
            ov_DbFldList_insEnd(record, _T("NAME"), row[0], 10, 0, _T('C'));
            ov_DbFldList_insEnd(record, _T("SIZE"), row[1], 10, 0, sizeType);
            ov_ListCtrlAddRow(record);
            records.push_back(record);
        }
    }
    /* Runs the picker with answers read from an answers file. */
    ov_DbFldList* pick(const std::string& answers, const TCHAR* third = _T(""), int help = 0) {
        writeFile("answers.txt", answers);
        EXPECT_TRUE(ov::os::loadAnswers(_T("X:\\answers.txt")));
        ov_StrList* columns = ov_StrList_create(_T("NAME"), _T("SIZE"), NULL);
        ov_DbFldList* chosen = ov_ListCtrlSelect(&position, &button, _T("Pick a pipe"), _T(""),
                                                 _T(""), third, help, _T("plant.chm"), columns);
        ov_StrList_destroy(columns);
        return chosen;
    }
    std::vector<ov_DbFldList*> records;
    int position = -2;
    int button = 0;
};

TEST_F(RowPickerTest, AnsweredRowsAndTheirOrder) {
    struct Case {
        TCHAR sizeType;
        std::string answers;
        int record; /* index into records */
        int position;
    } cases[] = {
        {_T('N'), "select 1000 a\nOK\n", 1, 1},
        {_T('N'), "sort 1000 1\nselect 1000 #0\nOK\n", 1, 0},        /* 9, 10, 100 */
        {_T('N'), "sort 1000 1\nsort 1000 1\nopen 1000 #0\n", 2, 0}, /* 100, 10, 9 */
        {_T('C'), "sort 1000 1\nselect 1000 #2\nOK\n", 1, 2},        /* "10", "100", "9" */
        {_T('C'), "select 1000 c\nsort 1000 0\nOK\n", 2, 2},         /* the row moves along */
    };
    for (const Case& c : cases) {
        ov_ListCtrlBegin();
        addRows(c.sizeType);
        ov_DbFldList* chosen = pick(c.answers);
        EXPECT_EQ(chosen, records[records.size() - 3 + static_cast<size_t>(c.record)]) << c.answers;
        EXPECT_EQ(position, c.position) << c.answers;
        EXPECT_EQ(button, 1);
    }
}

TEST_F(RowPickerTest, ButtonsAndPlacement) {
    addRows(_T('N'));
    /* no row chosen: OK answers none; the placement becomes the dialog's */
    EXPECT_EQ(pick("OK\n"), nullptr);
    EXPECT_EQ(position, -1);
    RECT first = *ov_ListGetCurrentState();
    EXPECT_GT(first.right - first.left, 0);

    /* the third button answers its code and keeps the placement; help shown for a context */
    RECT placed = {10, 20, 410, 320};
    ov_ListSetCurrentState(&placed);
    EXPECT_EQ(pick("select 1000 b\nclick Edit\n", _T("Edit"), 5), records[0]);
    EXPECT_EQ(button, 3);
    const RECT& kept = *ov_ListGetCurrentState();
    EXPECT_EQ(kept.left, 10);
    EXPECT_EQ(kept.bottom, 320);
    tstring shown = ov::os::transcript().back().question.text;
    EXPECT_NE(shown.find(_T("\"Edit\"")), tstring::npos);
    EXPECT_NE(shown.find(_T("\"&Help\"")), tstring::npos);

    /* cancel: no record, code 2, position untouched */
    position = -7;
    EXPECT_EQ(pick("select 1000 b\nCancel\n"), nullptr);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(position, -7);
    shown = ov::os::transcript().back().question.text;
    EXPECT_EQ(shown.find(_T("\"&Help\"")), tstring::npos);
}

} // namespace
