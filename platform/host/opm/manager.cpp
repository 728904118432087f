/* manager.cpp - the property managers of runtime classes, their property extensions, the
 * factory on the database class, and the removal of properties whose module is released. */
#include <dlfcn.h>

#include <set>
#include <vector>

#include "opm_code.h"
#include "opm_extension.h"
#include "rx_define.h"
#include "rx_host.h"

OV_RX_DEFINE_MEMBERS(OPMPropertyExtension, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(OPMPropertyExtensionFactory, AcRxObject, nullptr, nullptr)

namespace {

/* The properties of one class, in the order added, one reference each. */
class PropertyManager : public ov::os::ComObject<IPropertyManager> {
public:
    HRESULT AddProperty(IUnknown* property) override {
        IDynamicProperty* dynamic = nullptr;
        if (property == nullptr || FAILED(property->QueryInterface(
                                       IDynamicProperty::iid, reinterpret_cast<void**>(&dynamic))))
            return E_INVALIDARG;
        for (IDynamicProperty* each : m_properties) {
            if (each == dynamic) {
                dynamic->Release();
                return S_FALSE;
            }
        }
        m_properties.push_back(dynamic); // keeps the reference QueryInterface gave
        return S_OK;
    }
    HRESULT RemoveProperty(IUnknown* property) override {
        IDynamicProperty* dynamic = nullptr;
        if (property == nullptr || FAILED(property->QueryInterface(
                                       IDynamicProperty::iid, reinterpret_cast<void**>(&dynamic))))
            return E_INVALIDARG;
        dynamic->Release();
        for (auto it = m_properties.begin(); it != m_properties.end(); ++it) {
            if (*it == dynamic) {
                m_properties.erase(it);
                dynamic->Release();
                return S_OK;
            }
        }
        return S_FALSE;
    }
    HRESULT GetDynamicPropertyCount(LONG* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = LONG(m_properties.size());
        return S_OK;
    }
    HRESULT GetDynamicProperty(LONG index, IDynamicProperty** property) override {
        if (property == nullptr || index < 0 || size_t(index) >= m_properties.size())
            return E_INVALIDARG;
        *property = m_properties[size_t(index)];
        (*property)->AddRef();
        return S_OK;
    }
    /* Removes the properties whose code lives in the module mapped at base. */
    void dropPropertiesOf(const void* base) {
        for (size_t i = m_properties.size(); i-- > 0;) {
            IDynamicProperty* property = m_properties[i];
            if (ovopm::madeByModule(property, base)) {
                m_properties.erase(m_properties.begin() + long(i));
                property->Release();
            }
        }
    }

protected:
    ~PropertyManager() override {
        for (IDynamicProperty* property : m_properties)
            property->Release();
    }

private:
    std::vector<IDynamicProperty*> m_properties;
};

class Extension;

/* The extensions alive, for the removal at a module's release. */
std::set<Extension*>& extensions() {
    static std::set<Extension*> alive;
    return alive;
}

/* The property extension of one class, made by the factory. */
class Extension : public OPMPropertyExtension {
public:
    explicit Extension(AcRxClass* owner) : m_owner(owner), m_manager(new PropertyManager) {
        extensions().insert(this);
    }
    ~Extension() override {
        extensions().erase(this);
        m_manager->Release();
    }
    IPropertyManager* GetPropertyManager() override { return m_manager; }
    PropertyManager* manager() { return m_manager; }
    AcRxClass* owner() const { return m_owner; }

private:
    AcRxClass* m_owner;
    PropertyManager* m_manager;
};

class Factory : public OPMPropertyExtensionFactory {
public:
    OPMPropertyExtension* CreateOPMObjectProtocol(AcRxClass* aClass, LONG) override {
        if (aClass == nullptr)
            return nullptr;
        if (auto* own = OPMPropertyExtension::cast(aClass->getX(OPMPropertyExtension::desc())))
            return own;
        auto* made = new Extension(aClass);
        aClass->addX(OPMPropertyExtension::desc(), made);
        return made;
    }
};

/* Before an application's module goes: the properties it left behind go first, while their
 * code is still there to release them. */
void applicationReleased(AcRxEntryPointFunc entryPoint) {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(entryPoint), &info) == 0)
        return;
    for (Extension* extension : extensions())
        extension->manager()->dropPropertiesOf(info.dli_fbase);
}

/* The factory on the database class, and the release hook that removes, before an
 * application's module goes, the properties whose code lives in that module: installed while
 * this library is loaded. When it goes, so do the extensions the factory gave classes (a
 * class that went before took its own along). */
const struct Installed {
    Installed() {
        extensions(); // made first, so that the list is still there when this goes
        AcDbDatabase::desc()->addX(OPMPropertyExtensionFactory::desc(), new Factory);
        ovrx_addAppReleasedHook(applicationReleased);
    }
    ~Installed() {
        ovrx_removeAppReleasedHook(applicationReleased);
        while (!extensions().empty()) {
            Extension* extension = *extensions().begin();
            extension->owner()->delX(OPMPropertyExtension::desc());
            delete extension;
        }
        delete AcDbDatabase::desc()->delX(OPMPropertyExtensionFactory::desc());
    }
} installed;

} // namespace
