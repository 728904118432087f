/* os_path.h - Windows path names on the Linux file system.
 *
 * The product names files the Windows way: "C:\Plant\SPECS\pipe.dbf", with '\' or '/' as
 * separators, drive letters, drive-relative names ("C:specs") and rooted names ("\plant").
 * This module turns such names into native paths:
 *  - each drive letter maps to a native folder through the drive table, a setting; a letter
 *    without an entry maps to the root "/" (so with no table "C:\plant" is "/plant");
 *  - "." and ".." are removed from the name as Windows does, without looking at the disk;
 *  - each component is looked up without regard to case when the exact name does not exist,
 *    as the Windows file system would; components that exist in no case are kept as written
 *    (so a new file gets the name the caller gave).
 * A name that starts with a single '/' is a native absolute path (as Linux programs, the
 * tests and the settings give them) and is taken as it is, whatever the current drive;
 * "\plant" is the folder plant at the root of the current drive.
 * A UNC name "\\server\share\..." reaches a file only through a drive whose network name
 * (see setDriveNetworkName) is "\\server\share"; there is no network.
 *
 * The current drive and folder are process-wide, as on Windows. All functions are safe to
 * call from several threads. */
#pragma once

#include <string>

#include "os_export.h"
#include "os_text.h"

namespace ov::os {

/* Maps drive letter 'A'..'Z' (either case) to a native folder; an empty folder removes the
 * entry so the letter maps to the root again. The folder is taken as written (it must be an
 * absolute native path). Returns false for a letter that is not A-Z or a relative folder. */
OV_OS_API bool setDriveRoot(TCHAR drive, const std::string& nativeFolder);
/* The native folder of a drive letter: the table entry, or "/" without one. An empty text
 * for a letter that is not A-Z. */
OV_OS_API std::string driveRoot(TCHAR drive);

/* Gives a drive the network name it is connected to ("\\server\share"); an empty name makes
 * it a local drive again. Returns false for a letter that is not A-Z. */
OV_OS_API bool setDriveNetworkName(TCHAR drive, const tstring& networkName);
/* The network name of a drive ("\\server\share"), or an empty text for a local drive. */
OV_OS_API tstring driveNetworkName(TCHAR drive);

/* The current drive, 1 for A up to 26 for Z; C (3) until changed. */
OV_OS_API int currentDrive();
/* Makes drive 1..26 current and changes to the folder that was current on it last (its root
 * the first time). Returns false, changing nothing, for a bad number or a folder that no
 * longer exists (errno set). */
OV_OS_API bool setCurrentDrive(int drive);

/* The full Windows name of a path: drive, root, folders joined with '\', "." and ".."
 * removed, relative names taken from the current folder, a trailing separator kept.
 * UNC names stay UNC names. An empty text (errno set) for an empty or NULL path and for a UNC
 * name without its server and share ("\\", "//", "\\server"). */
OV_OS_API tstring fullPath(const tstring& path);

/* The full Windows name of a name typed where folder is shown (a file dialog, a folder
 * chooser): a relative name is taken from folder, any other as fullPath takes it. */
OV_OS_API tstring fullPathIn(const tstring& folder, const tstring& name);

/* The native path a Windows path names, resolved on the disk as described above. An empty
 * text when it names nothing reachable (an empty path, a UNC name of no drive), errno set. */
OV_OS_API std::string nativePath(const tstring& path);

/* A native absolute path with each component looked up without regard to case where the
 * exact name does not exist, as nativePath does for Windows names. */
OV_OS_API std::string resolveNative(const std::string& nativePath);

/* The Windows name of a native absolute path: the drive whose folder holds it (the deepest
 * such folder), or else a drive mapped to the root. An empty text for a path that is not
 * absolute. */
OV_OS_API tstring windowsPath(const std::string& nativePath);

/* The current folder as a full Windows name, without a trailing separator except at a
 * drive's root ("C:\"). An empty text when the process cannot read its folder (errno). */
OV_OS_API tstring currentFolder();
/* Changes the current folder; a drive in the name also makes that drive current. False,
 * changing nothing, when the folder does not exist (errno set). */
OV_OS_API bool setCurrentFolder(const tstring& path);

/* Test hook: clears the drive table and network names, makes C current with no remembered
 * folders. The process's native folder is not changed. */
OV_OS_API void resetPaths();

} // namespace ov::os
