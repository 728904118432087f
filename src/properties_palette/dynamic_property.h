/* dynamic_property.h - one read-only property of the Properties palette: a field the
 * selected plant components have in common, with each main entity's value. Asked for an
 * object, its text is that object's own: the value of the main entity the object stood for
 * in the selection shown, or, for an object outside it, the field read from the object's
 * own component data; so the palette shows the data of the objects it lists and "*VARIES*"
 * where they differ. Asked for no object, its text is the first value's, or "*VARIES*" when
 * the values differ. It lies in the category named after its block's application, inside
 * "Orvane Properties". */
#pragma once

#include <map>
#include <memory>

#include "opm_dynprop.h"
#include "os_com.h"
#include "property_value.h"

namespace ovprops {

/* The category every property maps to, and the top category it lies in. */
const PROPCAT kPropertyCategory = 999;
const PROPCAT kTopCategory = 1;

/* The objects of the selection a build was made for, each with the main entity whose values
 * it shows. */
typedef std::map<AcDbObjectId, AcDbObjectId> StandsFor;

class CDynamicProperty final
    : public ov::os::ComObject<IDynamicProperty, IAcPiCategorizeProperties> {
public:
    /* A new property with one reference (the caller's), holding the values and the objects
     * of the selection they were read for. */
    CDynamicProperty(PropertyValueList values, std::shared_ptr<const StandsFor> standsFor);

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
    /* The text the object shows: its main entity's value; false when it has none. */
    bool valueTextOf(AcDbObjectId object, tstring& text) const;

    PropertyValueList m_values;
    std::shared_ptr<const StandsFor> m_standsFor;
    std::map<AcDbObjectId, size_t> m_valueOfMain; // index in m_values of each main entity's
    IDynamicPropertyNotify* m_sink = nullptr;
};

} // namespace ovprops
