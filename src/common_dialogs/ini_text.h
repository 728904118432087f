/* ini_text.h - an ini file as its lines, for the ini-file editor: the groups and key lines
 * as the system's profile calls read them (headings and keys without regard to case, ';'
 * comments and empty lines left out, a group that appears twice read as one), and a
 * rewrite that changes only the lines that were edited and keeps every other line. */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "os_text.h"

namespace ovmfc {

using ov::os::tstring;

/* One key line of a group: key (white space and control characters removed), value (control
 * characters removed, blanks kept) and the line it is on. */
struct IniEntry {
    tstring key;
    tstring value;
    size_t line = 0;
};

/* A group: its name as its first heading spells it, and its key lines. */
struct IniGroup {
    tstring name;
    std::vector<IniEntry> entries;
};

/* What a rewrite does to the file's lines. */
struct IniEdits {
    std::map<size_t, tstring> replace;                  /* a line's new text */
    std::set<size_t> remove;                            /* lines to leave out */
    std::map<size_t, std::vector<tstring>> insertAfter; /* new lines after a line */
    std::vector<tstring> append;                        /* new lines at the end */
};

class IniText {
public:
    /* Reads the file (a Windows path) whole; false when it cannot be read. */
    bool read(const tstring& file);
    /* The groups in file order, each name once (compared without regard to case), each with
     * the key lines of every group of its name in file order; in one pass over the lines. */
    std::vector<IniGroup> groups() const;
    /* The heading lines of every group named name and all lines under them. */
    std::vector<size_t> groupLines(const tstring& name) const;
    /* The file's text with the edits made; every other line as it was, line ends too. */
    std::string edited(const IniEdits& edits) const;

private:
    std::vector<tstring> m_lines;
    bool m_crlf = false;
    bool m_finalBreak = true; /* the last line ends with a line break */
};

/* Removes white space and control characters (the key of a line, a group name). */
tstring withoutBlanks(const tstring& text);
/* Removes control characters. */
tstring withoutControls(const tstring& text);

} // namespace ovmfc
