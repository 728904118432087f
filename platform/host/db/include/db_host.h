/* db_host.h - hooks of the database layer for the host's own services (undo). */
#pragma once

#include "db_object.h"

/* Called when a database object is first made writable in an open session
 * (assertWriteEnabled with autoUndo), before it changes, so that undo can record its state.
 * Null removes the hook. */
typedef void (*OvDbWriteHook)(AcDbObject* object);
OV_HOST_API void ovdb_setWriteHook(OvDbWriteHook hook);
