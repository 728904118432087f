/* ov_strlist.h - the list of texts: ini groups and items, file lists, dialog choices,
 * delimited option strings.
 *
 * A string list is an ov_LnkList whose elements are ov_StrListNode records, each owning a
 * copy of its text made with ov_Str_dup: every insertion copies the caller's text and every
 * deletion frees the copy. Results are 1 for success and 0 for failure unless a function
 * says otherwise; current-position rules are those of the matching ov_LnkList operation.
 * When memory runs out an operation fails and leaves the list as it was.
 *
 * ov_StrList_getCurr, ov_StrList_getNth and ov_StrList_searchForString answer texts in
 * static buffers of 512 characters (longer texts are cut there), valid until the next call
 * that fills the same buffer, from any list. Every other operation works on whole texts. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_StrList;

typedef struct ov_StrListNode {
    TCHAR* text; /* owned, never NULL */
} ov_StrListNode;

/* A node holding a copy of text; NULL for a NULL text or when memory runs out. */
OV_TLS_API ov_StrListNode* ov_StrListNode_create(const TCHAR* text);
/* Frees the node's text and the node; 1, or 0 for NULL. */
OV_TLS_API int ov_StrListNode_destroy(ov_StrListNode* node);

/* A list holding copies of the given texts in order up to the first NULL, the first one
 * current; ov_StrList_create(NULL) gives an empty list. End the arguments with a null
 * pointer of pointer size ((const TCHAR*)0 or nullptr). NULL when memory runs out. */
OV_TLS_API ov_StrList* ov_StrList_create(const TCHAR* text, ...);
/* A new list with copies of the strings of list in order (a NULL list gives an empty
 * list); list is left without a current string. NULL when memory runs out. */
OV_TLS_API ov_StrList* ov_StrList_copy(ov_StrList* list);
/* Appends copies of src's strings to dst, whose first string becomes current; src is left
 * without a current string. 0, nothing changed, when either list is NULL or memory runs
 * out. dst and src may be the same list. */
OV_TLS_API int ov_StrList_concatenate(ov_StrList* dst, ov_StrList* src);
/* Deletes every string; the list stays (delAll) or is released too (destroy). 0 for
 * NULL. */
OV_TLS_API int ov_StrList_delAll(ov_StrList* list);
OV_TLS_API int ov_StrList_destroy(ov_StrList* list);
/* Sorts the strings by code unit (case-sensitive); no string is current afterwards unless
 * all compare equal. */
OV_TLS_API void ov_StrList_sort(ov_StrList* list);
/* Removes every string equal to an earlier one (without regard to case when ignoreCase is
 * non-zero), keeping first occurrences in order. Returns the list; callers use the result
 * in place of their list. With two strings or more no string is current afterwards; a
 * shorter list is returned untouched. NULL for NULL. Needs no memory. */
OV_TLS_API ov_StrList* ov_StrList_removeDuplicates(ov_StrList* list, int ignoreCase);

/* Insert a copy of text: first (insStart), last (insEnd), before or after the current
 * string (insBefore, insAfter) or at index n (insNth). 0 for a NULL list or text or when
 * memory runs out. */
OV_TLS_API int ov_StrList_insStart(ov_StrList* list, const TCHAR* text);
OV_TLS_API int ov_StrList_insEnd(ov_StrList* list, const TCHAR* text);
OV_TLS_API int ov_StrList_insBefore(ov_StrList* list, const TCHAR* text);
OV_TLS_API int ov_StrList_insAfter(ov_StrList* list, const TCHAR* text);
OV_TLS_API int ov_StrList_insNth(ov_StrList* list, int n, const TCHAR* text);
/* Inserts a copy of text before the first string that is greater by code unit (so after
 * any equal ones), which stays current; when there is none, appends it and no string is
 * current. A list filled only this way stays in ascending order. */
OV_TLS_API int ov_StrList_insSorted(ov_StrList* list, const TCHAR* text);

/* The current string, cut to 512 characters, in the current-string buffer; NULL when there
 * is no current string. */
OV_TLS_API TCHAR* ov_StrList_getCurr(ov_StrList* list);
/* A whole copy of the current string from ov_Malloc, which the caller releases with
 * ov_Free; NULL when there is no current string or memory runs out. */
OV_TLS_API TCHAR* ov_StrList_getCurrPtr(ov_StrList* list);
/* Makes string n current and answers it as ov_StrList_getCurr does; NULL when there is no
 * string n (then no string is current; for a negative n the position is kept). */
OV_TLS_API TCHAR* ov_StrList_getNth(ov_StrList* list, int n);

/* Replaces the current string (modCurr) or string n, which becomes current (modNth), by a
 * copy of text. 0, with the old string and the current position kept, when there is no
 * such string, text is NULL or memory runs out. */
OV_TLS_API int ov_StrList_modCurr(ov_StrList* list, const TCHAR* text);
OV_TLS_API int ov_StrList_modNth(ov_StrList* list, int n, const TCHAR* text);
/* Delete the current string or string n, as ov_LnkList_delCurr and ov_LnkList_delNth. */
OV_TLS_API int ov_StrList_delCurr(ov_StrList* list);
OV_TLS_API int ov_StrList_delNth(ov_StrList* list, int n);

/* Index of the first string equal to text (without regard to case when ignoreCase is
 * non-zero), which is left current; -1 with no current string when there is none or an
 * argument is NULL. */
OV_TLS_API int ov_StrList_search(ov_StrList* list, const TCHAR* text, int ignoreCase);
/* The first string that contains part (without regard to case when ignoreCase is
 * non-zero), left current and answered cut to 512 characters in the found-string buffer;
 * NULL with no current string when there is none or an argument is NULL. */
OV_TLS_API TCHAR* ov_StrList_searchForString(ov_StrList* list, const TCHAR* part, int ignoreCase);

/* Splits text at the characters of delimiters (runs of them count as one) into a new list
 * of the items with their surrounding white space removed, the first one current. NULL
 * when an argument is NULL, there is no item or memory runs out. */
OV_TLS_API ov_StrList* ov_StrList_fromDelimitedString(const TCHAR* text, const TCHAR* delimiters);
/* All strings in order joined with delimiter (NULL counts as empty) between neighbours, as
 * a new text from ov_Malloc that the caller releases with ov_Free; the current string stays.
 * NULL for a NULL or empty list or when memory runs out. */
OV_TLS_API TCHAR* ov_StrList_toDelimitedString(ov_StrList* list, const TCHAR* delimiter);
/* A new list whose strings each join perLine consecutive strings of list with delimiter,
 * the last one the rest; perLine below 1 joins all into one. With quote non-zero each
 * string is first put between single quotes. The current string of list stays. NULL for a
 * NULL or empty list or when memory runs out. */
OV_TLS_API ov_StrList* ov_StrList_toDelimitedStringList(ov_StrList* list, const TCHAR* delimiter,
                                                        int perLine, int quote);

/* Walking and counting: the bodies of ov_LnkList_start, _end, _next, _prev, _skip, _eol
 * and _length under the string list's names (count is length). */
OV_TLS_API int ov_StrList_start(ov_StrList* list);
OV_TLS_API int ov_StrList_end(ov_StrList* list);
OV_TLS_API int ov_StrList_next(ov_StrList* list);
OV_TLS_API int ov_StrList_prev(ov_StrList* list);
OV_TLS_API int ov_StrList_skip(ov_StrList* list, int n);
OV_TLS_API int ov_StrList_eol(ov_StrList* list);
OV_TLS_API int ov_StrList_length(ov_StrList* list);
OV_TLS_API int ov_StrList_count(ov_StrList* list);

#ifdef __cplusplus
}
#endif
