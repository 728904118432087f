/* dynamic_property.cpp - a read-only palette property of plant component data. */
#include "dynamic_property.h"

#include "data_manager.h"
#include "os_text.h"

namespace ovprops {

namespace {

// The name given to kTopCategory, the parent of every property's category.
const TCHAR kTopCategoryName[] = _T("Orvane Properties");
const TCHAR kVaries[] = _T("*VARIES*");
// Every category gets this same weight.
const long kCategoryWeight = 1;

/* A new COM text of a text; E_POINTER for a null out pointer. */
HRESULT giveText(const tstring& text, BSTR* out) {
    if (out == nullptr)
        return E_POINTER;
    *out = SysAllocString(ov::os::fromUtf8(ov::os::toDisk(text)).c_str());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

CDynamicProperty::CDynamicProperty(PropertyValueList values,
                                   std::shared_ptr<const StandsFor> standsFor)
    : m_values(std::move(values)), m_standsFor(std::move(standsFor)) {
    // emplace keeps the first index for each main entity, so a later value of the same main entity
    // is never shown per object.
    for (size_t i = 0; i < m_values.size(); ++i)
        m_valueOfMain.emplace(m_values[i].mainId, i);
}

CDynamicProperty::~CDynamicProperty() {
    if (m_sink != nullptr)
        m_sink->Release();
}

// Display texts are compared, not values, so values "2", "2", "3" give "*VARIES*" and two values
// shown alike count as equal.
bool CDynamicProperty::valueText(tstring& text) const {
    if (m_values.empty())
        return false;
    text = m_values.front().value.display();
    for (const PropertyValue& other : m_values)
        if (other.value.display() != text) {
            text = kVaries;
            break;
        }
    return true;
}

// Needs a non-empty m_values, which GetCurrentValueData checks first. An object outside the
// selection is read afresh with the first value's display and category names; one inside shows its
// main entity's value, or false when that entity has none.
bool CDynamicProperty::valueTextOf(AcDbObjectId object, tstring& text) const {
    const PropertyValue& first = m_values.front();
    const auto standing = m_standsFor->find(object);
    if (standing == m_standsFor->end())
        return first.category && fieldTextOf(object, first.displayName, first.category->name, text);
    const auto value = m_valueOfMain.find(standing->second);
    if (value == m_valueOfMain.end())
        return false;
    text = m_values[value->second].value.display();
    return true;
}

HRESULT CDynamicProperty::GetGUID(GUID*) {
    return E_NOTIMPL;
}

HRESULT CDynamicProperty::GetDisplayName(BSTR* name) {
    return m_values.empty() ? E_FAIL : giveText(m_values.front().displayName, name);
}

HRESULT CDynamicProperty::IsPropertyEnabled(LONG_PTR, BOOL* enabled) {
    if (enabled == nullptr)
        return E_POINTER;
    *enabled = TRUE;
    return S_OK;
}

HRESULT CDynamicProperty::IsPropertyReadOnly(BOOL* readOnly) {
    if (readOnly == nullptr)
        return E_POINTER;
    *readOnly = TRUE;
    return S_OK;
}

HRESULT CDynamicProperty::GetDescription(BSTR* description) {
    return GetDisplayName(description);
}

HRESULT CDynamicProperty::GetCurrentValueName(BSTR*) {
    return E_NOTIMPL;
}

HRESULT CDynamicProperty::GetCurrentValueType(VARTYPE* type) {
    if (type == nullptr)
        return E_POINTER;
    *type = VT_BSTR;
    return S_OK;
}

HRESULT CDynamicProperty::GetCurrentValueData(LONG_PTR objectId, VARIANT* value) {
    // A null out pointer and a property with no values both give E_POINTER here.
    if (value == nullptr || m_values.empty())
        return E_POINTER;
    AcDbObjectId object;
    object.setFromOldId(objectId);
    tstring text;
    // An id that maps to null asks for the combined text of the whole selection; valueText cannot
    // fail here since values were checked above.
    if (object.isNull())
        valueText(text);
    else if (!valueTextOf(object, text))
        return E_FAIL;
    BSTR shown = nullptr;
    HRESULT made = giveText(text, &shown);
    if (FAILED(made))
        return made;
    // The string passes to the caller inside the variant.
    value->vt = VT_BSTR;
    value->bstrVal = shown;
    return S_OK;
}

HRESULT CDynamicProperty::SetCurrentValueData(LONG_PTR, const VARIANT) {
    return S_OK; // the palette's data is never written back
}

HRESULT CDynamicProperty::Connect(IDynamicPropertyNotify* sink) {
    // The new sink is referenced before the old one is released, so connecting the same sink again
    // never drops it to zero references.
    if (sink != nullptr)
        sink->AddRef();
    if (m_sink != nullptr)
        m_sink->Release();
    m_sink = sink;
    return S_OK;
}

HRESULT CDynamicProperty::Disconnect() {
    // Connecting null releases any held sink and leaves none.
    return Connect(nullptr);
}

HRESULT CDynamicProperty::MapPropertyToCategory(DISPID, PROPCAT* category) {
    if (category == nullptr)
        return E_POINTER;
    *category = kPropertyCategory;
    return S_OK;
}

// Every property maps to kPropertyCategory, so any category other than the top one takes the first
// value's category name, which is its block's application.
HRESULT CDynamicProperty::GetCategoryName(PROPCAT category, LCID, BSTR* name) {
    if (category == kTopCategory)
        return giveText(kTopCategoryName, name);
    if (m_values.empty() || !m_values.front().category)
        return E_FAIL;
    return giveText(m_values.front().category->name, name);
}

HRESULT CDynamicProperty::GetCategoryDescription(PROPCAT category, LCID locale, BSTR* description) {
    return GetCategoryName(category, locale, description);
}

HRESULT CDynamicProperty::GetCategoryWeight(PROPCAT, long* weight) {
    if (weight == nullptr)
        return E_POINTER;
    *weight = kCategoryWeight;
    return S_OK;
}

HRESULT CDynamicProperty::GetParentCategory(PROPCAT category, PROPCAT* parent) {
    if (parent == nullptr)
        return E_POINTER;
    *parent = category == kTopCategory ? 0 : kTopCategory;
    return S_OK;
}

HRESULT CDynamicProperty::GetUniqueID(BSTR*) {
    return E_NOTIMPL;
}

HRESULT CDynamicProperty::GetCommandButtons(PROPCAT, VARIANT*) {
    return E_NOTIMPL;
}

} // namespace ovprops
