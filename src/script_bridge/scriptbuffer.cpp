/* scriptbuffer.cpp - the script buffer: one process-wide field list of named values. */
#include "ov_fldops.h"
#include "ov_scriptbuffer.h"

namespace {

ov_FldList* buffer = nullptr;

/* The buffer lives as long as the library: it goes when the library is unloaded. */
struct ClearAtUnload {
    // Runs when the library's static objects are destroyed, so the buffer goes away on unload even
    // if nobody called clear.
    ~ClearAtUnload() { ov_ScriptBuffer_clear(); }
} clearAtUnload;

/* The buffer, made when there is none; NULL when memory runs out. */
ov_FldList* made() {
    // Creates the list on first use; because put calls this before checking the name, a put with a
    // null name still leaves an empty buffer behind.
    if (!buffer)
        buffer = ov_FldList_create(nullptr);
    return buffer;
}

/* Makes the named field current; false when there is no buffer or no such field. */
bool found(const TCHAR* name) {
    // The find makes the field current, and the currX reads below rely on that, so each get must
    // call this right before its read.
    return buffer && name && ov_FldList_find(buffer, name);
}

// Answers 0 when the buffer cannot be made or the name is null, else whatever the field-list
// operation answers.
template <typename Put, typename Value> int put(Put operation, const TCHAR* name, Value value) {
    ov_FldList* list = made();
    return list && name ? operation(list, name, value) : 0;
}

} // namespace

int ov_ScriptBuffer_putString(const TCHAR* value, const TCHAR* name) {
    return value ? put(ov_FldList_modChar, name, value) : 0;
}

int ov_ScriptBuffer_putInteger(int value, const TCHAR* name) {
    return put(ov_FldList_modInt, name, value);
}

int ov_ScriptBuffer_putReal(double value, const TCHAR* name) {
    return put(ov_FldList_modReal, name, value);
}

int ov_ScriptBuffer_putPoint(const double* point, const TCHAR* name) {
    return point ? put(ov_FldList_modPoint, name, point) : 0;
}

int ov_ScriptBuffer_putMPoint(const double* point, const TCHAR* name) {
    return point ? put(ov_FldList_modMpoint, name, point) : 0;
}

int ov_ScriptBuffer_putDPoint(const double* point, const TCHAR* name) {
    return point ? put(ov_FldList_modDpoint, name, point) : 0;
}

int ov_ScriptBuffer_putVector(const double* vector, const TCHAR* name) {
    return vector ? put(ov_FldList_modVector, name, vector) : 0;
}

// Appends rather than replaces, so two puts under one name leave two fields and a get finds the
// first one.
int ov_ScriptBuffer_putStrList(ov_StrList* list, const TCHAR* name) {
    return list ? put(ov_FldList_appStrList, name, list) : 0;
}

int ov_ScriptBuffer_getString(TCHAR* out, const TCHAR* name) {
    // The limit passed is 1024, and the Lisp form sizes its array one character larger.
    return out && found(name) ? ov_FldList_currChar(buffer, out, OV_SCRIPTBUFFER_TEXT_SIZE) : 0;
}

int ov_ScriptBuffer_getInteger(int* out, const TCHAR* name) {
    return out && found(name) ? ov_FldList_currInt(buffer, out) : 0;
}

int ov_ScriptBuffer_getReal(double* out, const TCHAR* name) {
    return out && found(name) ? ov_FldList_currReal(buffer, out) : 0;
}

int ov_ScriptBuffer_getPoint(double* out, const TCHAR* name) {
    return out && found(name) ? ov_FldList_currPoint(buffer, out) : 0;
}

int ov_ScriptBuffer_getVector(double* out, const TCHAR* name) {
    return out && found(name) ? ov_FldList_currVector(buffer, out) : 0;
}

int ov_ScriptBuffer_getStrList(ov_StrList** out, const TCHAR* name) {
    return out && found(name) ? ov_FldList_currList(buffer, out) : 0;
}

int ov_ScriptBuffer_appendFldList(ov_FldList* list) {
    // As with put, the buffer is made before the list is checked, so a null list still creates an
    // empty buffer.
    ov_FldList* into = made();
    return into && list ? ov_FldList_concatenate(into, list) : 0;
}

ov_FldList* ov_ScriptBuffer_getCopy(void) {
    return buffer ? ov_FldList_copy(buffer) : nullptr;
}

void ov_ScriptBuffer_clear(void) {
    ov_FldList_destroy(buffer);
    // Reset so the next put or append builds a new list instead of using the destroyed one.
    buffer = nullptr;
}
