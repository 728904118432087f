/* test_rx_dictionary.cpp - runtime dictionaries: keys, replacement, removal, ordering,
 * case and iteration while removing. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rx_dictionary.h"

namespace {

// Counts the instances alive, so a test can tell whether the dictionary or the test deleted an
// object; the count is shared by every test in the file.
struct LiveCounted : AcRxObject {
    static int live;
    LiveCounted() { ++live; }
    ~LiveCounted() override { --live; }
};
int LiveCounted::live = 0;

// Collects the keys in the order that an iterator of the given type visits them; the iterator is
// the caller's to delete.
std::vector<std::basic_string<TCHAR>> keys(AcRxDictionary& dictionary, AcRx::DictIterType type) {
    std::vector<std::basic_string<TCHAR>> seen;
    AcRxDictionaryIterator* it = dictionary.newIterator(type);
    for (; !it->done(); it->next())
        seen.push_back(it->key());
    delete it;
    return seen;
}

} // namespace

TEST(RxDictionary, PutReplaceRemoveAndOwnership) {
    {
        // After the size: deletes its objects, sorted, and false as the last argument keeps keys
        // case-sensitive.
        AcRxDictionary dictionary(0, true, true, false);
        auto* first = new LiveCounted;
        EXPECT_EQ(dictionary.atPut(_T("b"), first), nullptr);
        auto* second = new LiveCounted;
        EXPECT_EQ(dictionary.atPut(_T("b"), second), first); // the replaced one is ours again
        delete first;
        EXPECT_EQ(dictionary.at(_T("b")), second);
        EXPECT_EQ(dictionary.at(_T("B")), nullptr); // case counts
        // An empty or null key is refused, so nothing is stored and null comes back, which keeps
        // the count below at 2.
        EXPECT_EQ(dictionary.atPut(_T(""), second), nullptr);
        EXPECT_EQ(dictionary.atPut(nullptr, second), nullptr);
        dictionary.atPut(_T("a"), new LiveCounted);
        EXPECT_EQ(dictionary.numEntries(), 2u);
        // The id follows the entry through resetKey, which fails when the new key is taken or the
        // old one is absent.
        Adesk::UInt32 id = dictionary.idAt(_T("a"));
        EXPECT_STREQ(dictionary.keyAt(id), _T("a"));
        EXPECT_TRUE(dictionary.resetKey(_T("a"), _T("c")));
        EXPECT_FALSE(dictionary.resetKey(_T("c"), _T("b"))); // taken
        EXPECT_FALSE(dictionary.resetKey(_T("zz"), _T("y")));
        EXPECT_EQ(dictionary.idAt(_T("c")), id);
        AcRxObject* removed = dictionary.remove(_T("c"));
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(dictionary.remove(_T("c")), nullptr);
        delete removed;
        EXPECT_EQ(LiveCounted::live, 1);
    }
    EXPECT_EQ(LiveCounted::live, 0); // deleted with the dictionary
}

TEST(RxDictionary, OrderAndCase) {
    // Does not delete its objects, is sorted and ignores case, so "APPLE" finds "Apple".
    AcRxDictionary sorted(0, false, true, true);
    AcRxObject* object = nullptr;
    for (const TCHAR* key : {_T("pear"), _T("Apple"), _T("banana")})
        sorted.atPut(key, object);
    EXPECT_TRUE(sorted.has(_T("APPLE")));
    EXPECT_EQ(keys(sorted, AcRx::kDictSorted),
              (std::vector<std::basic_string<TCHAR>>{_T("Apple"), _T("banana"), _T("pear")}));
    // Collated order here is the order of insertion.
    EXPECT_EQ(keys(sorted, AcRx::kDictCollated),
              (std::vector<std::basic_string<TCHAR>>{_T("pear"), _T("Apple"), _T("banana")}));
    AcRxDictionary unsorted(0, false, false, false);
    unsorted.atPut(_T("z"), object);
    unsorted.atPut(_T("a"), object);
    // Without sorting, kDictSorted still visits the keys in the order they were inserted.
    EXPECT_EQ(keys(unsorted, AcRx::kDictSorted),
              (std::vector<std::basic_string<TCHAR>>{_T("z"), _T("a")}));
}

TEST(RxDictionary, RemovingWhileWalkingVisitsEveryEntryOnce) {
    AcRxDictionary dictionary(0, true, true, false);
    for (const TCHAR* key : {_T("a"), _T("b"), _T("c"), _T("d")})
        dictionary.atPut(key, new LiveCounted);
    int visited = 0;
    AcRxDictionaryIterator* it = dictionary.newIterator();
    // The current entry is removed on each visit, and c is also removed during the first, yet next
    // still reaches d: a, b and d are visited and c never is.
    for (; !it->done(); it->next()) {
        ++visited;
        delete dictionary.remove(it->key());
        if (visited == 1)
            delete dictionary.remove(_T("c")); // a later entry goes too
    }
    delete it;
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(dictionary.numEntries(), 0u);
    EXPECT_EQ(LiveCounted::live, 0);

    // An iterator that outlives its dictionary is simply done.
    auto* gone = new AcRxDictionary;
    gone->atPut(_T("x"), nullptr);
    it = gone->newIterator();
    delete gone;
    EXPECT_TRUE(it->done());
    EXPECT_FALSE(it->next());
    EXPECT_EQ(it->key(), nullptr);
    delete it;
}
