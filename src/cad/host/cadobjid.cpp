/* cadobjid.cpp - object identifiers: making, copying, comparing and their transforms
 * (ov_cadobjid.h). */
#include "db_database.h"
#include "db_entity.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ov_cadlayer.h"
#include "ov_cadobjid.h"
#include "ov_cadprops.h"
#include "ov_diag.h"
#include "ov_error.h"
#include "ov_mem.h"

namespace {

/* Host redraw modes passed through; anything else is passed as 0. */
const int kFirstRedrawMode = 1;
// Upper end of the accepted modes; for example mode 5 or 0 is passed to acedRedraw as 0.
const int kLastRedrawMode = 4;
/* The custom error code of an object-id lookup the host refused. */
const int kLookupFailed = 11;

// Entity names are two integers and are copied element by element.
void copyName(const ads_name from, ads_name to) {
    to[0] = from[0];
    to[1] = from[1];
}

bool namesNothing(const ads_name name) {
    return name[0] == 0 && name[1] == 0;
}

/* The transform of the identifier, made as the identity when it has none. */
ov_TMatrix* ensureTransform(ov_CADObjId* id) {
    if (id->transform == nullptr)
        id->transform = ov_TMatrix_create();
    return id->transform;
}

/* A layer text that accepts every layer. */
bool anyLayer(const TCHAR* layer) {
    // Null, empty, or any text whose first character is "*", such as "*X", accepts every layer.
    return layer == nullptr || layer[0] == 0 || layer[0] == _T('*');
}

} // namespace

ov_CADObjId* ov_CADObjId_create(const TCHAR* handle) {
    auto* id = static_cast<ov_CADObjId*>(ov_Malloc(sizeof(ov_CADObjId)));
    if (id == nullptr)
        return nullptr;
    // init also clears this field; it must not be left unset before anything reads it.
    id->transform = nullptr;
    ov_CADObjId_init(id);
    ov_CADObjId_set(id, handle);
    return id;
}

ov_CADObjId* ov_CADObjId_createFromDwgId(const TCHAR* handle, ov_CADDwgId* drawingId) {
    ov_CADObjId* id = ov_CADObjId_create(nullptr);
    ov_CADObjId_setFromDwgId(id, handle, drawingId);
    return id;
}

int ov_CADObjId_init(ov_CADObjId* id) {
    if (id == nullptr)
        return 0;
    id->entityName[0] = id->entityName[1] = 0;
    id->transform = nullptr;
    id->nestedState = OV_CADOBJID_FROM_NAME;
    return 1;
}

// A null handle leaves the identifier untouched and succeeds. A handle the host cannot resolve
// returns 0 and also leaves the old name in place.
int ov_CADObjId_set(ov_CADObjId* id, const TCHAR* handle) {
    if (id == nullptr)
        return 0;
    if (handle == nullptr)
        return 1;
    ads_name name = {0, 0};
    if (acdbHandEnt(handle, name) != RTNORM)
        return 0;
    copyName(name, id->entityName);
    return 1;
}

int ov_CADObjId_setFromDwgId(ov_CADObjId* id, const TCHAR* handle, ov_CADDwgId* drawingId) {
    if (id == nullptr)
        return 0;
    // An empty handle is treated like no handle: nothing changes and 1 is returned.
    if (handle == nullptr || handle[0] == 0)
        return 1;
    AcDbDatabase* database = ov_AcCADDwgId_getAcDbDatabase(drawingId);
    if (database == nullptr)
        database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr) {
        OV_DIAG(1, OV_DIAG_CADLISP, _T("OV_Assertion failed: no drawing database."));
        return 0;
    }
    ads_name name = {0, 0};
    if (ov_AcCAD_getEntNameFromHandle(name, handle, database) != 1)
        return 0;
    copyName(name, id->entityName);
    return 1;
}

// The copy gets its own transform copy, so destroying either identifier leaves the other intact.
ov_CADObjId* ov_CADObjId_copy(const ov_CADObjId* id) {
    if (id == nullptr)
        return nullptr;
    ov_CADObjId* copy = ov_CADObjId_create(nullptr);
    if (copy == nullptr)
        return nullptr;
    copyName(id->entityName, copy->entityName);
    ov_CADObjId_cloneTMatrixAndState(copy, id);
    return copy;
}

// Destroys the owned transform along with the identifier.
void ov_CADObjId_destroy(ov_CADObjId* id) {
    if (id == nullptr)
        return;
    ov_TMatrix_destroy(id->transform);
    ov_Free(id);
}

int ov_CADObjId_isNull(const ov_CADObjId* id) {
    return id == nullptr || namesNothing(id->entityName) ? 1 : 0;
}

// Reads the set's first two integers as an entity name would be read.
int ov_CADSelSetId_isNull(const void* set) {
    return set == nullptr || namesNothing(static_cast<const std::intptr_t*>(set)) ? 1 : 0;
}

int ov_CADObjId_isEqual(const ov_CADObjId* first, const ov_CADObjId* second) {
    // The same pointer, including two nulls, counts as equal; otherwise both must exist and carry
    // the same entity name.
    if (first == second)
        return 1;
    return first != nullptr && second != nullptr && first->entityName[0] == second->entityName[0] &&
                   first->entityName[1] == second->entityName[1]
               ? 1
               : 0;
}

ov_CADObjId* ov_CADObjId_fromADSEname(const ads_name name) {
    ov_CADObjId* id = ov_CADObjId_create(nullptr);
    if (id != nullptr && name != nullptr)
        copyName(name, id->entityName);
    return id;
}

// Returns null when the host has no entity name for the object.
ov_CADObjId* ov_CADObjId_fromAcDbObjectId(AcDbObjectId objectId) {
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, objectId) != Acad::eOk)
        return nullptr;
    return ov_CADObjId_fromADSEname(name);
}

int ov_CADObjId_getAcDbObjectId(AcDbObjectId* objectId, const ov_CADObjId* id) {
    if (id == nullptr || objectId == nullptr)
        return 0;
    Acad::ErrorStatus status = acdbGetObjectId(*objectId, id->entityName);
    if (status == Acad::eOk)
        return 1;
    /* The host's failure text is queued for the caller and logged when asked. */
    TCHAR* text = ov_Diag_getDiagMsgBuf();
    // The failure text is written into the shared diagnostics buffer, so it is overwritten by the
    // next message that uses that buffer.
    ov_Error_getARXErrorMsg(text, OV_DIAG_BUFFER_SIZE, _T("acdbGetObjectId"),
                            static_cast<int>(status));
    ov_Error_submitCustomError(text, kLookupFailed, nullptr, nullptr);
    if (OV_DIAG_ON(1, OV_DIAG_CADLISP))
        ov_Diag_putOutputMsg(text, _T(__FILE__), __LINE__);
    if (ov_Diag_getLevel() >= 1 && ov_Diag_getCondition() != 0)
        ov_Diag_putOutputMsg(_T("OV_Assertion failed"), _T(__FILE__), __LINE__);
    return 0;
}

int ov_CADObjId_setNestedState(ov_CADObjId* id, int state) {
    if (id == nullptr)
        return 0;
    id->nestedState = state;
    return 1;
}

int ov_CADObjId_getNestedState(const ov_CADObjId* id) {
    return id != nullptr ? id->nestedState : 0;
}

// The identifier takes ownership of the transform and destroys its previous one, unless the same
// pointer is passed again. Passing null clears it.
int ov_CADObjId_setTMatrix(ov_CADObjId* id, ov_TMatrix* transform) {
    if (id == nullptr)
        return 0;
    if (id->transform != transform)
        ov_TMatrix_destroy(id->transform);
    id->transform = transform;
    return 1;
}

// Returns the owned transform itself; the caller must not destroy it.
ov_TMatrix* ov_CADObjId_getTMatrix(const ov_CADObjId* id) {
    return id != nullptr ? id->transform : nullptr;
}

// Returns null when there is no transform. Otherwise the caller owns the new copy, which is
// dropped again if copying fails.
ov_TMatrix* ov_CADObjId_getTMatrixCopy(const ov_CADObjId* id) {
    if (id == nullptr || id->transform == nullptr)
        return nullptr;
    ov_TMatrix* copy = ov_TMatrix_create();
    if (copy != nullptr && ov_Matrix_copy(copy, id->transform) != 1) {
        ov_TMatrix_destroy(copy);
        copy = nullptr;
    }
    return copy;
}

int ov_CADObjId_setOrigin(ov_CADObjId* id, const double* origin) {
    // A missing transform is created on first use, so setting only an origin also gives the
    // identifier a transform.
    ov_TMatrix* transform = id != nullptr ? ensureTransform(id) : nullptr;
    return transform != nullptr ? ov_TMatrix_setOrigin(transform, origin) : 0;
}

int ov_CADObjId_setRMatrix(ov_CADObjId* id, const ov_RotMatrix* rotation) {
    ov_TMatrix* transform = id != nullptr ? ensureTransform(id) : nullptr;
    return transform != nullptr ? ov_TMatrix_setRMatrix(transform, rotation) : 0;
}

int ov_CADObjId_getOrigin(double* origin, const ov_CADObjId* id) {
    // With no transform there is no origin to report, so 0 is returned rather than a zero origin.
    if (origin == nullptr || id == nullptr || id->transform == nullptr)
        return 0;
    return ov_TMatrix_getOrigin(origin, id->transform);
}

int ov_CADObjId_getRMatrix(ov_RotMatrix* rotation, const ov_CADObjId* id) {
    if (rotation == nullptr || id == nullptr || id->transform == nullptr)
        return 0;
    return ov_TMatrix_getRMatrix(rotation, id->transform);
}

int ov_CADObjId_cloneTMatrixAndState(ov_CADObjId* destination, const ov_CADObjId* source) {
    if (destination == nullptr || source == nullptr || destination == source)
        return 0;
    // When the source has no transform, the destination's transform is destroyed and left null.
    ov_CADObjId_setTMatrix(destination, ov_CADObjId_getTMatrixCopy(source));
    destination->nestedState = source->nestedState;
    return 0;
}

int ov_CADObjId_redrawObject(const ov_CADObjId* id, int mode) {
    int passed = mode >= kFirstRedrawMode && mode <= kLastRedrawMode ? mode : 0;
    return acedRedraw(id != nullptr ? id->entityName : nullptr, passed);
}

// A null identifier gives 0 even for a layer text that accepts every layer. Layer names are
// compared without regard to case.
int ov_CADObjId_isOnLayer(const ov_CADObjId* id, const TCHAR* layer) {
    if (ov_CADObjId_isNull(id))
        return 0;
    if (anyLayer(layer))
        return 1;
    TCHAR own[OV_CAD_NAME_SIZE] = {0};
    return ov_CADObjId_getLayer(own, id) == 1 && _tcsicmp(own, layer) == 0 ? 1 : 0;
}

int ov_CADObjIdList_isOnLayer(ov_CADObjIdList* list, const TCHAR* layer) {
    if (list == nullptr)
        return 0;
    // Returns 1 here even for an empty list. The scan below moves the list's cursor and stops at
    // the first match.
    if (anyLayer(layer))
        return 1;
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        auto* id = static_cast<const ov_CADObjId*>(ov_LnkList_getCurr(list));
        if (!ov_CADObjId_isNull(id) && ov_CADObjId_isOnLayer(id, layer) == 1)
            return 1;
    }
    return 0;
}
