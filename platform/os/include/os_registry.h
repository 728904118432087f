/* os_registry.h - the Windows registry as a file-backed store: keys (names found without
 * regard to case, spelled as created), typed values, enumeration.
 *
 * The store lives in one text file (UTF-8), named by the setting below, which several
 * processes share. It is read at first use and again whenever another process has replaced
 * or changed it. Every change is made under the writers' lock of the file's folder
 * (os_wholefile.h) on the file as it is on disk then, and written at once through a temporary
 * file and a rename (a RegistryBatch gathers many changes into one such write), so no process
 * loses another's change; a program that takes no lock (an editor) and saves the file while a
 * change is being written keeps its save: the change is made again on what it saved. A file that
 * cannot be read whole (not a store, a line that is not one of its lines) leaves the store empty,
 * is never written over, and every change is refused with ERROR_REGISTRY_CORRUPT; registryProblem
 * says why. Lines may end in CR LF. Key names holding a line break or another control character are
 * refused (ERROR_INVALID_PARAMETER); value names and texts are escaped in the file, so everything
 * kept reads back as it was. Without a setting or OV_REGISTRY_FILE in the environment, the store is
 * the installation's file registry.txt in the folder above the running program's bin folder, where
 * the product's installation puts it; where there is none, the store is kept in memory only. Texts
 * are stored as text, so a store serves the 8-bit and the wide builds alike; the size of a text
 * value is counted in bytes of the build's TCHAR, with its terminator. All functions are safe to
 * call from several threads. */
#pragma once

#include <string>

#include "os_export.h"
#include "os_wintypes.h"

struct HKEY__;
typedef struct HKEY__* HKEY;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003u)

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

#ifdef __cplusplus
extern "C" {
#endif

/* Opens an existing key below key ('\' separates names; NULL or empty opens key itself
 * again). ERROR_FILE_NOT_FOUND when it does not exist. Close *result with RegCloseKey. */
OV_OS_API LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM access, HKEY* result);
/* Opens a key, creating it and its missing parents; *disposition (when given) tells which.
 * ERROR_WRITE_FAULT when the store file cannot be written (nothing changed). Every change
 * below answers ERROR_WRITE_FAULT and ERROR_REGISTRY_CORRUPT as this one does. */
OV_OS_API LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass,
                              DWORD options, REGSAM access, void* security, HKEY* result,
                              DWORD* disposition);
/* Closes a key handle; the predefined roots need no closing. */
OV_OS_API LONG RegCloseKey(HKEY key);
/* Reads a value (NULL or empty name: the key's default value). With data NULL only the
 * type and size are given; with a buffer too small ERROR_MORE_DATA and the size needed. */
OV_OS_API LONG RegQueryValueEx(HKEY key, LPCTSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                               DWORD* size);
/* Writes a value: REG_SZ and REG_EXPAND_SZ take a terminated text of TCHARs, REG_MULTI_SZ
 * texts each terminated and a final terminator, REG_DWORD four bytes, REG_BINARY any bytes. */
OV_OS_API LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD reserved, DWORD type, const BYTE* data,
                             DWORD size);
/* The name of the index-th subkey (in creation order); ERROR_NO_MORE_ITEMS past the last,
 * ERROR_MORE_DATA when *nameLength (characters, with the terminator) is too small. */
OV_OS_API LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameLength, DWORD* reserved,
                            LPTSTR keyClass, DWORD* classLength, void* lastWriteTime);
/* The index-th value: name as for RegEnumKeyEx, type, data and size as RegQueryValueEx. */
OV_OS_API LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, DWORD* nameLength, DWORD* reserved,
                            DWORD* type, BYTE* data, DWORD* size);
OV_OS_API LONG RegDeleteValue(HKEY key, LPCTSTR name);
/* Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has some). */
OV_OS_API LONG RegDeleteKey(HKEY key, LPCTSTR subKey);
/* Deletes a key with all its subkeys and values, in one change of the store.
 * ERROR_FILE_NOT_FOUND when it does not exist; a NULL or empty subKey is refused
 * (ERROR_INVALID_PARAMETER). */
OV_OS_API LONG RegDeleteTree(HKEY key, LPCTSTR subKey);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Names the store's file (native path; empty: memory only) and reads it; handles opened
 * before stay open on the old store's keys only by name. False when the file exists but
 * cannot be read or is not a store (the store is then empty). */
OV_OS_API bool setRegistryFile(const std::string& nativePath);

/* The store's file (native path), or "" when the store is kept in memory only. */
OV_OS_API std::string registryFile();

/* Why the store's file cannot be read whole ("<file>: line 3: not a value line ..."), or ""
 * when it can (or is missing: an empty store). While there is a reason, every change is
 * refused and the file stays as it is. */
OV_OS_API std::string registryProblem();

/* Why the store's file could not be written at the last change that failed so (the
 * system's reason: "Permission denied", "Read-only file system", "No space left on
 * device"), or "" when the last change was written. */
OV_OS_API std::string registryWriteFailure();

/* Test hook: forgets the store and the file setting; the next use starts again from the
 * environment. */
OV_OS_API void resetRegistry();

/* Gathers the changes of the store made while it lives into one change of the store's file:
 * it takes the writers' lock of the file's folder and reads the file as it is on disk, and
 * commit writes it once. Changes not committed are dropped when it goes (kept, without a
 * file). Other threads wait for the store until it goes; a batch within a batch is part of
 * the outer one, whose commit writes. */
class OV_OS_API RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    /* Writes the changes: ERROR_SUCCESS, ERROR_WRITE_FAULT (the store is then as the file
     * holds it) or ERROR_REGISTRY_CORRUPT. */
    LONG commit();
};

} // namespace ov::os
