/* acis_binary.h - a solid's body data from its text form (SAT) to its binary form (SAB).
 *
 * DXF files before release 2013 give the body of a 3D solid, region or body as the text form
 * of the ACIS save format; files from release 2013 on give it in the binary form, which holds
 * the same records as tagged values. The records are converted one by one by the layout of
 * their type (which field is a pointer, an integer, a real, a position, a direction, a flag
 * word or a string); a type whose layout is not known here is not converted, so nothing is
 * guessed. The binary form written is that of version 21800, which readers of release 2013
 * and later read: an asmheader record first, the two integers that form adds to each vertex
 * and coedge, a transform as one literal string, and the end marker of that form. */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ovdb {

/* The binary form of a body given in the text form (the header, the records, the end marker;
 * lines end with '\n'). True with binary filled; false, binary empty, with why (a short
 * reason in English naming what was refused) when the text is no body of a version from 700
 * to 21800 made only of records whose layout is known (body, lump, shell, face, loop, coedge,
 * edge, vertex, point, plane-surface, straight-curve, transform, asmheader), when a record
 * breaks its layout or names a record that is not there, or when the text has history data
 * after the body. Any text may be given: its size bounds the work, and nothing is read past
 * it. */
bool acisBinaryOfText(std::string_view text, std::vector<unsigned char>& binary, std::string& why);

} // namespace ovdb
