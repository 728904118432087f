/* os_live.h - the registry of live objects: opaque keys for objects whose address would
 * otherwise travel through Lisp, scripts or entity names.
 *
 * The owner of an object adds it under a kind when it makes the object and removes it
 * before it frees it. Whoever receives a key from outside turns it back into the object
 * with find(), which refuses a key that was never handed out, one whose object has been
 * removed (keys are never used twice) and one of another kind. A key fits one
 * pointer-sized word and is never 0.
 *
 * Process-wide state; all functions are safe to call from several threads. */
#pragma once

#include <cstdint>

#include "os_export.h"

namespace ov::os::live {

/* A key handed out for a live object; 0 names nothing. */
typedef std::intptr_t Key;

/* Adds the object under the kind (compared as text, so modules agree on it) and answers its
 * key; an object already added answers its key again. 0 for a null object or kind. */
OV_OS_API Key add(const void* object, const char* kind);
/* Removes the object; its key names nothing from now on. Nothing for an object not added. */
OV_OS_API void remove(const void* object);
/* The object of a live key of this kind, else null (a stale, forged or 0 key, or a key of
 * another kind). */
OV_OS_API void* find(Key key, const char* kind);
/* The key of a live object, else 0. */
OV_OS_API Key keyOf(const void* object);

} // namespace ov::os::live
