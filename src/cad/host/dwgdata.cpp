/* dwgdata.cpp - drawing data of a drawing named by its identifier, and the drawing identity
 * code kept in it (ov_dwgdata.h). */
#include <sys/time.h>

#include <ctime>

#include "db_database.h"
#include "fldchain.h"
#include "ov_cadobjid.h"
#include "ov_dwgdata.h"
#include "ov_rb.h"
#include "ov_str.h"

namespace {

/* The longest identity code read back, and the letters it never begins with. */
const int kCodeLimit = 9;
/* The longest base-36 text of a time the tools library writes (36 to the 9th is 10 digits). */
const int kCreatedLimit = 10;
// Created codes never begin with these two letters in any case; a code starting "cn3" becomes
// "cO3".
const TCHAR kContainerPrefix[] = _T("CN");
// Converts seconds to milliseconds and microseconds to milliseconds.
const int kMillisecondsPerSecond = 1000;

/* The drawing's database: the working one for a null identifier; null for an identifier
 * without database. */
AcDbDatabase* databaseOf(ov_CADDwgId* dwg) {
    // A null identifier means the working drawing.
    if (!dwg)
        return acdbHostApplicationServices()->workingDatabase();
    return ov_AcCADDwgId_getAcDbDatabase(dwg);
}

// True only for a non-null, non-empty text.
bool named(const TCHAR* text) {
    return text && *text;
}

} // namespace

// With a template, the fields are read into it; null when the drawing has no database.
ov_FldList* ov_AcDwgData_getFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                    ov_FldList* templ) {
    AcDbDatabase* db = databaseOf(dwg);
    return db ? ov_AcDwgData_getFldListFromAcDbDatabase(db, app, record, templ) : nullptr;
}

// Reads the record's chain, which is null when the record is missing. The list is merged into it,
// or replaces it when replace is set, and the result is saved. The chain is released whatever the
// outcome, and 1 needs both the merge and the save to succeed.
int ov_AcDwgData_setFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                            ov_FldList* list, int replace) {
    AcDbDatabase* db = databaseOf(dwg);
    if (!db || !named(app) || !named(record) || !list)
        return 0;
    resbuf* chain = ov_AcXrecord_getFromDict(db, app, record);
    int done = ov_AcDwgData_fromFldList(&chain, list, replace) == 1 &&
                       ov_AcXrecord_saveToDict(db, app, record, chain) == 1
                   ? 1
                   : 0;
    ov_ResBuf_release(chain);
    return done;
}

// The chain is fetched only to test whether the record exists and is non-empty; a missing record
// gives 0.
int ov_AcDwgData_deleteFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record) {
    AcDbDatabase* db = databaseOf(dwg);
    resbuf* chain = db ? ov_AcXrecord_getFromDict(db, app, record) : nullptr;
    if (!chain)
        return 0;
    ov_ResBuf_release(chain);
    return ov_AcXrecord_removeFromDict(db, app, record);
}

// The names of the records under app.
ov_StrList* ov_AcDwgData_getXGroups(ov_CADDwgId* dwg, const TCHAR* app) {
    AcDbDatabase* db = databaseOf(dwg);
    return db ? ov_AcXrecord_GetKeysFromDict(db, app) : nullptr;
}

// The ov_DwgData_ list functions here and below forward to their ov_AcDwgData_ counterparts.
ov_FldList* ov_DwgData_getFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                  ov_FldList* templ) {
    return ov_AcDwgData_getFldList(dwg, app, record, templ);
}

int ov_DwgData_setFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record, ov_FldList* list,
                          int replace) {
    return ov_AcDwgData_setFldList(dwg, app, record, list, replace);
}

int ov_DwgData_deleteFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record) {
    return ov_AcDwgData_deleteFldList(dwg, app, record);
}

ov_StrList* ov_DwgData_getXGroups(ov_CADDwgId* dwg, const TCHAR* app) {
    return ov_AcDwgData_getXGroups(dwg, app);
}

// A list holding only the named field, or null when the field or record is absent.
ov_FldList* ov_DwgData_getFld(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                              const TCHAR* fld) {
    AcDbDatabase* db = databaseOf(dwg);
    return db ? ov_AcDwgData_getFldFromAcDbDatabase(db, app, record, fld) : nullptr;
}

// With replace set, the existing value is not read, and the new field stands alone. Otherwise it
// is built on the current one. present means the value was already there, so nothing is written
// and 1 is returned. The field is merged in with replace 0, so the record's other fields stay.
int ov_DwgData_setFld(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record, const TCHAR* fld,
                      int type, const void* value, int replace, int unique) {
    if (!named(app) || !named(record) || !named(fld) || !type || !value)
        return 0;
    bool present = false;
    ov_FldList* field =
        ovcad::fieldWithValue(replace ? nullptr : ov_DwgData_getFld(dwg, app, record, fld), fld,
                              type, value, replace, unique, &present);
    int done = field && (present || ov_DwgData_setFldList(dwg, app, record, field, 0) == 1) ? 1 : 0;
    ov_FldList_destroy(field);
    return done;
}

// Reads the whole record, removes the field and writes the record back with replace 1, so the
// field does not survive a merge. Returns 0 when the record is missing, the field is not in it, or
// saving fails.
int ov_DwgData_deleteFld(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                         const TCHAR* fld) {
    ov_FldList* list = ov_DwgData_getFldList(dwg, app, record, nullptr);
    int done = list && named(fld) && ov_FldList_delFld(list, fld) == 1 &&
                       ov_DwgData_setFldList(dwg, app, record, list, 1) == 1
                   ? 1
                   : 0;
    ov_FldList_destroy(list);
    return done;
}

// Removes the value, or each match when all is set. A field left empty is deleted; otherwise the
// remaining values are merged back with replace 0. Returns 0 when no value was removed.
int ov_DwgData_deleteFldValue(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                              const TCHAR* fld, int type, const void* value, int all) {
    if (!type || !value || !named(fld))
        return 0;
    ov_FldList* current = ov_DwgData_getFld(dwg, app, record, fld);
    bool removed = false;
    ov_FldList* rest =
        current ? ovcad::fieldWithoutValue(current, fld, type, value, all, &removed) : nullptr;
    int done = 0;
    if (removed)
        done = ov_FldList_count(rest) == 0 ? ov_DwgData_deleteFld(dwg, app, record, fld)
                                           : ov_DwgData_setFldList(dwg, app, record, rest, 0);
    ov_FldList_destroy(rest);
    ov_FldList_destroy(current);
    return done;
}

// A non-zero flag turns undo recording off for that drawing's database.
int ov_DwgData_disableUndoRecording(ov_CADDwgId* dwg, int flag) {
    AcDbDatabase* db = databaseOf(dwg);
    if (!db)
        return 0;
    db->disableUndoRecording(flag != 0);
    return 1;
}

/* ---- drawing identity code ---- */

const TCHAR* ov_DwgIdCode_create(void) {
    // Shared buffer that each call overwrites; it holds 10 characters plus a terminator.
    static TCHAR code[kCreatedLimit + 1];
    tzset();
    timeval now{};
    gettimeofday(&now, nullptr);
    // Milliseconds since the epoch, with sub-millisecond microseconds dropped: tv_sec 2 and
    // tv_usec 345678 give 2345. A double holds the value without integer overflow.
    double milliseconds = static_cast<double>(now.tv_sec) * kMillisecondsPerSecond +
                          static_cast<double>(now.tv_usec / kMillisecondsPerSecond);
    ov_Str_ncpy(code, ov_Base36_fromBase10(milliseconds), kCreatedLimit);
    // Only the first two letters are compared, case ignored.
    if (_tcsnicmp(code, kContainerPrefix, 2) == 0)
        code[1] = _T('O');
    // Null when the conversion produced no text.
    return code[0] ? code : nullptr;
}

// Shared buffer of at most kCodeLimit characters. Null when the drawing holds no code or an empty
// one.
const TCHAR* ov_DwgIdCode_get(ov_CADDwgId* dwg) {
    static TCHAR code[kCodeLimit + 1];
    code[0] = 0;
    ov_FldList* field =
        ov_DwgData_getFld(dwg, OV_DWGDATA_APP, OV_DWGDATA_DWGINFO, OV_DWGDATA_DWGIDCODE);
    if (field)
        ov_FldList_getChar(field, OV_DWGDATA_DWGIDCODE, code, kCodeLimit);
    ov_FldList_destroy(field);
    return code[0] ? code : nullptr;
}

// replace 1 skips reading the old value, so the code overwrites any existing one; a null code
// gives 0.
int ov_DwgIdCode_set(ov_CADDwgId* dwg, const TCHAR* code) {
    if (!code)
        return 0;
    return ov_DwgData_setFld(dwg, OV_DWGDATA_APP, OV_DWGDATA_DWGINFO, OV_DWGDATA_DWGIDCODE,
                             OV_FLDTYPE_CHAR, code, 1, 1);
}

// Without force, an existing code is kept and 0 is returned. A failed create hands null to
// ov_DwgIdCode_set, which gives 0.
int ov_DwgIdCode_addToDrawing(ov_CADDwgId* dwg, int force) {
    if (!force && ov_DwgIdCode_get(dwg))
        return 0;
    return ov_DwgIdCode_set(dwg, ov_DwgIdCode_create());
}
