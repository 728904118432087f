/* os_profile.h - the operating system's own ini-file reader.
 *
 * Reads the file each time (no cache). Group and key names are found without regard to
 * case; the value is the text after the first '=' with blanks around it removed and one
 * pair of surrounding double quotes dropped. Lines starting with ';' are comments. The file
 * is UTF-8 in the wide build and bytes as they are in the 8-bit build. */
#pragma once

#include "os_export.h"
#include "os_wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the value of key in group of file (a Windows path) into buf, cut to size - 1
 * characters and terminated; copies defaultValue (NULL: empty) when the file, the group or
 * the key is missing, or when group or key is NULL. Returns the number of characters copied. */
OV_OS_API DWORD GetPrivateProfileString(LPCTSTR group, LPCTSTR key, LPCTSTR defaultValue,
                                        LPTSTR buf, DWORD size, LPCTSTR file);

#ifdef __cplusplus
}
#endif
