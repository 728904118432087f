/* ini_sections.cpp - the sections of an ini file as the editor edits them (ini_sections.h). */
#include "ini_sections.h"

#include <ctype.h>
#include <errno.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>

#include "os_path.h"
#include "os_wholefile.h"
#include "tchar.h"

namespace ovmfc {

// Compares with _tcsicmp, so "Path" and "PATH" count as the same key; setValue, removeKey and
// applyEditsTo all match keys through it.
bool sameText(const tstring& a, const tstring& b) {
    return _tcsicmp(a.c_str(), b.c_str()) == 0;
}

namespace {

// Strips spaces and tabs from both ends and upper-cases the rest. A key of only blanks gives an
// empty text, because start is then npos and end is never used. " path " and "Path" both give
// "PATH".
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

// The key keeps the spelling it was read or set with. A line read as "k = v" and then changed is
// written as "k=" followed by the new value.
tstring lineOf(const IniPair& pair) {
    return pair.key + _T("=") + pair.value;
}

} // namespace

bool IniSections::load(const tstring& file) {
    // A failed read returns before anything is cleared, so the table from an earlier load stays as
    // it was.
    if (!m_text.read(file))
        return false;
    m_file = file;
    m_table.clear();
    m_removed.clear();
    // groups() already merges headings that differ only in case, so each name appears once here.
    const std::vector<IniGroup> groups = m_text.groups();
    // A group is found under its name without blanks: the group of that very name.
    std::map<tstring, const IniGroup*, bool (*)(const tstring&, const tstring&)> byName(
        [](const tstring& a, const tstring& b) { return _tcsicmp(a.c_str(), b.c_str()) < 0; });
    // byName holds pointers into groups, which stays unchanged for the rest of load.
    for (const IniGroup& group : groups)
        byName.emplace(group.name, &group);
    // The section name is the heading without blanks, looked up among the headings as they are
    // spelled. "[My Group]" becomes a section only when the file also has a group named "MyGroup"
    // in any case, and it then takes that group's lines. Groups without key lines, and names
    // already in the table, are skipped. So every loaded section has at least one pair, and its
    // lines list is never empty.
    for (const IniGroup& heading : groups) {
        tstring name = withoutBlanks(heading.name);
        auto named = byName.find(name);
        if (name.empty() || named == byName.end() || named->second->entries.empty() ||
            m_table.count(name))
            continue;
        const std::vector<IniEntry>& entries = named->second->entries;
        IniSection section;
        section.loaded = true;
        for (const IniEntry& entry : entries) {
            IniPair pair;
            pair.key = entry.key;
            // loadedValue lets rewritten and applyEditsTo leave an unchanged line alone; a value
            // set back to what was read counts as unchanged.
            pair.value = pair.loadedValue = entry.value;
            pair.line = static_cast<long>(entry.line);
            section.pairs.push_back(pair);
            section.lines.push_back(entry.line);
        }
        m_table[name] = section;
    }
    // This copy of the table as read is what applyEditsTo compares against to find the read keys
    // that were removed since.
    m_loaded = m_table;
    return true;
}

const IniSection* IniSections::find(const tstring& name) const {
    auto found = m_table.find(name);
    return found == m_table.end() ? nullptr : &found->second;
}

std::vector<tstring> IniSections::keywords() const {
    // The set compares exactly, but after upper-casing and trimming, keys that differ only in case
    // or outer blanks fall together.
    std::set<tstring> distinct;
    for (const auto& [name, section] : m_table)
        for (const IniPair& pair : section.pairs)
            distinct.insert(upperTrimmed(pair.key));
    std::vector<tstring> keys(distinct.begin(), distinct.end());
    std::sort(keys.begin(), keys.end(), [](const tstring& a, const tstring& b) {
        return _tcsicmp(a.c_str(), b.c_str()) < 0;
    });
    return keys;
}

bool IniSections::addSection(const tstring& name, const std::vector<tstring>& keys) {
    if (m_table.count(name))
        return false;
    // Keys are taken as given; each pair gets an empty value and line -1, and the section is not
    // marked loaded, so rewritten appends it at the end of the file.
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
    // Only sections that came from the file are remembered; a user-added section that is removed
    // again leaves no trace.
    if (found->second.loaded)
        m_removed.push_back(name);
    m_table.erase(found);
    return true;
}

bool IniSections::setValue(const tstring& section, const tstring& key, const tstring& value) {
    auto found = m_table.find(section);
    if (found == m_table.end())
        return false;
    // The first pair whose key matches without regard to case takes the value. Its line and
    // loadedValue are kept, so a read pair becomes a replaced line rather than a new one.
    for (IniPair& pair : found->second.pairs)
        if (sameText(pair.key, key)) {
            pair.value = value;
            return true;
        }
    // A pair added here has line -1 and is written after its section's last read line.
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
    // Only the first matching pair is removed. A read pair's line then drops out in rewritten,
    // because no pair claims it any more.
    for (auto pair = pairs.begin(); pair != pairs.end(); ++pair)
        if (sameText(pair->key, key)) {
            pairs.erase(pair);
            return true;
        }
    return false;
}

std::string IniSections::rewritten() const {
    IniEdits edits;
    // The lines of each removed group go, including its heading and any comments and blank lines
    // under it, unless a loaded section of that name is in the table again.
    for (const tstring& name : m_removed)
        if (const IniSection* kept = find(name); !kept || !kept->loaded)
            for (size_t line : m_text.groupLines(name))
                edits.remove.insert(line);
    for (const auto& [name, section] : m_table) {
        // A user-added section is written at the end, as its heading and one line per pair, or not
        // at all when it has no pairs.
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
            // New pairs go after the section's last read line, in the order they were added; load
            // guarantees that lines is not empty for a loaded section.
            if (pair.line < 0) {
                edits.insertAfter[section.lines.back()].push_back(lineOf(pair));
                continue;
            }
            kept.insert(static_cast<size_t>(pair.line));
            if (pair.value != pair.loadedValue)
                edits.replace[static_cast<size_t>(pair.line)] = lineOf(pair);
        }
        // A read line that no pair claims any more belongs to a removed key and is dropped.
        for (size_t line : section.lines)
            if (!kept.count(line))
                edits.remove.insert(line);
    }
    return m_text.edited(edits);
}

void IniSections::applyEditsTo(IniSections& other) const {
    // Removals are replayed first, so a section of the same name that is added back later in this
    // method is created afresh in other.
    for (const tstring& name : m_removed)
        if (const IniSection* kept = find(name); !kept || !kept->loaded)
            other.removeSection(name);
    for (const auto& [name, section] : m_table) {
        // Keys that were read but are gone here are removed from other; keys that other gained
        // elsewhere are not touched.
        auto loaded = m_loaded.find(name);
        if (section.loaded && loaded != m_loaded.end())
            for (const IniPair& was : loaded->second.pairs) {
                bool kept = false;
                for (const IniPair& pair : section.pairs)
                    kept = kept || sameText(pair.key, was.key);
                if (!kept)
                    other.removeKey(name, was.key);
            }
        for (const IniPair& pair : section.pairs) {
            // Unchanged read pairs are skipped, so a value that another writer changed in other is
            // not overwritten. New pairs, changed values and every pair of a user-added section
            // are set, and the section is created in other when it lacks it.
            if (section.loaded && pair.line >= 0 && pair.value == pair.loadedValue)
                continue;
            if (!other.find(name))
                other.addSection(name, {});
            other.setValue(name, pair.key, pair.value);
        }
    }
}

bool IniSections::save() const {
    // The lock is held over reading, editing and replacing, so no other writer that takes the same
    // lock can change the file in between.
    const std::string native = ov::os::nativePath(m_file);
    const int lock = ov::os::lockWritersOf(native);
    if (lock < 0)
        return false;
    // The edits are replayed on a fresh read rather than written from this object's own text, so
    // changes made on disk since load survive.
    IniSections now;
    bool saved = now.load(m_file);
    if (saved) {
        applyEditsTo(now);
        const std::string text = now.rewritten();
        saved = ov::os::replaceWholeFile(native, text.data(), text.size());
    }
    // close may change errno, so the failure reason from the read or write is saved and restored
    // for the caller.
    const int error = errno;
    close(lock);
    errno = error;
    return saved;
}

} // namespace ovmfc
