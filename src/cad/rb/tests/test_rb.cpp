/* Tests of result buffers: value kinds, chain editing, values, comparison and sorting,
 * copying Lisp values and printing; binary chunks stay chunks. */
#include <gtest/gtest.h>

#include <cstring>

#include "cad_test_util.h"
#include "ov_rb.h"

using cadtest::narrow;

namespace {

/* A chain of the nodes' codes, "1000 1070 ...". */
std::string codes(const resbuf* chain) {
    // Builds the space-separated codes; an empty chain gives "".
    std::string out;
    for (; chain; chain = chain->rbnext)
        out += (out.empty() ? "" : " ") + std::to_string(chain->restype);
    return out;
}

// Releases the chain when the test ends, even when an ASSERT returns early.
struct Chain {
    resbuf* head = nullptr;
    ~Chain() { ov_ResBuf_release(head); }
};

} // namespace

// A code outside every known range is answered unchanged as its own kind, as RTNONE, 3000, RTDOTE,
// RTVOID and 6000 show. 1004 is a binary chunk, although its neighbours 1000 and 1001 are texts.
TEST(ResultBuffers, ValueKindsOfCodes) {
    const struct {
        int code;
        int kind;
    } cases[] = {
        {5, OV_RB_HANDLE},
        {1005, OV_RB_HANDLE},
        {RTT, OV_RB_T},
        {RTNIL, OV_RB_NIL},
        {RTLE, OV_RB_LISTEND},
        {RTLB, OV_RB_LISTBEGIN},
        {RTPICKS, OV_RB_SELSET},
        {RTENAME, OV_RB_ENAME},
        {-1, OV_RB_ENAME},
        {-2, OV_RB_ENAME},
        {10, OV_RB_POINT},
        {239, OV_RB_POINT},
        {1010, OV_RB_POINT},
        {RTPOINT, OV_RB_POINT},
        {RT3DPOINT, OV_RB_POINT},
        {0, OV_RB_TEXT},
        {999, OV_RB_TEXT},
        {-4, OV_RB_TEXT},
        {1000, OV_RB_TEXT},
        {1001, OV_RB_TEXT},
        {RTSTR, OV_RB_TEXT},
        {40, OV_RB_REAL},
        {1040, OV_RB_REAL},
        {RTANG, OV_RB_REAL},
        {RTORINT, OV_RB_REAL},
        {1071, OV_RB_LONG},
        {RTLONG, OV_RB_LONG},
        {70, OV_RB_SHORT},
        {1070, OV_RB_SHORT},
        {-3, OV_RB_SHORT},
        {RTSHORT, OV_RB_SHORT},
        {1002, OV_RB_CONTROL},
        {95, OV_RB_NOVALUE},
        {1095, OV_RB_NOVALUE},
        {2000, OV_RB_NOVALUE},
        {-5, OV_RB_NOVALUE},
        {RTNONE, RTNONE},
        {3000, 3000},
        {RTDOTE, RTDOTE},
        {RTVOID, RTVOID},
        {6000, 6000},
        {1004, OV_RB_BINARY}, // a chunk, not a text
    };
    for (const auto& c : cases)
        EXPECT_EQ(ov_Rb_type(c.code), c.kind) << c.code;

    // For a 1002 control buffer the kind depends on its text: "{" counts as a list begin and "}"
    // as a list end. A null buffer counts as nil.
    resbuf* open = ov_Rb_create(1002, _T("{"));
    resbuf* close = ov_Rb_create(1002, _T("}"));
    EXPECT_EQ(ov_Rb_typeRb(open), OV_RB_LISTBEGIN);
    EXPECT_EQ(ov_Rb_typeRb(close), OV_RB_LISTEND);
    EXPECT_EQ(ov_Rb_typeRb(nullptr), OV_RB_NIL);
    EXPECT_EQ(ov_Rb_typeString(close), 1);
    ov_Rb_free(open);
    ov_Rb_free(close);
}

TEST(ResultBuffers, ChainsAreEditedByPosition) {
    Chain c;
    short one = 1, two = 2, three = 3;
    ASSERT_EQ(ov_Rb_insEnd(&c.head, RTSHORT, &two), 1);
    ASSERT_EQ(ov_Rb_insStart(&c.head, RTSTR, _T("first")), 1);
    // Index 1 puts the short 1 between "first" and the 2, so the chain reads "first", 1, 2, 3. An
    // index past the end appends, and a negative index is refused.
    ASSERT_EQ(ov_Rb_insNth(&c.head, 1, RTSHORT, &one), 1);
    ASSERT_EQ(ov_Rb_insNth(&c.head, 99, RTSHORT, &three), 1); // beyond the end: appended
    EXPECT_EQ(ov_Rb_insNth(&c.head, -1, RTSHORT, &three), 0);
    EXPECT_EQ(codes(c.head), "5005 5003 5003 5003");
    EXPECT_EQ(ov_Rb_length(c.head), 4);
    EXPECT_EQ(ov_Rb_getLast(c.head)->resval.rint, 3);

    const double half = 2.5;
    // Changing node 0 to a real also changes its code to 5001. The index 9 and the delete at 7 lie
    // past the end and answer 0.
    ASSERT_EQ(ov_Rb_modNth(c.head, 0, RTREAL, &half), 1); // the text is freed
    EXPECT_EQ(ov_Rb_modNth(c.head, 9, RTREAL, nullptr), 0);
    ASSERT_EQ(ov_Rb_delNth(&c.head, 1), 1);
    EXPECT_EQ(ov_Rb_delNth(&c.head, 7), 0);
    EXPECT_EQ(codes(c.head), "5001 5003 5003");
    // A null text is added as an empty string rather than refused.
    EXPECT_EQ(ov_Rb_addStrToList(&c.head, nullptr), 1);
    EXPECT_STREQ(narrow(ov_Rb_getLast(c.head)->resval.rstring).c_str(), "");
    EXPECT_EQ(ov_Rb_addTagToList(&c.head, RTLE), 1);
    EXPECT_EQ(ov_Rb_addRealToList(&c.head, 1.0), 1);
    // The integer 4 is stored as an RTSHORT (5003), which is why searching for the short 4 finds
    // the last node.
    EXPECT_EQ(ov_Rb_addIntToList(&c.head, 4), 1);
    EXPECT_EQ(codes(c.head), "5001 5003 5003 5005 5017 5001 5003");
    short four = 4;
    EXPECT_EQ(ov_Rb_search(c.head, RTSHORT, &four), ov_Rb_getLast(c.head));
    EXPECT_EQ(ov_Rb_entitem(c.head, RTLE)->restype, RTLE);
    // ov_Rb_searchType answers null when no node carries code 1000.
    EXPECT_EQ(ov_Rb_searchType(c.head, 1000), nullptr);
}

TEST(ResultBuffers, AValueIsOnlyStoredWhereTheHostKeepsItInThatForm) {
    // The host keeps group -3 as a text: a short stored there would be freed as a pointer.
    short value = 7;
    resbuf* marker = ov_Rb_create(-3, &value);
    ASSERT_NE(marker, nullptr);
    // No short was stored in the -3 buffer, so its text pointer stays null.
    EXPECT_EQ(marker->resval.rstring, nullptr);
    ov_Rb_free(marker);
    // A text code the host does not free gets no text (none is leaked).
    resbuf* odd = ov_Rb_create(1006, _T("text"));
    EXPECT_EQ(odd->resval.rstring, nullptr);
    ov_Rb_free(odd);
}

TEST(ResultBuffers, SublistsOwnTheirTexts) {
    resbuf* source = acutBuildList(RTSTR, _T("a"), 1000, _T("shared before"), RTSHORT, 5, 0);
    // The second argument is the start index and the third the count, with -1 meaning through the
    // end. Here index 1 onward copies the 1000 text and the short, as codes() shows.
    resbuf* copy = ov_Rb_sublst(source, 1, -1);
    ASSERT_NE(copy, nullptr);
    // The copy has its own text, so freeing the source below leaves it readable.
    EXPECT_NE(copy->resval.rstring, source->rbnext->resval.rstring);
    ov_Rb_free(source); // the copy's text must outlive the source
    EXPECT_EQ(narrow(copy->resval.rstring), "shared before");
    EXPECT_EQ(codes(copy), "1000 5003");
    ov_Rb_free(copy);
    EXPECT_EQ(ov_Rb_sublst(nullptr, 0, -1), nullptr);
    // On a two-node chain the start index 2 is past the last node, so null is answered. Index 0
    // with count 1 copies just the first short.
    EXPECT_EQ(ov_Rb_sublst(copy = acutBuildList(RTSHORT, 1, RTSHORT, 2, 0), 2, 1), nullptr);
    resbuf* one = ov_Rb_sublst(copy, 0, 1);
    EXPECT_EQ(codes(one), "5003");
    ov_Rb_free(one);
    ov_Rb_free(copy);
}

TEST(ResultBuffers, BinaryChunksStayChunks) {
    char bytes[] = {1, 2, char(0xff)};
    ads_binary chunk = {3, bytes};
    resbuf* xdata =
        acutBuildList(-3, _T(""), 1001, _T("OTHERAPP"), 1004, &chunk, 1000, _T("after"), 0);
    ASSERT_NE(xdata, nullptr);
    resbuf* chunkNode = ov_Rb_entitem(xdata, 1004);
    // A chunk is neither a text nor a number: it reads as "" and as 0.
    EXPECT_EQ(ov_Rb_typeString(chunkNode), 0);
    EXPECT_STREQ(narrow(ov_Rb_getString(chunkNode)).c_str(), "");
    EXPECT_EQ(ov_Rb_getInt(chunkNode), 0);

    resbuf* copy = ov_Rb_sublst(xdata, 2, 1);
    ASSERT_NE(copy, nullptr);
    // The copied chunk has its own bytes, yet it compares equal by content.
    EXPECT_NE(copy->resval.rbinary.buf, chunkNode->resval.rbinary.buf);
    EXPECT_EQ(ov_Rb_cmp(copy, chunkNode), 0);
    copy->resval.rbinary.buf[2] = 0;
    // With its last byte set to 0 instead of 0xff, the copy sorts below the original and compares
    // as −1.
    EXPECT_EQ(ov_Rb_cmp(copy, chunkNode), -1);
    resbuf* made = ov_Rb_create(1004, &chunk);
    EXPECT_EQ(ov_Rb_cmp(made, chunkNode), 0);
    // A chunk is also searched by content, so the caller's chunk finds the stored node.
    EXPECT_EQ(ov_Rb_search(xdata, 1004, &chunk), chunkNode);
    ov_Rb_free(made);
    ov_Rb_free(copy);

    EXPECT_EQ(narrow(ov_Rb_printBuffer(chunkNode, 0)),
              "Xbinary(1004)         <Binary chunk: 3 bytes> 0102FF");
    cadtest::printed().clear();
    // The printer is redirected to the test's capture and reset to null afterwards. Each buffer
    // becomes one line, and the -3 marker prints as 0.
    ovrx_setPrinter(cadtest::capture);
    ov_Rb_printList(xdata);
    ovrx_setPrinter(nullptr);
    EXPECT_EQ(cadtest::printed(), "Xdata marker(-3)      0\n"
                                  "Xapp(1001)            OTHERAPP\n"
                                  "Xbinary(1004)         <Binary chunk: 3 bytes> 0102FF\n"
                                  "Xstring(1000)         after\n");
    ov_Rb_free(xdata);
}

TEST(ResultBuffers, ValuesAsTextAndNumbers) {
    ads_point p = {1, 2.5, -3};
    resbuf* chain = acutBuildList(RT3DPOINT, p, RTPOINT, p, RTREAL, -2.9, RTLONG, 70000, RTSHORT,
                                  -4, RTSTR, _T("12ab"), RTENAME, p, RTT, 0);
    const struct {
        const char* text;
        int integer;
        double real;
    } expected[] = {
        {"1.000000 2.500000 -3.000000", 0, 0.0},
        {"1.000000 2.500000", 0, 0.0},
        {"-2.900000", -2, -2.9},
        {"70000", 70000, 70000.0},
        {"-4", -4, -4.0},
        {"12ab", 12, 12.0},
        {"", 0, 0.0},
        {"", 0, 0.0},
    };
    const resbuf* node = chain;
    for (const auto& e : expected) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(narrow(ov_Rb_getString(node)), e.text) << node->restype;
        EXPECT_EQ(ov_Rb_getInt(node), e.integer) << node->restype;
        EXPECT_DOUBLE_EQ(ov_Rb_getDouble(node), e.real) << node->restype;
        node = node->rbnext;
    }
    // ov_Rb_toString finds the first node with the given code and answers its text. With no 1000
    // node present, it answers null.
    EXPECT_EQ(narrow(ov_Rb_toString(chain, RTSTR)), "12ab");
    EXPECT_EQ(ov_Rb_toString(chain, 1000), nullptr);

    double xyz[3];
    ASSERT_EQ(ov_Rb_getPoint(chain, RT3DPOINT, xyz), 1);
    EXPECT_DOUBLE_EQ(xyz[1], 2.5);
    resbuf* numbers = acutBuildList(RTREAL, 4.0, RTSHORT, 5, 0);
    // A chain of plain numbers also yields a point: 4.0 and 5 fill x and y, and z is left at 0.
    ASSERT_EQ(ov_Rb_getPoint(numbers, 10, xyz), 1);
    EXPECT_DOUBLE_EQ(xyz[0], 4.0);
    EXPECT_DOUBLE_EQ(xyz[1], 5.0);
    EXPECT_DOUBLE_EQ(xyz[2], 0.0);
    ov_Rb_free(numbers);
    ov_Rb_free(chain);
}

TEST(ResultBuffers, ComparingAndSorting) {
    ads_point p = {0, 0, 0}, q = {1, 0, 0}, r = {0.0005, 0, 0};
    resbuf* a = acutBuildList(RTREAL, 1.0, 0);
    resbuf* b = acutBuildList(RTREAL, 1.0009, 0);
    resbuf* c = acutBuildList(RTREAL, 1.5, 0);
    resbuf* pa = acutBuildList(RT3DPOINT, p, 0);
    resbuf* pb = acutBuildList(RT3DPOINT, q, 0);
    resbuf* pc = acutBuildList(RT3DPOINT, r, 0);
    resbuf* s = acutBuildList(RTSHORT, 0, 0);
    // Reals compare within a tolerance: 1.0 and 1.0009 are equal, while 1.5 is larger.
    EXPECT_EQ(ov_Rb_cmp(a, b), 0);
    EXPECT_EQ(ov_Rb_cmp(a, c), -1);
    EXPECT_EQ(ov_Rb_cmp(c, a), 1);
    // Unequal points are not ordered: either way round the answer is 1. A 0.0005 offset counts as
    // equal.
    EXPECT_EQ(ov_Rb_cmp(pa, pb), 1);
    EXPECT_EQ(ov_Rb_cmp(pb, pa), 1);
    EXPECT_EQ(ov_Rb_cmp(pa, pc), 0);
    // A null side gives −2.
    EXPECT_EQ(ov_Rb_cmp(a, s), -1); // the lower code, whatever the values
    EXPECT_EQ(ov_Rb_cmp(a, nullptr), -2);
    for (resbuf* x : {a, b, c, pa, pb, pc, s})
        ov_Rb_free(x);

    resbuf* chain = acutBuildList(RTSTR, _T("b"), RTSHORT, 3, RTSTR, _T("a"), RTSHORT, 1, RTSTR,
                                  _T("B"), RTREAL, 2.0, RTREAL, 2.0005, 0);
    // Equal reals keep their order: the 2.0005 node stays behind the 2.0 node.
    resbuf* second = chain->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext;
    ov_Rb_sort(&chain);
    EXPECT_EQ(cadtest::lispText(chain), "2.0 2.0005 1 3 \"B\" \"a\" \"b\"");
    EXPECT_EQ(chain->rbnext, second);
    const short two = 2;
    // ov_Rb_insSorted puts the new short 2 between the 1 and the 3 rather than appending it.
    ov_Rb_insSorted(&chain, RTSHORT, &two);
    EXPECT_EQ(cadtest::lispText(chain), "2.0 2.0005 1 2 3 \"B\" \"a\" \"b\"");
    ov_Rb_free(chain);
}

TEST(ResultBuffers, CopyingTheLispValueUnderTheCursor) {
    ads_point p = {1, 2, 3};
    resbuf* chain = acutBuildList(RTLB, RTSTR, _T("x"), RTLB, RTSHORT, 1, RTSHORT, 2, RTDOTE, RTLB,
                                  RTLE, RTLE, RTPOINT, p, RT3DPOINT, p, RTT, 0);
    resbuf* cursor = chain;
    resbuf* list = ov_Rb_fromRb(&cursor);
    // Only the outermost brackets of the list under the cursor are dropped. The nested dotted
    // pair, with its RTDOTE, and the inner empty list are copied whole.
    EXPECT_EQ(codes(list), "5005 5016 5003 5003 5018 5016 5017");
    EXPECT_EQ(narrow(list->resval.rstring), "x");
    // After a copy the cursor rests on the value that follows, here the 2D point.
    EXPECT_EQ(cursor->restype, RTPOINT);
    resbuf* two = ov_Rb_fromRb(&cursor);
    EXPECT_EQ(cadtest::lispText(two), "1.0 2.0");
    resbuf* three = ov_Rb_fromRb(&cursor);
    EXPECT_EQ(cadtest::lispText(three), "1.0 2.0 3.0");
    // T has nothing to copy, so an empty chain is answered. Reading it also moves the cursor to
    // the end of the chain.
    EXPECT_EQ(ov_Rb_fromRb(&cursor), nullptr); // T: an empty chain
    EXPECT_EQ(cursor, nullptr);
    for (resbuf* x : {list, two, three, chain})
        ov_Rb_free(x);
}

TEST(ResultBuffers, PrintedLines) {
    ads_point p = {1, 2, 3};
    ads_name name = {0x2a, 0};
    resbuf* chain =
        acutBuildList(RTREAL, 2.5, 70, 4, 10, p, 1071, 70000, RTENAME, name, RTPICKS, name, 1002,
                      _T("{"), 8, _T("0"), RTLB, RTDOTE, RTNIL, RTT, RTVOID, 0);
    // Each line is a fixed-width label followed by the value. An entity or selection-set name
    // prints its first word in hex, so 0x2a shows as 2a.
    const char* lines[] = {
        "RTREAL                2.500000",
        "Flag(70)              4",
        "Point(10)             1.000000,2.000000,3.000000",
        "Xlong(1071)           70000",
        "RTENAME               <Entity Name:       2a>",
        "RTPICKS               <Selection Set:       2a>",
        "Xcontrol(1002)        {",
        "Layer(8)              0",
        "(",
        ") dotted pair",
        "NIL symbol",
        "T symbol",
        "Void symbol",
    };
    const resbuf* node = chain;
    for (const char* line : lines) {
        EXPECT_EQ(narrow(ov_Rb_printBuffer(node, 0)), line);
        // A second argument of 1 adds a trailing newline to the same text.
        EXPECT_EQ(narrow(ov_Rb_printBuffer(node, 1)), std::string(line) + "\n");
        node = node->rbnext;
    }
    resbuf* odd = ov_ResBuf_new(3000);
    EXPECT_EQ(narrow(ov_Rb_printBuffer(odd, 0)), "3000  Unknown Type.");
    ov_ResBuf_release(odd);

    // The diagnostics copy is written only when level and mask allow it.
    testing::internal::CaptureStdout();
    // Only the call at level 1 whose mask includes the set MSG condition writes. The level-2 call
    // and the CAD-only call stay silent, so RTREAL appears exactly once in the log.
    ov_Diag_setLevel(1);
    ov_Diag_setCondition(OV_DIAG_MSG);
    ov_Rb_printListDiag(chain, 2, OV_DIAG_MSG);
    ov_Rb_printListDiag(chain, 1, OV_DIAG_CAD);
    ov_Rb_printListDiag(chain, 1, OV_DIAG_MSG | OV_DIAG_CAD);
    ov_Diag_disable();
    std::string log = testing::internal::GetCapturedStdout();
    // The diagnostic copy names its source file, which is checked here.
    EXPECT_NE(log.find("rb_print.cpp"), std::string::npos);
    EXPECT_NE(log.find("RTREAL                2.500000"), std::string::npos);
    EXPECT_EQ(log.find("RTREAL"), log.rfind("RTREAL")); // one copy only
    ov_Rb_free(chain);
}
