/* ov_scriptbuffer.h - the script buffer: one process-wide store of named values through
 * which the product's modules, Lisp and scripts hand data to each other. It is a field list
 * (names match without regard to case), absent until the first put or append and after a
 * clear; it outlives drawings and engine resets.
 *
 * Puts of one value replace the field of that name or append one; a put of a string list
 * always appends, and reads find the first field of a name. Gets answer 0 when there is no
 * buffer or no such field, else the field list's read: 1 for a value of a readable kind,
 * -3 for another kind. Host main thread only. */
#pragma once

#include "ov_bsc_export.h"
#include "ov_fld.h"
#include "ov_strlist.h"
#include "tchar.h"

/* Characters a text read gives at most. */
#define OV_SCRIPTBUFFER_TEXT_SIZE 1024

#ifdef __cplusplus
extern "C" {
#endif

OV_BSC_API int ov_ScriptBuffer_putString(const TCHAR* value, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_putInteger(int value, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_putReal(double value, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_putPoint(const double* point, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_putMPoint(const double* point, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_putDPoint(const double* point, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_putVector(const double* vector, const TCHAR* name);
/* Takes the list over: the caller must not destroy it. */
OV_BSC_API int ov_ScriptBuffer_putStrList(ov_StrList* list, const TCHAR* name);

/* out holds OV_SCRIPTBUFFER_TEXT_SIZE + 1 characters. */
OV_BSC_API int ov_ScriptBuffer_getString(TCHAR* out, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_getInteger(int* out, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_getReal(double* out, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_getPoint(double* out, const TCHAR* name);
OV_BSC_API int ov_ScriptBuffer_getVector(double* out, const TCHAR* name);
/* The buffer's own list, which stays the buffer's. */
OV_BSC_API int ov_ScriptBuffer_getStrList(ov_StrList** out, const TCHAR* name);

/* Appends the fields of list (creating the buffer); 0 for a NULL list. */
OV_BSC_API int ov_ScriptBuffer_appendFldList(ov_FldList* list);
/* A new copy of the buffer (string lists come out without value); NULL when none. */
OV_BSC_API ov_FldList* ov_ScriptBuffer_getCopy(void);
OV_BSC_API void ov_ScriptBuffer_clear(void);

#ifdef __cplusplus
}
#endif
