/* dwgid_forms.cpp - the test application's forms that carry drawing identifiers through
 * Lisp (dwgid_forms.h). */
#include "dwgid_forms.h"

#include "lisp_app.h"
#include "ov_cadobjid.h"
#include "ov_rb.h"

namespace {

/* Mode of the CAD service for a drawing already known. */
const int kExistingDrawing = 64;
/* Characters of a full path. */
const int kPathSize = 512;

/* The live drawing identifier of the first argument, tag checked; null otherwise. */
ov_CADDwgId* argumentDrawing() {
    resbuf* cursor = acedGetArgs();
    ads_name name = {0, 0};
    if (!ov_Rb_getNextADSName(name, &cursor, nullptr, 0))
        return nullptr;
    return ov_CADDwgId_fromADSName(name, 1);
}

} // namespace

int currentDrawingId() {
    ov_CADDwgId* drawingId = ov_CADDwgId_create(nullptr, kExistingDrawing);
    ads_name name = {0, 0};
    ov_CADDwgId_toADSName(name, drawingId);
    if (drawingId != nullptr)
        acedRetName(name, RTENAME);
    else
        acedRetNil();
    return RSRSLT;
}

int drawingIdName() {
    ov_CADDwgId* drawingId = argumentDrawing();
    TCHAR path[kPathSize] = {0};
    if (drawingId != nullptr && ov_CADDwgId_getName(path, drawingId) == 1)
        acedRetStr(path);
    else
        acedRetNil();
    return RSRSLT;
}

int destroyDrawingId() {
    ov_CADDwgId* drawingId = argumentDrawing();
    if (drawingId != nullptr) {
        ov_CADDwgId_destroy(drawingId);
        acedRetT();
    } else {
        acedRetNil();
    }
    return RSRSLT;
}
