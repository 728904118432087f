/* test_property.h - dynamic properties for the tests: CategorisedProperty answers both
 * interfaces of a property with a name, a value type and a category chain of its own;
 * TestProperty keeps its values per object in a table, and its getter may fail. */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "opm_dynprop.h"

class CategorisedProperty : public ov::os::ComObject<IDynamicProperty, IAcPiCategorizeProperties> {
public:
    /* categories: (id, name, parent id) of the chain the property maps to, the first one
     * its own category; none leaves the property without IAcPiCategorizeProperties. */
    struct Category {
        PROPCAT id;
        std::wstring name;
        PROPCAT parent;
    };
    CategorisedProperty(std::wstring name, VARTYPE type, std::vector<Category> categories,
                        bool readOnly)
        : m_type(type), m_readOnly(readOnly), m_name(std::move(name)),
          m_categories(std::move(categories)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object != nullptr && iid == IAcPiCategorizeProperties::iid && m_categories.empty())
            return *object = nullptr, E_NOINTERFACE;
        return ComObject::QueryInterface(iid, object);
    }

    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetDisplayName(BSTR* name) override {
        *name = SysAllocString(m_name.c_str());
        return S_OK;
    }
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override {
        *readOnly = m_readOnly;
        return S_OK;
    }
    HRESULT GetDescription(BSTR* description) override { return GetDisplayName(description); }
    HRESULT GetCurrentValueName(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetCurrentValueType(VARTYPE* type) override {
        *type = m_type;
        return S_OK;
    }
    HRESULT Connect(IDynamicPropertyNotify* sink) override {
        if (sink)
            sink->AddRef();
        if (m_sink)
            m_sink->Release();
        m_sink = sink;
        return S_OK;
    }
    HRESULT Disconnect() override { return Connect(nullptr); }
    /* Tells the connected palette of a change; false when none is connected. */
    bool notify() { return m_sink != nullptr && SUCCEEDED(m_sink->OnChanged(this)); }

    HRESULT MapPropertyToCategory(DISPID, PROPCAT* category) override {
        *category = m_categories.front().id;
        return S_OK;
    }
    HRESULT GetCategoryName(PROPCAT category, LCID, BSTR* name) override {
        for (const Category& c : m_categories)
            if (c.id == category)
                return *name = SysAllocString(c.name.c_str()), S_OK;
        return E_FAIL;
    }
    HRESULT GetCategoryDescription(PROPCAT category, LCID locale, BSTR* text) override {
        return GetCategoryName(category, locale, text);
    }
    HRESULT GetCategoryWeight(PROPCAT, long* weight) override {
        *weight = 1;
        return S_OK;
    }
    HRESULT GetParentCategory(PROPCAT category, PROPCAT* parent) override {
        for (const Category& c : m_categories)
            if (c.id == category)
                return *parent = c.parent, S_OK;
        return E_FAIL;
    }
    HRESULT GetUniqueID(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetCommandButtons(PROPCAT, VARIANT*) override { return E_NOTIMPL; }

protected:
    ~CategorisedProperty() override {
        if (m_sink)
            m_sink->Release();
    }
    const VARTYPE m_type;
    const bool m_readOnly;

private:
    std::wstring m_name;
    std::vector<Category> m_categories;
    IDynamicPropertyNotify* m_sink = nullptr;
};

class TestProperty : public CategorisedProperty {
public:
    TestProperty(std::wstring name, VARTYPE type, std::vector<Category> categories = {},
                 bool readOnly = false)
        : CategorisedProperty(std::move(name), type, std::move(categories), readOnly) {
        ++alive;
    }

    std::map<LONG_PTR, double> values; // objects without a value fail to answer
    std::vector<LONG_PTR> disabled;    // objects for which the property is not enabled
    std::vector<LONG_PTR> set;         // the objects given a value, in order
    static int alive;                  // properties not yet deleted

    HRESULT IsPropertyEnabled(LONG_PTR id, BOOL* enabled) override {
        *enabled = std::find(disabled.begin(), disabled.end(), id) == disabled.end();
        return S_OK;
    }
    HRESULT GetCurrentValueData(LONG_PTR id, VARIANT* value) override {
        auto found = values.find(id);
        if (found == values.end())
            return E_FAIL;
        value->vt = m_type;
        if (m_type == VT_I4)
            value->lVal = LONG(found->second);
        else
            value->dblVal = found->second;
        return S_OK;
    }
    HRESULT SetCurrentValueData(LONG_PTR id, const VARIANT value) override {
        if (value.vt != m_type)
            return E_INVALIDARG;
        values[id] = m_type == VT_I4 ? value.lVal : value.dblVal;
        set.push_back(id);
        return S_OK;
    }

private:
    ~TestProperty() override { --alive; }
};

inline int TestProperty::alive = 0;
