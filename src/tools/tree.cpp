/* tree.cpp - n-ary trees of named nodes (see ov_tree.h). Walks are iterative over the parent
 * and sibling links, so the depth of a tree never limits them. */
#include "ov_tree.h"

#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "ov_strlist.h"

// Every traced function here starts with TRACE and its own name, under the tree diagnostics
// category.
#define TRACE(name) OV_TRACE_EXITING(OV_DIAG_TREE, name)

ov_TreeNode* ov_TreeNode_create(const TCHAR* name, void* data) {
    TRACE("ov_TreeNode_create");
    ov_TreeNode* node = static_cast<ov_TreeNode*>(ov_Malloc(sizeof(ov_TreeNode)));
    if (!node)
        return NULL;
    // A NULL name gives a node with a NULL name. Only a non-NULL name whose copy comes back NULL
    // counts as a failed allocation, and then the half-built node is freed.
    node->name = ov_Str_dup(name);
    if (name && !node->name) {
        ov_Free(node);
        return NULL;
    }
    node->data = data;
    node->nextSibling = node->previousSibling = node->firstChild = node->parent = NULL;
    return node;
}

int ov_TreeNode_setName(ov_TreeNode* node, const TCHAR* name) {
    TRACE("ov_TreeNode_setName");
    if (!node)
        return 0;
    // The copy is made before the old name is freed, so a failed copy leaves the node's old name
    // in place.
    TCHAR* copy = ov_Str_dup(name);
    if (name && !copy)
        return 0;
    ov_Free(node->name);
    node->name = copy;
    return 1;
}

const TCHAR* ov_TreeNode_getName(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getName");
    return node ? node->name : NULL;
}

int ov_TreeNode_setData(ov_TreeNode* node, void* data) {
    TRACE("ov_TreeNode_setData");
    if (!node)
        return 0;
    node->data = data;
    return 1;
}

void* ov_TreeNode_getData(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getData");
    return node ? node->data : NULL;
}

void* ov_TreeNode_getRoot(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getRoot");
    return node ? node->data : NULL;
}

int ov_TreeNode_setRoot(ov_TreeNode* node, void* value) {
    TRACE("ov_TreeNode_setRoot");
    if (!node || node->data || !value)
        return 0;
    node->data = value;
    return 1;
}

ov_TreeNode* ov_TreeNode_getParent(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getParent");
    return node ? node->parent : NULL;
}

ov_TreeNode* ov_TreeNode_getFirstChild(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getFirstChild");
    return node ? node->firstChild : NULL;
}

// Walks the sibling chain from the first child, so the cost grows with the number of children.
// Gives NULL for a node without children. Callers make sure the node is not NULL.
static ov_TreeNode* lastChild(ov_TreeNode* node) {
    ov_TreeNode* child = node->firstChild;
    while (child && child->nextSibling)
        child = child->nextSibling;
    return child;
}

ov_TreeNode* ov_TreeNode_getLastChild(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getLastChild");
    return node ? lastChild(node) : NULL;
}

ov_TreeNode* ov_TreeNode_getNextSibling(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getNextSibling");
    return node ? node->nextSibling : NULL;
}

ov_TreeNode* ov_TreeNode_getPreviousSibling(ov_TreeNode* node) {
    TRACE("ov_TreeNode_getPreviousSibling");
    return node ? node->previousSibling : NULL;
}

int ov_TreeNode_insChild(ov_TreeNode* parent, ov_TreeNode* child) {
    TRACE("ov_TreeNode_insChild");
    if (!parent || !child)
        return 0;
    // Appends the child after the current last child. The child's previousSibling and parent are
    // set to match.
    ov_TreeNode* last = lastChild(parent);
    if (last)
        last->nextSibling = child;
    else
        parent->firstChild = child;
    child->previousSibling = last;
    child->parent = parent;
    return 1;
}

int ov_TreeNode_getChildCount(ov_TreeNode* node, const TCHAR* name) {
    TRACE("ov_TreeNode_getChildCount");
    if (!node)
        return 0;
    int count = 0;
    for (ov_TreeNode* child = node->firstChild; child; child = child->nextSibling) {
        // A NULL name counts every child. Otherwise only children whose names compare equal under
        // ov_Str_cmpi are counted.
        if (!name || ov_Str_cmpi(child->name, name) == 0)
            count++;
    }
    return count;
}

/* The n-th child named name, counting from 1 (below 1 counts as 1). */
static ov_TreeNode* childByName(ov_TreeNode* node, const TCHAR* name, int n) {
    int wanted = n < 1 ? 1 : n;
    for (ov_TreeNode* child = node->firstChild; child; child = child->nextSibling) {
        // wanted drops only on a match, through the short-circuit. With n = 2 and children x, a,
        // y, a, the first a brings wanted to 1 and the second a brings it to 0 and is returned.
        if (ov_Str_cmpi(child->name, name) == 0 && --wanted == 0)
            return child;
    }
    return NULL;
}

ov_TreeNode* ov_TreeNode_getChildByName(ov_TreeNode* node, const TCHAR* name, int n) {
    TRACE("ov_TreeNode_getChildByName");
    return node ? childByName(node, name, n) : NULL;
}

ov_TreeNode* ov_TreeNode_search(ov_TreeNode* root, const TCHAR* path, int n) {
    TRACE("ov_TreeNode_search");
    if (!root)
        return NULL;
    ov_StrList* names = ov_StrList_fromDelimitedString(path, _T("."));
    if (!names)
        return NULL;
    ov_TreeNode* node = root;
    // The loop stops early once a step finds no child, and the NULL is returned. A list with no
    // names leaves root as the answer.
    for (ov_LnkNode* step = names->first; step && node; step = step->next) {
        const TCHAR* name = static_cast<ov_StrListNode*>(step->element)->text;
        // Only the last name uses n; every earlier name takes its first match. With path "a.b" and
        // n = 2, the answer is the second child named b under the first child named a.
        node = childByName(node, name, step->next ? 1 : n);
    }
    ov_StrList_destroy(names);
    return node;
}

/* The next node in pre-order that lies under top (top itself excluded; NULL top: the whole
 * tree); NULL when the walk leaves top's subtree. */
static ov_TreeNode* nextUnder(ov_TreeNode* node, const ov_TreeNode* top) {
    if (node->firstChild)
        return node->firstChild;
    // The climb stops on reaching top, so top's own siblings are never taken. For A with children
    // B and C, and C a leaf, nextUnder(C, A) climbs to A and gives NULL. With a NULL top the climb
    // can go up to the tree's root.
    for (; node && node != top; node = node->parent) {
        if (node->nextSibling)
            return node->nextSibling;
    }
    return NULL;
}

ov_TreeNode* ov_TreeNode_next(ov_TreeNode* node) {
    return node ? nextUnder(node, NULL) : NULL;
}

ov_TreeNode* ov_TreeNode_visitPre(ov_TreeNode* node, void* arg, ov_TreeNode_visitor callback) {
    TRACE("ov_TreeNode_visitPre");
    if (!node || !callback)
        return NULL;
    for (ov_TreeNode* at = node; at; at = nextUnder(at, node)) {
        // A callback answer of 1 ends the walk and returns that node. Any other answer goes on.
        if (callback(arg, at->data) == 1)
            return at;
    }
    return NULL;
}

// Follows first children down to a leaf. Post-order visits that leaf first within the subtree.
static ov_TreeNode* deepestFirst(ov_TreeNode* node) {
    while (node->firstChild)
        node = node->firstChild;
    return node;
}

ov_TreeNode* ov_TreeNode_visitPost(ov_TreeNode* node, void* arg, ov_TreeNode_visitor callback) {
    TRACE("ov_TreeNode_visitPost");
    if (!node || !callback)
        return NULL;
    ov_TreeNode* at = deepestFirst(node);
    for (;;) {
        if (!at) /* a sibling chain that leads out of the tree */
            return NULL;
        if (callback(arg, at->data) == 1)
            return at;
        if (at == node)
            return NULL;
        // After a node, its next sibling's subtree comes next, starting at that subtree's deepest
        // first descendant. Without a next sibling, the parent comes next, since all its children
        // are done.
        at = at->nextSibling ? deepestFirst(at->nextSibling) : at->parent;
    }
}

ov_TreeNode* ov_TreeNode_visit(ov_TreeNode* node, void* arg, ov_TreeNode_visitor callback,
                               int order) {
    TRACE("ov_TreeNode_visit");
    // Orders 0 and 1 both walk pre-order and order 2 walks post-order. Any other order returns
    // NULL without visiting.
    if (order == 0 || order == 1)
        return ov_TreeNode_visitPre(node, arg, callback);
    if (order == 2)
        return ov_TreeNode_visitPost(node, arg, callback);
    return NULL;
}

int ov_TreeNode_delCurr(ov_TreeNode* node, ov_TreeNode_destructor destructor) {
    TRACE("ov_TreeNode_delCurr");
    // Only a leaf can be deleted. A node with children is refused with 0 and left unchanged.
    if (!node || node->firstChild)
        return 0;
    if (node->previousSibling)
        node->previousSibling->nextSibling = node->nextSibling;
    else if (node->parent && node->parent->firstChild == node)
        node->parent->firstChild = node->nextSibling;
    if (node->nextSibling)
        node->nextSibling->previousSibling = node->previousSibling;
    // The destructor gets the node's data before the name and node are freed. A NULL destructor
    // leaves the data alone.
    if (destructor)
        destructor(node->data);
    ov_Free(node->name);
    ov_Free(node);
    return 1;
}

int ov_TreeNode_destroy(ov_TreeNode* node, ov_TreeNode_destructor destructor) {
    if (!node)
        return 0;
    /* Releases the leaves from the last child backwards: after a leaf goes, its previous
     * sibling is the last child left, else its parent has become a leaf. */
    ov_TreeNode* at = node;
    for (;;) {
        while (at->firstChild)
            at = lastChild(at);
        if (at == node)
            return ov_TreeNode_delCurr(at, destructor);
        // The next node is taken before delCurr frees at. After the deletion the previous sibling
        // is the last child left, or else the parent has become a leaf.
        ov_TreeNode* following = at->previousSibling ? at->previousSibling : at->parent;
        ov_TreeNode_delCurr(at, destructor);
        at = following;
    }
}

#undef TRACE
