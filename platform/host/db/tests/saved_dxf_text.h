/* saved_dxf_text.h - the text of a DXF file a save wrote, for comparing two saves of one
 * drawing: without the header variables that change with each save. */
#pragma once

#include <algorithm>
#include <string>

/* The DXF text without the groups of $TDUPDATE, $TDUUPDATE and $VERSIONGUID (the dates and
 * identifier of the save; who saved it and the version stay): each is its name and one group.
 * Everything else stays byte for byte, so two saves of one drawing give the same text and a
 * file cut short does not. */
inline std::string withoutSaveIdentity(const std::string& text) {
    // The line starting at from (without its end), and where the next one starts.
    const auto lineAt = [&text](size_t from, size_t& next) {
        const size_t end = std::min(text.find('\n', from), text.size());
        next = std::min(end + 1, text.size());
        const size_t first = text.find_first_not_of(" \r", from);
        const size_t last = text.find_last_not_of(" \r\n", end == 0 ? 0 : end - 1);
        return first >= end || last == std::string::npos || last < first
                   ? std::string()
                   : text.substr(first, last + 1 - first);
    };
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        size_t name = 0, next = 0;
        const std::string code = lineAt(at, name);
        const std::string variable = lineAt(name, next);
        if (code == "9" &&
            (variable == "$TDUPDATE" || variable == "$TDUUPDATE" || variable == "$VERSIONGUID")) {
            size_t value = 0;
            lineAt(next, value);
            lineAt(value, at); // past the name and its one group
            continue;
        }
        kept.append(text, at, next - at); // the group as it stands
        at = next;
    }
    return kept;
}
