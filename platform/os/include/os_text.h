/* os_text.h - text conversions of the platform layer, the one place where text changes
 * width or encoding.
 *
 * Files on disk and pipes are UTF-8 in the wide build and bytes in the 8-bit build; a terminal
 * takes its locale's character set (see toTerminal).
 * The system code page of this platform is UTF-8; bytes that are not valid UTF-8 are read
 * as Latin-1, so any byte string converts to wide text without loss of length. */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "os_export.h"
#include "tchar.h"

namespace ov::os {

typedef std::basic_string<TCHAR> tstring;

/* Wide text to UTF-8. Characters outside Unicode become '?'. */
OV_OS_API std::string toUtf8(const std::wstring& text);
/* UTF-8 (or Latin-1 for invalid bytes) to wide text. */
OV_OS_API std::wstring fromUtf8(const std::string& bytes);

/* A character folded for comparisons without regard to case, as Windows compares names:
 * ASCII and Latin-1 letters directly, other characters (Greek, Cyrillic ...) through the C
 * library's UTF-8 locale, whatever locale the program runs in. */
OV_OS_API wchar_t foldCase(wchar_t c);
/* True when a and b are equal without regard to case (foldCase). */
OV_OS_API bool equalIgnoringCase(const std::wstring& a, const std::wstring& b);
/* The text folded by full Unicode case folding, as DXF readers compare the names of a
 * drawing: texts equal without regard to case fold to the same text, a character folding to
 * several where Unicode says so (final sigma as sigma, "\u0130" as "i\u0307", the sharp s as
 * "ss"). Each character as foldCase folds it, save those whose full folding differs. */
OV_OS_API tstring foldedText(tstring text);

/* The UTF-8 byte order mark an editor may put at the start of a text file. */
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
/* True when bytes start with the byte order mark. */
inline bool startsWithByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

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

/* The terminal's character set: a terminal is read and written in the character set of the
 * locale the environment names for it (LC_ALL, LC_CTYPE or LANG, as setlocale(LC_CTYPE, "")
 * takes them; ISO-8859-1 for de_DE.ISO-8859-1). Where that is UTF-8, or the locale names none
 * beyond ASCII (the C locale) or is not installed, the terminal takes UTF-8 as it stands. Text
 * through files and pipes is UTF-8 whatever the locale. */

/* UTF-8 text to the bytes written to the file: in the terminal's character set where the file
 * is a terminal (a character it cannot show becomes '?'), as it stands otherwise. */
OV_OS_API std::string toTerminal(const std::string& utf8, int fd);

class Converter;

/* The bytes read from a terminal, in the pieces they come in, to UTF-8. */
class OV_OS_API TerminalInput {
public:
    TerminalInput();
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;
    /* The UTF-8 of the bytes (as they stand at a UTF-8 terminal); a character cut off at their
     * end waits for the rest in the next piece, and a byte that starts no character of the set
     * is kept as it is (no UTF-8 either, so a line editor leaves it out). */
    std::string decode(const std::string& bytes);

private:
    std::unique_ptr<Converter> m_toUtf8; // none at a UTF-8 terminal
    std::string m_cut;                   // the start of a character cut off at a piece's end
};

} // namespace ov::os
