/* kernel_text.h - the kernel's own text form of a shape, as the drawing file keeps it: its
 * numbers written exactly, and its sizes checked against the text before the kernel's reader,
 * which trusts them, sees it. Only the library's .cpp files include it. */
#pragma once

#include <string>

namespace kernel_text {

/* The text behind a header line that guards it: "OVBREP <its length in bytes> <its 64-bit
 * FNV-1a hash, 16 hex digits>". Cannot fail. */
std::string framed(const std::string& text);
/* The text behind a header that matches it (framed's); false for anything else (cut, padded
 * or edited), text then unspecified. */
bool unframed(const std::string& framedText, std::string& text);

/* The kernel's text written with the stream's numbers in hexadecimal form (std::hexfloat),
 * each number given back in the shortest decimal form that reads back to the same double; the
 * rest as it is. The kernel's writer gives parts of its text (placements, points, parameter
 * ranges, tolerances) at 15 significant digits, which loses the last bits of a double: in
 * hexadecimal form every number is exact. Cannot fail. */
std::string exactDecimal(const std::string& hexText);

/* True when the kernel's text (after its header line) keeps within what its reader can take at
 * the cost of the text's size: no word longer than any the kernel writes (its reader copies
 * words into fixed buffers); placements that name only plain placements written before them
 * (a placement made of others is raised to its power by recursion); curves and surfaces nested
 * at most a few deep; every count of poles, knots and degree within what the rest of the text
 * can hold (the reader allocates them before it reads them); no meshes, which the host never
 * writes. False, before anything is allocated for it, for anything else. */
bool withinBounds(const std::string& text);

} // namespace kernel_text
