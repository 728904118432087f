/* module_classes.h - the classes of modules that a drawing's objects belong to, as files name
 * them: the CLASSES section of DXF (where a proxy's record gives its class by its number
 * there) and the header variable $CLASSES of the binary drawing file (which gives the proxies
 * an open makes the names a CLASSES entry needs). Proxies count under the class they stand
 * for; kept DXF records are no class. */
#pragma once

#include <map>
#include <vector>

#include "db_internal.h"
#include "db_proxy.h"

namespace ovdb {

/* A class as a file names it. */
struct ClassEntry {
    tstring dxfName;
    tstring className;
    tstring appName;
    Adesk::Int32 proxyFlags = 0;
    bool entity = false;
    bool wasProxy = false; // its objects are proxies: the class was not there
    int instances = 0;
};

/* The number of the first CLASSES entry of a DXF file; each entry takes the next. */
const int kFirstClassNumber = 500;

class ModuleClasses {
public:
    /* Counts the object under its class when that is a module's class, the class of a
     * proxy's object or the class a kept DXF record's CLASSES entry gives (adding the class
     * when it is new); others are passed over. Classes are told apart by name and DXF
     * name. */
    void add(const AcDbObject* object);
    /* The classes in the order they were first met. */
    const std::vector<ClassEntry>& entries() const { return m_entries; }
    /* The number of the object's class (from kFirstClassNumber), or 0 when it has none. */
    int numberOf(const AcDbObject* object) const;
    /* The classes as the chain of the header variable $CLASSES: per class 1 its DXF name, 2
     * its name, 3 its application, 90 its proxy flags, 280 its was-a-proxy flag and 281 its
     * is-an-entity flag. Null for none, and when memory ran out (*failed then set). */
    resbuf* chain(bool* failed) const;

private:
    /* The entry of the object's class (its instances not counted); false for an object of
     * no such class. */
    static bool entryOf(const AcDbObject* object, ClassEntry& entry);

    std::vector<ClassEntry> m_entries;
    std::map<std::pair<tstring, tstring>, size_t> m_byName; // by name and DXF name
    const AcRxClass* m_lastPassed = nullptr;                // of the last object passed over
};

/* Gives the proxy's data the names of the class the entry gives (name, DXF name, application
 * and proxy flags). */
void nameProxyClass(OvDbProxyData& data, const ClassEntry& entry);

/* Gives the data of a proxy of a kept DXF record the class the entry gives (names, flags). */
void nameKeptRecordClass(OvDbProxyData& data, const ClassEntry& entry);

/* Gives a proxy a drawing file's open has just made its class among those the file names
 * (in their order): a class's proxy the names and flags of the last entry of its class's
 * name, a kept DXF record's the last entry of its type (DXF name); nothing without one. */
void nameFileProxy(AcDbObject* proxy, const std::vector<ClassEntry>& classes);

/* The classes of a $CLASSES chain, in its order (files before the classes' flags were filed
 * give none: was-a-proxy and is-an-entity are then false). False for a chain of another
 * form. */
bool readClassChain(const resbuf* chain, std::vector<ClassEntry>& classes);

/* The class data of a proxy that stands for an object of a class (not a kept DXF record); null
 * for other objects. */
OvDbProxyData* classProxyData(AcDbObject* object);
const OvDbProxyData* classProxyData(const AcDbObject* object);

/* The data of a proxy of a kept DXF record whose type a CLASSES entry named; null for other
 * objects. */
const OvDbProxyData* keptRecordClassData(const AcDbObject* object);

} // namespace ovdb
