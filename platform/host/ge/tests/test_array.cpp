/* test_array.cpp - the growable array: appending, inserting, removing, finding, resizing. */
#include "AcGePoint3d.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AcArray, EditsKeepOrder) {
    AcArray<int> a;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.append(i * 10), i);
    // Traced: [0,10,20,30,40], then -1 inserted at the front, then 99 inserted at index 6 (the
    // current length, so at the end), then index 3 (the 20) removed. The chain works because each
    // edit returns the array.
    a.insertAt(0, -1).insertAt(6, 99).removeAt(3);
    const int expected[] = {-1, 0, 10, 30, 40, 99};
    ASSERT_EQ(a.length(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], expected[i]);
    int at = -7;
    EXPECT_TRUE(a.find(30, at));
    EXPECT_EQ(at, 3);
    // Searching from index 4 skips the 30 at index 3, and the failed find leaves `at` as it was.
    EXPECT_FALSE(a.find(30, at, 4));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(a.find(77), -1);
    EXPECT_TRUE(a.remove(99));
    EXPECT_FALSE(a.contains(99));
    a.reverse();
    EXPECT_EQ(a.first(), 40);
    EXPECT_EQ(a.last(), -1);
    // Growing the logical length here fills the new slot with 0.
    a.setLogicalLength(7);
    EXPECT_EQ(a[6], 0);
    a.setLogicalLength(0);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.asArrayPtr(), nullptr);
}

TEST(AcArray, GrowsAndAppendsArrays) {
    // Starts with no room and a growth step of 8, so the thousand appends force repeated regrowth.
    AcGePoint3dArray points(0, 8);
    for (int i = 0; i < 1000; ++i)
        points.append(AcGePoint3d(i, 0, 0));
    EXPECT_GE(points.physicalLength(), 1000);
    AcGePoint3dArray more;
    more.append(AcGePoint3d(1, 2, 3));
    points.append(more);
    EXPECT_EQ(points.length(), 1001);
    EXPECT_EQ(points.last(), AcGePoint3d(1, 2, 3));
    EXPECT_TRUE(points.contains(AcGePoint3d(500, 0, 0)));
}

TEST(AcArray, TakesItsOwnElementsWhileGrowing) {
    // Each call below grows a full array while its argument is one of the array's elements.
    AcArray<std::string> names(1, 1);
    names.append(std::string(40, 'a'));
    names.append(names[0]);
    names.insertAt(0, names[1]);
    // Appending the array to itself doubles three strings to six.
    names.append(names);
    ASSERT_EQ(names.length(), 6);
    for (int i = 0; i < names.length(); ++i)
        EXPECT_EQ(names[i], std::string(40, 'a'));
}

} // namespace
