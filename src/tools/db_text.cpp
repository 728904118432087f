/* db_text.cpp - text at the boundary of the table engine: code page 1252 both ways for
 * values, keys and query expressions, low bytes for the names of the xBase language, and
 * native paths for file names (see db_layer.h). */
#include "db_layer.h"
#include "os_path.h"

/* The characters of the bytes 0x80 to 0x9F in code page 1252. The five bytes the code page
 * leaves undefined stand for the control character of the same code, as Windows reads
 * them, so that every byte reads as some character and that character gives the byte back. */
static const wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

static char encode(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; i++)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

static wchar_t decode(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : static_cast<wchar_t>(byte);
}

static std::wstring wide(const TCHAR* text, size_t length) {
#ifdef _UNICODE
    return std::wstring(text, length);
#else
    return ov::os::fromUtf8(std::string(text, length));
#endif
}

std::string dbToTable(const TCHAR* text, size_t length) {
    if (!text)
        return std::string();
    std::wstring characters = wide(text, length);
    std::string bytes(characters.size(), 0);
    for (size_t i = 0; i < characters.size(); i++)
        bytes[i] = encode(characters[i]);
    return bytes;
}

std::string dbToTable(const TCHAR* text) {
    return text ? dbToTable(text, _tcslen(text)) : std::string();
}

ov::os::tstring dbFromTable(const char* bytes, size_t length) {
    std::wstring characters(length, 0);
    for (size_t i = 0; i < length; i++)
        characters[i] = decode(static_cast<unsigned char>(bytes[i]));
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
