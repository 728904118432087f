/* ov_start.h - the exported functions of the start-up application ov_start.arx.
 *
 * The application list: the product's Lisp applications announce their names when they
 * load in a drawing. The loaded list holds the names announced since the last drawing load
 * (upper-cased, each once, in the order they came); at every drawing load it becomes the
 * reload list and a new loaded list starts empty. Both lists are null until filled and are
 * destroyed when the application is unloaded. Host main thread only. */
#pragma once

#include "ov_strlist.h"
#include "tchar.h"

#define OV_START_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Adds the name, upper-cased, at the end of the loaded list (made on the first call) unless
 * it is there already. 1 when the name is in the list afterwards; 0 for a NULL name or when
 * memory runs out. */
OV_START_API int ov_AppList_addApp(const TCHAR* name);
/* Deletes the name (compared without regard to case) from the loaded list. 0 for a NULL name
 * or when there is no loaded list; 1 when the name was not in it; else the deletion's
 * answer. */
OV_START_API int ov_AppList_delApp(const TCHAR* name);
/* A new copy of the loaded list (the caller destroys it), or NULL when there is none. */
OV_START_API ov_StrList* ov_AppList_getLoadedApps(void);
/* The reload list becomes the loaded list (NULL when there is none) and the loaded list is
 * emptied (NULL). Called at every drawing load. */
OV_START_API void ov_AppList_reset(void);

#ifdef __cplusplus
}
#endif
