/* core_buffer.cpp - the "Core" routines over the script buffer: each takes (value, name)
 * and answers an Integer 1 or 0; a get writes the found value into its first argument, a
 * put stores its first argument under the name. */
#include "basic_internal.h"
#include "core_internal.h"
#include "ov_scriptbuffer.h"

using namespace ov_bsc;

namespace {

// Argument 1 carries the value and argument 2 the name. A put reads the value from argument 1 and
// a get writes into it. Slot 0 is left for the 1-or-0 answer.
constexpr int kValue = 1;
constexpr int kName = 2;
/* Members of a point or vector record. */

/* The name argument; false when it cannot be read. */
bool readName(uint32_t instance, void* block, TCHAR (&name)[kCoreNameSize + 1]) {
    // The text is read into an array of kCoreNameSize + 1, which leaves room for the terminator.
    // Any status other than 1 counts as a failed read.
    return ov_Basic_getStringWithLength(name, kCoreNameSize, instance, block, kName) == 1;
}

// Every routine ends here, so slot 0 is set even when an argument read fails. The && chains before
// it stop at the first step that does not answer 1, and the answer is then 0.
void answer(void* block, bool done) {
    ov_Basic_setInteger(block, 0, done ? 1 : 0);
}

/* A put of a record: F(record, name). */
template <int (*F)(const double*, const TCHAR*)> void putRecord(uint32_t instance, void* block) {
    TCHAR name[kCoreNameSize + 1];
    // The record is zeroed, so any coordinate the read does not fill is defined. The record is
    // read before the name, so a bad record skips both the name read and the store.
    double value[kXyz] = {};
    answer(block, ov_Basic_getPoint(value, block, kValue) == 1 && readName(instance, block, name) &&
                      F(value, name) == 1);
}

/* A get of a record: argument 1 receives it when F answers 1. */
template <int (*F)(double*, const TCHAR*)> void getRecord(uint32_t instance, void* block) {
    TCHAR name[kCoreNameSize + 1];
    // The name must be read and F must answer 1 before argument 1 is overwritten. A missing entry
    // therefore leaves the script's variable as it was.
    double value[kXyz] = {};
    answer(block, readName(instance, block, name) && F(value, name) == 1 &&
                      ov_Basic_setPoint(block, kValue, value) == 1);
}

} // namespace

void ov_ScriptBuffer_getString_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    // This buffer is sized by the script buffer's text size plus a terminator. A put, by contrast,
    // reads at most kCoreTextSize characters.
    TCHAR value[OV_SCRIPTBUFFER_TEXT_SIZE + 1] = {};
    answer(block, readName(instance, block, name) && ov_ScriptBuffer_getString(value, name) == 1 &&
                      ov_Basic_setString(instance, block, kValue, value) == 1);
}

void ov_ScriptBuffer_putString_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    TCHAR value[kCoreTextSize + 1];
    // The value is read first, at most kCoreTextSize characters. If that read or the name read
    // fails, nothing is stored and the answer is 0.
    answer(block,
           ov_Basic_getStringWithLength(value, kCoreTextSize, instance, block, kValue) == 1 &&
               readName(instance, block, name) && ov_ScriptBuffer_putString(value, name) == 1);
}

void ov_ScriptBuffer_getInteger_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    int value = 0;
    // value starts at 0, but it is written back only after the buffer answers 1. A failed lookup
    // never changes argument 1.
    answer(block, readName(instance, block, name) &&
                      ov_ScriptBuffer_getInteger(&value, name) == 1 &&
                      ov_Basic_setInteger(block, kValue, value) == 1);
}

void ov_ScriptBuffer_putInteger_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    int value = 0;
    answer(block, ov_Basic_getInteger(&value, block, kValue) == 1 &&
                      readName(instance, block, name) &&
                      ov_ScriptBuffer_putInteger(value, name) == 1);
}

void ov_ScriptBuffer_getReal_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    double value = 0;
    answer(block, readName(instance, block, name) && ov_ScriptBuffer_getReal(&value, name) == 1 &&
                      ov_Basic_setDouble(block, kValue, value) == 1);
}

void ov_ScriptBuffer_putReal_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    double value = 0;
    // Every put reads the value before the name. With both arguments bad, only the value read is
    // attempted.
    answer(block, ov_Basic_getDouble(&value, block, kValue) == 1 &&
                      readName(instance, block, name) && ov_ScriptBuffer_putReal(value, name) == 1);
}

void ov_ScriptBuffer_getPoint_bs(uint32_t instance, int, void* block) {
    // Points and vectors use the same three-double record path. Only the buffer function picked at
    // compile time differs.
    getRecord<ov_ScriptBuffer_getPoint>(instance, block);
}

void ov_ScriptBuffer_putPoint_bs(uint32_t instance, int, void* block) {
    putRecord<ov_ScriptBuffer_putPoint>(instance, block);
}

void ov_ScriptBuffer_putMPoint_bs(uint32_t instance, int, void* block) {
    // MPoint and DPoint stores take the same record argument as putPoint. They differ only in the
    // buffer function they call.
    putRecord<ov_ScriptBuffer_putMPoint>(instance, block);
}

void ov_ScriptBuffer_putDPoint_bs(uint32_t instance, int, void* block) {
    putRecord<ov_ScriptBuffer_putDPoint>(instance, block);
}

void ov_ScriptBuffer_getVector_bs(uint32_t instance, int, void* block) {
    getRecord<ov_ScriptBuffer_getVector>(instance, block);
}

void ov_ScriptBuffer_putVector_bs(uint32_t instance, int, void* block) {
    putRecord<ov_ScriptBuffer_putVector>(instance, block);
}

void ov_ScriptBuffer_getStrList_bs(uint32_t instance, int, void* block) {
    TCHAR name[kCoreNameSize + 1];
    ov_StrList* list = nullptr;
    // The buffer's own list: filled into the script's array, not taken over.
    answer(block, readName(instance, block, name) && ov_ScriptBuffer_getStrList(&list, name) == 1 &&
                      ov_Basic_setStringList(instance, block, kValue, list) == 1);
}

void ov_ScriptBuffer_putStrList_bs(uint32_t, int, void* block) {
    answer(block, false);
}
