/* test_rx_resbuf.cpp - result buffers: building lists of every value type, copies,
 * comparison and the group-code types. */
#include <gtest/gtest.h>

#include "rx_resbuf.h"

TEST(RxResbuf, BuildListTakesEveryValueType) {
    ads_point point = {1.0, 2.0, 3.0};
    ads_name name = {7, 9};
    char bytes[3] = {1, 0, 2};
    ads_binary chunk = {3, bytes};
    // Each type code is followed by its value. Group codes take the value their type gives: 1071
    // takes a long, 10 a point and 310 an ads_binary pointer. A null string still makes an RTSTR
    // item, and 0 ends the arguments.
    resbuf* list =
        acutBuildList(RTLB, RTSHORT, 70, RTLONG, 100000, RTREAL, 2.5, RTSTR, _T("text"), RT3DPOINT,
                      point, RTPOINT, point, RTENAME, name, RTDOTE, 1000, _T("xdata"), 1071, 123456,
                      10, point, 310, &chunk, RTSTR, nullptr, RTLE, 0);
    ASSERT_NE(list, nullptr);
    const resbuf* item = list;
    const int types[] = {RTLB,   RTSHORT, RTLONG, RTREAL, RTSTR, RT3DPOINT, RTPOINT, RTENAME,
                         RTDOTE, 1000,    1071,   10,     310,   RTSTR,     RTLE};
    for (int type : types) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->restype, type);
        item = item->rbnext;
    }
    EXPECT_EQ(item, nullptr);
    // Skips the RTLB head to read the first values back.
    item = list->rbnext;
    EXPECT_EQ(item->resval.rint, 70);
    EXPECT_EQ(item->rbnext->resval.rlong, 100000);
    EXPECT_EQ(item->rbnext->rbnext->resval.rreal, 2.5);
    EXPECT_STREQ(item->rbnext->rbnext->rbnext->resval.rstring, _T("text"));

    resbuf* copy = acutCopyRbList(list);
    EXPECT_TRUE(acutRbListsEqual(list, copy));
    // Changing a value in the copy makes the lists differ, so the copy has items of its own.
    copy->rbnext->resval.rint = 71;
    EXPECT_FALSE(acutRbListsEqual(list, copy));
    EXPECT_FALSE(acutRbListsEqual(list, copy->rbnext));
    EXPECT_TRUE(acutRbListsEqual(nullptr, nullptr));
    acutRelRb(copy);
    // Releasing answers RTNORM, for a null list too.
    EXPECT_EQ(acutRelRb(list), RTNORM);
    EXPECT_EQ(acutRelRb(nullptr), RTNORM);
}

TEST(RxResbuf, UnknownTypeGivesNoList) {
    // An unknown type code such as 4999 fails the whole call instead of giving the items before
    // it.
    EXPECT_EQ(acutBuildList(RTSTR, _T("a"), 4999, 1, 0), nullptr);
    // A lone 0 gives no list.
    EXPECT_EQ(acutBuildList(0), nullptr);
}

TEST(RxResbuf, GroupCodeTypes) {
    const struct {
        int code;
        int type;
    } cases[] = {
        {0, RTSTR},     {1, RTSTR},       {5, RTSTR},     {8, RTSTR},       {10, RT3DPOINT},
        {38, RTREAL},   {40, RTREAL},     {62, RTSHORT},  {90, RTLONG},     {100, RTSTR},
        {160, RTINT64}, {210, RT3DPOINT}, {280, RTSHORT}, {290, RTSHORT},   {310, RTBINARY},
        {330, RTENAME}, {-1, RTENAME},    {1001, RTSTR},  {1004, RTBINARY}, {1010, RT3DPOINT},
        {1040, RTREAL}, {1070, RTSHORT},  {1071, RTLONG}, {3000, RTNONE},   {-7, RTNONE}};
    // -1 is an entity name, while -7 and 3000 have no type.
    for (const auto& c : cases)
        EXPECT_EQ(acutGroupCodeType(c.code), c.type) << c.code;
}
