/* com_text.h - COM texts of the library's texts, for the calls of outside components. */
#pragma once

#include "os_com.h"
#include "os_text.h"
#include "tchar.h"

namespace ovcad {

/* A COM text of a text of the build's width (null counts as empty), freed when it goes. */
class ComText {
public:
    explicit ComText(const TCHAR* text)
        : m_text(SysAllocString(ov::os::fromUtf8(ov::os::toDisk(text ? text : _T(""))).c_str())) {}
    ~ComText() { SysFreeString(m_text); }
    ComText(const ComText&) = delete;
    ComText& operator=(const ComText&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

} // namespace ovcad
