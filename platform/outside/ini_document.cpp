/* ini_document.cpp - one ini file in memory (see ini_document.h). */
#include "ini_document.h"

#include <errno.h>

#include <cwctype>

#include "os_text.h"
#include "os_wholefile.h"

namespace ov::outside {

namespace {

std::wstring trim(const std::wstring& text) {
    size_t start = 0, end = text.size();
    while (start < end && std::iswspace(static_cast<wint_t>(text[start])))
        start++;
    while (end > start && std::iswspace(static_cast<wint_t>(text[end - 1])))
        end--;
    return text.substr(start, end - start);
}

} // namespace

bool IniDocument::load(const std::string& nativePath) {
    groups.clear();
    groups.push_back(Group());
    std::string bytes;
    if (!ov::os::readWholeFile(nativePath, &bytes))
        return errno == ENOENT;
    std::wstring text = ov::os::fromUtf8(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        Line line;
        line.text = text.substr(start, end - start);
        if (!line.text.empty() && line.text.back() == L'\r')
            line.text.pop_back();
        start = end + 1;
        std::wstring trimmed = trim(line.text);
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
        if (!trimmed.empty() && trimmed[0] != L';' && eq != std::wstring::npos) {
            line.item = true;
            line.key = trim(line.text.substr(0, eq));
            line.value = trim(line.text.substr(eq + 1));
            line.item = !line.key.empty();
        }
        groups.back().lines.push_back(line);
    }
    return true;
}

bool IniDocument::save(const std::string& nativePath) const {
    std::string bytes;
    for (const Group& g : groups)
        for (const Line& line : g.lines)
            bytes += ov::os::toUtf8(line.text) + "\n";
    return ov::os::replaceWholeFile(nativePath, bytes.data(), bytes.size());
}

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
    if (find(group))
        return false;
    Group g;
    g.name = group;
    g.header = true;
    Line header;
    header.text = L"[" + group + L"]";
    g.lines.push_back(header);
    groups.push_back(g);
    return true;
}

bool IniDocument::removeGroup(const std::wstring& group) {
    for (size_t i = 0; i < groups.size(); i++)
        if (groups[i].header && ov::os::equalIgnoringCase(groups[i].name, group)) {
            groups.erase(groups.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

void IniDocument::setValue(const std::wstring& group, const std::wstring& key,
                           const std::wstring& value) {
    Group* g = find(group);
    if (!g) {
        addGroup(group);
        g = &groups.back();
    }
    for (Line& line : g->lines)
        if (line.item && ov::os::equalIgnoringCase(line.key, key)) {
            line.value = value;
            line.text = line.key + L"=" + value;
            return;
        }
    Line line;
    line.item = true;
    line.key = key;
    line.value = value;
    line.text = key + L"=" + value;
    /* after the group's last item, so the blank lines before the next group stay there */
    size_t at = g->lines.size();
    while (at > 1 && trim(g->lines[at - 1].text).empty())
        at--;
    g->lines.insert(g->lines.begin() + static_cast<long>(at), line);
}

bool IniDocument::clearGroup(const std::wstring& group) {
    Group* g = find(group);
    if (!g)
        return false;
    std::vector<Line> kept;
    for (const Line& line : g->lines)
        if (!line.item)
            kept.push_back(line);
    g->lines = kept;
    return true;
}

} // namespace ov::outside
