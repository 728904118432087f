/* Tests of the linked list: the current-position rules, sorting, the allocation-failure
 * paths and the exported aliases. */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string>
#include <vector>

#include "ov_diag.h"
#include "ov_lnklist.h"
#include "ov_mem.h"

// These names are declared by hand with an ov_LnkList* parameter; the typed-list test calls them
// on a plain linked list.
extern "C" int ov_StrList_start(ov_LnkList*);
extern "C" int ov_DbFldList_length(ov_LnkList*);
extern "C" void ov_Ray_destroy(void*);

namespace {

/* Elements are small integers stored as pointers; 0 is the NULL element. */
void* E(intptr_t n) {
    // Turns a small integer into an element pointer; V turns it back.
    return reinterpret_cast<void*>(n);
}
intptr_t V(void* p) {
    return reinterpret_cast<intptr_t>(p);
}

// Compares the element pointers as integers, answering -1, 0 or 1.
int compareInts(const void* a, const void* b) {
    intptr_t x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

/* The elements in order, and the current element in brackets, e.g. "a [b] c". */
std::string show(ov_LnkList* list) {
    // Walks the chain from first through next and writes E(1) as 'a', E(2) as 'b' and so on, so
    // E(6) shows as 'f' and a null element as '0'.
    std::string out;
    for (ov_LnkNode* n = list->first; n; n = n->next) {
        if (!out.empty())
            out += ' ';
        char c = n->element ? static_cast<char>('a' + V(n->element) - 1) : '0';
        out += n == list->current ? std::string("[") + c + "]" : std::string(1, c);
    }
    return out;
}

/* Checks the invariants of the header against the chain. */
void checkInvariants(ov_LnkList* list) {
    // Every prev link must point to the node before, last must be the final node and count the
    // number of nodes. current must be null or one of the nodes.
    unsigned count = 0;
    ov_LnkNode* prev = nullptr;
    bool currentFound = list->current == nullptr;
    for (ov_LnkNode* n = list->first; n; n = n->next) {
        EXPECT_EQ(n->prev, prev);
        currentFound = currentFound || n == list->current;
        prev = n;
        count++;
    }
    EXPECT_EQ(list->last, prev);
    EXPECT_EQ(list->count, count);
    EXPECT_TRUE(currentFound);
}

// A fresh list "a b c d e"; creation makes the first node current.
ov_LnkList* abcde() {
    return ov_LnkList_create(E(1), E(2), E(3), E(4), E(5), nullptr);
}

int destroyed;
// Element destructor that only counts its calls, so a test can check how many elements were
// released.
void countDestroy(void*) {
    destroyed++;
}

/* Allocation hooks that fail the n-th allocation from now (counting from 1). */
int failAt;
// failAt counts down on each allocation, and the call that takes it from 1 to 0 fails. With failAt
// = 2 the first allocation succeeds and the second gets null, and at 0 nothing fails.
void* failingMalloc(size_t size) {
    if (failAt > 0 && --failAt == 0)
        return nullptr;
    return malloc(size);
}

} // namespace

TEST(LnkList, CreateStopsAtTheFirstNull) {
    ov_LnkList* list = ov_LnkList_create(E(1), E(2), E(3), nullptr);
    EXPECT_EQ(show(list), "[a] b c");
    ov_LnkList_destroy(list, nullptr);
    // Creation stops at the first null argument, so E(2) after it is never added.
    list = ov_LnkList_create(E(1), nullptr, E(2), nullptr);
    EXPECT_EQ(show(list), "[a]");
    ov_LnkList_destroy(list, nullptr);
    list = ov_LnkList_create(nullptr);
    EXPECT_EQ(ov_LnkList_length(list), 0);
    EXPECT_TRUE(ov_LnkList_eol(list));
    // On an empty list current and last are both null, so eol and isLast both hold.
    EXPECT_TRUE(ov_LnkList_isLast(list)); /* empty: current == last == NULL */
    ov_LnkList_destroy(list, nullptr);
}

TEST(LnkList, NullListFailsEverywhere) {
    EXPECT_EQ(ov_LnkList_start(nullptr), 0);
    EXPECT_EQ(ov_LnkList_length(nullptr), 0);
    EXPECT_EQ(ov_LnkList_eol(nullptr), 1);
    EXPECT_EQ(ov_LnkList_isLast(nullptr), 0);
    EXPECT_EQ(ov_LnkList_getCurr(nullptr), nullptr);
    EXPECT_EQ(ov_LnkList_insEnd(nullptr, E(1)), 0);
    EXPECT_EQ(ov_LnkList_setPos(nullptr, 0), 0);
    EXPECT_EQ(ov_LnkList_getPos(nullptr), -1);
    EXPECT_EQ(ov_LnkList_delCurr(nullptr, nullptr), 0);
    EXPECT_EQ(ov_LnkList_move(nullptr, 0, 1), 0);
    EXPECT_EQ(ov_LnkList_destroy(nullptr, nullptr), 0);
    ov_LnkList_sort(nullptr, compareInts);
    ov_LnkList_qSort(nullptr, compareInts);
}

TEST(LnkList, InsStartIntoEmptyListHasNoCurrentUntilStart) {
    ov_LnkList* list = ov_LnkList_create(nullptr);
    // Inserting into an empty list sets no current node; only start makes the new node current.
    ASSERT_EQ(ov_LnkList_insStart(list, E(1)), 1);
    EXPECT_TRUE(ov_LnkList_eol(list));
    EXPECT_EQ(ov_LnkList_start(list), 1);
    EXPECT_EQ(V(ov_LnkList_getCurr(list)), 1);
    ov_LnkList_destroy(list, nullptr);
}

/* Each case starts from "a b c d e", runs one step and compares the picture. */
TEST(LnkList, OperationsFollowTheCurrentPositionRules) {
    // step runs one operation on a fresh "a b c d e" and answers its result, which must equal
    // result. picture is the expected list afterwards, with the current node in brackets.
    struct Case {
        const char* name;
        int (*step)(ov_LnkList*);
        int result;
        const char* picture;
    } cases[] = {
        {"insBefore after walking off the end",
         [](ov_LnkList* l) {
             // Skipping 10 walks past the end and leaves no current node; insBefore then puts the
             // element at the front and makes a current.
             ov_LnkList_skip(l, 10);
             return ov_LnkList_insBefore(l, E(6));
         },
         1, "f [a] b c d e"},
        {"insAfter after walking off the end",
         [](ov_LnkList* l) {
             // With no current node, insAfter appends at the end and e becomes current.
             ov_LnkList_skip(l, 10);
             return ov_LnkList_insAfter(l, E(6));
         },
         1, "a b c d [e] f"},
        {"insNth inside", [](ov_LnkList* l) { return ov_LnkList_insNth(l, 2, E(6)); }, 1,
         "a b f [c] d e"},
        {"insNth past the end", [](ov_LnkList* l) { return ov_LnkList_insNth(l, 9, E(6)); }, 1,
         "a b c d [e] f"},
        {"insNth negative inserts after current",
         [](ov_LnkList* l) {
             ov_LnkList_setPos(l, 1);
             // A negative index inserts after the current node b, and b stays current.
             return ov_LnkList_insNth(l, -1, E(6));
         },
         1, "a [b] f c d e"},
        {"delete the last node",
         [](ov_LnkList* l) {
             ov_LnkList_end(l);
             // Deleting the last node moves current back to d, since there is no next node.
             return ov_LnkList_delCurr(l, nullptr);
         },
         1, "a b c [d]"},
        {"delNth makes the next node current",
         [](ov_LnkList* l) { return ov_LnkList_delNth(l, 1, nullptr); }, 1, "a [c] d e"},
        {"delNth past the end", [](ov_LnkList* l) { return ov_LnkList_delNth(l, 5, nullptr); }, 0,
         "a b c d e"},
        {"modNth", [](ov_LnkList* l) { return ov_LnkList_modNth(l, 4, E(6), nullptr); }, 1,
         "a b c d [f]"},
        {"getNth(-1) keeps current",
         [](ov_LnkList* l) {
             // A negative index answers null, and c stays current.
             ov_LnkList_setPos(l, 2);
             return static_cast<int>(V(ov_LnkList_getNth(l, -1)));
         },
         0, "a b [c] d e"},
        {"getNth(count) leaves none",
         [](ov_LnkList* l) { return static_cast<int>(V(ov_LnkList_getNth(l, 5))); }, 0,
         "a b c d e"},
        {"setPos(-3) gives the first", [](ov_LnkList* l) { return ov_LnkList_setPos(l, -3); }, 1,
         "[a] b c d e"},
        {"getPos keeps the position",
         [](ov_LnkList* l) {
             ov_LnkList_setPos(l, 3);
             return ov_LnkList_getPos(l);
         },
         3, "a b c [d] e"},
        {"getNthSavePos without current",
         [](ov_LnkList* l) {
             // Skipping 9 leaves no current node; getNthSavePos(3) still answers d (4), and
             // afterwards a is current.
             ov_LnkList_skip(l, 9);
             return static_cast<int>(V(ov_LnkList_getNthSavePos(l, 3)));
         },
         4, "[a] b c d e"},
        {"skip back off the front",
         [](ov_LnkList* l) {
             ov_LnkList_setPos(l, 1);
             // Stepping three back from b falls off the front, so the call answers 0 and no node
             // is current.
             return ov_LnkList_skip(l, -3);
         },
         0, "a b c d e"},
        {"isLast without current",
         [](ov_LnkList* l) {
             ov_LnkList_skip(l, 9);
             return ov_LnkList_isLast(l);
         },
         0, "a b c d e"},
        {"move(0, 3)", [](ov_LnkList* l) { return ov_LnkList_move(l, 0, 3); }, 1, "b c d [a] e"},
        {"move(3, 0)", [](ov_LnkList* l) { return ov_LnkList_move(l, 3, 0); }, 1, "[d] a b c e"},
        {"move(4, 0) from the last", [](ov_LnkList* l) { return ov_LnkList_move(l, 4, 0); }, 1,
         "[e] a b c d"},
        {"move out of range", [](ov_LnkList* l) { return ov_LnkList_move(l, 1, 5); }, 0,
         "[a] b c d e"},
        {"search without a match",
         [](ov_LnkList* l) { return static_cast<int>(V(ov_LnkList_search(l, E(9), compareInts))); },
         0, "a b c d e"},
        {"search finds and leaves current",
         [](ov_LnkList* l) { return static_cast<int>(V(ov_LnkList_search(l, E(3), compareInts))); },
         3, "a b [c] d e"},
    };
    // Each case gets its own fresh list, so no case depends on the position left by another, and
    // the header is checked after every step.
    for (const Case& c : cases) {
        ov_LnkList* list = abcde();
        EXPECT_EQ(c.step(list), c.result) << c.name;
        EXPECT_EQ(show(list), c.picture) << c.name;
        checkInvariants(list);
        ov_LnkList_destroy(list, nullptr);
    }
}

TEST(LnkList, DeletingTheOnlyNodeLeavesAnEmptyList) {
    ov_LnkList* list = ov_LnkList_create(E(1), nullptr);
    destroyed = 0;
    // The destructor runs once for the one element, and first and current are both null
    // afterwards. A second delete finds nothing and answers 0.
    EXPECT_EQ(ov_LnkList_delCurr(list, countDestroy), 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->current, nullptr);
    EXPECT_EQ(ov_LnkList_delCurr(list, countDestroy), 0);
    ov_LnkList_destroy(list, nullptr);
}

TEST(LnkList, DestructorSkipsNullElements) {
    ov_LnkList* list = ov_LnkList_create(E(1), nullptr);
    ov_LnkList_insEnd(list, nullptr);
    ov_LnkList_insEnd(list, E(2));
    destroyed = 0;
    // Of the three nodes the middle one holds null, so the destructor runs only twice.
    EXPECT_EQ(ov_LnkList_destroy(list, countDestroy), 1);
    EXPECT_EQ(destroyed, 2);
}

TEST(LnkList, JoinMovesTheNodesAndReleasesTheSource) {
    ov_LnkList* dst = ov_LnkList_create(nullptr);
    ov_LnkList* src = ov_LnkList_create(E(1), E(2), nullptr);
    // The source's nodes move into dst and the source list is not destroyed here. Joining into an
    // empty list leaves the first node current.
    EXPECT_EQ(ov_LnkList_join(dst, src, 0), 1);
    EXPECT_EQ(show(dst), "[a] b");
    checkInvariants(dst);
    ov_LnkList* more = ov_LnkList_create(E(3), nullptr);
    ov_LnkList_end(dst);
    // dst's current was b before the join, yet after it a is current again. Joining a null source
    // answers 0.
    EXPECT_EQ(ov_LnkList_join(dst, more, 0), 1);
    EXPECT_EQ(show(dst), "[a] b c");
    checkInvariants(dst);
    EXPECT_EQ(ov_LnkList_join(dst, nullptr, 0), 0);
    ov_LnkList_destroy(dst, nullptr);
}

TEST(LnkList, SortsAgreeWithTheStandardSort) {
    std::vector<std::vector<intptr_t>> inputs = {{3, 1, 2}, {5, 4, 3, 2, 1}, {2, 2, 1, 1, 3, 3},
                                                 {1},       {7, 7, 7},       {9, 1, 8, 2, 7, 3, 6}};
    for (auto& input : inputs) {
        for (int quick = 0; quick < 2; quick++) {
            ov_LnkList* list = ov_LnkList_create(nullptr);
            for (intptr_t v : input)
                ov_LnkList_insEnd(list, E(v));
            ov_LnkList_start(list);
            // Each input goes through the selection sort and then the quick sort, and both must
            // match std::sort, duplicates included.
            quick ? ov_LnkList_qSort(list, compareInts) : ov_LnkList_sort(list, compareInts);
            std::vector<intptr_t> got, want = input;
            std::sort(want.begin(), want.end());
            for (ov_LnkNode* n = list->first; n; n = n->next)
                got.push_back(V(n->element));
            EXPECT_EQ(got, want);
            checkInvariants(list);
            ov_LnkList_destroy(list, nullptr);
        }
    }
}

TEST(LnkList, QuickSortCurrentPositionRules) {
    ov_LnkList* equal = ov_LnkList_create(E(2), E(2), E(2), nullptr);
    ov_LnkList_setPos(equal, 1);
    // Among equal elements the current position stays on the second node.
    ov_LnkList_qSort(equal, compareInts);
    EXPECT_EQ(show(equal), "b [b] b");
    ov_LnkList_destroy(equal, nullptr);

    ov_LnkList* list = ov_LnkList_create(E(3), E(1), E(2), nullptr);
    // For "3 1 2" with the first node current, the quick sort leaves no node current.
    ov_LnkList_qSort(list, compareInts);
    EXPECT_EQ(show(list), "a b c");
    ov_LnkList_destroy(list, nullptr);

    /* the selection sort keeps the current node (it moves elements, not nodes) */
    list = ov_LnkList_create(E(3), E(1), E(2), nullptr);
    ov_LnkList_sort(list, compareInts);
    EXPECT_EQ(show(list), "[a] b c");
    ov_LnkList_destroy(list, nullptr);
}

TEST(LnkList, QuickSortOfALongSortedListKeepsTheStackShallow) {
    /* Sorted input makes every partition one element against the rest; with a small stack
     * a recursion as deep as the list would overflow. */
    ov_LnkList* list = ov_LnkList_create(nullptr);
    // 20000 already sorted elements are the worst case for the pivot choice.
    const intptr_t n = 20000;
    for (intptr_t i = 1; i <= n; i++)
        ov_LnkList_insEnd(list, E(i));
    ov_LnkList_qSort(list, compareInts);
    intptr_t expect = 1;
    for (ov_LnkNode* node = list->first; node; node = node->next)
        ASSERT_EQ(V(node->element), expect++);
    ov_LnkList_destroy(list, nullptr);
}

TEST(LnkList, FindPivotAndPartition) {
    ov_LnkList* list = ov_LnkList_create(E(3), E(5), E(1), E(4), nullptr);
    // For "3 5 1 4" the pivot found is 5.
    EXPECT_EQ(V(ov_LnkList_findPivot(list, compareInts)), 5);
    ov_LnkList left, right;
    // Partitioning around 4 puts 3 and 1 into left and 5 and 4 into right. Both headers share the
    // original nodes, and the chain is cut between left.last and right.first.
    EXPECT_EQ(ov_LnkList_partition(list, &left, &right, E(4), compareInts), 1);
    EXPECT_EQ(left.count, 2u);
    EXPECT_EQ(right.count, 2u);
    EXPECT_EQ(V(left.first->element), 3);
    EXPECT_EQ(V(left.last->element), 1);
    EXPECT_EQ(left.last->next, nullptr);
    EXPECT_EQ(right.first->prev, nullptr);
    left.last->next = right.first; /* link the chain again, as the caller must */
    right.first->prev = left.last;
    checkInvariants(list);
    ov_LnkList_destroy(list, nullptr);
}

TEST(LnkList, FailedAllocationsLeaveTheListUnchanged) {
    ov_MemoryManager_set(failingMalloc, nullptr, nullptr, nullptr);
    // failAt = 1 fails the header itself, so no list is made.
    failAt = 1;
    EXPECT_EQ(ov_LnkList_create(E(1), nullptr), nullptr);
    failAt = 2; /* the header works, the first node does not */
    ov_LnkList* list = ov_LnkList_create(E(1), E(2), nullptr);
    ASSERT_NE(list, nullptr);
    // The node for E(1) could not be allocated, but creation goes on, and the list holds only b,
    // which is current.
    EXPECT_EQ(show(list), "[b]");
    for (int (*insert)(ov_LnkList*, void*) :
         {ov_LnkList_insStart, ov_LnkList_insEnd, ov_LnkList_insBefore, ov_LnkList_insAfter}) {
        // Each insert has its node allocation fail, must answer 0 and leave "[b]" as it was.
        failAt = 1;
        EXPECT_EQ(insert(list, E(3)), 0);
        EXPECT_EQ(show(list), "[b]");
    }
    // failAt 0 lets every later allocation through; the hook stays installed but only calls
    // malloc.
    failAt = 0;
    ov_LnkList_destroy(list, nullptr);
}

TEST(LnkList, TypedListNamesShareTheBodies) {
    ov_LnkList* list = ov_LnkList_create(E(1), E(2), nullptr);
    ov_LnkList_end(list);
    // ov_StrList_start runs the plain start on this list, so current moves from b at the end back
    // to a.
    EXPECT_EQ(ov_StrList_start(list), 1);
    EXPECT_EQ(show(list), "[a] b");
    EXPECT_EQ(ov_DbFldList_length(list), 2);
    ov_LnkList_destroy(list, nullptr);
    ov_LnkList* records = ov_LnkList_create(malloc(8), malloc(8), nullptr);
    // Both malloc'd records are released through ov_Ray_destroy as the element destructor.
    ov_LnkList_destroy(records, ov_Ray_destroy); /* sanitizer build would flag a leak */
}

TEST(LnkList, TracesAtLevelThree) {
    // At level 3, with the linked-list condition set, entering and leaving ov_LnkList_create print
    // trace lines to stdout.
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_LNKLIST);
    testing::internal::CaptureStdout();
    ov_LnkList* list = ov_LnkList_create(nullptr);
    ov_LnkList_move(list, 0, 0); /* no trace */
    std::string console = testing::internal::GetCapturedStdout();
    // Tracing is turned off before the destroy and for the tests that follow.
    ov_Diag_disable();
    ov_LnkList_destroy(list, nullptr);
    EXPECT_NE(console.find(") Entering ov_LnkList_create.\n"), std::string::npos);
    EXPECT_NE(console.find(") Exiting ov_LnkList_create.\n"), std::string::npos);
    EXPECT_EQ(console.find("move"), std::string::npos);
}
