/* os_text.h - text conversions of the platform layer, the one place where text changes
 * width or encoding.
 *
 * Files on disk and the console are UTF-8 in the wide build and bytes in the 8-bit build.
 * The system code page of this platform is UTF-8; bytes that are not valid UTF-8 are read
 * as Latin-1, so any byte string converts to wide text without loss of length. */
#pragma once

#include <string>

#include "os_export.h"
#include "tchar.h"

namespace ov::os {

typedef std::basic_string<TCHAR> tstring;

/* Wide text to UTF-8. Characters outside Unicode become '?'. */
OV_OS_API std::string toUtf8(const std::wstring& text);
/* UTF-8 (or Latin-1 for invalid bytes) to wide text. */
OV_OS_API std::wstring fromUtf8(const std::string& bytes);

/* A character folded for comparisons without regard to case, as Windows compares names:
 * ASCII and Latin-1 letters directly, other characters through the C library. */
OV_OS_API wchar_t foldCase(wchar_t c);
/* True when a and b are equal without regard to case (foldCase). */
OV_OS_API bool equalIgnoringCase(const std::wstring& a, const std::wstring& b);
/* The text with each character folded (foldCase): texts equal without regard to case fold
 * to the same text. */
OV_OS_API tstring foldedText(tstring text);

/* Text of the build's width to the bytes written on disk, and back. */
OV_OS_API std::string toDisk(const tstring& text);
OV_OS_API tstring fromDisk(const std::string& bytes);

/* Bytes of a Windows code page (437, 850, 866, 1251, 1252, 932 ...) to wide text, and wide text
 * to such bytes, through the C library's iconv. A code page iconv does not know counts as 1252.
 * Every byte reads as some character: a byte the code page leaves undefined as the character
 * of the same code, which gives the byte back; any other character the code page cannot hold
 * becomes '?'. */
OV_OS_API std::wstring fromWindowsCodePage(const std::string& bytes, unsigned codePage);
OV_OS_API std::string toWindowsCodePage(const std::wstring& text, unsigned codePage);

/* 8-bit text in the system code page to text of the build's width (what Windows calls
 * MultiByteToWideChar with CP_ACP in the wide build; a copy in the 8-bit build). */
OV_OS_API tstring fromCodePage(const char* bytes);
/* The other way round. NULL gives an empty text. */
OV_OS_API std::string toCodePage(const TCHAR* text);

} // namespace ov::os
