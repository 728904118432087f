/* Tests of the point and vector lists: copies of the caller's triples, positions, the static
 * current copies, nearest element and search, and the out-of-memory paths. */
#include <gtest/gtest.h>

#include <vector>

#include "alloc_fault.h"
#include "ov_pointlist.h"
#include "triple_expect.h"

namespace {

/* The x coordinates of the triples in order. */
std::vector<double> xs(ov_PointList* list) {
    // Walks from first along next and reads each element as a triple. It never touches the current
    // position, so checks don't disturb the list under test.
    std::vector<double> out;
    for (ov_LnkNode* node = list->first; node; node = node->next)
        out.push_back(static_cast<double*>(node->element)[0]);
    return out;
}

// -1 marks "no current element". Every x these tests make current is zero or above.
double currentX(ov_PointList* list) {
    const double* current = ov_PointList_getCurr(list);
    return current ? current[0] : -1;
}

// Points on the x axis whose x equals their index, so xs shows which points were stored.
const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {3, 0, 0};

} // namespace

TEST(PointList, CreationCopiesTheTriplesInOrder) {
    double mine[3] = {7, 8, 9};
    // The argument list ends with nullptr, and the first element becomes current.
    ov_PointList* list = ov_PointList_create(mine, p1, nullptr);
    ASSERT_NE(list, nullptr);
    mine[0] = -1; /* the list holds copies */
    EXPECT_EQ(xs(list), (std::vector<double>{7, 1}));
    EXPECT_EQ(currentX(list), 7);
    EXPECT_EQ(ov_PointList_length(list), 2);
    ov_PointList_destroy(list);

    ov_VectorList* vectors = ov_VectorList_create(nullptr);
    ASSERT_NE(vectors, nullptr);
    EXPECT_EQ(ov_VectorList_length(vectors), 0);
    EXPECT_EQ(ov_VectorList_getCurrCopy(vectors), nullptr);
    ov_VectorList_destroy(vectors);
}

TEST(PointList, InsertionsFollowTheLinkedListRules) {
    ov_PointList* list = ov_PointList_create(p1, nullptr);
    // Trace: [1]; insStart gives [0,1]; insEnd gives [0,1,3]; insAfter the current 1 gives
    // [0,1,2,3]; insBefore gives [0,0,1,2,3]. The current element stays 1.
    ov_PointList_insStart(list, p0);
    ov_PointList_insEnd(list, p3);
    ov_PointList_insAfter(list, p2); /* after the current 1 */
    ov_PointList_insBefore(list, p0);
    EXPECT_EQ(xs(list), (std::vector<double>{0, 0, 1, 2, 3}));
    EXPECT_EQ(currentX(list), 1);
    // Positions are zero-based: p3 goes in before the element that was second.
    EXPECT_EQ(ov_PointList_insNth(list, 1, p3), 1);
    EXPECT_EQ(xs(list), (std::vector<double>{0, 3, 0, 1, 2, 3}));
    // A null triple or a null list is refused, so the length stays 6.
    EXPECT_EQ(ov_PointList_insNth(list, 1, nullptr), 0);
    ov_PointList_insEnd(nullptr, p1);
    ov_PointList_insEnd(list, nullptr);
    EXPECT_EQ(ov_PointList_length(list), 6);
    ov_PointList_destroy(list);
}

TEST(PointList, CurrentCopiesLiveInTheirOwnStaticBuffers) {
    ov_PointList* points = ov_PointList_create(p1, p2, nullptr);
    ov_VectorList* vectors = ov_VectorList_create(p3, nullptr);
    // Each list type returns its own buffer, and every call reuses it.
    double* point = ov_PointList_getCurrCopy(points);
    double* vector = ov_VectorList_getCurrCopy(vectors);
    ASSERT_NE(point, nullptr);
    ASSERT_NE(vector, nullptr);
    EXPECT_NE(point, ov_PointList_getCurr(points)); /* a copy, not the stored triple */
    EXPECT_EQ(ov_PointList_modCurr(points, p0), 1);
    EXPECT_EQ(point[0], 1); /* the copy keeps the old value */
    EXPECT_EQ(vector[0], 3);
    EXPECT_EQ(ov_PointList_getCurrCopy(points), point); /* the same buffer again */
    EXPECT_EQ(point[0], 0);
    // Two steps from the first of two elements go past the end, leaving no current copy.
    ov_PointList_next(points);
    ov_PointList_next(points);
    EXPECT_EQ(ov_PointList_getCurrCopy(points), nullptr);
    ov_PointList_destroy(points);
    ov_VectorList_destroy(vectors);
}

TEST(PointList, ChangingAndDeletingByPosition) {
    // The same list is used through both the ov_VectorList and ov_PointList calls.
    ov_VectorList* list = ov_VectorList_create(p0, p1, p2, p3, nullptr);
    // getNth is zero-based and also makes that element current.
    double* third = ov_VectorList_getNth(list, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third[0], 2);
    EXPECT_EQ(currentX(list), 2);
    EXPECT_EQ(ov_VectorList_getNth(list, 4), nullptr);
    const double changed[3] = {9, 9, 9};
    // modNth makes the changed element current.
    EXPECT_EQ(ov_VectorList_modNth(list, 1, changed), 1);
    EXPECT_EQ(currentX(list), 9);
    EXPECT_EQ(ov_PointList_modNth(list, 7, changed), 0);
    EXPECT_EQ(ov_VectorList_delNth(list, 0), 1);
    EXPECT_EQ(xs(list), (std::vector<double>{9, 2, 3}));
    ov_VectorList_end(list);
    // [9,2,3] at its end loses 3, and 2 becomes current.
    EXPECT_EQ(ov_VectorList_delCurr(list), 1); /* the last: the previous becomes current */
    EXPECT_EQ(currentX(list), 2);
    EXPECT_EQ(ov_VectorList_delAll(list), 1);
    EXPECT_EQ(ov_VectorList_length(list), 0);
    EXPECT_EQ(ov_VectorList_modCurr(list, changed), 0);
    ov_VectorList_destroy(list);
}

TEST(PointList, CopiesAreIndependent) {
    ov_PointList* list = ov_PointList_create(p0, p1, p2, nullptr);
    ov_PointList_getNth(list, 2);
    // The copy starts at its first element, while the source stays at position 2.
    ov_PointList* copy = ov_PointList_copy(list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(currentX(list), 2); /* the source keeps its position */
    EXPECT_EQ(currentX(copy), 0);
    ov_PointList_modCurr(copy, p3);
    EXPECT_EQ(xs(list), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(xs(copy), (std::vector<double>{3, 1, 2}));
    ov_PointList_destroy(copy);
    // A copy of null is an empty list, not null.
    copy = ov_VectorList_copy(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ov_VectorList_length(copy), 0);
    ov_VectorList_destroy(copy);
    ov_PointList_destroy(list);
}

TEST(PointList, ClosestElementTakesTheEarliestOnATie) {
    const double a[3] = {0, 2, 0}, b[3] = {5, 5, 5}, c[3] = {2, 0, 0}, d[3] = {-2, 0, 0};
    ov_PointList* list = ov_PointList_create(b, a, c, d, nullptr);
    double out[3] = {-9, -9, -9};
    // Distances from the origin: b is √75, while a, c and d are all 2. The tie goes to a, the
    // earliest, and the result 1 is its position.
    EXPECT_EQ(ov_PointList_getClosestPoint(out, p0, list), 1); /* a, c and d tie */
    expectTriple(out, a);
    EXPECT_EQ(currentX(list), 5); /* the position is kept */
    // From (3,0,0): b is √54, a √13, c 1 and d 5. So c wins, at position 2.
    EXPECT_EQ(ov_VectorList_getClosestVector(out, p3, list), 2);
    expectTriple(out, c);
    ov_PointList_delAll(list);
    out[0] = -9;
    // An empty or null list gives -1 and leaves out unchanged.
    EXPECT_EQ(ov_PointList_getClosestPoint(out, p0, list), -1);
    EXPECT_EQ(out[0], -9);
    EXPECT_EQ(ov_PointList_getClosestPoint(out, p0, nullptr), -1);
    ov_PointList_destroy(list);
}

TEST(PointList, SearchFindsTheLastEqualElement) {
    const double close[3] = {0.05, 0, 0};
    ov_PointList* list = ov_PointList_create(p1, p2, p3, p1, p0, nullptr);
    // p1 sits at positions 0 and 3, and the last match is returned.
    EXPECT_EQ(ov_PointList_search(list, p1, 1e-5), 3);
    EXPECT_TRUE(ov_PointList_eol(list)); /* no current element afterwards */
    EXPECT_EQ(ov_PointList_search(list, close, 1e-5), -1);
    // close is 0.05 from p0 and 0.95 from p1, so only the wider tolerance finds p0 at position 4.
    EXPECT_EQ(ov_PointList_search(list, close, 0.1), 4);
    EXPECT_EQ(ov_PointList_search(list, nullptr, 0.1), -1);
    ov_PointList_destroy(list);
}

TEST(PointList, OutOfMemoryLeavesListsWholeOrNothing) {
    // Fails each allocation in turn. Creation must then yield either a complete list or null.
    int failures = alloc_fault::failEachAllocation([] {
        ov_PointList* list = ov_PointList_create(p0, p1, p2, nullptr);
        if (list) {
            EXPECT_EQ(xs(list), (std::vector<double>{0, 1, 2}));
        }
        ov_PointList_destroy(list);
    });
    EXPECT_GT(failures, 3);

    ov_PointList* list = ov_PointList_create(p0, p1, nullptr);
    failures = alloc_fault::failEachAllocation([&] {
        ov_PointList* copy = ov_VectorList_copy(list);
        if (copy) {
            EXPECT_EQ(xs(copy), (std::vector<double>{0, 1}));
        }
        ov_PointList_destroy(copy);
    });
    EXPECT_GT(failures, 2);

    // failAllocation(0) stops the faults. A failed insert must leave the list as [0,1].
    for (int n = 1; n <= 2; n++) { /* the triple, then the node */
        alloc_fault::failAllocation(n);
        EXPECT_EQ(ov_PointList_insNth(list, 0, p3), 0);
        alloc_fault::failAllocation(n);
        ov_PointList_insEnd(list, p3);
        alloc_fault::failAllocation(0);
        EXPECT_EQ(xs(list), (std::vector<double>{0, 1})) << "allocation " << n;
    }
    ov_PointList_destroy(list);
}
