/* appdata.cpp - every application's extended data on an entity as a list of {name, field
 * list} elements (ov_appdata.h). */
#include "db_proc.h"
#include "fldchain.h"
#include "nested_transform.h"
#include "ov_appdata.h"
#include "ov_fldops.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "ov_str.h"
#include "ov_xdata.h"
#include "rb_internal.h"

namespace {

// The DXF group code that starts one application's block in extended data.
const int kAppCode = 1001;

// Gives the element destructor the void* form that the list delete calls take.
void destroyElement(void* element) {
    ov_AppData_destroy(static_cast<ov_AppData*>(element));
}

} // namespace

// The element takes the fields only when this call succeeds. If copying the name fails, the
// element is freed but the fields are left to the caller. A null name is stored as an empty text.
ov_AppData* ov_AppData_create(const TCHAR* name, ov_FldList* fields) {
    auto* element = static_cast<ov_AppData*>(ov_Malloc(sizeof(ov_AppData)));
    if (!element)
        return nullptr;
    element->name = ov_Str_dup(name ? name : _T(""));
    element->fields = fields;
    if (!element->name) {
        ov_Free(element);
        return nullptr;
    }
    return element;
}

// Makes a deep copy in which a null field list stays null. When the element cannot be created, the
// copied fields are destroyed before null is returned.
ov_AppData* ov_AppData_dup(const ov_AppData* element) {
    if (!element)
        return nullptr;
    ov_FldList* fields = element->fields ? ov_FldList_copy(element->fields) : nullptr;
    if (element->fields && !fields)
        return nullptr;
    ov_AppData* copy = ov_AppData_create(element->name, fields);
    if (!copy)
        ov_FldList_destroy(fields);
    return copy;
}

void ov_AppData_destroy(ov_AppData* element) {
    if (!element)
        return;
    ov_FldList_destroy(element->fields);
    ov_Free(element->name);
    ov_Free(element);
}

ov_AppDataList* ov_AppDataList_create(void) {
    return ov_LnkList_create(nullptr);
}

// Elements are copied in order. Any failure destroys the partial copy and gives null, as does a
// failure to create the copy list at all.
ov_AppDataList* ov_AppDataList_dup(ov_AppDataList* list) {
    if (!list)
        return nullptr;
    ov_AppDataList* copy = ov_AppDataList_create();
    for (ov_LnkNode* node = list->first; copy && node; node = node->next) {
        ov_AppData* element = ov_AppData_dup(static_cast<ov_AppData*>(node->element));
        if (!element || !ov_LnkList_insEnd(copy, element)) {
            ov_AppData_destroy(element);
            ov_AppDataList_destroy(copy);
            return nullptr;
        }
    }
    return copy;
}

int ov_AppDataList_destroy(ov_AppDataList* list) {
    return ov_LnkList_destroy(list, destroyElement);
}

int ov_AppDataList_insStart(ov_AppDataList* list, ov_AppData* element) {
    return ov_LnkList_insStart(list, element);
}

int ov_AppDataList_insEnd(ov_AppDataList* list, ov_AppData* element) {
    return ov_LnkList_insEnd(list, element);
}

int ov_AppDataList_join(ov_AppDataList* list, ov_AppDataList* other) {
    return ov_LnkList_join(list, other, 0);
}

int ov_AppDataList_start(ov_AppDataList* list) {
    return ov_LnkList_start(list);
}

int ov_AppDataList_end(ov_AppDataList* list) {
    return ov_LnkList_end(list);
}

int ov_AppDataList_next(ov_AppDataList* list) {
    return ov_LnkList_next(list);
}

int ov_AppDataList_prev(ov_AppDataList* list) {
    return ov_LnkList_prev(list);
}

int ov_AppDataList_skip(ov_AppDataList* list, int n) {
    return ov_LnkList_skip(list, n);
}

int ov_AppDataList_eol(ov_AppDataList* list) {
    return ov_LnkList_eol(list);
}

int ov_AppDataList_isLast(ov_AppDataList* list) {
    return ov_LnkList_isLast(list);
}

int ov_AppDataList_length(ov_AppDataList* list) {
    return ov_LnkList_length(list);
}

ov_AppData* ov_AppDataList_getCurr(ov_AppDataList* list) {
    return static_cast<ov_AppData*>(ov_LnkList_getCurr(list));
}

ov_AppData* ov_AppDataList_getNth(ov_AppDataList* list, int n) {
    return static_cast<ov_AppData*>(ov_LnkList_getNth(list, n));
}

// Deleting from the list also destroys the element and its fields.
int ov_AppDataList_delCurr(ov_AppDataList* list) {
    return ov_LnkList_delCurr(list, destroyElement);
}

int ov_AppDataList_delNth(ov_AppDataList* list, int n) {
    return ov_LnkList_delNth(list, n, destroyElement);
}

int ov_AppDataList_delAll(ov_AppDataList* list) {
    return ov_LnkList_delAll(list, destroyElement);
}

// Names are compared without regard to case, and the first match wins. The list's current position
// moves: on a match it stays on the element found. A null name gives null.
ov_AppData* ov_AppDataList_search(ov_AppDataList* list, const TCHAR* name) {
    if (!name)
        return nullptr;
    for (ov_AppDataList_start(list); list && !ov_AppDataList_eol(list); ov_AppDataList_next(list)) {
        ov_AppData* element = ov_AppDataList_getCurr(list);
        if (_tcsicmp(element->name, name) == 0)
            return element;
    }
    return nullptr;
}

// The returned fields still belong to the list's element and must not be destroyed by the caller.
ov_FldList* ov_AppDataList_getFldList(ov_AppDataList* list, const TCHAR* name) {
    ov_AppData* element = ov_AppDataList_search(list, name);
    return element ? element->fields : nullptr;
}

// The list is created even when the chain holds no application block, and buffers before the first
// 1001 code are skipped. Each block runs from its 1001 buffer up to the buffer before the next
// one. The block is cut off so the converter cannot read into the next application's buffers. For
// example, (1001 "A")(1000 "x")(1001 "B") gives A with one field and B with null fields. The
// caller destroys *list even when 0 comes back.
int ov_AppDataList_fromXdata(ov_AppDataList** list, resbuf* chain) {
    if (!list)
        return 0;
    *list = ov_AppDataList_create();
    if (!*list)
        return 0;
    int answer = 1;
    for (resbuf* entry = chain; entry;) {
        if (entry->restype != kAppCode) {
            entry = entry->rbnext;
            continue;
        }
        // The block is cut off behind its last buffer while it is read, then joined back.
        resbuf* last = entry;
        while (last->rbnext && last->rbnext->restype != kAppCode)
            last = last->rbnext;
        resbuf* next = last->rbnext;
        last->rbnext = nullptr;
        ov_FldList* fields = nullptr;
        resbuf* cursor = entry->rbnext;
        answer = cursor ? ov_Rb_convertRbToFldList(&fields, &cursor, 1) : 1;
        last->rbnext = next;
        if (answer == 1) {
            ov_AppData* element = ov_AppData_create(ovcad::textOf(entry), fields);
            if (!element || !ov_AppDataList_insEnd(*list, element)) {
                ov_AppData_destroy(element);
                answer = 0;
            }
        }
        entry = next;
    }
    return answer;
}

ov_AppDataList* ov_AppDataList_getFromCADObjId(const ov_CADObjId* id) {
    resbuf* chain = id ? ov_Xdata_getFromEnt(id->entityName, nullptr) : nullptr;
    if (!chain)
        return nullptr;
    ov_AppDataList* list = nullptr;
    if (ov_AppDataList_fromXdata(&list, chain) != 1) {
        ov_AppDataList_destroy(list);
        list = nullptr;
    }
    ov_ResBuf_release(chain);
    if (list)
        ovcad::applyNestedTransform(id, [&](const double* origin, const ov_RotMatrix* rotation) {
            ov_AppData_applyTransform(list, origin, rotation, ovcad::kPointLetters);
        });
    return list;
}

// Every element's fields are transformed, and the answer is the first result other than 1. Later
// elements are still transformed after a failure. The list is left at its start.
int ov_AppData_applyTransform(ov_AppDataList* list, const double* translation,
                              const ov_RotMatrix* rotation, const TCHAR* letters) {
    if (!list)
        return 0;
    int answer = 1;
    for (ov_LnkNode* node = list->first; node; node = node->next) {
        auto* element = static_cast<ov_AppData*>(node->element);
        int done = ov_FldList_applyTransform(element->fields, translation, rotation, letters);
        if (done != 1 && answer == 1)
            answer = done;
    }
    ov_AppDataList_start(list);
    return answer;
}
