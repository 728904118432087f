/* ov_fldops.h - operations on whole field lists (ov_fld.h): deep copies and merges, the
 * comparison of two fields and the difference of two lists, conversion from "name = value"
 * strings and from database field lists, copying a field under another name, rotating and
 * translating the geometric fields, the text of a single field, and the listings on the
 * console and in the diagnostics log.
 *
 * Copies are deep: texts, three-double values, nested field lists (V) and string lists (S)
 * are copied; a field of any other letter arrives as a U field of the same name without
 * value. When memory runs out while copying, the field concerned is left out and copying
 * goes on. The operations that walk a source list leave it without current field. */
#pragma once

#include "ov_dbfld.h"
#include "ov_fld.h"
#include "ov_rotmatrix.h"
#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- copying and merging ---- */

/* Appends to dst a deep copy of every field of src, in order. 1, or 0 when either list is
 * NULL. */
OV_TLS_API int ov_FldList_concatenate(ov_FldList* dst, ov_FldList* src);
/* A new list with deep copies of the fields of list (a NULL list gives an empty list); NULL
 * only when no list can be made. */
OV_TLS_API ov_FldList* ov_FldList_copy(ov_FldList* list);
/* For every field of src, the changing operation of its type on dst with the field's name
 * and a copy of its value (ov_FldList_modChar and its siblings; V and S fields deep copies;
 * other letters ov_FldList_modUnknown): dst keeps its fields, a field of src replaces the
 * first field of its name in dst, other names are appended. 1, or 0 when either list is
 * NULL. */
OV_TLS_API int ov_FldList_combine(ov_FldList* dst, ov_FldList* src);
/* When all four arguments are given and src has a field srcName, its value is stored in dst
 * under dstName by the changing operation of its type: C and H as C (cut to 512
 * characters), I, L, N, D, M, O and P as themselves. A field of another type (S, U, V)
 * stores nothing. 1 when the source field was found, else 0. */
OV_TLS_API int ov_FldList_copyFld(ov_FldList* src, const TCHAR* srcName, ov_FldList* dst,
                                  const TCHAR* dstName);

/* ---- comparison ---- */

/* Compares two fields: -2 when either is NULL; for different letters -1 or 1 as a's letter
 * code is smaller or greater; C and H: the texts compared by character code (NULL as empty),
 * -1, 0 or 1; N: 0 when the values are less than 0.001 apart, else -1 or 1 as a is smaller
 * or greater; I and L: -1, 0 or 1 as a is smaller, equal or greater; D, M, O and P: 0 when
 * the points are less than 0.001 apart, else 1; other letters (S, U, V): 0. */
OV_TLS_API int ov_FldList_compareNode(const ov_FldNode* a, const ov_FldNode* b);
/* The fields of a (those with a name) that differ from the first field of their name in b
 * (ov_FldList_compareNode not 0) or, with includeMissing non-zero, that b lacks: a new list
 * of deep copies in a's order; NULL when none is taken or memory runs out. Both lists'
 * current fields move. */
OV_TLS_API ov_FldList* ov_FldList_diff(ov_FldList* a, ov_FldList* b, int includeMissing);

/* ---- conversion ---- */

/* A C field for each "name = value" string of the list with both parts non-empty
 * (ov_Ini_parse: blanks trimmed, several '=' skipped), the name upper-cased; the first field
 * current. NULL for a NULL list, when no string gave a field or memory runs out. */
OV_TLS_API ov_FldList* ov_FldList_fromEnvList(ov_StrList* strList);
/* A field per node of a database field list with a name, in order (names and texts cut to
 * 511 characters): a numeric ('N') node with decimals gives an N field (a comma in the text
 * read as a decimal point), one without decimals an I field, any other node a C field with
 * the text. A NULL list gives an empty list. NULL when memory runs out. */
OV_TLS_API ov_FldList* ov_FldList_fromDbFldList(ov_DbFldList* dbList);

/* ---- geometry ---- */

/* For each field whose letter is one of D, M, O and P and occurs in letters: D and O are
 * rotated as directions when rotation is given; M and P are rotated as positions when
 * rotation is given and then, when translation (three doubles) is given, translated. 1 when
 * every step succeeded, else the result of the last step that failed; 0, nothing changed,
 * for a NULL list or letters or when neither translation nor rotation is given. */
OV_TLS_API int ov_FldList_applyTransform(ov_FldList* list, const double* translation,
                                         const ov_RotMatrix* rotation, const TCHAR* letters);

/* ---- single fields ---- */

/* The field's value as a new text the caller frees with ov_Free: C and H the text (empty
 * for NULL), I and L "%d", N "%f", D, M, O and P "%c:%.3f %.3f %.3f" with the letter and the
 * three values; U, S, V and a NULL node an empty text. NULL when memory runs out. */
OV_TLS_API TCHAR* ov_FldNode_getFldValue(const ov_FldNode* node);
/* Sets the value from a text: C and H take a copy (NULL makes the text NULL), I and L the
 * text read as a whole number, N as a number. 1 when set; 0, nothing changed, for other
 * letters, a NULL node, a NULL text for a number or when memory runs out. */
OV_TLS_API int ov_FldNode_updateFldValue(ov_FldNode* node, const TCHAR* text);

/* ---- listings ---- */

/* Prints each field with a name on the console, one a line: at depth 0 the name as
 * "%-16s ", deeper 17 blanks and 3 more per depth beyond 1; then the letter, ':' and the
 * value (C, H as the text; D, M, O, P "%.3f %.3f %.3f"; I, L "%d"; N "%f"); a V field ends
 * its line after the name and its nested fields follow at depth + 1; other letters
 * "<undefined>". printList is depth 0. */
OV_TLS_API void ov_FldList_printList(ov_FldList* list);
OV_TLS_API void ov_FldList_printLevelList(ov_FldList* list, int depth);
/* The same lines written to the diagnostics log, each only when ov_Diag_getLevel() is at
 * least diagLevel and ov_Diag_getCondition() has a bit of mask (lines are cut to 1023
 * characters). printListDiag is depth 0. */
OV_TLS_API void ov_FldList_printListDiag(ov_FldList* list, int diagLevel, unsigned int mask);
OV_TLS_API void ov_FldList_printLevelListDiag(ov_FldList* list, int depth, int diagLevel,
                                              unsigned int mask);

#ifdef __cplusplus
}
#endif
