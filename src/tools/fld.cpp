/* fld.cpp - field lists: nodes, creation, makers, appenders, lookup and deletion (see
 * ov_fld.h). Reading is in fld_read.cpp, changing and gathering in fld_change.cpp. */
#include <math.h>
#include <stdarg.h>
#include <string.h>

#include "fld_node.h"
#include "ov_mem.h"
#include "ov_str.h"

/* The value callers pass for a number that is not set. */
static const int unsetInt = -9999;
// With the tolerance, any real within 0.01 of -9999, such as -9999.005, counts as unset;
// nodeFromArguments stores 0.0 for it.
static const double unsetReal = -9999.0;
static const double unsetRealTolerance = 0.01;

// The node starts zeroed, so numbers and triples read 0 until a maker sets them. A non-null name
// that fails to copy frees the node and returns NULL. The stored name is upper case.
ov_FldNode* fldNodeMake(const TCHAR* name, TCHAR type) {
    ov_FldNode* node = static_cast<ov_FldNode*>(ov_Malloc(sizeof(ov_FldNode)));
    if (!node)
        return NULL;
    memset(node, 0, sizeof(ov_FldNode));
    node->name = ov_Str_dup(name);
    if (name && !node->name) {
        ov_Free(node);
        return NULL;
    }
    ov_Str_toUpper(node->name, node->name);
    node->type = type;
    node->flag = 1;
    node->reserved = 0;
    return node;
}

// The type decides what the value union holds and therefore what is freed. Text is freed for CHAR
// and HANDLE, nested lists are destroyed for LIST and STRLIST, and numbers and triples own
// nothing.
void fldNodeReleaseValue(ov_FldNode* node) {
    switch (node->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE:
        ov_Free(node->value.text);
        break;
    case OV_FLDTYPE_LIST:
        ov_FldList_destroy(node->value.fldList);
        break;
    case OV_FLDTYPE_STRLIST:
        ov_StrList_destroy(node->value.strList);
        break;
    default:
        break;
    }
}

// Takes void* so that it can be given to the linked list as its element destroyer, as delCurr and
// destroy do.
void fldNodeDestroy(void* element) {
    ov_FldNode* node = static_cast<ov_FldNode*>(element);
    if (!node)
        return;
    fldNodeReleaseValue(node);
    ov_Free(node->name);
    ov_Free(node);
}

// Takes ownership of node: the list keeps it on success, and otherwise it is destroyed. A NULL
// node, meaning a maker failed, is reported as no memory.
int fldAppend(ov_FldList* list, ov_FldNode* node) {
    if (!node)
        return OV_FLD_NO_MEMORY;
    if (ov_LnkList_insEnd(list, node))
        return OV_FLD_DONE;
    // Marking the node UNKNOWN makes fldNodeReleaseValue skip its value, so destroying it below
    // leaves the nested list alone.
    if (node->type == OV_FLDTYPE_LIST || node->type == OV_FLDTYPE_STRLIST)
        node->type = OV_FLDTYPE_UNKNOWN; /* the nested list stays the caller's */
    fldNodeDestroy(node);
    return OV_FLD_NO_MEMORY;
}

/* ---- makers ---- */

static ov_FldNode* newText(const TCHAR* name, TCHAR type, const TCHAR* text) {
    // When a non-null text fails to copy, the half-made node is destroyed, so nothing leaks.
    ov_FldNode* node = fldNodeMake(name, type);
    if (!node)
        return NULL;
    node->value.text = ov_Str_dup(text);
    if (text && !node->value.text) {
        fldNodeDestroy(node);
        return NULL;
    }
    return node;
}

static ov_FldNode* newInteger(const TCHAR* name, TCHAR type, int value) {
    ov_FldNode* node = fldNodeMake(name, type);
    if (node)
        node->value.integer = value;
    return node;
}

// A null xyz leaves the three coordinates at the zeros set by fldNodeMake.
static ov_FldNode* newTriple(const TCHAR* name, TCHAR type, const double* xyz) {
    ov_FldNode* node = fldNodeMake(name, type);
    if (node && xyz)
        memcpy(node->value.xyz, xyz, sizeof(node->value.xyz));
    return node;
}

ov_FldNode* ov_FldList_newChar(const TCHAR* name, const TCHAR* text) {
    return newText(name, OV_FLDTYPE_CHAR, text);
}

ov_FldNode* ov_FldList_newHandle(const TCHAR* name, const TCHAR* text) {
    // The handle text is upper-cased in place on the node's own copy.
    ov_FldNode* node = newText(name, OV_FLDTYPE_HANDLE, text);
    if (node)
        ov_Str_toUpper(node->value.text, node->value.text);
    return node;
}

ov_FldNode* ov_FldList_newInt(const TCHAR* name, int value) {
    return newInteger(name, OV_FLDTYPE_INT, value);
}

// Kept in the same int field as newInt; only the type letter differs.
ov_FldNode* ov_FldList_newLong(const TCHAR* name, int value) {
    return newInteger(name, OV_FLDTYPE_LONG, value);
}

ov_FldNode* ov_FldList_newReal(const TCHAR* name, double value) {
    ov_FldNode* node = fldNodeMake(name, OV_FLDTYPE_REAL);
    if (node)
        node->value.real = value;
    return node;
}

ov_FldNode* ov_FldList_newPoint(const TCHAR* name, const double* xyz) {
    return newTriple(name, OV_FLDTYPE_POINT, xyz);
}

ov_FldNode* ov_FldList_newMpoint(const TCHAR* name, const double* xyz) {
    return newTriple(name, OV_FLDTYPE_MPOINT, xyz);
}

ov_FldNode* ov_FldList_newDpoint(const TCHAR* name, const double* xyz) {
    return newTriple(name, OV_FLDTYPE_DPOINT, xyz);
}

ov_FldNode* ov_FldList_newVector(const TCHAR* name, const double* xyz) {
    return newTriple(name, OV_FLDTYPE_VECTOR, xyz);
}

ov_FldNode* ov_FldList_newUnknown(const TCHAR* name) {
    return fldNodeMake(name, OV_FLDTYPE_UNKNOWN);
}

// The node takes the list as given and destroys it with itself later.
ov_FldNode* ov_FldList_newList(const TCHAR* name, ov_FldList* fldList) {
    ov_FldNode* node = fldNodeMake(name, OV_FLDTYPE_LIST);
    if (node)
        node->value.fldList = fldList;
    return node;
}

ov_FldNode* ov_FldList_newStrList(const TCHAR* name, ov_StrList* strList) {
    ov_FldNode* node = fldNodeMake(name, OV_FLDTYPE_STRLIST);
    if (node)
        node->value.strList = strList;
    return node;
}

/* ---- appenders ---- */

int ov_FldList_appChar(ov_FldList* list, const TCHAR* name, const TCHAR* text) {
    // A null list returns 0 before any node is made, so nothing is allocated.
    return list ? fldAppend(list, ov_FldList_newChar(name, text)) : 0;
}

int ov_FldList_appHandle(ov_FldList* list, const TCHAR* name, const TCHAR* text) {
    return list ? fldAppend(list, ov_FldList_newHandle(name, text)) : 0;
}

int ov_FldList_appInt(ov_FldList* list, const TCHAR* name, int value) {
    return list ? fldAppend(list, ov_FldList_newInt(name, value)) : 0;
}

int ov_FldList_appLong(ov_FldList* list, const TCHAR* name, int value) {
    return list ? fldAppend(list, ov_FldList_newLong(name, value)) : 0;
}

int ov_FldList_appReal(ov_FldList* list, const TCHAR* name, double value) {
    return list ? fldAppend(list, ov_FldList_newReal(name, value)) : 0;
}

int ov_FldList_appPoint(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return list ? fldAppend(list, ov_FldList_newPoint(name, xyz)) : 0;
}

int ov_FldList_appMpoint(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return list ? fldAppend(list, ov_FldList_newMpoint(name, xyz)) : 0;
}

int ov_FldList_appDpoint(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return list ? fldAppend(list, ov_FldList_newDpoint(name, xyz)) : 0;
}

int ov_FldList_appVector(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return list ? fldAppend(list, ov_FldList_newVector(name, xyz)) : 0;
}

int ov_FldList_appUnknown(ov_FldList* list, const TCHAR* name) {
    return list ? fldAppend(list, ov_FldList_newUnknown(name)) : 0;
}

// On success the outer list owns fldList; on a failed append it stays the caller's.
int ov_FldList_appList(ov_FldList* list, const TCHAR* name, ov_FldList* fldList) {
    return list ? fldAppend(list, ov_FldList_newList(name, fldList)) : 0;
}

int ov_FldList_appStrList(ov_FldList* list, const TCHAR* name, ov_StrList* strList) {
    return list ? fldAppend(list, ov_FldList_newStrList(name, strList)) : 0;
}

/* ---- creation ---- */

/* Makes the node of one argument group, taking its value arguments from args. */
static ov_FldNode* nodeFromArguments(const TCHAR* name, int letter, va_list* args) {
    // Each case reads exactly the arguments its type takes, so the va_list stays lined up with the
    // next name.
    double xyz[3];
    switch (letter) {
    case OV_FLDTYPE_CHAR:
        return ov_FldList_newChar(name, va_arg(*args, const TCHAR*));
    case OV_FLDTYPE_HANDLE:
        return ov_FldList_newHandle(name, va_arg(*args, const TCHAR*));
    case OV_FLDTYPE_INT:
    case OV_FLDTYPE_LONG: {
        int value = va_arg(*args, int);
        // The unset value -9999 is stored as 0.
        return newInteger(name, static_cast<TCHAR>(letter), value == unsetInt ? 0 : value);
    }
    case OV_FLDTYPE_REAL: {
        double value = va_arg(*args, double);
        return ov_FldList_newReal(name, fabs(value - unsetReal) < unsetRealTolerance ? 0.0 : value);
    }
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_VECTOR:
    case OV_FLDTYPE_POINT:
        for (double& coordinate : xyz)
            coordinate = va_arg(*args, double);
        return newTriple(name, static_cast<TCHAR>(letter), xyz);
    default:
        (void)va_arg(*args, void*);
        return ov_FldList_newUnknown(name);
    }
}

// Arguments come in groups of name, type letter and value (three doubles for the point types),
// ended by a null name. For example: _T("A"), OV_FLDTYPE_INT, 5, _T("P"), OV_FLDTYPE_POINT, 1.0,
// 2.0, 3.0, NULL.
ov_FldList* ov_FldList_create(const TCHAR* name, ...) {
    ov_FldList* list = ov_LnkList_create(NULL);
    if (!list)
        return NULL;
    va_list args;
    va_start(args, name);
    int result = OV_FLD_DONE;
    for (const TCHAR* fieldName = name; fieldName && result == OV_FLD_DONE;
         fieldName = va_arg(args, const TCHAR*)) {
        // The type letter is read as int because a TCHAR passed through "..." is promoted to int.
        int letter = va_arg(args, int);
        result = fldAppend(list, nodeFromArguments(fieldName, letter, &args));
    }
    va_end(args);
    // One failed append stops the reading, and the whole list is destroyed, nodes already added
    // included.
    if (result != OV_FLD_DONE) {
        ov_FldList_destroy(list);
        return NULL;
    }
    // The list is left with no current node.
    list->current = NULL;
    return list;
}

/* ---- lookup and deletion ---- */

static int compareName(const void* element, const void* name) {
    // Compares without regard to case, so "abc" finds the node stored as "ABC".
    return ov_Str_cmpi(static_cast<const ov_FldNode*>(element)->name,
                       static_cast<const TCHAR*>(name));
}

ov_FldNode* ov_FldList_find(ov_FldList* list, const TCHAR* name) {
    return static_cast<ov_FldNode*>(ov_LnkList_search(list, name, compareName));
}

// Relies on the search leaving the found node as the list's current one, which delCurr then
// removes.
int ov_FldList_delFld(ov_FldList* list, const TCHAR* name) {
    if (!list || !name || !ov_FldList_find(list, name))
        return 0;
    return ov_FldList_delCurr(list);
}

// The current node goes with its owned text or nested list, through fldNodeDestroy.
int ov_FldList_delCurr(ov_FldList* list) {
    return ov_LnkList_delCurr(list, fldNodeDestroy);
}

// Every node is freed along with the texts and nested lists it owns.
int ov_FldList_destroy(ov_FldList* list) {
    return ov_LnkList_destroy(list, fldNodeDestroy);
}
