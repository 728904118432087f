/* cadobjid_list.cpp - lists of object identifiers, which own them, and the CAD service's
 * lists of a drawing's entities (ov_cadobjid.h). */
#include <cstdarg>

#include "ov_cadobjid.h"

namespace {

/* Drawing lookup mode of the CAD service for a drawing already known. */
const int kExistingDrawing = 64;

// Adapts ov_CADObjId_destroy to the list's element destructor, so list deletions free the
// identifiers they remove.
void destroyId(void* id) {
    ov_CADObjId_destroy(static_cast<ov_CADObjId*>(id));
}

bool emptyText(const TCHAR* text) {
    return text == nullptr || text[0] == 0;
}

/* Makes a drawing identifier of the named drawing, asks the service for its list and
 * destroys the identifier again. */
template <typename Ask> ov_CADObjIdList* askDrawing(const TCHAR* drawingName, Ask ask) {
    // The service is asked even when the identifier could not be made; the identifier exists only
    // for this one request.
    ov_CADDwgId* drawingId = ov_CADDwgId_create(drawingName, kExistingDrawing);
    ov_CADObjIdList* list = ask(drawingId);
    ov_CADDwgId_destroy(drawingId);
    return list;
}

} // namespace

// Arguments end at the first null. An identifier the list fails to take is destroyed, so the list
// owns or frees every one passed in, and the cursor is left at the start.
ov_CADObjIdList* ov_CADObjIdList_create(ov_CADObjId* first, ...) {
    ov_CADObjIdList* list = ov_LnkList_create(nullptr);
    if (list == nullptr)
        return nullptr;
    va_list items;
    va_start(items, first);
    for (ov_CADObjId* id = first; id != nullptr; id = va_arg(items, ov_CADObjId*)) {
        if (ov_LnkList_insEnd(list, id) != 1)
            ov_CADObjId_destroy(id);
    }
    va_end(items);
    ov_LnkList_start(list);
    return list;
}

int ov_CADObjIdList_insEnd(ov_CADObjIdList* list, ov_CADObjId* id) {
    return ov_LnkList_insEnd(list, id);
}

int ov_CADObjIdList_start(ov_CADObjIdList* list) {
    return ov_LnkList_start(list);
}

int ov_CADObjIdList_next(ov_CADObjIdList* list) {
    return ov_LnkList_next(list);
}

int ov_CADObjIdList_eol(ov_CADObjIdList* list) {
    return ov_LnkList_eol(list);
}

ov_CADObjId* ov_CADObjIdList_getCurr(ov_CADObjIdList* list) {
    return static_cast<ov_CADObjId*>(ov_LnkList_getCurr(list));
}

int ov_CADObjIdList_length(ov_CADObjIdList* list) {
    return ov_LnkList_length(list);
}

int ov_CADObjIdList_join(ov_CADObjIdList* list, ov_CADObjIdList* other) {
    return ov_LnkList_join(list, other, 0);
}

int ov_CADObjIdList_delNth(ov_CADObjIdList* list, int n) {
    return ov_LnkList_delNth(list, n, destroyId);
}

int ov_CADObjIdList_delAll(ov_CADObjIdList* list) {
    return ov_LnkList_delAll(list, destroyId);
}

int ov_CADObjIdList_destroy(ov_CADObjIdList* list) {
    return ov_LnkList_destroy(list, destroyId);
}

int ov_CADObjIdList_delCurr(ov_CADObjIdList* list) {
    return ov_CADObjIdList_destroy(list);
}

int ov_CADObjIdList_search(ov_CADObjIdList* list, const ov_CADObjId* id) {
    if (list == nullptr || id == nullptr)
        return -1;
    bool found = false;
    // Scans every item without stopping early and moves the cursor to the end. On a match it
    // returns the list's length, not the match's position; otherwise it returns -1.
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list))
        found = found || ov_CADObjId_isEqual(ov_CADObjIdList_getCurr(list), id) == 1;
    return found ? ov_LnkList_length(list) : -1;
}

ov_CADObjIdList* ov_CADObjIdList_fromColor(const TCHAR* drawingName, const TCHAR* colour) {
    // An empty colour returns null before any drawing identifier is made.
    if (emptyText(colour))
        return nullptr;
    return askDrawing(drawingName, [colour](ov_CADDwgId* drawingId) {
        return ov_CADDwgId_getCADObjIdListFromColor(drawingId, colour);
    });
}

ov_CADObjIdList* ov_CADObjIdList_fromLayer(const TCHAR* drawingName, const TCHAR* layer) {
    if (emptyText(layer))
        return nullptr;
    return askDrawing(drawingName, [layer](ov_CADDwgId* drawingId) {
        return ov_CADDwgId_getCADObjIdListFromLayer(drawingId, layer);
    });
}

ov_CADObjIdList* ov_CADObjIdList_fromAttributes(const TCHAR* drawingName, const TCHAR* attributes,
                                                int mode) {
    // Only null is rejected; an empty attribute text is passed on to the service.
    if (attributes == nullptr)
        return nullptr;
    return askDrawing(drawingName, [attributes, mode](ov_CADDwgId* drawingId) {
        return ov_CADDwgId_getCADObjIdListFromAttributes(drawingId, attributes, mode);
    });
}
