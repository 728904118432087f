/* ov_app.h - the application framework: the base class of the one application object each of
 * the product's host applications keeps, and the registry of its Lisp functions.
 *
 * COv_App turns the host's entry-point messages into overridable hooks. On initialisation it
 * registers the application's service, unlocks the application, declares it able to serve
 * several documents, and calls onInitApp, registerClasses and registerCommands before the
 * host's class hierarchy is rebuilt. At every drawing load it makes a new list of Lisp
 * functions, lets the application fill it (addLispFunctions) and defines every function in
 * the drawing that is loading. On unload it undoes the registrations.
 *
 * The framework is compiled into each application module; nothing of it is exported. A module
 * keeps its application object in a COv_AppInstance and exports its own entry point, which
 * forwards to the object:
 *
 *     COv_AppInstance<MyApp> theApp;
 *     OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode m, void* p) {
 *         return COv_App::forward(theApp.get(), m, p, _T("MY_SERVICE"));
 *     }
 *
 * Hooks answer the host's application result codes: AcRx::kRetError (3) is failure, every
 * other value success. Everything runs on the host's main thread. */
#pragma once

#include "rx_dictionary.h"
#include "rx_linker.h"

/* Declares a module's exported entry point (unmangled, visible to the host's linker). */
#define OV_APP_ENTRY_POINT extern "C" __attribute__((visibility("default")))

/* The handler of one Lisp function: the form acedRegFunc takes. */
typedef int (*OvLispHandler)();

/* One Lisp function of an application. A runtime object so that a host dictionary can hold
 * it. The record keeps its own copy of the name. */
class COv_LispFunction : public AcRxObject {
public:
    /* Copies the name (acutNewString); a null name keeps a null name. */
    COv_LispFunction(const TCHAR* name, OvLispHandler handler);
    /* Releases the copy of the name. */
    ~COv_LispFunction() override;
    COv_LispFunction(const COv_LispFunction&) = delete;
    COv_LispFunction& operator=(const COv_LispFunction&) = delete;

    const TCHAR* name() const { return m_name; }
    OvLispHandler handler() const { return m_handler; }

private:
    TCHAR* m_name;
    OvLispHandler m_handler;
};

/* The Lisp functions of one drawing load: a sorted, case-sensitive host dictionary from
 * names to records, made by the host's kernel service. The list owns the dictionary and the
 * records in it. */
class COv_LispFunctionList {
public:
    COv_LispFunctionList();
    /* Releases every record and the dictionary. */
    ~COv_LispFunctionList();
    COv_LispFunctionList(const COv_LispFunctionList&) = delete;
    COv_LispFunctionList& operator=(const COv_LispFunctionList&) = delete;

    /* Puts a new record of the name and handler under the name; a record already there is
     * replaced and released. A null or empty name adds nothing. */
    void add(const TCHAR* name, OvLispHandler handler);
    /* Releases every record and the dictionary; the list is empty afterwards. Also run by
     * the destructor. */
    void clear();
    /* The dictionary (null when the kernel service could not make one, or after clear). */
    AcRxDictionary* dictionary() const { return m_dictionary; }

private:
    AcRxDictionary* m_dictionary;
};

class COv_App {
public:
    COv_App() = default;
    /* Releases the current Lisp-function list. */
    virtual ~COv_App();
    COv_App(const COv_App&) = delete;
    COv_App& operator=(const COv_App&) = delete;

    /* Hooks called by the dispatcher; each answers kRetOK (0) unless overridden. */
    virtual int onInitApp();    // initialisation, after the service and MDI registration
    virtual int onUnloadApp();  // unload, last
    virtual int onLoadDwg();    // drawing load, after the Lisp functions are defined
    virtual int onUnloadDwg();  // drawing unload
    virtual int onSave();       // save
    virtual int onEnd();        // end of the drawing editor
    virtual int onQuit();       // quit
    virtual int onConfig();     // configuration
    virtual int onInvokeSubr(); // a Lisp function of the application is invoked
    virtual int onPreQuit();    // pre-quit
    /* Start of the host's Options dialog; the packet is the dialog. */
    virtual int onInitDialog(void* dialog);
    virtual int onEndDialog(); // end of the Options dialog

    /* Hooks without a result; each does nothing unless overridden. */
    virtual void registerClasses();    // initialisation, after onInitApp succeeded
    virtual void unregisterClasses();  // unload, third
    virtual void registerCommands();   // initialisation, after registerClasses
    virtual void unregisterCommands(); // unload, second
    virtual void addLispFunctions();   // drawing load, on the new empty list
    virtual void onBeforeUnload();     // unload, first

    /* The dispatcher: acts on one of the host's messages for the application whose service
     * is registered under serviceName. Answers kRetError (3) when the hook that ran answered
     * it, else kRetOK (0); unknown codes reach no hook and answer 0. */
    virtual int onAppMessage(AcRx::AppMsgCode message, void* packet, const TCHAR* serviceName);

    /* What a module's entry point answers: the application's dispatcher, or kRetOK without
     * doing anything when the application object does not exist (null). */
    static AcRx::AppRetCode forward(COv_App* app, AcRx::AppMsgCode message, void* packet,
                                    const TCHAR* serviceName);

    /* Adds a function to the current list (the name is copied); meant for addLispFunctions.
     * Nothing happens before the first drawing load made a list. */
    void addLispFunction(const TCHAR* name, OvLispHandler handler);
    /* Defines every function of the current list in the current drawing, in the sorted order
     * of the names, numbered from 1; a name the host refuses is skipped and takes no number.
     * Answers the host's status of the last definition, RTNORM for an empty list. The build
     * for modules without a Lisp interpreter defines nothing and answers RTNORM. */
    int defineLispFunctions();
    /* Prints the name of every function of the current list on the command line, one a
     * line, sorted. */
    void printLispFunctions() const;

    /* The host's id of the application (null before initialisation). */
    void* appId() const { return m_appId; }
    /* The registered service (null before initialisation). */
    AcRxService* service() const { return m_service; }
    /* True once an initialisation registered the classes and commands; never cleared. */
    bool isInitialised() const { return m_initialised; }
    /* The current Lisp-function list (null before the first drawing load). */
    COv_LispFunctionList* lispFunctions() const { return m_lispFunctions; }

private:
    int initialise(const TCHAR* serviceName);
    int unload(const TCHAR* serviceName);
    int loadDrawing();

    void* m_appId = nullptr;
    AcRxService* m_service = nullptr;
    /* True when this application made the service: only then does its unload remove it. */
    bool m_ownsService = false;
    bool m_initialised = false;
    COv_LispFunctionList* m_lispFunctions = nullptr;
};

/* A module's one application object: made when the module is loaded and gone when it is
 * released, as the process attach and detach of the module. Define one at namespace scope. */
template <typename App> class COv_AppInstance {
public:
    COv_AppInstance() : m_app(new App) {}
    ~COv_AppInstance() {
        delete m_app;
        m_app = nullptr;
    }
    COv_AppInstance(const COv_AppInstance&) = delete;
    COv_AppInstance& operator=(const COv_AppInstance&) = delete;

    App* get() const { return m_app; }

private:
    App* m_app;
};
