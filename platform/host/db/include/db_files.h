/* db_files.h - drawing files on disk: the message of the last failure of a drawing read or
 * write (AcDbDatabase::readDwgFile, saveAs, dxfIn, dxfOut).
 *
 * The binary drawing file is this host's own format, not the commercial one: a magic text
 * and a format version, then the header variables, the ids of the tables and the
 * named-objects dictionary, and every object filed through the DWG filer with its handle;
 * objects of classes that are not registered when it is read are kept as proxies
 * (db_proxy.h).
 * DXF files are ASCII DXF of release AC1027 (texts in UTF-8) with the sections HEADER,
 * CLASSES (the classes of modules' objects), TABLES, BLOCKS, ENTITIES and OBJECTS. */
#pragma once

#include "rx_export.h"
#include "rx_status.h"
#include "tchar.h"

/* The message of the last drawing read or write that failed ("line 12: bad number 'x'"),
 * or the empty text when the last one succeeded. Kept by the host; valid until the next
 * drawing read or write. Never null. */
OV_HOST_API const TCHAR* ovdb_lastFileError();

/* What a drawing file holds, told by its first bytes whatever its name says. */
enum class OvDbFileKind {
    kNone,    // neither (or the file cannot be read)
    kDrawing, // this host's binary drawing file (AcDbDatabase::readDwgFile)
    kDxf,     // DXF, binary (its sentinel) or text (a comment or "0" and "SECTION" first)
};
OV_HOST_API OvDbFileKind ovdb_fileKind(const TCHAR* fileName);

class AcDbDatabase;

/* Saves the database as a drawing of the format the host's 2000 release reads: this host
 * has one binary format, so it is AcDbDatabase::saveAs with its statuses; eInvalidInput for
 * a null database. */
OV_HOST_API Acad::ErrorStatus acdbSaveAs2000(AcDbDatabase* database, const TCHAR* fileName);
