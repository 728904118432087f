/* ini_document.cpp - one ini file in memory (see ini_document.h). */
#include "ini_document.h"

#include <errno.h>

#include <cwctype>

#include "os_text.h"
#include "os_wholefile.h"

namespace ov::outside {

namespace {

/* The UTF-8 byte order mark an editor may put at the start of a file. */
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Both ends are cut by iswspace, so tabs and other wide white space go as well as blanks.
std::wstring trim(const std::wstring& text) {
    size_t start = 0, end = text.size();
    while (start < end && std::iswspace(static_cast<wint_t>(text[start])))
        start++;
    while (end > start && std::iswspace(static_cast<wint_t>(text[end - 1])))
        end--;
    return text.substr(start, end - start);
}

bool hasLineBreak(const std::wstring& text) {
    return text.find_first_of(L"\r\n") != std::wstring::npos;
}

/* True when a group name reads back from its heading as given. */
bool keepableGroup(const std::wstring& group) {
    // A name with outer white space, a line break or ']' would come back changed, because load
    // trims the name and ends it at the first ']'. For example, " A" is refused.
    return !group.empty() && trim(group) == group && !hasLineBreak(group) &&
           group.find(L']') == std::wstring::npos;
}

/* True when a key reads back from its item line as given. */
bool keepableKey(const std::wstring& key) {
    // load splits an item at its first '=', reads a line opening with '[' as a heading and one
    // opening with ';' as a comment, so such keys are refused.
    return !key.empty() && trim(key) == key && !hasLineBreak(key) &&
           key.find(L'=') == std::wstring::npos && key[0] != L'[' && key[0] != L';';
}

} // namespace

// The first group slot has no heading and holds the lines before any heading. A missing file
// (ENOENT) loads as an empty document and counts as success; any other read failure answers false.
bool IniDocument::load(const std::string& nativePath) {
    groups.clear();
    groups.push_back(Group());
    byteOrderMark.clear();
    lineEnd = "\n";
    identity = ov::os::fileIdentity(nativePath);
    std::string bytes;
    if (!ov::os::readWholeFile(nativePath, &bytes))
        return errno == ENOENT;
    size_t start = 0;
    // The mark is kept apart from the lines so that save writes it back.
    if (bytes.compare(0, sizeof kByteOrderMark - 1, kByteOrderMark) == 0) {
        byteOrderMark = kByteOrderMark;
        start = byteOrderMark.size();
    }
    // Each line keeps its own end, "\n" or "\r\n", or "" for a last line without a line break.
    for (bool first = true; start < bytes.size(); first = false) {
        size_t end = bytes.find('\n', start);
        Line line;
        line.bytes = bytes.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? bytes.size() : end + 1;
        line.end = end == std::string::npos ? "" : "\n";
        if (!line.bytes.empty() && line.bytes.back() == '\r') {
            line.bytes.pop_back();
            line.end = "\r" + line.end;
        }
        // Only the first line decides the line end of new lines; a file of one unterminated line
        // keeps "\n".
        if (first && !line.end.empty())
            lineEnd = line.end;
        line.text = ov::os::fromUtf8(line.bytes);
        std::wstring trimmed = trim(line.text);
        // The name lies between '[' and the first ']' and is trimmed; with no ']' it is the rest
        // of the line. For example, "[ Paths ] x" gives "Paths".
        if (!trimmed.empty() && trimmed[0] == L'[') {
            Group g;
            size_t close = trimmed.find(L']');
            g.name = trim(
                trimmed.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            g.header = true;
            g.lines.push_back(line);
            groups.push_back(g);
            continue;
        }
        size_t eq = line.text.find(L'=');
        // Only a line that is not a comment and has '=' becomes an item; a line with an empty key
        // is kept as plain text.
        if (!trimmed.empty() && trimmed[0] != L';' && eq != std::wstring::npos) {
            line.key = trim(line.text.substr(0, eq));
            line.value = trim(line.text.substr(eq + 1));
            line.item = !line.key.empty();
        }
        groups.back().lines.push_back(line);
    }
    return true;
}

bool IniDocument::current(const std::string& nativePath) const {
    return ov::os::fileIdentity(nativePath) == identity;
}

// A line without an end that is followed by others (a former last line) gets lineEnd. The last
// line keeps its own end, so a file without a final line break stays so.
bool IniDocument::save(const std::string& nativePath) {
    std::string bytes = byteOrderMark;
    const Line* previous = nullptr;
    for (const Group& g : groups)
        for (const Line& line : g.lines) {
            if (previous)
                bytes += previous->end.empty() ? lineEnd : previous->end;
            bytes += line.bytes;
            previous = &line;
        }
    if (previous)
        bytes += previous->end;
    // identity is handed over by address, so current() compares against what replaceWholeFile
    // leaves there.
    return ov::os::replaceWholeFile(nativePath, bytes.data(), bytes.size(), std::string(),
                                    &identity);
}

IniDocument::Line IniDocument::madeLine(const std::wstring& text) const {
    Line line;
    line.text = text;
    line.bytes = ov::os::toUtf8(text);
    line.end = lineEnd;
    return line;
}

IniDocument::Line IniDocument::madeItem(const std::wstring& key, const std::wstring& value) const {
    Line line = madeLine(key + L"=" + value);
    line.item = true;
    line.key = key;
    line.value = value;
    return line;
}

// Only groups with a heading match, compared without regard to case, so the headerless first slot
// is never found; the first match wins.
const IniDocument::Group* IniDocument::find(const std::wstring& group) const {
    for (const Group& g : groups)
        if (g.header && ov::os::equalIgnoringCase(g.name, group))
            return &g;
    return nullptr;
}

IniDocument::Group* IniDocument::find(const std::wstring& group) {
    return const_cast<Group*>(static_cast<const IniDocument*>(this)->find(group));
}

std::vector<std::wstring> IniDocument::groupNames() const {
    std::vector<std::wstring> names;
    for (const Group& g : groups)
        if (g.header)
            names.push_back(g.name);
    return names;
}

bool IniDocument::hasGroup(const std::wstring& group) const {
    return find(group) != nullptr;
}

std::vector<std::pair<std::wstring, std::wstring>>
IniDocument::items(const std::wstring& group) const {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    if (const Group* g = find(group))
        for (const Line& line : g->lines)
            if (line.item)
                out.emplace_back(line.key, line.value);
    return out;
}

bool IniDocument::value(const std::wstring& group, const std::wstring& key,
                        std::wstring* value) const {
    if (const Group* g = find(group))
        for (const Line& line : g->lines)
            if (line.item && ov::os::equalIgnoringCase(line.key, key)) {
                *value = line.value;
                return true;
            }
    return false;
}

bool IniDocument::addGroup(const std::wstring& group) {
    if (!keepableGroup(group) || find(group))
        return false;
    Group g;
    g.name = group;
    g.header = true;
    g.lines.push_back(madeLine(L"[" + group + L"]"));
    groups.push_back(g);
    return true;
}

// The whole group goes, its heading, comments and blank lines too; only the first match is
// removed.
bool IniDocument::removeGroup(const std::wstring& group) {
    for (size_t i = 0; i < groups.size(); i++)
        if (groups[i].header && ov::os::equalIgnoringCase(groups[i].name, group)) {
            groups.erase(groups.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

bool IniDocument::setValue(const std::wstring& group, const std::wstring& key,
                           const std::wstring& value) {
    // A missing group is added at the end, so a group name that addGroup refuses makes the whole
    // call fail.
    if (!keepableKey(key) || hasLineBreak(value))
        return false;
    Group* g = find(group);
    if (!g) {
        if (!addGroup(group))
            return false;
        g = &groups.back();
    }
    for (Line& old : g->lines)
        if (old.item && ov::os::equalIgnoringCase(old.key, key)) {
            // The old key's spelling and line end are kept; only the first matching item changes.
            Line changed = madeItem(old.key, value);
            changed.end = old.end;
            old = changed;
            return true;
        }
    Line line = madeItem(key, value);
    /* after the group's last item, so the blank lines before the next group stay there */
    size_t at = g->lines.size();
    // The item goes after the last non-blank line but never before the heading. For example, with
    // ["[A]", "x=1", "", ""], at becomes 2.
    while (at > 1 && trim(g->lines[at - 1].text).empty())
        at--;
    g->lines.insert(g->lines.begin() + static_cast<long>(at), line);
    return true;
}

bool IniDocument::clearGroup(const std::wstring& group) {
    Group* g = find(group);
    if (!g)
        return false;
    // Headings, comments and blank lines stay; only item lines are dropped.
    std::vector<Line> kept;
    for (const Line& line : g->lines)
        if (!line.item)
            kept.push_back(line);
    g->lines = kept;
    return true;
}

} // namespace ov::outside
