/* ov_rbfld.h - field lists to and from result-buffer chains.
 *
 * Lisp form of a field list: one list of fields, each ("NAME" value ...); a field without
 * value is ("NAME") or a bare "NAME"; several values make a nested field list (V); a value
 * may be a typed pair (code . value) whose extended-data code decides the field type. A point
 * value may be followed by a marker text whose first letter (D, M or O) gives its type.
 * Xdata form of the fields of one application: per field 1002 "{", 1000 name, one buffer per
 * value, 1002 "}".
 *
 * Writing, by type letter (Lisp form / xdata form): C RTSTR / 1000; H RTSTR / 1005; I RTSHORT
 * (RTLONG when the value needs more than 16 bits) / 1070 (refused when it needs more); L
 * RTLONG / 1071; N RTREAL / 1040; P, M, D, O RT3DPOINT / 1010, 1011, 1012, 1013; U no value;
 * V the values of its elements in order; S and any other letter RTNIL / refused.
 *
 * Traces go to the diagnostics log under OV_DIAG_MSG (0x400). Host main thread only. */
#pragma once

#include "ov_fld.h"
#include "ov_rb.h"
#include "ov_tlc_export.h"

/* The longest field name a chain may carry (the name buffer less its terminator). */
#define OV_RBFLD_NAME_MAX 513

#ifdef __cplusplus
extern "C" {
#endif

/* Converts the buffers from the cursor (just inside the outer list) into *list, which is
 * made when null; fields are set, or added as further values, in an existing list. xdata 1
 * reads the xdata form (points typed by their codes), 0 the Lisp form. The cursor ends behind
 * the bracket that closes the outer list, or at the end of the chain. 1, or 0 when a buffer
 * cannot be read (a misplaced value, a name longer than OV_RBFLD_NAME_MAX, a type without
 * field type such as a binary chunk): *list is then destroyed and set to null. */
OV_TLC_API int ov_Rb_convertRbToFldList(ov_FldList** list, resbuf** cursor, int xdata);
/* One typed pair: the value under the cursor is stored in the field name with the type the
 * code gives (set at position 1, added as a further value above 1). On success the position
 * is incremented and the cursor stands behind the value. 0 for a kind that does not match the
 * code, a point code other than 1010-1013, position 0 or a null argument. */
OV_TLC_API int ov_Rb_convertRbNode(ov_FldList** list, const TCHAR* name, int code, resbuf** cursor,
                                   int* position);

/* Appends the current field of list to *chain: with the group and open flags first the
 * opening bracket (xdata form: 1002 "{", or RTLB with lispBrackets; Lisp form: RTLB) and the
 * name when it is not empty (1000 or RTSTR), then the values, then with the group and close
 * flags the closing bracket. 0 only for a type the xdata form refuses (what was appended
 * before stays); 1 otherwise, also when there is no current field. */
OV_TLC_API int ov_Rb_convertFldListToRbExt(resbuf** chain, ov_FldList* list, int xdata, int open,
                                           int close, int group, int lispBrackets);
/* ov_Rb_convertFldListToRbExt without Lisp brackets. */
OV_TLC_API int ov_Rb_convertFldListToRb(resbuf** chain, ov_FldList* list, int xdata, int open,
                                        int close, int group);
/* A new chain in Lisp form: with pairs every field with a name becomes (name value ...), a
 * field with an empty name its values in brackets; without pairs every field with a name
 * becomes its name as RTSTR. With brackets the whole is wrapped in RTLB ... RTLE. Null for a
 * null list, for an empty list without brackets, and when memory runs out. The caller
 * releases the chain. */
OV_TLC_API resbuf* ov_FldList_toRb(ov_FldList* list, int pairs, int brackets);
/* The same for chains handed to an invoked Lisp function (the Lisp form is the same). */
OV_TLC_API resbuf* ov_FldList_toRbForInvoke(ov_FldList* list, int pairs, int brackets);
/* Answers Lisp with the list in Lisp form as one list; nil for a null or empty list. */
OV_TLC_API int ov_FldList_returnList(ov_FldList* list);
/* A new field list from the list under the cursor: its bracket is stepped over (inside 0)
 * or left for the conversion to read (inside 1: that list and every following element up to
 * the end of the enclosing list). A closing bracket under the cursor is stepped over and
 * gives null; anything else, or a failed conversion, null. */
OV_TLC_API ov_FldList* ov_FldList_fromRb(resbuf** cursor, int inside);
/* The field-list argument reader (no brackets are skipped): a list is stepped into and
 * converted in Lisp form into a new list the caller owns; nil or the end is missing; any
 * other buffer is refused. */
OV_TLC_API int ov_Rb_getNextFldList(ov_FldList** list, resbuf** cursor, int* missing, int optional);

#ifdef __cplusplus
}
#endif
