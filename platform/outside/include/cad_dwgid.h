/* cad_dwgid.h - the drawing identifier of the outside CAD service as it is handed out: the
 * part of the record that others read. The service makes, owns and frees every record;
 * a reader never writes one.
 *
 * A record that crosses Lisp or an entity name travels as its key in the registry of live
 * objects (os_live.h) under OV_CADDWGID_KIND: a destroyed record's key names nothing. */
#pragma once

#include "os_text.h"

class AcDbDatabase;

/* The kind of the records in the registry of live objects. */
#define OV_CADDWGID_KIND "ov_CADDwgId"
/* The characters every record begins with. */
#define OV_CADDWGID_TAG _T("OV_D")

struct OvCadDwgRecord {
    TCHAR tag[4];           /* OV_CADDWGID_TAG, not terminated */
    const TCHAR* path;      /* the drawing's full path; null for a drawing never saved */
    AcDbDatabase* database; /* the drawing; null once the drawing is gone */
};
