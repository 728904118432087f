/* ov_oxfld.h - database field lists to and from the product's COM field lists, and COM lists
 * of named variables to field lists.
 *
 * The COM classes are the product's outside components (field list, field and variables
 * list), created through COM; their interfaces are declared with them. A COM call that fails
 * on the way makes the conversion report failure and hand over nothing (but a field that
 * cannot be created is only left out). */
#pragma once

#include "ov_dbfld.h"
#include "ov_fld.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
struct IOXFieldList;
struct IVarsList;
#else
typedef struct IOXFieldList IOXFieldList;
typedef struct IVarsList IVarsList;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Makes a COM field list with one field per node of dbList (a NULL list gives an empty COM
 * list): width, decimals, type (a one-character text), name, and the value or, for a node
 * without value, the null flag. A node whose field cannot be created is left out. The list
 * goes to *oxListOut as the caller's reference (a reference held there before is released).
 * 1; 0, with *oxListOut unchanged, when oxListOut is NULL or the list cannot be created or
 * filled. */
OV_TLS_API int ov_ConvertDBFldListToOXFldList(ov_DbFldList* dbList, IOXFieldList** oxListOut);
/* A new database field list with one node per field of the COM list, in order (width,
 * decimals, the first character of the type, name, and the value, NULL for a null field)
 * into *dbListOut. 1; 0 with *dbListOut NULL for a NULL oxList, a failed COM call or when
 * memory runs out. 0 for a NULL dbListOut. */
OV_TLS_API int ov_ConvertOXFldListToDBFldList(IOXFieldList* oxList, ov_DbFldList** dbListOut);
/* Appends a field for each variable of varList with a non-empty name (cut to 128
 * characters) to *fldListOut, made empty first when it is NULL, by the type of its value:
 * empty or null U; 16-bit integer I; 32-bit integer L; 32- and 64-bit float N; text C (cut
 * to 300 characters); boolean I 1 or 0; unsigned 8-bit integer I. A value of any other type
 * adds nothing and prints "\nUnhandled Variable Type in COM FldList: %i" with the type on
 * the console. 1; 0 for a NULL argument, a failed COM call or when memory runs out (the
 * fields appended so far stay). */
OV_TLS_API int ov_ConvertVarListToFldList(IVarsList* varList, ov_FldList** fldListOut);
/* Adds a variable named name with the text value under the key "%d" of the list's count plus
 * one. 1; 0 when an argument is NULL, the count cannot be read or the list refuses. */
OV_TLS_API int ov_VarsList_InsertAtEnd(IVarsList* varList, const TCHAR* name, const TCHAR* value);
/* Removes the variables under the keys "1" to "%d" of the list's count (read once); keys
 * that are missing are passed over. 1; 0 for NULL or when the count cannot be read. */
OV_TLS_API int ov_VarsList_Reset(IVarsList* varList);

#ifdef __cplusplus
}
#endif
