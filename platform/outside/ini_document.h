/* ini_document.h - one ini file in memory: groups of "key = value" lines, kept with every
 * other line as it was read so that writing it back changes only what was changed. */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ov::outside {

class IniDocument {
public:
    /* Reads a native file (UTF-8, Latin-1 for bytes that are not). A missing file gives an
     * empty document and true; false when it exists but cannot be read. */
    bool load(const std::string& nativePath);
    /* Writes the document to a native file through a temporary file in the same folder
     * and a rename, so readers see the old or the new file, never a part. */
    bool save(const std::string& nativePath) const;

    std::vector<std::wstring> groupNames() const;
    bool hasGroup(const std::wstring& group) const;
    /* The items of a group in file order (empty for a missing group). */
    std::vector<std::pair<std::wstring, std::wstring>> items(const std::wstring& group) const;
    /* False when the group or key is missing. The first of repeated keys counts. */
    bool value(const std::wstring& group, const std::wstring& key, std::wstring* value) const;

    /* Adds an empty group at the end; false when it exists. */
    bool addGroup(const std::wstring& group);
    /* Removes a group and its lines; false when it does not exist. */
    bool removeGroup(const std::wstring& group);
    /* Sets the first item of the key, or appends one (adding the group at the end). */
    void setValue(const std::wstring& group, const std::wstring& key, const std::wstring& value);
    /* Removes the items of a group, keeping its comments; false when it does not exist. */
    bool clearGroup(const std::wstring& group);

private:
    struct Line {
        std::wstring text; /* the line as read or as made */
        bool item = false;
        std::wstring key, value;
    };
    struct Group {
        std::wstring name; /* empty for the lines before the first group */
        bool header = false;
        std::vector<Line> lines;
    };
    Group* find(const std::wstring& group);
    const Group* find(const std::wstring& group) const;

    std::vector<Group> groups;
};

} // namespace ov::outside
