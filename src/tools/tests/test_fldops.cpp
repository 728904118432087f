/* Tests of the operations on whole field lists: deep copies, merges, field comparison and
 * list differences, conversions, transformations, single-field texts and the listings. */
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>

#include <algorithm>
#include <string>

#include "fld_describe.h"
#include "ov_dbfld.h"
#include "ov_diag.h"
#include "ov_fldops.h"
#include "ov_mem.h"

using fld_describe::describe;
using ov::os::tstring;

namespace {

// The zero shift, used where only the rotation or the refusal matters.
const double kOrigin[3] = {0, 0, 0};

/* A list with a text, a point, a nested list of two integers and a string list. */
ov_FldList* mixed() {
    const double xyz[3] = {1, 2, 3};
    ov_FldList* list = ov_FldList_create(nullptr);
    ov_FldList_appChar(list, _T("TEXT"), _T("abc"));
    ov_FldList_appPoint(list, _T("POS"), xyz);
    ov_FldList_appList(list, _T("DIA"),
                       ov_FldList_create(_T("DIA"), 'I', 10, _T("DIA"), 'I', 12, nullptr));
    ov_FldList_appStrList(list, _T("TAGS"), ov_StrList_create(_T("x"), _T("y"), nullptr));
    return list;
}

// Joins the strings with commas; a null result becomes empty text, and the joined text is released
// with ov_Free.
tstring strings(ov_StrList* list) {
    TCHAR* joined = ov_StrList_toDelimitedString(list, _T(","));
    tstring text = joined ? joined : _T("");
    ov_Free(joined);
    return text;
}

} // namespace

TEST(FldOps, CopiesAreDeepStringListsIncluded) {
    ov_FldList* source = mixed();
    ov_FldList_appUnknown(source, _T("ODD"));
    // An unknown type letter is copied as a U field, as the expected description shows.
    ov_FldList_find(source, _T("ODD"))->type = _T('X'); /* a letter no operation knows */
    ov_FldList_start(source);

    ov_FldList* copy = ov_FldList_copy(source);
    EXPECT_EQ(describe(copy), _T("TEXT:C(abc) POS:P(1,2,3) DIA:V[DIA:I(10) DIA:I(12)] ")
                              _T("TAGS:S[2 strings] ODD:U"));
    // Copying leaves the source with no current field, even though start had set one just before.
    EXPECT_EQ(ov_FldList_curr(source), nullptr);
    /* Changing the source leaves the copy as it was. */
    ov_FldList_find(source, _T("TAGS"));
    ov_LnkList* tags = NULL;
    ov_FldList_currList(source, &tags);
    // The source's string list is changed after copying; the copy still reads "x,y", so string
    // lists are copied, not shared.
    ov_StrList_modNth(tags, 0, _T("changed"));
    ov_FldList_find(copy, _T("TAGS"));
    ov_FldList_currList(copy, &tags);
    EXPECT_EQ(strings(tags), _T("x,y"));
    ov_FldList_destroy(source);
    ov_FldList_destroy(copy);

    // Copying null gives a list that describes as empty; concatenate returns 0 when either side is
    // null.
    ov_FldList* empty = ov_FldList_copy(NULL);
    EXPECT_EQ(describe(empty), _T(""));
    EXPECT_EQ(ov_FldList_concatenate(empty, NULL), 0);
    EXPECT_EQ(ov_FldList_concatenate(NULL, empty), 0);
    ov_FldList_destroy(empty);
}

TEST(FldOps, CombineReplacesSameNamedFieldsAndAppendsNewOnes) {
    ov_FldList* dst = ov_FldList_create(_T("A"), 'I', 1, _T("B"), 'C', _T("x"), nullptr);
    ov_FldList* src = ov_FldList_create(_T("B"), 'N', 2.5, _T("E"), 'C', _T("y"), nullptr);
    // B is replaced where it stands and takes the source's type (N), while E is appended at the
    // end.
    EXPECT_EQ(ov_FldList_combine(dst, src), 1);
    EXPECT_EQ(describe(dst), _T("A:I(1) B:N(2.5) E:C(y)"));
    ov_FldList_destroy(src);

    src = mixed();
    EXPECT_EQ(ov_FldList_combine(dst, src), 1);
    // The source is destroyed before the check, so everything in dst, the string list included,
    // must be a copy.
    ov_FldList_destroy(src);
    EXPECT_EQ(describe(dst), _T("A:I(1) B:N(2.5) E:C(y) TEXT:C(abc) POS:P(1,2,3) ")
                             _T("DIA:V[DIA:I(10) DIA:I(12)] TAGS:S[2 strings]"));
    ov_LnkList* tags = NULL;
    ov_FldList_find(dst, _T("TAGS"));
    ov_FldList_currList(dst, &tags);
    EXPECT_EQ(strings(tags), _T("x,y"));
    EXPECT_EQ(ov_FldList_combine(dst, NULL), 0);
    ov_FldList_destroy(dst);
}

TEST(FldOps, CopyFldStoresUnderTheNewName) {
    ov_FldList* src = ov_FldList_create(_T("H"), 'H', _T("1a2f"), _T("I"), 'I', 7, _T("U"), 'U',
                                        nullptr, nullptr);
    ov_FldList_appChar(src, _T("LONG"), tstring(600, _T('z')).c_str());
    ov_FldList* dst = ov_FldList_create(nullptr);
    // The copy is stored under the new name, upper-cased. An H field arrives as a C field, with
    // its text already upper-cased.
    EXPECT_EQ(ov_FldList_copyFld(src, _T("h"), dst, _T("handle")), 1);
    EXPECT_EQ(ov_FldList_copyFld(src, _T("I"), dst, _T("count")), 1);
    // Copying a U field reports success but stores nothing, as the description after these calls
    // shows.
    EXPECT_EQ(ov_FldList_copyFld(src, _T("U"), dst, _T("nothing")), 1);
    EXPECT_EQ(ov_FldList_copyFld(src, _T("missing"), dst, _T("x")), 0);
    EXPECT_EQ(ov_FldList_copyFld(src, _T("I"), dst, NULL), 0);
    EXPECT_EQ(describe(dst), _T("HANDLE:C(1A2F) COUNT:I(7)"));
    EXPECT_EQ(ov_FldList_copyFld(src, _T("LONG"), dst, _T("LONG")), 1);
    // The 600-character text arrives cut to 512 characters.
    EXPECT_EQ(_tcslen(ov_FldList_find(dst, _T("LONG"))->value.text), 512u);
    ov_FldList_destroy(src);
    ov_FldList_destroy(dst);
}

TEST(FldOps, CompareNode) {
    // 0.0009 is close enough to the origin to compare equal, while 1 is not.
    const double near[3] = {0.0009, 0, 0}, far[3] = {1, 0, 0};
    ov_FldList* list = ov_FldList_create(
        _T("N1"), 'N', 1.0, _T("N2"), 'N', 1.0005, _T("N3"), 'N', 2.0, _T("P0"), 'P', 0.0, 0.0, 0.0,
        _T("C"), 'C', _T("a"), _T("I"), 'I', 1, _T("MIN"), 'I', INT_MIN, _T("MAX"), 'L', INT_MAX,
        _T("NEG"), 'L', -1, _T("C2"), 'C', _T("b"), _T("U"), 'U', nullptr, nullptr);
    ov_FldList_appPoint(list, _T("P1"), near);
    ov_FldList_appPoint(list, _T("P2"), far);
    ov_FldList_appChar(list, _T("NULLTEXT"), NULL);
    ov_FldList_appChar(list, _T("EMPTY"), _T(""));
    auto field = [&](const TCHAR* name) { return ov_FldList_find(list, name); };
    const struct {
        const TCHAR *a, *b;
        int expected;
    } cases[] = {
        {_T("N1"), _T("N2"), 0}, {_T("N1"), _T("N3"), -1},         {_T("N3"), _T("N1"), 1},
        {_T("P0"), _T("P1"), 0}, {_T("P0"), _T("P2"), 1},          {_T("C"), _T("I"), -1},
        {_T("I"), _T("C"), 1},   {_T("MIN"), _T("I"), -1},         {_T("MAX"), _T("NEG"), 1},
        {_T("C"), _T("C2"), -1}, {_T("NULLTEXT"), _T("EMPTY"), 0}, {_T("U"), _T("U"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ov_FldList_compareNode(field(c.a), field(c.b)), c.expected) << c.a << c.b;
    // A null field gives -2, a result outside the -1 to 1 ordering.
    EXPECT_EQ(ov_FldList_compareNode(NULL, field(_T("C"))), -2);
    ov_FldList_destroy(list);
}

TEST(FldOps, DiffTakesChangedAndMissingFields) {
    ov_FldList* a =
        ov_FldList_create(_T("A"), 'I', 1, _T("B"), 'I', 2, _T("E"), 'C', _T("e"), nullptr);
    ov_FldList* b = ov_FldList_create(_T("A"), 'I', 1, _T("B"), 'I', 3, nullptr);
    // With 0, only fields present in both lists with different values are taken, and they take a's
    // value (B:I(2)).
    ov_FldList* changed = ov_FldList_diff(a, b, 0);
    EXPECT_EQ(describe(changed), _T("B:I(2)"));
    // With 1, fields of a that b lacks are taken too.
    ov_FldList* withMissing = ov_FldList_diff(a, b, 1);
    EXPECT_EQ(describe(withMissing), _T("B:I(2) E:C(e)"));
    // Identical lists give null rather than an empty list.
    EXPECT_EQ(ov_FldList_diff(a, a, 1), nullptr);
    ov_FldList_destroy(changed);
    ov_FldList_destroy(withMissing);
    ov_FldList_destroy(a);
    ov_FldList_destroy(b);
}

TEST(FldOps, FromEnvList) {
    ov_StrList* strings =
        ov_StrList_create(_T(" name = value"), _T("lonely"), _T("empty ="), _T("= x"), nullptr);
    // Only "name = value" is kept: the name and value are trimmed and the name is upper-cased.
    // Entries without '=', with an empty value or with an empty name are skipped.
    ov_FldList* list = ov_FldList_fromEnvList(strings);
    EXPECT_EQ(describe(list), _T("*NAME:C(value)"));
    ov_FldList_destroy(list);
    ov_StrList_destroy(strings);
    strings = ov_StrList_create(_T("nothing"), nullptr);
    // When no entry yields a field, the result is null.
    EXPECT_EQ(ov_FldList_fromEnvList(strings), nullptr);
    ov_StrList_destroy(strings);
    EXPECT_EQ(ov_FldList_fromEnvList(NULL), nullptr);
}

TEST(FldOps, FromDbFldList) {
    ov_DbFldList* db = ov_LnkList_create(nullptr);
    // An N column with 2 decimals becomes a real, and its comma is read as a decimal point ("3,25"
    // gives 3.25).
    ov_DbFldList_insEnd(db, _T("DIAMETER"), _T("3,25"), 10, 2, _T('N'));
    // An N column with 0 decimals becomes an integer.
    ov_DbFldList_insEnd(db, _T("COUNT"), _T("17"), 5, 0, _T('N'));
    // A column with an empty name is skipped.
    ov_DbFldList_insEnd(db, _T(""), _T("skipped"), 5, 0, _T('C'));
    ov_DbFldList_insEnd(db, _T("NAME"), _T("P-1"), 10, 0, _T('C'));
    // A memo column with no text becomes an empty C field.
    ov_DbFldList_insEnd(db, _T("NOTE"), NULL, 10, 0, _T('M'));
    ov_FldList* list = ov_FldList_fromDbFldList(db);
    EXPECT_EQ(describe(list), _T("DIAMETER:N(3.25) COUNT:I(17) NAME:C(P-1) NOTE:C()"));
    ov_FldList_destroy(list);
    ov_DbFldList_destroy(db);
    list = ov_FldList_fromDbFldList(NULL);
    EXPECT_EQ(describe(list), _T(""));
    ov_FldList_destroy(list);
}

TEST(FldOps, ApplyTransform) {
    const double x[3] = {1, 0, 0}, shift[3] = {10, 0, 0};
    ov_FldList* list = ov_FldList_create(nullptr);
    ov_FldList_appPoint(list, _T("P"), x);
    ov_FldList_appVector(list, _T("O"), x);
    ov_FldList_appMpoint(list, _T("M"), x);
    ov_RotMatrix* identity = ov_RotMatrix_create();
    // The letters choose which field types change. Points are shifted (1+10 gives 11); O keeps
    // (1,0,0) because a direction is only rotated, and M is not selected.
    EXPECT_EQ(ov_FldList_applyTransform(list, shift, identity, _T("PO")), 1);
    EXPECT_EQ(describe(list), _T("P:P(11,0,0) O:O(1,0,0) M:M(1,0,0)"));

    /* A quarter turn about z: directions turn, positions turn and move. */
    ov_RotMatrix* quarter = ov_RotMatrix_create();
    // The rows are (0,-1,0), (1,0,0), (0,0,1). For (1,0,0) this gives (0,1,0): O becomes (0,1,0),
    // and M becomes (0,1,0) plus the shift, that is (10,1,0). P is not selected this time.
    ov_RotMatrix_set(quarter, 0, -1, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(ov_FldList_applyTransform(list, shift, quarter, _T("OM")), 1);
    EXPECT_EQ(describe(list), _T("P:P(11,0,0) O:O(0,1,0) M:M(10,1,0)"));
    // No rotation with a zero shift succeeds; there are no D fields anyway.
    EXPECT_EQ(ov_FldList_applyTransform(list, kOrigin, NULL, _T("D")), 1);
    // A missing shift, missing letters or a missing list each give 0.
    EXPECT_EQ(ov_FldList_applyTransform(list, NULL, NULL, _T("PO")), 0);
    EXPECT_EQ(ov_FldList_applyTransform(list, shift, NULL, NULL), 0);
    EXPECT_EQ(ov_FldList_applyTransform(NULL, shift, NULL, _T("P")), 0);
    /* A matrix that is not 3 by 3 fails the rotation: its result is reported. */
    ov_Matrix* wrong = ov_Matrix_create(2, 2);
    // The failed rotation leaves every field as it was, as the next check shows.
    EXPECT_EQ(ov_FldList_applyTransform(list, shift, wrong, _T("P")), 0);
    EXPECT_EQ(describe(list), _T("P:P(11,0,0) O:O(0,1,0) M:M(10,1,0)"));
    ov_Matrix_destroy(wrong);
    ov_RotMatrix_destroy(identity);
    ov_RotMatrix_destroy(quarter);
    ov_FldList_destroy(list);
}

TEST(FldOps, SingleFieldTexts) {
    const double xyz[3] = {1, 2.5, -3};
    ov_FldList* list = ov_FldList_create(_T("C"), 'C', _T("abc"), _T("I"), 'I', -7, _T("L"), 'L',
                                         70000, _T("N"), 'N', 2.5, _T("U"), 'U', nullptr, nullptr);
    ov_FldList_appMpoint(list, _T("M"), xyz);
    ov_FldList_appChar(list, _T("NULLTEXT"), NULL);
    ov_FldList_appReal(list, _T("HUGE"), 1e300);
    const struct {
        const TCHAR* name;
        const TCHAR* text;
    } cases[] = {{_T("C"), _T("abc")},    {_T("I"), _T("-7")},
                 {_T("L"), _T("70000")},  {_T("N"), _T("2.500000")},
                 {_T("U"), _T("")},       {_T("M"), _T("M:1.000 2.500 -3.000")},
                 {_T("NULLTEXT"), _T("")}};
    // Each text is newly allocated and must be freed with ov_Free. Reals use six decimals, the
    // point kinds add their letter and use three decimals, and U or null text gives "".
    for (const auto& c : cases) {
        TCHAR* text = ov_FldNode_getFldValue(ov_FldList_find(list, c.name));
        EXPECT_STREQ(text, c.text) << c.name;
        ov_Free(text);
    }
    TCHAR* huge = ov_FldNode_getFldValue(ov_FldList_find(list, _T("HUGE")));
    EXPECT_EQ(_tcslen(huge), 308u); /* 301 digits, the point and six decimals */
    ov_Free(huge);
    // Even a null field yields an allocated empty text that must be freed.
    TCHAR* none = ov_FldNode_getFldValue(NULL);
    EXPECT_STREQ(none, _T(""));
    ov_Free(none);

    EXPECT_EQ(ov_FldNode_updateFldValue(ov_FldList_find(list, _T("C")), _T("a much longer text")),
              1);
    // The leading number is parsed, so " 42x" gives 42.
    EXPECT_EQ(ov_FldNode_updateFldValue(ov_FldList_find(list, _T("I")), _T(" 42x")), 1);
    EXPECT_EQ(ov_FldNode_updateFldValue(ov_FldList_find(list, _T("N")), _T("1.25")), 1);
    // Point kinds cannot be set from text, and null text or a null field give 0 as well.
    EXPECT_EQ(ov_FldNode_updateFldValue(ov_FldList_find(list, _T("M")), _T("1")), 0);
    EXPECT_EQ(ov_FldNode_updateFldValue(ov_FldList_find(list, _T("N")), NULL), 0);
    EXPECT_EQ(ov_FldNode_updateFldValue(NULL, _T("1")), 0);
    ov_FldList_delFld(list, _T("HUGE"));
    // The star sits on NULLTEXT because the last find looked it up.
    EXPECT_EQ(describe(list), _T("C:C(a much longer text) I:I(42) L:L(70000) N:N(1.25) U:U ")
                              _T("M:M(1,2.5,-3) *NULLTEXT:C()"));
    ov_FldList_destroy(list);
}

TEST(FldOps, ListingsOnTheConsoleAndInTheLog) {
    const double xyz[3] = {1, 2, 3};
    ov_FldList* list = ov_FldList_create(_T("NAME"), 'C', _T("P-1"), _T("N"), 'N', 2.5, nullptr);
    ov_FldList_appList(list, _T("DIA"),
                       ov_FldList_create(_T("DIA"), 'I', 10, _T("DIA"), 'L', 12, nullptr));
    ov_FldList_appPoint(list, _T("POS"), xyz);
    ov_FldList_appUnknown(list, _T("U"));
    ov_FldList_appChar(list, _T("NULLTEXT"), NULL);

    // C stdio buffers its output, so each listing is flushed before the capture ends; otherwise
    // the text could arrive after GetCapturedStdout.
    testing::internal::CaptureStdout();
    ov_FldList_printList(list);
    fflush(stdout);
    // Names are padded to 17 columns. A nested list prints its name alone, and then each inner
    // field on its own line under the value column.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NAME             C:P-1\n"
                                                      "N                N:2.500000\n"
                                                      "DIA              \n"
                                                      "                 I:10\n"
                                                      "                 L:12\n"
                                                      "POS              P:1.000 2.000 3.000\n"
                                                      "U                <undefined>\n"
                                                      "NULLTEXT         C:\n");
    testing::internal::CaptureStdout();
    ov_FldList_printLevelList(list, 3);
    fflush(stdout);
    std::string deeper = testing::internal::GetCapturedStdout();
    // Level 3 moves the listing 6 columns right, so the first value starts after 23 spaces.
    EXPECT_EQ(deeper.substr(0, deeper.find('\n')), std::string(23, ' ') + "C:P-1");

    /* The log: one line per field when the level and a bit of the mask pass. */
    ov_Diag_setOutput(1, NULL);
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_MSG);
    testing::internal::CaptureStdout();
    ov_FldList_printListDiag(list, 3, OV_DIAG_MSG);
    fflush(stdout);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("NAME             C:P-1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("                 L:12\n"), std::string::npos) << log;
    EXPECT_NE(log.find("U                <undefined>\n"), std::string::npos) << log;
    // The log has the same 8 lines as the console listing.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 8);
    testing::internal::CaptureStdout();
    // OV_DIAG_DBFLD is not in the condition set above, and the next call asks for level 3 after
    // the level is lowered to 2, so neither prints anything.
    ov_FldList_printListDiag(list, 3, OV_DIAG_DBFLD);
    ov_Diag_setLevel(2);
    ov_FldList_printLevelListDiag(list, 0, 3, OV_DIAG_MSG);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Turns the log off so later tests do not print to the console.
    ov_Diag_disable();
    ov_FldList_destroy(list);
}
