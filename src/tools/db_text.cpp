/* db_text.cpp - text at the boundary of the table engine: the table's code page both ways
 * for values, keys and query expressions, low bytes for the names of the xBase language, and
 * native paths for file names (see db_layer.h). */
#include "db_layer.h"
#include "os_path.h"

/* The code page that text is held in when a table's mark names none the engine knows. */
static const unsigned kWesternCodePage = 1252;

static unsigned codePageOf(const ov::xbase::Table& table) {
    unsigned codePage = ov::xbase::codePageOfMark(table.codePageMark());
    return codePage ? codePage : kWesternCodePage;
}

static std::wstring wide(const TCHAR* text, size_t length) {
#ifdef _UNICODE
    return std::wstring(text, length);
#else
    return ov::os::fromUtf8(std::string(text, length));
#endif
}

std::string dbToTable(const ov::xbase::Table& table, const TCHAR* text, size_t length) {
    if (!text)
        return std::string();
    return ov::os::toWindowsCodePage(wide(text, length), codePageOf(table));
}

std::string dbToTable(const ov::xbase::Table& table, const TCHAR* text) {
    return text ? dbToTable(table, text, _tcslen(text)) : std::string();
}

ov::os::tstring dbFromTable(const ov::xbase::Table& table, const char* bytes, size_t length) {
    std::wstring characters =
        ov::os::fromWindowsCodePage(std::string(bytes, length), codePageOf(table));
#ifdef _UNICODE
    return characters;
#else
    return ov::os::toUtf8(characters);
#endif
}

std::string dbLowBytes(const TCHAR* text) {
    std::string bytes;
    for (; text && *text; text++)
        bytes += static_cast<char>(*text & 0xFF);
    return bytes;
}

std::string dbNativeFile(const TCHAR* fileName, const TCHAR* extension) {
    ov::os::tstring name = fileName ? fileName : _T("");
    size_t element = name.find_last_of(_T("\\/:"));
    size_t dot = name.rfind(_T('.'));
    if (dot == ov::os::tstring::npos || (element != ov::os::tstring::npos && dot < element))
        name += ov::os::tstring(_T(".")) + extension;
    return ov::os::nativePath(name);
}
