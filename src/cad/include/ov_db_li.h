/* ov_db_li.h - the Lisp forms of the table layer (ov_db.h) and the converters between Lisp
 * lists and database field lists or cursors.
 *
 * Each form is defined under the export's name less "_li". A leading short integer argument
 * ([table]) is taken as the table handle (for ov_Db_closeNdx the index handle) and becomes
 * the current one; without it the current handle is used. Creating or opening a table (an
 * index) makes its handle the current table (index) handle, -1 when that failed. The forms
 * never print: a missing or mistyped argument falls back to its default.
 *
 * Lisp record form: ((name . value) ...); Lisp cursor form: ((table-name ((name . value)
 * ...)) ...). Numeric fields without decimals come back as integers (a long when the value
 * needs more than 16 bits), with decimals as reals; every other field as a string.
 * Host main thread only: the current handles are process-wide. */
#pragma once

#include "ov_dbfld.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new field list read from the chain: one list of fields or the fields one after another;
 * a field is (name value), (name . value) or a bare name (a list of exactly a name and one
 * value is read as one field). Each node: the name upper-cased, the value as text (a real
 * "%f", a short "%d", a long "%ld", a string as it is, anything else empty), type 'C',
 * width 0, decimals 0. Other elements are skipped. Null for a null chain or nil; the caller
 * destroys the list. */
OV_TLC_API ov_DbFldList* ov_DbFldList_fromLisp(const resbuf* chain);
/* A new chain of the fields: per field RTLB, the name as RTSTR, the value, then closing
 * (RTLE for lists, RTDOTE for dotted pairs). The value is the field's text when asText is
 * non-zero or the field is not numeric ('N'); else as described above. Null for a null or
 * empty list or when memory runs out. The caller releases the chain. */
OV_TLC_API resbuf* ov_DbFldList_toRb(ov_DbFldList* list, int asText, int closing);
/* Answers Lisp with the fields as ov_DbFldList_toRb writes them (nil for none). */
OV_TLC_API int ov_DbFldList_toLispTyped(ov_DbFldList* list, int asText, int closing);
/* ov_DbFldList_toLispTyped with dotted pairs / with two-element lists. */
OV_TLC_API int ov_DbFldList_toLisp(ov_DbFldList* list, int asText);
OV_TLC_API int ov_DbFldList_toLispPairs(ov_DbFldList* list, int asText);
/* Answers Lisp with the rows of the cursor, each (table-name fields...), the fields as
 * ov_DbFldList_toRb writes them; nil when no row has fields. */
OV_TLC_API int ov_DbCursor_toLisp(ov_DbCursor* cursor, int asText, int closing);

/* (ov_Db_createDb "file" (name type [width [decimals]]) ...) -> the new handle or -1. The
 * descriptions may also come as one list. A description without width or decimals keeps
 * those of the one before it. */
OV_TLC_API int ov_Db_createDb_li(void);
/* (ov_Db_openDb "file") -> handle or -1. */
OV_TLC_API int ov_Db_openDb_li(void);
/* (ov_Db_createNdx [table] "file" "expressions" [unique [spare]]) -> index handle or -1. */
OV_TLC_API int ov_Db_createNdx_li(void);
/* (ov_Db_openNdx [table] "file") -> index handle or -1. */
OV_TLC_API int ov_Db_openNdx_li(void);
/* (ov_Db_appRec [table] [fields]) -> code; with fields, a blank record is added holding them
 * only when every field takes its value (else 1 and no row is added). */
OV_TLC_API int ov_Db_appRec_li(void);
/* (ov_Db_modRec [table] fields) -> code; 1 without fields. */
OV_TLC_API int ov_Db_modRec_li(void);
/* ([table]) -> code of the table operation of the same name. */
OV_TLC_API int ov_Db_delRec_li(void);
OV_TLC_API int ov_Db_undelRec_li(void);
OV_TLC_API int ov_Db_packDb_li(void);
OV_TLC_API int ov_Db_eof_li(void);
OV_TLC_API int ov_Db_deleted_li(void);
OV_TLC_API int ov_Db_closeDb_li(void);
/* ([table [index]]) -> code of the move of the same name. */
OV_TLC_API int ov_Db_topRec_li(void);
OV_TLC_API int ov_Db_botRec_li(void);
OV_TLC_API int ov_Db_nextRec_li(void);
OV_TLC_API int ov_Db_prevRec_li(void);
/* (ov_Db_seekStr "key" [table [index]]) -> code; -1 when the key is not a string. */
OV_TLC_API int ov_Db_seekStr_li(void);
/* (ov_Db_seekDouble number [table [index]]) -> code; -1 when the key is no number. */
OV_TLC_API int ov_Db_seekDouble_li(void);
/* (ov_Db_padVal [table] "value" "field") -> the value padded to the field's width; the value
 * unchanged for an unknown field; "" when the arguments do not fit. */
OV_TLC_API int ov_Db_padVal_li(void);
/* (ov_Db_closeNdx [index]) -> code. */
OV_TLC_API int ov_Db_closeNdx_li(void);
/* (ov_Db_closeAll) -> code. */
OV_TLC_API int ov_Db_closeAll_li(void);
/* ([table] [fields]) -> the current record in record form, typed / all values as text. */
OV_TLC_API int ov_Db_readRec_li(void);
OV_TLC_API int ov_Db_readRecStr_li(void);
/* ([table]) -> ((name type width decimals) ...) or nil. */
OV_TLC_API int ov_Db_struct_li(void);
/* ([table]) -> the record count as a real. */
OV_TLC_API int ov_Db_getRecordCount_li(void);
/* (ov_DbFldList_fromTemplate "file") -> ((name type width decimals) ...) or nil. */
OV_TLC_API int ov_DbFldList_fromTemplate_li(void);
/* ([table] [fields]) -> every record in cursor form, or nil. */
OV_TLC_API int ov_Db_readTable_li(void);
/* ([table] "expression" [fields]) -> the matching records in cursor form, or nil. */
OV_TLC_API int ov_Db_query_li(void);

#ifdef __cplusplus
}
#endif
