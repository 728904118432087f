/* outside_common.cpp - shared helpers and state of the outside components (see
 * outside_common.h). */
#include "outside_common.h"

#include "os_dispatch.h"

#include <stdlib.h>

#include <vector>

#include "cfg_server.h"
#include "cfg_settings.h"
#include "os_path.h"
#include "os_registry.h"

namespace ov::outside {

// The length is passed rather than counted, so null characters inside the text are kept.
BSTR makeText(const std::wstring& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The length comes from SysStringLen, so a COM text with null characters inside keeps all of them.
std::wstring textOf(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

ov::os::tstring pathOf(BSTR text) {
    return ov::os::fromDisk(ov::os::toUtf8(textOf(text)));
}

bool integerOf(const VARIANT& value, long* number) {
    return ov::os::variantInteger(value, number);
}

HRESULT giveText(const std::wstring& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = makeText(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT itemPosition(const VARIANT& index, size_t count, long first, size_t* at) {
    long n;
    if (!integerOf(index, &n))
        return DISP_E_TYPEMISMATCH;
    // The check n < first comes first, so n - first is never negative when it is cast. With first
    // 1 and count 3, index 1 gives place 0, index 3 gives place 2, and indexes 0 and 4 give
    // DISP_E_BADINDEX.
    if (n < first || static_cast<size_t>(n - first) >= count)
        return DISP_E_BADINDEX;
    *at = static_cast<size_t>(n - first);
    return S_OK;
}

static std::wstring environmentText(const char* name) {
    const char* value = getenv(name);
    // A variable that is not set gives an empty text, and so does one that is set to nothing.
    return value ? ov::os::fromUtf8(value) : std::wstring();
}

/* The longest registered configuration folder, in bytes as the registry counts them. */
static const DWORD kRegisteredFolderSize = 4096;

/* The configuration folder an installation registered with the server's class (the value
 * "CfgDir" of its key, set by the library's registry script); empty when there is none. */
static std::wstring registeredCfgDir() {
    const ov::os::tstring key = _T("CLSID\\") + ov::os::guidToString(CLSID_CfgServer);
    HKEY opened = NULL;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::wstring();
    // The buffer is zeroed and holds one TCHAR more than the size handed to the registry. A value
    // stored without its terminating null still ends in one. With 2-byte TCHARs that is 2049
    // elements, of which at most 4096 bytes are written.
    std::vector<TCHAR> folder(kRegisteredFolderSize / sizeof(TCHAR) + 1, 0);
    // The size goes in as the capacity in bytes. A longer value makes the query fail, and the
    // result is then empty.
    DWORD size = kRegisteredFolderSize;
    DWORD type = 0;
    const LONG rc = RegQueryValueEx(opened, _T("CfgDir"), NULL, &type,
                                    reinterpret_cast<BYTE*>(folder.data()), &size);
    RegCloseKey(opened);
    // Only REG_SZ is taken; any other type, such as an expandable string, gives an empty folder.
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return std::wstring();
    return ov::os::fromUtf8(ov::os::toDisk(folder.data()));
}

ServerState& serverState() {
    static ServerState state;
    // The mutex is recursive, so a caller that already holds the lock may call serverState again;
    // resetCfgServer does this.
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    if (!state.started) {
        // The test is whether the variable exists, not whether it is empty. OV_CFG_DIR set to
        // nothing still overrides the registered folder.
        state.cfgDir = getenv("OV_CFG_DIR") ? environmentText("OV_CFG_DIR") : registeredCfgDir();
        state.baseSectionName = environmentText("OV_BASE_SECTION");
        state.messageTable = environmentText("OV_MESSAGE_TABLE");
        state.applicationGroup.clear();
        // Each start, including one after resetCfgServer, drops every cached document.
        state.cache.clear();
        state.started = true;
    }
    return state;
}

std::shared_ptr<IniDocument> iniDocument(ServerState& state, BSTR file, std::string* native) {
    *native = ov::os::nativePath(pathOf(file));
    if (native->empty())
        return nullptr;
    /* a file another process changed since it was read is read again */
    auto found = state.cache.find(*native);
    // current() compares the file on disk with the identity recorded at the last read or write; a
    // mismatch falls through to a fresh read.
    if (found != state.cache.end() && found->second->current(*native))
        return found->second;
    auto document = std::make_shared<IniDocument>();
    if (!document->load(*native))
        return nullptr;
    // A stale entry is replaced here. Callers still holding the old document through their
    // shared_ptr keep a valid object.
    state.cache[*native] = document;
    return document;
}

void setCfgDir(const std::wstring& folder) {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.cfgDir = folder;
}

void setBaseSectionName(const std::wstring& name) {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.baseSectionName = name;
}

void setMessageTable(const std::wstring& path) {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.messageTable = path;
}

void resetCfgServer() {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // Clearing started and calling serverState under the held recursive lock reruns the first-use
    // setup. Values set through setCfgDir and the others are overwritten from the environment, and
    // the cache is emptied.
    state.started = false;
    serverState();
}

} // namespace ov::outside
