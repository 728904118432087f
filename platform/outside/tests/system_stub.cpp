/* system_stub.cpp - a stand-in of the system's exported list functions for the tests of the
 * outside services, which bind them by name (system_stub.h has the records). */
#include "system_stub.h"

#include <cstdlib>
#include <cstring>

#include "os_text.h"

// Each exported function gets C linkage and default visibility, so the tests can look it up by its
// plain, unmangled name.
#define STUB_API extern "C" __attribute__((visibility("default")))

namespace {

// Copies the text and its terminator into a block from malloc. The size is counted in bytes: "ab"
// with a 2-byte TCHAR gives (2 + 1) * 2 = 6. The copy must be released with free, or with ov_Free,
// which calls free.
TCHAR* copyOf(const TCHAR* text) {
    size_t size = (_tcslen(text) + 1) * sizeof(TCHAR);
    return static_cast<TCHAR*>(memcpy(malloc(size), text, size));
}

// StubList is a typedef of ov_LnkList, so this returns its argument unchanged; it only makes the
// list's role plain at each use.
StubList* list(ov_LnkList* l) {
    return l;
}

// Reads the opaque matrix handle as its first double. Each matrix here is a block of doubles laid
// out row by row.
double* cells(ov_Matrix* m) {
    return reinterpret_cast<double*>(m);
}

} // namespace

STUB_API void* ov_Malloc(size_t size) {
    return malloc(size);
}

STUB_API void ov_Free(void* block) {
    free(block);
}

// Only the first argument is stored; the variadic arguments are never read. A null first argument
// gives an empty list.
STUB_API ov_LnkList* ov_LnkList_create(void* first, ...) {
    auto* l = new StubList;
    if (first != nullptr)
        l->items.push_back(first);
    return l;
}

STUB_API int ov_LnkList_insEnd(ov_LnkList* l, void* item) {
    list(l)->items.push_back(item);
    return 1;
}

// The destructor, when one is given, runs on each non-null item before the list is deleted. With a
// null destructor the items are left to the caller.
STUB_API int ov_LnkList_destroy(ov_LnkList* l, void (*destructor)(void*)) {
    for (void* item : list(l)->items)
        if (destructor != nullptr && item != nullptr)
            destructor(item);
    delete list(l);
    return 1;
}

// The list holds its own copy of the text, which ov_StrList_destroy later releases with free.
STUB_API ov_LnkList* ov_StrList_create(const TCHAR* first, ...) {
    return ov_LnkList_create(first != nullptr ? copyOf(first) : nullptr);
}

STUB_API int ov_StrList_insEnd(ov_LnkList* l, const TCHAR* text) {
    // The text must not be null, because copyOf measures it with _tcslen.
    return ov_LnkList_insEnd(l, copyOf(text));
}

STUB_API int ov_StrList_destroy(ov_LnkList* l) {
    // free matches the malloc in copyOf for every text the string-list functions store.
    return ov_LnkList_destroy(l, free);
}

/* Walking: the same for string, point and linked lists. */
static int start(ov_LnkList* l) {
    // Walking restarts at position 0. The result is 1 only when there is an item to visit.
    list(l)->position = 0;
    return list(l)->items.empty() ? 0 : 1;
}
static int eol(ov_LnkList* l) {
    return list(l)->position >= list(l)->items.size() ? 1 : 0;
}
static int next(ov_LnkList* l) {
    // The position advances even past the end, so eol stays 1 and current keeps returning null.
    ++list(l)->position;
    return eol(l) ? 0 : 1;
}
static void* current(ov_LnkList* l) {
    return eol(l) ? nullptr : list(l)->items[list(l)->position];
}

STUB_API int ov_StrList_start(ov_LnkList* l) {
    return start(l);
}
STUB_API int ov_StrList_eol(ov_LnkList* l) {
    return eol(l);
}
STUB_API int ov_StrList_next(ov_LnkList* l) {
    return next(l);
}
/* A copy of the current text, which the caller frees with ov_Free. */
STUB_API TCHAR* ov_StrList_getCurrPtr(ov_LnkList* l) {
    // Each call returns a new copy. ov_Free releases it with free, which matches copyOf's malloc.
    return current(l) != nullptr ? copyOf(static_cast<TCHAR*>(current(l))) : nullptr;
}
STUB_API int ov_PointList_start(ov_LnkList* l) {
    return start(l);
}
STUB_API int ov_PointList_eol(ov_LnkList* l) {
    return eol(l);
}
STUB_API int ov_PointList_next(ov_LnkList* l) {
    return next(l);
}
STUB_API void* ov_PointList_getCurr(ov_LnkList* l) {
    return current(l);
}

STUB_API ov_Matrix* ov_TMatrix_create(void) {
    // calloc zeroes all 16 cells. Indices 0, 5, 10 and 15 are the cells at row r, column r (r * 4
    // + r), which gives the 4x4 identity.
    auto* m = static_cast<double*>(calloc(16, sizeof(double)));
    m[0] = m[5] = m[10] = m[15] = 1;
    return reinterpret_cast<ov_Matrix*>(m);
}

STUB_API void ov_TMatrix_destroy(ov_Matrix* m) {
    free(m);
}

STUB_API int ov_TMatrix_set(ov_Matrix* m, double a00, double a01, double a02, double a03,
                            double a10, double a11, double a12, double a13, double a20, double a21,
                            double a22, double a23) {
    const double values[12] = {a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23};
    // Writes the first 12 cells, the top three rows. The bottom row keeps its earlier values,
    // which are 0, 0, 0, 1 after ov_TMatrix_create.
    memcpy(cells(m), values, sizeof values);
    return 1;
}

/* A rotation matrix of the tests is 9 doubles. */
STUB_API int ov_RotMatrix_set(ov_Matrix* m, double a00, double a01, double a02, double a10,
                              double a11, double a12, double a20, double a21, double a22) {
    const double values[9] = {a00, a01, a02, a10, a11, a12, a20, a21, a22};
    // Fills 9 contiguous cells, so a 9-double array passed as the matrix is filled row by row and
    // nothing past it is written.
    memcpy(cells(m), values, sizeof values);
    return 1;
}

STUB_API ov_CADObjId* ov_CADObjId_fromAcDbObjectId(AcDbObjectId id) {
    return new StubObjectId{id};
}

STUB_API void ov_CADObjId_destroy(ov_CADObjId* id) {
    delete id;
}

STUB_API ov_LnkList* ov_CADObjIdList_create(ov_CADObjId* first, ...) {
    // The identifier is stored as given, not copied. ov_CADObjIdList_destroy later frees it
    // together with the list.
    return ov_LnkList_create(first);
}

STUB_API int ov_CADObjIdList_insEnd(ov_LnkList* l, ov_CADObjId* id) {
    return ov_LnkList_insEnd(l, id);
}

STUB_API int ov_CADObjIdList_destroy(ov_LnkList* l) {
    // The lambda captures nothing, so it converts to the plain function pointer that
    // ov_LnkList_destroy expects.
    return ov_LnkList_destroy(l,
                              [](void* id) { ov_CADObjId_destroy(static_cast<ov_CADObjId*>(id)); });
}
