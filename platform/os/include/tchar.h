/* tchar.h - the Windows text idiom on Linux.
 *
 * TCHAR is char in host release 16 and wchar_t in releases 17 and 18 (_UNICODE). The _tcs
 * names map to the C library's string functions of that width. The formatting functions
 * follow the Windows meaning of the conversions: in the wide build %s and %c take wide
 * arguments and %S, %hs and %C take 8-bit ones; the result is always terminated and cut to
 * the buffer (C99 style), never overrun. Console and file output is UTF-8 in the wide build
 * and bytes as they are in the 8-bit build. */
#pragma once

#include <ctype.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

#include "os_export.h"

#ifdef _UNICODE
typedef wchar_t TCHAR;
#define __T(x) L##x
#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcspbrk wcspbrk
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#else
typedef char TCHAR;
#define __T(x) x
#define _tcslen strlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcspbrk strpbrk
#define _tcsspn strspn
#define _tcscspn strcspn
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
#endif
#define _T(x) __T(x)
#define _TEXT(x) __T(x)

#ifdef __cplusplus
extern "C" {
#endif

/* Formats into buf, at most size characters including the terminator; buf is always
 * terminated when size > 0. Returns the length the whole text has (more than size - 1 when
 * it was cut), or -1 for a bad format. */
OV_OS_API int _vsntprintf(TCHAR* buf, size_t size, const TCHAR* format, va_list args);
OV_OS_API int _sntprintf(TCHAR* buf, size_t size, const TCHAR* format, ...);

/* Prints on standard output; returns the characters written or -1. */
OV_OS_API int _tprintf(const TCHAR* format, ...);
/* Prints to a stream opened with _tfopen; returns the characters written or -1. */
OV_OS_API int _ftprintf(FILE* stream, const TCHAR* format, ...);
OV_OS_API int _vftprintf(FILE* stream, const TCHAR* format, va_list args);

/* Opens a file; the name and mode are text of the build's width. The name is a Windows
 * path, found on the disk as os_path.h describes. A read-only file cannot be opened for
 * writing. NULL on failure with errno set. */
OV_OS_API FILE* _tfopen(const TCHAR* name, const TCHAR* mode);

/* Prints text, a colon and the C library's text for errno on standard error. */
OV_OS_API void _tperror(const TCHAR* text);

/* Case-blind comparisons on the text unit: only A-Z and a-z are folded, so that the result
 * does not depend on the process locale. */
OV_OS_API int _tcsicmp(const TCHAR* a, const TCHAR* b);
OV_OS_API int _tcsnicmp(const TCHAR* a, const TCHAR* b, size_t count);

#ifdef __cplusplus
}
#endif
