/* object.cpp - the root runtime object, class descriptors, class registration and the host's
 * fatal stop. */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "os_text.h"
#include "rx_define.h"
#include "rx_dictionary.h"
#include "rx_host.h"
#include "rx_internal.h"

namespace ovrx {

// Returns a copy made with new[], so it must be released with delete[], as the AcRxClass
// destructor does for its four strings; a null text gives null rather than an empty copy.
TCHAR* duplicate(const TCHAR* text) {
    if (text == nullptr)
        return nullptr;
    size_t length = _tcslen(text);
    TCHAR* copy = new TCHAR[length + 1];
    _tcscpy(copy, text);
    return copy;
}

} // namespace ovrx

/* Descriptors made by the host for its own classes: never deleted. The list itself is never
 * destroyed either, so that the descriptors of a host library that was unloaded stay known
 * to the end of the process. */
static std::set<const AcRxClass*>& hostClasses() {
    // As a function-local static it is made on the first call, so ovrx_hostClass can use it even
    // while the namespace-scope descriptor statics further down are being initialised.
    static auto* classes = new std::set<const AcRxClass*>;
    return *classes;
}

// Holds the steps that make, reuse, link and unlink descriptors, writing m_create and m_parent
// directly; a new descriptor is neither linked nor in the class dictionary until the caller does
// both.
struct ClassRegistry {
    static AcRxClass* make(const TCHAR* name, const TCHAR* parentName, int dwgVersion,
                           int maintVersion, int proxyFlags, AppRxPseudoConstructor create,
                           const TCHAR* dxfName, const TCHAR* appName,
                           AppNameChangeFuncPtr nameChange) {
        return new AcRxClass(name, parentName, dwgVersion, maintVersion, proxyFlags, create,
                             dxfName, appName, nameChange);
    }
    /* The host's descriptor of the name, made before by a host library that is loaded again,
     * now with the reloaded library's constructor; null when there is none. */
    static AcRxClass* reuse(const TCHAR* name, AppRxPseudoConstructor create) {
        // Only a descriptor recorded in hostClasses is reused; one made by an application under
        // the same name gives null here. Reuse keeps the same pointer, so the desc() statics and
        // every stored reference stay valid and only the constructor changes.
        auto* known = static_cast<AcRxClass*>(acrxClassDictionary()->at(name));
        if (known == nullptr || hostClasses().count(known) == 0)
            return nullptr;
        known->m_create = create;
        return known;
    }
    static void link(AcRxClass* aClass) {
        // Reset first so that a parent name which is empty or not yet in the dictionary leaves
        // null rather than a stale pointer; acrxBuildClassHierarchy can link it later, once the
        // parent is registered.
        aClass->m_parent = nullptr;
        if (aClass->m_parentName == nullptr || aClass->m_parentName[0] == 0)
            return;
        /* The class dictionary holds descriptors only; no checked cast here, since this
         * runs while the descriptor of AcRxClass itself is being made. */
        aClass->m_parent = static_cast<AcRxClass*>(acrxClassDictionary()->at(aClass->m_parentName));
        // A class naming itself as its parent would make a one-step cycle; longer cycles are left
        // to the step bound in isDerivedFrom and queryX.
        if (aClass->m_parent == aClass)
            aClass->m_parent = nullptr;
    }
    // Children keep their parent's name in m_parentName, so after the removal
    // acrxBuildClassHierarchy links them again if a class of that name is registered later.
    static void forget(const AcRxClass* removed) {
        AcRxDictionaryIterator* it = acrxClassDictionary()->newIterator(AcRx::kDictCollated);
        for (; !it->done(); it->next()) {
            AcRxClass* aClass = static_cast<AcRxClass*>(it->object());
            if (aClass->m_parent == removed)
                aClass->m_parent = nullptr;
        }
        delete it;
    }
};

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
    static AcRxClass* const descriptor =
        ovrx_hostClass(_T("AcRxObject"), nullptr, nullptr, nullptr);
    return descriptor;
}

AcRxClass* AcRxObject::isA() const {
    return AcRxObject::desc();
}

// A null class gives false; otherwise the dynamic class's parent chain is walked, so an object is
// a kind of its own class and of every ancestor.
bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
    return aClass != nullptr && isA()->isDerivedFrom(aClass);
}

// The root returns no copy and copyFrom reports eNotApplicable, so a class that overrides neither
// cannot be cloned or copied into.
AcRxObject* AcRxObject::clone() const {
    return nullptr;
}

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) {
    return Acad::eNotApplicable;
}

// Each string is duplicated, so the caller's strings need not outlive the descriptor; null strings
// stay null. The parent pointer is left to ClassRegistry::link.
AcRxClass::AcRxClass(const TCHAR* name, const TCHAR* parentName, int dwgVersion, int maintVersion,
                     int proxyFlags, AppRxPseudoConstructor create, const TCHAR* dxfName,
                     const TCHAR* appName, AppNameChangeFuncPtr nameChange)
    : m_name(ovrx::duplicate(name)), m_parentName(ovrx::duplicate(parentName)),
      m_dxfName(ovrx::duplicate(dxfName)), m_appName(ovrx::duplicate(appName)),
      m_dwgVersion(dwgVersion), m_maintVersion(maintVersion), m_proxyFlags(proxyFlags),
      m_create(create), m_nameChange(nameChange) {}

/* The protocol extensions of one class, by protocol class. */
struct AcRxClass::Protocols {
    // One object per protocol class. The descriptor owns the objects in the map: its destructor
    // deletes them.
    std::map<const AcRxClass*, AcRxObject*> objects;
};

// Only the protocol objects still attached are deleted; an object taken out with delX, or handed
// back by addX as replaced, is the caller's to delete.
AcRxClass::~AcRxClass() {
    if (m_protocols != nullptr) {
        for (auto& each : m_protocols->objects)
            delete each.second;
        delete m_protocols;
    }
    delete[] m_name;
    delete[] m_parentName;
    delete[] m_dxfName;
    delete[] m_appName;
}

AcRxClass* AcRxClass::desc() {
    // Asking for AcRxObject::desc() first makes sure the root is registered before this descriptor
    // is linked to it by name.
    static AcRxClass* const descriptor =
        ovrx_hostClass(_T("AcRxClass"), AcRxObject::desc(), nullptr, nullptr);
    return descriptor;
}

AcRxClass* AcRxClass::cast(const AcRxObject* object) {
    return object != nullptr && object->isKindOf(AcRxClass::desc())
               ? const_cast<AcRxClass*>(static_cast<const AcRxClass*>(object))
               : nullptr;
}

AcRxClass* AcRxClass::isA() const {
    return AcRxClass::desc();
}

// These statics make both root descriptors during static initialisation of this file instead of on
// the first desc() call.
static AcRxClass* const registeredRoot = AcRxObject::desc();
static AcRxClass* const registeredClass = AcRxClass::desc();

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    /* The walk is bounded so that a cycle made by re-registration can never hang. */
    int steps = 0;
    // Example: if A's parent is B and B's parent is A, asking whether A derives from an unrelated
    // C visits A, B, A, and so on, and stops after 1000 steps with false; a real chain deeper than
    // 1000 is also reported as not derived.
    for (const AcRxClass* c = this; c != nullptr && steps < 1000; c = c->m_parent, ++steps) {
        if (c == other)
            return true;
    }
    return false;
}

// The map is made on first use. An existing entry for the protocol class is replaced and its
// object returned to the caller (null when there was none); the new object passes to the
// descriptor. Null arguments change nothing.
AcRxObject* AcRxClass::addX(AcRxClass* protocolClass, AcRxObject* protocolObject) {
    if (protocolClass == nullptr || protocolObject == nullptr)
        return nullptr;
    if (m_protocols == nullptr)
        m_protocols = new Protocols;
    AcRxObject*& slot = m_protocols->objects[protocolClass];
    AcRxObject* replaced = slot;
    slot = protocolObject;
    return replaced;
}

// Removes the entry and hands its object back to the caller; null when the class has no such
// entry.
AcRxObject* AcRxClass::delX(AcRxClass* protocolClass) {
    if (m_protocols == nullptr || protocolClass == nullptr)
        return nullptr;
    auto found = m_protocols->objects.find(protocolClass);
    if (found == m_protocols->objects.end())
        return nullptr;
    AcRxObject* removed = found->second;
    m_protocols->objects.erase(found);
    return removed;
}

// Looks at this class only; queryX is the one that also searches the ancestors.
AcRxObject* AcRxClass::getX(const AcRxClass* protocolClass) const {
    if (m_protocols == nullptr || protocolClass == nullptr)
        return nullptr;
    auto found = m_protocols->objects.find(protocolClass);
    return found == m_protocols->objects.end() ? nullptr : found->second;
}

// The nearest class up the chain wins: if C derives from B, and both B and AcRxObject hold an
// extension for P, C's query returns B's.
AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) const {
    /* Bounded as isDerivedFrom is. */
    int steps = 0;
    for (const AcRxClass* c = this; c != nullptr && steps < 1000; c = c->m_parent, ++steps) {
        if (AcRxObject* found = c->getX(protocolClass))
            return found;
    }
    return nullptr;
}

// Null when the class has no constructor, as with host classes registered with a null create.
AcRxObject* AcRxClass::create() const {
    return m_create != nullptr ? m_create() : nullptr;
}

void AcRxClass::getClassVersion(int& dwgVersion, int& maintenanceVersion) const {
    dwgVersion = m_dwgVersion;
    maintenanceVersion = m_maintVersion;
}

// A reloaded host library gets back its earlier descriptor. A new one has zero versions and proxy
// flags and no application name; the parent is given as a pointer but stored by name and then
// looked up again.
AcRxClass* ovrx_hostClass(const TCHAR* name, AcRxClass* parent, const TCHAR* dxfName,
                          AppRxPseudoConstructor create) {
    if (AcRxClass* known = ClassRegistry::reuse(name, create))
        return known;
    AcRxClass* made = ClassRegistry::make(name, parent != nullptr ? parent->name() : nullptr, 0, 0,
                                          0, create, dxfName, nullptr, nullptr);
    hostClasses().insert(made);
    ClassRegistry::link(made);
    acrxClassDictionary()->atPut(name, made);
    return made;
}

bool ovrx_isHostClass(const AcRxClass* classObject) {
    return classObject != nullptr && hostClasses().count(classObject) != 0;
}

AcRxClass* newAcRxClass(const TCHAR* className, const TCHAR* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags, AppRxPseudoConstructor create,
                        const TCHAR* dxfName, const TCHAR* appName,
                        AppNameChangeFuncPtr nameChange) {
    // A name already registered returns the existing descriptor unchanged, ignoring the new
    // parent, versions and constructor. When a different module's load registered it, the name is
    // noted for the linker; a descriptor with no module, such as a host class, is never noted.
    if (className == nullptr || className[0] == 0)
        return nullptr;
    AcRxDictionary* classes = acrxClassDictionary();
    if (AcRxClass* existing = AcRxClass::cast(classes->at(className))) {
        void* loading = ovrx::moduleBeingInitialised();
        if (loading != nullptr && existing->m_module != nullptr && existing->m_module != loading)
            ovrx::noteClassHeldElsewhere(className);
        return existing;
    }
    AcRxClass* made =
        ClassRegistry::make(className, parentClassName, dwgVersion, maintenanceVersion, proxyFlags,
                            create, dxfName, appName, nameChange);
    // The module whose initialisation is running when the class is made; null when no module is
    // being initialised, which later exempts the class from the module check in deleteAcRxClass.
    made->m_module = ovrx::moduleBeingInitialised();
    ClassRegistry::link(made);
    classes->atPut(className, made);
    return made;
}

// Host classes are never deleted. While a module is unloading, a class recorded for another module
// is left alone.
void deleteAcRxClass(AcRxClass* classObject) {
    if (classObject == nullptr || hostClasses().count(classObject) != 0)
        return;
    void* unloading = ovrx::moduleBeingUnloaded();
    if (unloading != nullptr && classObject->registeringModule() != nullptr &&
        classObject->registeringModule() != unloading)
        return; // another module's class: it stays whole for that module
    AcRxDictionary* classes = acrxClassDictionary();
    // The entry is removed only when it holds this very descriptor, so a different descriptor
    // registered under the same name keeps its entry.
    if (classes->at(classObject->name()) == classObject)
        classes->remove(classObject->name());
    ClassRegistry::forget(classObject);
    delete classObject;
}

// Relinks every class by its parent's name, so a class registered before its parent gets its
// parent here; link only looks names up, so the iteration order does not change the result.
void acrxBuildClassHierarchy() {
    AcRxDictionaryIterator* it = acrxClassDictionary()->newIterator(AcRx::kDictCollated);
    for (; !it->done(); it->next())
        ClassRegistry::link(static_cast<AcRxClass*>(it->object()));
    delete it;
}

// Called with the formatted message before it is printed and the process stops.
static OvRxAbortHandler gAbortHandler = nullptr;
static OvRxPrinter gPrinter = nullptr;

void ovrx_setAbortHandler(OvRxAbortHandler handler) {
    gAbortHandler = handler;
}

// Whether the last character written to the command line was a line end.
static bool gLineEnded = true;

// A newly set printer starts at the beginning of a line, so the first ovrx_print adds no line end.
void ovrx_setPrinter(OvRxPrinter printer) {
    gPrinter = printer;
    gLineEnded = true;
}

// Null or empty text prints nothing and leaves the line-end state as it was. Without a printer the
// text is converted with toDisk and written to stdout, flushed at once.
void ovrx_printOn(const TCHAR* text) {
    if (text == nullptr || *text == 0)
        return;
    gLineEnded = text[_tcslen(text) - 1] == _T('\n');
    if (gPrinter != nullptr) {
        gPrinter(text);
        return;
    }
    fputs(ov::os::toDisk(text).c_str(), stdout);
    fflush(stdout);
}

void ovrx_endLine() {
    if (!gLineEnded)
        ovrx_printOn(_T("\n"));
}

// Text that does not itself begin with a line end starts on a fresh line. Example: after "Command:
// " was printed, ovrx_print("done") writes a line end and then "done", while ovrx_print("\nX")
// writes only its own text.
void ovrx_print(const TCHAR* text) {
    if (text != nullptr && *text != 0 && *text != _T('\n'))
        ovrx_endLine();
    ovrx_printOn(text);
}

// Marks the line as ended without printing anything, so the next ovrx_print adds no line end.
void ovrx_lineEnded() {
    gLineEnded = true;
}

// The message is cut to 1023 characters and the last element is set to zero, since a truncating
// _vsntprintf may leave it unterminated. A null format gives an empty message. The call never
// returns: std::abort runs after the handler and the printed message.
void acrx_abort(const TCHAR* format, ...) {
    TCHAR message[1024];
    va_list args;
    va_start(args, format);
    _vsntprintf(message, sizeof message / sizeof message[0], format != nullptr ? format : _T(""),
                args);
    va_end(args);
    message[sizeof message / sizeof message[0] - 1] = 0;
    if (gAbortHandler != nullptr)
        gAbortHandler(message);
    ovrx_print(_T("\n"));
    ovrx_print(message);
    ovrx_print(_T("\n"));
    std::abort();
}
