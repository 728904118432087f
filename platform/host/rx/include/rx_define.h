/* rx_define.h - the definition of the runtime-class members of the host's own classes.
 *
 * OV_RX_DEFINE_MEMBERS(Class, Parent, dxfName, constructor) defines desc, cast and isA of a
 * class declared with OV_RX_DECLARE_MEMBERS. The descriptor is made on first use, at the
 * latest when the library is loaded, and registered in the class dictionary, so that
 * modules find the host's classes by name as parents; the host's own descriptors live as long as
 * the process and deleteAcRxClass leaves them alone. */
#pragma once

#include "rx_object.h"

/* Registers one of the host's own classes (parent given as a descriptor); never null. */
OV_HOST_API AcRxClass* ovrx_hostClass(const TCHAR* name, AcRxClass* parent, const TCHAR* dxfName,
                                      AppRxPseudoConstructor create);
/* True for the host's own classes (registered through ovrx_hostClass); false for classes of
 * modules and for null. */
OV_HOST_API bool ovrx_isHostClass(const AcRxClass* classObject);

#define OV_RX_DEFINE_MEMBERS(CLASS_NAME, PARENT_NAME, DXF_NAME, CONSTRUCTOR)                       \
    AcRxClass* CLASS_NAME::desc() {                                                                \
        static AcRxClass* const descriptor =                                                       \
            ovrx_hostClass(_T(#CLASS_NAME), PARENT_NAME::desc(), DXF_NAME, CONSTRUCTOR);           \
        return descriptor;                                                                         \
    }                                                                                              \
    CLASS_NAME* CLASS_NAME::cast(const AcRxObject* object) {                                       \
        return object != nullptr && object->isKindOf(CLASS_NAME::desc())                           \
                   ? const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(object))               \
                   : nullptr;                                                                      \
    }                                                                                              \
    AcRxClass* CLASS_NAME::isA() const {                                                           \
        return CLASS_NAME::desc();                                                                 \
    }                                                                                              \
    static AcRxClass* const ovrxRegistered##CLASS_NAME = CLASS_NAME::desc();
