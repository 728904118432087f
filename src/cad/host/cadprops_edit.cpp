/* cadprops_edit.cpp - highlighting, moving, erasing and matching one entity, the
 * hidden-line mark and appending to model space (ov_cadprops.h). */
#include <cmath>

#include "db_circle.h"
#include "db_database.h"
#include "db_ellipse.h"
#include "db_symtab.h"
#include "AcGeMatrix3d.h"
#include "ov_cadprops.h"
#include "ov_diag.h"
#include "ov_error.h"
#include "ov_fld.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "props_entity.h"

using ovcad::OpenEntity;

namespace {

const double kRadiusTolerance = 0.00001;
const TCHAR kHlrApplication[] = _T("OV_HLR");
const TCHAR kHiddenField[] = _T("HIDDEN");
/* The custom error code of a failed model-space append. */
const int kAppendFailed = 6;
const std::size_t kMessageSize = 256;

// Each coordinate must be within 1e-5 of q for the points to count as the same.
bool samePoint(const AcGePoint3d& p, const double* q) {
    return std::fabs(p.x - q[0]) < 1e-5 && std::fabs(p.y - q[1]) < 1e-5 &&
           std::fabs(p.z - q[2]) < 1e-5;
}

/* The extended data that marks the entity hidden or not; null when it can't be made. */
resbuf* hiddenMark(int hidden) {
    // The chain starts with a 1001 group naming the application. The single integer HIDDEN field,
    // 1 or 0, is then converted onto its end.
    resbuf* chain = ov_Rb_create(1001, kHlrApplication);
    ov_FldList* fields = ov_FldList_create(kHiddenField, static_cast<int>(_T('I')), hidden ? 1 : 0,
                                           static_cast<const TCHAR*>(nullptr));
    bool made = chain != nullptr && fields != nullptr;
    ov_FldList_start(fields);
    made = made && ov_Rb_convertFldListToRb(&chain, fields, 1, 1, 1, 1) == 1;
    ov_FldList_destroy(fields);
    // On any failure the partial chain is released and null is returned, so callers never get half
    // a mark.
    if (!made) {
        ov_ResBuf_release(chain);
        chain = nullptr;
    }
    return chain;
}

} // namespace

int ov_CADObjId_highlight(const ov_CADObjId* id, int on) {
    OpenEntity entity(id, AcDb::kForWrite);
    if (!entity)
        return 0;
    if (on)
        entity->highlight();
    else
        entity->unhighlight();
    return 1;
}

int ov_CADObjId_move(const ov_CADObjId* id, const double* from, const double* to) {
    double worldFrom[3], worldTo[3];
    if (id == nullptr || from == nullptr || to == nullptr ||
        ov_CoordSys_transformPointWorld(worldFrom, from) != 1 ||
        ov_CoordSys_transformPointWorld(worldTo, to) != 1)
        return 0;
    OpenEntity entity(id, AcDb::kForWrite);
    if (!entity)
        return 0;
    // The offset is taken between the two world points. For example, moving from (1,1,0) to
    // (4,5,0) translates the entity by (3,4,0).
    AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(
        worldTo[0] - worldFrom[0], worldTo[1] - worldFrom[1], worldTo[2] - worldFrom[2]));
    return entity->transformBy(move) == Acad::eOk ? 1 : 0;
}

int ov_CADObjId_erase(ov_CADObjId* id, int freeId) {
    int erased = 0;
    {
        // The inner scope closes the entity before its id can be destroyed below.
        OpenEntity entity(id, AcDb::kForWrite);
        erased = entity && entity->erase(true) == Acad::eOk ? 1 : 0;
    }
    // With freeId set, the id is freed whether or not the erase succeeded.
    if (freeId)
        ov_CADObjId_destroy(id);
    return erased;
}

int ov_CADObjId_delete(ov_CADObjId* id) {
    return ov_CADObjId_erase(id, 1);
}

int ov_CADObjId_isMatchingCircle(const ov_CADObjId* id, const double* centre, double radius) {
    OpenEntity entity(id, AcDb::kForRead);
    if (!entity || centre == nullptr)
        return 0;
    if (const AcDbCircle* circle = AcDbCircle::cast(entity.get())) {
        AcGePoint3d at = circle->center();
        // The circle's z is dropped, so only a centre with z equal to 0 can match it. The ellipse
        // branch below compares all three coordinates.
        at.z = 0.0;
        return samePoint(at, centre) && std::fabs(circle->radius() - radius) < kRadiusTolerance ? 1
                                                                                                : 0;
    }
    if (const AcDbEllipse* ellipse = AcDbEllipse::cast(entity.get())) {
        // An ellipse matches when the XY length of its major axis is within the tolerance of
        // radius. For example, axis (3,4,0) matches radius 5.
        AcGeVector3d axis = ellipse->majorAxis();
        return samePoint(ellipse->center(), centre) &&
                       std::fabs(std::hypot(axis.x, axis.y) - radius) < kRadiusTolerance
                   ? 1
                   : 0;
    }
    return 0;
}

int ov_AcCADEntity_isHLRHidden(const AcDbEntity* entity) {
    if (entity == nullptr)
        return 0;
    // The application's extended data is a chain the caller releases. Its first entry is the 1001
    // application name and is skipped before the fields are read.
    resbuf* data = entity->xData(kHlrApplication);
    resbuf* cursor = data != nullptr ? data->rbnext : nullptr;
    ov_FldList* fields = nullptr;
    int hidden = 0;
    // A missing HIDDEN field, or data that fails to convert, counts as not hidden.
    if (cursor != nullptr && ov_Rb_convertRbToFldList(&fields, &cursor, 1) == 1 &&
        ov_FldList_getInt(fields, kHiddenField, &hidden) != 1)
        hidden = 0;
    ov_FldList_destroy(fields);
    ov_ResBuf_release(data);
    return hidden != 0 ? 1 : 0;
}

int ov_AcCADEntity_setHLRHidden(AcDbEntity* entity, int hidden) {
    if (entity == nullptr)
        return 0;
    // The application name is registered first, since extended data can only be attached under a
    // registered name.
    acdbRegApp(kHlrApplication);
    resbuf* mark = hiddenMark(hidden);
    if (mark == nullptr)
        return 0;
    Acad::ErrorStatus status = entity->setXData(mark);
    // An entity opened only for read is upgraded for the write and then downgraded back, so the
    // caller's open mode is kept.
    if (status == Acad::eNotOpenForWrite && entity->upgradeOpen() == Acad::eOk) {
        status = entity->setXData(mark);
        entity->downgradeOpen();
    }
    // The entity keeps its own copy of the data, so the mark is released here on every path.
    ov_ResBuf_release(mark);
    return status == Acad::eOk ? 1 : 0;
}

int ov_CADObjId_isHLRHidden(const ov_CADObjId* id) {
    OpenEntity entity(id, AcDb::kForRead);
    // When the entity fails to open, get() is null and the entity counts as not hidden.
    return ov_AcCADEntity_isHLRHidden(entity.get());
}

int ov_CADObjId_setHLRHidden(const ov_CADObjId* id, int hidden) {
    OpenEntity entity(id, AcDb::kForWrite);
    return ov_AcCADEntity_setHLRHidden(entity.get(), hidden);
}

int ov_AcCAD_addToModelSpace(AcDbObjectId* objectId, AcDbEntity* entity) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    // The status starts as eInvalidInput, so null arguments or a missing database take the error
    // path.
    Acad::ErrorStatus status = Acad::eInvalidInput;
    AcDbBlockTable* table = nullptr;
    if (objectId != nullptr && entity != nullptr && database != nullptr &&
        (status = database->getBlockTable(table, AcDb::kForRead)) == Acad::eOk) {
        AcDbBlockTableRecord* space = nullptr;
        status = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
        // The block table is closed right after model space is opened for write; model space is
        // closed after the append, which fills *objectId.
        table->close();
        if (status == Acad::eOk) {
            status = space->appendAcDbEntity(*objectId, entity);
            space->close();
        }
    }
    if (status == Acad::eOk)
        return 1;
    TCHAR message[kMessageSize];
    // On failure the host's status is turned into a message. The message is submitted as custom
    // error kAppendFailed and written to diagnostics.
    ov_Error_getARXErrorMsg(message, kMessageSize, _T("ov_AcCAD_AddToModelSpace"),
                            static_cast<int>(status));
    ov_Error_submitCustomError(message, kAppendFailed, nullptr, nullptr);
    OV_DIAG(1, OV_DIAG_CADLISP, _T("%s"), message);
    return 0;
}
