/* ed_linfile.h - private: linetype definitions read from a linetype (.lin) file. */
#pragma once

#include <string>
#include <vector>

#include "ed_host.h"

namespace hosted {

struct LinetypeDefinition {
    tstring name;        // as the file spells it
    tstring description; // the text after the name's comma
    double patternLength = 0.0;
    std::vector<double> dashes; // a dash above 0, a gap below, a dot 0
};

/* The definitions of a linetype file's text (UTF-8, or bytes in release 16). A definition
 * is a header line "*NAME[,description]" followed by its pattern line "A,dash,dash,...";
 * lines beginning ";;" are comments. A definition with a name that is no valid symbol name,
 * no pattern line, an alignment other than A, more than kMaxDashes dashes, or a dash that is
 * not a finite number within kMaxDash, is passed over; bracketed text and shape elements of
 * a complex linetype count for nothing in the pattern length and are left out of the dashes. Lines
 * longer than kMaxLine characters end the reading (what was read before stays). */
const size_t kMaxDashes = 12;
const double kMaxDash = 1e6;
const size_t kMaxLine = 1024;
std::vector<LinetypeDefinition> readLinetypeFile(const std::string& text);

} // namespace hosted
