/* AcArray.h - the host's growable array template: a value array with a logical length (the
 * elements in use), a physical length (the room reserved) and a grow length (the step by which
 * the room grows). Used for point lists, parameter lists, object id lists and pointer lists. */
#pragma once

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

template <class T> class AcArray {
public:
    // An empty array with room for physicalLength elements that grows by growLength
    // (at least 1) when full.
    explicit AcArray(int physicalLength = 0, int growLength = 8)
        : mGrowLength(growLength > 0 ? growLength : 1) {
        if (physicalLength > 0)
            mData.reserve(static_cast<size_t>(physicalLength));
    }

    int length() const { return static_cast<int>(mData.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(mData.capacity()); }
    int growLength() const { return mGrowLength; }
    bool isEmpty() const { return mData.empty(); }

    // Element access; the index must lie in [0, length()).
    T& operator[](int i) {
        assert(i >= 0 && i < length());
        return mData[static_cast<size_t>(i)];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < length());
        return mData[static_cast<size_t>(i)];
    }
    T& at(int i) { return (*this)[i]; }
    const T& at(int i) const { return (*this)[i]; }
    AcArray& setAt(int i, const T& value) {
        (*this)[i] = value;
        return *this;
    }
    T& first() { return (*this)[0]; }
    const T& first() const { return (*this)[0]; }
    T& last() { return (*this)[length() - 1]; }
    const T& last() const { return (*this)[length() - 1]; }

    // Appends value (which may be an element of this array) and answers its index.
    int append(const T& value) {
        T copy(value); // growing moves the elements, value among them
        grow(1);
        mData.push_back(std::move(copy));
        return length() - 1;
    }
    // Appends every element of other (which may be this array), in order.
    AcArray& append(const AcArray& other) {
        if (&other == this)
            return append(AcArray(other));
        grow(other.length());
        mData.insert(mData.end(), other.mData.begin(), other.mData.end());
        return *this;
    }
    // Inserts value (which may be an element of this array) before index i
    // (0 <= i <= length()).
    AcArray& insertAt(int i, const T& value) {
        assert(i >= 0 && i <= length());
        T copy(value);
        grow(1);
        mData.insert(mData.begin() + i, std::move(copy));
        return *this;
    }
    AcArray& removeAt(int i) {
        assert(i >= 0 && i < length());
        mData.erase(mData.begin() + i);
        return *this;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast() { return removeAt(length() - 1); }
    AcArray& removeAll() {
        mData.clear();
        return *this;
    }
    // Removes the first element equal to value at or after start; false when there is none.
    bool remove(const T& value, int start = 0) {
        int at = 0;
        if (!find(value, at, start))
            return false;
        removeAt(at);
        return true;
    }

    // Sets the number of elements in use; new elements are value-initialised.
    AcArray& setLogicalLength(int n) {
        mData.resize(static_cast<size_t>(std::max(n, 0)));
        return *this;
    }
    // Reserves room for n elements; the room never falls below the logical length.
    AcArray& setPhysicalLength(int n) {
        if (n > length())
            mData.reserve(static_cast<size_t>(n));
        return *this;
    }
    AcArray& setGrowLength(int n) {
        mGrowLength = n > 0 ? n : 1;
        return *this;
    }

    // True when an element equal to value lies at or after start.
    bool contains(const T& value, int start = 0) const {
        int at = 0;
        return find(value, at, start);
    }
    // Index of the first element equal to value at or after start, in foundAt; false (foundAt
    // unchanged) when there is none.
    bool find(const T& value, int& foundAt, int start = 0) const {
        for (int i = std::max(start, 0); i < length(); ++i) {
            if (mData[static_cast<size_t>(i)] == value) {
                foundAt = i;
                return true;
            }
        }
        return false;
    }
    // Index of the first element equal to value, -1 when there is none.
    int find(const T& value) const {
        int at = -1;
        find(value, at, 0);
        return at;
    }

    AcArray& reverse() {
        std::reverse(mData.begin(), mData.end());
        return *this;
    }
    AcArray& swap(int i, int j) {
        std::swap((*this)[i], (*this)[j]);
        return *this;
    }

    // The elements as one contiguous block (null when empty); valid until the array changes.
    T* asArrayPtr() { return mData.empty() ? nullptr : mData.data(); }
    const T* asArrayPtr() const { return mData.empty() ? nullptr : mData.data(); }

    bool operator==(const AcArray& other) const { return mData == other.mData; }

private:
    // Makes room for extra more elements: by at least the grow length, and by half the room
    // for large arrays so that appending stays linear in time.
    void grow(int extra) {
        size_t need = mData.size() + static_cast<size_t>(extra);
        if (need > mData.capacity()) {
            size_t cap = mData.capacity();
            size_t step = std::max(static_cast<size_t>(mGrowLength), cap / 2);
            mData.reserve(std::max(need, cap + step));
        }
    }

    std::vector<T> mData;
    int mGrowLength;
};
