/* Tests of field lists: creation and its "not set" rule, lookup, the conversion tables of the
 * readers, changing, gathering repeated names, and the out-of-memory paths. */
#include <gtest/gtest.h>

#include <limits.h>
#include <stdint.h>

#include "alloc_fault.h"
#include "fld_describe.h"
#include "os_text.h"
#include "ov_fld.h"

using ov::os::tstring;

using fld_describe::describe;
using fld_describe::number;

namespace {

// The shared triple; most checks look only at its third coordinate, 3, to prove that all three
// values were copied into the field.
const double xyz123[3] = {1, 2, 3};

/* One field of each readable kind. */
ov_FldList* sample() {
    // A null first name ends the argument groups at once, so this gives an empty list that the
    // appenders then fill.
    ov_FldList* list = ov_FldList_create(nullptr);
    ov_FldList_appChar(list, _T("text"), _T("17.5 apples"));
    ov_FldList_appHandle(list, _T("handle"), _T("1a2f"));
    ov_FldList_appInt(list, _T("int"), 42);
    ov_FldList_appLong(list, _T("long"), -7);
    ov_FldList_appReal(list, _T("real"), 2.5);
    ov_FldList_appReal(list, _T("negative"), -2.7);
    ov_FldList_appReal(list, _T("huge"), 1e300);
    ov_FldList_appPoint(list, _T("point"), xyz123);
    ov_FldList_appUnknown(list, _T("unknown"));
    // The nested list is created inline and never destroyed here, so destroying the outer list
    // must release it; the sanitizer would report it otherwise.
    ov_FldList_appList(list, _T("nested"), ov_FldList_create(_T("a"), 'I', 1, nullptr));
    // A C field with no text; the readers below treat it as empty text and still report success.
    ov_FldList_appChar(list, _T("nulltext"), nullptr);
    return list;
}

} // namespace

// Each argument group is a name, a type letter and then the values that letter takes (three reals
// for P, D, M and O, one for the others); a null name ends the groups.
TEST(FldList, CreateFromArgumentGroups) {
    int word = 0;
    // -9999 counts as "not set" and is stored as 0. The Z, V and S groups take a pointer and come
    // out as unknown (U) fields.
    ov_FldList* list = ov_FldList_create(_T("pos"), 'P', 1.0, 2.0, 3.0, _T("n"), 'I', -9999,
                                         _T("x"), 'Z', &word, nullptr);
    // describe writes NAME:TYPE(value) per field. Names are upper-cased, a star marks the current
    // field, V[...] lists a nested list and S[n strings] a string list.
    EXPECT_EQ(describe(list), _T("POS:P(1,2,3) N:I(0) X:U"));
    // A freshly created list has no current field.
    EXPECT_EQ(ov_FldList_curr(list), nullptr);
    EXPECT_EQ(ov_FldList_count(list), 3);
    ov_FldList_destroy(list);

    // The "not set" rule has a tolerance. -9999.005 is taken as -9999 and stored as 0, while
    // -9998.98 and the integer -9998 are kept. Handle text is upper-cased ('ab1' becomes AB1).
    list = ov_FldList_create(_T("a"), 'N', -9999.005, _T("b"), 'N', -9998.98, _T("c"), 'L', -9999,
                             _T("d"), 'I', -9998, _T("e"), 'C', _T("Text"), _T("f"), 'H', _T("ab1"),
                             _T("g"), 'D', 4.0, 5.0, 6.0, _T("h"), 'M', 0.5, 0.0, -1.0, _T("i"),
                             'O', 0.0, 0.0, 1.0, _T("j"), 'V', &word, _T("k"), 'S', &word, nullptr);
    EXPECT_EQ(describe(list), _T("A:N(0) B:N(-9998.98) C:L(0) D:I(-9998) E:C(Text) F:H(AB1) ")
                              _T("G:D(4,5,6) H:M(0.5,0,-1) I:O(0,0,1) J:U K:U"));
    ov_FldList_destroy(list);
}

/* Each maker, appender and adder makes its own letter. */
TEST(FldList, EveryKindHasItsMakerAppenderAndAdder) {
    // These signatures are shared by the four three-coordinate kinds, so one table row can test a
    // maker, an appender and an adder together.
    typedef ov_FldNode* (*TripleMaker)(const TCHAR*, const double*);
    typedef int (*TripleChanger)(ov_FldList*, const TCHAR*, const double*);
    struct {
        TCHAR letter;
        TripleMaker make;
        TripleChanger append, add;
    } triples[] = {
        {'P', ov_FldList_newPoint, ov_FldList_appPoint, ov_FldList_addPointVal},
        {'M', ov_FldList_newMpoint, ov_FldList_appMpoint, ov_FldList_addMpointVal},
        {'D', ov_FldList_newDpoint, ov_FldList_appDpoint, ov_FldList_addDpointVal},
        {'O', ov_FldList_newVector, ov_FldList_appVector, ov_FldList_addVectorVal},
    };
    // For each kind, a detached node named p is inserted, q is appended, and q is then added
    // again. The add finds q already present, so it gathers both into a V holder, which becomes
    // current.
    for (const auto& t : triples) {
        ov_FldNode* node = t.make(_T("p"), xyz123);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->type, t.letter);
        EXPECT_EQ(node->value.xyz[2], 3.0);
        ov_FldList* list = ov_FldList_create(nullptr);
        // The new* makers return a node that is not in any list, so the test links it in with the
        // underlying list call.
        ov_LnkList_insEnd(list, node);
        EXPECT_EQ(t.append(list, _T("q"), xyz123), 1);
        EXPECT_EQ(t.add(list, _T("q"), xyz123), 1);
        tstring value = tstring(1, t.letter) + _T("(1,2,3)");
        // Traced for P this gives "P:P(1,2,3) *Q:V[Q:P(1,2,3) Q:P(1,2,3)]".
        EXPECT_EQ(describe(list),
                  _T("P:") + value + _T(" *Q:V[Q:") + value + _T(" Q:") + value + _T("]"));
        ov_FldList_destroy(list);
    }

    ov_FldList* list = ov_FldList_create(nullptr);
    ov_LnkList_insEnd(list, ov_FldList_newChar(_T("c"), _T("ab")));
    ov_LnkList_insEnd(list, ov_FldList_newHandle(_T("h"), _T("ab")));
    ov_LnkList_insEnd(list, ov_FldList_newInt(_T("i"), 1));
    ov_LnkList_insEnd(list, ov_FldList_newLong(_T("l"), 2));
    ov_LnkList_insEnd(list, ov_FldList_newReal(_T("n"), 0.5));
    ov_LnkList_insEnd(list, ov_FldList_newUnknown(_T("u")));
    // A V field may hold no list at all; describe shows it as V[null].
    ov_LnkList_insEnd(list, ov_FldList_newList(_T("v"), nullptr));
    EXPECT_EQ(describe(list), _T("C:C(ab) H:H(AB) I:I(1) L:L(2) N:N(0.5) U:U V:V[null]"));
    ov_FldList_destroy(list);

    list = ov_FldList_create(nullptr);
    // When the name is not yet present, an adder just appends a plain field and returns 1; nothing
    // is gathered.
    EXPECT_EQ(ov_FldList_addHandleVal(list, _T("h"), _T("x")), 1);
    EXPECT_EQ(ov_FldList_addLongVal(list, _T("l"), 3), 1);
    EXPECT_EQ(ov_FldList_addRealVal(list, _T("n"), 1.5), 1);
    EXPECT_EQ(ov_FldList_addUnknownVal(list, _T("u")), 1);
    EXPECT_EQ(describe(list), _T("H:H(X) L:L(3) N:N(1.5) U:U"));
    ov_FldList_destroy(list);
}

TEST(FldList, Walking) {
    ov_FldList* list = ov_FldList_create(_T("a"), 'I', 1, _T("b"), 'I', 2, nullptr);
    tstring names;
    // start, eol and next walk the fields in order. Names come back upper-cased, so a and b give
    // "AB".
    for (ov_FldList_start(list); !ov_FldList_eol(list); ov_FldList_next(list))
        names += ov_FldList_curr(list)->name;
    EXPECT_EQ(names, _T("AB"));
    ov_FldList_start(list);
    ov_FldList_next(list);
    // prev returns 1 when it could move back, here from the second field to the first.
    EXPECT_EQ(ov_FldList_prev(list), 1);
    EXPECT_STREQ(ov_FldList_curr(list)->name, _T("A"));
    ov_FldList_destroy(list);
}

TEST(FldList, FindIgnoresCaseAndMovesTheCurrentField) {
    ov_FldList* list =
        ov_FldList_create(_T("One"), 'I', 1, _T("two"), 'I', 2, _T("TWO"), 'I', 3, nullptr);
    // The lookup ignores case and takes the first match in list order. Both TWO fields match tWo,
    // so the one holding 2 is returned.
    ov_FldNode* found = ov_FldList_find(list, _T("tWo"));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, _T("TWO"));
    EXPECT_EQ(found->value.integer, 2); /* the first of the name */
    EXPECT_EQ(found->flag, 1);
    EXPECT_EQ(found->reserved, 0);
    // The found field becomes current, as the star shows.
    EXPECT_EQ(describe(list), _T("ONE:I(1) *TWO:I(2) TWO:I(3)"));
    EXPECT_EQ(ov_FldList_find(list, _T("three")), nullptr);
    // A failed lookup leaves the list with no current field at all rather than keeping the
    // previous one.
    EXPECT_EQ(ov_FldList_curr(list), nullptr);
    EXPECT_EQ(ov_FldList_find(nullptr, _T("one")), nullptr);

    // delFld removes only the first field of that name; the second TWO stays.
    EXPECT_EQ(ov_FldList_delFld(list, _T("two")), 1);
    EXPECT_EQ(describe(list), _T("ONE:I(1) *TWO:I(3)"));
    EXPECT_EQ(ov_FldList_delFld(list, _T("three")), 0);
    EXPECT_EQ(ov_FldList_delFld(list, nullptr), 0);
    // Moves the current field to the last field, so delCurr removes TWO:I(3).
    ov_LnkList_end(list);
    EXPECT_EQ(ov_FldList_delCurr(list), 1);
    EXPECT_EQ(describe(list), _T("*ONE:I(1)")); /* the previous field when the last goes */
    ov_FldList_destroy(list);
}

// The reader reports 1 for C and H fields, -3 for a field of another type and -2 for a missing
// name.
TEST(FldList, GetCharAndGetHandleByType) {
    ov_FldList* list = sample();
    struct {
        const TCHAR* name;
        int charResult;
        const TCHAR* charText;
        int handleResult;
        const TCHAR* handleText;
    } cases[] = {
        {_T("text"), 1, _T("17.5 apples"), 1, _T("17.5 apples")},
        {_T("handle"), 1, _T("1A2F"), 1, _T("1A2F")},
        {_T("int"), -3, _T("42"), -3, _T("")},
        {_T("long"), -3, _T("-7"), -3, _T("")},
        {_T("real"), -3, _T("2.500000"), -3, _T("")},
        {_T("point"), -3, _T(""), -3, _T("")},
        {_T("unknown"), -3, _T(""), -3, _T("")},
        {_T("nulltext"), 1, _T(""), 1, _T("")},
        {_T("missing"), -2, _T(""), -2, _T("")},
    };
    for (const auto& c : cases) {
        // The buffer starts as "old", so each case also proves the reader always writes the
        // buffer, even when it only empties it.
        TCHAR buf[64] = _T("old");
        // The length is in characters and leaves room for the terminator in the 64-element buffer.
        EXPECT_EQ(ov_FldList_getChar(list, c.name, buf, 63), c.charResult) << c.name;
        EXPECT_STREQ(buf, c.charText) << c.name;
        _tcscpy(buf, _T("old"));
        EXPECT_EQ(ov_FldList_getHandle(list, c.name, buf, 63), c.handleResult) << c.name;
        EXPECT_STREQ(buf, c.handleText) << c.name;
    }
    ov_FldList_destroy(list);
}

// The length limits the characters written; the terminator goes one place after them.
TEST(FldList, NumbersWrittenAsTextStayWithinTheCallersLength) {
    ov_FldList* list = sample();
    TCHAR buf[16];
    for (int i = 0; i < 16; i++)
        buf[i] = _T('#');
    // 1e300 is written as text and cut to its first 10 characters. The result is still -3 because
    // the field is not text. buf[10] holds the terminator, and buf[11] to buf[15] must still hold
    // '#'.
    EXPECT_EQ(ov_FldList_getChar(list, _T("huge"), buf, 10), -3);
    EXPECT_EQ(tstring(buf), _T("1000000000"));
    for (int i = 11; i < 16; i++)
        EXPECT_EQ(buf[i], _T('#')) << i;

    ov_FldList_find(list, _T("huge"));
    // The current-field reader follows the same limit: 4 characters give "1000".
    EXPECT_EQ(ov_FldList_currChar(list, buf, 4), -3);
    EXPECT_EQ(tstring(buf), _T("1000"));
    ov_FldList_find(list, _T("text"));
    // Text cut to fit still counts as success (1).
    EXPECT_EQ(ov_FldList_currChar(list, buf, 5), 1);
    EXPECT_EQ(tstring(buf), _T("17.5 "));
    ov_FldList_destroy(list);
}

TEST(FldList, NumbersByName) {
    ov_FldList* list = sample();
    struct {
        const TCHAR* name;
        int intResult;
        int intValue; /* 99: unchanged */
        int realResult;
        double realValue;
    } cases[] = {
        {_T("int"), 1, 42, 1, 42.0},        {_T("long"), 1, -7, 1, -7.0},
        {_T("real"), 1, 2, 1, 2.5},         {_T("negative"), 1, -2, 1, -2.7},
        {_T("huge"), 1, INT_MAX, 1, 1e300}, {_T("text"), -3, 17, -3, 17.5},
        {_T("handle"), -3, 99, -3, 0.0},    {_T("nulltext"), -3, 99, -3, 0.0},
        {_T("point"), -3, 99, -3, 0.0},     {_T("missing"), -2, 99, -2, 0.0},
    };
    for (const auto& c : cases) {
        int value = 99;
        EXPECT_EQ(ov_FldList_getInt(list, c.name, &value), c.intResult) << c.name;
        EXPECT_EQ(value, c.intValue) << c.name;
        value = 99;
        EXPECT_EQ(ov_FldList_getLong(list, c.name, &value), c.intResult) << c.name;
        EXPECT_EQ(value, c.intValue) << c.name;
        double real = 99.0;
        EXPECT_EQ(ov_FldList_getReal(list, c.name, &real), c.realResult) << c.name;
        EXPECT_EQ(real, c.realValue) << c.name;
    }

    double xyz[3] = {9, 9, 9};
    // The last argument is null here and the call still succeeds.
    EXPECT_EQ(ov_FldList_getPoint(list, _T("point"), xyz, nullptr), 1);
    EXPECT_EQ(xyz[2], 3.0);
    xyz[2] = 9;
    // The three coordinates are written only on success; after the -3 and -2 results xyz[2] keeps
    // the 9 set just before.
    EXPECT_EQ(ov_FldList_getVector(list, _T("int"), xyz), -3);
    EXPECT_EQ(ov_FldList_getVector(list, _T("missing"), xyz), -2);
    EXPECT_EQ(xyz[2], 9.0);
    ov_FldList_destroy(list);
}

TEST(FldList, TheCurrentFieldConvertsDifferently) {
    ov_FldList* list = sample();
    TCHAR name[32], type = 0;
    int value = 99;
    double real = 99.0, xyz[3] = {0, 0, 0};
    ov_LnkList* nested = nullptr;

    /* a C field: currReal converts it, currInt does not */
    ov_FldList_find(list, _T("text"));
    // Unlike getReal, which returns -3 for text, currReal converts the text's leading number and
    // reports success.
    EXPECT_EQ(ov_FldList_currReal(list, &real), 1);
    EXPECT_EQ(real, 17.5);
    // currInt and currLong refuse text and leave value at 99.
    EXPECT_EQ(ov_FldList_currInt(list, &value), -3);
    EXPECT_EQ(ov_FldList_currLong(list, &value), -3);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(ov_FldList_currFldname(list, name), 1);
    EXPECT_STREQ(name, _T("TEXT"));
    EXPECT_EQ(ov_FldList_currFldtype(list, &type), 1);
    EXPECT_EQ(type, _T('C'));
    EXPECT_EQ(ov_FldList_currList(list, &nested), -3);

    ov_FldList_find(list, _T("negative"));
    EXPECT_EQ(ov_FldList_currInt(list, &value), 1);
    EXPECT_EQ(value, -2);
    ov_FldList_find(list, _T("point"));
    // currVector returns the coordinates of a P field as well.
    EXPECT_EQ(ov_FldList_currVector(list, xyz), 1);
    EXPECT_EQ(xyz[1], 2.0);
    EXPECT_EQ(ov_FldList_currReal(list, &real), -3);
    ov_FldList_find(list, _T("nested"));
    // currList hands out the nested list itself; the outer list keeps owning it.
    EXPECT_EQ(ov_FldList_currList(list, &nested), 1);
    EXPECT_EQ(describe(nested), _T("A:I(1)"));
    EXPECT_EQ(ov_FldList_currPoint(list, xyz), -3);

    TCHAR buf[8] = _T("keep");
    ov_FldList_find(list, _T("nulltext"));
    // Text that was never set reads as success but writes nothing, so the buffer keeps "keep".
    EXPECT_EQ(ov_FldList_currChar(list, buf, 7), 1);
    EXPECT_STREQ(buf, _T("keep"));
    EXPECT_EQ(ov_FldList_currHandle(list, buf, 7), 1);
    EXPECT_STREQ(buf, _T("keep"));
    ov_FldList_find(list, _T("int"));
    // Unlike currChar, currHandle empties the buffer before refusing a non-text field.
    EXPECT_EQ(ov_FldList_currHandle(list, buf, 7), -3);
    EXPECT_STREQ(buf, _T(""));

    /* without a current field */
    ov_FldList_find(list, _T("missing"));
    _tcscpy(buf, _T("keep"));
    EXPECT_EQ(ov_FldList_curr(list), nullptr);
    EXPECT_EQ(ov_FldList_currChar(list, buf, 7), -1);
    EXPECT_STREQ(buf, _T("keep"));
    EXPECT_EQ(ov_FldList_currFldname(list, name), -1);
    EXPECT_EQ(ov_FldList_currFldtype(list, &type), -1);
    EXPECT_EQ(ov_FldList_currInt(list, &value), -1);
    EXPECT_EQ(ov_FldList_currReal(list, &real), -1);
    EXPECT_EQ(ov_FldList_currPoint(list, xyz), -1);
    // currList reports -3 here, not the -1 of the other current-field readers.
    EXPECT_EQ(ov_FldList_currList(list, &nested), -3);
    ov_FldList_destroy(list);
}

/* Released values are checked by the address sanitizer: a text or nested list left behind
 * leaks, one released twice is a double free. */
TEST(FldList, ModChangesTypeAndValueOrAppends) {
    ov_FldList* list = ov_FldList_create(_T("a"), 'C', _T("text"), nullptr);
    // mod matches names ignoring case. It changes both the type and the value of the first match,
    // and it appends when no field matches, as with b.
    EXPECT_EQ(ov_FldList_modReal(list, _T("A"), 1.5), 1);
    EXPECT_EQ(ov_FldList_modReal(list, _T("b"), 2.5), 1);
    EXPECT_EQ(describe(list), _T("A:N(1.5) B:N(2.5)"));

    ov_FldList_appList(list, _T("v"), ov_FldList_create(_T("x"), 'I', 1, nullptr));
    // Changing a V field into text must release its nested list.
    EXPECT_EQ(ov_FldList_modChar(list, _T("v"), _T("now text")), 1);
    // Changing an existing field keeps the handle text as given (ab), while an appended handle is
    // upper-cased.
    EXPECT_EQ(ov_FldList_modHandle(list, _T("a"), _T("ab")), 1);
    EXPECT_EQ(ov_FldList_modInt(list, _T("b"), 3), 1);
    EXPECT_EQ(ov_FldList_modLong(list, _T("c"), 4), 1);
    EXPECT_EQ(ov_FldList_modHandle(list, _T("h"), _T("cd")), 1); /* appended: upper-cased */
    EXPECT_EQ(describe(list), _T("A:H(ab) B:I(3) V:C(now text) C:L(4) H:H(CD)"));

    EXPECT_EQ(ov_FldList_modPoint(list, _T("a"), xyz123), 1);
    EXPECT_EQ(ov_FldList_modMpoint(list, _T("b"), xyz123), 1);
    EXPECT_EQ(ov_FldList_modDpoint(list, _T("v"), xyz123), 1);
    EXPECT_EQ(ov_FldList_modVector(list, _T("c"), xyz123), 1);
    EXPECT_EQ(ov_FldList_modUnknown(list, _T("h")), 1);
    EXPECT_EQ(describe(list), _T("A:P(1,2,3) B:M(1,2,3) V:D(1,2,3) C:O(1,2,3) *H:U"));

    ov_FldList* nested = ov_FldList_create(_T("y"), 'I', 2, nullptr);
    EXPECT_EQ(ov_FldList_modList(list, _T("a"), nested), 1);
    // Passing the list the field already holds must neither release it nor take it twice.
    EXPECT_EQ(ov_FldList_modList(list, _T("a"), nested), 1); /* the same list is kept */
    EXPECT_EQ(ov_FldList_modList(list, _T("new"), nullptr), 1);
    EXPECT_EQ(describe(list), _T("A:V[Y:I(2)] B:M(1,2,3) V:D(1,2,3) C:O(1,2,3) H:U NEW:V[null]"));
    ov_FldList_destroy(list);

    // A null list gives 0, not one of the negative results.
    EXPECT_EQ(ov_FldList_modInt(nullptr, _T("a"), 1), 0);
}

TEST(FldList, AddGathersRepeatedNames) {
    ov_FldList* list = ov_FldList_create(nullptr);
    // The first add of a name appends a plain field. The second turns it into a V holder that
    // contains both values, and the holder becomes current.
    EXPECT_EQ(ov_FldList_addIntVal(list, _T("DIA"), 10), 1);
    EXPECT_EQ(ov_FldList_addIntVal(list, _T("DIA"), 12), 1);
    EXPECT_EQ(describe(list), _T("*DIA:V[DIA:I(10) DIA:I(12)]"));
    // The name matches ignoring case, so 14 joins the existing holder instead of starting a new
    // field.
    EXPECT_EQ(ov_FldList_addIntVal(list, _T("dia"), 14), 1);
    EXPECT_EQ(describe(list), _T("*DIA:V[DIA:I(10) DIA:I(12) DIA:I(14)]"));

    EXPECT_EQ(ov_FldList_addCharVal(list, _T("t"), _T("a")), 1);
    EXPECT_EQ(describe(list), _T("DIA:V[DIA:I(10) DIA:I(12) DIA:I(14)] T:C(a)"));
    EXPECT_EQ(ov_FldList_addCharVal(list, _T("t"), _T("b")), 1);
    EXPECT_EQ(describe(list), _T("DIA:V[DIA:I(10) DIA:I(12) DIA:I(14)] *T:V[T:C(a) T:C(b)]"));
    ov_FldList_destroy(list);

    /* every kind through addVal; S and V are refused */
    list = ov_FldList_create(nullptr);
    int i = 5;
    double d = 0.5;
    int word = 0;
    EXPECT_EQ(ov_FldList_addVal(list, _T("c"), 'C', _T("x")), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("h"), 'H', _T("y")), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("i"), 'I', &i), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("l"), 'L', &i), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("n"), 'N', &d), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("p"), 'P', xyz123), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("m"), 'M', xyz123), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("d"), 'D', xyz123), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("o"), 'O', xyz123), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("u"), 'U', nullptr), 1);
    EXPECT_EQ(ov_FldList_addVal(list, _T("u"), 'U', nullptr), 1);
    tstring before = describe(list);
    EXPECT_EQ(before, _T("C:C(x) H:H(Y) I:I(5) L:L(5) N:N(0.5) P:P(1,2,3) M:M(1,2,3) ")
                      _T("D:D(1,2,3) O:O(1,2,3) *U:V[U:U U:U]"));
    EXPECT_EQ(ov_FldList_addVal(list, _T("c"), 'S', &word), 0);
    EXPECT_EQ(ov_FldList_addVal(list, _T("c"), 'V', &word), 0);
    EXPECT_EQ(ov_FldList_addVal(list, _T("i"), 'I', nullptr), 0);
    EXPECT_EQ(describe(list), before);
    ov_FldList_destroy(list);
}

TEST(FldList, ConvertNodeToList) {
    ov_FldList* list =
        ov_FldList_create(_T("a"), 'I', 1, _T("b"), 'C', _T("x"), _T("c"), 'I', 3, nullptr);
    // The single C field is wrapped in a V holder of the same name that contains a copy of it. The
    // holder is returned and becomes current.
    ov_FldNode* holder = ov_FldList_convertNodeToList(list, _T("b"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->type, _T('V'));
    EXPECT_EQ(describe(list), _T("A:I(1) *B:V[B:C(x)] C:I(3)"));
    // A field that is already V is not wrapped again; the call returns null.
    EXPECT_EQ(ov_FldList_convertNodeToList(list, _T("b")), nullptr);
    // A missing name appends an empty V holder but still returns null.
    EXPECT_EQ(ov_FldList_convertNodeToList(list, _T("d")), nullptr);
    EXPECT_EQ(describe(list), _T("A:I(1) B:V[B:C(x)] C:I(3) D:V[null]"));
    // Adding to a holder with no list creates the nested list first.
    EXPECT_EQ(ov_FldList_addIntVal(list, _T("d"), 4), 1); /* a nested list is made */
    EXPECT_EQ(describe(list), _T("A:I(1) B:V[B:C(x)] C:I(3) *D:V[D:I(4)]"));
    ov_FldList_destroy(list);
}

TEST(FldList, StringListFields) {
    ov_StrList* strings = ov_StrList_create(_T("a"), _T("b"), nullptr);
    ov_FldList* list = ov_FldList_create(nullptr);
    // The string list is stored as given: currList returns the very same pointer, so the field
    // owns it.
    EXPECT_EQ(ov_FldList_appStrList(list, _T("s"), strings), 1);
    ov_FldList_find(list, _T("s"));
    ov_LnkList* lent = nullptr;
    EXPECT_EQ(ov_FldList_currList(list, &lent), 1);
    EXPECT_EQ(lent, strings);
    // Changing the type must release the string list; the sanitizer would report a leak otherwise.
    EXPECT_EQ(ov_FldList_modInt(list, _T("s"), 1), 1); /* releases the string list */
    EXPECT_EQ(describe(list), _T("*S:I(1)"));
    ov_FldNode* node = ov_FldList_newStrList(_T("t"), ov_StrList_create(_T("c"), nullptr));
    ASSERT_NE(node, nullptr);
    ov_LnkList_insEnd(list, node);
    EXPECT_EQ(describe(list), _T("*S:I(1) T:S[1 strings]"));
    ov_FldList_destroy(list);
}

TEST(FldList, OutOfMemoryIsReportedAndLeavesNoHalfMadeField) {
    /* creation: the whole list or none */
    int failures = alloc_fault::failEachAllocation([] {
        ov_FldList* list = ov_FldList_create(_T("a"), 'C', _T("x"), _T("b"), 'I', 2, nullptr);
        if (list) {
            EXPECT_EQ(describe(list), _T("A:C(x) B:I(2)"));
        }
        ov_FldList_destroy(list);
    });
    EXPECT_GT(failures, 0);

    /* appenders and mod: -4 and the list as it was */
    ov_FldList* list = ov_FldList_create(_T("a"), 'C', _T("x"), nullptr);
    // Each run either succeeds, after which b is removed so the next run starts from the same
    // list, or reports -4 with the list untouched.
    alloc_fault::failEachAllocation([&] {
        int result = ov_FldList_appChar(list, _T("b"), _T("y"));
        if (result == 1) {
            EXPECT_EQ(describe(list), _T("A:C(x) B:C(y)"));
            ov_FldList_delFld(list, _T("b"));
        } else {
            EXPECT_EQ(result, -4);
            EXPECT_EQ(describe(list), _T("A:C(x)"));
        }
    });
    // The fault is armed for the next allocation and then disarmed at once with 0, so later calls
    // allocate normally.
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_FldList_modChar(list, _T("a"), _T("z")), -4);
    alloc_fault::failAllocation(0);
    // The failed mod still found a, which is why A is now current.
    EXPECT_EQ(describe(list), _T("*A:C(x)"));
    ov_FldList* nested = ov_FldList_create(nullptr);
    alloc_fault::failAllocation(1);
    // A failed append does not take ownership of the nested list, so the test destroys it itself.
    EXPECT_EQ(ov_FldList_appList(list, _T("v"), nested), -4); /* nested stays ours */
    alloc_fault::failAllocation(0);
    ov_FldList_destroy(nested);

    /* gathering through addVal: the inner result, never a false success */
    ov_FldList_destroy(list);
    int i = 7;
    // n steps the fault one allocation further each round. Once countdown() is nonzero the fault
    // never fired, so the call ran fully and must have succeeded, which ends the loop.
    for (int n = 1;; n++) {
        list = ov_FldList_create(_T("a"), 'C', _T("x"), nullptr);
        alloc_fault::failAllocation(n);
        int result = ov_FldList_addVal(list, _T("a"), 'I', &i);
        bool failed = alloc_fault::countdown() == 0;
        alloc_fault::failAllocation(0);
        tstring now = describe(list);
        ov_FldList_destroy(list);
        if (!failed) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(now, _T("*A:V[A:C(x) A:I(7)]"));
            break;
        }
        EXPECT_EQ(result, -4) << n;
        // A failure may happen before the holder is made or after it holds only the original
        // field; no other state is allowed.
        EXPECT_TRUE(now == _T("*A:C(x)") || now == _T("*A:V[A:C(x)]")) << n;
    }
}
