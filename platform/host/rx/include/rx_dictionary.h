/* rx_dictionary.h - runtime dictionaries, the system registry, kernel services and named
 * services.
 *
 * The system registry (acrxSysRegistry) is a dictionary holding "ClassDictionary",
 * "ServiceDictionary" and "DynamicLinker"; the service dictionary holds "KernelServices"
 * and every service a module registers. */
#pragma once

#include "rx_object.h"

namespace AcRx {
/* Iteration order of a dictionary iterator: by key (sorted dictionaries) or in the order
 * entries were added. */
enum DictIterType { kDictSorted = 0, kDictCollated = 1 };
} // namespace AcRx

/* Walks a dictionary. Entries removed while walking are skipped, so a walk may remove the
 * current entry; entries added while walking are not visited. */
class OV_HOST_API AcRxDictionaryIterator : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcRxDictionaryIterator);
    ~AcRxDictionaryIterator() override;
    /* True after the last entry. */
    bool done() const;
    /* Moves to the next live entry; false when there is none. */
    bool next();
    /* Key and object of the current entry; null when done. */
    const TCHAR* key() const;
    AcRxObject* object() const;
    Adesk::UInt32 id() const;

private:
    friend class AcRxDictionary;
    struct Impl;
    explicit AcRxDictionaryIterator(Impl* impl);
    Impl* m_impl;
};

/* A dictionary from text keys to objects. Keys are copied. With deleteObjects set the
 * dictionary deletes the objects it still holds when it is deleted; objects handed back by
 * atPut (the one replaced) and remove always belong to the caller. */
class OV_HOST_API AcRxDictionary : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcRxDictionary);
    explicit AcRxDictionary(int length = 0, bool deleteObjects = false, bool sorted = true,
                            bool ignoreCase = false);
    ~AcRxDictionary() override;
    AcRxDictionary(const AcRxDictionary&) = delete;
    AcRxDictionary& operator=(const AcRxDictionary&) = delete;

    /* The object under the key or id, or null. */
    AcRxObject* at(const TCHAR* key) const;
    AcRxObject* at(Adesk::UInt32 id) const;
    /* Puts the object under the key. Answers the object it replaces (the caller's again) or
     * null; a null or empty key stores nothing and answers null. */
    AcRxObject* atPut(const TCHAR* key, AcRxObject* object);
    AcRxObject* atPut(const TCHAR* key, AcRxObject* object, Adesk::UInt32& newId);
    /* Renames an entry; false when the old key is missing or the new one is taken. */
    bool resetKey(const TCHAR* oldKey, const TCHAR* newKey);
    /* Takes the entry out and answers its object (the caller's), or null when missing. */
    AcRxObject* remove(const TCHAR* key);
    AcRxObject* remove(Adesk::UInt32 id);
    bool has(const TCHAR* key) const;
    bool has(Adesk::UInt32 id) const;
    /* Id of a key (ids stay fixed while the entry lives); (UInt32)-1 when missing. */
    Adesk::UInt32 idAt(const TCHAR* key) const;
    /* Key of an id, or null. */
    const TCHAR* keyAt(Adesk::UInt32 id) const;
    Adesk::UInt32 numEntries() const;
    /* A new iterator (the caller deletes it). */
    AcRxDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted);
    bool deletesObjects() const;
    bool isCaseSensitive() const;
    bool isSorted() const;

    struct Impl; // opaque storage, shared with iterators

private:
    Impl* m_impl;
};

/* The kernel's factory, stored as "KernelServices" in the service dictionary. */
class OV_HOST_API AcRxKernel : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcRxKernel);
    /* A new dictionary (the caller owns it). */
    AcRxDictionary* newAcRxDictionary(bool sorted = true, bool ignoreCase = false);
    AcRxDictionary* newAcRxDictionary(int length, bool deleteObjects, bool sorted = true,
                                      bool ignoreCase = false);
};

/* A named service registered by a module. It remembers the module that registered it so
 * that the module's exported symbols can be found through the service. */
class OV_HOST_API AcRxService : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcRxService);
    AcRxService() = default;
    /* The handle of the module that registered the service (null for the host itself). */
    void* moduleHandle() const { return m_module; }
    void setModuleHandle(void* module) { m_module = module; }
    /* An address in the code of the program or library that registered the service
     * outside the dynamic linker (null when unknown): its symbols are the service's. */
    const void* registeringCode() const { return m_registeringCode; }
    void setRegisteringCode(const void* code) { m_registeringCode = code; }

private:
    void* m_module = nullptr;
    const void* m_registeringCode = nullptr;
};

/* The system registry; made with its entries on first use, never null. */
OV_HOST_API AcRxDictionary* acrxSysRegistry();
/* The "ClassDictionary" and "ServiceDictionary" entries of the system registry. */
OV_HOST_API AcRxDictionary* acrxClassDictionary();
OV_HOST_API AcRxDictionary* acrxServiceDictionary();

/* Registers a service under the name and answers it; a name already registered answers
 * the existing service. The module being initialised by the dynamic linker, when there is
 * one, becomes the service's module; otherwise the program or library that holds the
 * address registrar is, and the service offers only its symbols. Null or empty names
 * answer null. */
OV_HOST_API AcRxObject* ovrx_registerService(const TCHAR* serviceName, const void* registrar);

/* ovrx_registerService on behalf of the calling program or library: this function is
 * compiled into each caller, so its marker lies in the caller's own code whatever calls or
 * inlines it. */
static inline AcRxObject* acrxRegisterService(const TCHAR* serviceName) {
    static const char inCaller = 0;
    return ovrx_registerService(serviceName, &inCaller);
}
/* True when the service dictionary holds the name. */
OV_HOST_API bool acrxServiceIsRegistered(const TCHAR* serviceName);
/* The address of an exported symbol of the module that registered the service, found in
 * that module only (never in another module that has a symbol of the name); null when the
 * service, its module or the symbol is missing. */
OV_HOST_API void* acrxGetServiceSymbolAddr(const TCHAR* serviceName, const TCHAR* symbol);
