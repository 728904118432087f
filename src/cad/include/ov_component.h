/* ov_component.h - the component table: a process-wide registry in which modules loaded
 * into the host publish a pointer under a name and find it again by that name, without
 * linking against each other.
 *
 * The table is a chain of nodes, newest first. Names hold at most OV_COMPONENT_NAME_MAX
 * characters (longer names are cut) and are compared exactly, case included. The four
 * functions carry no ov_ prefix: other modules bind them by these names. Host main thread
 * only. */
#pragma once

#include "ov_tlc_export.h"
#include "tchar.h"

#define OV_COMPONENT_NAME_MAX 257

/* What GetComponent stores when no node has the name: the all-ones pointer value. */
#define OV_COMPONENT_NONE ((void*)~(unsigned long)0)

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the table empty; nodes still in it are forgotten without being freed (call
 * TableFinalize first to free them). */
OV_TLC_API void TableInitialize(void);
/* Frees every node; the table is empty afterwards. */
OV_TLC_API void TableFinalize(void);
/* Puts a new node {name, pointer} at the head of the table. A name already present is not
 * replaced: the newer node hides it. Nothing happens for a null name or when memory runs
 * out. */
OV_TLC_API void AddComponent(void* pointer, const TCHAR* name);
/* Stores in *pointer the pointer of the newest node whose name equals name exactly, or
 * OV_COMPONENT_NONE when there is none (also for a null name). A null pointer argument is
 * ignored. */
OV_TLC_API void GetComponent(void** pointer, const TCHAR* name);

#ifdef __cplusplus
}
#endif
