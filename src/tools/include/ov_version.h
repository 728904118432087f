/* ov_version.h - version texts of module files, the operating system's generation, and
 * showing a text file to the user.
 *
 * Version texts come from a module file's version resource (os_version.h): the fixed
 * version record and twelve named texts of one of its translations. The operating-system
 * facts are read once per process. A C++ header: the class has no C form. */
#pragma once

#include "os_text.h"
#include "os_version.h"
#include "os_wintypes.h"
#include "ov_tools_export.h"
#include "tchar.h"

/* The version resource of one file. */
class OV_TLS_API CFileVersionInfo {
public:
    /* The texts of a version resource, in the resource's order. */
    enum Text {
        CompanyName,
        FileDescription,
        FileVersion,
        InternalName,
        LegalCopyright,
        OriginalFileName,
        ProductName,
        ProductVersion,
        Comments,
        LegalTrademarks,
        PrivateBuild,
        SpecialBuild,
        TextCount
    };

    /* An empty record (Reset). */
    CFileVersionInfo();
    virtual ~CFileVersionInfo();
    /* The fixed record zeroed and every text emptied. */
    virtual void Reset();

    /* Create(path) of the file of a module loaded in the process (NULL: the program);
     * 0, with the record reset, when its file name cannot be had. */
    BOOL Create(HMODULE module);
    /* Reads the version resource of a file (a Windows path): the fixed record when the
     * resource holds one of 52 bytes, and the texts of the translation chosen in this order:
     * the user's default language exactly, the same language by its low byte, language 0
     * (neutral) by low byte, language 9 (English) by low byte, the first one listed. A text
     * the translation lacks stays empty. 1 when the resource was read; 0 when the file has
     * none or memory runs out (the record stays reset). */
    BOOL Create(LPCTSTR path);

    /* Searches a translation table (tableSize bytes of entries of a 16-bit language and a
     * 16-bit code page) for an entry of languageId; when none matches and primaryOnly is
     * non-zero, for one with the same low byte of the language. Stores the entry (language
     * in the low half, code page in the high half) in *out and returns 1; 0 when none
     * matches or an argument is NULL (*out unchanged). */
    static BOOL FindTranslation(const void* table, UINT tableSize, WORD languageId, DWORD* out,
                                BOOL primaryOnly);

    /* Copies of the texts FileVersion and ProductVersion. */
    ov::os::tstring GetFileVersion() const;
    ov::os::tstring GetProductVersion() const;
    /* The text of a name (empty for a name out of range) and the fixed record (all 0 until
     * read), owned by this object. */
    const ov::os::tstring& GetText(Text name) const;
    const VS_FIXEDFILEINFO& GetFixedInfo() const;

private:
    VS_FIXEDFILEINFO fixedInfo;
    ov::os::tstring texts[TextCount];
};

extern "C" {

/* The FileVersion (ProductVersion) text of a module already loaded in the process, with
 * every ',' made a '.' and every blank removed ("8, 11, 7, 60" gives "8.11.7.60"), in a
 * static buffer (at most 255 characters). Empty when the module is not loaded (even when its
 * file exists) or has no such text; never NULL. */
OV_TLS_API TCHAR* ov_Global_getModuleFileVersion(const TCHAR* moduleName);
OV_TLS_API TCHAR* ov_Global_getModuleProductVersion(const TCHAR* moduleName);

/* Opens a text file for the user in a text editor: when the file service confirms the file
 * (ov_File_exists), starts the editor, without waiting, with the file's native path as its
 * one last argument. The editor is the command line of GENERAL/TEXT_EDITOR of "ov.ini", else
 * of the environment variable EDITOR; nothing goes through a shell. Returns a value above
 * 32 when the editor was started, as the shell's open request does; 31 (no program for the
 * file) when no editor is set, 2 when it cannot be started, 0 when the file is unknown (no
 * editor started then). */
OV_TLS_API int ov_Global_openFileinNotepad(const TCHAR* path);

/* 1 when the operating system is of platform NT, version 6.0; else 0. */
OV_TLS_API int ov_Global_isVista(void);
/* 1 when the operating system is of platform NT, major version 6 or more; else 0. */
OV_TLS_API int ov_Global_isOSWithUACSupport(void);
}
