/* db_host.h - hooks of the database layer for the host's own services (undo), and the class
 * look-up by DXF name that the drawing reader and entmake share. */
#pragma once

#include "db_object.h"

/* Called when a database object is first made writable in an open session
 * (assertWriteEnabled with autoUndo), before it changes, so that undo can record its state.
 * Null removes the hook. */
typedef void (*OvDbWriteHook)(AcDbObject* object);
OV_HOST_API void ovdb_setWriteHook(OvDbWriteHook hook);

/* The registered class of objects whose DXF name is the given one (case-blind): derived from
 * AcDbObject, neither a proxy nor a symbol table. Null when there is none. */
OV_HOST_API AcRxClass* ovdb_classByDxfName(const TCHAR* dxfName);
