/* ini_text.cpp - an ini file as its lines (see ini_text.h). */
#include "ini_text.h"

#include "os_path.h"
#include "os_wholefile.h"
#include "tchar.h"

namespace ovmfc {

namespace {

// '\r' counts as blank, so a stray carriage return is trimmed along with spaces and tabs.
bool isBlank(TCHAR c) {
    return c == _T(' ') || c == _T('\t') || c == _T('\r');
}

bool isControl(TCHAR c) {
    // The c >= 0 test matters where TCHAR is a signed char: characters above 0x7F are then
    // negative, and they are kept rather than taken for controls.
    return (c >= 0 && c < 0x20) || c == 0x7F;
}

tstring trim(const tstring& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && isBlank(text[start]))
        start++;
    while (end > start && isBlank(text[end - 1]))
        end--;
    return text.substr(start, end - start);
}

/* True for a group heading, with its trimmed name. */
bool isHeading(const tstring& line, tstring* name) {
    // The first ']' ends the name and any text after it is ignored; a heading with no ']' takes
    // the rest of the line. "[ Paths ] x" and "[Paths" both give "Paths".
    tstring t = trim(line);
    if (t.empty() || t[0] != _T('['))
        return false;
    size_t close = t.find(_T(']'));
    *name = trim(t.substr(1, close == tstring::npos ? tstring::npos : close - 1));
    return true;
}

bool sameName(const tstring& a, const tstring& b) {
    return _tcsicmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

tstring withoutBlanks(const tstring& text) {
    // Drops control characters, spaces and tabs anywhere in the text, so "My Key" becomes "MyKey".
    tstring out;
    for (TCHAR c : text)
        if (!isControl(c) && c != _T(' ') && c != _T('\t'))
            out += c;
    return out;
}

tstring withoutControls(const tstring& text) {
    tstring out;
    for (TCHAR c : text)
        if (!isControl(c))
            out += c;
    return out;
}

bool IniText::read(const tstring& file) {
    std::string bytes;
    if (!ov::os::readWholeFile(ov::os::nativePath(file), &bytes))
        return false;
    tstring all = ov::os::fromDisk(bytes);
    m_lines.clear();
    // An empty file counts as ending with a break, so lines added to it also end with one.
    m_finalBreak = all.empty() || all.back() == _T('\n');
    // Lines are split on '\n' only, and a trailing break makes no empty last line: "a\r\nb\r\n"
    // gives "a" and "b", with m_crlf and m_finalBreak both set.
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(_T('\n'), start);
        if (end == tstring::npos)
            end = all.size();
        tstring line = all.substr(start, end - start);
        if (!line.empty() && line.back() == _T('\r')) {
            line.pop_back();
            // Only the first line decides which line end is used when the text is written back.
            if (m_lines.empty())
                m_crlf = true;
        }
        m_lines.push_back(line);
        start = end + 1;
    }
    return true;
}

std::vector<IniGroup> IniText::groups() const {
    std::vector<IniGroup> out;
    // Where each name's group is in out, names compared without regard to case.
    auto caseLess = [](const tstring& a, const tstring& b) {
        return _tcsicmp(a.c_str(), b.c_str()) < 0;
    };
    // Each name maps to its index in out, so a repeated heading, in any case, continues the group
    // that its first heading made.
    std::map<tstring, size_t, decltype(caseLess)> at(caseLess);
    IniGroup* current = nullptr;
    for (size_t i = 0; i < m_lines.size(); i++) {
        tstring heading;
        if (isHeading(m_lines[i], &heading)) {
            auto found = at.emplace(heading, out.size());
            if (found.second)
                out.push_back(IniGroup{heading, {}});
            current = &out[found.first->second];
            continue;
        }
        tstring t = trim(m_lines[i]);
        // Lines before the first heading, empty lines and ';' comments are not entries.
        if (!current || t.empty() || t[0] == _T(';'))
            continue;
        size_t eq = t.find(_T('='));
        IniEntry entry;
        // Without '=', the whole line is the key and the value stays empty. "k = v" gives key "k"
        // and value " v", because only the line's outer ends were trimmed.
        entry.key = withoutBlanks(t.substr(0, eq));
        if (eq != tstring::npos)
            entry.value = withoutControls(t.substr(eq + 1));
        entry.line = i;
        current->entries.push_back(entry);
    }
    return out;
}

std::vector<size_t> IniText::groupLines(const tstring& name) const {
    std::vector<size_t> out;
    bool inGroup = false;
    for (size_t i = 0; i < m_lines.size(); i++) {
        tstring heading;
        // A heading line sets the state for itself and for the lines that follow it. So each
        // group's heading, comments and blank lines are all returned, and lines before the first
        // heading never are.
        if (isHeading(m_lines[i], &heading))
            inGroup = sameName(heading, name);
        if (inGroup)
            out.push_back(i);
    }
    return out;
}

std::string IniText::edited(const IniEdits& edits) const {
    std::vector<tstring> lines;
    for (size_t i = 0; i < m_lines.size(); i++) {
        if (!edits.remove.count(i)) {
            auto replaced = edits.replace.find(i);
            lines.push_back(replaced == edits.replace.end() ? m_lines[i] : replaced->second);
        }
        // Lines inserted after a line are added even when that line itself is removed.
        auto inserted = edits.insertAfter.find(i);
        if (inserted != edits.insertAfter.end())
            lines.insert(lines.end(), inserted->second.begin(), inserted->second.end());
    }
    lines.insert(lines.end(), edits.append.begin(), edits.append.end());
    // Every line, added lines included, is written with the line end of the file's first line.
    const tstring lineEnd = m_crlf ? _T("\r\n") : _T("\n");
    tstring text;
    for (size_t i = 0; i < lines.size(); i++) {
        text += lines[i];
        /* the last line keeps the file's closing line break, or gets one when lines were
         * added at the end */
        if (i + 1 < lines.size() || m_finalBreak || !edits.append.empty())
            text += lineEnd;
    }
    return ov::os::toDisk(text);
}

} // namespace ovmfc
