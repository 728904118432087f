/* ov_dbfld.h - database field lists and cursors: the records and result sets of the table
 * layer (ov_db.h).
 *
 * A database field list is an ov_LnkList of ov_DbFldNode records in field order, owned by
 * the list: one node per field with its name, its value as text, its width, its decimals
 * and its type letter ('C' character, 'N' numeric, 'F' float, 'L' logical, 'D' date, 'M'
 * memo). A value is kept without trailing white space, and for 'N' and 'F' without leading
 * white space either.
 *
 * A cursor is an ov_LnkList of ov_DbCursorNode records, owned by the cursor: each a row (a
 * database field list owned by the node) and the name of the table it came from.
 *
 * Texts answered in static buffers stay valid until the next call that fills the same
 * buffer. Host main thread only: the buffers are process-wide and unguarded. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"
#include "tchar.h"

/* Characters of a node's name, without the terminator. */
#define OV_DBFLD_NAME_SIZE 63

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_DbFldList;
typedef ov_LnkList ov_DbCursor;

typedef struct ov_DbFldNode {
    TCHAR name[OV_DBFLD_NAME_SIZE + 1];
    TCHAR* value; /* owned (ov_Malloc), NULL allowed */
    unsigned int width;
    unsigned int decimals;
    TCHAR type; /* upper case */
} ov_DbFldNode;

typedef struct ov_DbCursorNode {
    ov_DbFldList* row; /* owned */
    TCHAR* tableName;  /* owned, NULL allowed */
} ov_DbCursorNode;

/* ---- nodes ---- */

/* A new node: name copied (cut at 63 characters; NULL gives empty), type upper-cased, value
 * stored as ov_DbFldNode_setValue stores it. NULL when memory runs out. */
OV_TLS_API ov_DbFldNode* ov_DbFldNode_new(const TCHAR* name, const TCHAR* value, unsigned int width,
                                          unsigned int decimals, TCHAR type);
/* Frees the old value, then stores a copy of value without trailing white space (for 'N' and
 * 'F' without leading white space too): 1. NULL value: the value stays NULL, 0. When memory
 * runs out the value is NULL and the result 0. 0 for a NULL node. */
OV_TLS_API int ov_DbFldNode_setValue(ov_DbFldNode* node, const TCHAR* value);
/* Frees the value and the node: 1, or 0 for NULL. */
OV_TLS_API int ov_DbFldNode_destroy(ov_DbFldNode* node);

/* ---- lists ---- */

/* A new list of 'C' nodes of width 0 and decimals 0 from pairs of arguments (const TCHAR*
 * name, const TCHAR* value) ending at a NULL name; names are upper-cased, a NULL value gives
 * an empty text. None is current. NULL when memory runs out (nothing is left over). */
OV_TLS_API ov_DbFldList* ov_DbFldList_create(const TCHAR* name, ...);
/* A new list with copies of every node, none current; NULL for NULL or when memory runs
 * out. */
OV_TLS_API ov_DbFldList* ov_DbFldList_copy(ov_DbFldList* list);
/* Frees every node and the list; NULL is ignored. */
OV_TLS_API void ov_DbFldList_destroy(ov_DbFldList* list);
/* Frees every node's value and makes it NULL. */
OV_TLS_API void ov_DbFldList_freeValues(ov_DbFldList* list);
/* Inserts a new node (made as ov_DbFldNode_new makes it) first or last; the current node
 * does not change. 1, or 0 for a NULL list or when memory runs out. */
OV_TLS_API int ov_DbFldList_insStart(ov_DbFldList* list, const TCHAR* name, const TCHAR* value,
                                     unsigned int width, unsigned int decimals, TCHAR type);
OV_TLS_API int ov_DbFldList_insEnd(ov_DbFldList* list, const TCHAR* name, const TCHAR* value,
                                   unsigned int width, unsigned int decimals, TCHAR type);

/* Makes current the first node whose name equals name upper-cased, compared with case (so
 * only upper-case names are found): 1, or 0 (no current node) when there is none or an
 * argument is NULL. */
OV_TLS_API int ov_DbFldList_find(ov_DbFldList* list, const TCHAR* name);
/* The first node whose name equals name without regard to case, left current; NULL when
 * there is none. */
OV_TLS_API ov_DbFldNode* ov_DbFldList_findFld(ov_DbFldList* list, const TCHAR* name);

/* ---- the current node ---- */

/* The value (at most 512 characters) in a static buffer; empty without a current node or
 * value. The padded form adds blanks up to the node's width (at most 512). */
OV_TLS_API const TCHAR* ov_DbFldList_getCurrStr(ov_DbFldList* list);
OV_TLS_API const TCHAR* ov_DbFldList_getCurrStrPadded(ov_DbFldList* list);
/* The value (at most 512 characters) read as a number; 0 without one. */
OV_TLS_API double ov_DbFldList_getCurrDouble(ov_DbFldList* list);
OV_TLS_API int ov_DbFldList_getCurrInt(ov_DbFldList* list);
/* The name in a static buffer (empty without a current node); the type letter ('C' without
 * one); the width and decimals (0 without one). */
OV_TLS_API const TCHAR* ov_DbFldList_getCurrName(ov_DbFldList* list);
OV_TLS_API TCHAR ov_DbFldList_getCurrType(ov_DbFldList* list);
OV_TLS_API unsigned int ov_DbFldList_getCurrWidth(ov_DbFldList* list);
OV_TLS_API unsigned int ov_DbFldList_getCurrPrec(ov_DbFldList* list);
/* ov_DbFldNode_setValue on the current node; 0 for a NULL list or without a current node. */
OV_TLS_API int ov_DbFldList_modCurrVal(ov_DbFldList* list, const TCHAR* value);
/* Set the width or decimals and return the previous value; 0 (nothing set) without a
 * current node. */
OV_TLS_API unsigned int ov_DbFldList_modCurrWidth(ov_DbFldList* list, unsigned int width);
OV_TLS_API unsigned int ov_DbFldList_modCurrPrec(ov_DbFldList* list, unsigned int decimals);
/* Deletes the current node; the next becomes current, else the previous. 0 without one. */
OV_TLS_API int ov_DbFldList_delCurr(ov_DbFldList* list);

/* ---- by position and by name ---- */

/* Make node n (from 0) current and return its value (padded to its width) in a static
 * buffer of their own (at most 259 characters); empty when there is no node n. */
OV_TLS_API const TCHAR* ov_DbFldList_getNthStr(ov_DbFldList* list, int n);
OV_TLS_API const TCHAR* ov_DbFldList_getNthStrPadded(ov_DbFldList* list, int n);
/* Node n current, then ov_DbFldList_modCurrVal; 0 when there is no node n. */
OV_TLS_API int ov_DbFldList_modNthVal(ov_DbFldList* list, int n, const TCHAR* value);
/* The value of the node ov_DbFldList_findFld finds, in a static buffer (at most 515
 * characters); empty when there is none. */
OV_TLS_API const TCHAR* ov_DbFldList_getFldVal(ov_DbFldList* list, const TCHAR* name);
/* ov_DbFldNode_setValue on the node ov_DbFldList_findFld finds; 0 when there is none. */
OV_TLS_API int ov_DbFldList_modFldVal(ov_DbFldList* list, const TCHAR* name, const TCHAR* value);
/* ov_DbFldList_find, then ov_DbFldList_delCurr: 1 when deleted, else 0. */
OV_TLS_API int ov_DbFldList_delFld(ov_DbFldList* list, const TCHAR* name);

/* ---- field descriptions ---- */

/* Reads a field description line: the first blank-separated word is the name (cut at 63
 * characters; nameOut needs 64 places), then, after blanks, up to 7 characters are the
 * descriptor: the type letter, three digits of width and three of decimals, as in
 * "DIAMETER N010003". When the name is not empty and the descriptor has exactly 7
 * characters: the name upper-cased into nameOut, the type (upper-cased), width and decimals
 * into the other outputs, 1. Otherwise 0: nameOut holds the word read and the other outputs
 * are unchanged (also 0 for a NULL argument). */
OV_TLS_API int ov_DbFldList_parseFldDesc(const TCHAR* line, TCHAR* nameOut, TCHAR* typeOut,
                                         unsigned int* widthOut, unsigned int* decimalsOut);
/* A new list of nodes without values from a text file of field descriptions, one a line
 * (lines of at most 256 characters; lines that do not parse are skipped). NULL when the file
 * cannot be opened, holds no valid line or memory runs out. */
OV_TLS_API ov_DbFldList* ov_DbFldList_fromTemplate(const TCHAR* path);
/* Prints each node on the console: the name as "%-16s ", then the type letter, ':' and the
 * value ("<NULL>" for a node without value) and a line end. */
OV_TLS_API void ov_DbFldList_printList(ov_DbFldList* list);

/* ---- walking, as the ov_LnkList operations of the same meaning ---- */

OV_TLS_API int ov_DbFldList_start(ov_DbFldList* list);
OV_TLS_API int ov_DbFldList_eol(ov_DbFldList* list);
OV_TLS_API int ov_DbFldList_next(ov_DbFldList* list);
OV_TLS_API int ov_DbFldList_prev(ov_DbFldList* list);
OV_TLS_API int ov_DbFldList_length(ov_DbFldList* list);
/* The current node, still the list's; NULL without one. */
OV_TLS_API ov_DbFldNode* ov_DbFldList_getCurrFld(ov_DbFldList* list);

/* ---- cursors ---- */

/* A new empty cursor; NULL when memory runs out. */
OV_TLS_API ov_DbCursor* ov_DbCursor_create(void);
/* A node with a copy of tableName (NULL stays NULL) that takes over row; NULL when memory
 * runs out (row stays the caller's). */
OV_TLS_API ov_DbCursorNode* ov_DbCursorNode_create(const TCHAR* tableName, ov_DbFldList* row);
/* Frees the name, destroys the row and frees the node: 1, or 0 for NULL. */
OV_TLS_API int ov_DbCursorNode_destroy(ov_DbCursorNode* node);
/* Insert a new node first or last, taking over row; the current node does not change. 1, or
 * 0 for a NULL cursor or when memory runs out (row then stays the caller's). */
OV_TLS_API int ov_DbCursor_insStart(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row);
OV_TLS_API int ov_DbCursor_insEnd(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row);
/* Replaces the current node by a new one taking over row (the old node destroyed). 1; 0 for
 * a NULL cursor, without a current node or when memory runs out (row then stays the
 * caller's). */
OV_TLS_API int ov_DbCursor_modCurr(ov_DbCursor* cursor, const TCHAR* tableName, ov_DbFldList* row);
/* Delete the current node or node n with its row, as ov_LnkList_delCurr and _delNth; 0 for a
 * NULL cursor or no such node. */
OV_TLS_API int ov_DbCursor_delCurr(ov_DbCursor* cursor);
OV_TLS_API int ov_DbCursor_delNth(ov_DbCursor* cursor, int n);
/* Destroys every node and the cursor: 1, or 0 for NULL. */
OV_TLS_API int ov_DbCursor_destroy(ov_DbCursor* cursor);
/* A new cursor with deep copies of the nodes that have both a table name and a row; NULL
 * when none was copied or memory runs out. */
OV_TLS_API ov_DbCursor* ov_DbCursor_copy(ov_DbCursor* cursor);
/* The current row, still the cursor's; NULL without a current node. */
OV_TLS_API ov_DbFldList* ov_DbCursor_getCurrFldList(ov_DbCursor* cursor);
/* The current node's table name (the node's own text). Without a current node: the name
 * this function returned last, while that node exists; NULL once it has been destroyed, and
 * before any name was returned. */
OV_TLS_API const TCHAR* ov_DbCursor_getCurrTblName(ov_DbCursor* cursor);
/* Makes node n (from 0) current and returns it; NULL when there is no node n. */
OV_TLS_API ov_DbCursorNode* ov_DbCursor_getNth(ov_DbCursor* cursor, int n);
/* Node n's row, NULL when there is none. */
OV_TLS_API ov_DbFldList* ov_DbCursor_getNthFldList(ov_DbCursor* cursor, int n);
/* Node n's table name. Without node n: the name this function returned last, while that
 * node exists; NULL once it has been destroyed, and before any name was returned. */
OV_TLS_API const TCHAR* ov_DbCursor_getNthTblName(ov_DbCursor* cursor, int n);
/* Moves every node of other to the end of cursor and releases other's header (the list's
 * join: cursor's first node becomes current). 0, nothing changed, when either is NULL. */
OV_TLS_API int ov_DbCursor_join(ov_DbCursor* cursor, ov_DbCursor* other);
/* Walking, as the ov_LnkList operations of the same meaning. */
OV_TLS_API int ov_DbCursor_start(ov_DbCursor* cursor);
OV_TLS_API int ov_DbCursor_end(ov_DbCursor* cursor);
OV_TLS_API int ov_DbCursor_next(ov_DbCursor* cursor);
OV_TLS_API int ov_DbCursor_prev(ov_DbCursor* cursor);
OV_TLS_API int ov_DbCursor_skip(ov_DbCursor* cursor, int n);
OV_TLS_API int ov_DbCursor_eol(ov_DbCursor* cursor);
OV_TLS_API int ov_DbCursor_length(ov_DbCursor* cursor);
/* The current node, still the cursor's; NULL without one. */
OV_TLS_API ov_DbCursorNode* ov_DbCursor_getCurr(ov_DbCursor* cursor);

#ifdef __cplusplus
}
#endif
