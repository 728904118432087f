/* rx_linker.h - the dynamic linker: loading and unloading application modules over the
 * system loader, their entry points, the messages the host sends them and application locks.
 *
 * An application module exports
 *     extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet);
 * Loading calls it with kInitAppMsg and the application's id as packet; an application stays
 * locked (it cannot be unloaded) until it unlocks itself with acrxUnlockApplication.
 * Unloading calls it with kUnloadAppMsg first; kRetError refuses the unload. */
#pragma once

#include "rx_dictionary.h"

struct resbuf;

namespace AcRx {
/* The messages an application's entry point gets. Sized as an int, so that a message an
 * application does not know is still a value it can pass on. */
enum AppMsgCode : int {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
} // namespace AcRx

/* The entry point every application module exports. */
typedef AcRx::AppRetCode (*AcRxEntryPointFunc)(AcRx::AppMsgCode message, void* packet);

/* The dynamic linker, stored as "DynamicLinker" in the system registry. */
class OV_HOST_API AcRxDynamicLinker : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcRxDynamicLinker);

    /* Loads a module and initialises it. The name is a Windows path or a file name looked
     * for in the product's bin directory, as the platform's module loader maps names
     * (os_module.h). True when the module is loaded
     * afterwards (also when it already was); false when it is missing, has no entry point or
     * its initialisation answers kRetError (the module is released again). printit writes
     * the host's load and failure messages to the command line. */
    bool loadModule(const TCHAR* fileName, bool printit, bool asCmd = false);
    /* Sends kUnloadAppMsg and releases the module. False when it is not loaded, is locked,
     * still has objects of its classes in a database (their code would go with it) or
     * refuses with kRetError. */
    bool unloadModule(const TCHAR* fileName, bool printit, bool asCmd = false);
    /* Lock and unlock an application (its id is the packet of kInitAppMsg); false for an id
     * that is not a loaded application. */
    bool lockApplication(void* appId) const;
    bool unlockApplication(void* appId) const;
    bool isApplicationLocked(const TCHAR* fileName) const;
    /* Marks the application as able to work with several drawings at once. */
    bool registerAppMDIAware(void* appId) const;
    bool isAppMDIAware(const TCHAR* fileName) const;
    /* Sends a message to every loaded application in load order. */
    void sendToAll(AcRx::AppMsgCode message, void* packet) const;
    /* The application id of a loaded module, or null. */
    void* getAppId(const TCHAR* fileName) const;
    /* The Windows locale id of the product's language: this host speaks US English (1033,
     * hexadecimal 409). */
    unsigned long ProductLcid() const;
};

/* The dynamic linker of the system registry; never null. */
OV_HOST_API AcRxDynamicLinker* acrxDynamicLinker();

/* acrxDynamicLinker()->loadModule / unloadModule. */
OV_HOST_API bool acrxLoadModule(const TCHAR* moduleName, bool printit, bool asCmd = false);
OV_HOST_API bool acrxUnloadModule(const TCHAR* moduleName, bool asCmd = false);
/* Lock state of an application by its id; false for unknown ids. */
OV_HOST_API bool acrxLockApplication(void* appId);
OV_HOST_API bool acrxUnlockApplication(void* appId);
OV_HOST_API bool acrxApplicationIsLocked(const TCHAR* moduleName);
/* A new list of the loaded applications' file names (RTSTR items, load order), or null
 * when none is loaded. The caller releases it with acutRelRb. */
OV_HOST_API resbuf* acedArxLoaded();
