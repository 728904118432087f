/* cadpick_dwg.cpp - the drawing an entity comes from: the drawing being edited, a drawing
 * attached through its block table, or one of the CAD service's drawings (ov_cadpick.h). */
#include "db_blockreference.h"
#include "db_database.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ov_cadpick.h"
#include "ov_cadsettings.h"
#include "ov_mem.h"
#include "ov_str.h"

namespace {

/* Characters of a full path, terminator included. */
const int kPathSize = OV_CADPICK_PATH_SIZE;

/* Depth of attached drawings searched: deeper nesting than this is taken for a cycle. */
const int kMostNesting = 32;

/* The full path of the attached drawing whose database is db, found among the block records
 * of the drawing, and of the drawings attached to it in turn (this host keeps a nested
 * reference in the block table of the drawing that attaches it); empty when none. */
std::basic_string<TCHAR> attachedThroughBlocks(AcDbDatabase* drawing, const AcDbDatabase* db,
                                               int depth = 0) {
    AcDbBlockTable* table = nullptr;
    if (!db || depth > kMostNesting || drawing->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return {};
    AcDbObjectIdArray records = table->recordIds();
    table->close();
    std::basic_string<TCHAR> path;
    for (int i = 0; i < records.length() && path.empty(); ++i) {
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, records[i], AcDb::kForRead) != Acad::eOk)
            continue; // erased
        AcDbDatabase* attached =
            record->isFromExternalReference() || record->isFromOverlayReference()
                ? record->xrefDatabase()
                : nullptr;
        record->close();
        if (attached == db) {
            const TCHAR* original = acdbOriginalXrefFullPathFor(db);
            path = original ? original : _T("");
        } else if (attached) {
            path = attachedThroughBlocks(attached, db, depth + 1);
        }
    }
    return path;
}

/* The path of the CAD service's drawing whose database is db; empty when none. */
std::basic_string<TCHAR> attachedThroughService(const AcDbDatabase* db) {
    ov_CADDwgIdList* list = ov_CADDwgIdList_create(0, 0, 1);
    std::basic_string<TCHAR> path;
    for (ov_CADDwgIdList_start(list); list && !ov_CADDwgIdList_eol(list);
         ov_CADDwgIdList_next(list)) {
        ov_CADDwgId* drawing = ov_CADDwgIdList_getCurr(list);
        TCHAR name[kPathSize] = {0};
        if (ov_AcCADDwgId_getAcDbDatabase(drawing) == db && ov_CADDwgId_getName(name, drawing) &&
            name[0]) {
            path = name;
            break;
        }
    }
    if (list)
        ov_CADDwgIdList_destroy(list);
    return path;
}

} // namespace

TCHAR* ov_AcCAD_getDwgNameFromEnt(const AcDbEntity* entity, int* xref, int* attached,
                                  int searchAttached) {
    if (xref)
        *xref = 0;
    if (attached)
        *attached = 0;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (!entity || !working)
        return nullptr;
    AcDbDatabase* db = entity->database();
    std::basic_string<TCHAR> path;
    if (db == working) {
        const TCHAR* fileName = nullptr;
        TCHAR current[kPathSize] = {0};
        if (db->getFilename(fileName) == Acad::eOk && fileName && *fileName)
            path = fileName;
        else if (ov_CAD_getDrawingName(current, kPathSize))
            path = current;
    } else {
        path = attachedThroughBlocks(working, db);
        if (!path.empty() && xref)
            *xref = 1;
        if (path.empty() && searchAttached) {
            path = attachedThroughService(db);
            if (!path.empty() && attached)
                *attached = 1;
        }
    }
    if (path.empty())
        return nullptr;
    TCHAR found[kPathSize] = {0};
    if (path.find_first_of(_T("\\/")) == std::basic_string<TCHAR>::npos &&
        acedFindFile(path.c_str(), found, kPathSize) == RTNORM)
        path = found;
    return ov_Str_dup(path.c_str());
}

TCHAR* ov_AcCAD_getDwgNameFromEntObjId(AcDbObjectId objectId, int* xref, int* attached,
                                       int searchAttached) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, objectId, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    TCHAR* path = ov_AcCAD_getDwgNameFromEnt(entity, xref, attached, searchAttached);
    entity->close();
    return path;
}

int ov_CADObjId_getDrawingName(TCHAR* name, const ov_CADObjId* id) {
    AcDbObjectId objectId;
    if (!name || ov_CADObjId_getAcDbObjectId(&objectId, id) != 1)
        return 0;
    int xref = 0, attached = 0;
    TCHAR* path = ov_AcCAD_getDwgNameFromEntObjId(objectId, &xref, &attached, 1);
    if (!path)
        return 0;
    ov_Str_ncpy(name, path, kPathSize - 1);
    ov_Free(path);
    return 1;
}

ov_CADDwgId* ov_CADObjId_getDwgId(const ov_CADObjId* id) {
    AcDbObjectId objectId;
    if (ov_CADObjId_getAcDbObjectId(&objectId, id) != 1)
        return nullptr;
    AcDbDatabase* db = ov_AcCAD_getAcDbDatabaseFromAcDbObjectId(objectId);
    if (!db)
        return nullptr;
    TCHAR* path = nullptr;
    if (db != acdbHostApplicationServices()->workingDatabase()) {
        int xref = 0, attached = 0;
        path = ov_AcCAD_getDwgNameFromEntObjId(objectId, &xref, &attached, 1);
    }
    const int kExistingDrawing = 64;
    ov_CADDwgId* drawing = ov_CADDwgId_create(path, kExistingDrawing);
    ov_Free(path);
    return drawing;
}
