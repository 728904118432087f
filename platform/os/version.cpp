/* version.cpp - version records of modules, the user's language and the operating-system
 * version (see os_version.h). */
#include "os_version.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <mutex>
#include <vector>

#include "elf_section.h"
#include "os_path.h"
#include "os_text.h"

namespace ov::os {

namespace {

// The first word of every block versionBlock makes; VerQueryValue refuses any block that does not
// begin with it.
const DWORD blockMagic = 0x4956564F; /* "OVVI" */
// Only these names are carried from the record into the block; lines with any other name are
// dropped.
const char* const stringNames[] = {"CompanyName",     "FileDescription", "FileVersion",
                                   "InternalName",    "LegalCopyright",  "OriginalFileName",
                                   "ProductName",     "ProductVersion",  "Comments",
                                   "LegalTrademarks", "PrivateBuild",    "SpecialBuild"};

/* The text of the ".ov_version" section of a module file, or "" when there is none. */
std::string readVersionSection(const std::string& native) {
    const size_t kMostRecord = 1u << 16;
    // The text is cut at its first NUL, so any zero bytes after it are dropped.
    std::string found = readElfSection(native, ".ov_version", kMostRecord);
    return found.substr(0, found.find('\0'));
}

/* "8, 11, 7, 60" or "8.11.7.60" as the two words of the fixed record. */
void versionWords(const std::string& text, DWORD* most, DWORD* least) {
    // Reads up to four decimal parts separated by commas or dots, with optional spaces; missing
    // parts stay 0. "8, 11, 7, 60" gives most 0x0008000B and least 0x0007003C. Reading stops at
    // the first character that is neither separator, so "8.11-beta" gives most 0x0008000B and
    // least 0.
    DWORD parts[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = text.c_str();
    while (*p && count < 4) {
        while (*p == ' ')
            p++;
        char* end;
        unsigned long n = strtoul(p, &end, 10);
        if (end == p)
            break;
        // Only the low 16 bits of each part are kept: 70000 becomes 4464.
        parts[count++] = static_cast<DWORD>(n & 0xFFFF);
        p = end;
        while (*p == ' ')
            p++;
        if (*p != ',' && *p != '.')
            break;
        p++;
    }
    *most = parts[0] << 16 | parts[1];
    *least = parts[2] << 16 | parts[3];
}

// Written in host byte order; VerQueryValue reads the words back with memcpy in that same order.
void appendWord(std::string* block, DWORD word) {
    block->append(reinterpret_cast<const char*>(&word), 4);
}

// Writes the text with its terminator, in TCHAR units, and then pads with zeros to a multiple of 4
// bytes; paddedBytes gives the same length when the block is read.
void appendText(std::string* block, const tstring& text) {
    tstring terminated = text + _T('\0');
    block->append(reinterpret_cast<const char*>(terminated.data()),
                  terminated.size() * sizeof(TCHAR));
    while (block->size() % 4)
        *block += '\0';
}

/* The version block of a file (see VerQueryValue for its parts), or "" without a record.
 * Layout: magic, size, fixed record, translation count and translations, then per text
 * its name length, value length, name and value (each terminated and padded to 4 bytes). */
std::string versionBlock(LPCTSTR file) {
    if (!file)
        return std::string();
    std::string native = nativePath(file);
    std::string record = native.empty() ? std::string() : readVersionSection(native);
    if (record.empty())
        return std::string();
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<DWORD> translations;
    // Unlike a type-library record, a line without '=' is skipped here rather than failing the
    // block.
    for (size_t start = 0; start < record.size();) {
        size_t end = record.find('\n', start);
        if (end == std::string::npos)
            end = record.size();
        std::string line = record.substr(start, end - start);
        start = end + 1;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        unsigned language, codePage;
        if (name == "Translation") {
            // A value such as "0409 04b0" is stored with the code page high: 0x04B00409.
            if (sscanf(value.c_str(), "%4x %4x", &language, &codePage) == 2)
                translations.push_back(codePage << 16 | language);
            continue;
        }
        // A repeated name is kept each time, in order: VerQueryValue finds the first one, while
        // the fixed record below takes the last.
        for (const char* known : stringNames)
            if (name == known)
                texts.emplace_back(name, value);
    }
    VS_FIXEDFILEINFO fixed;
    memset(&fixed, 0, sizeof fixed);
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileFlagsMask = 0x3F;
    fixed.dwFileOS = 0x00040004; /* NT, 32-bit Windows */
    fixed.dwFileType = 2;        /* a library */
    std::string fileVersion, productVersion;
    for (const auto& t : texts) {
        if (t.first == "FileVersion")
            fileVersion = t.second;
        if (t.first == "ProductVersion")
            productVersion = t.second;
    }
    versionWords(fileVersion, &fixed.dwFileVersionMS, &fixed.dwFileVersionLS);
    // A missing ProductVersion falls back to the file version for the product words.
    versionWords(productVersion.empty() ? fileVersion : productVersion, &fixed.dwProductVersionMS,
                 &fixed.dwProductVersionLS);
    std::string block;
    appendWord(&block, blockMagic);
    // The size is patched at offset 4 once the whole block, header included, has been built;
    // VerQueryValue stops walking the entries at it.
    appendWord(&block, 0); /* size, set below */
    block.append(reinterpret_cast<const char*>(&fixed), sizeof fixed);
    appendWord(&block, static_cast<DWORD>(translations.size()));
    for (DWORD t : translations)
        appendWord(&block, t);
    for (const auto& t : texts) {
        tstring name = fromDisk(t.first), value = fromDisk(t.second);
        appendWord(&block, static_cast<DWORD>(name.size()));
        appendWord(&block, static_cast<DWORD>(value.size()));
        appendText(&block, name);
        appendText(&block, value);
    }
    DWORD size = static_cast<DWORD>(block.size());
    memcpy(&block[4], &size, 4);
    return block;
}

// Characters plus terminator, rounded up to 4 bytes: with a two-byte TCHAR, 4 characters give 10
// bytes, padded to 12.
size_t paddedBytes(DWORD characters) {
    size_t bytes = (characters + 1) * sizeof(TCHAR);
    return (bytes + 3) / 4 * 4;
}

// Process-wide values reported by GetUserDefaultLangID and GetVersionEx; every read and write
// takes the lock.
struct SystemFacts {
    std::mutex lock;
    LANGID language = 0x0409;
    DWORD major = 10, minor = 0, build = 19045;
    tstring servicePack;
};

SystemFacts& facts() {
    // Built on first use, and C++ makes that first construction thread-safe.
    static SystemFacts f;
    return f;
}

} // namespace

void setUserDefaultLanguage(LANGID language) {
    std::lock_guard<std::mutex> guard(facts().lock);
    facts().language = language;
}

void setOsVersion(DWORD major, DWORD minor, DWORD build, const tstring& servicePack) {
    std::lock_guard<std::mutex> guard(facts().lock);
    facts().major = major;
    facts().minor = minor;
    facts().build = build;
    facts().servicePack = servicePack;
}

// Restores the same values as the SystemFacts initializers, so the two must be kept in step.
void resetSystemFacts() {
    setUserDefaultLanguage(0x0409);
    setOsVersion(10, 0, 19045, tstring());
}

} // namespace ov::os

using namespace ov::os;

// The whole block is built only to measure it; a file without a record gives 0. The handle is
// always set to 0.
DWORD GetFileVersionInfoSize(LPCTSTR file, DWORD* handle) {
    if (handle)
        *handle = 0;
    return static_cast<DWORD>(versionBlock(file).size());
}

// The block is built again; when the caller's size is too small, FALSE is returned and nothing is
// copied. The handle argument is ignored.
BOOL GetFileVersionInfo(LPCTSTR file, DWORD, DWORD size, void* data) {
    std::string block = versionBlock(file);
    if (block.empty() || !data || size < block.size())
        return FALSE;
    memcpy(data, block.data(), block.size());
    return TRUE;
}

// Three query forms are answered: "\" for the fixed record, "\VarFileInfo\Translation", and
// "\StringFileInfo\<8 hex digits>\<name>". *buffer points into the caller's block, and fields are
// read with memcpy because the block need not be aligned.
BOOL VerQueryValue(const void* block, LPCTSTR subBlock, void** buffer, UINT* length) {
    if (!block || !subBlock || !buffer || !length)
        return FALSE;
    const char* base = static_cast<const char*>(block);
    DWORD magic, size;
    memcpy(&magic, base, 4);
    memcpy(&size, base + 4, 4);
    if (magic != blockMagic)
        return FALSE;
    const size_t fixedAt = 8, countAt = fixedAt + sizeof(VS_FIXEDFILEINFO);
    DWORD count;
    memcpy(&count, base + countAt, 4);
    tstring query = subBlock;
    if (query == _T("\\")) {
        *buffer = const_cast<char*>(base + fixedAt);
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (_tcsicmp(query.c_str(), _T("\\VarFileInfo\\Translation")) == 0) {
        *buffer = const_cast<char*>(base + countAt + 4);
        *length = count * 4;
        // With no translations, the buffer is still set but FALSE is returned.
        return count > 0;
    }
    const tstring prefix = _T("\\StringFileInfo\\");
    // Requires the prefix, 8 hex digits, a backslash and at least one character of name, hence the
    // prefix length plus 10.
    if (query.size() < prefix.size() + 10 ||
        _tcsnicmp(query.c_str(), prefix.c_str(), prefix.size()) != 0 ||
        query[prefix.size() + 8] != _T('\\'))
        return FALSE;
    tstring wanted = query.substr(prefix.size(), 8);
    bool listed = false;
    for (DWORD i = 0; i < count; i++) {
        DWORD t;
        memcpy(&t, base + countAt + 4 + 4 * i, 4);
        TCHAR code[16];
        // Prints the language before the code page, so 0x04B00409 gives "040904B0"; the comparison
        // ignores case.
        _sntprintf(code, 16, _T("%04X%04X"), t & 0xFFFF, t >> 16);
        listed = listed || _tcsicmp(code, wanted.c_str()) == 0;
    }
    if (!listed)
        return FALSE;
    tstring name = query.substr(prefix.size() + 9);
    // Each entry is two length words followed by the padded name and the padded value.
    for (size_t at = countAt + 4 + 4 * count; at + 8 <= size;) {
        DWORD nameLength, valueLength;
        memcpy(&nameLength, base + at, 4);
        memcpy(&valueLength, base + at + 4, 4);
        const TCHAR* entryName = reinterpret_cast<const TCHAR*>(base + at + 8);
        const char* value = base + at + 8 + paddedBytes(nameLength);
        if (_tcsicmp(entryName, name.c_str()) == 0) {
            *buffer = const_cast<char*>(value);
            *length = valueLength + 1;
            return TRUE;
        }
        at += 8 + paddedBytes(nameLength) + paddedBytes(valueLength);
    }
    return FALSE;
}

LANGID GetUserDefaultLangID(void) {
    std::lock_guard<std::mutex> guard(facts().lock);
    return facts().language;
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
    // Only the two known structure sizes are accepted; the size field also decides whether the
    // extended fields are filled.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX)))
        return FALSE;
    std::lock_guard<std::mutex> guard(facts().lock);
    info->dwMajorVersion = facts().major;
    info->dwMinorVersion = facts().minor;
    info->dwBuildNumber = facts().build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // At most 127 characters are copied, so the terminator still fits the 128-character
    // szCSDVersion.
    size_t n = facts().servicePack.copy(info->szCSDVersion, 127);
    info->szCSDVersion[n] = 0;
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX)) {
        OSVERSIONINFOEX* ex = reinterpret_cast<OSVERSIONINFOEX*>(info);
        ex->wServicePackMajor = ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0;
        ex->wProductType = 1; /* a workstation */
        ex->wReserved = 0;
    }
    return TRUE;
}
