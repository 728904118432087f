/* outside_common.h - what the components of this library share: COM text helpers and the
 * configuration server's process-wide state (settings and the ini cache). */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ini_document.h"
#include "os_com.h"
#include "os_text.h"

namespace ov::outside {

/* A new COM text (NULL when memory runs out). */
BSTR makeText(const std::wstring& text);
/* The text of a COM text; NULL gives an empty text. */
std::wstring textOf(BSTR text);
/* A COM text as a Windows path of the build's width. */
ov::os::tstring pathOf(BSTR text);
/* The integer a variant holds (VT_I2, VT_I4, VT_UI1); false for any other type. */
bool integerOf(const VARIANT& value, long* number);

/* The property readers of the components: a new COM text of text in *out, E_POINTER for a
 * NULL out, E_OUTOFMEMORY when the text cannot be made (*out NULL then). */
HRESULT giveText(const std::wstring& text, BSTR* out);
/* value in *out; E_POINTER for a NULL out. */
template <class T> HRESULT giveValue(T value, T* out) {
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

/* The place from 0 that an Item index names in a collection of count entries whose indexes
 * count from first (0 or 1): S_OK with *at set; DISP_E_TYPEMISMATCH when the index is not an
 * integer, DISP_E_BADINDEX when it names no entry. */
HRESULT itemPosition(const VARIANT& index, size_t count, long first, size_t* at);

/* The configuration server's process-wide state. Lock it for every use. */
struct ServerState {
    std::recursive_mutex lock;
    bool started = false; /* settings taken from the environment */
    std::wstring cfgDir, baseSectionName, messageTable, applicationGroup;
    /* ini files by native path */
    std::map<std::string, std::shared_ptr<IniDocument>> cache;
};

/* The state, with its settings taken from the environment on first use. */
ServerState& serverState();

/* The cached document of an ini file (read now when not cached, or when the file changed
 * since it was read or written: another process wrote it); NULL when the name maps to
 * no path or the file cannot be read. *native gets the file's native path. Lock held. */
std::shared_ptr<IniDocument> iniDocument(ServerState& state, BSTR file, std::string* native);

} // namespace ov::outside
