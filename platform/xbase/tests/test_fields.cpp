/* Tests of field values: assignment by type, number formatting and overflow, text copies,
 * the text-to-number conversions and the field descriptions create accepts. */
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "xbase_test_util.h"

using namespace ov::xbase;

namespace {

class Fields : public testing::Test {
protected:
    // Seven fields, covering types C, N, F, L, D and M, and a single blank record that every test
    // writes to.
    void SetUp() override {
        context.settings().reportErrors = false;
        table = context.create(xbase_test::freshDir() + "/f.dbf", {{"C5", 'C', 5, 0},
                                                                   {"N62", 'N', 6, 2},
                                                                   {"N3", 'N', 3, 0},
                                                                   {"F83", 'F', 8, 3},
                                                                   {"L", 'L', 1, 0},
                                                                   {"D", 'D', 8, 0},
                                                                   {"M", 'M', 4, 0}});
        ASSERT_NE(table, nullptr) << context.errorText();
        ASSERT_EQ(table->appendBlank(), kOk);
    }
    Context context;
    Table* table = nullptr;
};

} // namespace

TEST_F(Fields, DescriptionsAreThoseOfTheTable) {
    // Lookup by name ignores case, and field numbers count from 1, so 0 and 8 give null for this
    // seven-field table. An unknown name also sets kErrFieldName.
    Field* n = table->field("n62");
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->name(), "N62");
    EXPECT_EQ(n->type(), 'N');
    EXPECT_EQ(n->width(), 6u);
    EXPECT_EQ(n->decimals(), 2u);
    EXPECT_EQ(table->field(2), n);
    EXPECT_EQ(table->field(7)->type(), 'M');
    EXPECT_EQ(table->field(0), nullptr);
    EXPECT_EQ(table->field(8), nullptr);
    context.clearError();
    EXPECT_EQ(table->field("NONE"), nullptr);
    EXPECT_EQ(context.errorCode(), kErrFieldName);
    EXPECT_EQ(table->field(static_cast<const char*>(nullptr)), nullptr);
    // 1 + 5 + 6 + 3 + 8 + 1 + 8 + 4 = 36: a deletion-flag byte, then each field's width.
    EXPECT_EQ(table->recordLength(), 1u + 5 + 6 + 3 + 8 + 1 + 8 + 4);
}

TEST_F(Fields, AssignmentsStoreTheFormOfTheType) {
    // Cases run in order on the same record. For D and M a refused assignment leaves the field as
    // it was, so those rows show the value stored by the row before them. A number too wide for an
    // N field fills it with asterisks and still returns kErrFieldValue.
    enum Kind { kText, kDouble, kLong };
    struct Case {
        const char* field;
        Kind kind;
        const char* text;
        double number;
        int status;
        const char* stored;
    } cases[] = {
        {"C5", kText, "ab", 0, kOk, "ab   "},
        {"C5", kText, "abcdefg", 0, kOk, "abcde"},
        {"C5", kDouble, nullptr, 3.5, kOk, "  3.5"},
        {"C5", kLong, nullptr, -42, kOk, "  -42"},
        {"N62", kText, " 1.5", 0, kOk, "  1.50"},
        {"N62", kText, "   ", 0, kOk, "      "},
        {"N62", kText, "abc", 0, kOk, "  0.00"},
        {"N62", kDouble, nullptr, -1.005, kOk, " -1.00"},
        {"N62", kDouble, nullptr, -0.001, kOk, "  0.00"},
        {"N62", kDouble, nullptr, 999.994, kOk, "999.99"},
        {"N62", kDouble, nullptr, 1000, kErrFieldValue, "******"},
        {"N62", kDouble, nullptr, NAN, kErrFieldValue, "******"},
        {"N62", kLong, nullptr, 12, kOk, " 12.00"},
        {"N3", kLong, nullptr, -99, kOk, "-99"},
        {"N3", kLong, nullptr, 1000, kErrFieldValue, "***"},
        {"N3", kDouble, nullptr, 2.5, kOk, "  2"},
        {"F83", kDouble, nullptr, 3.14159, kOk, "   3.142"},
        {"L", kText, "yes", 0, kOk, "T"},
        {"L", kText, "f", 0, kOk, "F"},
        {"L", kText, "", 0, kOk, " "},
        {"L", kText, "x", 0, kOk, "?"},
        {"L", kLong, nullptr, 1, kOk, "T"},
        {"L", kDouble, nullptr, 0, kOk, "F"},
        {"D", kText, "20240305", 0, kOk, "20240305"},
        {"D", kDouble, nullptr, 1, kErrFieldValue, "20240305"},
        {"M", kText, "any length of memo text", 0, kOk, "any length of memo text"},
        {"M", kLong, nullptr, 1, kErrFieldValue, "any length of memo text"},
    };
    // Traced rows: -1.005 is held in binary as -1.00499..., so it stores as -1.00. -0.001 rounds
    // to zero and loses its sign. 1000 needs seven characters in N62's six. N3 takes 2.5 as 2. C5
    // right-aligns numbers and cuts text to five characters. L reads "yes" as T and an
    // unrecognised "x" as "?".
    for (const Case& c : cases) {
        Field* field = table->field(c.field);
        int status = c.kind == kText     ? field->assign(c.text)
                     : c.kind == kDouble ? field->assignDouble(c.number)
                                         : field->assignLong(long(c.number));
        EXPECT_EQ(status, c.status) << c.field << " " << (c.text ? c.text : "") << c.number;
        EXPECT_EQ(field->text(), c.stored) << c.field << " " << (c.text ? c.text : "") << c.number;
    }
    EXPECT_EQ(table->field("C5")->assign(nullptr), kErrArgument);
    // The length argument limits the text taken, so "xyz" with 2 stores "xy" padded with blanks.
    EXPECT_EQ(table->field("C5")->assign("xyz", 2), kOk);
    EXPECT_EQ(table->field("C5")->text(), "xy   ");
    EXPECT_EQ(table->field("N62")->assignInt(-7), kOk);
    EXPECT_EQ(table->field("N62")->text(), " -7.00");
}

/* Numbers stored with a fixed count of decimals hold the exact binary value rounded to them,
 * as std::to_chars writes it: values near a half, tiny ones, negative ones rounding to zero,
 * large ones, and many of the forms money and quantities take. */
TEST_F(Fields, NumbersHoldTheExactValueRoundedToTheirDecimals) {
    // A separate context and table with 20-character fields, wide enough for the large values.
    Context own;
    own.settings().reportErrors = false;
    Table* numbers = own.create(xbase_test::freshDir() + "/n.dbf",
                                {{"N0", 'N', 20, 0}, {"N2", 'N', 20, 2}, {"N5", 'N', 20, 5}});
    ASSERT_NE(numbers, nullptr) << own.errorText();
    ASSERT_EQ(numbers->appendBlank(), kOk);
    std::vector<double> values = {0.125,
                                  2.675,
                                  1.005,
                                  -1.005,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  -0.001,
                                  -0.0,
                                  1e-7,
                                  123456789012.34,
                                  99999999999999.99,
                                  0.30000000000000004,
                                  4503599627370495.5,
                                  1e15 + 0.5};
    // k runs from -3000 to 2999 in steps of 7, 858 values, each adding 4 to the 16 above: 3448
    // values tried on every field.
    for (int k = -3000; k <= 3000; k += 7) {
        values.push_back(k / 100.0);
        values.push_back(k * 0.25);
        values.push_back(k / 1000.0 + 0.0005);
        values.push_back(k * 1234.567);
    }
    for (const char* name : {"N0", "N2", "N5"}) {
        Field* field = numbers->field(name);
        for (double value : values) {
            char digits[400];
            char* end = std::to_chars(digits, digits + sizeof digits, value,
                                      std::chars_format::fixed, int(field->decimals()))
                            .ptr;
            std::string expected(digits, end);
            // A result made only of '-', '0' and '.' is a negative zero. The field stores it
            // without the sign, so the minus is dropped from the expectation.
            if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
                expected.erase(0, 1);
            // Values whose text is wider than the field are skipped rather than expected to
            // overflow.
            if (expected.size() > field->width())
                continue;
            ASSERT_EQ(field->assignDouble(value), kOk) << name << " " << expected;
            // The field holds the to_chars text right-aligned with leading blanks.
            EXPECT_EQ(field->text(), std::string(field->width() - expected.size(), ' ') + expected)
                << name;
        }
    }
}

TEST_F(Fields, ValuesReadAsNumbersAndBoundedCopies) {
    ASSERT_EQ(table->field("N62")->assignDouble(-12.75), kOk);
    ASSERT_EQ(table->field("L")->assign("T"), kOk);
    ASSERT_EQ(table->field("M")->assign("123456"), kOk);
    // toInt and toLong cut -12.75 toward zero to -12. A true logical reads as 1, and a memo's text
    // converts like any other field's.
    EXPECT_DOUBLE_EQ(table->field("N62")->toDouble(), -12.75);
    EXPECT_EQ(table->field("N62")->toInt(), -12);
    EXPECT_EQ(table->field("N62")->toLong(), -12);
    EXPECT_EQ(table->field("L")->toInt(), 1);
    EXPECT_EQ(table->field("M")->toLong(), 123456);

    // copyText returns the count of characters copied and keeps room for the terminating zero, so
    // four bytes hold "123". N62 stores -12.75 in exactly its six characters. A zero size or a
    // null buffer copies nothing.
    char small[4];
    EXPECT_EQ(table->field("M")->copyText(small, sizeof small), 3u);
    EXPECT_STREQ(small, "123");
    char big[32];
    EXPECT_EQ(table->field("N62")->copyText(big, sizeof big), 6u);
    EXPECT_STREQ(big, "-12.75");
    EXPECT_EQ(table->field("M")->copyText(big, 0), 0u);
    EXPECT_EQ(table->field("M")->copyText(nullptr, 8), 0u);
}

// After leading blanks the double reader takes a sign, digits, a point and an exponent. The
// whole-number reader stops at the point or the e, so "1e3" is 1000 as a double but 1 as a long.
// Other characters end the number, and inf, nan, hex and "- 5" give 0. Out-of-range whole numbers
// clamp to LONG_MAX and LONG_MIN.
TEST(Convert, TextToNumbersReadsXbaseNumbersOnly) {
    struct Case {
        const char* text;
        double number;
        long whole;
    } cases[] = {
        {"  12.50", 12.5, 12},
        {"-3", -3, -3},
        {"+4.", 4, 4},
        {".25", 0.25, 0},
        {"1e3", 1000, 1},
        {"1.5x", 1.5, 1},
        {"", 0, 0},
        {"abc", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"0x1A", 0, 0},
        {"- 5", 0, 0},
        {"99999999999999999999999", 1e23, LONG_MAX},
        {"-99999999999999999999999", -1e23, LONG_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(textToDouble(c.text, std::strlen(c.text)), c.number) << c.text;
        EXPECT_EQ(textToLong(c.text, std::strlen(c.text)), c.whole) << c.text;
    }
    // textToInt clamps the same way to INT_MAX and INT_MIN. The length argument limits what is
    // read, so only "123" of "12345" counts, and a null text gives 0.
    EXPECT_EQ(textToInt("99999999999", 11), INT_MAX);
    EXPECT_EQ(textToInt("-99999999999", 12), INT_MIN);
    EXPECT_EQ(textToDouble("12345", 3), 123);
    EXPECT_EQ(textToDouble(nullptr, 5), 0);
    /* Only the first 49 bytes count for a double, 127 for whole numbers. */
    std::string padded = std::string(48, ' ') + "7";
    EXPECT_EQ(textToDouble(padded.c_str(), padded.size()), 7);
    padded = std::string(49, ' ') + "7";
    EXPECT_EQ(textToDouble(padded.c_str(), padded.size()), 0);
    padded = std::string(127, ' ') + "7";
    EXPECT_EQ(textToLong(padded.c_str(), padded.size()), 0);
    EXPECT_EQ(codePageOfMark(0x03), 1252u);
    EXPECT_EQ(codePageOfMark(0xc9), 1251u);
    EXPECT_EQ(codePageOfMark(0x00), 0u);
}

// All cases but the last are refused with kErrFieldSpec. They include no fields, zero or oversized
// widths, decimals on a C field, an empty or eleven-character name, a name starting with a digit
// or holding '-', and "A" with "a" as one duplicate name.
TEST(Create, InvalidFieldDescriptionsAreRefused) {
    std::string dir = xbase_test::freshDir();
    struct Case {
        std::vector<FieldSpec> fields;
    } cases[] = {
        {{}},
        {{{"A", 'C', 0, 0}}},
        {{{"A", 'C', 65535, 0}}},
        {{{"A", 'V', 255, 0}}},
        {{{"A", 'B', 8, 19}}},
        {{{"A", 'C', 65534, 0}, {"B", 'C', 10, 0}}},
        {{{"A", 'C', 10, 1}}},
        {{{"A", 'N', 21, 0}}},
        {{{"A", 'N', 5, 4}}},
        {{{"A", 'X', 5, 0}}},
        {{{"", 'C', 5, 0}}},
        {{{"NAMETOOLONG", 'C', 5, 0}}},
        {{{"1A", 'C', 5, 0}}},
        {{{"A-B", 'C', 5, 0}}},
        {{{"A", 'C', 5, 0}, {"a", 'N', 5, 0}}},
        {{{"A", 'C', 254, 0}, {"B", 'C', 254, 0}}}, /* fine: checked below */
    };
    Context context;
    context.settings().reportErrors = false;
    // The loop stops one short of the end, so the last, valid case runs on its own below.
    for (size_t i = 0; i + 1 < std::size(cases); i++) {
        EXPECT_EQ(context.create(dir + "/bad", cases[i].fields), nullptr) << i;
        EXPECT_EQ(context.errorCode(), kErrFieldSpec) << i;
    }
    EXPECT_NE(context.create(dir + "/good", cases[std::size(cases) - 1].fields), nullptr);
    // 256 one-character fields are refused, and 255 are accepted.
    std::vector<FieldSpec> many;
    for (int i = 0; i < 256; i++)
        many.push_back({"F" + std::to_string(i), 'C', 1, 0});
    EXPECT_EQ(context.create(dir + "/many", many), nullptr);
    many.pop_back();
    EXPECT_NE(context.create(dir + "/many", many), nullptr);
}
