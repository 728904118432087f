/* os_system.h - small system services: the last error of the thread, the system's texts
 * for error codes, the user's locale, the state of the keyboard's keys, the memory status
 * and sleeping. Keys are never held down unless a test or the console host says so. */
#pragma once

#include <stddef.h>

#include "os_export.h"
#include "os_wintypes.h"

/* FormatMessage flags. */
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u

#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MR_MID_NOT_FOUND 317L

/* Locale and language ids. */
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) ((LANGID)((((WORD)(sub)) << 10) | (WORD)(primary)))
#define PRIMARYLANGID(lang) ((WORD)(lang)&0x3FF)
#define SUBLANGID(lang) ((WORD)(lang) >> 10)
#define SORT_DEFAULT 0x0
#define MAKELCID(lang, sort) ((LCID)((((DWORD)((WORD)(sort))) << 16) | ((DWORD)((WORD)(lang)))))
#define LANGIDFROMLCID(lcid) ((LANGID)(lcid))

/* Virtual keys. */
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B

#define INFINITE 0xFFFFFFFFu

/* What GlobalMemoryStatus reports, in bytes (the load in percent). */
typedef struct _MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    size_t dwTotalPhys;
    size_t dwAvailPhys;
    size_t dwTotalPageFile;
    size_t dwAvailPageFile;
    size_t dwTotalVirtual;
    size_t dwAvailVirtual;
} MEMORYSTATUS;

typedef void* HLOCAL;

#ifdef __cplusplus
extern "C" {
#endif

/* The last error code of the calling thread, set by the functions that say they set it. */
OV_OS_API DWORD GetLastError(void);
OV_OS_API void SetLastError(DWORD code);

/* Writes the system's text for the error code id: the Windows error codes and COM result
 * codes this platform uses (a COM result made from a Windows code, 0x8007xxxx, has that
 * code's text), each ending in "\r\n" as on Windows. Only FORMAT_MESSAGE_FROM_SYSTEM is
 * served; inserts are never expanded and the language plays no part. With
 * FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is the address of a text pointer that receives a
 * new text (free it with LocalFree) and size its smallest length; otherwise the text is
 * copied into buffer of size characters. Answers the characters written without the
 * terminator; 0 with the last error ERROR_MR_MID_NOT_FOUND for a code without a text,
 * ERROR_INSUFFICIENT_BUFFER when the buffer is too small (nothing written), or
 * ERROR_INVALID_PARAMETER for other flags. */
OV_OS_API DWORD FormatMessage(DWORD flags, const void* source, DWORD id, DWORD languageId,
                              LPTSTR buffer, DWORD size, void* arguments);
/* Frees a text of FormatMessage; NULL is allowed. Answers NULL. */
OV_OS_API HLOCAL LocalFree(HLOCAL memory);

/* The user's locale: the user's default language (GetUserDefaultLangID, os_version.h) with
 * the default sort order, so 1033 (US English) until the language is set. */
OV_OS_API LCID GetUserDefaultLCID(void);

/* The state of a virtual key: the high bit (0x8000) set while it is held down, the low bit
 * while it is toggled on (CapsLock). 0 for a key outside 1 to 255. */
OV_OS_API SHORT GetKeyState(int key);

/* Fills status with the memory of the machine (physical memory and swap from the kernel;
 * the page file is both together) and the address space of this process; dwLength is set
 * to the record's size. Nothing for a NULL record. */
OV_OS_API void GlobalMemoryStatus(MEMORYSTATUS* status);

/* Waits milliseconds; 0 gives up the rest of the time slice. INFINITE waits for ever, as on
 * Windows. */
OV_OS_API void Sleep(DWORD milliseconds);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Holds a key down or lets it go (the console host and tests press keys this way). A key
 * pressed while it was up toggles its toggled state. Keys outside 1 to 255 are ignored. */
OV_OS_API void setKeyDown(int key, bool down);

/* Test hook: Sleep calls sleeper instead of waiting (NULL waits again). */
OV_OS_API void setSleeper(void (*sleeper)(DWORD milliseconds));

/* Test hook: every key up and untoggled, real sleeping. */
OV_OS_API void resetSystem();

} // namespace ov::os
