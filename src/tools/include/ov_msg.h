/* ov_msg.h - messages: every user-visible text goes through ov_Msg with an English default
 * text and a key made of a group and a number ("TOOL_216"); the text is laid out by a
 * format code.
 *
 * Format codes: 2 "%s ", 3 "\n%s", 4 "\n%s ", 5 "%s\n", 6 "%s \n", 7 "\n%s\n",
 * 8 "\n%s \n"; every other code leaves the text unchanged. */
#pragma once

#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The text of a message: defaultText and key are 8-bit texts in every build. Returns a
 * static buffer (at most 256 characters) valid until the next call; never NULL. A NULL
 * defaultText counts as empty. */
OV_TLS_API const TCHAR* ov_Msg(const char* defaultText, const char* key, int format);

/* ov_Msg with the texts already in the build's width. Same static buffer. */
OV_TLS_API const TCHAR* ov_Msg_translate(const TCHAR* defaultText, const TCHAR* key, int format);

/* Copies text (cut to 511 characters), resolves its escapes and lays it out by the format
 * code. Returns a static buffer (at most 259 characters), valid until the next call. */
OV_TLS_API const TCHAR* ov_Msg_format(const TCHAR* text, int format);

/* Resolves backslash escapes in place: \" \' \\ \a \b \f \n \r \t, one to three digits read
 * in base 8; a backslash before any other character is dropped with it, a backslash at the
 * end is dropped. Returns text (NULL for NULL). */
OV_TLS_API TCHAR* ov_Msg_scanEsc(TCHAR* text);

/* Maps a caller's code 1 to 7 onto the format codes 2 to 8; any other value gives 1. */
OV_TLS_API int ov_Msg_setFormat(int code);

#ifdef __cplusplus
}
#endif
