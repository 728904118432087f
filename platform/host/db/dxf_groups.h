/* dxf_groups.h - the group pairs of a DXF file, one at a time, read in pieces from the
 * file (or from a text in memory): each value is a view valid until the next group is
 * read. Comments (group 999) are passed over, a carriage return before a line's end is not
 * part of the line, and binary DXF is first turned into the same text. */
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ovdb {

/* One group: its code, its value (without the line's end) and the line of the value. */
struct DxfGroup {
    int code = 0;
    std::string_view value;
    size_t line = 0;
};

/* The value without the blanks around it. */
std::string_view trimmedGroup(std::string_view value);

/* True when the value of a 102 group opens an application group in braces ("{NAME"): a 102
 * of any other value (its closing "}" too) opens none and is a group of its own. */
bool opensBraces(std::string_view value);

/* Numbers of DXF values (blanks around them allowed); false for anything else. */
bool dxfInteger(std::string_view text, long long& value);
bool dxfReal(std::string_view text, double& value);

/* The size of the sentinel that starts binary DXF. */
const size_t kBinaryDxfSentinelSize = 22;
/* True when the bytes start with the sentinel of binary DXF. */
bool isBinaryDxf(const std::vector<unsigned char>& bytes);
/* The text DXF of a binary DXF file (group codes of two bytes, little-endian values);
 * false with a message (naming the byte offset) when the data ends inside a group. */
bool binaryDxfText(const std::vector<unsigned char>& bytes, std::string& text,
                   std::string& message);

class DxfGroups {
public:
    /* Groups of a text in memory (which must outlive this). */
    explicit DxfGroups(std::string_view text) : m_text(text) {}
    /* Groups of an open file, read from where it stands (the file stays the caller's). */
    explicit DxfGroups(std::FILE* file) : m_file(file) {}
    DxfGroups(const DxfGroups&) = delete;
    DxfGroups& operator=(const DxfGroups&) = delete;
    enum Result { kGroup, kEnd, kBadCode, kNoValue };
    /* The next group into group (comments passed over): kGroup, kEnd when the text has no
     * more lines, kBadCode when a code line holds no group code, kNoValue when the text
     * ends after a code. line() is then the line of the fault. */
    Result next(DxfGroup& group);
    size_t line() const { return m_line; }
    /* True when reading the file failed. */
    bool failed() const { return m_file != nullptr && std::ferror(m_file) != 0; }

private:
    /* The next line without its end, or false at the end of the text. */
    bool nextLine(std::string_view& line);
    /* Takes a code line of the usual form (spaces, at most four digits of a code, the line's
     * end) into code when the text at hand holds it whole; false, taking nothing, for any
     * other (which nextLine and the full reading of a code then take). */
    bool quickCode(int& code);
    /* Reads more of the file, keeping what was not taken yet; false at its end. */
    bool refill();

    std::FILE* m_file = nullptr;
    std::string m_buffer;    // the piece of the file at hand
    std::string_view m_text; // what is read: the text, or the buffer
    size_t m_at = 0;
    size_t m_line = 0;
};

} // namespace ovdb
