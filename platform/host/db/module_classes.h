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
    /* Counts the object under its class when that is a module's class or the class of a
     * proxy's object (adding the class when it is new); others are passed over. */
    void add(const AcDbObject* object);
    /* The classes in the order they were first met. */
    const std::vector<ClassEntry>& entries() const { return m_entries; }
    /* The number of the object's class (from kFirstClassNumber), or 0 when it has none. */
    int numberOf(const AcDbObject* object) const;
    /* The classes as the chain of the header variable $CLASSES: per class 1 its DXF name, 2
     * its name, 3 its application, 90 its proxy flags. Null for none, and when memory ran out
     * (*failed then set). */
    resbuf* chain(bool* failed) const;

private:
    std::vector<ClassEntry> m_entries;
    std::map<tstring, size_t> m_byName;
    const AcRxClass* m_lastPassed = nullptr; // of the last object passed over
};

/* Gives the proxy's data the names of the class the entry gives (name, DXF name, application
 * and proxy flags). */
void nameProxyClass(OvDbProxyData& data, const ClassEntry& entry);

/* The classes of a $CLASSES chain by name. False for a chain of another form. */
bool readClassChain(const resbuf* chain, std::map<tstring, ClassEntry>& classes);

/* The class data of a proxy that stands for an object of a class (not a kept DXF record); null
 * for other objects. */
OvDbProxyData* classProxyData(AcDbObject* object);
const OvDbProxyData* classProxyData(const AcDbObject* object);

} // namespace ovdb
