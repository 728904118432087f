/* dbcursor.cpp - cursors: lists of rows, each with the name of its table (see ov_dbfld.h).
 *
 * The table-name readers answer the name they answered last when the cursor has no such
 * node. That name belongs to its node, so destroying a node forgets it: the readers then
 * answer NULL instead of a name that no longer exists. */
#include "ov_dbfld.h"
#include "ov_mem.h"
#include "ov_str.h"

/* The nodes whose names the two readers answered last; cleared when they are destroyed. */
static const ov_DbCursorNode* lastCurrNode;
static const ov_DbCursorNode* lastNthNode;

ov_DbCursor* ov_DbCursor_create(void) {
    return ov_LnkList_create(nullptr);
}

ov_DbCursorNode* ov_DbCursorNode_create(const TCHAR* tableName, ov_DbFldList* row) {
    ov_DbCursorNode* node = static_cast<ov_DbCursorNode*>(ov_Malloc(sizeof(ov_DbCursorNode)));
    if (!node)
        return NULL;
    node->tableName = ov_Str_dup(tableName);
    if (tableName && !node->tableName) {
        ov_Free(node);
        return NULL;
    }
    node->row = row;
    return node;
}

int ov_DbCursorNode_destroy(ov_DbCursorNode* node) {
    if (!node)
        return 0;
    if (node == lastCurrNode)
        lastCurrNode = NULL;
    if (node == lastNthNode)
        lastNthNode = NULL;
    ov_Free(node->tableName);
    ov_DbFldList_destroy(node->row);
    ov_Free(node);
    return 1;
}

static void destroyCursorNode(void* node) {
    ov_DbCursorNode_destroy(static_cast<ov_DbCursorNode*>(node));
}

/* Frees a node that could not be put into a list, leaving its row to the caller. */
static void releaseUnplaced(ov_DbCursorNode* node) {
    node->row = NULL;
    ov_DbCursorNode_destroy(node);
}

static int insert(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row, bool atEnd) {
    if (!cursor)
        return 0;
    ov_DbCursorNode* node = ov_DbCursorNode_create(tableName, row);
    if (!node)
        return 0;
    if (atEnd ? ov_LnkList_insEnd(cursor, node) : ov_LnkList_insStart(cursor, node))
        return 1;
    releaseUnplaced(node);
    return 0;
}

int ov_DbCursor_insStart(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row) {
    return insert(cursor, tableName, row, false);
}

int ov_DbCursor_insEnd(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row) {
    return insert(cursor, tableName, row, true);
}

int ov_DbCursor_modCurr(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row) {
    if (!cursor || !cursor->current)
        return 0;
    ov_DbCursorNode* node = ov_DbCursorNode_create(tableName, row);
    if (!node)
        return 0;
    return ov_LnkList_modCurr(cursor, node, destroyCursorNode);
}

int ov_DbCursor_delCurr(ov_DbCursor* cursor) {
    return ov_LnkList_delCurr(cursor, destroyCursorNode);
}

int ov_DbCursor_delNth(ov_DbCursor* cursor, int n) {
    return ov_LnkList_delNth(cursor, n, destroyCursorNode);
}

int ov_DbCursor_destroy(ov_DbCursor* cursor) {
    if (!cursor)
        return 0;
    return ov_LnkList_destroy(cursor, destroyCursorNode);
}

ov_DbCursor* ov_DbCursor_copy(ov_DbCursor* cursor) {
    ov_DbCursor* copy = NULL;
    for (ov_LnkNode* link = cursor ? cursor->first : NULL; link; link = link->next) {
        const ov_DbCursorNode* node = static_cast<const ov_DbCursorNode*>(link->element);
        if (!node || !node->tableName || !node->row)
            continue;
        if (!copy)
            copy = ov_DbCursor_create();
        ov_DbFldList* row = ov_DbFldList_copy(node->row);
        if (!copy || !row || !ov_DbCursor_insEnd(copy, node->tableName, row)) {
            ov_DbFldList_destroy(row);
            ov_DbCursor_destroy(copy);
            return NULL;
        }
    }
    return copy;
}

ov_DbFldList* ov_DbCursor_getCurrFldList(ov_DbCursor* cursor) {
    const ov_DbCursorNode* node = static_cast<const ov_DbCursorNode*>(ov_LnkList_getCurr(cursor));
    return node ? node->row : NULL;
}

const TCHAR* ov_DbCursor_getCurrTblName(ov_DbCursor* cursor) {
    const ov_DbCursorNode* node = static_cast<const ov_DbCursorNode*>(ov_LnkList_getCurr(cursor));
    if (node)
        lastCurrNode = node;
    return lastCurrNode ? lastCurrNode->tableName : NULL;
}

ov_DbCursorNode* ov_DbCursor_getNth(ov_DbCursor* cursor, int n) {
    return static_cast<ov_DbCursorNode*>(ov_LnkList_getNth(cursor, n));
}

ov_DbFldList* ov_DbCursor_getNthFldList(ov_DbCursor* cursor, int n) {
    const ov_DbCursorNode* node = ov_DbCursor_getNth(cursor, n);
    return node ? node->row : NULL;
}

const TCHAR* ov_DbCursor_getNthTblName(ov_DbCursor* cursor, int n) {
    const ov_DbCursorNode* node = ov_DbCursor_getNth(cursor, n);
    if (node)
        lastNthNode = node;
    return lastNthNode ? lastNthNode->tableName : NULL;
}

int ov_DbCursor_join(ov_DbCursor* cursor, ov_DbCursor* other) {
    return ov_LnkList_join(cursor, other, 0);
}
