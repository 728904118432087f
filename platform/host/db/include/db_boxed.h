/* db_boxed.h - a value held on the heap only when it is there: one pointer while empty,
 * copied with its holder. For the parts of database objects that most objects never have
 * (reactors, kept DXF groups), so that a drawing of many plain entities stays small. */
#pragma once

#include <memory>

namespace ovdb {

template <class T> class Boxed {
public:
    Boxed() = default;
    Boxed(const Boxed& other) : m_value(copyOf(other)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other)
            m_value = copyOf(other);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;

    /* The value, or null while there is none. */
    const T* get() const { return m_value.get(); }
    /* The value, made empty-initialised when there was none. */
    T& make() {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }
    /* Drops the value. */
    void reset() { m_value.reset(); }

private:
    static std::unique_ptr<T> copyOf(const Boxed& other) {
        return other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
    }
    std::unique_ptr<T> m_value;
};

} // namespace ovdb
