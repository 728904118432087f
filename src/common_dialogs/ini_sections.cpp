/* ini_sections.cpp - the sections of an ini file as the editor edits them (ini_sections.h). */
#include "ini_sections.h"

#include <ctype.h>
#include <wctype.h>

#include <algorithm>

#include "tchar.h"

namespace ovmfc {

bool sameText(const tstring& a, const tstring& b) {
    return _tcsicmp(a.c_str(), b.c_str()) == 0;
}

namespace {

tstring upperTrimmed(const tstring& key) {
    size_t start = key.find_first_not_of(_T(" \t"));
    size_t end = key.find_last_not_of(_T(" \t"));
    tstring out = start == tstring::npos ? tstring() : key.substr(start, end - start + 1);
    for (TCHAR& c : out)
#ifdef _UNICODE
        c = static_cast<TCHAR>(towupper(static_cast<wint_t>(c)));
#else
        c = static_cast<TCHAR>(toupper(static_cast<unsigned char>(c)));
#endif
    return out;
}

tstring lineOf(const IniPair& pair) {
    return pair.key + _T("=") + pair.value;
}

} // namespace

bool IniSections::load(const tstring& file) {
    if (!m_text.read(file))
        return false;
    m_file = file;
    m_table.clear();
    m_removed.clear();
    for (const tstring& heading : m_text.groupNames()) {
        tstring name = withoutBlanks(heading);
        std::vector<IniEntry> entries = m_text.entries(name);
        if (name.empty() || entries.empty() || m_table.count(name))
            continue;
        IniSection section;
        section.loaded = true;
        for (const IniEntry& entry : entries) {
            IniPair pair;
            pair.key = entry.key;
            pair.value = pair.loadedValue = entry.value;
            pair.line = static_cast<long>(entry.line);
            section.pairs.push_back(pair);
            section.lines.push_back(entry.line);
        }
        m_table[name] = section;
    }
    return true;
}

const IniSection* IniSections::find(const tstring& name) const {
    auto found = m_table.find(name);
    return found == m_table.end() ? nullptr : &found->second;
}

std::vector<tstring> IniSections::keywords() const {
    std::vector<tstring> keys;
    for (const auto& [name, section] : m_table)
        for (const IniPair& pair : section.pairs) {
            tstring key = upperTrimmed(pair.key);
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    std::sort(keys.begin(), keys.end(), [](const tstring& a, const tstring& b) {
        return _tcsicmp(a.c_str(), b.c_str()) < 0;
    });
    return keys;
}

bool IniSections::addSection(const tstring& name, const std::vector<tstring>& keys) {
    if (m_table.count(name))
        return false;
    IniSection section;
    for (const tstring& key : keys) {
        IniPair pair;
        pair.key = key;
        section.pairs.push_back(pair);
    }
    m_table[name] = section;
    return true;
}

bool IniSections::removeSection(const tstring& name) {
    auto found = m_table.find(name);
    if (found == m_table.end())
        return false;
    if (found->second.loaded)
        m_removed.push_back(name);
    m_table.erase(found);
    return true;
}

bool IniSections::setValue(const tstring& section, const tstring& key, const tstring& value) {
    auto found = m_table.find(section);
    if (found == m_table.end())
        return false;
    for (IniPair& pair : found->second.pairs)
        if (sameText(pair.key, key)) {
            pair.value = value;
            return true;
        }
    IniPair pair;
    pair.key = key;
    pair.value = value;
    found->second.pairs.push_back(pair);
    return true;
}

bool IniSections::removeKey(const tstring& section, const tstring& key) {
    auto found = m_table.find(section);
    if (found == m_table.end())
        return false;
    std::vector<IniPair>& pairs = found->second.pairs;
    for (auto pair = pairs.begin(); pair != pairs.end(); ++pair)
        if (sameText(pair->key, key)) {
            pairs.erase(pair);
            return true;
        }
    return false;
}

std::string IniSections::rewritten() const {
    IniEdits edits;
    for (const tstring& name : m_removed)
        if (const IniSection* kept = find(name); !kept || !kept->loaded)
            for (size_t line : m_text.groupLines(name))
                edits.remove.insert(line);
    for (const auto& [name, section] : m_table) {
        if (!section.loaded) {
            if (section.pairs.empty())
                continue;
            edits.append.push_back(_T("[") + name + _T("]"));
            for (const IniPair& pair : section.pairs)
                edits.append.push_back(lineOf(pair));
            continue;
        }
        std::set<size_t> kept;
        for (const IniPair& pair : section.pairs) {
            if (pair.line < 0) {
                edits.insertAfter[section.lines.back()].push_back(lineOf(pair));
                continue;
            }
            kept.insert(static_cast<size_t>(pair.line));
            if (pair.value != pair.loadedValue)
                edits.replace[static_cast<size_t>(pair.line)] = lineOf(pair);
        }
        for (size_t line : section.lines)
            if (!kept.count(line))
                edits.remove.insert(line);
    }
    return m_text.edited(edits);
}

} // namespace ovmfc
