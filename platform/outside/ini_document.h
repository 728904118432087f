/* ini_document.h - one ini file in memory: groups of "key = value" lines, kept with every
 * other line as it was read so that writing it back changes only what was changed: the lines
 * not changed keep their bytes (their line ends, text that is not UTF-8), a byte order mark
 * at the start is read past and kept, and new lines end as the file's first line does. */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "os_wholefile.h"

namespace ov::outside {

class IniDocument {
public:
    /* Reads a native file (UTF-8, Latin-1 for bytes that are not). A missing file gives an
     * empty document and true; false when it exists but cannot be read. */
    bool load(const std::string& nativePath);
    /* Writes the document to the native file it was read from through a temporary file in
     * the same folder and a rename, so readers see the old or the new file, never a part;
     * only while the file is still the one read (a save of another program meanwhile is
     * kept: false with ESTALE). False with errno set when it cannot be written. */
    bool save(const std::string& nativePath);
    /* True when the file at nativePath is still the one read or written last. */
    bool current(const std::string& nativePath) const;

    std::vector<std::wstring> groupNames() const;
    bool hasGroup(const std::wstring& group) const;
    /* The items of a group in file order (empty for a missing group). */
    std::vector<std::pair<std::wstring, std::wstring>> items(const std::wstring& group) const;
    /* False when the group or key is missing. The first of repeated keys counts. */
    bool value(const std::wstring& group, const std::wstring& key, std::wstring* value) const;

    /* Adds an empty group at the end; false when it exists or its name cannot be kept. */
    bool addGroup(const std::wstring& group);
    /* Removes a group and its lines; false when it does not exist. */
    bool removeGroup(const std::wstring& group);
    /* Sets the first item of the key, or appends one (adding the group at the end). False,
     * nothing changed, for a name or value that would not read back as given: a value with a
     * line break, a key with '=', a line break, blanks at an end or a first character that
     * starts a group or a comment, a group name with ']', a line break or blanks at an end. */
    bool setValue(const std::wstring& group, const std::wstring& key, const std::wstring& value);
    /* Removes the items of a group, keeping its comments; false when it does not exist. */
    bool clearGroup(const std::wstring& group);

private:
    struct Line {
        std::wstring text; /* the line as read or as made */
        std::string bytes; /* the line's bytes in the file, without its line end */
        std::string end;   /* its line end: "\n", "\r\n", or "" for a last line without one */
        bool item = false;
        std::wstring key, value;
    };
    /* A line made by a change, written in UTF-8 with the file's line end. */
    Line madeLine(const std::wstring& text) const;
    Line madeItem(const std::wstring& key, const std::wstring& value) const;
    struct Group {
        std::wstring name; /* empty for the lines before the first group */
        bool header = false;
        std::vector<Line> lines;
    };
    Group* find(const std::wstring& group);
    const Group* find(const std::wstring& group) const;

    std::vector<Group> groups;
    std::string byteOrderMark;     /* as read, written back before the first line */
    std::string lineEnd = "\n";    /* the first line's end, for lines made */
    ov::os::FileIdentity identity; /* the file as read or written last */
};

} // namespace ov::outside
