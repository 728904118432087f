/* ov_file.h - files, folders and file names. Paths are Windows paths: '\' (or '/') between
 * folders and an optional drive "X:" in front. A path reaches the file it spells: a name is
 * found without regard to case only when no entry has it exactly.
 *
 * Operations that change the file system tell the configuration server's file service
 * about the paths they touch (ov_File_revalidate, ov_cfg.h); existence tests are the file
 * service's (ov_File_exists, ov_Dir_exists). Results are 1 for success and 0 for failure
 * unless a function says otherwise. Static results stay valid until the next call of the
 * same function. Nothing here shows anything to the user. */
#pragma once

#include <stdio.h>
#include <time.h>

#include "ov_cfg.h"
#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- whole files ---- */

/* Revalidates path, then deletes the file; 1 when it was deleted. */
OV_TLS_API int ov_File_deleteSingle(const TCHAR* path);
/* listFile 0: deletes every file (not folder) matching the wildcard pattern; otherwise
 * deletes every file named on a line of the text file pattern (a line longer than 4,095
 * characters, which no path can be, is passed over). Each deleted file is
 * revalidated. Returns the number of files deleted. Uses the wildcard search of
 * ov_File_findFirst, ending a search under way. */
OV_TLS_API int ov_File_delete(const TCHAR* pattern, int listFile);
/* 1 when ov_File_exists confirms the file; otherwise creates it empty when it is missing
 * (an existing file keeps its contents): 1 on success, 0 when it cannot be created. */
OV_TLS_API int ov_File_create(const TCHAR* path);
/* Renames from to to, replacing a file named to in one step (to stays as it was when the
 * rename fails). To another file system the file is copied (as ov_File_copy) and the source
 * then removed; the source stays when the copy fails or could not be removed. Revalidates
 * both. 0 when moved, -1 otherwise. */
OV_TLS_API int ov_File_move(const TCHAR* from, const TCHAR* to);
/* Copies from to to and gives to the modification time of from. 0 when copied; 1 when
 * from and to are the same file (nothing done), from cannot be read or to cannot be
 * written. to is revalidated whenever it was opened. */
OV_TLS_API int ov_File_copy(const TCHAR* from, const TCHAR* to);
/* Appends the file source to the file target (created when missing). 0 when all of source
 * was appended; 1 when source and target are one file (nothing done), source is no file
 * that can be read, target cannot be opened, or a read or a write failed (a disk full): what
 * the failed append wrote is taken back, a target it made removed. */
OV_TLS_API int ov_File_append(const TCHAR* target, const TCHAR* source);
/* Copies sourceStream from its current position to its end onto targetStream. Returns 0. */
OV_TLS_API int ov_File_copyRest(FILE* targetStream, FILE* sourceStream);

/* 1 when the process has the access mode (0 exists, 2 write, 4 read, 6 read and write) to
 * path; 0 for a NULL or empty path, another mode, or no access. */
OV_TLS_API int ov_File_hasAccess(const TCHAR* path, int mode);
/* ov_File_hasAccess(path, 2). */
OV_TLS_API int ov_File_isWriteEnabled(const TCHAR* path);
/* Sets or clears the read-only attribute; 0 on failure or for a NULL or empty path. */
OV_TLS_API int ov_File_setReadOnlyAccess(const TCHAR* path);
OV_TLS_API int ov_File_setReadWriteAccess(const TCHAR* path);
/* The length in bytes of an open file; -1 for NULL or when it cannot be had. */
OV_TLS_API long ov_File_length(FILE* stream);
/* The file's modification time (seconds since 1970) into *timeOut; 0 on success, 1 when
 * the file cannot be examined (*timeOut unchanged). */
OV_TLS_API int ov_File_getTime(const TCHAR* path, time_t* timeOut);
/* Sets access and modification time; 0 on success, -1 on failure. */
OV_TLS_API int ov_File_setTime(const TCHAR* path, time_t time);
/* -1 when a cannot be examined, 1 when b cannot; otherwise -1, 0 or 1 as a's modification
 * time is older than, equal to or newer than b's. */
OV_TLS_API int ov_File_cmpTime(const TCHAR* a, const TCHAR* b);

/* ---- lines ---- */

/* Reads one line (UTF-8 in the wide build) up to a line feed, which is not stored, or the
 * end of the file; a carriage return before the line feed is dropped. At most maxLen
 * characters go to buf (maxLen + 1 places, always terminated); the rest of a longer line
 * is read and dropped. 0 only when the end of the file came with nothing read. */
OV_TLS_API int ov_File_readLine(FILE* stream, TCHAR* buf, int maxLen);
/* The non-empty lines of a text file (tabs made blanks, at most 512
 * characters a line), the last line also without a line feed. A new list the caller
 * destroys; NULL when the file cannot be opened, is empty or memory runs out. */
OV_TLS_API ov_StrList* ov_File_readFile(const TCHAR* path);
/* The lines of a text file exactly as they are, each with its line feed ("\n"), a line
 * longer than 512 characters in pieces of 512; a last line without line feed is kept as it
 * is, so joining the lines gives the file back. A new list the caller destroys; NULL when
 * the file cannot be opened, is empty or memory runs out. */
OV_TLS_API ov_StrList* ov_File_readFileExactly(const TCHAR* path);

/* ---- pieces and scrambling ---- */

/* Splits a file into pieces of pieceSize bytes named as the file with the extension
 * replaced by the piece number (plant.dbf: plant.1, plant.2, ...); the file stays. Returns
 * the number of the last piece created (which is empty when the size is a multiple of
 * pieceSize); 0 for a pieceSize below 1, when the file cannot be read, a piece cannot be
 * written or memory runs out. */
OV_TLS_API int ov_File_slice(const TCHAR* path, long pieceSize);
/* Joins the pieces 1, 2, ... of path (see ov_File_slice) into path, deleting each piece once
 * it is written, up to the first missing piece. Returns the number of that missing piece;
 * 0 when path cannot be written, a piece cannot be read or copied whole (that piece and
 * the later ones stay) or memory runs out. */
OV_TLS_API int ov_File_mend(const TCHAR* path);
/* Writes inPath scrambled with the scrambler table to outPath; applying it twice gives the
 * input back, so ov_File_decrypt is the same operation. This hides a file's text from a
 * casual reader; it is not encryption. 1 when both files were opened; 0 when outPath
 * cannot be created, inPath cannot be read (the empty outPath stays) or both name the same
 * file (nothing done). */
OV_TLS_API int ov_File_encrypt(const TCHAR* outPath, const TCHAR* inPath);
OV_TLS_API int ov_File_decrypt(const TCHAR* outPath, const TCHAR* inPath);

/* ---- wildcard search (one per process) ---- */

/* Starts a wildcard search (ending one under way) and copies the first entry's name, without
 * folder, into nameOut (260 places). 0 when found, -1 otherwise. */
OV_TLS_API int ov_File_findFirst(const TCHAR* pattern, TCHAR* nameOut);
/* The next entry's name into nameOut; 0 when found, otherwise -1 and the search ends. */
OV_TLS_API int ov_File_findNext(TCHAR* nameOut);

/* ---- folders and drives ---- */

/* Creates every missing folder of path, named as spelt. 0 when the last folder created was
 * made, -1 when nothing had to be created or the last creation failed. */
OV_TLS_API int ov_Dir_create(const TCHAR* path);
/* Removes the empty folder path (a trailing '\' dropped). 0 when removed, -1 otherwise. */
OV_TLS_API int ov_Dir_delete(const TCHAR* path);
/* Removes the folder path with everything in it. A symbolic link inside is removed as a
 * link: what it points to is left alone. 0 when the folder is gone, -1 otherwise (what could
 * be deleted is). */
OV_TLS_API int ov_Dir_deleteTree(const TCHAR* path);
/* The entries matching the wildcard pattern ("." and ".." included), each as the pattern's
 * folder part followed by the name as it is on disk. A new list the caller destroys; NULL
 * when nothing matches or memory runs out. */
OV_TLS_API ov_StrList* ov_Dir_list(const TCHAR* pattern);
/* Makes path ("X:" also changes the drive) the current folder. 0 on success; -1 otherwise,
 * with the current drive and folder unchanged. */
OV_TLS_API int ov_Dir_change(const TCHAR* path);
/* The current folder (at most 511 characters) in a static buffer; NULL when unknown. */
OV_TLS_API const TCHAR* ov_Dir_current(void);
/* The parent of path's full form with a trailing '\' ('c:\a\b' gives 'c:\a\') in a static
 * buffer; NULL for a drive's root, an empty path or one whose full form does not fit. */
OV_TLS_API const TCHAR* ov_Dir_getParent(const TCHAR* path);
/* The number of a drive letter: 'A' and 'a' give 1. */
OV_TLS_API int ov_Drive_num(TCHAR letter);
/* Makes drive number (1 = A) current: -1 for a number below 1, else 0. */
OV_TLS_API int ov_Drive_set(int number);
/* The current drive's number (1 = A). */
OV_TLS_API int ov_Drive_get(void);

/* ---- file names (in place on a caller buffer unless said otherwise) ---- */

/* Appends '\' unless path is empty or already ends with a separator. Returns 0. */
OV_TLS_API int ov_Fname_fixDir(TCHAR* path);
/* Replaces the extension of the last element by ext (adds it when there is none). Returns
 * 0. */
OV_TLS_API int ov_Fname_addExt(TCHAR* path, const TCHAR* ext);
/* With replace 0 and an extension present nothing changes; otherwise the extension is
 * removed and, for a non-empty ext, '.' and ext appended. 0 for a NULL path, else 1. */
OV_TLS_API int ov_Fname_modExt(TCHAR* path, const TCHAR* ext, int replace);
/* Removes the extension ('.profile' gives an empty text). Returns 0. */
OV_TLS_API int ov_Fname_rmvExt(TCHAR* path);
/* The extension of the last element without its dot (empty when none) into extOut; returns
 * its length. */
OV_TLS_API int ov_Fname_extractExt(const TCHAR* path, TCHAR* extOut);
/* The text up to and including the last '\', '/' or ':' into dirOut (empty when none);
 * returns its length. */
OV_TLS_API int ov_Fname_extractPath(const TCHAR* path, TCHAR* dirOut);
/* Removes, in place, everything up to and including the last '\', '/' or ':'. Returns 0;
 * a NULL path is left alone. */
OV_TLS_API int ov_Fname_rmvPath(TCHAR* path);
/* dst = drive + ':' (unless it ends with one) + dir + '\' (unless it ends with one; an
 * empty dir adds nothing) + name + '.' (unless ext begins with one) + ext; NULL parts are
 * left out. Returns dst (NULL for a NULL dst). */
OV_TLS_API TCHAR* ov_Fname_build(TCHAR* dst, const TCHAR* drive, const TCHAR* dir,
                                 const TCHAR* name, const TCHAR* ext);
/* The absolute form of path (at most 511 characters) in a static buffer; path itself when
 * it cannot be resolved. NULL for a NULL path and for one whose full form (or, unresolved,
 * the path itself) does not fit: a path is never cut. */
OV_TLS_API const TCHAR* ov_Fname_fullPath(const TCHAR* path);
/* A new temporary file name "ov_" and five digits, without folder, in a static buffer: an
 * empty file of that name has been created in the current folder, by this call alone, so
 * no other caller has the same name. NULL when no such file can be created there. */
OV_TLS_API const TCHAR* ov_Fname_createTemp(void);
/* path shortened to at most maxLen characters by "..." in place of folders left out, in a
 * static buffer; empty for a NULL path or a maxLen of 513 or more. */
OV_TLS_API const TCHAR* ov_Fname_abbreviate(const TCHAR* path, int maxLen);
/* The network form of a path on a drive connected to a network name ('x:\a.dbf' on a drive
 * of '\\srv\plant' gives '\\srv\plant\a.dbf'), else path unchanged (cut to 511 characters),
 * in a static buffer; empty for NULL. */
OV_TLS_API const TCHAR* ov_File_getUNCPathName(const TCHAR* path);
/* path relative to the folder baseDir (case matters), in a static buffer: path unchanged on
 * another drive; NULL when either text has fewer than 4 or more than 512 characters, or
 * the result would have more than 512. */
OV_TLS_API const TCHAR* ov_File_getRelativeFilename(const TCHAR* baseDir, const TCHAR* path);

#ifdef __cplusplus
}
#endif
