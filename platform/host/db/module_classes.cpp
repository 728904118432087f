/* module_classes.cpp - the classes of modules a drawing's objects belong to. */
#include "module_classes.h"

#include "drawing_files.h"
#include "rx_define.h"

namespace ovdb {

namespace {
const int kDxfDxfName = 1, kDxfClassName = 2, kDxfAppName = 3, kDxfProxyFlags = 90;
} // namespace

OvDbProxyData* classProxyData(AcDbObject* object) {
    OvDbProxyData* data = nullptr;
    if (auto* entity = AcDbProxyEntity::cast(object))
        data = &ObjectAccess::proxyData(entity);
    else if (auto* other = AcDbProxyObject::cast(object))
        data = &ObjectAccess::proxyData(other);
    std::string recordName;
    std::string_view groups;
    return data != nullptr && !dxfRecordOf(object, recordName, groups) ? data : nullptr;
}

const OvDbProxyData* classProxyData(const AcDbObject* object) {
    return classProxyData(const_cast<AcDbObject*>(object));
}

void ModuleClasses::add(const AcDbObject* object) {
    const AcRxClass* objectClass = object->isA();
    if (objectClass == m_lastPassed)
        return;
    const OvDbProxyData* proxy = classProxyData(object);
    if (proxy == nullptr && (ovrx_isHostClass(objectClass) || object->isAProxy())) {
        if (!object->isAProxy())
            m_lastPassed = objectClass;
        return;
    }
    const tstring name = proxy != nullptr ? proxy->className : objectClass->name();
    auto found = m_byName.find(name);
    if (found == m_byName.end()) {
        ClassEntry entry;
        entry.className = name;
        entry.entity = object->isKindOf(AcDbEntity::desc());
        entry.wasProxy = proxy != nullptr;
        if (proxy != nullptr) {
            entry.dxfName = proxy->dxfName;
            entry.appName = proxy->appName;
            entry.proxyFlags = proxy->proxyFlags;
        } else {
            entry.dxfName = objectClass->dxfName() != nullptr ? objectClass->dxfName() : name;
            entry.appName = objectClass->appName() != nullptr ? objectClass->appName() : _T("");
            entry.proxyFlags = objectClass->proxyFlags();
        }
        // A class the file gave no DXF name is written under its name, as the writer names
        // the records of such classes.
        if (entry.dxfName.empty())
            entry.dxfName = name;
        found = m_byName.emplace(name, m_entries.size()).first;
        m_entries.push_back(entry);
    }
    ++m_entries[found->second].instances;
}

int ModuleClasses::numberOf(const AcDbObject* object) const {
    const OvDbProxyData* proxy = classProxyData(object);
    auto found = m_byName.find(proxy != nullptr ? proxy->className : object->isA()->name());
    return found != m_byName.end() ? kFirstClassNumber + (int)found->second : 0;
}

resbuf* ModuleClasses::chain(bool* failed) const {
    resbuf head{}, *tail = &head;
    for (size_t i = 0; i < m_entries.size() && !*failed; ++i) {
        const ClassEntry& entry = m_entries[i];
        tail->rbnext = acutBuildList(kDxfDxfName, entry.dxfName.c_str(), kDxfClassName,
                                     entry.className.c_str(), kDxfAppName, entry.appName.c_str(),
                                     kDxfProxyFlags, (Adesk::Int32)entry.proxyFlags, 0);
        *failed = tail->rbnext == nullptr;
        while (tail->rbnext != nullptr)
            tail = tail->rbnext;
    }
    if (*failed) {
        acutRelRb(head.rbnext);
        return nullptr;
    }
    return head.rbnext;
}

void nameProxyClass(OvDbProxyData& data, const ClassEntry& entry) {
    data.className = entry.className;
    data.dxfName = entry.dxfName;
    data.appName = entry.appName;
    data.proxyFlags = entry.proxyFlags;
}

bool readClassChain(const resbuf* chain, std::map<tstring, ClassEntry>& classes) {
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
        classes[entry.className] = entry;
    }
    return true;
}

} // namespace ovdb
