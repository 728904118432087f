/* cadobjid_handle.cpp - entity names, handle texts, object ids and their databases; drawing
 * identifiers as they cross Lisp (ov_cadobjid.h). */
#include "cad_dwgid.h"
#include "db_database.h"
#include "db_proc.h"
#include "ov_cadobjid.h"
#include "os_live.h"

namespace {

/* Characters of a handle text: 16 hex digits and the terminator. */
const size_t kHandleSize = 17;
/* Group code of the handle in an entity's list. */
const short kHandleGroup = 5;

// Callers pass null to mean the working database.
AcDbDatabase* databaseOrWorking(AcDbDatabase* database) {
    return database != nullptr ? database : acdbHostApplicationServices()->workingDatabase();
}

} // namespace

// After the handle resolves, reading the entity's data back confirms that the name refers to an
// entity. On every failure the name is zeroed, so callers never see a partial result.
int ov_Ename_fromHandle(ads_name name, const TCHAR* handle) {
    if (name == nullptr)
        return 0;
    name[0] = name[1] = 0;
    if (handle == nullptr || acdbHandEnt(handle, name) != RTNORM) {
        name[0] = name[1] = 0;
        return 0;
    }
    resbuf* list = acdbEntGet(name);
    if (list == nullptr) {
        name[0] = name[1] = 0;
        return 0;
    }
    acutRelRb(list);
    return 1;
}

const TCHAR* ov_Ename_toHandle(const ads_name name) {
    // A single buffer is shared by every call, so each call overwrites the text returned by the
    // one before.
    static TCHAR handle[kHandleSize];
    if (name == nullptr)
        return nullptr;
    resbuf* list = acdbEntGet(name);
    const TCHAR* found = nullptr;
    // Stops at the first handle group found; an entity list without one returns null.
    for (resbuf* item = list; item != nullptr && found == nullptr; item = item->rbnext) {
        if (item->restype == kHandleGroup && item->resval.rstring != nullptr) {
            _tcsncpy(handle, item->resval.rstring, kHandleSize - 1);
            handle[kHandleSize - 1] = 0;
            found = handle;
        }
    }
    acutRelRb(list);
    return found;
}

int ov_AcCAD_getAcDbObjIdFromHandle(AcDbObjectId* objectId, const TCHAR* handle,
                                    AcDbDatabase* database) {
    AcDbDatabase* in = databaseOrWorking(database);
    if (objectId == nullptr || handle == nullptr || in == nullptr)
        return 0;
    AcDbHandle parsed(handle);
    if (parsed.isNull())
        return 0;
    // false asks the database to look up the handle only, not to create an id for it.
    return in->getAcDbObjectId(*objectId, false, parsed) == Acad::eOk ? 1 : 0;
}

int ov_AcCAD_getEntNameFromHandle(ads_name name, const TCHAR* handle, AcDbDatabase* database) {
    AcDbObjectId objectId;
    if (name == nullptr || ov_AcCAD_getAcDbObjIdFromHandle(&objectId, handle, database) != 1)
        return 0;
    return acdbGetAdsName(name, objectId) == Acad::eOk ? 1 : 0;
}

// The caller's buffer must hold kHandleSize characters, since the whole handle text is copied.
int ov_AcCAD_getHandleFromAcDbObjectId(TCHAR* handle, AcDbObjectId objectId) {
    ads_name name = {0, 0};
    if (handle == nullptr || acdbGetAdsName(name, objectId) != Acad::eOk)
        return 0;
    const TCHAR* text = ov_Ename_toHandle(name);
    if (text == nullptr)
        return 0;
    _tcscpy(handle, text);
    return 1;
}

int ov_Ename_fromHandleInDwgId(ads_name name, const TCHAR* handle, ov_CADDwgId* drawingId) {
    return ov_AcCAD_getEntNameFromHandle(name, handle, ov_AcCADDwgId_getAcDbDatabase(drawingId));
}

AcDbDatabase* ov_AcCAD_getAcDbDatabaseFromAcDbObjectId(AcDbObjectId objectId) {
    AcDbObject* object = nullptr;
    // The object is opened only long enough to read its database.
    if (acdbOpenObject(object, objectId, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbDatabase* database = object->database();
    object->close();
    return database;
}

AcDbDatabase* ov_AcCAD_getAcDbDatabaseFromEname(const ads_name name) {
    AcDbObjectId objectId;
    if (name == nullptr || acdbGetObjectId(objectId, name) != Acad::eOk)
        return nullptr;
    return ov_AcCAD_getAcDbDatabaseFromAcDbObjectId(objectId);
}

AcDbDatabase* ov_AcCADDwgId_getAcDbDatabase(const ov_CADDwgId* drawingId) {
    return drawingId != nullptr ? drawingId->database : nullptr;
}

ov_CADDwgId* ov_CADDwgId_check(ov_CADDwgId* drawingId, int checkTag) {
    if (drawingId == nullptr)
        return nullptr;
    // With checkTag set, only the first four characters of the tag are compared.
    if (checkTag && _tcsncmp(drawingId->tag, OV_CADDWGID_TAG, 4) != 0)
        return nullptr;
    return drawingId;
}

ov_CADDwgId* ov_CADDwgId_fromADSName(const ads_name name, int checkTag) {
    // Drawing identifiers cross Lisp as a registry key in the first integer and zero in the
    // second, matching ov_CADDwgId_toADSName.
    if (name == nullptr || name[1] != 0)
        return nullptr;
    /* Only a key the registry handed out for a live identifier names one: a raw address, a
     * guessed number or the key of an identifier already destroyed reads as none. */
    auto* record = static_cast<ov_CADDwgId*>(ov::os::live::find(name[0], OV_CADDWGID_KIND));
    return ov_CADDwgId_check(record, checkTag);
}

void ov_CADDwgId_toADSName(ads_name name, const ov_CADDwgId* drawingId) {
    // A null identifier or one without a key leaves name unchanged.
    ov::os::live::Key key = drawingId != nullptr ? ov::os::live::keyOf(drawingId) : 0;
    if (name == nullptr || key == 0)
        return;
    name[0] = key;
    name[1] = 0;
}
