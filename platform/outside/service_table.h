/* service_table.h - the objects an outside service hands out, owned by the service and
 * found again only by the address handed out (the object's own, or that of a part of it):
 * a pointer the service did not hand out, or one it has freed, is not found. */
#pragma once

#include <map>
#include <memory>

namespace ov::outside {

template <typename T> class OwnedTable {
public:
    /* Takes the object, handed out at its own address or at the one given, and answers
     * it. */
    T* add(std::unique_ptr<T> object, const void* handedOut = nullptr) {
        T* added = object.get();
        m_objects[handedOut != nullptr ? handedOut : added] = std::move(object);
        return added;
    }
    /* The object handed out at the address, else null. */
    T* find(const void* address) const {
        auto found = m_objects.find(address);
        return found == m_objects.end() ? nullptr : found->second.get();
    }
    /* Frees the object at the address; nothing for any other address. */
    void erase(const void* address) { m_objects.erase(address); }
    void clear() { m_objects.clear(); }
    bool empty() const { return m_objects.empty(); }
    /* Entries (address, owned object) for walking. */
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

private:
    std::map<const void*, std::unique_ptr<T>> m_objects;
};

} // namespace ov::outside
