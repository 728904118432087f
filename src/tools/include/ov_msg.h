/* ov_msg.h - messages: every user-visible text goes through ov_Msg with an English default
 * text and a key made of a group and a number ("TOOL_216"); the text is translated through
 * the configuration server's message translator when the language setting asks for it, and
 * laid out by a format code. Also message lists (several messages translated at once) and
 * keyword lists (an English list of words with its translation).
 *
 * Format codes: 2 "%s ", 3 "\n%s", 4 "\n%s ", 5 "%s\n", 6 "%s \n", 7 "\n%s\n",
 * 8 "\n%s \n"; every other code leaves the text unchanged.
 *
 * Translation is decided on the first ov_Msg call of the process and holds until it ends:
 * on when GENERAL/LANGUAGE_DEBUG of "ov.ini" is present and not "0", else off when
 * GENERAL/LANGUAGE is missing or begins with "ENG", else on. With translation on, a
 * translator that is missing at that first call turns translation off after one message
 * box. A non-empty answer of the translator is used as it is (the translator lays it out);
 * otherwise the default text is laid out here.
 *
 * Results in static buffers stay valid until the next call that fills the same buffer.
 * Host main thread only: the state and the buffers are process-wide and unguarded. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"
#include "tchar.h"

/* Characters of a message node's id and key, without the terminator. */
#define OV_MSG_ID_SIZE 16

#ifdef __cplusplus
extern "C" {
#endif

/* ---- single messages ---- */

/* The text of a message: defaultText and key are 8-bit texts in every build, converted with
 * the system code page. Returns a static buffer (at most 256 characters) valid until the
 * next call; never NULL. A NULL defaultText counts as empty. */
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

/* The translated text in a static buffer of its own (at most 255 characters), padded with
 * blanks to width characters when width is 1 or more (a width above 255 counts as 255).
 * Never NULL. */
OV_TLS_API const TCHAR* ov_Msg_pad(const TCHAR* defaultText, const TCHAR* key, int format,
                                   int width);

/* The caption of a table column: ov_Msg of text (converted to 8-bit text) under the key
 * "DBCols", shared by every column caption. ov_Msg's buffer. */
OV_TLS_API const TCHAR* ov_MsgDBCols(const TCHAR* text, int format);

/* Splits a copy of key at blanks and '_': the first part into groupOut and, when that is
 * not empty, the second part into numberOut (both emptied first; each needs as many places
 * as key has characters plus one). 1 when numberOut is not empty, else 0 (also for a NULL
 * argument or a key above 512 characters). "TOOL_216" gives "TOOL" and "216". */
OV_TLS_API int ov_Msg_breakStr(const TCHAR* key, TCHAR* groupOut, TCHAR* numberOut);

/* ---- message lists: an ov_LnkList of ov_MsgNode records, owned by the list ---- */

typedef ov_LnkList ov_MsgList;

typedef struct ov_MsgNode {
    TCHAR id[OV_MSG_ID_SIZE + 1];
    TCHAR* text; /* owned (ov_Malloc), may be NULL */
    TCHAR key[OV_MSG_ID_SIZE + 1];
    int format;
    int width; /* 0: the translation is not padded */
} ov_MsgNode;

/* One message of an array read by ov_Msg_mltReadArray. */
typedef struct ov_MsgDef {
    const TCHAR* id;
    const TCHAR* text;
    const TCHAR* key;
    int format;
} ov_MsgDef;

/* A new node with id and key copied (cut to 16 characters; NULL gives empty) and a copy of
 * text (NULL stays NULL). NULL when memory runs out. */
OV_TLS_API ov_MsgNode* ov_MsgNode_create(const TCHAR* id, const TCHAR* text, const TCHAR* key,
                                         int format, int width);

/* Translates every node whose text and key are both non-empty with its key and format.
 * A translation beginning with '^' leaves the node's text; otherwise the translation,
 * padded with blanks to the node's width when that is 1 or more, replaces the text (the
 * old text freed; kept when memory runs out). Returns 1. */
OV_TLS_API int ov_Msg_multiple(ov_MsgList* list);

/* A new message list from groups of four arguments (const TCHAR* id, const TCHAR* text,
 * const TCHAR* key, int format), ending at a NULL id or a NULL text, translated with
 * ov_Msg_multiple. Widths are 0. The caller destroys it with ov_MsgList_destroy. NULL when
 * memory runs out (nothing is left over). */
OV_TLS_API ov_MsgList* ov_Msg_mlt(const TCHAR* id, ...);

/* The same from an array ending at the first record whose id is NULL or empty. NULL for a
 * NULL array or when memory runs out. */
OV_TLS_API ov_MsgList* ov_Msg_mltReadArray(const ov_MsgDef* array);

/* The text of the first node whose id equals id (with case) and which has a text, copied
 * into a static buffer (at most 255 characters); id itself when there is none (an empty
 * text for a NULL id). */
OV_TLS_API const TCHAR* ov_Msg_find(ov_MsgList* list, const TCHAR* id);

/* Frees every node with its text, then the list; ov_LnkList_destroy's result (0 for NULL). */
OV_TLS_API int ov_MsgList_destroy(ov_MsgList* list);

/* ---- keyword lists: an ov_LnkList of ov_MsgKeyWordNode records, owned by the list ---- */

typedef ov_LnkList ov_MsgKeyWordList;

typedef struct ov_MsgKeyWordNode {
    TCHAR* word;        /* the English word, owned */
    TCHAR* translation; /* owned */
} ov_MsgKeyWordNode;

/* A new empty keyword list; NULL when memory runs out. The body of
 * ov_PointTravelList_create under a second name. */
OV_TLS_API ov_MsgKeyWordList* ov_MsgKeyWordList_create(void);

/* Appends a node with copies of word and translation; nothing for a NULL argument or when
 * memory runs out. Returns 0. */
OV_TLS_API int ov_MsgKeyWordList_append(ov_MsgKeyWordList* list, const TCHAR* word,
                                        const TCHAR* translation);

/* The translation of the first node whose English word equals word without regard to case,
 * copied into a static buffer (at most 255 characters); word itself when there is none (an
 * empty text for a NULL word). */
OV_TLS_API const TCHAR* ov_MsgKeyWordList_find(ov_MsgKeyWordList* list, const TCHAR* word);

/* Frees every node with both texts, then the list. NULL is ignored. */
OV_TLS_API void ov_MsgKeyWordList_destroy(ov_MsgKeyWordList* list);

/* The keyword list of a comma-separated English list and the key of its translation: pairs
 * of the English words and the items of the translation (ov_Msg_translate, format 1), in
 * order, as far as both exist. The translation is split at "," or, when the language's
 * separator table "Language\SEP_<LANGUAGE>.dbf" exists in the network directory, at the
 * characters of the translation of "," under the key "SEP". A translation without the
 * separator gives an empty list when there is more than one word. When GENERAL/LANGUAGE is
 * set and GENERAL/LANG_LOCALE names a locale, the process takes that locale for character
 * classes, collation, money and time texts; the number format is never changed. A new list
 * the caller destroys; NULL for a NULL argument, when no pair exists or memory runs out. */
OV_TLS_API ov_MsgKeyWordList* ov_Msg_getKeyWordList(const TCHAR* keywords, const TCHAR* key);

/* ---- message tables: tables "<a>_<b>.dbf" with the character fields MSG_NO (the message
 * number, the key of the index) and MSG_NAME (the text) ---- */

/* Opens the message table of a and b from the first of these folders that holds it: the
 * network directory's "language" folder, the temp directory, the local directory, the
 * network directory. Then opens its index file (the table's name without extension) or,
 * when that fails, creates it with one unique tag on MSG_NO. 1 with the table and index
 * handles (ov_db.h) in *tableOut and *indexOut; 0 with both -1 when no table opens or no
 * index can be opened or made (the table is then closed). */
OV_TLS_API int ov_Msg_openDb(const TCHAR* a, const TCHAR* b, int* tableOut, int* indexOut);
/* The text of message number msgNo: the table goes to its first record in the order of tag,
 * msgNo (cut to 511 characters) is padded to the width of MSG_NO and sought; when found,
 * MSG_NAME without trailing white space, in a static buffer (at most 511 characters). NULL
 * when not found. */
OV_TLS_API const TCHAR* ov_Msg_getVal(int table, int tag, const TCHAR* msgNo);
/* Closes the table (ov_Db_closeDb); 1. */
OV_TLS_API int ov_Msg_closeDb(int table);

#ifdef __cplusplus
}
#endif
