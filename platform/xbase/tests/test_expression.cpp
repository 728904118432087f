/* Tests of the expression language: values of a table of expressions over one record, and
 * the errors of malformed or ill-typed text with their positions. */
#include <gtest/gtest.h>

#include <cstdio>

#include "xbase_test_util.h"

using namespace ov::xbase;

namespace {

class Expressions : public testing::Test {
protected:
    // Two records are appended. The assignments land on record 2, the current one after the second
    // appendBlank, and that record is then deleted, so the cases see RECNO() 2 and DELETED() true.
    void SetUp() override {
        context.settings().reportErrors = false;
        table = context.create(xbase_test::freshDir() + "/e.dbf", {{"NAME", 'C', 10, 0},
                                                                   {"CITY", 'C', 8, 0},
                                                                   {"QTY", 'N', 8, 2},
                                                                   {"OK", 'L', 1, 0},
                                                                   {"BORN", 'D', 8, 0},
                                                                   {"NOTE", 'M', 4, 0}});
        ASSERT_NE(table, nullptr) << context.errorText();
        ASSERT_EQ(table->appendBlank(), kOk);
        ASSERT_EQ(table->appendBlank(), kOk);
        table->field("NAME")->assign("  Smith");
        table->field("CITY")->assign("Graz");
        table->field("QTY")->assignDouble(12.5);
        table->field("OK")->assign("T");
        // 1980 is a leap year, so BORN + 1 gives 19800301 in the cases.
        table->field("BORN")->assign("19800229");
        ASSERT_EQ(table->deleteRecord(), kOk);
    }

    /* The value of text over the current record, printed as C[...], N..., D... or L... */
    std::string value(const std::string& text) {
        // A failed parse returns its detail, which the fault cases compare whole. Numbers print
        // with %g, so 14.75 and 28 print as written. A date is turned back to text from the Julian
        // day number held in v.number.
        int status = kOk;
        std::string detail;
        std::unique_ptr<Expression> e = Expression::parse(*table, text, &status, &detail);
        if (!e)
            return "error " + detail;
        Value v;
        e->evaluate(table->recordBuffer(), table->recordNumber(), &v);
        char number[64];
        std::snprintf(number, sizeof number, "%g", v.number);
        switch (v.type) {
        case 'C':
            return "C[" + v.text + "]";
        case 'N':
            return std::string("N") + number;
        case 'D':
            return "D" + julianToDate(long(v.number));
        default:
            // Any type other than C, N and D prints as a logical.
            return v.logical ? "L.T." : "L.F.";
        }
    }

    Context context;
    Table* table = nullptr;
};

} // namespace

// NAME-CITY moves NAME's three trailing blanks after CITY, giving "  SmithGraz" and seven blanks,
// 18 characters in all. With text, = compares only as far as the right operand, so CITY = 'Gr' is
// true but 'Gr' = CITY is false, while == needs the whole text.
TEST_F(Expressions, ValuesOverARecord) {
    // CTOD reads the month first, so 02/01/80 is 28 days before BORN, and month 13 gives a blank
    // date. STR(QTY) defaults to 10 characters without decimals. STR(-QTY,2) fills two asterisks
    // because -12.5 does not fit. Four-letter abbreviations such as uppe and allt are accepted.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"NAME", "C[  Smith   ]"},
        {"name+city", "C[  Smith   Graz    ]"},
        {"NAME-CITY", "C[  SmithGraz       ]"},
        {"UPPER(ALLTRIM(NAME))", "C[SMITH]"},
        {"uppe(allt(NAME))+SUBS(CITY,2,1)", "C[SMITHr]"},
        {"lower(CITY)", "C[graz    ]"},
        {"TRIM(NAME)+'|'", "C[  Smith|]"},
        {"LTRIM(NAME)", "C[Smith   ]"},
        {"QTY * 2", "error position 5: unexpected '*'"},
        {"QTY + 1.25 - -1", "N14.75"},
        {"STR(QTY)", "C[        12]"},
        {"STR(QTY,6,2)", "C[ 12.50]"},
        {"STR(QTY*1,1)", "error position 8: ',' or ')' expected"},
        {"STR(-QTY,2)", "C[**]"},
        {"VAL('  3.5xyz') + 1", "N4.5"},
        {"SUBSTR(CITY,2,2)", "C[ra]"},
        {"SUBSTR(CITY,3)", "C[az    ]"},
        {"SUBSTR(CITY,20)", "C[]"},
        {"LEFT(CITY,3)+RIGHT(NAME,4)", "C[Grah   ]"},
        {"DTOS(BORN)", "C[19800229]"},
        {"DTOS(BORN+1)", "C[19800301]"},
        {"BORN - CTOD('02/01/80')", "N28"},
        {"DTOS(CTOD('13/01/1980'))", "C[        ]"},
        {"DELETED() .AND. RECNO() = 2", "L.T."},
        {"IIF(OK, 'yes', 'no')", "C[yes]"},
        {"IIF(.NOT. OK, 1, 2)", "N2"},
        {"'Gr' $ CITY .AND. !('x' $ CITY)", "L.T."},
        {"CITY = 'Gr'", "L.T."},
        {"CITY == 'Gr'", "L.F."},
        {"CITY == 'Graz'", "L.T."},
        {"CITY <> 'Graz' .OR. QTY >= 12.5", "L.T."},
        {"CITY # 'Graz'", "L.F."},
        {"'Gr' = CITY", "L.F."},
        {"CITY < 'Grb' .AND. CITY > 'Gra'", "L.T."},
        {"OK = .F.", "L.F."},
        {"(QTY <= 12.4)", "L.F."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.text), c.expected) << c.text;
}

// Positions count from 1 and point at the character where parsing failed. UPP is refused although
// four-letter abbreviations work.
TEST_F(Expressions, FaultsNameTheirPosition) {
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", "error position 1: an operand is missing"},
        {"NAME +", "error position 7: an operand is missing"},
        {"UPPER(NAME", "error position 11: ',' or ')' expected"},
        {"(QTY", "error position 5: ')' expected"},
        {"'abc", "error position 1: the text has no closing quote"},
        {"NAME + QTY", "error position 6: operands of + do not fit together"},
        {"NAME = 1", "error position 6: the comparison needs operands of one type"},
        {"QTY .AND. OK", "error position 1: .AND. needs a logical operand"},
        {"OK .OR. 1", "error position 4: .OR. needs a logical operand"},
        {"NOPE", "error position 1: no field or function 'NOPE'"},
        {"SHELL('rm')", "error position 1: no function 'SHELL'"},
        {"UPP(NAME)", "error position 1: no function 'UPP'"},
        {"&NAME", "error position 1: unexpected '&'"},
        {"NOTE", "error position 1: the field NOTE of type M cannot be used here"},
        {"UPPER(QTY)", "error position 1: argument 1 of UPPER has the wrong type"},
        {"LEFT(NAME)", "error position 1: wrong number of arguments for LEFT"},
        {"IIF(OK, 1, 'a')", "error position 1: both results of IIF need one type"},
        {"OK < OK", "error position 4: logical values are only compared for equality"},
        {"1.2.3", "error position 1: a number has two decimal points"},
        {"NAME NAME", "error position 6: unexpected 'N'"},
        {std::string(100, '(') + "1" + std::string(100, ')'),
         "error position 66: the expression is nested too deeply"},
        {std::string(3000, '-') + "1", "error position 66: the expression is nested too deeply"},
    };
    // A hundred parentheses and 3000 unary minuses both fail at position 66, so each opening
    // parenthesis and each minus counts as one level toward the same depth limit.
    for (const auto& c : cases)
        EXPECT_EQ(value(c.text), c.expected) << c.text;
    // "1" followed by 2000 "+1" is 4001 characters. The length limit is hit at position 1002, well
    // before the end.
    std::string sum = "1";
    for (int i = 0; i < 2000; i++)
        sum += "+1";
    EXPECT_EQ(value(sum), "error position 1002: the expression is too long");
}

// length() is the fixed width of the result. NAME+CITY is 10 + 8 = 18, SUBSTR(NAME,3) is 10 - 2 =
// 8, LEFT caps 40 at NAME's 10, and IIF(OK,CITY,NAME) gives NAME's 10 rather than CITY's 8.
TEST_F(Expressions, TextLengthsGiveKeyLengths) {
    const struct {
        const char* text;
        unsigned length;
    } cases[] = {
        {"NAME", 10},      {"NAME+CITY", 18},        {"UPPER(CITY)", 8},      {"STR(QTY)", 10},
        {"STR(QTY,5)", 5}, {"SUBSTR(NAME,3)", 8},    {"SUBSTR(NAME,3,2)", 2}, {"LEFT(NAME,40)", 10},
        {"DTOS(BORN)", 8}, {"IIF(OK,CITY,NAME)", 10}};
    for (const auto& c : cases) {
        int status = kOk;
        // The detail pointer may be null when only the status is wanted.
        std::unique_ptr<Expression> e = Expression::parse(*table, c.text, &status, nullptr);
        ASSERT_NE(e, nullptr) << c.text;
        EXPECT_EQ(e->length(), c.length) << c.text;
    }
}
