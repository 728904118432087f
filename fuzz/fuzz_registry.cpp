/* fuzz_registry.cpp - fuzzes the registry file reader: the input is read as the store's
 * file, then every key below the four roots is opened and every value queried. */
#include "harness_input.h"
#include "os_registry.h"

// Characters of a name, bytes of a value, and the deepest key walked.
static const DWORD kNameChars = 256;
static const DWORD kValueBytes = 256;
static const int kDeepest = 32;

static void walk(HKEY key, int depth) {
    TCHAR name[kNameChars];
    BYTE value[kValueBytes];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = kNameChars, type = 0, size = kValueBytes;
        if (RegEnumValue(key, i, name, &nameLength, nullptr, &type, value, &size) ==
            ERROR_NO_MORE_ITEMS)
            break;
        size = kValueBytes;
        RegQueryValueEx(key, name, nullptr, &type, value, &size);
    }
    if (depth >= kDeepest)
        return;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = kNameChars;
        LONG status = RegEnumKeyEx(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        HKEY child = nullptr;
        if (status == ERROR_SUCCESS &&
            RegOpenKeyEx(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            walk(child, depth + 1);
            RegCloseKey(child);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ovfuzz::writeScratch("registry.txt", data, size);
    if (ov::os::setRegistryFile(path))
        for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
            walk(root, 0);
    ov::os::resetRegistry();
    return 0;
}
