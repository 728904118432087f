/* opm_module.cpp - a module the tests load into the console host after the entity module:
 * it adds two dynamic properties to the round pipe's class, read and written through the
 * pipe's data list, in the category "Pipe" inside "Test properties":
 *   Radius    (group 40, a real, editable)
 *   Segments  (group 171, an integer, read-only)
 * It leaves its properties registered when it unloads, as a careless application would, so
 * that the tests see the host remove them before the module goes. */
#include <atomic>

#include "db_proc.h"
#include "opm_extension.h"
#include "rx_dictionary.h"
#include "rx_linker.h"

namespace {

const PROPCAT kTestCategory = 1;
const PROPCAT kPipeCategory = 2;

/* One group of the pipe's data list as a property. */
class GroupProperty : public IDynamicProperty, public IAcPiCategorizeProperties {
public:
    GroupProperty(const wchar_t* name, short group, VARTYPE type, bool readOnly)
        : m_name(name), m_group(group), m_type(type), m_readOnly(readOnly) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IDynamicProperty::iid)
            *object = static_cast<IDynamicProperty*>(this);
        else if (iid == IAcPiCategorizeProperties::iid)
            *object = static_cast<IAcPiCategorizeProperties*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetDisplayName(BSTR* name) override {
        *name = SysAllocString(m_name);
        return S_OK;
    }
    HRESULT IsPropertyEnabled(LONG_PTR, BOOL* enabled) override {
        *enabled = !m_readOnly;
        return S_OK;
    }
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override {
        *readOnly = m_readOnly;
        return S_OK;
    }
    HRESULT GetDescription(BSTR* text) override { return GetDisplayName(text); }
    HRESULT GetCurrentValueName(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetCurrentValueType(VARTYPE* type) override {
        *type = m_type;
        return S_OK;
    }
    HRESULT GetCurrentValueData(LONG_PTR id, VARIANT* value) override {
        resbuf* data = dataList(id);
        resbuf* item = find(data);
        if (item != nullptr) {
            value->vt = m_type;
            if (m_type == VT_R8)
                value->dblVal = item->resval.rreal;
            else
                value->iVal = item->resval.rint;
        }
        acutRelRb(data);
        return item != nullptr ? S_OK : E_FAIL;
    }
    HRESULT SetCurrentValueData(LONG_PTR id, const VARIANT value) override {
        if (m_readOnly || value.vt != VT_R8)
            return E_INVALIDARG;
        resbuf* data = dataList(id);
        resbuf* item = find(data);
        bool done = item != nullptr;
        if (done) {
            item->resval.rreal = value.dblVal;
            done = acdbEntMod(data) == RTNORM;
        }
        acutRelRb(data);
        return done ? S_OK : E_FAIL;
    }
    HRESULT Connect(IDynamicPropertyNotify*) override { return S_OK; }
    HRESULT Disconnect() override { return S_OK; }

    HRESULT MapPropertyToCategory(DISPID, PROPCAT* category) override {
        *category = kPipeCategory;
        return S_OK;
    }
    HRESULT GetCategoryName(PROPCAT category, LCID, BSTR* name) override {
        *name = SysAllocString(category == kTestCategory ? L"Test properties" : L"Pipe");
        return S_OK;
    }
    HRESULT GetCategoryDescription(PROPCAT category, LCID locale, BSTR* text) override {
        return GetCategoryName(category, locale, text);
    }
    HRESULT GetCategoryWeight(PROPCAT, long* weight) override {
        *weight = 1;
        return S_OK;
    }
    HRESULT GetParentCategory(PROPCAT category, PROPCAT* parent) override {
        *parent = category == kPipeCategory ? kTestCategory : 0;
        return S_OK;
    }
    HRESULT GetUniqueID(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetCommandButtons(PROPCAT, VARIANT*) override { return E_NOTIMPL; }

private:
    virtual ~GroupProperty() = default;

    static resbuf* dataList(LONG_PTR id) {
        AcDbObjectId objectId;
        objectId.setFromOldId(id);
        ads_name name;
        return acdbGetAdsName(name, objectId) == Acad::eOk ? acdbEntGet(name) : nullptr;
    }
    resbuf* find(resbuf* data) const {
        for (resbuf* item = data; item != nullptr; item = item->rbnext)
            if (item->restype == m_group)
                return item;
        return nullptr;
    }

    const wchar_t* m_name;
    short m_group;
    VARTYPE m_type;
    bool m_readOnly;
    std::atomic<ULONG> m_references{1};
};

bool addProperties() {
    AcRxClass* pipe = AcRxClass::cast(acrxClassDictionary()->at(_T("Ov_Cylinder")));
    IPropertyManager* manager = GET_OPMPROPERTY_MANAGER(pipe);
    if (manager == nullptr)
        return false;
    for (GroupProperty* property : {new GroupProperty(L"Radius", 40, VT_R8, false),
                                    new GroupProperty(L"Segments", 171, VT_I2, true)}) {
        manager->AddProperty(static_cast<IDynamicProperty*>(property));
        property->Release(); // the manager holds it from now on
    }
    return true;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        if (!addProperties())
            return AcRx::kRetError;
        acrxUnlockApplication(appId);
    }
    return AcRx::kRetOK;
}
