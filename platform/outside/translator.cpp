/* translator.cpp - the message translator: translations from the message table file (see
 * cfg_settings.h), laid out by the message format. */
#include "translator.h"

#include <stdio.h>

#include <vector>

#include "os_path.h"
#include "os_wholefile.h"
#include "outside_common.h"

namespace ov::outside {

namespace {

// Translates message text by looking it up in a tab-separated table file whose path comes from the
// shared server state, then lays out the translation with leading or trailing breaks and spaces
// chosen by a format number. The table is parsed on first use and again whenever the configured
// path changes. The whole lookup runs under the server lock, which also guards the file-level
// table, path and read flag. A key is matched ignoring case, and an entry's English text, when
// given, must match the caller's text exactly.
struct Translation {
    std::wstring key, english, text;
};

/* The table read last and the path it was read from. Guarded by the server lock. */
std::vector<Translation> table;
std::wstring tablePath;
// Separates "never read" from "read with an empty path", so an empty path is not reread on every
// call.
bool tableRead = false;

// Turns \n into a newline and \t into a tab, and keeps any other escaped character as it is:
// "a\\b" gives "a\b". A backslash at the very end of the field is kept as a literal backslash.
std::wstring unescape(const std::wstring& field) {
    std::wstring out;
    for (size_t i = 0; i < field.size(); i++) {
        if (field[i] != L'\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        wchar_t next = field[++i];
        out += next == L'n' ? L'\n' : next == L't' ? L'\t' : next;
    }
    return out;
}

// The table is cleared and the path recorded before any read can fail. A missing or unreadable
// file therefore leaves an empty table that is not retried until the path changes.
void readTable(const std::wstring& path) {
    table.clear();
    tablePath = path;
    tableRead = true;
    if (path.empty())
        return;
    std::string native = ov::os::nativePath(ov::os::fromDisk(ov::os::toUtf8(path)));
    std::string bytes;
    if (!ov::os::readWholeFile(native, &bytes))
        return;
    std::wstring text = ov::os::fromUtf8(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        // Drops the carriage return of CRLF line ends so that it does not end up in the translated
        // text.
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        size_t tab1 = line.find(L'\t');
        // A usable line has at least two tabs: key, English text, then the translation. Tabs after
        // the second one stay in the translation. Comment lines starting with # and lines with
        // fewer tabs are skipped.
        size_t tab2 = tab1 == std::wstring::npos ? tab1 : line.find(L'\t', tab1 + 1);
        if (line.empty() || line[0] == L'#' || tab2 == std::wstring::npos)
            continue;
        table.push_back({line.substr(0, tab1), unescape(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                         unescape(line.substr(tab2 + 1))});
    }
}

// Formats 2 to 8 add a leading newline and/or a trailing space or newline. Every other number, 0
// and 1 included, returns the text unchanged.
std::wstring layOut(const std::wstring& text, int format) {
    switch (format) {
    case 2:
        return text + L" ";
    case 3:
        return L"\n" + text;
    case 4:
        return L"\n" + text + L" ";
    case 5:
        return text + L"\n";
    case 6:
        return text + L" \n";
    case 7:
        return L"\n" + text + L"\n";
    case 8:
        return L"\n" + text + L" \n";
    default:
        return text;
    }
}

} // namespace

HRESULT MsgTranslator::Translate(BSTR* text, BSTR* key, short* formatIndex, BSTR* result) {
    if (!text || !key || !formatIndex || !result)
        return E_POINTER;
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // Rereads only on first use or when the configured table path differs from the one last read.
    if (!tableRead || tablePath != state.messageTable)
        readTable(state.messageTable);
    std::wstring english = textOf(*text), wanted = textOf(*key), answer;
    // The first matching entry wins. An entry with empty English text matches any caller text for
    // its key.
    for (const Translation& t : table)
        if (ov::os::equalIgnoringCase(t.key, wanted) &&
            (t.english.empty() || t.english == english)) {
            // The caller's index is one less than the layout's format number: index 1 gives format
            // 2, a trailing space.
            answer = layOut(t.text, *formatIndex + 1);
            break;
        }
    *result = makeText(answer);
    return *result ? S_OK : E_OUTOFMEMORY;
}

} // namespace ov::outside
