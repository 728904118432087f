/* linfile.cpp - reading the linetype definitions of a linetype file. The file is outside
 * input: every field is checked, and a bad definition is passed over, never half taken. */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "db_proc.h"
#include "ed_linfile.h"
#include "os_text.h"

namespace hosted {

namespace {

tstring trimmed(const tstring& text) {
    size_t first = text.find_first_not_of(_T(" \t\r"));
    if (first == tstring::npos)
        return tstring();
    size_t last = text.find_last_not_of(_T(" \t\r"));
    return text.substr(first, last - first + 1);
}

// The pattern line's dashes and their length summed up; false for a malformed line.
bool readPattern(const tstring& line, double& length, std::vector<double>& dashes) {
    if (line.size() < 2 || (line[0] != _T('A') && line[0] != _T('a')) || line[1] != _T(','))
        return false;
    length = 0.0;
    dashes.clear();
    size_t at = 2;
    while (at <= line.size()) {
        at = std::min(line.find_first_not_of(_T(" \t"), at), line.size());
        size_t comma;
        if (at < line.size() && line[at] == _T('[')) { // a text or shape element
            size_t close = line.find(_T(']'), at);
            if (close == tstring::npos)
                return false;
            comma = std::min(line.find(_T(','), close), line.size());
            if (!trimmed(line.substr(close + 1, comma - close - 1)).empty())
                return false;
        } else {
            comma = std::min(line.find(_T(','), at), line.size());
            tstring item = trimmed(line.substr(at, comma - at));
            TCHAR* end = nullptr;
            double dash = _tcstod(item.c_str(), &end);
            if (item.empty() || *end != 0 || !std::isfinite(dash) || std::fabs(dash) > kMaxDash ||
                dashes.size() >= kMaxDashes)
                return false;
            dashes.push_back(dash);
            length += std::fabs(dash);
        }
        at = comma + 1;
    }
    return !dashes.empty();
}

} // namespace

std::vector<LinetypeDefinition> readLinetypeFile(const std::string& text) {
    std::vector<LinetypeDefinition> definitions;
    std::istringstream in(text);
    std::string raw;
    bool pending = false; // a header waits for its pattern line
    LinetypeDefinition definition;
    while (std::getline(in, raw)) {
        if (raw.size() > kMaxLine)
            break;
        tstring line = trimmed(ov::os::fromDisk(raw));
        if (line.empty() || line.compare(0, 2, _T(";;")) == 0)
            continue;
        if (line[0] == _T('*')) {
            size_t comma = line.find(_T(','));
            definition = LinetypeDefinition();
            definition.name =
                trimmed(line.substr(1, comma == tstring::npos ? tstring::npos : comma - 1));
            if (comma != tstring::npos)
                definition.description = trimmed(line.substr(comma + 1));
            pending = acdbSNValid(definition.name.c_str(), 1) == RTNORM;
            continue;
        }
        if (pending && readPattern(line, definition.patternLength, definition.dashes))
            definitions.push_back(definition);
        pending = false;
    }
    return definitions;
}

} // namespace hosted
