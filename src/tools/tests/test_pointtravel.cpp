/* Tests of the point-travel lists: the records, the lists that own them and the ring of 50
 * registered lists. */
#include <gtest/gtest.h>

#include <string>

#include "alloc_fault.h"
#include "ov_pointtravel.h"
#include "triple_expect.h"

typedef std::basic_string<TCHAR> tstring;

TEST(PointTravel, RecordsCopyPointLabelAndValue) {
    double point[3] = {1, 2, 3};
    ov_PointTravelNode* node = ov_PointTravelNode_create(point, _T("nozzle N1"), nullptr, 42);
    ASSERT_NE(node, nullptr);
    point[0] = 0;
    expectTriple(node->point, 1, 2, 3);
    EXPECT_STREQ(node->label, _T("nozzle N1"));
    EXPECT_EQ(node->value, 42u);
    ov_PointTravelNode_destroy(node);

    tstring longLabel(OV_POINTTRAVEL_LABEL_SIZE + 20, _T('x'));
    node = ov_PointTravelNode_create(point, longLabel.c_str(), nullptr, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(tstring(node->label), longLabel.substr(0, OV_POINTTRAVEL_LABEL_SIZE - 1));
    ov_PointTravelNode_destroy(node);

    node = ov_PointTravelNode_create(point, nullptr, nullptr, 1);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->label, _T(""));
    ov_PointTravelNode_destroy(node);

    EXPECT_EQ(ov_PointTravelNode_create(nullptr, _T("a"), nullptr, 0), nullptr);
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_PointTravelNode_create(point, _T("a"), nullptr, 0), nullptr);
    alloc_fault::failAllocation(0);
}

TEST(PointTravel, ListsOwnTheirRecords) {
    const double a[3] = {1, 0, 0}, b[3] = {2, 0, 0};
    ov_PointTravelList* list = ov_PointTravelList_create();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ov_PointTravelList_eol(list));
    EXPECT_EQ(ov_PointTravelList_insEnd(list, ov_PointTravelNode_create(a, _T("A"), nullptr, 1)),
              1);
    EXPECT_EQ(ov_PointTravelList_insEnd(list, ov_PointTravelNode_create(b, _T("B"), nullptr, 2)),
              1);
    tstring labels;
    for (ov_PointTravelList_start(list); !ov_PointTravelList_eol(list);
         ov_PointTravelList_next(list))
        labels += ov_PointTravelList_getCurr(list)->label;
    EXPECT_EQ(labels, _T("AB"));
    ov_PointTravelList_destroy(list); /* the sanitizer build reports records left behind */
    ov_PointTravelList_destroy(nullptr);
}

TEST(PointTravel, TheRingKeepsAndOwnsTheLastFiftyLists) {
    ov_PointTravelList* lists[51];
    for (int i = 0; i < 51; i++)
        lists[i] = ov_PointTravelList_create();
    EXPECT_EQ(ov_PointTravelList_get(0), nullptr); /* nothing registered yet */
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(ov_PointTravelList_add(lists[i]), i);
    EXPECT_EQ(ov_PointTravelList_get(0), lists[0]);
    EXPECT_EQ(ov_PointTravelList_get(49), lists[49]);
    /* takes the first slot and destroys its list (the sanitizer build's leak check judges) */
    EXPECT_EQ(ov_PointTravelList_add(lists[50]), 50);
    EXPECT_EQ(ov_PointTravelList_get(0), nullptr);
    EXPECT_EQ(ov_PointTravelList_get(50), lists[50]);
    EXPECT_EQ(ov_PointTravelList_get(1), lists[1]);
    EXPECT_EQ(ov_PointTravelList_get(51), nullptr);
    EXPECT_EQ(ov_PointTravelList_get(-1), nullptr);

    /* a registered list its module destroys leaves the ring: its slot is empty */
    ov_PointTravelList_destroy(lists[1]);
    EXPECT_EQ(ov_PointTravelList_get(1), nullptr);
    /* a list registered twice lives on while one slot still holds it */
    EXPECT_EQ(ov_PointTravelList_add(lists[2]), 51);
    EXPECT_EQ(ov_PointTravelList_add(ov_PointTravelList_create()), 52); /* takes id 2's slot */
    EXPECT_EQ(ov_PointTravelList_get(2), nullptr);
    ASSERT_EQ(ov_PointTravelList_get(51), lists[2]);
    EXPECT_TRUE(ov_PointTravelList_eol(ov_PointTravelList_get(51))); /* not released */
    /* the lists still registered go with the library */
}
