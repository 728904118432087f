/* com_text.h - small helpers for tests of COM objects: COM texts that free themselves and
 * integer variants. */
#pragma once

#include <string>

#include "os_com.h"

/* A COM text owned by the test. */
class Text {
public:
    explicit Text(const std::wstring& text = L"")
        : value(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Text() { SysFreeString(value); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    operator BSTR() const { return value; }
    /* For out arguments: frees the old text first. */
    BSTR* out() {
        SysFreeString(value);
        value = NULL;
        return &value;
    }
    std::wstring str() const { return value ? std::wstring(value, SysStringLen(value)) : L""; }

private:
    BSTR value;
};

inline VARIANT integerVariant(long number) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = number;
    return v;
}
