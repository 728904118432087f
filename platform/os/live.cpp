/* live.cpp - the registry of live objects (see os_live.h). */
#include "os_live.h"

#include <map>
#include <mutex>
#include <string>

namespace ov::os::live {

namespace {

struct Entry {
    const void* object;
    std::string kind;
};

/* Keys start far from small numbers and addresses alike and step by an odd amount, so a
 * count or a pointer passed by mistake is unlikely to name a live object. */
constexpr Key kFirstKey = 0x4F560001;
constexpr Key kKeyStep = 0x9E37;

struct Registry {
    std::mutex lock;
    std::map<Key, Entry> byKey;
    std::map<const void*, Key> byObject;
    Key next = kFirstKey;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

Key add(const void* object, const char* kind) {
    if (object == nullptr || kind == nullptr)
        return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.byObject.find(object);
    if (found != r.byObject.end())
        return found->second;
    Key key = r.next;
    r.next += kKeyStep;
    r.byKey[key] = Entry{object, kind};
    r.byObject[object] = key;
    return key;
}

void remove(const void* object) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.byObject.find(object);
    if (found == r.byObject.end())
        return;
    r.byKey.erase(found->second);
    r.byObject.erase(found);
}

void* find(Key key, const char* kind) {
    if (key == 0 || kind == nullptr)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.byKey.find(key);
    if (found == r.byKey.end() || found->second.kind != kind)
        return nullptr;
    return const_cast<void*>(found->second.object);
}

Key keyOf(const void* object) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.byObject.find(object);
    return found == r.byObject.end() ? 0 : found->second;
}

} // namespace ov::os::live
