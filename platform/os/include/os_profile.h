/* os_profile.h - the operating system's own ini-file calls.
 *
 * Reads the file each time (no cache). Group and key names are found without regard to
 * case; the value is the text after the first '=' with blanks around it removed and one
 * pair of surrounding double quotes dropped. Lines starting with ';' are comments; a group
 * that appears twice is read as one. The file is UTF-8 in the wide build and bytes as they
 * are in the 8-bit build.
 *
 * The section calls hand over lists: texts each ended by a terminator, the list ended by an
 * empty text ("a=1\0b=2\0\0"). A list that does not fit the caller's buffer of size
 * characters is cut to size - 2 characters and ended by two terminators, and the call
 * answers size - 2, as Windows does; callers take that answer as "the buffer was too
 * small". Otherwise they answer the characters copied without the list's last terminator
 * (0 for an empty list, the buffer then holding two terminators). A size below 2 gives 0.
 *
 * A write takes the folder's writers' lock, reads the file, and replaces it whole through
 * os_wholefile.h (a temporary file beside it, flushed to the disk and renamed over it): the
 * file is never seen half written, and a failed write leaves it as it was. */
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

/* Copies the lines of group (blanks at both ends removed, comments and empty lines left out,
 * the rest as written: "key = value") as a list into buf. An empty list when the file or
 * the group is missing or group is NULL. */
OV_OS_API DWORD GetPrivateProfileSection(LPCTSTR group, LPTSTR buf, DWORD size, LPCTSTR file);

/* Copies the names of the file's groups, in file order and each once, as a list into buf. */
OV_OS_API DWORD GetPrivateProfileSectionNames(LPTSTR buf, DWORD size, LPCTSTR file);

/* Replaces the lines of group by the list lines (each written on its own line as it stands),
 * keeping the file's other lines as they are; a group that appears twice becomes one, at its
 * first place. A missing group is added at the end, a missing file made. TRUE when written.
 * FALSE with the last error set (os_system.h), the file unchanged: ERROR_INVALID_PARAMETER
 * for a NULL or empty group, a group name holding ']', or a name or line holding a line
 * break or starting with '[' (it would change the file's groups); ERROR_PATH_NOT_FOUND when
 * the folder is missing, ERROR_ACCESS_DENIED for a read-only file, ERROR_WRITE_FAULT when
 * writing fails. */
OV_OS_API BOOL WritePrivateProfileSection(LPCTSTR group, LPCTSTR lines, LPCTSTR file);

#ifdef __cplusplus
}
#endif
