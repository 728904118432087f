/* ox_fields.cpp - the COM field and field list (see ox_fields.h). */
#include "ox_fields.h"

#include <vector>

#include "outside_common.h"

namespace ov::outside {

namespace {

// The field is a plain property bag. It starts null with empty texts and zero numbers. Setting
// Value clears the null mark, and setting IsNull to true empties Value.
class OXField : public ov::os::ComObject<IOXField> {
public:
    HRESULT get_Name(BSTR* out) override { return giveText(name, out); }
    HRESULT put_Name(BSTR text) override {
        name = textOf(text);
        return S_OK;
    }
    HRESULT get_IsNull(VARIANT_BOOL* out) override {
        return giveValue<VARIANT_BOOL>(isNull ? VARIANT_TRUE : VARIANT_FALSE, out);
    }
    HRESULT put_IsNull(VARIANT_BOOL truth) override {
        // Any non-zero VARIANT_BOOL counts as true, not only VARIANT_TRUE. Setting false leaves
        // Value as it was.
        isNull = truth != VARIANT_FALSE;
        if (isNull)
            value.clear();
        return S_OK;
    }
    HRESULT get_Value(BSTR* out) override { return giveText(value, out); }
    HRESULT put_Value(BSTR text) override {
        value = textOf(text);
        isNull = false;
        return S_OK;
    }
    HRESULT get_Type(BSTR* out) override { return giveText(type, out); }
    HRESULT put_Type(BSTR text) override {
        type = textOf(text);
        return S_OK;
    }
    HRESULT get_Width(LONG* out) override { return giveValue(width, out); }
    HRESULT put_Width(LONG number) override {
        width = number;
        return S_OK;
    }
    HRESULT get_Decimals(LONG* out) override { return giveValue(decimals, out); }
    HRESULT put_Decimals(LONG number) override {
        decimals = number;
        return S_OK;
    }

private:
    std::wstring name, value, type;
    bool isNull = true;
    LONG width = 0, decimals = 0;
};

// The list holds one reference for each Add. A field added twice is counted twice and released
// twice.
class OXFieldList : public ov::os::ComObject<IOXFieldList> {
public:
    HRESULT Add(IOXField* field) override {
        if (!field)
            return E_POINTER;
        field->AddRef();
        fields.push_back(field);
        return S_OK;
    }
    HRESULT get_Count(LONG* count) override {
        return giveValue(static_cast<LONG>(fields.size()), count);
    }
    HRESULT Item(VARIANT index, IOXField** field) override {
        if (!field)
            return E_POINTER;
        *field = nullptr;
        size_t at;
        // Indexes count from 1 here: Item(1) is the first field added, and Item(0) gives
        // DISP_E_BADINDEX.
        if (HRESULT hr = itemPosition(index, fields.size(), 1, &at); FAILED(hr))
            return hr;
        *field = fields[at];
        (*field)->AddRef();
        return S_OK;
    }

private:
    // Releases each reference that Add took, one for each entry, including repeated ones.
    ~OXFieldList() override {
        for (IOXField* f : fields)
            f->Release();
    }
    std::vector<IOXField*> fields;
};

} // namespace

HRESULT createOXFieldList(REFIID iid, void** object) {
    return ov::os::createComObject<OXFieldList>(iid, object);
}

HRESULT createOXField(REFIID iid, void** object) {
    return ov::os::createComObject<OXField>(iid, object);
}

} // namespace ov::outside
