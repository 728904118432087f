/* str_token.h - the tokenizer behind the token readers, delimited-string splitting and
 * version comparison of the tools library (private to the library).
 *
 * Tokens are maximal runs of characters not in a delimiter set, so runs of delimiters
 * count as one and give no empty tokens. Unlike the C runtime's tokenizer it keeps no hidden
 * state and leaves the text untouched. */
#pragma once

#include <stddef.h>

#include "tchar.h"

/* Finds the next token of s at or after *pos. Returns false when there is none; otherwise
 * sets *start and *length to the token and *pos just after it. */
static inline bool ovNextToken(const TCHAR* s, const TCHAR* delimiters, size_t* pos, size_t* start,
                               size_t* length) {
    size_t i = *pos + _tcsspn(s + *pos, delimiters);
    if (!s[i])
        return false;
    *start = i;
    *length = _tcscspn(s + i, delimiters);
    *pos = i + *length;
    return true;
}
