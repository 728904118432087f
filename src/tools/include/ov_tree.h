/* ov_tree.h - n-ary trees of named nodes, searched by dotted path or by visitor.
 *
 * Each node owns a copy of its name and holds one data word of the caller. Whoever holds the
 * root owns the tree: ov_TreeNode_destroy on the root releases every node, passing each
 * node's data to the caller's destructor. Names are compared without regard to case. */
#pragma once

#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_TreeNode {
    TCHAR* name; /* owned copy, may be NULL */
    void* data;  /* the caller's word */
    struct ov_TreeNode* nextSibling;
    struct ov_TreeNode* previousSibling;
    struct ov_TreeNode* firstChild;
    struct ov_TreeNode* parent;
} ov_TreeNode;

/* Releases what a node's data word refers to. */
typedef void (*ov_TreeNode_destructor)(void* data);
/* 1 when the node whose data is given is the one sought. */
typedef int (*ov_TreeNode_visitor)(void* arg, void* data);

/* A new node without links, holding a copy of name (NULL allowed) and data. NULL when memory
 * runs out. */
OV_TLS_API ov_TreeNode* ov_TreeNode_create(const TCHAR* name, void* data);

/* Replaces the name by a copy of name (NULL allowed); the old one is released. 1, or 0 for a
 * NULL node or when memory runs out (the old name kept). */
OV_TLS_API int ov_TreeNode_setName(ov_TreeNode* node, const TCHAR* name);
/* The name, owned by the node; NULL for a NULL node. */
OV_TLS_API const TCHAR* ov_TreeNode_getName(ov_TreeNode* node);
/* Stores the data word. 1, or 0 for a NULL node. */
OV_TLS_API int ov_TreeNode_setData(ov_TreeNode* node, void* data);
/* The data word; NULL for a NULL node. getRoot is the same. */
OV_TLS_API void* ov_TreeNode_getData(ov_TreeNode* node);
OV_TLS_API void* ov_TreeNode_getRoot(ov_TreeNode* node);
/* Stores value only when the data word is NULL and value is not: 1 when stored, else 0. */
OV_TLS_API int ov_TreeNode_setRoot(ov_TreeNode* node, void* value);

/* The links; NULL for a NULL node. getLastChild follows the first child's sibling chain to
 * its end. */
OV_TLS_API ov_TreeNode* ov_TreeNode_getParent(ov_TreeNode* node);
OV_TLS_API ov_TreeNode* ov_TreeNode_getFirstChild(ov_TreeNode* node);
OV_TLS_API ov_TreeNode* ov_TreeNode_getLastChild(ov_TreeNode* node);
OV_TLS_API ov_TreeNode* ov_TreeNode_getNextSibling(ov_TreeNode* node);
OV_TLS_API ov_TreeNode* ov_TreeNode_getPreviousSibling(ov_TreeNode* node);

/* Appends child after parent's last child (or as its first child) and sets child's parent
 * and previous sibling; child's own next-sibling link is not changed. 1, or 0 when either
 * is NULL. The parent's tree owns child from then on. */
OV_TLS_API int ov_TreeNode_insChild(ov_TreeNode* parent, ov_TreeNode* child);

/* With name NULL the number of children, else the number of children named name (any
 * case). 0 for a NULL node. */
OV_TLS_API int ov_TreeNode_getChildCount(ov_TreeNode* node, const TCHAR* name);
/* The n-th child named name (any case), counting from 1 (0 counts as 1); NULL when there is
 * none. */
OV_TLS_API ov_TreeNode* ov_TreeNode_getChildByName(ov_TreeNode* node, const TCHAR* name, int n);
/* Follows path, names separated by full stops, from root: the first child of each name but
 * the last, then the n-th child of the last name (as ov_TreeNode_getChildByName). NULL when
 * a step fails, the path names nothing, or memory runs out. */
OV_TLS_API ov_TreeNode* ov_TreeNode_search(ov_TreeNode* root, const TCHAR* path, int n);
/* The node after node in pre-order over its whole tree; NULL at the end. */
OV_TLS_API ov_TreeNode* ov_TreeNode_next(ov_TreeNode* node);

/* The first node, under and including node, for which callback(arg, data) answers 1:
 * visitPre tests a node before its children, visitPost after them. NULL when none answers,
 * and for a NULL node or callback. visit takes order 0 or 1 as pre-order, 2 as post-order;
 * any other order gives NULL. */
OV_TLS_API ov_TreeNode* ov_TreeNode_visit(ov_TreeNode* node, void* arg,
                                          ov_TreeNode_visitor callback, int order);
OV_TLS_API ov_TreeNode* ov_TreeNode_visitPre(ov_TreeNode* node, void* arg,
                                             ov_TreeNode_visitor callback);
OV_TLS_API ov_TreeNode* ov_TreeNode_visitPost(ov_TreeNode* node, void* arg,
                                              ov_TreeNode_visitor callback);

/* Releases a node without children: unlinks it from its siblings and parent, calls
 * destructor (when given) with its data, releases name and node; 1. 0, with nothing
 * changed, for a node with children or NULL. */
OV_TLS_API int ov_TreeNode_delCurr(ov_TreeNode* node, ov_TreeNode_destructor destructor);
/* Releases node and everything under it (children last first, each as delCurr does); the
 * result of releasing node itself, or 0 for NULL. */
OV_TLS_API int ov_TreeNode_destroy(ov_TreeNode* node, ov_TreeNode_destructor destructor);

#ifdef __cplusplus
}
#endif
