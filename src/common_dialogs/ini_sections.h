/* ini_sections.h - the sections of one ini file as the ini-file editor edits them: a table
 * from section name (exact) to its key/value pairs in file order, the edits a user makes,
 * and the rewrite that changes only the lines of the edited pairs and sections. */
#pragma once

#include "ini_text.h"

namespace ovmfc {

/* One pair of a section; line is the file line it came from (-1 for a new pair). */
struct IniPair {
    tstring key;
    tstring value;
    long line = -1;
    tstring loadedValue; /* the value as read, to leave an unchanged line alone */
};

struct IniSection {
    std::vector<IniPair> pairs;
    bool loaded = false;       /* read from the file (else added by the user) */
    std::vector<size_t> lines; /* the file lines of its pairs when read */
};

class IniSections {
public:
    /* Reads the file (Windows path): every group with at least one key line becomes a
     * section under its name without blanks (groups whose names hold blanks are found under
     * no such name and are left out, as the profile calls leave them out). False when the
     * file cannot be read. */
    bool load(const tstring& file);
    const tstring& file() const { return m_file; }

    const std::map<tstring, IniSection>& table() const { return m_table; }
    const IniSection* find(const tstring& name) const;
    /* The keys of every section, trimmed and upper-cased, each once (exact comparison), in
     * the order of the sorted keyword list. */
    std::vector<tstring> keywords() const;

    /* A new section with one empty-valued pair per keyword; false when the name is taken. */
    bool addSection(const tstring& name, const std::vector<tstring>& keys);
    /* Removes a section; false when there is none. */
    bool removeSection(const tstring& name);
    /* Sets the value of key (case-insensitive) in section, keeping its place and its
     * spelling; a key the section lacks is appended. False without such a section. */
    bool setValue(const tstring& section, const tstring& key, const tstring& value);
    /* Removes the pair of key (case-insensitive); false when there is none. */
    bool removeKey(const tstring& section, const tstring& key);

    /* The file's text with the edits made: changed values on their own lines, removed pairs
     * and sections left out, new pairs after their section's last line, new sections at the
     * end (a section without pairs is not written); every other line as it was. */
    std::string rewritten() const;
    /* Makes the edits made here since load on other (the same file read again, as it is
     * now): values set and pairs added, pairs and sections removed, sections added. What
     * other holds besides, another page's or process's changes, stays. */
    void applyEditsTo(IniSections& other) const;
    /* Saves the edits: under the ini writers' lock of the file's folder, reads the file as it
     * is on disk, makes only the edits on it (applyEditsTo) and replaces it whole. False when
     * it cannot be read or written (errno set); the file is then as it was. */
    bool save() const;

private:
    tstring m_file;
    IniText m_text;
    std::map<tstring, IniSection> m_table;
    std::map<tstring, IniSection> m_loaded; /* the table as read */
    std::vector<tstring> m_removed;         /* read sections the user removed */
};

/* Case-insensitive equality of two texts. */
bool sameText(const tstring& a, const tstring& b);

} // namespace ovmfc
