/* os_version.h - version resources of the product's own modules, the user's default
 * language and the operating-system version, as Windows answers them.
 *
 * A module's version resource is a small record the build writes into the module file (an
 * ELF section ".ov_version", see cmake/VersionRecord.cmake): lines "Name=Value" with the
 * twelve version texts (CompanyName ... SpecialBuild) and one "Translation=LLLL CCCC" line
 * per language and code page (hexadecimal). The fixed record is made from FileVersion and
 * ProductVersion ("8, 11, 7, 60" or "8.11.7.60"). The block that GetFileVersionInfo fills
 * is this library's own layout; read it with VerQueryValue only. */
#pragma once

#include <string>

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

/* The fixed version record, 52 bytes, as Windows lays it out. */
struct VS_FIXEDFILEINFO {
    DWORD dwSignature; /* 0xFEEF04BD */
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS, dwFileVersionLS;
    DWORD dwProductVersionMS, dwProductVersionLS;
    DWORD dwFileFlagsMask, dwFileFlags;
    DWORD dwFileOS, dwFileType, dwFileSubtype;
    DWORD dwFileDateMS, dwFileDateLS;
};

#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize; /* the caller's sizeof, telling which record it passes */
    DWORD dwMajorVersion, dwMinorVersion, dwBuildNumber, dwPlatformId;
    TCHAR szCSDVersion[128];
};

struct OSVERSIONINFOEX {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion, dwMinorVersion, dwBuildNumber, dwPlatformId;
    TCHAR szCSDVersion[128];
    WORD wServicePackMajor, wServicePackMinor, wSuiteMask;
    BYTE wProductType, wReserved;
};

#ifdef __cplusplus
extern "C" {
#endif

/* The size of the version block of a file (a Windows path); 0 when it has no version
 * record. *handle (when given) is set to 0. */
OV_OS_API DWORD GetFileVersionInfoSize(LPCTSTR file, DWORD* handle);
/* Fills data (size bytes, at least GetFileVersionInfoSize) with the file's version block.
 * FALSE when the file has none or size is too small. */
OV_OS_API BOOL GetFileVersionInfo(LPCTSTR file, DWORD handle, DWORD size, void* data);
/* Finds a part of a version block: "\" the fixed record (52 bytes), "\VarFileInfo\Translation"
 * the translations (4 bytes each: language low, code page high), and
 * "\StringFileInfo\LLLLCCCC\Name" a text (length in characters with the terminator) of a
 * translation the block lists. *buffer points into block. FALSE when there is no such part. */
OV_OS_API BOOL VerQueryValue(const void* block, LPCTSTR subBlock, void** buffer, UINT* length);

/* The user's default language (0x0409 until set). */
OV_OS_API LANGID GetUserDefaultLangID(void);

/* Fills an OSVERSIONINFO, or an OSVERSIONINFOEX when dwOSVersionInfoSize says so, from the
 * operating-system facts below. FALSE for another size. */
OV_OS_API BOOL GetVersionEx(OSVERSIONINFO* info);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Sets the user's default language. */
OV_OS_API void setUserDefaultLanguage(LANGID language);
/* Sets the operating-system facts GetVersionEx reports (NT platform; 10.0 build 19045 with
 * no service pack until set). */
OV_OS_API void setOsVersion(DWORD major, DWORD minor, DWORD build, const tstring& servicePack);
/* Test hook: language and operating-system facts back to their start values. */
OV_OS_API void resetSystemFacts();

} // namespace ov::os
