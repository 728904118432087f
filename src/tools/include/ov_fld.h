/* ov_fld.h - field lists: the system's named, typed record.
 *
 * A field list is an ov_LnkList whose elements are field nodes: an upper-cased name, a
 * one-character type letter and a value. Names are looked up without regard to case, a
 * name may repeat, and the add operations gather a repeated name into a nested field list.
 * The list owns its nodes; each node owns its name, its text and its nested lists.
 *
 * Results of the per-field operations (OV_FLD_*): 1 done, -1 no current field, -2 no field
 * of that name, -3 the field has another type (a value may still have been converted, as
 * each operation says), -4 no memory. A NULL list answers 0 where an operation would change
 * it. Every lookup by name moves the current field. */
#pragma once

#include "ov_lnklist.h"
#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_FldList;

/* The type letters. */
typedef enum ov_FldType {
    OV_FLDTYPE_CHAR = 'C',    /* text */
    OV_FLDTYPE_DPOINT = 'D',  /* three doubles that a transformation only rotates */
    OV_FLDTYPE_HANDLE = 'H',  /* handle as text, upper-cased when the node is made */
    OV_FLDTYPE_INT = 'I',     /* i32 */
    OV_FLDTYPE_LONG = 'L',    /* i32 */
    OV_FLDTYPE_MPOINT = 'M',  /* three doubles that a transformation rotates and translates */
    OV_FLDTYPE_REAL = 'N',    /* double */
    OV_FLDTYPE_VECTOR = 'O',  /* three doubles that a transformation only rotates */
    OV_FLDTYPE_POINT = 'P',   /* three doubles that a transformation rotates and translates */
    OV_FLDTYPE_STRLIST = 'S', /* string list */
    OV_FLDTYPE_UNKNOWN = 'U', /* no value */
    OV_FLDTYPE_LIST = 'V'     /* nested field list */
} ov_FldType;

/* Results of the per-field operations. */
#define OV_FLD_DONE 1
#define OV_FLD_NO_CURRENT (-1)
#define OV_FLD_NOT_FOUND (-2)
#define OV_FLD_OTHER_TYPE (-3)
#define OV_FLD_NO_MEMORY (-4)

typedef struct ov_FldNode {
    TCHAR* name;    /* owned, upper case */
    TCHAR type;     /* an ov_FldType letter */
    TCHAR flag;     /* 1 when made; not read by any operation */
    TCHAR reserved; /* 0 when made; not read by any operation */
    union {
        TCHAR* text;         /* C, H: owned, may be NULL */
        int integer;         /* I, L */
        double real;         /* N */
        double xyz[3];       /* D, M, O, P */
        ov_StrList* strList; /* S: owned, may be NULL */
        ov_FldList* fldList; /* V: owned, may be NULL */
    } value;
} ov_FldNode;

/* ---- creation ---- */

/* A new list filled from groups of arguments, ended by a NULL name: each group is a name,
 * a type letter passed as an int, and its value: one text for C and H; one int for I and L
 * (-9999 is stored as 0); one double for N (a value less than 0.01 away from -9999.0 is
 * stored as 0.0); three doubles for D, M, O and P; for any other letter (S, U and V among
 * them) one pointer-sized word that is ignored, and the field made is U. The fields are
 * appended in order and none is current. NULL when memory runs out (nothing is left
 * allocated then). */
OV_TLS_API ov_FldList* ov_FldList_create(const TCHAR* name, ...);

/* Node makers: a new node that belongs to the caller until it is put into a list, holding
 * an upper-cased copy of name and its value (texts copied, an H text upper-cased; xyz: three
 * doubles, copied, NULL giving zeros). NULL when memory runs out for the node or a copy. newList
 * and newStrList take over the nested list (NULL allowed), but only when they succeed. */
OV_TLS_API ov_FldNode* ov_FldList_newChar(const TCHAR* name, const TCHAR* text);
OV_TLS_API ov_FldNode* ov_FldList_newHandle(const TCHAR* name, const TCHAR* text);
OV_TLS_API ov_FldNode* ov_FldList_newInt(const TCHAR* name, int value);
OV_TLS_API ov_FldNode* ov_FldList_newLong(const TCHAR* name, int value);
OV_TLS_API ov_FldNode* ov_FldList_newReal(const TCHAR* name, double value);
OV_TLS_API ov_FldNode* ov_FldList_newPoint(const TCHAR* name, const double* xyz);
OV_TLS_API ov_FldNode* ov_FldList_newMpoint(const TCHAR* name, const double* xyz);
OV_TLS_API ov_FldNode* ov_FldList_newDpoint(const TCHAR* name, const double* xyz);
OV_TLS_API ov_FldNode* ov_FldList_newVector(const TCHAR* name, const double* xyz);
OV_TLS_API ov_FldNode* ov_FldList_newUnknown(const TCHAR* name);
OV_TLS_API ov_FldNode* ov_FldList_newList(const TCHAR* name, ov_FldList* fldList);
OV_TLS_API ov_FldNode* ov_FldList_newStrList(const TCHAR* name, ov_StrList* strList);

/* Appenders: make the node as the maker of the same type does and append it at the end;
 * the current field does not change and an existing field of that name is not consulted.
 * 1; -4 when memory runs out; 0 for a NULL list (nothing done). appList and appStrList take
 * over the nested list only when they answer 1. */
OV_TLS_API int ov_FldList_appChar(ov_FldList* list, const TCHAR* name, const TCHAR* text);
OV_TLS_API int ov_FldList_appHandle(ov_FldList* list, const TCHAR* name, const TCHAR* text);
OV_TLS_API int ov_FldList_appInt(ov_FldList* list, const TCHAR* name, int value);
OV_TLS_API int ov_FldList_appLong(ov_FldList* list, const TCHAR* name, int value);
OV_TLS_API int ov_FldList_appReal(ov_FldList* list, const TCHAR* name, double value);
OV_TLS_API int ov_FldList_appPoint(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_appMpoint(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_appDpoint(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_appVector(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_appUnknown(ov_FldList* list, const TCHAR* name);
OV_TLS_API int ov_FldList_appList(ov_FldList* list, const TCHAR* name, ov_FldList* fldList);
OV_TLS_API int ov_FldList_appStrList(ov_FldList* list, const TCHAR* name, ov_StrList* strList);

/* ---- lookup and deletion ---- */

/* The first field whose name equals name without regard to case, made current; NULL (and no
 * current field) when there is none or the list is NULL. The node stays the list's. */
OV_TLS_API ov_FldNode* ov_FldList_find(ov_FldList* list, const TCHAR* name);
/* Finds the field and deletes it as ov_FldList_delCurr does. 1, or 0 for a NULL list, a
 * NULL name or no such field. */
OV_TLS_API int ov_FldList_delFld(ov_FldList* list, const TCHAR* name);
/* Deletes the current field with everything it owns; the next field becomes current, else
 * the previous one. 1, or 0 without a current field. */
OV_TLS_API int ov_FldList_delCurr(ov_FldList* list);
/* Deletes every field and the list. 1, or 0 for NULL. */
OV_TLS_API int ov_FldList_destroy(ov_FldList* list);

/* ---- reading by name ---- */

/* buf (maxLen + 1 places) is emptied first. C or H: the text copied, cut to maxLen (nothing
 * for a NULL text), 1. I, L or N: the value written as "%d", "%ld" or "%f", cut to maxLen,
 * -3. Other types: buf empty, -3. -2 when there is no such field. */
OV_TLS_API int ov_FldList_getChar(ov_FldList* list, const TCHAR* name, TCHAR* buf, int maxLen);
/* As ov_FldList_getChar, but any type other than C and H leaves buf empty (-3). */
OV_TLS_API int ov_FldList_getHandle(ov_FldList* list, const TCHAR* name, TCHAR* buf, int maxLen);
/* I or L: the value, 1. N: the value truncated toward zero (held to the i32 range), 1. C:
 * the text read as a decimal integer (held to the i32 range) into out unless the text is
 * NULL, -3. Other types: -3. -2 when there is no such field. out changes only when a value is
 * stored. getLong is the same operation. */
OV_TLS_API int ov_FldList_getInt(ov_FldList* list, const TCHAR* name, int* out);
OV_TLS_API int ov_FldList_getLong(ov_FldList* list, const TCHAR* name, int* out);
/* out is set to 0.0 first. N: the value, 1. I or L: the value converted, 1. C: the text read
 * as a number (0.0 when it is NULL), -3. Other types: -3. -2 when there is no such field. */
OV_TLS_API int ov_FldList_getReal(ov_FldList* list, const TCHAR* name, double* out);
/* D, M, O or P: the three doubles copied into xyz, 1. Other types: -3, xyz unchanged. -2 when
 * there is no such field. spare is not used. getVector is the same operation. */
OV_TLS_API int ov_FldList_getPoint(ov_FldList* list, const TCHAR* name, double* xyz, void* spare);
OV_TLS_API int ov_FldList_getVector(ov_FldList* list, const TCHAR* name, double* xyz);

/* ---- reading the current field ---- */

/* The current field itself, owned by the list; NULL without one. */
OV_TLS_API ov_FldNode* ov_FldList_curr(ov_FldList* list);
/* The current field's name copied into buf, which must hold it; 1. -1 without a current
 * field or when the field has no name. */
OV_TLS_API int ov_FldList_currFldname(ov_FldList* list, TCHAR* buf);
/* The current field's type letter into out; 1, or -1 without a current field. */
OV_TLS_API int ov_FldList_currFldtype(ov_FldList* list, TCHAR* out);
/* buf needs maxLen + 1 places. C or H: the text copied, cut to maxLen (buf untouched for a
 * NULL text), 1. I, L or N: the value written as "%d", "%ld" or "%f", cut to maxLen, -3.
 * Other types: buf empty, -3. -1 without a current field (buf untouched). */
OV_TLS_API int ov_FldList_currChar(ov_FldList* list, TCHAR* buf, int maxLen);
/* As ov_FldList_currChar, but any type other than C and H leaves buf empty (-3). */
OV_TLS_API int ov_FldList_currHandle(ov_FldList* list, TCHAR* buf, int maxLen);
/* I or L: the value, 1. N: truncated toward zero (held to the i32 range), 1. Other types, C
 * among them: -3, out unchanged. -1 without a current field. currLong is the same
 * operation. */
OV_TLS_API int ov_FldList_currInt(ov_FldList* list, int* out);
OV_TLS_API int ov_FldList_currLong(ov_FldList* list, int* out);
/* N: the value; I or L: converted; C: the text read as a number (0.0 for a NULL text); 1.
 * Other types: -3, out unchanged. -1 without a current field. */
OV_TLS_API int ov_FldList_currReal(ov_FldList* list, double* out);
/* P, M, D or O: the three doubles into xyz, 1. Other types: -3. -1 without a current field.
 * currVector is the same operation. */
OV_TLS_API int ov_FldList_currPoint(ov_FldList* list, double* xyz);
OV_TLS_API int ov_FldList_currVector(ov_FldList* list, double* xyz);
/* V or S: the nested list, lent (still owned by the field and valid until the field is
 * changed or deleted), 1. Other types and no current field: -3. */
OV_TLS_API int ov_FldList_currList(ov_FldList* list, ov_LnkList** out);

/* ---- changing by name ---- */

/* When the field exists: its previous value is released (a text, or a nested list unless it
 * is the one being stored), the type letter becomes the operation's and the new value is
 * stored (texts copied, modHandle's without upper-casing; three doubles copied; a nested list
 * taken over); name, flag and reserved stay; 1. -4 when a text copy cannot be made (the field
 * unchanged). When there is no such field: the matching appender's result. modList takes
 * over fldList only when it answers 1. */
OV_TLS_API int ov_FldList_modChar(ov_FldList* list, const TCHAR* name, const TCHAR* text);
OV_TLS_API int ov_FldList_modHandle(ov_FldList* list, const TCHAR* name, const TCHAR* text);
OV_TLS_API int ov_FldList_modInt(ov_FldList* list, const TCHAR* name, int value);
OV_TLS_API int ov_FldList_modLong(ov_FldList* list, const TCHAR* name, int value);
OV_TLS_API int ov_FldList_modReal(ov_FldList* list, const TCHAR* name, double value);
OV_TLS_API int ov_FldList_modPoint(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_modMpoint(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_modDpoint(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_modVector(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_modUnknown(ov_FldList* list, const TCHAR* name);
OV_TLS_API int ov_FldList_modList(ov_FldList* list, const TCHAR* name, ov_FldList* fldList);

/* ---- adding values: a name may carry several ---- */

/* No field of that name: a plain field is appended (the appender's result). A V field of that
 * name: a field of that name with the value is appended to its nested list. A field of
 * another type: it is first turned into a V field holding it (ov_FldList_convertNodeToList),
 * then the value is appended to the new nested list. 1, or -4 when memory runs out (the list
 * as it was, except that a field already turned into a V field stays one). */
OV_TLS_API int ov_FldList_addCharVal(ov_FldList* list, const TCHAR* name, const TCHAR* text);
OV_TLS_API int ov_FldList_addHandleVal(ov_FldList* list, const TCHAR* name, const TCHAR* text);
OV_TLS_API int ov_FldList_addIntVal(ov_FldList* list, const TCHAR* name, int value);
OV_TLS_API int ov_FldList_addLongVal(ov_FldList* list, const TCHAR* name, int value);
OV_TLS_API int ov_FldList_addRealVal(ov_FldList* list, const TCHAR* name, double value);
OV_TLS_API int ov_FldList_addPointVal(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_addMpointVal(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_addDpointVal(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_addVectorVal(ov_FldList* list, const TCHAR* name, const double* xyz);
OV_TLS_API int ov_FldList_addUnknownVal(ov_FldList* list, const TCHAR* name);
/* Dispatches on type to the add operation of that letter and answers its result. value is
 * the text itself for C and H, a pointer to an int for I and L, to a double for N, to three
 * doubles for D, M, O and P, and is ignored for U. 0, nothing done, for any other letter
 * (S and V among them) and for a NULL value with a numeric letter. */
OV_TLS_API int ov_FldList_addVal(ov_FldList* list, const TCHAR* name, int type, const void* value);
/* A field of that name that is not V is replaced, at its place, by a new V field of the same
 * name whose nested list holds the old field; the new field is returned. NULL when the field
 * already is V (nothing changed) or memory runs out (nothing changed). When there is no such
 * field, a V field of that name without nested list is appended and NULL is returned. */
OV_TLS_API ov_FldNode* ov_FldList_convertNodeToList(ov_FldList* list, const TCHAR* name);

/* ---- walking, as the ov_LnkList operations of the same meaning ---- */

OV_TLS_API int ov_FldList_start(ov_FldList* list);
OV_TLS_API int ov_FldList_next(ov_FldList* list);
OV_TLS_API int ov_FldList_prev(ov_FldList* list);
OV_TLS_API int ov_FldList_eol(ov_FldList* list);
OV_TLS_API int ov_FldList_count(ov_FldList* list);

#ifdef __cplusplus
}
#endif
