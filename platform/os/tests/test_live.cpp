/* Tests of the registry of live objects. */
#include <gtest/gtest.h>

#include "os_live.h"

namespace live = ov::os::live;

TEST(LiveTest, KeysLeadBackToLiveObjectsOfTheirKindOnly) {
    int first = 1, second = 2;
    live::Key a = live::add(&first, "drawing");
    live::Key b = live::add(&second, "drawing");
    ASSERT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(live::add(&first, "drawing"), a); /* added twice: the same key */
    EXPECT_EQ(live::keyOf(&first), a);
    EXPECT_EQ(live::find(a, "drawing"), &first);
    EXPECT_EQ(live::find(b, std::string("draw").append("ing").c_str()), &second);
    EXPECT_EQ(live::find(a, "group"), nullptr); /* another kind */

    /* a removed object's key is stale for good, also after its address is used again */
    live::remove(&first);
    EXPECT_EQ(live::find(a, "drawing"), nullptr);
    EXPECT_EQ(live::keyOf(&first), 0);
    live::Key again = live::add(&first, "drawing");
    EXPECT_NE(again, a);
    EXPECT_EQ(live::find(a, "drawing"), nullptr);
    live::remove(&first);
    live::remove(&second);
}

TEST(LiveTest, ForgedAndNullValuesAreRefused) {
    int object = 0;
    EXPECT_EQ(live::add(nullptr, "drawing"), 0);
    EXPECT_EQ(live::add(&object, nullptr), 0);
    EXPECT_EQ(live::find(0, "drawing"), nullptr);
    EXPECT_EQ(live::find(reinterpret_cast<live::Key>(&object), "drawing"), nullptr);
    EXPECT_EQ(live::find(12345, "drawing"), nullptr);
    live::remove(&object); /* never added: nothing happens */
}
