/* dynamic_property.h - one read-only property of the Properties palette: a field the
 * selected plant components have in common, with each main entity's value; its text is the
 * first value's, or "*VARIES*" when the values differ. It lies in the category named after
 * its block's application, inside "Orvane Properties". */
#pragma once

#include "opm_dynprop.h"
#include "os_com.h"
#include "property_value.h"

namespace ovprops {

/* The category every property maps to, and the top category it lies in. */
const PROPCAT kPropertyCategory = 999;
const PROPCAT kTopCategory = 1;

class CDynamicProperty final
    : public ov::os::ComObject<IDynamicProperty, IAcPiCategorizeProperties> {
public:
    /* A new property with one reference (the caller's), holding the values. */
    explicit CDynamicProperty(PropertyValueList values) : m_values(std::move(values)) {}

    HRESULT GetGUID(GUID* guid) override;
    HRESULT GetDisplayName(BSTR* name) override;
    HRESULT IsPropertyEnabled(LONG_PTR objectId, BOOL* enabled) override;
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetCurrentValueName(BSTR* name) override;
    HRESULT GetCurrentValueType(VARTYPE* type) override;
    HRESULT GetCurrentValueData(LONG_PTR objectId, VARIANT* value) override;
    HRESULT SetCurrentValueData(LONG_PTR objectId, const VARIANT value) override;
    HRESULT Connect(IDynamicPropertyNotify* sink) override;
    HRESULT Disconnect() override;

    HRESULT MapPropertyToCategory(DISPID dispid, PROPCAT* category) override;
    HRESULT GetCategoryName(PROPCAT category, LCID locale, BSTR* name) override;
    HRESULT GetCategoryDescription(PROPCAT category, LCID locale, BSTR* description) override;
    HRESULT GetCategoryWeight(PROPCAT category, long* weight) override;
    HRESULT GetParentCategory(PROPCAT category, PROPCAT* parent) override;
    HRESULT GetUniqueID(BSTR* id) override;
    HRESULT GetCommandButtons(PROPCAT category, VARIANT* buttons) override;

private:
    ~CDynamicProperty() override;
    /* The text shown: the first value's, "*VARIES*" when another differs; false without
     * values. */
    bool valueText(tstring& text) const;

    PropertyValueList m_values;
    IDynamicPropertyNotify* m_sink = nullptr;
};

} // namespace ovprops
