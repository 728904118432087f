/* os_wintypes.h - the basic Windows types and handles the product's code is written with,
 * declared with Linux sizes that match Windows: DWORD and LONG are 32 bits. */
#pragma once

#include <stdint.h>

#include "tchar.h"

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int BOOL;
typedef int32_t HRESULT;
typedef uint16_t LANGID;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;
typedef int16_t SHORT;
typedef uint32_t LCID;
typedef uintptr_t DWORD_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;

/* Geometry of windows and text, in pixels. */
typedef struct tagPOINT {
    LONG x, y;
} POINT;
typedef struct tagSIZE {
    LONG cx, cy;
} SIZE;
typedef struct tagRECT {
    LONG left, top, right, bottom;
} RECT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Opaque handles: distinct types, so one cannot be passed for another. */
struct HWND__;
typedef struct HWND__* HWND;
struct HINSTANCE__;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

/* System error codes. */
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_WRITE_FAULT 29L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_REGISTRY_CORRUPT 1015L
#define ERROR_BAD_DEVICE 1200L
#define ERROR_NOT_CONNECTED 2250L
