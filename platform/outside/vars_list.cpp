/* vars_list.cpp - the COM list of named variables (see ox_fields.h). */
#include <vector>

#include "outside_common.h"
#include "ox_fields.h"

namespace ov::outside {

namespace {

/* A copy of one entry, handed out by Item. */
class Var : public ov::os::ComObject<IVar> {
public:
    // Keeps an ordered COM list of named VARIANT values, each optionally given a unique text key
    // that is matched ignoring case. An item can be reached by that key or by a one-based
    // position. Add stores its own copy of each value, Remove clears it, and Item hands out a
    // separate Var object holding a further copy, so changing that object never touches the list.
    // The list's destructor clears every stored value.
    Var(const std::wstring& name, const VARIANT& source) : name(name) {
        VariantInit(&value);
        // The source is deep-copied; the Var owns its copy until its destructor clears it.
        VariantCopy(&value, &source);
    }
    HRESULT get_Value(VARIANT* out) override {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        // Each caller gets a fresh copy, which the caller then owns.
        return VariantCopy(out, &value);
    }
    HRESULT get_Name(BSTR* out) override { return giveText(name, out); }

private:
    // Private, so the object cannot be deleted directly from outside the class.
    ~Var() override { VariantClear(&value); }
    std::wstring name;
    VARIANT value;
};

class VarsList : public ov::os::ComObject<IVarsList> {
public:
    // A key must be a string or left empty. Any other VARIANT type, or a key already in use
    // (compared ignoring case), is refused with E_INVALIDARG before anything is stored.
    HRESULT Add(BSTR name, VARIANT value, VARIANT key) override {
        Entry e;
        if (key.vt == VT_BSTR) {
            e.key = textOf(key.bstrVal);
            e.keyed = true;
            if (find(e.key) >= 0)
                return E_INVALIDARG;
        } else if (key.vt != VT_EMPTY) {
            return E_INVALIDARG;
        }
        e.name = textOf(name);
        VariantInit(&e.value);
        HRESULT hr = VariantCopy(&e.value, &value);
        if (FAILED(hr))
            return hr;
        // The VARIANT is copied into the vector as a plain struct. From here on the vector's entry
        // owns the copied value, and e is not cleared.
        entries.push_back(e);
        return S_OK;
    }
    HRESULT Item(VARIANT index, IVar** item) override {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        // A string index is looked up by key; anything else must read as an integer from 1 to
        // Count.
        long at = position(index);
        if (at < 0)
            return DISP_E_BADINDEX;
        *item = new (std::nothrow) Var(entries[at].name, entries[at].value);
        return *item ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT get_Count(LONG* count) override {
        return giveValue(static_cast<LONG>(entries.size()), count);
    }
    HRESULT Remove(VARIANT key) override {
        long at = position(key);
        if (at < 0)
            return DISP_E_BADINDEX;
        // The value is cleared before its entry is erased, since erasing does not free what the
        // VARIANT holds.
        VariantClear(&entries[at].value);
        entries.erase(entries.begin() + at);
        return S_OK;
    }

private:
    struct Entry {
        std::wstring name, key;
        bool keyed = false;
        VARIANT value;
    };
    ~VarsList() override {
        for (Entry& e : entries)
            VariantClear(&e.value);
    }
    // Only keyed entries take part in the search, so unkeyed entries can never be found by text.
    long find(const std::wstring& key) const {
        for (size_t i = 0; i < entries.size(); i++)
            if (entries[i].keyed && ov::os::equalIgnoringCase(entries[i].key, key))
                return static_cast<long>(i);
        return -1;
    }
    /* The entry a text key or a number from 1 names; -1 for none. */
    long position(const VARIANT& index) const {
        if (index.vt == VT_BSTR)
            return find(textOf(index.bstrVal));
        long number;
        // With 3 entries, 1 gives position 0 and 3 gives position 2. The numbers 0, 4 and anything
        // that does not read as an integer give -1.
        if (!integerOf(index, &number) || number < 1 ||
            static_cast<size_t>(number) > entries.size())
            return -1;
        return number - 1;
    }
    std::vector<Entry> entries;
};

} // namespace

HRESULT createVarsList(REFIID iid, void** object) {
    return ov::os::createComObject<VarsList>(iid, object);
}

} // namespace ov::outside
