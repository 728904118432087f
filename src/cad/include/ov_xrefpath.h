/* ov_xrefpath.h - what a drawing remembers of the drawings attached to it, in two
 * dictionaries of its named-objects dictionary holding xrecords:
 *   OV_XREFPATHS   anonymous key ("*A<n>") -> {1: the attached drawing's full path,
 *                                              70: a 16-bit flag word}
 *   OV_XREFGROUPS  plant group name        -> {1: the OV_XREFPATHS key of the drawing
 *                                              holding the group}
 * Paths are compared without case. Entries made by the resolve carry the flag word 2.
 * A null database means the working one. Host main thread only; dictionaries and entries
 * are opened and closed within each call. */
#pragma once

#include "db_ids.h"
#include "ov_tlc_export.h"

class AcDbDatabase;
class AcDbDictionary;

#define OV_XREFPATHS_DICT _T("OV_XREFPATHS")
#define OV_XREFGROUPS_DICT _T("OV_XREFGROUPS")
/* The flag word of entries made by the resolve. */
#define OV_XREFPATH_RESOLVED 2

#ifdef __cplusplus
extern "C" {
#endif

/* The dictionary of the database opened in the mode (0 read, 1 write), made when missing
 * (then answered open for write); null when the named-objects dictionary cannot be opened
 * or the entry cannot be read. The caller closes it. */
OV_TLC_API AcDbDictionary* ov_XrefGroupsDict_get(AcDbDatabase* db, int mode);
OV_TLC_API AcDbDictionary* ov_XrefPathsDict_get(AcDbDatabase* db, int mode);

/* A new entry holding the path key under the group name; 0 when an argument is missing or
 * the host refuses. */
OV_TLC_API int ov_XrefGroup_set(AcDbDictionary* groups, const TCHAR* group, const TCHAR* key);
/* A copy (ov_Free) of the path key of the group's entry, or null. */
OV_TLC_API TCHAR* ov_XrefGroup_getPathKey(AcDbDictionary* groups, const TCHAR* group);
/* A copy (ov_Free) of the path of the group's drawing, its flag word into flags; or null. */
OV_TLC_API TCHAR* ov_XrefGroup_getXrefPath(int* flags, AcDbDictionary* groups,
                                           AcDbDictionary* paths, const TCHAR* group);
/* Records every plant group of the named drawing (containers left out, erased ones and
 * empty names skipped) under the path key. */
OV_TLC_API void ov_XrefGroup_save(AcDbDatabase* db, const TCHAR* key, const TCHAR* drawing);

/* The key of the path's entry (made when there is none), its flag word set; a static
 * buffer, or null. Without a dictionary the working drawing's is used. */
OV_TLC_API const TCHAR* ov_XrefPath_set(AcDbDictionary* paths, const TCHAR* path, int flags);
/* A copy (ov_Free) of the path under the key, its flag word into flags when the entry holds
 * one; null when the key is null or absent. */
OV_TLC_API TCHAR* ov_XrefPath_get(int* flags, AcDbDictionary* paths, const TCHAR* key);
/* The key of the first entry of the path (static buffer), or null. */
OV_TLC_API const TCHAR* ov_XrefPath_getKeyFromPath(AcDbDatabase* db, const TCHAR* path);
/* The path of the drawing a block shows: as stored when it names a folder, else as the
 * host's file search finds it (static buffer); null when there is none. */
OV_TLC_API const TCHAR* ov_XrefPath_getFromBlockName(AcDbDatabase* db, const TCHAR* block);
/* Removes the key's entry and every group entry that points to it. */
OV_TLC_API void ov_XrefPath_removeByKey(AcDbDatabase* db, const TCHAR* key);
/* The same for the key of a path; nothing when the path has no entry. */
OV_TLC_API void ov_XrefPath_removeByPath(AcDbDatabase* db, const TCHAR* path);
/* Removes the entries whose flag word shares a bit with the mask (those without one when
 * the mask has bit 1) and the group entries that point to them, printing what went. 1, or
 * 0 when an entry could not be walked, read or removed. */
OV_TLC_API int ov_XrefPath_purge(AcDbDatabase* db, int mask);
/* Brings the record in line with the drawings attached now: without any, everything is
 * purged; with checkOnly nothing more. Otherwise entries of drawings found at a new file
 * take that path (the block too), entries of drawings no longer attached go, and drawings
 * without an entry get one (flag word 2) with their plant groups. */
OV_TLC_API void ov_XrefPath_resolve(AcDbDatabase* db, int checkOnly);

#ifdef __cplusplus
}
#endif
