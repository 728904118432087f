/* db_proc.h - the procedural face of the database: entity names (ads_name) and object ids,
 * handles, entity data lists, stepping through the drawing's entities, registered
 * applications, symbol-name checks and table searches.
 *
 * An entity name holds an object's id key and its database's key, so a name of a deleted
 * database or a made-up one is refused. Functions without a database argument act on the
 * working database. */
#pragma once

#include "db_database.h"

/* The id of an entity name: eOk, or eInvalidInput (id null) for a name that names no live
 * object. */
OV_HOST_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
/* The entity name of an id: eOk, eNullObjectId or eInvalidObjectId (name cleared). */
OV_HOST_API Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);
/* The entity of a handle text in the working database: RTNORM, or RTERROR (name cleared)
 * for a bad text or an unknown or erased object. */
OV_HOST_API int acdbHandEnt(const TCHAR* handle, ads_name name);
/* The data list of an entity (or any object): (-1 name) (0 DXF name) followed by the
 * object's DXF groups (5 handle, 330 owner, then its classes' groups; (67 . 1) after the
 * entity part's marker for an entity in paper space); entGetX adds the extended
 * data (-3 then the 1001 parts) of the applications listed as RTSTR items (wildcard "*" for all). A
 * new list the caller releases, or null for a bad name or an erased object. */
OV_HOST_API resbuf* acdbEntGet(const ads_name name);
OV_HOST_API resbuf* acdbEntGetX(const ads_name name, const resbuf* applications);
/* The next entity of the working database after the given one (the first for null), in
 * the order entities were made, over the layouts and the sub-entities owned by entities;
 * erased ones are passed over. A polyline or mesh is followed by its vertex records and then
 * a SEQEND record, which have names of their own (acdbEntGet lists them; functions that
 * take an object refuse them). RTNORM, or RTERROR at the end or for a bad name. */
OV_HOST_API int acdbEntNext(const ads_name name, ads_name next);
/* The last main entity (owned by a layout block) of the working database: RTNORM, or
 * RTERROR when there is none. */
OV_HOST_API int acdbEntLast(ads_name name);
/* Registers an application name in the working database's application table: RTNORM
 * (also when it already is), RTERROR for an invalid name or without a database. */
OV_HOST_API int acdbRegApp(const TCHAR* applicationName);
/* RTNORM when the text is a valid symbol-table name (1 to 255 characters, none of
 * <>/\":;?*|,=` nor control characters; "|" allowed when pipeTest is 0), else RTERROR. */
OV_HOST_API int acdbSNValid(const TCHAR* name, int pipeTest);
/* The data list of a record of a table of the working database: table names "LAYER",
 * "LTYPE", "BLOCK", "APPID", "UCS", "VPORT" (any case): (0 table) (2 name) (70 flags), for
 * layers also (62 colour, negative when off) and (6 linetype), for blocks (10 origin) and,
 * for a block of an external reference (flags 4, overlays 4 + 8), (1 drawing path). With
 * setNext non-zero the next acdbTblNext of that table answers the record after this one.
 * A new list (the caller releases it) or null when the table or record is missing. */
OV_HOST_API resbuf* acdbTblSearch(const TCHAR* tableName, const TCHAR* name, int setNext);
/* Steps through a table of the working database in the order its records were added,
 * passing over erased ones: the first record when rewind is non-zero or on the first call,
 * else the one after the record answered last. The data list as acdbTblSearch gives it, or
 * null for an unknown table or after the last record. */
OV_HOST_API resbuf* acdbTblNext(const TCHAR* tableName, int rewind);

/* Erases an entity, or unerases it when it is erased. RTNORM, or RTERROR for a name that
 * names no live entity or when the entity cannot be opened for write (a locked layer). */
OV_HOST_API int acdbEntDel(const ads_name name);
/* Changes the object named by the (-1 name) group of the list to the record of the list,
 * read as acdbEntMake reads it (ovdb_readUserRecord in db_host.h): for the host's own
 * entities groups may come in any order without subclass markers, and groups left out keep
 * the object's values. A (0 type) group must name the object's class; a paper-space flag
 * (67) must name the entity's own space (entmod does not move entities). RTNORM, or RTERROR
 * (nothing changed) for a missing or stale name, another type or space, a record the
 * object's reader refuses, or an object that cannot be opened for write. */
OV_HOST_API int acdbEntMod(const resbuf* list);

/* Entity-name helpers. */
inline void acdbNameClear(ads_name name) {
    name[0] = name[1] = 0;
}
inline bool acdbNameNil(const ads_name name) {
    return name[0] == 0 && name[1] == 0;
}
inline void acdbNameSet(const ads_name from, ads_name to) {
    to[0] = from[0];
    to[1] = from[1];
}
inline bool acdbNameEqual(const ads_name a, const ads_name b) {
    return a[0] == b[0] && a[1] == b[1];
}
