/* ov_file.h - files, folders and file names. Paths are Windows paths: '\' (or '/') between
 * folders and an optional drive "X:" in front. */
#pragma once

#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Removes, in place, everything up to and including the last '\', '/' or ':'. Returns 0;
 * a NULL path is left alone. */
OV_TLS_API int ov_Fname_rmvPath(TCHAR* path);

#ifdef __cplusplus
}
#endif
