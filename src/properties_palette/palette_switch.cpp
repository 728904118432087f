/* palette_switch.cpp - the registry value that remembers whether the palette is on. */
#include "palette_switch.h"

#include "tchar.h"

namespace ovprops {

namespace {

// The key's path below HKEY_CURRENT_USER; the switch lives in its value SHOWPROPS.
const TCHAR kKeyPath[] = _T("SOFTWARE\\Harlenby\\Tarnwell\\KDX");
// The same path split into its levels, so prepareSwitchKey can create each level below the one
// before when the whole key cannot be opened.
const TCHAR* const kKeyParts[] = {_T("SOFTWARE"), _T("Harlenby"), _T("Tarnwell"), _T("KDX")};
const TCHAR kValueName[] = _T("SHOWPROPS");
const DWORD kValueBytes = 256;

} // namespace

LONG prepareSwitchKey() {
    HKEY key = nullptr;
    // A key that opens with these rights is left as it is, value included, so a stored "1"
    // survives the next load.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0,
                     KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return ERROR_SUCCESS;
    }
    HKEY parent = HKEY_CURRENT_USER;
    // RegCreateKeyEx opens a level that exists and creates one that does not, so the walk works
    // however much of the path is already there.
    for (const TCHAR* part : kKeyParts) {
        HKEY next = nullptr;
        LONG made = RegCreateKeyEx(parent, part, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &next, nullptr);
        // Each intermediate handle is closed once the next level is made, and the predefined root
        // is never closed; on a failed step the loop returns after that close.
        if (parent != HKEY_CURRENT_USER)
            RegCloseKey(parent);
        if (made != ERROR_SUCCESS)
            return made;
        parent = next;
    }
    // A key made here starts with the palette off.
    const TCHAR off = _T('0');
    const LONG written = RegSetValueEx(parent, kValueName, 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(parent);
    return written;
}

LONG writeSwitch(bool on) {
    HKEY key = nullptr;
    // The key is only opened here, never created, so a missing key answers its status and nothing
    // is written.
    LONG status = RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_SET_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return status;
    const TCHAR value = on ? _T('1') : _T('0');
    status = RegSetValueEx(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(&value),
                           sizeof value);
    RegCloseKey(key);
    return status;
}

bool readSwitch() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    TCHAR text[kValueBytes / sizeof(TCHAR)] = {};
    // The size goes in as the buffer's capacity and comes back as the bytes read; holding one
    // character back leaves a zero at the end of the zeroed array.
    DWORD size = sizeof text - sizeof(TCHAR); // room for a terminator
    DWORD type = REG_NONE;
    const bool read = RegQueryValueEx(key, kValueName, nullptr, &type,
                                      reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // Any text but exactly "0" counts as on; a missing key or unreadable value counts as off.
    return read && _tcscmp(text, _T("0")) != 0;
}

} // namespace ovprops
