/* fld_read.cpp - field lists: reading a field by name or the current field, with the
 * conversions between types (see ov_fld.h). */
#include <limits.h>
#include <math.h>
#include <string.h>

#include "fld_node.h"
#include "ov_str.h"

/* Truncation toward zero, held to the i32 range (NaN reads as 0). */
static int truncateToInt(double value) {
    // Examples: 3.9 gives 3, -3.9 gives -3, 1e12 gives INT_MAX; the range checks come before the
    // cast because converting an out-of-range double to int is undefined.
    if (isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int fldTextToInt(const TCHAR* text) {
    // The clamps matter where long is wider than int: "5000000000" reads as INT_MAX instead of a
    // wrapped value.
    long value = _tcstol(text, NULL, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

static double textToReal(const TCHAR* text) {
    // A NULL text reads as 0.0; otherwise parsing stops at the first character that cannot belong
    // to a number.
    return text ? _tcstod(text, NULL) : 0.0;
}

static bool isText(const ov_FldNode* node) {
    return node->type == OV_FLDTYPE_CHAR || node->type == OV_FLDTYPE_HANDLE;
}

static bool isTriple(const ov_FldNode* node) {
    switch (node->type) {
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_VECTOR:
    case OV_FLDTYPE_POINT:
        return true;
    default:
        return false;
    }
}

/* Writes the node's value as text into buf (maxLen + 1 places; NULL writes nothing). A C or
 * H text is copied (nothing for a NULL text): 1. With numbers allowed, I, L and N are
 * printed, cut to maxLen: -3. Anything else empties buf: -3. */
static int writeText(const ov_FldNode* node, TCHAR* buf, int maxLen, bool numbers) {
    // Text types answer 1 even with a NULL buf or a NULL text, leaving buf as the caller set it.
    if (isText(node)) {
        if (buf && node->value.text)
            ov_Str_ncpy(buf, node->value.text, maxLen);
        return OV_FLD_DONE;
    }
    if (!buf)
        return OV_FLD_OTHER_TYPE;
    // maxLen counts characters without the terminator: maxLen 10 gives 11 places, 0 or less gives
    // one place so only the terminator fits; an I 12345 with maxLen 3 prints "123".
    size_t size = maxLen > 0 ? static_cast<size_t>(maxLen) + 1 : 1;
    buf[0] = 0;
    if (numbers && node->type == OV_FLDTYPE_INT)
        _sntprintf(buf, size, _T("%d"), node->value.integer);
    else if (numbers && node->type == OV_FLDTYPE_LONG)
        _sntprintf(buf, size, _T("%ld"), static_cast<long>(node->value.integer));
    else if (numbers && node->type == OV_FLDTYPE_REAL)
        _sntprintf(buf, size, _T("%f"), node->value.real);
    // Printed numbers still answer -3, telling the caller the value was converted and is not a
    // stored text.
    return OV_FLD_OTHER_TYPE;
}

/* I and L as they are, N truncated: 1; anything else -3 with out unchanged. */
static int readInteger(const ov_FldNode* node, int* out) {
    // On failure out keeps whatever the caller put there, so it can hold a default.
    if (node->type == OV_FLDTYPE_INT || node->type == OV_FLDTYPE_LONG) {
        if (out)
            *out = node->value.integer;
        return OV_FLD_DONE;
    }
    if (node->type == OV_FLDTYPE_REAL) {
        if (out)
            *out = truncateToInt(node->value.real);
        return OV_FLD_DONE;
    }
    return OV_FLD_OTHER_TYPE;
}

/* N, I and L: 1 with the value; anything else -3 with out unchanged. */
static int readNumber(const ov_FldNode* node, double* out) {
    if (node->type == OV_FLDTYPE_REAL) {
        if (out)
            *out = node->value.real;
        return OV_FLD_DONE;
    }
    if (node->type == OV_FLDTYPE_INT || node->type == OV_FLDTYPE_LONG) {
        if (out)
            *out = node->value.integer;
        return OV_FLD_DONE;
    }
    return OV_FLD_OTHER_TYPE;
}

static int readTriple(const ov_FldNode* node, double* xyz) {
    if (!isTriple(node))
        return OV_FLD_OTHER_TYPE;
    if (xyz)
        memcpy(xyz, node->value.xyz, sizeof(node->value.xyz));
    return OV_FLD_DONE;
}

/* ---- by name ---- */

int ov_FldList_getChar(ov_FldList* list, const TCHAR* name, TCHAR* buf, int maxLen) {
    // buf is emptied first so a missing field or an unprintable type leaves an empty string.
    if (buf)
        buf[0] = 0;
    ov_FldNode* node = ov_FldList_find(list, name);
    return node ? writeText(node, buf, maxLen, true) : OV_FLD_NOT_FOUND;
}

// Unlike ov_FldList_getChar, numbers are not printed: an I, L or N field leaves buf empty and
// answers -3.
int ov_FldList_getHandle(ov_FldList* list, const TCHAR* name, TCHAR* buf, int maxLen) {
    if (buf)
        buf[0] = 0;
    ov_FldNode* node = ov_FldList_find(list, name);
    return node ? writeText(node, buf, maxLen, false) : OV_FLD_NOT_FOUND;
}

int ov_FldList_getInt(ov_FldList* list, const TCHAR* name, int* out) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return OV_FLD_NOT_FOUND;
    // A C text is parsed with fldTextToInt yet answers -3; an H text is not parsed and leaves out
    // unchanged; out is not preset here, unlike ov_FldList_getReal.
    if (node->type == OV_FLDTYPE_CHAR) {
        if (out && node->value.text)
            *out = fldTextToInt(node->value.text);
        return OV_FLD_OTHER_TYPE;
    }
    return readInteger(node, out);
}

int ov_FldList_getReal(ov_FldList* list, const TCHAR* name, double* out) {
    if (out)
        *out = 0.0;
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return OV_FLD_NOT_FOUND;
    // A C text is parsed (a NULL text reads as 0.0) and answers -3 to show the value was
    // converted.
    if (node->type == OV_FLDTYPE_CHAR) {
        if (out)
            *out = textToReal(node->value.text);
        return OV_FLD_OTHER_TYPE;
    }
    return readNumber(node, out);
}

int ov_FldList_getVector(ov_FldList* list, const TCHAR* name, double* xyz) {
    ov_FldNode* node = ov_FldList_find(list, name);
    return node ? readTriple(node, xyz) : OV_FLD_NOT_FOUND;
}

int ov_FldList_getPoint(ov_FldList* list, const TCHAR* name, double* xyz, void* spare) {
    return ov_FldList_getVector(list, name, xyz);
}

/* ---- the current field ---- */

int ov_FldList_currFldname(ov_FldList* list, TCHAR* buf) {
    ov_FldNode* node = ov_FldList_curr(list);
    if (!node || !node->name)
        return OV_FLD_NO_CURRENT;
    // The whole name is copied with no length limit, so buf must hold the name and its terminator.
    if (buf)
        _tcscpy(buf, node->name);
    return OV_FLD_DONE;
}

int ov_FldList_currFldtype(ov_FldList* list, TCHAR* out) {
    ov_FldNode* node = ov_FldList_curr(list);
    if (!node)
        return OV_FLD_NO_CURRENT;
    if (out)
        *out = node->type;
    return OV_FLD_DONE;
}

// Unlike the by-name readers, buf is not emptied when there is no current field.
int ov_FldList_currChar(ov_FldList* list, TCHAR* buf, int maxLen) {
    ov_FldNode* node = ov_FldList_curr(list);
    return node ? writeText(node, buf, maxLen, true) : OV_FLD_NO_CURRENT;
}

int ov_FldList_currHandle(ov_FldList* list, TCHAR* buf, int maxLen) {
    ov_FldNode* node = ov_FldList_curr(list);
    return node ? writeText(node, buf, maxLen, false) : OV_FLD_NO_CURRENT;
}

int ov_FldList_currInt(ov_FldList* list, int* out) {
    ov_FldNode* node = ov_FldList_curr(list);
    return node ? readInteger(node, out) : OV_FLD_NO_CURRENT;
}

int ov_FldList_currReal(ov_FldList* list, double* out) {
    ov_FldNode* node = ov_FldList_curr(list);
    if (!node)
        return OV_FLD_NO_CURRENT;
    // Here a parsed C text answers 1, whereas ov_FldList_getReal answers -3 for the same field.
    if (node->type == OV_FLDTYPE_CHAR) {
        if (out)
            *out = textToReal(node->value.text);
        return OV_FLD_DONE;
    }
    return readNumber(node, out);
}

int ov_FldList_currPoint(ov_FldList* list, double* xyz) {
    ov_FldNode* node = ov_FldList_curr(list);
    return node ? readTriple(node, xyz) : OV_FLD_NO_CURRENT;
}

int ov_FldList_currList(ov_FldList* list, ov_LnkList** out) {
    ov_FldNode* node = ov_FldList_curr(list);
    // No current field also answers -3 here rather than OV_FLD_NO_CURRENT; a V field yields its
    // field list and an S field its string list.
    if (!node || (node->type != OV_FLDTYPE_LIST && node->type != OV_FLDTYPE_STRLIST))
        return OV_FLD_OTHER_TYPE;
    if (out)
        *out = node->type == OV_FLDTYPE_LIST ? node->value.fldList : node->value.strList;
    return OV_FLD_DONE;
}

/* The same bodies under their second names. */
#define SAME_BODY(name, body, ...)                                                                 \
    extern "C" OV_TLS_API int name(__VA_ARGS__) __attribute__((alias(#body)));

SAME_BODY(ov_FldList_getLong, ov_FldList_getInt, ov_FldList*, const TCHAR*, int*)
SAME_BODY(ov_FldList_currLong, ov_FldList_currInt, ov_FldList*, int*)
SAME_BODY(ov_FldList_currVector, ov_FldList_currPoint, ov_FldList*, double*)

#undef SAME_BODY
