/* opm_extension.h - the property extension protocol: each runtime class may carry a
 * property extension (a protocol extension of the class) holding the property manager of
 * its dynamic properties. The factory that makes them is the protocol extension of the
 * database class, present while the host's property library is loaded.
 *
 * An application adds its properties at initialisation,
 *     IPropertyManager* manager = GET_OPMPROPERTY_MANAGER(AcDbEntity::desc());
 *     if (manager) manager->AddProperty(property);
 * and removes them at unload. Properties an application leaves behind are removed (and
 * released) by the host before its module is released; a class's extension goes with the
 * class. */
#pragma once

#include "db_database.h"
#include "opm_dynprop.h"
#include "opm_export.h"

/* The property extension of one runtime class. */
class HOST_OPM_API OPMPropertyExtension : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(OPMPropertyExtension);
    /* The class's property manager; no new reference (it lives as long as the extension). */
    virtual IPropertyManager* GetPropertyManager() = 0;
};

/* Makes the property extensions of runtime classes. */
class HOST_OPM_API OPMPropertyExtensionFactory : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(OPMPropertyExtensionFactory);
    /* The class's own property extension, made and attached to the class on first use;
     * null for null. */
    virtual OPMPropertyExtension* CreateOPMObjectProtocol(AcRxClass* aClass, LONG reserved = 0) = 0;
};

/* The factory, or null when the host has no Properties palette. */
inline OPMPropertyExtensionFactory* ovopm_extensionFactory() {
    return OPMPropertyExtensionFactory::cast(
        AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc()));
}

/* The property manager of a class, or null without a factory or for a null class. */
inline IPropertyManager* ovopm_propertyManager(AcRxClass* aClass) {
    OPMPropertyExtensionFactory* factory = ovopm_extensionFactory();
    OPMPropertyExtension* extension =
        factory != nullptr ? factory->CreateOPMObjectProtocol(aClass) : nullptr;
    return extension != nullptr ? extension->GetPropertyManager() : nullptr;
}

#define GET_OPMEXTENSION_CREATE_PROTOCOL() ovopm_extensionFactory()
#define GET_OPMPROPERTY_MANAGER(pAcRxClass) ovopm_propertyManager(pAcRxClass)
