/* ov_rb.h - result buffers: the one vocabulary of the host-dependent library for the host's
 * chains of typed values (Lisp arguments and answers, extended data, xrecord contents).
 *
 * Every operation chooses its behaviour by the value kind of a buffer's code (ov_Rb_type).
 * Chains are built from host buffers (acutNewRb) and released with the host's release call
 * (ov_ResBuf_release, ov_Rb_free): a text or binary chunk held by a buffer is a separate
 * block of the C runtime that goes with it. A value is only stored in a buffer whose code
 * the host releases in the same form (a text only where the host frees a text), so every
 * chain made here can be released by the host.
 *
 * Argument readers (ov_Rb_getNext...) take the out value, the address of the caller's
 * cursor into the argument chain, the address of a "missing" flag (or null) and an optional
 * flag, and answer 1 (accepted) or 0 (refused). They never print; their traces go to the
 * diagnostics log under the module bit OV_DIAG_MSG (0x400).
 *
 * ov_Rb_getString, ov_Rb_toString and ov_Rb_printBuffer answer a buffer of their own that
 * holds the whole text and stays valid until their next call. Host main thread only. */
#pragma once

#include "ov_fld.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

/* Value kinds (ov_Rb_type). The table is exported behaviour: other modules compare them. */
#define OV_RB_BINARY (-14) /* binary chunk (1004) */
#define OV_RB_HANDLE (-13) /* handle text (5, 1005) */
#define OV_RB_T (-12)
#define OV_RB_NIL (-11)
#define OV_RB_LISTEND (-10)
#define OV_RB_LISTBEGIN (-9)
#define OV_RB_SELSET (-7)
#define OV_RB_ENAME (-6)
#define OV_RB_POINT (-5) /* three doubles */
#define OV_RB_TEXT (-4)
#define OV_RB_REAL (-3)
#define OV_RB_LONG (-2)
#define OV_RB_SHORT (-1)
#define OV_RB_CONTROL 1002 /* "{" or "}" of extended data */
#define OV_RB_NOVALUE 5000 /* also answered by codes that are their own kind */

/* The size of the caller's buffer for ov_Rb_getNextString without a length limit, and for
 * ov_Rb_getNextHandle (a handle is at most 16 hexadecimal digits), terminator included. */
#define OV_RB_STRING_SIZE 512
#define OV_RB_HANDLE_SIZE 17

#ifdef __cplusplus
extern "C" {
#endif

/* ---- value kinds ---- */

/* The kind of a code. A code from 1000 to 1999 other than 1002 (control text), 1004
 * (binary chunk) and 1071 (long) is classed as the code less 1000. */
OV_TLC_API int ov_Rb_type(int code);
/* ov_Rb_type of the buffer's code, except: a null buffer is nil; a 1002 buffer is list
 * begin when its text begins with "{", else list end. */
OV_TLC_API int ov_Rb_typeRb(const resbuf* buffer);
/* 1 for a text, handle-text or control-text buffer, else 0 (also for null). */
OV_TLC_API int ov_Rb_typeString(const resbuf* buffer);

/* ---- allocation and answers to Lisp ---- */

/* One new host buffer of the code without value; null when memory runs out. */
OV_TLC_API resbuf* ov_ResBuf_new(int code);
/* Releases a whole chain with its texts through the host; null is ignored. The argument
 * chain of a Lisp call belongs to the host, which makes its release do nothing. */
OV_TLC_API void ov_ResBuf_release(resbuf* chain);
/* Answers Lisp with the chain as one list: the chain's values between an opening and a
 * closing bracket. The chain is left as it was (the caller still owns it). Answers the
 * host's status. */
OV_TLC_API int ov_ResBuf_returnList(resbuf* chain);
/* Null answers nil; otherwise ov_ResBuf_returnList, then the chain is released. */
OV_TLC_API int ov_Rb_returnList(resbuf* chain);
/* Answers Lisp with one value by kind: text and handle text as a string, selection set and
 * entity name as names of their code, point as a point, real and long as a real, short as
 * an integer, anything else (null included) nil. */
OV_TLC_API int ov_Rb_returnValue(const resbuf* buffer);

/* ---- building and editing chains ---- */

/* A new buffer of the code holding a copy of the value, chosen by kind: text kinds (text,
 * handle text, control text) a const TCHAR* (null gives an empty text); point three
 * doubles; real a double; long an int; short a short; entity name and selection set an
 * ads_name; binary chunk an ads_binary (its bytes copied). Other kinds, a null value for a
 * non-text kind, or a code under which the host keeps its value in another form, get no
 * value. Null when memory runs out. */
OV_TLC_API resbuf* ov_Rb_create(int code, const void* value);
/* Insert a new buffer (made as ov_Rb_create) at the end / the start / before index n
 * (0-based; beyond the end appends; a negative n does nothing) / before the first node that
 * does not compare lower (ov_Rb_cmp). *chain may be null (an empty chain). 1, or 0 when
 * nothing was inserted (memory, null chain address, negative n). */
OV_TLC_API int ov_Rb_insEnd(resbuf** chain, int code, const void* value);
OV_TLC_API int ov_Rb_insStart(resbuf** chain, int code, const void* value);
OV_TLC_API int ov_Rb_insNth(resbuf** chain, int n, int code, const void* value);
OV_TLC_API int ov_Rb_insSorted(resbuf** chain, int code, const void* value);
/* Appends tail to the last node of chain; answers the joined chain (tail when chain is
 * null). */
OV_TLC_API resbuf* ov_Rb_join(resbuf* chain, resbuf* tail);
/* Frees the value the buffer held, sets the new code and copies the value as
 * ov_Rb_create does. 1, or 0 for a null buffer or when memory runs out (the buffer then
 * holds the new code without value). */
OV_TLC_API int ov_Rb_modify(resbuf* buffer, int code, const void* value);
/* ov_Rb_modify on node n (0-based); 0 when there is no such node. */
OV_TLC_API int ov_Rb_modNth(resbuf* chain, int n, int code, const void* value);
/* Unlinks node n (0-based) and releases it; 1, or 0 when there is no such node. */
OV_TLC_API int ov_Rb_delNth(resbuf** chain, int n);
/* Append one buffer: of the code without value / RTREAL / RTSHORT / RTSTR (null as an
 * empty text). 1, or 0 when no buffer is made. */
OV_TLC_API int ov_Rb_addTagToList(resbuf** chain, int code);
OV_TLC_API int ov_Rb_addRealToList(resbuf** chain, double value);
OV_TLC_API int ov_Rb_addIntToList(resbuf** chain, short value);
OV_TLC_API int ov_Rb_addStrToList(resbuf** chain, const TCHAR* text);
/* The last node (null for an empty chain) / the number of nodes. */
OV_TLC_API resbuf* ov_Rb_getLast(resbuf* chain);
OV_TLC_API int ov_Rb_length(const resbuf* chain);
/* A new chain of copies of count nodes from index first (count -1: all the rest). Texts
 * and chunks are copied, so the copy is released on its own. Null for an empty range, a
 * negative first or when memory runs out (nothing is left allocated). */
OV_TLC_API resbuf* ov_Rb_sublst(const resbuf* chain, int first, int count);
/* Releases a chain with its texts (as ov_ResBuf_release). */
OV_TLC_API void ov_Rb_free(resbuf* chain);

/* ---- searching and values ---- */

/* The first node of the code, or null. The two names are one operation. */
OV_TLC_API resbuf* ov_Rb_entitem(resbuf* chain, int code);
OV_TLC_API resbuf* ov_Rb_searchType(resbuf* chain, int code);
/* The first node equal by ov_Rb_cmp to a buffer made of the code and value
 * (ov_Rb_create), or null. */
OV_TLC_API resbuf* ov_Rb_search(resbuf* chain, int code, const void* value);
/* The text of the first node of the code (empty for a node of another kind) in the
 * function's own buffer; null when there is no such node. */
OV_TLC_API const TCHAR* ov_Rb_toString(const resbuf* chain, int code);
/* The value as text in the function's own buffer: point "%f %f %f" (RTPOINT "%f %f"), real
 * "%f", long "%ld", short "%d", texts as they are; names, chunks and other kinds empty. */
OV_TLC_API const TCHAR* ov_Rb_getString(const resbuf* buffer);
/* Text by decimal conversion, real truncated toward zero, long, short (held to the int
 * range); other kinds and null 0. */
OV_TLC_API int ov_Rb_getInt(const resbuf* buffer);
/* Text by decimal conversion, real, long, short; other kinds and null 0.0. */
OV_TLC_API double ov_Rb_getDouble(const resbuf* buffer);
/* Real, long or short as a double; other kinds and null 0.0. */
OV_TLC_API double ov_Rb_num(const resbuf* buffer);
/* The three doubles of the first node of the code; when there is none, the numbers of the
 * chain's first three nodes (0.0 for a node that is not a number or is absent). Answers 1;
 * 0 for a null out. */
OV_TLC_API int ov_Rb_getPoint(const resbuf* chain, int code, double* out);
/* Copies the Lisp value under the cursor into a new chain and moves the cursor behind it:
 * a list without its outer brackets (inner brackets and dotted ends as they stand, values of
 * the Lisp types copied, other codes without value); RTPOINT as two RTREAL buffers,
 * RT3DPOINT as three; anything else gives an empty chain (null). */
OV_TLC_API resbuf* ov_Rb_fromRb(resbuf** cursor);

/* ---- comparing and sorting ---- */

/* -2 for a null operand; a lower code compares lower; same code: numbers within 0.001
 * equal, points equal when less than 0.001 apart and otherwise 1, texts by case-sensitive
 * comparison, names equal when both words are, else -1; chunks by length then bytes; other
 * kinds equal. */
OV_TLC_API int ov_Rb_cmp(const resbuf* a, const resbuf* b);
/* Selection sort by ov_Rb_cmp; equal nodes keep their order. */
OV_TLC_API void ov_Rb_sort(resbuf** chain);

/* ---- printing ---- */

/* One line describing the buffer (label of the code and value), ended by a line feed when
 * lineFlag is non-zero; in the function's own buffer. Null gives an empty text. */
OV_TLC_API const TCHAR* ov_Rb_printBuffer(const resbuf* buffer, int lineFlag);
/* Prints every node on the host's command line, one a line. */
OV_TLC_API void ov_Rb_printList(const resbuf* chain);
/* Writes every node to the diagnostics log when the level is at least level and the
 * condition mask shares a bit with mask. */
OV_TLC_API void ov_Rb_printListDiag(const resbuf* chain, int level, unsigned int mask);

/* ---- argument readers ---- */

/* Every reader below except ov_Rb_getNextType and ov_Rb_getNextValue: the out value is
 * cleared, the cursor steps over list brackets, then the buffer under it is accepted (the
 * cursor moves one on), missing (no buffer, or nil: accepted and stepped over only when
 * optional) or refused (the cursor stays on it). */

/* T as 1; text by decimal conversion; real truncated toward zero; long; short. Numbers
 * outside the 16 bits keep their low 16 bits (reals are first held to the int range). */
OV_TLC_API int ov_Rb_getNextInt(short* out, resbuf** cursor, int* missing, int optional);
/* T as 1; text by decimal conversion; real truncated (held to the int range); long; short. */
OV_TLC_API int ov_Rb_getNextLong(int* out, resbuf** cursor, int* missing, int optional);
/* T as 1.0; text as a distance in the drawing's units (accepted also when it is none: 0.0);
 * real; long; short. */
OV_TLC_API int ov_Rb_getNextReal(double* out, resbuf** cursor, int* missing, int optional);
/* A point buffer (1010-1013, RT3DPOINT); RTPOINT with ELEVATION as z; or a real or short
 * that starts three numbers read with ov_Rb_getNextReal (the cursor is put back when one of
 * them is refused). out holds three doubles. */
OV_TLC_API int ov_Rb_getNextPoint(double* out, resbuf** cursor, int* missing, int optional);
/* Text or handle text copied into out, cut to limit characters (out holds limit + 1), or,
 * for limit 0 or less, to OV_RB_STRING_SIZE - 1 characters (out holds OV_RB_STRING_SIZE). */
OV_TLC_API int ov_Rb_getNextString(TCHAR* out, int limit, resbuf** cursor, int* missing,
                                   int optional);
/* Text or handle text as a new copy (ov_Malloc; the caller frees it with ov_Free); *out is
 * null unless accepted. Refused also when memory runs out. */
OV_TLC_API int ov_Rb_getNextStringPtr(TCHAR** out, resbuf** cursor, int* missing, int optional);
/* A handle into out (OV_RB_HANDLE_SIZE characters): a text or handle text that fits (a
 * longer one is refused), or the handle (group 5) of an entity name; a name that cannot be
 * read is refused. */
OV_TLC_API int ov_Rb_getNextHandle(TCHAR* out, resbuf** cursor, int* missing, int optional);
/* An entity name; a text or handle text is looked up as a handle, and a handle that names
 * nothing is still accepted with a zero name. */
OV_TLC_API int ov_Rb_getNextADSName(ads_name out, resbuf** cursor, int* missing, int optional);
/* A selection set only. */
OV_TLC_API int ov_Rb_getNextSelSet(ads_name out, resbuf** cursor, int* missing, int optional);
/* A new one-field list (field "Unknown") holding the value in the field type of its kind;
 * *out stays null when the argument is missing or refused. The caller owns the list. */
OV_TLC_API int ov_Rb_getNextUnknown(ov_FldList** out, resbuf** cursor, int* missing, int optional);
/* The code of the buffer under the cursor, which is stepped over whatever it is (brackets
 * included); the end of the chain or nil is missing. */
OV_TLC_API int ov_Rb_getNextType(short* code, resbuf** cursor, int* missing, int optional);
/* As ov_Rb_getNextType, and the buffer's value union copied into *value as it stands (a
 * text pointer is lent, not copied). length is not used. value may be null. */
OV_TLC_API int ov_Rb_getNextValue(short* code, int length, ads_u_val* value, resbuf** cursor,
                                  int* missing, int optional);

/* ---- readers of an invoked function's result ---- */

/* 1 for T or a non-zero short, else 0. */
OV_TLC_API int ov_Resbuf_getRetStat(const resbuf* buffer);
/* 1 for T, the short's value for a short, else 0. */
OV_TLC_API int ov_Resbuf_getRetErrStat(const resbuf* buffer);
/* A point buffer, or three successive numbers, into out (three doubles); 1, or 0 with out
 * cleared. */
OV_TLC_API int ov_Resbuf_getRetPoint(double* out, const resbuf* buffer);
/* RTENAME / RTPICKS into out; 1, or 0 with out cleared. */
OV_TLC_API int ov_Resbuf_getRetName(ads_name out, const resbuf* buffer);
OV_TLC_API int ov_Resbuf_getRetSelSet(ads_name out, const resbuf* buffer);
/* An RTSTR copied into out, cut to size - 1 characters; 1, or 0 with out emptied (nothing
 * is written for a null out or a size below 1). */
OV_TLC_API int ov_Resbuf_getRetString(TCHAR* out, int size, const resbuf* buffer);
/* A real, long or short into out; 1, or 0 with out 0.0. */
OV_TLC_API int ov_Resbuf_getRetReal(double* out, const resbuf* buffer);
/* The value of a short-kind buffer, else 0. */
OV_TLC_API int ov_Resbuf_getRetInteger(const resbuf* buffer);

#ifdef __cplusplus
}
#endif
