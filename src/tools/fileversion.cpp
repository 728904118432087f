/* fileversion.cpp - CFileVersionInfo: the version resource of a module file read through the
 * operating system's version calls (see ov_version.h). */
#include <string.h>

#include "os_module.h"
#include "ov_mem.h"
#include "ov_version.h"

using ov::os::tstring;

enum {
    kModuleFileNameSize = 261, /* a module's file name: 260 characters and the terminator */
    // The longest query is about 41 characters: the 16 of "\StringFileInfo\", 8 hex digits, a
    // backslash and the 16 of "OriginalFileName".
    kQuerySize = 128           /* a query of the version resource, terminator included */
};

/* The names of the texts, in the order of CFileVersionInfo::Text. */
static const TCHAR* const textNames[CFileVersionInfo::TextCount] = {
    _T("CompanyName"),    _T("FileDescription"),  _T("FileVersion"),  _T("InternalName"),
    _T("LegalCopyright"), _T("OriginalFileName"), _T("ProductName"),  _T("ProductVersion"),
    _T("Comments"),       _T("LegalTrademarks"),  _T("PrivateBuild"), _T("SpecialBuild")};

// Starting from Reset means an object whose Create fails still reads back as zeroed fixed info and
// empty texts.
CFileVersionInfo::CFileVersionInfo() {
    Reset();
}

CFileVersionInfo::~CFileVersionInfo() = default;

// Create(LPCTSTR) calls this first, so an object used for a second file keeps nothing from the
// first.
void CFileVersionInfo::Reset() {
    memset(&fixedInfo, 0, sizeof fixedInfo);
    for (tstring& text : texts)
        text.clear();
}

// Resolves the module handle to its file name and then reads that file through Create(LPCTSTR).
BOOL CFileVersionInfo::Create(HMODULE module) {
    TCHAR path[kModuleFileNameSize];
    if (!GetModuleFileName(module, path, kModuleFileNameSize)) {
        Reset();
        return FALSE;
    }
    return Create(path);
}

// The table is pairs of WORDs, a language then a code page, so count is tableSize / 4: 8 bytes
// give 2 entries. The first pass wants an exact language. With primaryOnly a second pass compares
// only the low byte: languageId 0x0809 matches entry 0x0409 there. A found pair is packed with the
// language in the low word and the code page in the high word.
BOOL CFileVersionInfo::FindTranslation(const void* table, UINT tableSize, WORD languageId,
                                       DWORD* out, BOOL primaryOnly) {
    if (!table || !out)
        return FALSE;
    const WORD* entries = static_cast<const WORD*>(table);
    UINT count = tableSize / (2 * sizeof(WORD));
    for (int pass = 0; pass < (primaryOnly ? 2 : 1); pass++) {
        for (UINT i = 0; i < count; i++) {
            WORD language = entries[2 * i];
            bool match =
                pass == 0 ? language == languageId : (language & 0xFF) == (languageId & 0xFF);
            if (match) {
                *out =
                    static_cast<DWORD>(language) | (static_cast<DWORD>(entries[2 * i + 1]) << 16);
                return TRUE;
            }
        }
    }
    return FALSE;
}

/* The translation whose texts are read, from the table of the version block; false when
 * the block lists none. */
static bool chooseTranslation(const void* block, DWORD* chosen) {
    // Tried in this order: the user's exact language, an entry sharing its low byte, then low byte
    // 0, then low byte 9. Without any of these, the first entry is taken. A size under 4 cannot
    // hold even one pair.
    void* table = NULL;
    UINT size = 0;
    if (!VerQueryValue(block, _T("\\VarFileInfo\\Translation"), &table, &size) || size < 4)
        return false;
    LANGID user = GetUserDefaultLangID();
    if (CFileVersionInfo::FindTranslation(table, size, user, chosen, FALSE) ||
        CFileVersionInfo::FindTranslation(table, size, user, chosen, TRUE) ||
        CFileVersionInfo::FindTranslation(table, size, 0, chosen, TRUE) ||
        CFileVersionInfo::FindTranslation(table, size, 9, chosen, TRUE))
        return true;
    // The size of at least 4 checked above guarantees this first pair exists.
    const WORD* first = static_cast<const WORD*>(table);
    *chosen = static_cast<DWORD>(first[0]) | (static_cast<DWORD>(first[1]) << 16);
    return true;
}

// TRUE as soon as the block is read. Fixed info or texts the block lacks stay zeroed or empty.
BOOL CFileVersionInfo::Create(LPCTSTR path) {
    Reset();
    DWORD size = GetFileVersionInfoSize(path, NULL);
    if (size == 0)
        return FALSE;
    void* block = ov_Malloc(size);
    if (!block || !GetFileVersionInfo(path, 0, size, block)) {
        ov_Free(block);
        return FALSE;
    }
    void* value = NULL;
    UINT length = 0;
    // The fixed info is copied only when the returned length is exactly its size; otherwise it
    // stays zeroed from Reset.
    if (VerQueryValue(block, _T("\\"), &value, &length) && length == sizeof(VS_FIXEDFILEINFO))
        memcpy(&fixedInfo, value, sizeof fixedInfo);
    DWORD translation = 0;
    if (chooseTranslation(block, &translation)) {
        for (int name = 0; name < TextCount; name++) {
            TCHAR query[kQuerySize];
            // The low word, the language, is printed first. Translation 0x04B00409 gives
            // "\StringFileInfo\040904B0\FileVersion".
            _sntprintf(query, kQuerySize, _T("\\StringFileInfo\\%04X%04X\\%s"),
                       static_cast<unsigned>(translation & 0xFFFF),
                       static_cast<unsigned>(translation >> 16), textNames[name]);
            // A name the block lacks leaves its text empty. The text is copied into the string
            // here because the pointer points into block, which is freed below.
            if (VerQueryValue(block, query, &value, &length))
                texts[name] = static_cast<const TCHAR*>(value);
        }
    }
    ov_Free(block);
    return TRUE;
}

tstring CFileVersionInfo::GetFileVersion() const {
    return texts[FileVersion];
}

tstring CFileVersionInfo::GetProductVersion() const {
    return texts[ProductVersion];
}

// An out-of-range name gets a static empty string, so the returned reference always stays valid.
const tstring& CFileVersionInfo::GetText(Text name) const {
    static const tstring none;
    return name >= 0 && name < TextCount ? texts[name] : none;
}

const VS_FIXEDFILEINFO& CFileVersionInfo::GetFixedInfo() const {
    return fixedInfo;
}
