/* Tests of the named tree: links, search by dotted path, pre-order walking, visitors,
 * deletion and release of the whole tree. */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string>
#include <vector>

#include "alloc_fault.h"
#include "ov_diag.h"
#include "ov_tree.h"

namespace {

/* Each node's data word is a small tag, so that visitors and destructors can name it. */
void* tag(intptr_t n) {
    // Stores the integer itself as the data pointer; it is never dereferenced.
    return reinterpret_cast<void*>(n);
}

/*  root(1)
 *    a(2)
 *      b(3)
 *        c(4)  d(5)  C(6)  c(7)
 *      B(8)
 *    x(9)
 *    A(10)                                    */
struct Sample {
    // Slot 0 stays NULL so that node[i] carries the numbers in the picture.
    ov_TreeNode* node[11] = {};
    Sample() {
        const TCHAR* names[11] = {nullptr, _T("root"), _T("a"), _T("b"), _T("c"), _T("d"),
                                  _T("C"), _T("c"),    _T("B"), _T("x"), _T("A")};
        // parents[i] is the number of node i's parent, with 0 marking the root. Children are added
        // in index order, so b's children are c(4), d(5), C(6), c(7).
        int parents[11] = {0, 0, 1, 2, 3, 3, 3, 3, 2, 1, 1};
        for (int i = 1; i <= 10; i++) {
            node[i] = ov_TreeNode_create(names[i], tag(i));
            if (parents[i])
                ov_TreeNode_insChild(node[parents[i]], node[i]);
        }
    }
    // Maps a node back to its number, 0 for NULL and -1 for a node outside the sample, so that
    // tests can compare against the picture's numbers.
    int index(ov_TreeNode* n) const {
        for (int i = 1; i <= 10; i++) {
            if (node[i] == n)
                return i;
        }
        return n ? -1 : 0;
    }
};

// Tags handed to the data destructor, in the order it was called.
std::vector<intptr_t> released;
void releaseData(void* data) {
    released.push_back(reinterpret_cast<intptr_t>(data));
}

intptr_t wanted1, wanted2;
// Counts every call through arg and matches either wanted tag.
int matchTags(void* arg, void* data) {
    intptr_t t = reinterpret_cast<intptr_t>(data);
    *static_cast<int*>(arg) += 1;
    return t == wanted1 || t == wanted2;
}

} // namespace

TEST(Tree, LinksAndChildren) {
    Sample s;
    EXPECT_EQ(s.index(ov_TreeNode_getParent(s.node[4])), 3);
    EXPECT_EQ(s.index(ov_TreeNode_getFirstChild(s.node[3])), 4);
    EXPECT_EQ(s.index(ov_TreeNode_getLastChild(s.node[3])), 7);
    EXPECT_EQ(ov_TreeNode_getLastChild(s.node[4]), nullptr);
    EXPECT_EQ(s.index(ov_TreeNode_getNextSibling(s.node[4])), 5);
    EXPECT_EQ(s.index(ov_TreeNode_getPreviousSibling(s.node[5])), 4);
    EXPECT_EQ(ov_TreeNode_getPreviousSibling(s.node[4]), nullptr);
    EXPECT_EQ(ov_TreeNode_getParent(nullptr), nullptr);

    // A NULL name counts all four children. "c" counts three, so the name comparison ignores case
    // and C is included.
    EXPECT_EQ(ov_TreeNode_getChildCount(s.node[3], nullptr), 4);
    EXPECT_EQ(ov_TreeNode_getChildCount(s.node[3], _T("c")), 3);
    EXPECT_EQ(ov_TreeNode_getChildCount(nullptr, nullptr), 0);
    struct {
        const TCHAR* name;
        int n;
        int found;
    } cases[] = {{_T("C"), 0, 4}, {_T("c"), 1, 4}, {_T("c"), 2, 6},
                 {_T("c"), 3, 7}, {_T("c"), 4, 0}, {_T("e"), 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(s.index(ov_TreeNode_getChildByName(s.node[3], c.name, c.n)), c.found) << c.n;

    EXPECT_EQ(ov_TreeNode_insChild(nullptr, s.node[4]), 0);
    EXPECT_EQ(ov_TreeNode_insChild(s.node[4], nullptr), 0);
    // Destroying the root with no destructor frees the whole sample.
    ov_TreeNode_destroy(s.node[1], nullptr);
}

TEST(Tree, SearchFollowsTheDottedPath) {
    Sample s;
    struct {
        const TCHAR* path;
        int n;
        int found;
    } cases[] = {
        {_T("a.b.c"), 2, 6}, {_T("A.B.C"), 0, 4}, {_T("a.b.c"), 3, 7},
        {_T("a.b.c"), 4, 0}, {_T("a"), 2, 10},    {_T("a.B"), 2, 8},
        {_T("a.q.c"), 1, 0}, {_T("..."), 1, 0},   {nullptr, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.index(ov_TreeNode_search(s.node[1], c.path, c.n)), c.found)
            << (c.path ? c.path : _T("(null)")) << " " << c.n;

    /* memory running out while splitting the path gives NULL, never a wrong node */
    alloc_fault::failEachAllocation([&] {
        // Every run must give either NULL or C(6), the right answer.
        ov_TreeNode* found = ov_TreeNode_search(s.node[1], _T("a.b.c"), 2);
        EXPECT_TRUE(found == nullptr || found == s.node[6]);
    });
    ov_TreeNode_destroy(s.node[1], nullptr);
}

TEST(Tree, NextWalksInPreOrder) {
    Sample s;
    std::vector<int> order;
    // Pre-order: a node, then its children, then the next sibling of the nearest ancestor that has
    // one; after A(10), next answers NULL.
    for (ov_TreeNode* n = s.node[1]; n; n = ov_TreeNode_next(n))
        order.push_back(s.index(n));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ov_TreeNode_destroy(s.node[1], nullptr);
}

TEST(Tree, VisitorsFindTheFirstMatchInTheirOrder) {
    Sample s;
    int calls = 0;
    // visitPre stops at b after visiting root, a and b (3 calls). visitPost visits children first,
    // so d is matched after c, before b is reached (2 calls).
    wanted1 = 3; /* b */
    wanted2 = 5; /* d, under b */
    EXPECT_EQ(s.index(ov_TreeNode_visitPre(s.node[1], &calls, matchTags)), 3);
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_EQ(s.index(ov_TreeNode_visitPost(s.node[1], &calls, matchTags)), 5);
    EXPECT_EQ(calls, 2); /* c, then d */
    // Here the modes 0 and 1 give the pre-order answer, 2 gives the post-order one, and 3 gives
    // NULL.
    EXPECT_EQ(s.index(ov_TreeNode_visit(s.node[1], &calls, matchTags, 0)), 3);
    EXPECT_EQ(s.index(ov_TreeNode_visit(s.node[1], &calls, matchTags, 1)), 3);
    EXPECT_EQ(s.index(ov_TreeNode_visit(s.node[1], &calls, matchTags, 2)), 5);
    EXPECT_EQ(ov_TreeNode_visit(s.node[1], &calls, matchTags, 3), nullptr);

    /* a visit stays within the subtree it starts from */
    wanted1 = wanted2 = 9; /* x, a sibling of a */
    calls = 0;
    // Starting at a, both orders visit its seven nodes (a, b, c, d, C, c, B) and never reach x.
    EXPECT_EQ(ov_TreeNode_visitPre(s.node[2], &calls, matchTags), nullptr);
    EXPECT_EQ(calls, 7);
    calls = 0;
    EXPECT_EQ(ov_TreeNode_visitPost(s.node[2], &calls, matchTags), nullptr);
    EXPECT_EQ(calls, 7);
    // A NULL start node or a NULL visitor gives NULL.
    EXPECT_EQ(ov_TreeNode_visitPre(nullptr, &calls, matchTags), nullptr);
    EXPECT_EQ(ov_TreeNode_visitPost(s.node[1], &calls, nullptr), nullptr);
    ov_TreeNode_destroy(s.node[1], nullptr);
}

TEST(Tree, NamesAndData) {
    // Both the name and the data may be NULL.
    ov_TreeNode* node = ov_TreeNode_create(nullptr, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ov_TreeNode_getName(node), nullptr);
    EXPECT_EQ(ov_TreeNode_setName(node, _T("pump")), 1);
    EXPECT_STREQ(ov_TreeNode_getName(node), _T("pump"));
    EXPECT_EQ(ov_TreeNode_setName(nullptr, _T("x")), 0);

    // setRoot refuses NULL data. setData, by contrast, overwrites a data word that is already set.
    EXPECT_EQ(ov_TreeNode_setRoot(node, nullptr), 0);
    EXPECT_EQ(ov_TreeNode_setRoot(node, tag(1)), 1);
    EXPECT_EQ(ov_TreeNode_setRoot(node, tag(2)), 0); /* only into an empty data word */
    EXPECT_EQ(ov_TreeNode_getRoot(node), tag(1));
    EXPECT_EQ(ov_TreeNode_setData(node, tag(3)), 1);
    EXPECT_EQ(ov_TreeNode_getData(node), tag(3));
    EXPECT_EQ(ov_TreeNode_getData(nullptr), nullptr);

    for (int n : {1, 2}) { /* the node, then the copy of its name */
        // Refusing either the node's allocation or the name copy makes create answer NULL.
        alloc_fault::failAllocation(n);
        EXPECT_EQ(ov_TreeNode_create(_T("x"), nullptr), nullptr) << n;
    }
    // A name copy that fails leaves the old name in place; failAllocation(0) turns the failures
    // back off.
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_TreeNode_setName(node, _T("valve")), 0);
    alloc_fault::failAllocation(0);
    EXPECT_STREQ(ov_TreeNode_getName(node), _T("pump"));
    EXPECT_EQ(ov_TreeNode_destroy(node, nullptr), 1);
}

TEST(Tree, DeleteLeavesAndDestroyEverything) {
    Sample s;
    released.clear();
    // A node that has children is refused, and its destructor is not called.
    EXPECT_EQ(ov_TreeNode_delCurr(s.node[3], releaseData), 0); /* b has children */
    EXPECT_EQ(ov_TreeNode_getChildCount(s.node[3], nullptr), 4);
    EXPECT_TRUE(released.empty());

    // Deleting a leaf relinks its neighbours, so d becomes the first child and d and c(7) point at
    // each other.
    EXPECT_EQ(ov_TreeNode_delCurr(s.node[4], releaseData), 1); /* the first child */
    EXPECT_EQ(s.index(ov_TreeNode_getFirstChild(s.node[3])), 5);
    EXPECT_EQ(ov_TreeNode_getPreviousSibling(s.node[5]), nullptr);
    EXPECT_EQ(ov_TreeNode_delCurr(s.node[6], releaseData), 1); /* a middle child */
    EXPECT_EQ(s.index(ov_TreeNode_getNextSibling(s.node[5])), 7);
    EXPECT_EQ(s.index(ov_TreeNode_getPreviousSibling(s.node[7])), 5);
    EXPECT_EQ(released, (std::vector<intptr_t>{4, 6}));

    /* destroying a subtree unlinks it from the rest */
    released.clear();
    EXPECT_EQ(ov_TreeNode_destroy(s.node[2], releaseData), 1);
    // Children are released before their parents, starting from the last child: B(8), then b's
    // c(7) and d(5), then b, then a. a is also unlinked, which makes x root's first child.
    EXPECT_EQ(released, (std::vector<intptr_t>{8, 7, 5, 3, 2})); /* last child first */
    EXPECT_EQ(s.index(ov_TreeNode_getFirstChild(s.node[1])), 9);

    released.clear();
    EXPECT_EQ(ov_TreeNode_destroy(s.node[1], releaseData), 1);
    EXPECT_EQ(released, (std::vector<intptr_t>{10, 9, 1}));
    // NULL answers 0.
    EXPECT_EQ(ov_TreeNode_destroy(nullptr, releaseData), 0);
}

TEST(Tree, DeepTreesNeedNoDeepStack) {
    ov_TreeNode* root = ov_TreeNode_create(_T("n"), nullptr);
    ov_TreeNode* at = root;
    // Builds a single chain of 200001 nodes for the post-order visit and destroy to get through.
    for (int i = 0; i < 200000; i++) {
        ov_TreeNode* child = ov_TreeNode_create(_T("n"), nullptr);
        ov_TreeNode_insChild(at, child);
        at = child;
    }
    int calls = 0;
    // The data words are all NULL, so a tag of -1 never matches and every node is visited once.
    wanted1 = wanted2 = -1;
    EXPECT_EQ(ov_TreeNode_visitPost(root, &calls, matchTags), nullptr);
    EXPECT_EQ(calls, 200001);
    EXPECT_EQ(ov_TreeNode_destroy(root, nullptr), 1);
}

TEST(Tree, TracesUnderTheTreeBitExceptNextAndDestroy) {
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_TREE);
    testing::internal::CaptureStdout();
    ov_TreeNode* node = ov_TreeNode_create(_T("n"), nullptr);
    ov_TreeNode_next(node);
    // destroy shows up in the trace only through ov_TreeNode_delCurr; destroy itself and next
    // print no trace lines.
    ov_TreeNode_destroy(node, nullptr);
    std::string console = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    EXPECT_NE(console.find(") Entering ov_TreeNode_create.\n"), std::string::npos) << console;
    EXPECT_NE(console.find(") Exiting ov_TreeNode_delCurr.\n"), std::string::npos) << console;
    EXPECT_EQ(console.find("ov_TreeNode_next"), std::string::npos) << console;
    EXPECT_EQ(console.find("ov_TreeNode_destroy"), std::string::npos) << console;
}
