/* module_classes.cpp - the classes of modules a drawing's objects belong to. */
#include "module_classes.h"

#include "drawing_files.h"
#include "os_text.h"
#include "rx_define.h"

namespace ovdb {

namespace {
// Group codes of one class entry in the classes chain; chain writes them and readClassChain
// expects them in this order.
const int kDxfDxfName = 1, kDxfClassName = 2, kDxfAppName = 3, kDxfProxyFlags = 90,
          kDxfWasProxy = 280, kDxfIsEntity = 281;
} // namespace

/* The proxy data of the object when it is a proxy (of a class or a kept DXF record), else
 * null; keptRecord tells whether it keeps a DXF record. */
static OvDbProxyData* proxyDataOf(AcDbObject* object, bool& keptRecord) {
    // The data comes from either a proxy entity or a proxy object; keptRecord is set only when
    // there is proxy data and dxfRecordOf finds a kept record on the object.
    OvDbProxyData* data = nullptr;
    if (auto* entity = AcDbProxyEntity::cast(object))
        data = &ObjectAccess::proxyData(entity);
    else if (auto* other = AcDbProxyObject::cast(object))
        data = &ObjectAccess::proxyData(other);
    std::string recordName;
    std::string_view groups;
    keptRecord = data != nullptr && dxfRecordOf(object, recordName, groups);
    return data;
}

// Gives the proxy data only for a proxy that stands for a class; an object that keeps a DXF
// record, or is not a proxy at all, gives null.
OvDbProxyData* classProxyData(AcDbObject* object) {
    bool keptRecord = false;
    OvDbProxyData* data = proxyDataOf(object, keptRecord);
    return keptRecord ? nullptr : data;
}

// The const form reuses the other through a const_cast.
const OvDbProxyData* classProxyData(const AcDbObject* object) {
    return classProxyData(const_cast<AcDbObject*>(object));
}

// Gives the data only for a kept record whose class has a DXF name; proxyDataOf sets keptRecord
// only when the data is not null, so data can be dereferenced here.
const OvDbProxyData* keptRecordClassData(const AcDbObject* object) {
    bool keptRecord = false;
    const OvDbProxyData* data = proxyDataOf(const_cast<AcDbObject*>(object), keptRecord);
    return keptRecord && !data->dxfName.empty() ? data : nullptr;
}

// The entry is filled from the first source that applies: the class data of a kept record, then a
// class proxy's data, then the object's own class. Objects of host classes, and proxies with no
// class data, get no entry and return false.
bool ModuleClasses::entryOf(const AcDbObject* object, ClassEntry& entry) {
    const AcRxClass* objectClass = object->isA();
    if (const OvDbProxyData* kept = keptRecordClassData(object)) {
        entry.className = kept->recordClassName;
        entry.dxfName = kept->dxfName;
        entry.appName = kept->appName;
        entry.proxyFlags = kept->proxyFlags;
        entry.wasProxy = kept->recordClassWasProxy;
        entry.entity = kept->recordClassIsEntity;
        return true;
    }
    const OvDbProxyData* proxy = classProxyData(object);
    if (proxy == nullptr && (ovrx_isHostClass(objectClass) || object->isAProxy()))
        return false;
    entry.className = proxy != nullptr ? proxy->className : objectClass->name();
    entry.entity = object->isKindOf(AcDbEntity::desc());
    entry.wasProxy = proxy != nullptr;
    if (proxy != nullptr) {
        entry.dxfName = proxy->dxfName;
        entry.appName = proxy->appName;
        entry.proxyFlags = proxy->proxyFlags;
    } else {
        entry.dxfName =
            objectClass->dxfName() != nullptr ? objectClass->dxfName() : entry.className;
        entry.appName = objectClass->appName() != nullptr ? objectClass->appName() : _T("");
        entry.proxyFlags = objectClass->proxyFlags();
    }
    // A class the file gave no DXF name is written under its name, as the writer names the
    // records of such classes.
    if (entry.dxfName.empty())
        entry.dxfName = entry.className;
    return true;
}

void ModuleClasses::add(const AcDbObject* object) {
    const AcRxClass* objectClass = object->isA();
    // m_lastPassed skips entryOf for a run of objects of the same class when that class needed no
    // entry.
    if (objectClass == m_lastPassed)
        return;
    ClassEntry entry;
    if (!entryOf(object, entry)) {
        // Proxies are never cached, because whether they have an entry depends on each object's
        // data, not its class.
        if (!object->isAProxy())
            m_lastPassed = objectClass;
        return;
    }
    // Entries are keyed by the pair of class name and DXF name; the map holds each entry's index
    // in m_entries, which keeps the order in which classes were first seen.
    auto found = m_byName.find({entry.className, entry.dxfName});
    if (found == m_byName.end()) {
        found = m_byName.emplace(std::make_pair(entry.className, entry.dxfName), m_entries.size())
                    .first;
        m_entries.push_back(entry);
    }
    ++m_entries[found->second].instances;
}

// A class's number is kFirstClassNumber plus its index in the order it was added, so the third
// entry gets kFirstClassNumber + 2; 0 means the object has no entry or its class was never added.
int ModuleClasses::numberOf(const AcDbObject* object) const {
    ClassEntry entry;
    if (!entryOf(object, entry))
        return 0;
    auto found = m_byName.find({entry.className, entry.dxfName});
    return found != m_byName.end() ? kFirstClassNumber + (int)found->second : 0;
}

// Builds one chain of six groups per entry, in entry order, with a caller-owned resbuf list for
// acutRelRb to release. *failed is read before the first entry, so a caller that passes true gets
// null and nothing is built.
resbuf* ModuleClasses::chain(bool* failed) const {
    resbuf head{}, *tail = &head;
    for (size_t i = 0; i < m_entries.size() && !*failed; ++i) {
        const ClassEntry& entry = m_entries[i];
        tail->rbnext = acutBuildList(kDxfDxfName, entry.dxfName.c_str(), kDxfClassName,
                                     entry.className.c_str(), kDxfAppName, entry.appName.c_str(),
                                     kDxfProxyFlags, (Adesk::Int32)entry.proxyFlags, kDxfWasProxy,
                                     (Adesk::Int16)(entry.wasProxy ? 1 : 0), kDxfIsEntity,
                                     (Adesk::Int16)(entry.entity ? 1 : 0), 0);
        *failed = tail->rbnext == nullptr;
        // The tail is moved to the end of the groups just built, so the next entry is appended
        // after them.
        while (tail->rbnext != nullptr)
            tail = tail->rbnext;
    }
    if (*failed) {
        acutRelRb(head.rbnext);
        return nullptr;
    }
    return head.rbnext;
}

// A class proxy takes its class name, DXF name, application name and proxy flags from the entry.
void nameProxyClass(OvDbProxyData& data, const ClassEntry& entry) {
    data.className = entry.className;
    data.dxfName = entry.dxfName;
    data.appName = entry.appName;
    data.proxyFlags = entry.proxyFlags;
}

// For a kept record, the entry's class name goes to recordClassName, not className, together with
// that class's proxy and entity marks.
void nameKeptRecordClass(OvDbProxyData& data, const ClassEntry& entry) {
    data.dxfName = entry.dxfName;
    data.appName = entry.appName;
    data.proxyFlags = entry.proxyFlags;
    data.recordClassName = entry.className;
    data.recordClassWasProxy = entry.wasProxy;
    data.recordClassIsEntity = entry.entity;
}

void nameFileProxy(AcDbObject* proxy, const std::vector<ClassEntry>& classes) {
    bool keptRecord = false;
    OvDbProxyData* data = proxyDataOf(proxy, keptRecord);
    if (data == nullptr)
        return;
    std::string recordName;
    std::string_view groups;
    const tstring type = keptRecord && dxfRecordOf(proxy, recordName, groups)
                             ? ov::os::fromDisk(recordName)
                             : tstring();
    // Entries are searched from last to first, so when names repeat, the latest entry wins; a kept
    // record matches by DXF name against its record name converted from disk text, a class proxy
    // by class name, and no match leaves the data as it was.
    for (auto entry = classes.rbegin(); entry != classes.rend(); ++entry) {
        if (keptRecord && entry->dxfName == type) {
            nameKeptRecordClass(*data, *entry);
            return;
        }
        if (!keptRecord && entry->className == data->className) {
            nameProxyClass(*data, *entry);
            return;
        }
    }
}

bool readClassChain(const resbuf* chain, std::vector<ClassEntry>& classes) {
    // Each entry must open with groups 1, 2, 3 and 90 in that order, or the chain is refused;
    // entries already pushed stay in classes.
    const int codes[] = {kDxfDxfName, kDxfClassName, kDxfAppName, kDxfProxyFlags};
    while (chain != nullptr) {
        const resbuf* items[4];
        for (int i = 0; i < 4; ++i, chain = chain->rbnext) {
            if (chain == nullptr || chain->restype != codes[i])
                return false;
            items[i] = chain;
        }
        ClassEntry entry;
        entry.dxfName = items[0]->resval.rstring;
        entry.className = items[1]->resval.rstring;
        entry.appName = items[2]->resval.rstring;
        entry.proxyFlags = items[3]->resval.rlong;
        // Groups 280 and 281 are optional but are taken only in that order; a missing one leaves
        // its field as default-constructed, so a chain of 1, 2, 3, 90, 281 sets only entity.
        for (const int code : {kDxfWasProxy, kDxfIsEntity}) {
            if (chain == nullptr || chain->restype != code)
                continue;
            (code == kDxfWasProxy ? entry.wasProxy : entry.entity) = chain->resval.rint != 0;
            chain = chain->rbnext;
        }
        classes.push_back(entry);
    }
    return true;
}

} // namespace ovdb
