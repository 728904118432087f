/* dcl_syntax.h - the dialog language as text: the definitions a file holds, and the parser
 * that reads them.
 *
 * A file is a list of definitions "name : base { body }". A body holds, in any order,
 * attributes "name = value;", tiles ": base { body }" and references to defined or
 * predefined tiles "name;". Values are strings in double quotes (escapes \" \\ \n \t),
 * numbers, or words (true, false, centered ...). Comments run from "//" to the end of the
 * line, or are C block comments. Which names are known is settled later, when tiles are
 * built. */
#pragma once

#include <string>
#include <vector>

#include "os_text.h"

namespace ov::dcl {

using ov::os::tstring;

struct AttributeValue {
    enum Kind { string, number, word };
    Kind kind = string;
    tstring text; /* strings without quotes and with escapes resolved */
};

struct Attribute {
    tstring name;
    AttributeValue value;
    int line = 0;
};

/* One tile as written: derived from base (":" base { ... }) or a reference (base;). */
struct TileSyntax {
    tstring base;
    std::vector<Attribute> attributes;
    std::vector<TileSyntax> children;
    int line = 0;
};

struct Definition {
    tstring name;
    TileSyntax tile;
};

/* Parses the text of a file. On success fills definitions (in file order) and answers
 * true; on the first error answers false with error "<fileName>, line <n>: <what>". */
bool parseDcl(const tstring& text, const tstring& fileName, std::vector<Definition>* definitions,
              tstring* error);

/* A number as decimal text. */
tstring decimal(long n);

/* "<fileName>, line <n>: <what>", the form of every error of a file. */
tstring errorAt(const tstring& fileName, int line, const tstring& what);

} // namespace ov::dcl
