/* fld_change.cpp - field lists: changing a field by name, and adding values under a name
 * that gathers repeated values into a nested field list (see ov_fld.h). */
#include <string.h>

#include "fld_node.h"
#include "ov_mem.h"
#include "ov_str.h"

/* Prepares node for a new value of letter type: releases its old value unless that is the
 * nested list keep (which is about to be stored again). */
static void retype(ov_FldNode* node, TCHAR type, const void* keep) {
    // A V or S node that already holds keep is left alone, so ov_FldList_modList(list, "A",
    // sameList) does not release the very list it then stores again; with a NULL keep every old
    // value is released.
    bool keptList = (node->type == OV_FLDTYPE_LIST || node->type == OV_FLDTYPE_STRLIST) && keep &&
                    node->value.fldList == keep;
    if (!keptList)
        fldNodeReleaseValue(node);
    node->type = type;
}

// The appenders used when the name is absent: each adds a new field at the end of the list instead
// of changing an existing one.
typedef int (*TextAppender)(ov_FldList*, const TCHAR*, const TCHAR*);
typedef int (*IntAppender)(ov_FldList*, const TCHAR*, int);
typedef int (*TripleAppender)(ov_FldList*, const TCHAR*, const double*);

// Changes the first field found by name, or appends a new one through append when there is none; a
// NULL text stores a NULL text.
static int modText(ov_FldList* list, const TCHAR* name, TCHAR type, const TCHAR* text,
                   TextAppender append) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return append(list, name, text);
    // The copy is made before retype releases the old value, so OV_FLD_NO_MEMORY leaves the field
    // exactly as it was.
    TCHAR* copy = ov_Str_dup(text);
    if (text && !copy)
        return OV_FLD_NO_MEMORY;
    retype(node, type, NULL);
    node->value.text = copy;
    return OV_FLD_DONE;
}

static int modInteger(ov_FldList* list, const TCHAR* name, TCHAR type, int value,
                      IntAppender append) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return append(list, name, value);
    retype(node, type, NULL);
    node->value.integer = value;
    return OV_FLD_DONE;
}

static int modTriple(ov_FldList* list, const TCHAR* name, TCHAR type, const double* xyz,
                     TripleAppender append) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return append(list, name, xyz);
    retype(node, type, NULL);
    // A NULL xyz stores 0, 0, 0 rather than keeping the old coordinates, whatever the field's
    // former type.
    if (xyz)
        memcpy(node->value.xyz, xyz, sizeof(node->value.xyz));
    else
        memset(node->value.xyz, 0, sizeof(node->value.xyz));
    return OV_FLD_DONE;
}

int ov_FldList_modChar(ov_FldList* list, const TCHAR* name, const TCHAR* text) {
    return modText(list, name, OV_FLDTYPE_CHAR, text, ov_FldList_appChar);
}

int ov_FldList_modHandle(ov_FldList* list, const TCHAR* name, const TCHAR* text) {
    return modText(list, name, OV_FLDTYPE_HANDLE, text, ov_FldList_appHandle);
}

int ov_FldList_modInt(ov_FldList* list, const TCHAR* name, int value) {
    return modInteger(list, name, OV_FLDTYPE_INT, value, ov_FldList_appInt);
}

int ov_FldList_modLong(ov_FldList* list, const TCHAR* name, int value) {
    return modInteger(list, name, OV_FLDTYPE_LONG, value, ov_FldList_appLong);
}

// N has its own body because no helper takes a double by value.
int ov_FldList_modReal(ov_FldList* list, const TCHAR* name, double value) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return ov_FldList_appReal(list, name, value);
    retype(node, OV_FLDTYPE_REAL, NULL);
    node->value.real = value;
    return OV_FLD_DONE;
}

int ov_FldList_modPoint(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return modTriple(list, name, OV_FLDTYPE_POINT, xyz, ov_FldList_appPoint);
}

int ov_FldList_modMpoint(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return modTriple(list, name, OV_FLDTYPE_MPOINT, xyz, ov_FldList_appMpoint);
}

int ov_FldList_modDpoint(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return modTriple(list, name, OV_FLDTYPE_DPOINT, xyz, ov_FldList_appDpoint);
}

int ov_FldList_modVector(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return modTriple(list, name, OV_FLDTYPE_VECTOR, xyz, ov_FldList_appVector);
}

int ov_FldList_modUnknown(ov_FldList* list, const TCHAR* name) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return ov_FldList_appUnknown(list, name);
    retype(node, OV_FLDTYPE_UNKNOWN, NULL);
    // The whole value is zeroed after the release so that no pointer from the old value stays in
    // the node.
    memset(&node->value, 0, sizeof(node->value));
    return OV_FLD_DONE;
}

// An existing field gets fldList in place of its old value (released unless it is fldList itself);
// a missing name is appended through ov_FldList_appList.
int ov_FldList_modList(ov_FldList* list, const TCHAR* name, ov_FldList* fldList) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return ov_FldList_appList(list, name, fldList);
    retype(node, OV_FLDTYPE_LIST, fldList);
    node->value.fldList = fldList;
    return OV_FLD_DONE;
}

/* ---- gathering ---- */

/* Replaces the current field node by a new V field of the same name whose nested list holds
 * node. The new field, or NULL when memory runs out (nothing changed then). */
static ov_FldNode* wrapCurrent(ov_FldList* list, ov_FldNode* node) {
    // The nested list and the holder are made before node is moved, so on any failure up to the
    // insert node is still where it was in list.
    ov_FldList* nested = ov_LnkList_create(NULL);
    if (!nested)
        return NULL;
    ov_FldNode* holder = ov_FldList_newList(node->name, nested);
    if (!holder) {
        ov_FldList_destroy(nested);
        return NULL;
    }
    if (!ov_LnkList_insEnd(nested, node)) {
        // Destroying the holder also releases the still empty nested list it holds; node never got
        // into it, so node stays untouched in list.
        fldNodeDestroy(holder);
        return NULL;
    }
    // node is the current element left by the caller's ov_FldList_find; the holder takes its place
    // there and node now lives only in nested.
    ov_LnkList_modCurr(list, holder, NULL);
    return holder;
}

// Three outcomes: no field of that name appends a V field with no list and answers NULL; an
// existing V field answers NULL and is not changed; any other field, S included, is wrapped and
// the new V holder returned (also NULL when memory runs out).
ov_FldNode* ov_FldList_convertNodeToList(ov_FldList* list, const TCHAR* name) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node) {
        ov_FldList_appList(list, name, NULL);
        return NULL;
    }
    return node->type == OV_FLDTYPE_LIST ? NULL : wrapCurrent(list, node);
}

/* The add operations: append(target) appends the value as a field named name to target,
 * which is list itself when it has no field of that name, else the nested list of that
 * field (made a V field first when it is not one). */
template <typename Append> static int addValue(ov_FldList* list, const TCHAR* name, Append append) {
    // A NULL list answers 0, not one of the field-list codes.
    if (!list)
        return 0;
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return append(list);
    // Example: with A = I 5 in list, adding I 7 under A first turns A into a V field holding [A =
    // 5], then appends A = 7 to it, giving [A = 5, A = 7]; a third add finds the V field and only
    // appends.
    if (node->type != OV_FLDTYPE_LIST) {
        node = wrapCurrent(list, node);
        if (!node)
            return OV_FLD_NO_MEMORY;
    }
    // A V field may hold no list (ov_FldList_convertNodeToList appends such fields), so an empty
    // one is made before appending.
    if (!node->value.fldList) {
        node->value.fldList = ov_LnkList_create(NULL);
        if (!node->value.fldList)
            return OV_FLD_NO_MEMORY;
    }
    return append(node->value.fldList);
}

int ov_FldList_addCharVal(ov_FldList* list, const TCHAR* name, const TCHAR* text) {
    // The lambdas capture by reference; addValue calls them before it returns, so the captured
    // arguments are still alive.
    return addValue(list, name, [&](ov_FldList* to) { return ov_FldList_appChar(to, name, text); });
}

int ov_FldList_addHandleVal(ov_FldList* list, const TCHAR* name, const TCHAR* text) {
    return addValue(list, name,
                    [&](ov_FldList* to) { return ov_FldList_appHandle(to, name, text); });
}

int ov_FldList_addIntVal(ov_FldList* list, const TCHAR* name, int value) {
    return addValue(list, name, [&](ov_FldList* to) { return ov_FldList_appInt(to, name, value); });
}

int ov_FldList_addLongVal(ov_FldList* list, const TCHAR* name, int value) {
    return addValue(list, name,
                    [&](ov_FldList* to) { return ov_FldList_appLong(to, name, value); });
}

int ov_FldList_addRealVal(ov_FldList* list, const TCHAR* name, double value) {
    return addValue(list, name,
                    [&](ov_FldList* to) { return ov_FldList_appReal(to, name, value); });
}

int ov_FldList_addPointVal(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return addValue(list, name, [&](ov_FldList* to) { return ov_FldList_appPoint(to, name, xyz); });
}

int ov_FldList_addMpointVal(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return addValue(list, name,
                    [&](ov_FldList* to) { return ov_FldList_appMpoint(to, name, xyz); });
}

int ov_FldList_addDpointVal(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return addValue(list, name,
                    [&](ov_FldList* to) { return ov_FldList_appDpoint(to, name, xyz); });
}

int ov_FldList_addVectorVal(ov_FldList* list, const TCHAR* name, const double* xyz) {
    return addValue(list, name,
                    [&](ov_FldList* to) { return ov_FldList_appVector(to, name, xyz); });
}

int ov_FldList_addUnknownVal(ov_FldList* list, const TCHAR* name) {
    return addValue(list, name, [&](ov_FldList* to) { return ov_FldList_appUnknown(to, name); });
}

int ov_FldList_addVal(ov_FldList* list, const TCHAR* name, int type, const void* value) {
    // value is read as a text, an int or doubles according to type; for the triple types it must
    // point at three doubles.
    const TCHAR* text = static_cast<const TCHAR*>(value);
    const int* integer = static_cast<const int*>(value);
    const double* real = static_cast<const double*>(value);
    // Only C, H and U may come with a NULL value: a NULL text is passed on as it is and U takes no
    // value; a number or triple with NULL answers 0.
    bool numeric =
        type != OV_FLDTYPE_CHAR && type != OV_FLDTYPE_HANDLE && type != OV_FLDTYPE_UNKNOWN;
    if (numeric && !value)
        return 0;
    switch (type) {
    case OV_FLDTYPE_CHAR:
        return ov_FldList_addCharVal(list, name, text);
    case OV_FLDTYPE_HANDLE:
        return ov_FldList_addHandleVal(list, name, text);
    case OV_FLDTYPE_INT:
        return ov_FldList_addIntVal(list, name, *integer);
    case OV_FLDTYPE_LONG:
        return ov_FldList_addLongVal(list, name, *integer);
    case OV_FLDTYPE_REAL:
        return ov_FldList_addRealVal(list, name, *real);
    case OV_FLDTYPE_POINT:
        return ov_FldList_addPointVal(list, name, real);
    case OV_FLDTYPE_MPOINT:
        return ov_FldList_addMpointVal(list, name, real);
    case OV_FLDTYPE_DPOINT:
        return ov_FldList_addDpointVal(list, name, real);
    case OV_FLDTYPE_VECTOR:
        return ov_FldList_addVectorVal(list, name, real);
    case OV_FLDTYPE_UNKNOWN:
        return ov_FldList_addUnknownVal(list, name);
    // V and S fields and unlisted letters cannot be added through this function: 0.
    default:
        return 0;
    }
}
