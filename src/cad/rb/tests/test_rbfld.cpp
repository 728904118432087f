/* Tests of field lists to and from result-buffer chains: every field type read from Lisp
 * form and written back, the xdata form both ways, typed pairs and point markers, refused
 * input that leaves no list, and the field-list argument reader. */
#include <gtest/gtest.h>

#include <string>

#include "cad_test_util.h"
#include "ov_rbfld.h"

using cadtest::describe;
using cadtest::lispText;

namespace {

struct FieldLists : cadtest::LispFixture {
    /* Reads the Lisp text of a field list (a quoted list) into a new field list. */
    static ov_FldList* read(const std::string& fields, int* answer = nullptr) {
        resbuf* chain = cadtest::lispChain("'" + fields);
        resbuf* cursor = chain ? chain->rbnext : nullptr;
        ov_FldList* list = nullptr;
        int done = ov_Rb_convertRbToFldList(&list, &cursor, 0);
        if (answer)
            *answer = done;
        EXPECT_EQ(done == 1, cursor == nullptr) << fields; // behind the closing bracket
        ov_ResBuf_release(chain);
        return list;
    }
    /* The list written in Lisp form, as Lisp prints it. */
    static std::string written(ov_FldList* list) {
        resbuf* chain = ov_FldList_toRb(list, 1, 1);
        std::string text = lispText(chain);
        ov_ResBuf_release(chain);
        return text;
    }
};

} // namespace

TEST_F(FieldLists, EveryLispValueReadsAsItsFieldTypeAndWritesBack) {
    const struct {
        const char* lisp;
        const char* fields;
        const char* back;
    } cases[] = {
        {"((\"A\" 1) (\"b\" 2.5) (\"C\" \"abc\") (\"D\"))", "A:I(1) B:N(2.5) C:C(abc) D:U",
         "((\"A\" 1) (\"B\" 2.5) (\"C\" \"abc\") (\"D\"))"},
        {"((\"V\" 1 2 3))", "V:V[V:I(1) V:I(2) V:I(3)]", "((\"V\" 1 2 3))"},
        {"((\"L\" 100000) (\"T\" T) (\"F\" nil))", "L:L(100000) T:I(1) F:I(0)",
         "((\"L\" 100000) (\"T\" 1) (\"F\" 0))"},
        {"((\"P\" (1 2 3)) (\"Q\" (4 5 6) \"x\"))", "P:P(1,2,3) Q:P(4,5,6)",
         "((\"P\" (1.0 2.0 3.0)) (\"Q\" (4.0 5.0 6.0)))"},
        {"((\"M\" (1 2 3) \"m\") (\"D\" (1 2 3) \"Dir\") (\"O\" (0 0 1) \"O\"))",
         "M:M(1,2,3) D:D(1,2,3) O:O(0,0,1)",
         "((\"M\" (1.0 2.0 3.0)) (\"D\" (1.0 2.0 3.0)) (\"O\" (0.0 0.0 1.0)))"},
        {"((\"N\" (1040 . 7.0)) (\"H\" (1005 . \"2a\")) (\"S\" (1000 . \"s\")))",
         "N:N(7) H:H(2A) S:C(s)", "((\"N\" 7.0) (\"H\" \"2A\") (\"S\" \"s\"))"},
        {"((\"I\" (1070 . 4)) (\"G\" (1071 . 70000)) (\"W\" (1011 1.0 2 3)))",
         "I:I(4) G:L(70000) W:M(1,2,3)", "((\"I\" 4) (\"G\" 70000) (\"W\" (1.0 2.0 3.0)))"},
        {"((\"X\" 1 (1040 . 2.0) \"t\"))", "X:V[X:I(1) X:N(2) X:C(t)]", "((\"X\" 1 2.0 \"t\"))"},
        {"(\"BARE\" (\"A\" 1))", "BARE:U A:I(1)", "((\"BARE\") (\"A\" 1))"},
        {"((\"A\" 1) (\"a\" 2))", "A:I(2)", "((\"A\" 2))"},
    };
    for (const auto& c : cases) {
        ov_FldList* list = read(c.lisp);
        EXPECT_EQ(describe(list), c.fields) << c.lisp;
        EXPECT_EQ(written(list), c.back) << c.lisp;
        ov_FldList_destroy(list);
    }
}

TEST_F(FieldLists, RefusedInputLeavesNoList) {
    const char* refused[] = {
        "((\"N\" (1040 . 7)))",   // a short under a real code
        "((1 2))",                // a name that is a number (read as a point)
        "((5 \"a\"))",            // a pair without a field name
        "(1)",                    // a value outside any field
        "((\"A\" (1009 1 2 3)))", // a point code without field type
    };
    for (const char* lisp : refused) {
        int answer = -1;
        ov_FldList* list = read(lisp, &answer);
        EXPECT_EQ(answer, 0) << lisp;
        EXPECT_EQ(list, nullptr) << lisp;
    }
    // A name longer than a name may be is refused, not cut.
    std::string name(OV_RBFLD_NAME_MAX + 1, 'N');
    int answer = -1;
    EXPECT_EQ(read("((\"" + name + "\" 1))", &answer), nullptr);
    EXPECT_EQ(answer, 0);
    ov_FldList* fits = read("((\"" + name.substr(1) + "\" 1))");
    EXPECT_NE(fits, nullptr);
    ov_FldList_destroy(fits);
    // An existing list given to a failed conversion is gone too.
    ov_FldList* existing = ov_FldList_create(nullptr);
    resbuf* chain = cadtest::lispChain("'((\"A\" 1) 2)");
    resbuf* cursor = chain->rbnext;
    EXPECT_EQ(ov_Rb_convertRbToFldList(&existing, &cursor, 0), 0);
    EXPECT_EQ(existing, nullptr);
    ov_ResBuf_release(chain);
}

TEST_F(FieldLists, EveryTypeRoundTripsThroughTheXdataForm) {
    ov_FldList* list = read("((\"C\" \"text\") (\"H\" (1005 . \"1F\")) (\"I\" -3) (\"L\" 70000)"
                            " (\"N\" 0.25) (\"P\" (1 2 3)) (\"M\" (4 5 6) \"M\")"
                            " (\"D\" (7 8 9) \"D\") (\"O\" (0 1 0) \"O\") (\"U\") (\"V\" 1 2.5))");
    ASSERT_NE(list, nullptr);
    const std::string fields = describe(list);
    resbuf* xdata = nullptr;
    for (ov_FldList_start(list); !ov_FldList_eol(list); ov_FldList_next(list))
        ASSERT_EQ(ov_Rb_convertFldListToRb(&xdata, list, 1, 1, 1, 1), 1);
    std::string codes;
    for (const resbuf* node = xdata; node; node = node->rbnext)
        if (node->restype != 1002 && node->restype != 1000)
            codes += std::to_string(node->restype) + " ";
    EXPECT_EQ(codes, "1005 1070 1071 1040 1010 1011 1012 1013 1070 1040 ");
    resbuf* cursor = xdata;
    ov_FldList* back = nullptr;
    ASSERT_EQ(ov_Rb_convertRbToFldList(&back, &cursor, 1), 1);
    EXPECT_EQ(describe(back), fields);
    ov_FldList_destroy(back);
    ov_ResBuf_release(xdata);

    // With Lisp brackets, the same fields between RTLB and RTLE.
    resbuf* invoke = nullptr;
    ov_FldList_start(list);
    ASSERT_EQ(ov_Rb_convertFldListToRbExt(&invoke, list, 1, 1, 1, 1, 1), 1);
    EXPECT_EQ(invoke->restype, RTLB);
    EXPECT_EQ(ov_Rb_getLast(invoke)->restype, RTLE);
    ov_ResBuf_release(invoke);
    ov_FldList_destroy(list);
}

TEST_F(FieldLists, ValuesEitherFormCannotHold) {
    ov_FldList* list = ov_FldList_create(nullptr);
    ov_FldList_appStrList(list, _T("S"), ov_StrList_create(_T("a"), nullptr));
    ov_FldList_appInt(list, _T("BIG"), 40000);
    // Lisp form: a string list as nil, a large integer whole.
    EXPECT_EQ(written(list), "((\"S\" nil) (\"BIG\" 40000))");
    // Xdata form: neither has a place; the conversion refuses them.
    for (ov_FldList_start(list); !ov_FldList_eol(list); ov_FldList_next(list)) {
        resbuf* xdata = nullptr;
        EXPECT_EQ(ov_Rb_convertFldListToRb(&xdata, list, 1, 1, 1, 1), 0);
        ov_ResBuf_release(xdata);
    }
    ov_FldList_destroy(list);

    // A binary chunk has no field type: the xdata is refused, never read as a text.
    char bytes[] = {'a', 'b'};
    ads_binary chunk = {2, bytes};
    resbuf* xdata = acutBuildList(1002, _T("{"), 1000, _T("BLOB"), 1004, &chunk, 1002, _T("}"), 0);
    resbuf* cursor = xdata;
    ov_FldList* read = nullptr;
    EXPECT_EQ(ov_Rb_convertRbToFldList(&read, &cursor, 1), 0);
    EXPECT_EQ(read, nullptr);
    ov_ResBuf_release(xdata);
}

TEST_F(FieldLists, NamesOnlyEmptyNamesAndBrackets) {
    ov_FldList* list = ov_FldList_create(nullptr);
    ov_FldList_appInt(list, _T("A"), 1);
    ov_FldList_appReal(list, _T(""), 2.0);
    ov_FldList_appUnknown(list, _T("B"));
    resbuf* names = ov_FldList_toRb(list, 0, 0);
    EXPECT_EQ(lispText(names), "\"A\" \"B\"");
    resbuf* pairs = ov_FldList_toRbForInvoke(list, 1, 0);
    EXPECT_EQ(lispText(pairs), "(\"A\" 1) (2.0) (\"B\")");
    ov_ResBuf_release(names);
    ov_ResBuf_release(pairs);
    ov_FldList_destroy(list);
    EXPECT_EQ(ov_FldList_toRb(nullptr, 1, 1), nullptr);
}

TEST_F(FieldLists, ListsFromTheCursorAndTheArgumentReader) {
    // Inside 1: the list under the cursor and every element after it, up to the end of the
    // enclosing list.
    resbuf* chain = cadtest::lispChain("'((\"A\" 1) (\"B\" 2))");
    resbuf* cursor = chain->rbnext;
    ov_FldList* list = ov_FldList_fromRb(&cursor, 1);
    EXPECT_EQ(describe(list), "A:I(1) B:I(2)");
    EXPECT_EQ(cursor, nullptr);
    ov_FldList_destroy(list);
    cursor = chain;
    list = ov_FldList_fromRb(&cursor, 0);
    EXPECT_EQ(describe(list), "A:I(1) B:I(2)");
    ov_FldList_destroy(list);
    cursor = ov_Rb_getLast(chain); // a closing bracket: stepped over, no list
    EXPECT_EQ(ov_FldList_fromRb(&cursor, 0), nullptr);
    EXPECT_EQ(cursor, nullptr);
    ov_ResBuf_release(chain);

    EXPECT_EQ(run("(ovt_fldlist_echo '((\"A\" 1) (\"P\" (1 2 3) \"M\")))"),
              "((\"A\" 1) (\"P\" (1.0 2.0 3.0)))");
    EXPECT_EQ(run("(ovt_fldlist_echo nil)"), "nil");
    EXPECT_EQ(run("(ovt_fldlist_echo \"A\")"), "nil");
    EXPECT_EQ(run("(ovt_fldlist_echo '((\"N\" (1040 . 7))))"), "nil");

    resbuf* nil = acutBuildList(RTNIL, 0);
    cursor = nil;
    int missing = 0;
    EXPECT_EQ(ov_Rb_getNextFldList(&list, &cursor, &missing, 1), 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(cursor, nullptr);
    cursor = nil;
    EXPECT_EQ(ov_Rb_getNextFldList(&list, &cursor, &missing, 0), 0);
    EXPECT_EQ(cursor, nil);
    ov_ResBuf_release(nil);
}
