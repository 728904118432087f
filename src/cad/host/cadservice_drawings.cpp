/* cadservice_drawings.cpp - the CAD service's drawing identifiers, drawing lists and block
 * insertion, bound by name (ov_cadservice.h). */
#include "ov_cadservice.h"
#include "service_binding.h"

// Each function here forwards its arguments unchanged, in the same order, to the cad service
// function of the same name through OV_BOUND. None of them checks its arguments itself.
ov_CADDwgId* ov_CADDwgId_create(const TCHAR* name, int mode) {
    OV_BOUND(cad, ov_CADDwgId_create)(name, mode);
}

void ov_CADDwgId_destroy(ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_destroy)(drawingId);
}

void ov_CADDwgId_destroyAll(void) {
    OV_BOUND(cad, ov_CADDwgId_destroyAll)();
}

// The service writes name; no buffer size is passed along with it.
int ov_CADDwgId_getName(TCHAR* name, ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_getName)(name, drawingId);
}

// attached, origin and rotation are outputs, and unused is passed through as given.
int ov_CADDwgId_getTransform(int* attached, double* origin, ov_RotMatrix* rotation, void* unused,
                             ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_getTransform)(attached, origin, rotation, unused, drawingId);
}

int ov_CADDwgId_isEqual(ov_CADDwgId* first, ov_CADDwgId* second) {
    OV_BOUND(cad, ov_CADDwgId_isEqual)(first, second);
}

int ov_CADDwgId_isInEditor(ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_isInEditor)(drawingId);
}

int ov_CADDwgId_isAttached(ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_isAttached)(drawingId);
}

int ov_CADDwgId_isValid(ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_isValid)(drawingId);
}

int ov_CADDwgId_getRefCount(ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_getRefCount)(drawingId);
}

int ov_CADDwgId_save(ov_CADDwgId* drawingId) {
    OV_BOUND(cad, ov_CADDwgId_save)(drawingId);
}

int ov_CADDwgId_saveAs(ov_CADDwgId* drawingId, const TCHAR* fileName) {
    OV_BOUND(cad, ov_CADDwgId_saveAs)(drawingId, fileName);
}

// Unlike ov_CADSelSet_fromColor and ov_CADSelSet_fromLayer, which select through acedSSGet, these
// take a drawing identifier and answer an identifier list.
ov_CADObjIdList* ov_CADDwgId_getCADObjIdListFromColor(ov_CADDwgId* drawingId, const TCHAR* colour) {
    OV_BOUND(cad, ov_CADDwgId_getCADObjIdListFromColor)(drawingId, colour);
}

ov_CADObjIdList* ov_CADDwgId_getCADObjIdListFromLayer(ov_CADDwgId* drawingId, const TCHAR* layer) {
    OV_BOUND(cad, ov_CADDwgId_getCADObjIdListFromLayer)(drawingId, layer);
}

ov_CADObjIdList* ov_CADDwgId_getCADObjIdListFromAttributes(ov_CADDwgId* drawingId,
                                                           const TCHAR* attributes, int mode) {
    OV_BOUND(cad, ov_CADDwgId_getCADObjIdListFromAttributes)(drawingId, attributes, mode);
}

// The list is walked with ov_CADDwgIdList_start, _eol, _next and _getCurr, and released with
// ov_CADDwgIdList_destroy.
ov_CADDwgIdList* ov_CADDwgIdList_create(int first, int second, int third) {
    OV_BOUND(cad, ov_CADDwgIdList_create)(first, second, third);
}

int ov_CADDwgIdList_start(ov_CADDwgIdList* list) {
    OV_BOUND(cad, ov_CADDwgIdList_start)(list);
}

int ov_CADDwgIdList_next(ov_CADDwgIdList* list) {
    OV_BOUND(cad, ov_CADDwgIdList_next)(list);
}

int ov_CADDwgIdList_eol(ov_CADDwgIdList* list) {
    OV_BOUND(cad, ov_CADDwgIdList_eol)(list);
}

ov_CADDwgId* ov_CADDwgIdList_getCurr(ov_CADDwgIdList* list) {
    OV_BOUND(cad, ov_CADDwgIdList_getCurr)(list);
}

void ov_CADDwgIdList_destroy(ov_CADDwgIdList* list) {
    OV_BOUND(cad, ov_CADDwgIdList_destroy)(list);
}

ov_StrList* ov_CAD_getAttachedDrawings(const TCHAR* name) {
    OV_BOUND(cad, ov_CAD_getAttachedDrawings)(name);
}

void* ov_CADBlockIns3d_create(const TCHAR* blockName, const TCHAR* empty, const double* point,
                              double xScale, double yScale, double zScale, const TCHAR* text) {
    OV_BOUND(cad, ov_CADBlockIns3d_create)(blockName, empty, point, xScale, yScale, zScale, text);
}

int ov_CADObject_addToDrawing(void* object) {
    OV_BOUND(cad, ov_CADObject_addToDrawing)(object);
}
