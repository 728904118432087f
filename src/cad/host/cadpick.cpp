/* cadpick.cpp - picks that make object identifiers with their nested state and transform,
 * and an identifier's extended data moved into the drawing being edited (ov_cadpick.h). */
#include <cmath>

#include "db_blockreference.h"
#include "db_proc.h"
#include "ed_api.h"
#include "nested_transform.h"
#include "ov_cadpick.h"
#include "ov_diag.h"
#include "ov_error.h"
#include "ov_fldops.h"
#include "ov_point_rx.h"
#include "ov_rb.h"
#include "ov_xdata.h"
#include "rb_internal.h"

namespace {

/* The custom error code of a failed host call during a pick. */
const int kPickError = 11;
/* How close to zero an origin counts as none. */
const double kTolerance = 1e-5;

/* "Entering <name>" when made and "Exiting <name>" when gone, at diagnostics level 2. */
class EntryTrace {
public:
    explicit EntryTrace(const TCHAR* name) : name_(name) {
        OV_DIAG(2, OV_DIAG_CAD, _T("Entering %s"), name_);
    }
    ~EntryTrace() { OV_DIAG(2, OV_DIAG_CAD, _T("Exiting %s"), name_); }
    EntryTrace(const EntryTrace&) = delete;
    EntryTrace& operator=(const EntryTrace&) = delete;

private:
    const TCHAR* name_;
};

/* Queues the host's failure text as the pick error and logs it when asked. */
void queueHostError(const TCHAR* text) {
    ov_Error_submitCustomError(text, kPickError, nullptr, nullptr);
    if (OV_DIAG_ON(1, OV_DIAG_CADLISP))
        ov_Diag_putOutputMsg(text, _T(__FILE__), __LINE__);
}

void queueAdsError(const TCHAR* function, int status) {
    TCHAR* buffer = ov_Diag_getDiagMsgBuf();
    ov_Error_getADSErrorMsg(buffer, OV_DIAG_BUFFER_SIZE, function, status);
    queueHostError(buffer);
}

void queueArxError(const TCHAR* function, int status) {
    TCHAR* buffer = ov_Diag_getDiagMsgBuf();
    ov_Error_getARXErrorMsg(buffer, OV_DIAG_BUFFER_SIZE, function, status);
    queueHostError(buffer);
}

/* True when the entity's data holds extended data of any application. */
bool carriesXdata(const ads_name name) {
    resbuf* every = ov_Rb_create(RTSTR, _T("*"));
    resbuf* data = every ? acdbEntGetX(name, every) : nullptr;
    bool carries = ov_Rb_entitem(data, -3) != nullptr;
    ov_ResBuf_release(data);
    ov_ResBuf_release(every);
    return carries;
}

/* A vertex or an attribute stands for the entity that owns it (its polyline or block
 * reference); anything else for itself. */
void ownerOfPart(const ads_name name, ads_name owner) {
    acdbNameSet(name, owner);
    AcDbObjectId id;
    AcDbObject* object = nullptr;
    if (acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
        return;
    const TCHAR* type = object->isA()->dxfName();
    AcDbObjectId ownerId = object->ownerId();
    object->close();
    if ((_tcscmp(type, _T("VERTEX")) == 0 || _tcscmp(type, _T("ATTRIB")) == 0) && !ownerId.isNull())
        acdbGetAdsName(owner, ownerId);
}

/* The owner rule: into found the innermost of the entity and its containers, going
 * outward, that carries extended data; true when one does, else found is the entity (or
 * its owner). */
bool ownerWithXdata(const ads_name name, const resbuf* containers, ads_name found) {
    ownerOfPart(name, found);
    if (carriesXdata(found))
        return true;
    ads_name outer;
    if (containers && containers->restype == RTENAME &&
        ownerWithXdata(containers->resval.rlname, containers->rbnext, outer)) {
        acdbNameSet(outer, found);
        return true;
    }
    return false;
}

/* True when the entity is a block reference of a block from an external or overlay
 * reference; a block record that cannot be opened queues the host's error. */
bool isAttachedReference(AcDbObjectId id) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbObjectId blockId = reference->blockTableRecord();
    reference->close();
    AcDbBlockTableRecord* block = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(block, blockId, AcDb::kForRead);
    if (status != Acad::eOk) {
        queueArxError(_T("acdbOpenAcDbObject"), status);
        return false;
    }
    bool attached = block->isFromExternalReference() || block->isFromOverlayReference();
    block->close();
    return attached;
}

bool anyAttachedReference(const resbuf* containers) {
    for (const resbuf* item = containers; item; item = item->rbnext) {
        AcDbObjectId id;
        if (item->restype == RTENAME && acdbGetObjectId(id, item->resval.rlname) == Acad::eOk &&
            isAttachedReference(id))
            return true;
    }
    return false;
}

/* A new identifier of the name in the state; in state 2 it owns the pick's transform. */
ov_CADObjId* makeIdentifier(const ads_name name, int state, const ads_matrix transform) {
    ov_CADObjId* id = ov_CADObjId_fromADSEname(name);
    if (!id)
        return nullptr;
    ov_CADObjId_setNestedState(id, state);
    if (state == OV_CADOBJID_PICKED_NESTED) {
        ov_TMatrix* matrix = ov_TMatrix_create();
        if (!matrix || ov_TMatrix_fromADSMatrix(matrix, transform) != 1) {
            ov_TMatrix_destroy(matrix);
            ov_CADObjId_destroy(id);
            return nullptr;
        }
        ov_CADObjId_setTMatrix(id, matrix);
    }
    return id;
}

/* The picked name must name an object; otherwise the host's error is queued. */
bool hasObjectId(const ads_name name) {
    AcDbObjectId id;
    Acad::ErrorStatus status = acdbGetObjectId(id, name);
    if (status == Acad::eOk)
        return true;
    queueArxError(_T("acdbGetObjectId"), status);
    return false;
}

} // namespace

namespace ovcad {

const TCHAR kPointLetters[] = _T("PMDO");

void applyNestedTransform(const ov_CADObjId* id,
                          const std::function<void(const double*, const ov_RotMatrix*)>& apply) {
    ov_RotMatrix* rotation = ov_RotMatrix_create();
    double origin[3] = {0.0, 0.0, 0.0};
    int attached = 0;
    if (rotation && ov_CADObjId_getDwgTransform(&attached, origin, rotation, id) == 1 && attached) {
        bool moved = std::fabs(origin[0]) >= kTolerance || std::fabs(origin[1]) >= kTolerance ||
                     std::fabs(origin[2]) >= kTolerance;
        if (moved || !ov_RotMatrix_isIdentity(rotation))
            apply(origin, rotation);
    }
    ov_RotMatrix_destroy(rotation);
}

} // namespace ovcad

ov_CADObjId* ov_CADObjId_getAtPoint(const double* point) {
    double ucs[3];
    if (!point || ov_CoordSys_transPointLocaltoUCS(ucs, point) != 1)
        return nullptr;
    ads_point pick = {ucs[0], ucs[1], ucs[2]};
    ads_name name;
    ads_matrix transform;
    resbuf* containers = nullptr;
    int status = acedNEntSelP(nullptr, name, pick, 1, transform, &containers);
    if (status != RTNORM) {
        queueAdsError(_T("acedNEntSelP"), status);
        return nullptr;
    }
    if (!hasObjectId(name)) {
        ov_ResBuf_release(containers);
        return nullptr;
    }
    ads_name found;
    ownerWithXdata(name, containers, found);
    int state = anyAttachedReference(containers) ? OV_CADOBJID_PICKED_NESTED : OV_CADOBJID_PICKED;
    ov_ResBuf_release(containers);
    return makeIdentifier(found, state, transform);
}

ov_CADObjId* ov_CADObjId_select(const TCHAR* prompt, double* point) {
    ads_name name;
    ads_point pick;
    if (acedEntSel(prompt, name, pick) != RTNORM)
        return nullptr;
    if (point)
        ov_CoordSys_transPointUCStoLocal(point, pick);
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    bool reference = AcDbBlockReference::cast(entity) != nullptr;
    entity->close();
    ads_matrix transform = {};
    resbuf* containers = nullptr;
    if (reference && isAttachedReference(id) &&
        acedNEntSelP(nullptr, name, pick, 1, transform, &containers) != RTNORM)
        containers = nullptr;
    if (!hasObjectId(name)) {
        ov_ResBuf_release(containers);
        return nullptr;
    }
    ads_name found;
    ownerWithXdata(name, containers, found);
    int state = containers ? OV_CADOBJID_PICKED_NESTED : OV_CADOBJID_PICKED;
    ov_ResBuf_release(containers);
    return makeIdentifier(found, state, transform);
}

int ov_CADObjId_getDwgTransform(int* attached, double* origin, ov_RotMatrix* rotation,
                                const ov_CADObjId* id) {
    if (!id)
        return 0;
    int state = ov_CADObjId_getNestedState(id);
    if (state == OV_CADOBJID_PICKED || state == OV_CADOBJID_PICKED_NESTED) {
        if (attached)
            *attached = state == OV_CADOBJID_PICKED_NESTED ? 1 : 0;
        if (ov_CADObjId_getOrigin(origin, id) == 1 && ov_CADObjId_getRMatrix(rotation, id) == 1)
            return 1;
    }
    ov_CADDwgId* drawing = ov_CADObjId_getDwgId(id);
    if (!drawing)
        return 0;
    int done = ov_CADDwgId_getTransform(attached, origin, rotation, nullptr, drawing);
    ov_CADDwgId_destroy(drawing);
    return done;
}

ov_FldList* ov_CADObj_getXDataFldList(const ov_CADObjId* id, ov_FldList* list, const TCHAR* app) {
    EntryTrace trace(_T("ov_CADObj_getXDataFldList"));
    if (!id)
        return nullptr;
    ov_FldList* fields = ov_XData_getFldList(id->entityName, list, app);
    if (fields)
        ovcad::applyNestedTransform(id, [&](const double* origin, const ov_RotMatrix* rotation) {
            ov_FldList_applyTransform(fields, origin, rotation, ovcad::kPointLetters);
        });
    return fields;
}

int ov_CADObj_initXDataFldList(const ads_name ent, ov_FldList* list, const TCHAR* app) {
    EntryTrace trace(_T("ov_CADObj_initXDataFldList"));
    return ov_XData_initFldList(ent, list, app);
}

int ov_CADObj_modXDataFldList(const ads_name ent, ov_FldList* list, const TCHAR* app) {
    EntryTrace trace(_T("ov_CADObj_modXDataFldList"));
    return ov_XData_modFldList(ent, list, app);
}

int ov_CADObj_deleteXDataFldList(const ads_name ent, const TCHAR* app) {
    EntryTrace trace(_T("ov_CADObj_deleteXDataFldList"));
    return ov_XData_deleteFldList(ent, app);
}
