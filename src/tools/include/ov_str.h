/* ov_str.h - text operations shared by every module: trimming, padding and justifying in
 * place, case-blind comparison, bounded copies, words and tokens, keyword replacement,
 * wildcard matching, yes/no words, version comparison, base-36 numbers and the conversion
 * between degrees and radians.
 *
 * Texts are TCHAR (8-bit in release 16, wide otherwise) and every operation works on code
 * units. White space is the code units 9 to 13 and 32; case mapping folds A-Z and a-z only.
 * Both are done by hand, so results do not depend on the process locale, and code units
 * above 255 are neither white space nor cased.
 *
 * Functions that write into a caller's buffer without a size (pad, justify, cpy, cat,
 * toUpper, word readers, base-36 increment) trust the caller to give room for the result
 * and its terminator. Functions that answer a static buffer of the library overwrite it on
 * their next call; those buffers are not shared between functions. */
#pragma once

#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- editing in place ---- */

/* Remove leading (rlb), trailing (rtb) or both (delBlks) white space. NULL is ignored. */
OV_TLS_API void ov_Str_rlb(TCHAR* s);
OV_TLS_API void ov_Str_rtb(TCHAR* s);
OV_TLS_API void ov_Str_delBlks(TCHAR* s);

/* Appends blanks until s has width characters; a longer s is left as it is. */
OV_TLS_API void ov_Str_pad(TCHAR* s, int width);
/* Left-justifies s in width characters: pads with blanks and ends the text at width, so a
 * longer text keeps its first width characters. A negative width counts as 0. */
OV_TLS_API void ov_Str_lj(TCHAR* s, int width);
/* Right-justifies s in width characters: a shorter s moves right behind blanks; a longer s
 * keeps its first width characters. A negative width counts as 0. */
OV_TLS_API void ov_Str_rj(TCHAR* s, int width);
/* Centres s in width characters: floor((width - length) / 2) blanks in front, the rest
 * behind; a longer s keeps its first width characters. A negative width counts as 0. */
OV_TLS_API void ov_Str_cj(TCHAR* s, int width);

/* Removes every c from s; returns s (NULL for NULL). */
OV_TLS_API TCHAR* ov_Str_stripChar(TCHAR* s, TCHAR c);
/* Removes every blank (the character 32) from s. NULL is ignored. */
OV_TLS_API void ov_Str_strip(TCHAR* s);
/* Removes every character of s that occurs in set; with leadingOnly non-zero only those in
 * front of the first character not in set. Returns s, unchanged when s or set is NULL. */
OV_TLS_API TCHAR* ov_Str_stripChars(TCHAR* s, const TCHAR* set, int leadingOnly);

/* Writes src upper-cased (lower-cased) into dst, terminator included; dst may be src.
 * Nothing happens when either is NULL. */
OV_TLS_API void ov_Str_toUpper(TCHAR* dst, const TCHAR* src);
OV_TLS_API void ov_Str_toLower(TCHAR* dst, const TCHAR* src);

/* ---- copying ---- */

/* Copies src and its terminator into dst and returns dst; a NULL src empties dst and
 * answers NULL. NULL when dst is NULL. */
OV_TLS_API TCHAR* ov_Str_cpy(TCHAR* dst, const TCHAR* src);
/* Copies at most n characters of src and always terminates dst, which needs n + 1 places
 * (a negative n counts as 0). 1 when exactly n characters were copied (src may have been
 * cut), otherwise 0; a NULL src gives an empty dst and 0. */
OV_TLS_API int ov_Str_ncpy(TCHAR* dst, const TCHAR* src, int n);
/* A copy of s from ov_Malloc, which the caller releases with ov_Free. NULL for a NULL s or
 * when memory runs out. Also exported as ov_Str_dupW. */
OV_TLS_API TCHAR* ov_Str_dup(const TCHAR* s);
OV_TLS_API TCHAR* ov_Str_dupW(const TCHAR* s);
/* Appends src to dst; returns dst, or NULL (nothing done) when either is NULL. */
OV_TLS_API TCHAR* ov_Str_cat(TCHAR* dst, const TCHAR* src);
/* Copies up to count characters of s from the 1-based position start (below 1 means 1)
 * into dst and terminates it; a start past the end or a NULL s gives an empty dst.
 * Returns dst. */
OV_TLS_API TCHAR* ov_Str_substr(TCHAR* dst, const TCHAR* s, int start, int count);

/* ---- comparing and finding ---- */

/* Compares a and b character by character after upper-casing; -1, 0 or 1. A text that is
 * a prefix of the other compares lower; NULL compares as the empty text. */
OV_TLS_API int ov_Str_cmpi(const TCHAR* a, const TCHAR* b);
/* ov_Str_cmpi over at most n characters; 0 when the first n agree (always for n < 1). */
OV_TLS_API int ov_Str_ncmpi(const TCHAR* a, const TCHAR* b, int n);
/* 0-based index of the first occurrence of part in s, without regard to case when
 * ignoreCase is non-zero; -1 when there is none or an argument is NULL. */
OV_TLS_API int ov_Str_index(const TCHAR* s, const TCHAR* part, int ignoreCase);
/* 1 when s is, without regard to case, "1", "TRUE", "YES" or "ON" (isAffirmative) or "0",
 * "FALSE", "NO" or "OFF" (isNegative); otherwise 0, also for NULL. */
OV_TLS_API int ov_Str_isAffirmative(const TCHAR* s);
OV_TLS_API int ov_Str_isNegative(const TCHAR* s);
/* 1 when pattern matches the whole of s: "*" matches any run of characters (also none),
 * "?" exactly one character, any other character itself. 0 otherwise and for NULL. The
 * -i form compares without regard to case. */
OV_TLS_API int ov_Str_matchWildcard(const TCHAR* s, const TCHAR* pattern);
OV_TLS_API int ov_Str_matchWildcardi(const TCHAR* s, const TCHAR* pattern);
/* Compares two dotted version texts: -1, 0 or 1 as a is lower, equal or higher. Both are
 * split at full stops (runs of them count as one) and compared part by part by numeric
 * value (a part is read as a decimal number from its first 63 characters); a part that one
 * side lacks counts as 0. NULL is lower than any text; two NULLs are equal. */
OV_TLS_API int ov_Str_compareVersion(const TCHAR* a, const TCHAR* b);

/* ---- words and tokens ---- */

/* Reads the next word of a blank-separated list. When *pos is within s: skips blanks from
 * *pos, copies the word up to the next blank or the end into word and sets *pos just after
 * the word. Otherwise (or for a NULL argument) word becomes empty and *pos is kept. word
 * needs room for the longest word of s. */
OV_TLS_API void ov_Str_nextSDLWord(TCHAR* word, const TCHAR* s, int* pos);
/* Reads the next item of a semicolon-separated list. When *pos is within s: skips one
 * semicolon at *pos, copies up to the next semicolon or the end into word and sets *pos to
 * that semicolon (or the end); adjacent semicolons give empty items. Otherwise word becomes
 * empty and *pos is kept. */
OV_TLS_API void ov_Str_nextCDLWord(TCHAR* word, const TCHAR* s, int* pos);
/* Token n (0-based) of s, where runs of the characters of delimiters separate tokens, in a
 * static buffer; posOut (when given) receives its index in s, or -1. NULL when s or
 * delimiters is NULL, s is longer than 512 characters, n is negative or there are not
 * enough tokens. */
OV_TLS_API TCHAR* ov_Str_getNthToken(const TCHAR* s, const TCHAR* delimiters, int n, int* posOut);
/* As ov_Str_getNthToken counting from the right: token 0 is the last one. The token reads
 * in its normal order; posOut receives its start index in s. Its own static buffer. */
OV_TLS_API TCHAR* ov_Str_getRightNthToken(const TCHAR* s, const TCHAR* delimiters, int n,
                                          int* posOut);
/* Breaks text into lines of at most width characters, at the last blank that fits or, in a
 * word longer than a line, inside the word; a line after a break loses one leading blank.
 * A new string list that the caller destroys (ov_StrList_destroy); NULL for a NULL text, a width
 * below 1 or when memory runs out (nothing is left over). */
OV_TLS_API ov_StrList* ov_Str_wrapText(const TCHAR* text, int width);
/* Looks back from position width - 1 for the nearest blank among the first width
 * characters of s; returns width minus its position (so width minus the result is the
 * length of the text before that blank), or 0 when there is none. */
OV_TLS_API int ov_Str_findClosestWordBoundary(const TCHAR* s, int width);

/* ---- keywords and replacement ---- */

/* The text between the first and second occurrence of keyword in s, cut to 256
 * characters, in a static buffer. NULL for a NULL or empty argument or when keyword
 * occurs fewer than twice. */
OV_TLS_API TCHAR* ov_Str_locateKeyword(const TCHAR* s, const TCHAR* keyword);
/* Replaces the first occurrence of delimiter + keyword + delimiter in s by replacement and
 * copies the result back into s with ov_Str_ncpy(s, result, maxLen) (s needs maxLen + 1
 * places; s is cut to maxLen characters also when the pattern does not occur). Returns s;
 * NULL, with s unchanged, when an argument is NULL or memory runs out. */
OV_TLS_API TCHAR* ov_Str_replaceKeyword(TCHAR* s, const TCHAR* keyword, const TCHAR* delimiter,
                                        const TCHAR* replacement, int maxLen);
/* The same without touching s: a new text from ov_Malloc (a copy of s when the pattern
 * does not occur) that the caller releases with ov_Free. NULL when an argument is NULL or
 * memory runs out. */
OV_TLS_API TCHAR* ov_Str_replaceKeywordDynamic(const TCHAR* s, const TCHAR* keyword,
                                               const TCHAR* delimiter, const TCHAR* replacement);
/* A copy of s in which every occurrence of the text from (left to right, not overlapping)
 * is replaced by the text to (NULL counts as empty), in a static buffer of 511 characters
 * that cuts a longer result. A NULL s gives an empty text; a NULL or empty from gives s. */
OV_TLS_API TCHAR* ov_Str_replaceChar(const TCHAR* s, const TCHAR* from, const TCHAR* to);

/* ---- base-36 numbers (digits 0-9 and A-Z) ---- */

/* The base-36 text of the whole part of value (no leading zeros, "0" for 0) in a static
 * buffer. Values that are negative, not a number or above 36 to the 9th give "". */
OV_TLS_API TCHAR* ov_Base36_fromBase10(double value);
/* The value of a base-36 text, the last character being the units digit; a character that
 * is not one of the 36 digits (lower-case letters included) counts as the digit -1. 0 for
 * NULL or the empty text. */
OV_TLS_API double ov_Base36_toBase10(const TCHAR* text);
/* -1, 0 or 1 as the value of a is lower than, equal to or greater than the value of b. */
OV_TLS_API int ov_Base36_compare(const TCHAR* a, const TCHAR* b);
/* Writes the base-36 text of text's value plus n over text (which needs room for the longer
 * text). 1 on success; 0, with text unchanged, for NULL or a result that is negative or
 * above 36 to the 9th. */
OV_TLS_API int ov_Base36_increment(TCHAR* text, int n);

/* ---- angles ---- */

/* degrees * pi / 180 and radians * 180 / pi, with pi = 3.141592653589793. */
OV_TLS_API double ov_Cnv_dtor(double degrees);
OV_TLS_API double ov_Cnv_rtod(double radians);

#ifdef __cplusplus
}
#endif
