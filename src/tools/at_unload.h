/* at_unload.h - inside the tools library: what the library keeps in its own statics goes with
 * it. Not exported. */
#pragma once

/* A static object of the library that calls release when the library is unloaded (or the
 * process ends), so that memory and handles found only through the library's statics are
 * released rather than lost with them. Every file uses this one type: a class of the same
 * name defined in two files would be one class to the linker, and one file's destructor would
 * run for the objects of all. */
class AtUnload {
public:
    explicit AtUnload(void (*release)()) : m_release(release) {}
    ~AtUnload() { m_release(); }
    AtUnload(const AtUnload&) = delete;
    AtUnload& operator=(const AtUnload&) = delete;

private:
    void (*m_release)();
};
