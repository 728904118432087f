/* cad_blockxform.cpp - placements of block references in the working drawing, nested
 * attachments followed up to it (ov_cadxref.h). */
#include <string>

#include "AcGeMatrix3d.h"
#include "AcGeVector3d.h"
#include "db_blockreference.h"
#include "db_database.h"
#include "ed_api.h"
#include "cad_xref_internal.h"
#include "ov_cadxref.h"
#include "ov_diag.h"
#include "ov_error.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

/* The general error code under which placement failures are queued. */
const int kPlacementError = 11;
/* Attachments followed upwards at most (a guard against a reference cycle). */
const int kMostNesting = 32;

// Reads the position, block transform and rotation of block references. When a reference lives in
// an attached drawing rather than the working one, it composes that placement with the placement
// of the first reference to that drawing's xref block, climbing at most kMostNesting levels.
// ov_CAD_getBlockTransform copies one placement into caller buffers. placementList builds lists of
// heap records for ov_CAD_getAllBlockTransforms and ovcad::blockTransformsOf, and those records
// are freed one by one through destroyBlockTransform. Open failures are queued as custom errors
// under kPlacementError, while name and iterator failures are printed.
AcDbDatabase* working() {
    return acdbHostApplicationServices()->workingDatabase();
}

/* Queues the host-status text of a failed open as a custom error. */
void queueOpenFailure(Acad::ErrorStatus status) {
    TCHAR text[kLineSize];
    // Builds the text from the failed call's name and its status, bounded by kLineSize characters
    // including the terminator.
    ov_Error_getARXErrorMsg(text, kLineSize, _T("acdbOpenObject"), status);
    ov_Error_submitCustomError(text, kPlacementError, nullptr, nullptr);
}

// One reference's placement: insertion point, full block transform and rotation angle, composed by
// placementOf. angle starts at zero, so a parent that is never read stays neutral.
struct Placement {
    AcGePoint3d point;
    AcGeMatrix3d matrix;
    double angle = 0.0;
};

/* The first reference of a block record, or a null id. */
AcDbObjectId firstReference(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(block, blockId, AcDb::kForRead);
    if (status != Acad::eOk) {
        queueOpenFailure(status);
        return AcDbObjectId();
    }
    // first stays null when the block has no references or the iterator cannot be made, so
    // placementOf then stops with eNullObjectId and the child keeps its own placement.
    AcDbObjectId first;
    AcDbBlockReferenceIdIterator* references = nullptr;
    if (block->newBlockReferenceIdIterator(references) == Acad::eOk) {
        references->start();
        if (!references->done())
            references->getBlockReferenceId(first);
        // The iterator from newBlockReferenceIdIterator belongs to the caller and is deleted
        // before the block is closed.
        delete references;
    }
    block->close();
    return first;
}

/* The placement of one reference in the working drawing: a reference inside an attached
 * drawing is carried on by the placement of that drawing's own reference. */
Acad::ErrorStatus placementOf(Placement& out, AcDbObjectId referenceId, int depth = 0) {
    // A null id, as firstReference gives for an attached drawing with no reference, ends the climb
    // without queueing an error.
    if (referenceId.isNull())
        return Acad::eNullObjectId;
    AcDbBlockReference* reference = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(reference, referenceId, AcDb::kForRead);
    if (status != Acad::eOk) {
        queueOpenFailure(status);
        return status;
    }
    out.point = reference->position();
    out.matrix = reference->blockTransform();
    out.angle = reference->rotation();
    // The database is taken before close, because the reference pointer must not be used once it
    // is closed.
    AcDbDatabase* db = reference->database();
    reference->close();
    // The climb stops with the placement read so far when the reference belongs to the working
    // drawing, has no database, or is kMostNesting (32) levels up.
    if (db == nullptr || db == working() || depth >= kMostNesting)
        return Acad::eOk;
    Placement parent;
    // A parent that cannot be read leaves the reference's placement in its own drawing and still
    // answers eOk, so callers cannot tell the two cases apart.
    if (placementOf(parent, firstReference(db->xrefBlockId()), depth + 1) != Acad::eOk)
        return Acad::eOk;
    // The parent's placement, applied after the reference's own.
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    // Only the parent's axes are used to orient the point, and parent.point is then added. With
    // parent point (10,0,0), x axis (0,1,0) and y axis (-1,0,0), the child point (1,0,0) becomes
    // (0,1,0)+(10,0,0) = (10,1,0).
    parent.matrix.getCoordSystem(origin, x, y, z);
    AcGeMatrix3d orientation;
    orientation.setCoordSystem(AcGePoint3d(), x, y, z);
    out.point = out.point.transformBy(orientation) + parent.point.asVector();
    // Parent on the left, so the child's own transform is applied first, as with the point above.
    out.matrix = parent.matrix * out.matrix;
    // Rotations add in radians, e.g. 0.5 inside a parent turned 1.0 gives 1.5.
    out.angle += parent.angle;
    return Acad::eOk;
}

// Copies the upper-left 3×3 block column by column, so any scale in the block transform stays in
// the rotation and the translation is dropped.
void writeRotation(ov_RotMatrix* rotation, const AcGeMatrix3d& matrix) {
    for (int column = 0; column < 3; ++column)
        ov_RotMatrix_setColumnValues(rotation, column, matrix(0, column), matrix(1, column),
                                     matrix(2, column));
}

/* A new record of the placement, named when a name is given; null when memory runs out. */
ov_CADBlockTransform* newRecord(const Placement& placement, const TCHAR* name) {
    // A scratch rotation: newBlockTransform copies it, so it is destroyed here whether or not a
    // record was made.
    ov_RotMatrix* rotation = ov_RotMatrix_create();
    if (rotation == nullptr)
        return nullptr;
    writeRotation(rotation, placement.matrix);
    const double point[3] = {placement.point.x, placement.point.y, placement.point.z};
    ov_CADBlockTransform* record = ovcad::newBlockTransform(point, rotation, placement.angle, name);
    ov_RotMatrix_destroy(rotation);
    return record;
}

} // namespace

// Appends without clearing ids; ids whose lookup fails are skipped, and the result is false only
// when no iterator can be made.
bool ovcad::referenceIds(AcDbObjectIdArray& ids, const AcDbBlockTableRecord* block) {
    AcDbBlockReferenceIdIterator* references = nullptr;
    if (block->newBlockReferenceIdIterator(references) != Acad::eOk)
        return false;
    AcDbObjectId id;
    for (references->start(); !references->done(); references->step())
        if (references->getBlockReferenceId(id) == Acad::eOk)
            ids.append(id);
    delete references;
    return true;
}

namespace {

/* The ids of the references of the named block of the working drawing; false after
 * printing when the block table, the block or its references cannot be had. */
bool referencesOf(AcDbObjectIdArray& ids, const TCHAR* blockName, bool tellTable) {
    AcDbDatabase* db = working();
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        // tellTable is false from ov_CAD_getBlockTransform, so a missing block table stays silent
        // there, while block and iterator failures are always printed.
        if (tellTable)
            acutPrintf(_T("%s"),
                       ov_Msg("Cannot open block table for read.", "TOOL_1315", kLineFormat));
        return false;
    }
    AcDbBlockTableRecord* block = nullptr;
    const bool opened = table->getAt(blockName, block, AcDb::kForRead) == Acad::eOk;
    // The table is closed as soon as the record is fetched, on success or failure.
    table->close();
    if (!opened) {
        printWithName("Cannot open block table record for XREF: %s", "TOOL_1313", blockName);
        return false;
    }
    const bool walked = ovcad::referenceIds(ids, block);
    block->close();
    if (!walked)
        printWithName("Cannot create block reference iterator for XREF: %s", "TOOL_1312",
                      blockName);
    return walked;
}

/* A list of the placements of the references, each named when a name is given; null when
 * none could be read. */
ov_CADBlockTransformList* placementList(const AcDbObjectIdArray& ids, const TCHAR* name) {
    // The list is made only for the first record, so when no placement can be read the answer is
    // null rather than an empty list.
    ov_CADBlockTransformList* list = nullptr;
    for (int i = 0; i < ids.length(); ++i) {
        Placement placement;
        if (placementOf(placement, ids[i]) != Acad::eOk)
            continue;
        ov_CADBlockTransform* record = newRecord(placement, name);
        if (record == nullptr)
            continue;
        if (list == nullptr)
            list = ov_LnkList_create(nullptr);
        // Any insert answer other than 1 counts as failed, and the record is destroyed so that it
        // cannot leak.
        if (list == nullptr || ov_LnkList_insEnd(list, record) != 1)
            ovcad::destroyBlockTransform(record);
    }
    return list;
}

} // namespace

int ov_CAD_getBlockTransform(double* insertionPoint, ov_RotMatrix* rotation, double* angle,
                             const TCHAR* blockName) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_getBlockTransform");
    // The outputs are reset to origin, identity and zero before any check, so a 0 return still
    // leaves neutral values behind.
    if (insertionPoint) {
        for (int i = 0; i < 3; ++i)
            insertionPoint[i] = 0.0;
    }
    if (rotation)
        ov_RotMatrix_setIdentity(rotation);
    if (angle)
        *angle = 0.0;
    AcDbObjectIdArray ids;
    // Returns 0 when there is no name, no output is asked for, or the block has no reference.
    if (blockName == nullptr || (!insertionPoint && !rotation && !angle) ||
        !referencesOf(ids, blockName, false) || ids.isEmpty())
        return 0;
    // With several references, a warning is printed and queued, and the first id alone is used.
    if (ids.length() > 1) {
        TCHAR line[kLineSize];
        _sntprintf(line, kLineSize,
                   ov_Msg("Warning: %ld instances of block reference, %s, found. Results may be "
                          "ambiguous.",
                          "TOOL_1314", kLineFormat),
                   2L, blockName);
        line[kLineSize - 1] = 0;
        acutPrintf(_T("%s"), line);
        ov_Error_submitCustomError(line, kPlacementError, nullptr, nullptr);
    }
    Placement placement;
    if (placementOf(placement, ids[0]) != Acad::eOk)
        return 0;
    if (insertionPoint) {
        for (int i = 0; i < 3; ++i)
            insertionPoint[i] = placement.point[i];
    }
    if (rotation)
        writeRotation(rotation, placement.matrix);
    if (angle)
        *angle = placement.angle;
    return 1;
}

// A nonzero withName gives each record its own copy of blockName, and null means failure or no
// readable placement.
ov_CADBlockTransformList* ov_CAD_getAllBlockTransforms(const TCHAR* blockName, int withName) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_CAD_getAllBlockTransforms");
    AcDbObjectIdArray ids;
    if (blockName == nullptr || !referencesOf(ids, blockName, true))
        return nullptr;
    return placementList(ids, withName ? blockName : nullptr);
}

ov_CADBlockTransform* ovcad::newBlockTransform(const double* point, const ov_RotMatrix* rotation,
                                               double angle, const TCHAR* name) {
    // Both pointers are set before the check, so destroyBlockTransform on a half-built record
    // frees only what was made.
    auto* record = static_cast<ov_CADBlockTransform*>(ov_Malloc(sizeof(ov_CADBlockTransform)));
    if (record == nullptr)
        return nullptr;
    record->refName = name ? ov_Str_dup(name) : nullptr;
    record->rotation = rotation ? ov_RotMatrix_create() : nullptr;
    if ((name && record->refName == nullptr) || (rotation && record->rotation == nullptr)) {
        ovcad::destroyBlockTransform(record);
        return nullptr;
    }
    if (rotation)
        ov_RotMatrix_copy(record->rotation, rotation);
    for (int i = 0; i < 3; ++i)
        record->insertionPoint[i] = point ? point[i] : 0.0;
    record->angle = angle;
    return record;
}

// Tolerates null, so it can serve as the list's element destructor on any element.
void ovcad::destroyBlockTransform(void* element) {
    auto* record = static_cast<ov_CADBlockTransform*>(element);
    if (record == nullptr)
        return;
    ov_Free(record->refName);
    ov_RotMatrix_destroy(record->rotation);
    ov_Free(record);
}

ov_CADBlockTransformList* ovcad::blockTransformsOf(AcDbBlockTableRecord* block) {
    AcDbObjectIdArray ids;
    return ovcad::referenceIds(ids, block) ? placementList(ids, nullptr) : nullptr;
}

bool ovcad::forEachBlock(AcDbDatabase* db,
                         const std::function<void(AcDbBlockTableRecord*)>& visit) {
    AcDbBlockTable* table = nullptr;
    // A null database or an unreadable table answers false without calling visit.
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbSymbolTableIterator* it = nullptr;
    const bool walked = table->newIterator(it) == Acad::eOk;
    table->close();
    for (; walked && !it->done(); it->step()) {
        AcDbSymbolTableRecord* record = nullptr;
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        // Records that are not block records are closed without a visit; a record that cannot be
        // opened is skipped.
        if (auto* block = AcDbBlockTableRecord::cast(record))
            visit(block);
        record->close();
    }
    delete it;
    return walked;
}

int ov_CADBlockTransformList_destroy(ov_CADBlockTransformList* list) {
    return ov_LnkList_destroy(list, ovcad::destroyBlockTransform);
}

ov_CADBlockTransform* ov_CADBlockTransformList_getCurr(ov_CADBlockTransformList* list) {
    return static_cast<ov_CADBlockTransform*>(ov_LnkList_getCurr(list));
}

ov_CADBlockTransform* ov_CADBlockTransformList_getNth(ov_CADBlockTransformList* list, int n) {
    // A negative index answers null without asking the list.
    return n < 0 ? nullptr : static_cast<ov_CADBlockTransform*>(ov_LnkList_getNth(list, n));
}

AcGeVector3d* ov_Vector_asAcGeVector3d(AcGeVector3d* out, const double* vector) {
    // When either pointer is null, out is returned untouched.
    if (out && vector)
        out->set(vector[0], vector[1], vector[2]);
    return out;
}
