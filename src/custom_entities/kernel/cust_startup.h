/* cust_startup.h - the entity module's start-up: the application object, the test that tells
 * a full CAD host from a host that only runs the database interface, the modules it loads
 * and the registration of its entity classes. */
#pragma once

#include <vector>

#include "os_text.h"
#include "ov_app.h"

/* The service the entity module registers. */
#define OV_CUSTDB_SERVICE _T("OV_CUSTDBXSERVICE")

/* The application object of the entity module: one per process, made when the module is
 * loaded. It adds no commands and no Lisp functions. */
class OvAppCust : public COv_App {
public:
    ~OvAppCust() override = default;
    /* Sets the tools library's allocator; in a full CAD host also loads the hidden-line
     * module and the user-interface module and switches to wireframe. Always kRetOK: a
     * module that is missing is simply not loaded. */
    int onInitApp() override;
    /* Wireframe with edges, then the drawing's preferences through the user interface; the
     * highlight set is emptied and its materials forgotten. */
    int onLoadDwg() override;
    /* Highlight mode off. */
    int onUnloadDwg() override;
    /* Stores the preferences through the user interface. */
    int onSave() override;
    int onEnd() override;
    /* Registers the entity classes in their fixed order and, in a full CAD host, enables
     * associative dimensioning for them. */
    void registerClasses() override;
    /* Removes the entity classes from the host, derived classes before their bases. */
    void unregisterClasses() override;
};

/* 1 in a full CAD host: the host program exports its graphics-view function (looked up by
 * its decorated name, kept once found, looked up again while missing). Also sets the
 * alternate-host flag when the host's product name is "Fernlight". */
unsigned char ov_Cust_isFullCadHost();

/* The host's registry key under which database extension modules register (it names the
 * host release the module is built for). */
const TCHAR* ov_Cust_applicationsRegistryKey();
/* The module path registered for the application (value "MODULE" of its key "Self" under
 * HKEY_LOCAL_MACHINE), in a buffer of this module that the next call reuses; null when the
 * key or value is missing, the value is no text, or it is not a full Windows path (drive or
 * network name and folder). The text is always terminated; a longer value counts as
 * missing. */
const TCHAR* ov_Cust_findRegisteredModule(const TCHAR* applicationName);
/* The full path of a file in the folder of the host program, or in the folder the entity
 * module was loaded from; an empty text when that folder is unknown. */
ov::os::tstring ov_Cust_hostFile(const TCHAR* fileName);
ov::os::tstring ov_Cust_productFile(const TCHAR* fileName);

/* One entity class of the module: its registration with the host, its descriptor and
 * whether associative dimensioning is enabled for it. */
struct CustEntityClass {
    void (*rxInit)();
    AcRxClass* (*desc)();
    bool dimensionAssociative;
};
/* The entity classes in the order they are registered. */
const std::vector<CustEntityClass>& ov_Cust_entityClasses();
/* The descriptors of the entity classes in the order they are unregistered. */
const std::vector<AcRxClass* (*)()>& ov_Cust_classesToUnregister();
/* Enables associative dimensioning for the classes marked so, in order, through the host's
 * dimension-association library at the full path given, released right after. Only the
 * status of the last call is judged: when it is not eOk, an error line is printed. A
 * missing library or export enables nothing and prints nothing. */
void ov_Cust_enableDimensionAssociation(const std::vector<CustEntityClass>& classes,
                                        const TCHAR* libraryPath);
