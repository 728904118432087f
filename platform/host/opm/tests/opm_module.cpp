/* opm_module.cpp - a module the tests load into the console host after the entity module:
 * it adds two dynamic properties to the round pipe's class, read and written through the
 * pipe's data list, in the category "Pipe" inside "Test properties":
 *   Radius    (group 40, a real, editable)
 *   Segments  (group 171, an integer, read-only)
 * It leaves its properties registered when it unloads, as a careless application would, so
 * that the tests see the host remove them before the module goes. */
#include "db_proc.h"
#include "opm_extension.h"
#include "rx_dictionary.h"
#include "rx_linker.h"
#include "test_property.h"

namespace {

const PROPCAT kTestCategory = 1;
const PROPCAT kPipeCategory = 2;

/* One group of the pipe's data list as a property. */
class GroupProperty : public CategorisedProperty {
public:
    GroupProperty(const wchar_t* name, short group, VARTYPE type, bool readOnly)
        : CategorisedProperty(
              name, type,
              {{kPipeCategory, L"Pipe", kTestCategory}, {kTestCategory, L"Test properties", 0}},
              readOnly),
          m_group(group) {}

    HRESULT IsPropertyEnabled(LONG_PTR, BOOL* enabled) override {
        *enabled = !m_readOnly;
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

private:
    ~GroupProperty() override = default;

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

    short m_group;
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
