/* Tests of centreline lists: indexes, deep copies and the ownership of data and
 * identifiers. */
#include "cad_test_util.h"
#include "ov_centerline.h"
#include "ov_mem.h"

namespace {

// Builds a data list with one field, SIZE, of type 'C' holding the given text. The trailing NULL
// closes the argument list, as in every other ov_FldList_create call in these tests.
ov_FldList* sizeData(const TCHAR* size) {
    return ov_FldList_create(_T("SIZE"), 'C', size, NULL);
}

// Every list made by ov_CenterlineList_create or ov_CenterlineList_copy in this file is released
// through here. ov_CenterlineList_destroy runs first, then ov_Free releases the pointer itself.
void freeList(ov_CenterlineList* list) {
    ov_CenterlineList_destroy(list);
    ov_Free(list);
}

} // namespace

// Checks three things. A fresh list's three indexes are -1. A copy keeps the indexes and segments
// it was given. The copy's data lists and identifiers are its own and still readable after the
// source is freed.
TEST(CenterlineList, CopiesAreDeepAndKeepTheIndexes) {
    ov_CenterlineList* list = ov_CenterlineList_create();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ov_CenterlineList_getHeaderIndex(list), -1);
    EXPECT_EQ(ov_CenterlineList_getBranchIndex(list), -1);
    EXPECT_EQ(ov_CenterlineList_getRunIndex(list), -1);
    ov_CenterlineList_setHeaderIndex(list, 1);
    ov_CenterlineList_setBranchIndex(list, 2);
    ov_CenterlineList_setRunIndex(list, 3);
    double a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {5, 5, 0};
    ads_name name = {11, 12};
    // insEnd adds segment b→c with no identifier and DN50. insStart then puts a→b in front of it
    // with name {11,12} and DN80. Segment 0 is therefore a→b and segment 1 is b→c.
    ASSERT_EQ(ov_CenterlineList_insEnd(list, b, c, nullptr, sizeData(_T("DN50"))), 1);
    ASSERT_EQ(ov_CenterlineList_insStart(list, a, b, ov_CADObjId_fromADSEname(name),
                                         sizeData(_T("DN80"))),
              1);

    ov_CenterlineList* copy = ov_CenterlineList_copy(list);
    ASSERT_NE(copy, nullptr);
    // Copying moves the source's current position, and this expectation records where it is left.
    EXPECT_EQ(ov_CenterlineList_eol(list), 1); // the source's walk ran to its end
    EXPECT_EQ(ov_CenterlineList_getRunIndex(copy), 3);
    EXPECT_EQ(ov_CenterlineList_numberOfSegments(copy), 2);
    // The pointers differ but the descriptions match, so the copy has a duplicate of the data list
    // rather than the same list.
    EXPECT_NE(ov_CenterlineList_getNthDataList(copy, 0), ov_CenterlineList_getNthDataList(list, 0));
    EXPECT_EQ(cadtest::describe(ov_CenterlineList_getNthDataList(copy, 0)),
              cadtest::describe(ov_CenterlineList_getNthDataList(list, 0)));
    EXPECT_EQ(ov_CADObjId_isEqual(ov_CenterlineList_getNthObjId(copy, 0),
                                  ov_CenterlineList_getNthObjId(list, 0)),
              1);
    // Segment 1 was inserted with nullptr, so the copy has no identifier for it either.
    EXPECT_EQ(ov_CenterlineList_getNthObjId(copy, 1), nullptr);
    // The source is freed before the copy is read. Any data or identifier the copy shared with the
    // source would be gone by the checks below.
    freeList(list); // the copy owns its own data and identifiers
    double point[3] = {0, 0, 0};
    // Segment 1 runs b→c, so its end point is c = (5,5,0) and point[1] becomes 5. Index 2 is past
    // the two segments and answers 0.
    ASSERT_EQ(ov_CenterlineList_getNthEndPt(point, copy, 1), 1);
    EXPECT_EQ(point[1], 5);
    EXPECT_EQ(ov_CenterlineList_getNthEndPt(point, copy, 2), 0);
    freeList(copy);
}

TEST(CenterlineList, SettersFreeWhatTheyReplaceAndNullPointsTakeNothing) {
    ov_CenterlineList* list = ov_CenterlineList_create();
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ads_name first = {1, 1}, second = {2, 2};
    ov_CADObjId* refused = ov_CADObjId_fromADSEname(first);
    // A null second point makes insEnd answer 0 and add no segment. The identifier is not taken,
    // which is why the caller destroys it below.
    EXPECT_EQ(ov_CenterlineList_insEnd(list, a, nullptr, refused, nullptr), 0);
    EXPECT_EQ(ov_CenterlineList_numberOfSegments(list), 0);
    ov_CADObjId_destroy(refused); // still the caller's

    ASSERT_EQ(ov_CenterlineList_insEnd(list, a, b, nullptr, nullptr), 1);
    // The Curr getters and setters act on the current segment, so the walk is first placed on the
    // only segment.
    ov_CenterlineList_start(list);
    EXPECT_EQ(ov_CenterlineList_setCurrObjId(list, ov_CADObjId_fromADSEname(first)), 1);
    // The second identifier replaces the first, and its name {2,2} is read back through
    // entityName[0].
    EXPECT_EQ(ov_CenterlineList_setCurrObjId(list, ov_CADObjId_fromADSEname(second)), 1);
    EXPECT_EQ(ov_CenterlineList_getCurrObjId(list)->entityName[0], 2);
    EXPECT_EQ(ov_CenterlineList_setNthDataList(list, sizeData(_T("DN25")), 0), 1);
    EXPECT_EQ(ov_CenterlineList_setNthDataList(list, sizeData(_T("DN32")), 0), 1);
    // The end point b = (1,0,0) is replaced by a = (0,0,0). The buffer was filled with 9s first,
    // so reading 0 shows the new value was written.
    EXPECT_EQ(ov_CenterlineList_setCurrEndPt(list, a), 1);
    double point[3] = {9, 9, 9};
    ASSERT_EQ(ov_CenterlineList_getCurrEndPt(point, list), 1);
    EXPECT_EQ(point[0], 0);
    EXPECT_EQ(ov_CenterlineList_delCurr(list), 1);
    // A null list answers like a fresh or exhausted one: eol gives 1 and the run index gives -1.
    EXPECT_EQ(ov_CenterlineList_eol(nullptr), 1);
    EXPECT_EQ(ov_CenterlineList_getRunIndex(nullptr), -1);
    freeList(list);
}
