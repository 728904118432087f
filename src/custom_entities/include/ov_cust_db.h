/* ov_cust_db.h - the entity module's exported database services for the user-interface
 * module and other product modules: a drawing file opened as a side database, and the
 * group an object belongs to, found by the object's handle. Main thread only. */
#pragma once

#include "ov_cust_export.h"
#include "tchar.h"

class AcDbDatabase;

/* A new database read from the drawing file (shared for reading, others may not write it),
 * or null for a null or empty path or a file that cannot be read (nothing is left behind
 * then). The caller owns the database and gives it back with ov_Cust_releaseAcDbDatabase. */
extern "C" OV_CUSTDB_API AcDbDatabase* ov_Cust_getAcDbDatabase(const TCHAR* path);
/* Deletes a database of ov_Cust_getAcDbDatabase; null does nothing. */
extern "C" OV_CUSTDB_API void ov_Cust_releaseAcDbDatabase(AcDbDatabase* database);

/* Copies into name the name of a group that the object with the handle (hexadecimal text)
 * belongs to, in the database given or the working one. With plantGroupsOnly set only the
 * plant groups count: names beginning "OV_" but neither "OV_CN_" nor "OV_CN0_" (without
 * regard to case). length is the whole buffer, terminator included: a longer name is cut to
 * length - 1 characters. Answers 0 when a name was copied, 1 when the object belongs to no
 * such group (name empty), -1 for a null buffer, a null handle or a length below 1, -2
 * without a database, -3 for a handle that names no object, -4 when the object or the group
 * dictionary cannot be opened. A buffer of length 1 or more is emptied first. */
extern "C" OV_CUSTDB_API int ov_Cust_getGroupNameFromHandle(TCHAR* name, int length,
                                                            const TCHAR* handle,
                                                            unsigned char plantGroupsOnly,
                                                            AcDbDatabase* database);
