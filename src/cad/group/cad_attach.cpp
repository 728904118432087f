/* cad_attach.cpp - attach records, the attached drawings of a drawing and re-placing their
 * references (ov_cadxref.h). */
#include <string>

#include "AcGeMatrix3d.h"
#include "cad_xref_internal.h"
#include "db_blockreference.h"
#include "db_database.h"
#include "ed_api.h"
#include "ov_cadobjid.h"
#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

using Text = std::basic_string<TCHAR>;

/* Characters of a full path, terminator included. */
const int kPathSize = 1024;

// Adapts the record destructor to the untyped callback the list uses when destroying.
void destroyElement(void* record) {
    ov_CADDwgAttachInfo_destroy(static_cast<ov_CADDwgAttachInfo*>(record));
}

// With a null drawing, or one without a database, the host's working database is used.
AcDbDatabase* databaseOf(ov_CADDwgId* drawing) {
    AcDbDatabase* db = drawing ? ov_AcCADDwgId_getAcDbDatabase(drawing) : nullptr;
    return db ? db : acdbHostApplicationServices()->workingDatabase();
}

bool given(const TCHAR* text) {
    // A null or empty name, or one starting with '*', counts as not given; callers then search all
    // blocks.
    return text && text[0] && text[0] != _T('*');
}

/* The full path the host's file search finds for the path; empty when none. */
Text foundPath(const Text& path) {
    // The buffer starts zeroed, and an empty path is never searched for.
    TCHAR found[kPathSize] = {0};
    return !path.empty() && acedFindFile(path.c_str(), found, kPathSize) == RTNORM ? Text(found)
                                                                                   : Text();
}

/* Appends a record per reference of the attached drawing's block when it qualifies. */
void collect(ov_CADDwgAttachInfoList*& list, AcDbBlockTableRecord* block, int kinds,
             const TCHAR* pathFilter) {
    int kind = 0;
    // Overlay is tested first, and only the kinds asked for in the mask qualify. A block matching
    // neither gives kind 0 and is skipped.
    if (block->isFromOverlayReference() && (kinds & OV_CAD_OVERLAY))
        kind = OV_CAD_OVERLAY;
    else if (block->isFromExternalReference() && (kinds & OV_CAD_ATTACHED))
        kind = OV_CAD_ATTACHED;
    const TCHAR* name = nullptr;
    if (kind == 0 || block->getName(name) != Acad::eOk)
        return;
    Text path = block->pathName();
    // A bare file name without a folder separator is resolved through the search first, so the
    // filter is compared with a full path where one can be found.
    if (path.find_first_of(_T("\\/")) == Text::npos) {
        const Text found = foundPath(path);
        if (!found.empty())
            path = found;
    }
    // The filter is compared without regard to case, before the second resolution.
    if (pathFilter && _tcsicmp(path.c_str(), pathFilter) != 0)
        return;
    // A path the search cannot find drops the block entirely.
    path = foundPath(path);
    if (path.empty())
        return;
    ov_CADBlockTransformList* placements = ovcad::blockTransformsOf(block);
    // Adds one record per placement, that is one per reference. The list is created only when the
    // first record exists, so it stays null when nothing qualifies.
    for (int n = 0; placements && ov_LnkList_getNth(placements, n); ++n) {
        auto* placement = static_cast<ov_CADBlockTransform*>(ov_LnkList_getNth(placements, n));
        ov_CADDwgAttachInfo* record =
            ov_CADDwgAttachInfo_create(name, kind, path.c_str(), placement->insertionPoint,
                                       placement->rotation, placement->angle);
        if (record && !list)
            list = ov_CADDwgAttachInfoList_create();
        if (record && ov_CADDwgAttachInfoList_insEnd(list, record) != 1)
            ov_CADDwgAttachInfo_destroy(record);
    }
    // The placements are destroyed here, whether or not any record was added.
    ov_CADBlockTransformList_destroy(placements);
}

/* The placement of the record as a block transform: the coordinate system of the matrix at
 * the point, or without a matrix the turn by the angle about z moved to the point. */
AcGeMatrix3d transformOf(const ov_CADBlockTransform* placement) {
    const double* p = placement->insertionPoint;
    const AcGeVector3d offset(p[0], p[1], p[2]);
    // With no matrix, the turn by the angle about z around the origin is applied first and then
    // the move. For angle π/2 at (10,0,0), the point (1,0,0) goes to (0,1,0) and then to (10,1,0).
    if (placement->rotation == nullptr)
        return AcGeMatrix3d::translation(offset) *
               AcGeMatrix3d::rotation(placement->angle, AcGeVector3d(0.0, 0.0, 1.0), AcGePoint3d());
    AcGeVector3d axes[3];
    // Each column of the rotation matrix becomes one axis, x then y then z, of the new coordinate
    // system.
    for (int column = 0; column < 3; ++column) {
        double xyz[3];
        for (int row = 0; row < 3; ++row)
            ov_RotMatrix_getElement(&xyz[row], placement->rotation, row, column);
        ov_Vector_asAcGeVector3d(&axes[column], xyz);
    }
    AcGeMatrix3d matrix;
    matrix.setCoordSystem(AcGePoint3d(p[0], p[1], p[2]), axes[0], axes[1], axes[2]);
    return matrix;
}

/* Gives one reference the transform, its layer thawed and unlocked for that moment; false
 * after printing when it cannot be done. */
bool replace(AcDbObjectId id, const AcGeMatrix3d& transform, const TCHAR* refName) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) {
        printWithName("Cannot open XREF for read: %s", "TOOL_1318", refName);
        return false;
    }
    AcDbLayerTableRecord* layer = nullptr;
    bool frozen = false, locked = false;
    // If the layer cannot be opened, the reference is still processed and no layer state is
    // touched.
    if (acdbOpenObject(layer, reference->layerId(), AcDb::kForWrite) == Acad::eOk) {
        frozen = layer->isFrozen();
        locked = layer->isLocked();
        layer->setIsFrozen(false);
        layer->setIsLocked(false);
    }
    bool done = false;
    if (reference->upgradeOpen() != Acad::eOk)
        printWithName("Cannot open XREF for write: %s", "TOOL_1317", refName);
    else if (reference->setBlockTransform(transform) != Acad::eOk)
        printWithName("Attempt to update XREF failed: %s", "TOOL_1316", refName);
    else
        done = true;
    reference->close();
    // The layer gets its saved frozen and locked state back only after the reference is closed.
    if (layer) {
        layer->setIsFrozen(frozen);
        layer->setIsLocked(locked);
        layer->close();
    }
    return done;
}

} // namespace

// Null names and paths are allowed and stay null. If a given text cannot be copied, or the
// placement cannot be made, the partial record is destroyed and null is returned.
ov_CADDwgAttachInfo* ov_CADDwgAttachInfo_create(const TCHAR* refName, int attachType,
                                                const TCHAR* dwgPath, const double* insertionPoint,
                                                const ov_RotMatrix* rotation, double angle) {
    auto* record = static_cast<ov_CADDwgAttachInfo*>(ov_Malloc(sizeof(ov_CADDwgAttachInfo)));
    if (record == nullptr)
        return nullptr;
    record->refName = refName ? ov_Str_dup(refName) : nullptr;
    record->dwgPath = dwgPath ? ov_Str_dup(dwgPath) : nullptr;
    record->attachType = attachType;
    record->placement = ovcad::newBlockTransform(insertionPoint, rotation, angle, nullptr);
    if ((refName && !record->refName) || (dwgPath && !record->dwgPath) || !record->placement) {
        ov_CADDwgAttachInfo_destroy(record);
        return nullptr;
    }
    return record;
}

// Accepts null. It frees both texts and the placement along with the record.
void ov_CADDwgAttachInfo_destroy(ov_CADDwgAttachInfo* record) {
    if (record == nullptr)
        return;
    ov_Free(record->refName);
    ov_Free(record->dwgPath);
    ovcad::destroyBlockTransform(record->placement);
    ov_Free(record);
}

// Builds the copy through create, so it gets its own texts and its own placement.
ov_CADDwgAttachInfo* ov_CADDwgAttachInfo_copy(const ov_CADDwgAttachInfo* record) {
    if (record == nullptr)
        return nullptr;
    return ov_CADDwgAttachInfo_create(
        ov_CADDwgAttachInfo_getRefName(record), ov_CADDwgAttachInfo_getAttachType(record),
        ov_CADDwgAttachInfo_getDwgPath(record), ov_CADDwgAttachInfo_getInsertionPoint(record),
        ov_CADDwgAttachInfo_getRMatrix(record), ov_CADDwgAttachInfo_getRadAngle(record));
}

const TCHAR* ov_CADDwgAttachInfo_getRefName(const ov_CADDwgAttachInfo* record) {
    return record ? record->refName : nullptr;
}

const TCHAR* ov_CADDwgAttachInfo_getDwgPath(const ov_CADDwgAttachInfo* record) {
    return record ? record->dwgPath : nullptr;
}

// A null record gives 0, which is neither attach kind.
int ov_CADDwgAttachInfo_getAttachType(const ov_CADDwgAttachInfo* record) {
    return record ? record->attachType : 0;
}

const double* ov_CADDwgAttachInfo_getInsertionPoint(const ov_CADDwgAttachInfo* record) {
    return record && record->placement ? record->placement->insertionPoint : nullptr;
}

const ov_RotMatrix* ov_CADDwgAttachInfo_getRMatrix(const ov_CADDwgAttachInfo* record) {
    return record && record->placement ? record->placement->rotation : nullptr;
}

double ov_CADDwgAttachInfo_getRadAngle(const ov_CADDwgAttachInfo* record) {
    return record && record->placement ? record->placement->angle : 0.0;
}

ov_CADDwgAttachInfoList* ov_CADDwgAttachInfoList_create(void) {
    return ov_LnkList_create(nullptr);
}

int ov_CADDwgAttachInfoList_insEnd(ov_CADDwgAttachInfoList* list, ov_CADDwgAttachInfo* record) {
    // Returns 0 when either argument is null. The caller then still owns the record, which is why
    // callers destroy it on failure.
    return list && record ? ov_LnkList_insEnd(list, record) : 0;
}

ov_CADDwgAttachInfoList* ov_CADDwgAttachInfoList_copy(ov_CADDwgAttachInfoList* list) {
    if (list == nullptr)
        return nullptr;
    ov_CADDwgAttachInfoList* copy = ov_CADDwgAttachInfoList_create();
    const int count = ov_LnkList_length(list);
    // Records that fail to copy or insert are skipped, so the copy can be shorter than the
    // original. Null is returned only for a null list or a list that cannot be created.
    for (int n = 0; copy && n < count; ++n) {
        ov_CADDwgAttachInfo* record = ov_CADDwgAttachInfo_copy(
            static_cast<ov_CADDwgAttachInfo*>(ov_LnkList_getNthSavePos(list, n)));
        if (record && ov_CADDwgAttachInfoList_insEnd(copy, record) != 1)
            ov_CADDwgAttachInfo_destroy(record);
    }
    return copy;
}

int ov_CADDwgAttachInfoList_destroy(ov_CADDwgAttachInfoList* list) {
    return ov_LnkList_destroy(list, destroyElement);
}

ov_CADDwgAttachInfo* ov_CADDwgAttachInfoList_getCurr(ov_CADDwgAttachInfoList* list) {
    return static_cast<ov_CADDwgAttachInfo*>(ov_LnkList_getCurr(list));
}

ov_CADDwgAttachInfo* ov_CADDwgAttachInfoList_getNth(ov_CADDwgAttachInfoList* list, int n) {
    // A negative index gives null without asking the list.
    return n < 0 ? nullptr : static_cast<ov_CADDwgAttachInfo*>(ov_LnkList_getNth(list, n));
}

ov_CADDwgAttachInfoList* ov_CADDwgId_getAttachedDrawings(ov_CADDwgId* drawing, int kinds,
                                                         const TCHAR* blockName,
                                                         const TCHAR* path) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CADDwgId_getAttachedDrawings");
    AcDbDatabase* db = databaseOf(drawing);
    AcDbBlockTable* table = nullptr;
    // A mask without either attach kind returns null before the database is looked at.
    if (!(kinds & (OV_CAD_ATTACHED | OV_CAD_OVERLAY)) || db == nullptr ||
        db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    ov_CADDwgAttachInfoList* list = nullptr;
    // When a block name is given, only that block is examined and the path filter is ignored.
    if (given(blockName)) {
        AcDbBlockTableRecord* block = nullptr;
        if (table->getAt(blockName, block, AcDb::kForRead) == Acad::eOk) {
            collect(list, block, kinds, nullptr);
            block->close();
        }
        table->close();
        return list;
    }
    // The table is closed before the walk over every block. The path filter applies only in this
    // branch.
    table->close();
    ovcad::forEachBlock(db, [&](AcDbBlockTableRecord* block) {
        collect(list, block, kinds, given(path) ? path : nullptr);
    });
    return list;
}

int ov_CAD_updateAttachedDrawings(ov_CADDwgId* drawing, const ov_CADDwgAttachInfo* record) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_updateAttachedDrawings");
    const TCHAR* name = ov_CADDwgAttachInfo_getRefName(record);
    AcDbDatabase* db = databaseOf(drawing);
    // A null record yields a null name here, so the check returns before record->placement is
    // read.
    if (name == nullptr || record->placement == nullptr || db == nullptr)
        return 0;
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        acutPrintf(_T("%s"), ov_Msg("Cannot open block table for read.", "TOOL_1315", kLineFormat));
        return 0;
    }
    AcDbObjectId blockId;
    const bool found = table->getAt(name, blockId) == Acad::eOk;
    table->close();
    if (!found) {
        printWithName("Cannot find block table record for XREF: %s", "TOOL_1319", name);
        return 0;
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) {
        printWithName("Cannot open block table record for XREF: %s", "TOOL_1313", name);
        return 0;
    }
    AcDbObjectIdArray ids;
    const bool walked = ovcad::referenceIds(ids, block);
    block->close();
    if (!walked) {
        printWithName("Cannot create block reference iterator for XREF: %s", "TOOL_1312", name);
        return 0;
    }
    // The transform is computed once and then applied to every reference of the block.
    const AcGeMatrix3d transform = transformOf(record->placement);
    int answer = 1;
    // A failing reference sets the result to 0, but the loop still updates the remaining
    // references.
    for (int i = 0; i < ids.length(); ++i)
        if (!replace(ids[i], transform, name))
            answer = 0;
    return answer;
}

void printWithName(const char* text, const char* key, const TCHAR* name) {
    TCHAR line[kLineSize];
    // A null name is printed as empty text.
    _sntprintf(line, kLineSize, ov_Msg(text, key, kLineFormat), name ? name : _T(""));
    // Truncation may leave the buffer without a terminator, so the last slot is forced to 0.
    line[kLineSize - 1] = 0;
    acutPrintf(_T("%s"), line);
}
