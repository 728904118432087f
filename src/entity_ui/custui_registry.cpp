/* custui_registry.cpp - text values the module reads from the registry: the registered module
 * path and the Properties palette's stored switch. */
#include <vector>

#include "custui_module.h"

bool ov_CustUi_readRegistryText(HKEY root, const TCHAR* key, const TCHAR* value, size_t size,
                                CustUiText* text) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    std::vector<TCHAR> buffer(size / sizeof(TCHAR), 0);
    DWORD type = REG_NONE;
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(TCHAR));
    const LONG result = RegQueryValueEx(handle, value, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    buffer[bytes / sizeof(TCHAR)] = 0;
    *text = buffer.data();
    return true;
}
