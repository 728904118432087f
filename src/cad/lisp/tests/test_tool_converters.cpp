/* Tests of the converters between Lisp lists and the tools library's database field lists,
 * string lists and message lists: the shapes Lisp callers write, and what is skipped. */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cad_test_util.h"
#include "ov_db_li.h"
#include "ov_diag_li.h"
#include "ov_rb.h"
#include "ov_str_li.h"
#include "ov_timer.h"

namespace {

using cadtest::lispText;
using cadtest::narrow;

// Builds the list with Lisp's own list form, so the chain is RTLB, the elements, RTLE. A node with
// no value shows as an empty value.
struct ToolConverters : cadtest::LispFixture {
    /* The database field list read from the arguments written in Lisp, as
     * "NAME=value NAME=value"; "<none>" for no list. */
    static std::string fields(const std::string& arguments) {
        resbuf* chain = cadtest::lispChain("(list " + arguments + ")");
        // The arguments as the host passes them: the list's elements without its brackets.
        ov_DbFldList* list = ov_DbFldList_fromLisp(chain ? chain->rbnext : nullptr);
        std::string text = list ? "" : "<none>";
        for (int more = ov_DbFldList_start(list); more; more = ov_DbFldList_next(list)) {
            const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
            text += (text.empty() ? "" : " ") + narrow(node->name) + "=" +
                    narrow(node->value ? node->value : _T(""));
        }
        ov_DbFldList_destroy(list);
        ov_ResBuf_release(chain);
        return text;
    }
};

} // namespace

// Field names are upper-cased and a real value is written with six decimals. A lone text is a
// field with no value. A value that is itself a list (X) is left empty, and elements that do not
// start with a text, such as (5 6) and 7, are skipped.
TEST_F(ToolConverters, DatabaseFieldsComeFromEveryShapeLispWrites) {
    const struct {
        const char* arguments;
        const char* fields;
    } cases[] = {
        {"'((\"p\" . 1.5) \"Q\" (\"R\" 3))", "P=1.500000 Q= R=3"},
        {"'(\"A\" 1) '(\"B\" . \"x\") \"C\"", "A=1 B=x C="},
        {"'((\"L\" 70000) (\"X\" (1 2)) (5 6) 7)", "L=70000 X="},
        {"'(\"A\" \"B\" \"C\")", "A= B= C="},
        {"'(\"A\" \"B\")", "A=B"}, // a name and one value is one field
        {"nil", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fields(c.arguments), c.fields) << c.arguments;
}

// The arguments after the name and value are width, decimals and kind. Typed output makes integers
// of the 0-decimal numbers that fit, a real of 123456789012 (shown as 1.23457e+11) and a real of
// the 2-decimal price. Flag 1 keeps every value as its text, in two-element lists.
TEST_F(ToolConverters, NumericFieldsBecomeNumbersOfTheirSize) {
    ov_DbFldList* list = ov_DbFldList_create(nullptr);
    ov_DbFldList_insEnd(list, _T("SMALL"), _T("-32768"), 8, 0, _T('N'));
    ov_DbFldList_insEnd(list, _T("WIDE"), _T("2000000000"), 12, 0, _T('N'));
    ov_DbFldList_insEnd(list, _T("HUGE"), _T("123456789012"), 15, 0, _T('N'));
    ov_DbFldList_insEnd(list, _T("PRICE"), _T("2.50"), 8, 2, _T('N'));
    ov_DbFldList_insEnd(list, _T("NAME"), _T("pipe"), 8, 0, _T('C'));
    resbuf* typed = ov_DbFldList_toRb(list, 0, RTDOTE);
    EXPECT_EQ(lispText(typed), "(\"SMALL\" . -32768) (\"WIDE\" . 2000000000) "
                               "(\"HUGE\" . 1.23457e+11) (\"PRICE\" . 2.5) (\"NAME\" . \"pipe\")");
    resbuf* text = ov_DbFldList_toRb(list, 1, RTLE);
    EXPECT_EQ(lispText(text),
              "(\"SMALL\" \"-32768\") (\"WIDE\" \"2000000000\") "
              "(\"HUGE\" \"123456789012\") (\"PRICE\" \"2.50\") (\"NAME\" \"pipe\")");
    ov_ResBuf_release(typed);
    ov_ResBuf_release(text);
    ov_DbFldList_destroy(list);
    EXPECT_EQ(ov_DbFldList_toRb(nullptr, 0, RTLE), nullptr);
}

TEST_F(ToolConverters, StringListsKeepOnlyTheTextsUpToTheListEnd) {
    // The cursor starts past the outer bracket, at the inner list. Its texts are kept and the
    // integer 1 is skipped; "after" is never reached.
    resbuf* chain = cadtest::lispChain("'((\"a\" 1 \"b\" (2 . 3)) \"after\")");
    resbuf* cursor = chain ? chain->rbnext : nullptr;
    ov_StrList* list = ov_StrList_fromLisp(&cursor);
    resbuf* back = ov_StrList_toRb(list);
    EXPECT_EQ(lispText(back), "(\"a\" \"b\")");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->restype, RTDOTE); // the end of the dotted pair stops the reading
    ov_ResBuf_release(back);
    ov_StrList_destroy(list);
    ov_ResBuf_release(chain);

    // A null cursor still yields a list, one of length 0.
    resbuf* nil = nullptr;
    ov_StrList* empty = ov_StrList_fromLisp(&nil);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ov_StrList_length(empty), 0);
    ov_StrList_destroy(empty);
}

TEST_F(ToolConverters, MessageEntriesAreMadeEvenWithoutTheirOptionalParts) {
    // The trailing 5 is no list and makes no entry. The third element becomes the key and the
    // fifth the width, and an entry without them gets an empty key.
    resbuf* chain = cadtest::lispChain("'((\"K1\" \"One\" \"TOOL_1\" 0 6) (\"K2\" \"Two\") 5)");
    ov_MsgList* list = ov_MsgList_fromLisp(chain);
    ASSERT_EQ(ov_LnkList_length(list), 2);
    ov_LnkList_start(list);
    const ov_MsgNode* first = static_cast<const ov_MsgNode*>(list->current->element);
    EXPECT_EQ(narrow(first->id), "K1");
    EXPECT_EQ(narrow(first->key), "TOOL_1");
    EXPECT_EQ(first->width, 6);
    ov_LnkList_next(list);
    const ov_MsgNode* second = static_cast<const ov_MsgNode*>(list->current->element);
    EXPECT_EQ(narrow(second->key), "");
    ov_MsgList_destroy(list);
    ov_ResBuf_release(chain);
}

// The reports go to the host's printed output. The back-reference requires the structure size to
// be the same number on both lines, and the timer line shows seconds with five decimals.
TEST_F(ToolConverters, MemoryAndTimerReportsPrintEveryLine) {
    ov_Sys_displayMemoryUsage();
    ov_Timer_create(_T("report"));
    EXPECT_GE(ov_Timer_display(_T("report"), _T("took")), 0.0);
    ov_Timer_delete(_T("report"));
    const std::string pattern = "The MemoryStatus structure is (\\d+) bytes long\\.\n"
                                "The MemoryStatus structure is \\1 bytes long\\.\\.\\.\\."
                                "It should be 32\\.\n"
                                "\\d+ percent of memory is in use\\.\n"
                                "There are [ \\d]{7,} total Kbytes of physical memory\\.\n"
                                "There are [ \\d]{7,} free Kbytes of physical memory\\.\n"
                                "There are [ \\d]{7,} total Kbytes of paging file\\.\n"
                                "There are [ \\d]{7,} free Kbytes of paging file\\.\n"
                                "There are [ \\d]{14,} total Kbytes of virtual memory\\.\n"
                                "There are [ \\d]{14,} free Kbytes of virtual memory\\.\n"
                                "took +\\d+\\.\\d{5}\n";
    EXPECT_TRUE(std::regex_match(cadtest::printed(), std::regex(pattern))) << cadtest::printed();
}

// A comma separates patterns, # matches one digit and * matches the rest. Matching is
// case-sensitive, and a null text or a null pattern never matches.
TEST_F(ToolConverters, WildcardMatchesAsTheHostDoes) {
    EXPECT_EQ(ov_Str_wcMatch(_T("PIPE12"), _T("PIPE#*,ELBOW")), 1);
    EXPECT_EQ(ov_Str_wcMatch(_T("pipe12"), _T("PIPE#*")), 0);
    EXPECT_EQ(ov_Str_wcMatch(nullptr, _T("*")), 0);
    EXPECT_EQ(ov_Str_wcMatch(_T("PIPE"), nullptr), 0);
}
