/* lexer.h - splits script text into the tokens of the BASIC language: names, numbers,
 * quoted texts, operators and statement ends, each with its line and column. */
#pragma once

#include <string>
#include <vector>

#include "basic_error.h"

namespace ov::basic {

enum class TokenKind { Name, Number, Text, Operator, EndOfStatement, EndOfText };

struct Token {
    TokenKind kind = TokenKind::EndOfText;
    std::wstring text;  /* name as written (without its type suffix), operator, text value;
                           ":" or "\n" for an end of statement */
    std::wstring key;   /* upper-case name, for comparisons */
    wchar_t suffix = 0; /* type suffix of a name: $ % ! # */
    double number = 0;
    bool whole = false; /* number written without point or exponent */
    int line = 1;
    int column = 1;
};

/* The tokens of a text. Comments (' and Rem) and line continuations (" _") are dropped.
 * Throws CompileError for an unterminated text or a character the language does not use. */
std::vector<Token> tokenize(const std::wstring& text);

} // namespace ov::basic
