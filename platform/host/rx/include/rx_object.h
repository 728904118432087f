/* rx_object.h - runtime classes: the root object with its class queries, class descriptors,
 * class registration and the host's fatal stop.
 *
 * Every class known at run time has one AcRxClass descriptor kept in the class dictionary of
 * the system registry ("ClassDictionary") under its name. Modules register their classes
 * with newAcRxClass while they initialise and remove them with deleteAcRxClass when they
 * unload. */
#pragma once

#include "rx_export.h"
#include "rx_status.h"
#include "tchar.h"

class AcRxClass;

/* Root of every runtime class. Objects are plain heap objects (new and delete). */
class OV_HOST_API AcRxObject {
public:
    virtual ~AcRxObject();

    /* The descriptor of AcRxObject itself. */
    static AcRxClass* desc();
    /* The object itself when it is of this class or derived, else null (also for null). */
    static AcRxObject* cast(const AcRxObject* object) { return const_cast<AcRxObject*>(object); }

    /* The descriptor of the object's own class. */
    virtual AcRxClass* isA() const;
    /* True when the object's class is the given class or derived from it; false for null. */
    bool isKindOf(const AcRxClass* aClass) const;
    /* A new object of the same class holding a copy of this one, or null when the class
     * cannot be copied. The caller owns the result. */
    virtual AcRxObject* clone() const;
    /* Copies the state of another object of the same class into this one: eOk, or
     * eNotApplicable for classes without copying (this default). */
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
    /* Equality of content; the default compares identity. */
    virtual bool isEqualTo(const AcRxObject* other) const { return other == this; }

protected:
    AcRxObject() = default;
};

/* The function a class gives to make a new object of itself, or null when it cannot. */
typedef AcRxObject* (*AppRxPseudoConstructor)();
/* Called when the class is renamed (kept and handed back; this host never renames). */
typedef void (*AppNameChangeFuncPtr)(const AcRxClass* classObject, TCHAR*& newAppName, int saveVer);

namespace AcDb {
/* Proxy flags of a class registration (kept and handed back as given). */
enum ProxyFlags { kNoOperation = 0, kEraseAllowed = 0x1, kAllAllowedBits = 0xFFFF };
} // namespace AcDb

/* A class descriptor. Made only through newAcRxClass (or by the host for its own classes). */
class OV_HOST_API AcRxClass : public AcRxObject {
public:
    static AcRxClass* desc();
    static AcRxClass* cast(const AcRxObject* object);
    AcRxClass* isA() const override;

    const TCHAR* name() const { return m_name; }
    const TCHAR* dxfName() const { return m_dxfName; }
    const TCHAR* appName() const { return m_appName; }
    /* The parent class, or null for AcRxObject and for a parent not registered yet (it is
     * resolved by acrxBuildClassHierarchy). */
    AcRxClass* myParent() const { return m_parent; }
    /* True when this is the given class or one derived from it; false for null. */
    bool isDerivedFrom(const AcRxClass* other) const;
    /* A new object made by the class's constructor function; null without one or when it
     * fails. The caller owns the object. */
    AcRxObject* create() const;
    int proxyFlags() const { return m_proxyFlags; }
    void getClassVersion(int& dwgVersion, int& maintenanceVersion) const;
    AppNameChangeFuncPtr appNameCallbackPtr() const { return m_nameChange; }
    /* The module whose initialisation registered the class (null for the host's own classes
     * and for classes registered at other times). */
    void* registeringModule() const { return m_module; }

    /* Protocol extensions: objects kept with the class, one per protocol class. addX puts
     * one in and answers the one it replaces (null when none; the caller owns it); delX
     * takes one out and answers it (the caller owns it); getX finds the class's own;
     * queryX the class's own or else the nearest parent's. Null arguments answer null.
     * The class owns what is attached: a module's class deletes it with itself. */
    AcRxObject* addX(AcRxClass* protocolClass, AcRxObject* protocolObject);
    AcRxObject* delX(AcRxClass* protocolClass);
    AcRxObject* getX(const AcRxClass* protocolClass) const;
    AcRxObject* queryX(const AcRxClass* protocolClass) const;

    ~AcRxClass() override;

private:
    friend struct ClassRegistry;
    friend AcRxClass* newAcRxClass(const TCHAR*, const TCHAR*, int, int, int,
                                   AppRxPseudoConstructor, const TCHAR*, const TCHAR*,
                                   AppNameChangeFuncPtr);
    AcRxClass(const TCHAR* name, const TCHAR* parentName, int dwgVersion, int maintVersion,
              int proxyFlags, AppRxPseudoConstructor create, const TCHAR* dxfName,
              const TCHAR* appName, AppNameChangeFuncPtr nameChange);
    TCHAR* m_name;
    TCHAR* m_parentName;
    TCHAR* m_dxfName;
    TCHAR* m_appName;
    AcRxClass* m_parent = nullptr;
    int m_dwgVersion;
    int m_maintVersion;
    int m_proxyFlags;
    AppRxPseudoConstructor m_create;
    AppNameChangeFuncPtr m_nameChange;
    void* m_module = nullptr;
    struct Protocols;
    Protocols* m_protocols = nullptr;
};

/* Registers a class: a new descriptor is put into the class dictionary under the name and
 * returned. The parent is found by name now when it is registered, else later by
 * acrxBuildClassHierarchy. A name already registered answers the descriptor already there
 * and registers nothing; when another module registered it, the module being initialised
 * is refused by the dynamic linker once its initialisation ends. Null or empty names answer
 * null. Texts are copied. */
OV_HOST_API AcRxClass* newAcRxClass(const TCHAR* className, const TCHAR* parentClassName,
                                    int dwgVersion = 0, int maintenanceVersion = 0,
                                    int proxyFlags = 0, AppRxPseudoConstructor create = nullptr,
                                    const TCHAR* dxfName = nullptr, const TCHAR* appName = nullptr,
                                    AppNameChangeFuncPtr nameChange = nullptr);
/* Removes a class registered with newAcRxClass from the class dictionary and deletes it.
 * Classes derived from it lose their parent link until they are rebuilt. Null, the host's
 * own classes and, while a module unloads, classes another module registered are left
 * alone. */
OV_HOST_API void deleteAcRxClass(AcRxClass* classObject);
/* Links every registered class to its parent by name; classes whose parent is missing keep
 * no parent. */
OV_HOST_API void acrxBuildClassHierarchy();
/* The host's fatal stop with a message: writes "\n<message>" to the command line and ends
 * the process, or calls the handler set by ovrx_setAbortHandler (tests). */
[[noreturn]] OV_HOST_API void acrx_abort(const TCHAR* format, ...);

/* Members every runtime class declares, for classes written against this host. */
#define OV_RX_DECLARE_MEMBERS(CLASS_NAME)                                                          \
    static AcRxClass* desc();                                                                      \
    static CLASS_NAME* cast(const AcRxObject* object);                                             \
    AcRxClass* isA() const override
