/* basic_args.cpp - the arguments of extension routines: reading them from the engine's
 * parameter block and writing results and by-reference arguments back, by value type. */
#include <cstring>

#include "basic_internal.h"
#include "core_internal.h"
#include "ov_mem.h"
#include "ov_str.h"

using ov_bsc::kXyz;

namespace {

/* Characters ov_Basic_getString reads. */
constexpr int kStringMax = 256;

/* An argument's array locked for the time of a scope: the descriptor and, on request, its
 * element storage, both given back when the scope ends. */
class LockedArray {
public:
    // The members are set in their declaration order, so handle_ is known before descriptor_ is
    // locked with it; a null block gives handle 0, and handle 0 gives no descriptor, so locked()
    // is then false.
    LockedArray(uint32_t instance, void* block, int index)
        : instance_(instance), handle_(block ? npb_getArrayHandle(block, index) : 0),
          descriptor_(handle_ ? npb_lockArray(instance, handle_) : nullptr) {}
    ~LockedArray() {
        // Elements are given back before the descriptor is unlocked, because releasing them needs
        // the descriptor that is still locked.
        releaseElements();
        if (descriptor_)
            npb_unlockArray(instance_, handle_);
    }
    // Copying is deleted so that one lock is never undone twice.
    LockedArray(const LockedArray&) = delete;
    LockedArray& operator=(const LockedArray&) = delete;

    bool locked() const { return descriptor_ != nullptr; }
    /* Elements of a dimensioned array, 0 when it has none. */
    int count() const {
        if (!descriptor_ || !descriptor_->dimensioned)
            return 0;
        // Bounds are inclusive: 1..3 gives 3 elements, while 5..4 gives 0 and anything below that
        // is clamped to 0.
        const int n = descriptor_->upperBound - descriptor_->lowerBound + 1;
        return n > 0 ? n : 0;
    }
    bool dimensioned() const { return descriptor_ && descriptor_->dimensioned; }
    void* elements() {
        // The element storage is locked once, on first use, and the same pointer is returned until
        // releaseElements or redim.
        if (!elements_ && descriptor_)
            elements_ = npb_lockElements(instance_, descriptor_);
        return elements_;
    }
    void releaseElements() {
        if (elements_)
            npb_releaseElements(instance_, descriptor_);
        elements_ = nullptr;
    }
    /* Redimensions to count elements and locks the array again; false when the engine
     * refused (the array stays as it was). */
    bool redim(long n) {
        // The element lock is dropped before redimensioning, since the storage may move.
        releaseElements();
        if (!descriptor_ || npb_redimArray(instance_, handle_, n) != 0)
            return false;
        // After a redimension the descriptor is unlocked and locked again, so count() and
        // elements() read the new bounds; a failed relock leaves the array unlocked and returns
        // false.
        npb_unlockArray(instance_, handle_);
        descriptor_ = npb_lockArray(instance_, handle_);
        return descriptor_ != nullptr;
    }

private:
    uint32_t instance_;
    uint16_t handle_;
    ov_basic_ArrayDescriptor* descriptor_;
    void* elements_ = nullptr;
};

/* Copies n elements of an array into a new ov_Malloc array, each converted by read. */
template <typename Out, typename In>
int copyElements(Out** out, int* count, uint32_t instance, void* block, int index) {
    if (!out || !count || !block || index < 1)
        return 0;
    LockedArray array(instance, block, index);
    if (!array.locked())
        return 0;
    // An undimensioned array counts as a success with *out and *count untouched, so the caller
    // keeps whatever they held.
    if (!array.dimensioned())
        return 1;
    const int n = array.count();
    const In* elements = static_cast<const In*>(array.elements());
    // At least one element is allocated, so an array of 0 elements still yields a non-null block
    // with *count 0, which the caller frees with ov_Free.
    Out* copy = static_cast<Out*>(ov_Malloc(sizeof(Out) * (n > 0 ? n : 1)));
    if (!copy || (n > 0 && !elements)) {
        ov_Free(copy);
        return 0;
    }
    for (int i = 0; i < n; ++i)
        copy[i] = static_cast<Out>(elements[i]);
    *out = copy;
    *count = n;
    return 1;
}

/* A new list of the array's triples, NULL for an array without element. */
ov_LnkList* tripleList(uint32_t instance, void* block, int index, bool vectors) {
    if (!block || index < 1)
        return nullptr;
    LockedArray array(instance, block, index);
    const int n = array.count();
    const double* elements = n > 0 ? static_cast<const double*>(array.elements()) : nullptr;
    if (!elements)
        return nullptr;
    ov_LnkList* list = vectors ? ov_VectorList_create(nullptr) : ov_PointList_create(nullptr);
    // Each triple takes kXyz doubles, so triple i starts at elements + kXyz * i; a list that could
    // not be created stops the loop and NULL is returned.
    for (int i = 0; list && i < n; ++i) {
        if (vectors)
            ov_VectorList_insEnd(list, elements + kXyz * i);
        else
            ov_PointList_insEnd(list, elements + kXyz * i);
    }
    return list;
}

/* Redimensions the argument's array to the list's count and writes each list item into
 * its element; a refused redimension leaves the array as it was and writes nothing. */
template <typename Write>
int fillArray(uint32_t instance, void* block, int index, ov_LnkList* list, Write write) {
    if (!block || !list || index < 1)
        return 0;
    LockedArray array(instance, block, index);
    // The array is first resized to the list's length, so the loop writes exactly one element per
    // item, at indexes 0 to length - 1 in list order.
    if (!array.redim(ov_LnkList_length(list)))
        return 0;
    void* elements = array.elements();
    if (!elements)
        return 0;
    int i = 0;
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list), ++i)
        write(elements, i, ov_LnkList_getCurr(list));
    return 1;
}

/* Reads a number argument (index 1 and above). */
template <typename Out, typename Get> int getNumber(Out* out, void* block, int index, Get get) {
    // Index 0 is the result slot, so reading starts at index 1.
    if (!out || !block || index < 1)
        return 0;
    *out = get(block, index);
    return 1;
}

/* Writes a number into the result (index 0) or an argument. */
template <typename Value, typename Set>
int setNumber(void* block, int index, Value value, Set set) {
    // Index 0 is allowed here, since the result can be written.
    if (!block || index < 0)
        return 0;
    return set(block, index, value) ? 1 : 0;
}

} // namespace

int ov_Basic_getInteger(int* out, void* block, int index) {
    return getNumber(out, block, index, npb_getInteger);
}

int ov_Basic_getLong(int32_t* out, void* block, int index) {
    return getNumber(out, block, index, npb_getLong);
}

int ov_Basic_getDouble(double* out, void* block, int index) {
    return getNumber(out, block, index, npb_getDouble);
}

int ov_Basic_getPoint(double* out, void* block, int index) {
    if (!out || !block || index < 1)
        return 0;
    // A missing record still returns 1 and leaves out as it was.
    if (const void* record = npb_getRecord(block, index))
        std::memcpy(out, record, sizeof(double) * kXyz);
    return 1;
}

int ov_Basic_getVector(double* out, void* block, int index) {
    return ov_Basic_getPoint(out, block, index);
}

int ov_Basic_getStringWithLength(TCHAR* out, int max, uint32_t instance, void* block, int index) {
    if (!out || !block || index < 1)
        return 0;
    *out = 0;
    const uint16_t handle = npb_getStringHandle(block, index);
    if (handle != 0) {
        if (const TCHAR* text = npb_lockString(instance, handle))
            ov_Str_ncpy(out, text, max);
        // The string is unlocked even when the lock gave no text.
        npb_unlockString(instance, handle);
    }
    return 1;
}

int ov_Basic_getString(TCHAR* out, uint32_t instance, void* block, int index) {
    return ov_Basic_getStringWithLength(out, kStringMax, instance, block, index);
}

int ov_Basic_getIntegerArray(int** out, int* count, uint32_t instance, void* block, int index) {
    // The engine stores these integers as 16-bit values; each one is widened to int in the copy.
    return copyElements<int, int16_t>(out, count, instance, block, index);
}

int ov_Basic_getDoubleArray(double** out, int* count, uint32_t instance, void* block, int index) {
    return copyElements<double, double>(out, count, instance, block, index);
}

int ov_Basic_getPointArray(double** out, int* count, uint32_t instance, void* block, int index) {
    if (!out || !count || !block || index < 1)
        return 0;
    LockedArray array(instance, block, index);
    if (!array.locked())
        return 0;
    if (!array.dimensioned())
        return 1;
    const int n = array.count();
    const void* elements = n > 0 ? array.elements() : nullptr;
    // A copy: the engine's storage is given back before this returns.
    double* copy = static_cast<double*>(ov_Malloc(sizeof(double) * kXyz * (n > 0 ? n : 1)));
    if (!copy)
        return 0;
    if (elements)
        std::memcpy(copy, elements, sizeof(double) * kXyz * n);
    *out = copy;
    *count = n;
    return 1;
}

ov_PointList* ov_Basic_getPointList(uint32_t instance, void* block, int index) {
    return tripleList(instance, block, index, false);
}

ov_VectorList* ov_Basic_getVectorList(uint32_t instance, void* block, int index) {
    return tripleList(instance, block, index, true);
}

int ov_Basic_setInteger(void* block, int index, int value) {
    // Passed on as 16 bits.
    return setNumber(block, index, static_cast<int16_t>(value), npb_setInteger);
}

int ov_Basic_setLong(void* block, int index, int32_t value) {
    return setNumber(block, index, value, npb_setLong);
}

int ov_Basic_setDouble(void* block, int index, double value) {
    return setNumber(block, index, value, npb_setDouble);
}

int ov_Basic_setPoint(void* block, int index, const double* point) {
    if (!block || !point || index < 0)
        return 0;
    // For index 0 this writes the result's record in place of an argument's record.
    void* record = npb_getRecord(block, index);
    if (!record)
        return 0;
    std::memcpy(record, point, sizeof(double) * kXyz);
    return 1;
}

int ov_Basic_setVector(void* block, int index, const double* vector) {
    return ov_Basic_setPoint(block, index, vector);
}

int ov_Basic_setString(uint32_t instance, void* block, int index, const TCHAR* text) {
    if (!block || !text || index < 0)
        return 0;
    // An argument's old string is freed before the new one replaces it; the result slot (index 0)
    // has no old string to free.
    if (index > 0)
        npb_freeString(instance, npb_getStringHandle(block, index));
    const uint16_t handle = npb_newString(instance, text);
    // A handle of 0 means the engine gave no string, and that counts as a failure.
    return handle != 0 && npb_setStringHandle(block, index, handle) ? 1 : 0;
}

int ov_Basic_setStringList(uint32_t instance, void* block, int index, ov_StrList* list) {
    return fillArray(instance, block, index, list, [instance](void* elements, int i, void* item) {
        const auto* node = static_cast<const ov_StrListNode*>(item);
        // Each element holds a string handle, not text; every item's text is copied into a new
        // engine string.
        static_cast<uint16_t*>(elements)[i] = npb_newString(instance, node->text);
    });
}

int ov_Basic_setPointList(uint32_t instance, void* block, int index, ov_PointList* list) {
    return fillArray(instance, block, index, list, [](void* elements, int i, void* item) {
        // Each list item is taken as kXyz doubles and copied to element i's triple.
        std::memcpy(static_cast<double*>(elements) + kXyz * i, item, sizeof(double) * kXyz);
    });
}

int ov_Basic_setCOMObject(uint32_t instance, void* block, int index, void* object) {
    if (!block || !object || index < 0)
        return 0;
    // The slot holds a wrapped object as a long; the previous one is released before the new
    // wrapper is stored in its place.
    npb_releaseObject(instance, npb_getLong(block, index));
    return npb_setLong(block, index, npb_wrapObject(instance, object)) ? 1 : 0;
}
