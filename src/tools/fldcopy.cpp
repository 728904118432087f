/* fldcopy.cpp - whole field lists: deep copies, merges, copying one field under another
 * name, comparing two fields and the difference of two lists (see ov_fldops.h). */
#include <math.h>
#include <string.h>

#include "fld_node.h"
#include "ov_fldops.h"
#include "ov_mem.h"
#include "ov_point.h"
#include "ov_str.h"

// kCopyTextLength caps the text copied by ov_FldList_copyFld; kCompareTolerance is the difference
// or distance below which reals and triples compare equal.
enum { kCopyTextLength = 512 };
static const double kCompareTolerance = 0.001;

static bool isTriple(TCHAR type) {
    return type == OV_FLDTYPE_DPOINT || type == OV_FLDTYPE_MPOINT || type == OV_FLDTYPE_VECTOR ||
           type == OV_FLDTYPE_POINT;
}

/* A deep copy of node; NULL when memory runs out. */
static ov_FldNode* copyNode(const ov_FldNode* node) {
    // Types outside this set are copied as U fields without a value, so a value of unknown shape
    // is never duplicated.
    bool known = node->type == OV_FLDTYPE_CHAR || node->type == OV_FLDTYPE_HANDLE ||
                 node->type == OV_FLDTYPE_INT || node->type == OV_FLDTYPE_LONG ||
                 node->type == OV_FLDTYPE_REAL || node->type == OV_FLDTYPE_LIST ||
                 node->type == OV_FLDTYPE_STRLIST || isTriple(node->type);
    ov_FldNode* copy =
        fldNodeMake(node->name, known ? node->type : static_cast<TCHAR>(OV_FLDTYPE_UNKNOWN));
    if (!copy || !known)
        return copy;
    bool made = true;
    switch (node->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE:
        copy->value.text = ov_Str_dup(node->value.text);
        made = !node->value.text || copy->value.text;
        break;
    case OV_FLDTYPE_LIST:
        copy->value.fldList = node->value.fldList ? ov_FldList_copy(node->value.fldList) : NULL;
        made = !node->value.fldList || copy->value.fldList;
        break;
    case OV_FLDTYPE_STRLIST:
        copy->value.strList = node->value.strList ? ov_StrList_copy(node->value.strList) : NULL;
        made = !node->value.strList || copy->value.strList;
        break;
    default: /* numbers and triples */
        // Numbers and triples hold no pointers, so copying the value bytes is a full copy.
        memcpy(&copy->value, &node->value, sizeof copy->value);
        break;
    }
    if (!made) {
        copy->type = OV_FLDTYPE_UNKNOWN; /* nothing to release */
        fldNodeDestroy(copy);
        return NULL;
    }
    return copy;
}

int ov_FldList_concatenate(ov_FldList* dst, ov_FldList* src) {
    if (!dst || !src)
        return 0;
    // A field whose copy cannot be made is skipped: fldAppend answers -4 for the NULL copy and the
    // loop goes on.
    for (ov_LnkNode* link = src->first; link; link = link->next)
        if (link->element)
            fldAppend(dst, copyNode(static_cast<const ov_FldNode*>(link->element)));
    // src is left without a current field.
    src->current = NULL;
    return 1;
}

// A NULL list gives an empty copy; the answer is NULL only when the new list cannot be made.
ov_FldList* ov_FldList_copy(ov_FldList* list) {
    ov_FldList* copy = ov_LnkList_create(nullptr);
    if (copy && list)
        ov_FldList_concatenate(copy, list);
    return copy;
}

/* Stores a string list in the first field of that name (its old value released) or in a
 * new field; takes over strList only when it answers 1. */
static int modStrList(ov_FldList* list, const TCHAR* name, ov_StrList* strList) {
    ov_FldNode* node = ov_FldList_find(list, name);
    if (!node)
        return ov_FldList_appStrList(list, name, strList);
    fldNodeReleaseValue(node);
    node->type = OV_FLDTYPE_STRLIST;
    node->value.strList = strList;
    return OV_FLD_DONE;
}

/* Stores the value of field under name in list by the changing operation of its type. */
static int modLike(ov_FldList* list, const TCHAR* name, const ov_FldNode* field) {
    const double* xyz = field->value.xyz;
    switch (field->type) {
    case OV_FLDTYPE_CHAR:
        return ov_FldList_modChar(list, name, field->value.text);
    case OV_FLDTYPE_HANDLE:
        return ov_FldList_modHandle(list, name, field->value.text);
    case OV_FLDTYPE_INT:
        return ov_FldList_modInt(list, name, field->value.integer);
    case OV_FLDTYPE_LONG:
        return ov_FldList_modLong(list, name, field->value.integer);
    case OV_FLDTYPE_REAL:
        return ov_FldList_modReal(list, name, field->value.real);
    case OV_FLDTYPE_POINT:
        return ov_FldList_modPoint(list, name, xyz);
    case OV_FLDTYPE_MPOINT:
        return ov_FldList_modMpoint(list, name, xyz);
    case OV_FLDTYPE_DPOINT:
        return ov_FldList_modDpoint(list, name, xyz);
    case OV_FLDTYPE_VECTOR:
        return ov_FldList_modVector(list, name, xyz);
    case OV_FLDTYPE_LIST: {
        // The nested list is deep-copied first; when storing fails the copy is destroyed here,
        // since the store takes it over only on success.
        ov_FldList* nested = field->value.fldList ? ov_FldList_copy(field->value.fldList) : NULL;
        if (field->value.fldList && !nested)
            return OV_FLD_NO_MEMORY;
        int result = ov_FldList_modList(list, name, nested);
        if (result != OV_FLD_DONE)
            ov_FldList_destroy(nested);
        return result;
    }
    case OV_FLDTYPE_STRLIST: {
        ov_StrList* strings = field->value.strList ? ov_StrList_copy(field->value.strList) : NULL;
        if (field->value.strList && !strings)
            return OV_FLD_NO_MEMORY;
        int result = modStrList(list, name, strings);
        if (result != OV_FLD_DONE)
            ov_StrList_destroy(strings);
        return result;
    }
    default:
        return ov_FldList_modUnknown(list, name);
    }
}

// Each named src field replaces the value of the first dst field of that name, or is appended;
// failures of single fields are not reported.
int ov_FldList_combine(ov_FldList* dst, ov_FldList* src) {
    if (!dst || !src)
        return 0;
    for (ov_LnkNode* link = src->first; link; link = link->next) {
        const ov_FldNode* field = static_cast<const ov_FldNode*>(link->element);
        if (field && field->name)
            modLike(dst, field->name, field);
    }
    src->current = NULL;
    return 1;
}

int ov_FldList_copyFld(ov_FldList* src, const TCHAR* srcName, ov_FldList* dst,
                       const TCHAR* dstName) {
    if (!src || !srcName || !dst || !dstName)
        return 0;
    const ov_FldNode* field = ov_FldList_find(src, srcName);
    if (!field)
        return 0;
    // Texts are read through the current field of src, which the find above has just set, and are
    // cut to 512 characters; V, S and U fields are not copied, yet the answer is still 1.
    if (field->type == OV_FLDTYPE_CHAR || field->type == OV_FLDTYPE_HANDLE) {
        TCHAR text[kCopyTextLength + 1] = {0};
        ov_FldList_currChar(src, text, kCopyTextLength);
        ov_FldList_modChar(dst, dstName, text);
    } else if (field->type != OV_FLDTYPE_LIST && field->type != OV_FLDTYPE_STRLIST &&
               field->type != OV_FLDTYPE_UNKNOWN) {
        modLike(dst, dstName, field);
    }
    return 1;
}

/* ---- comparison ---- */

template <typename T> static int order(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int ov_FldList_compareNode(const ov_FldNode* a, const ov_FldNode* b) {
    if (!a || !b)
        return -2;
    if (a->type != b->type)
        return order(a->type, b->type);
    switch (a->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE:
        return order(
            _tcscmp(a->value.text ? a->value.text : _T(""), b->value.text ? b->value.text : _T("")),
            0);
    // Reals within 0.001 are equal: 1.0004 and 1.0 give 0, 1.002 and 1.0 give 1.
    case OV_FLDTYPE_REAL: {
        double difference = a->value.real - b->value.real;
        if (fabs(difference) < kCompareTolerance)
            return 0;
        return difference < 0 ? -1 : 1;
    }
    case OV_FLDTYPE_INT:
    case OV_FLDTYPE_LONG:
        return order(a->value.integer, b->value.integer);
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_VECTOR:
    case OV_FLDTYPE_POINT: {
        double distance = 0.0;
        ov_Point_distance(&distance, a->value.xyz, b->value.xyz);
        // Triples have no order: 0 when closer than 0.001, otherwise 1, never -1.
        return distance < kCompareTolerance ? 0 : 1;
    }
    default:
        // V, S and unknown fields of the same type always compare equal.
        return 0;
    }
}

ov_FldList* ov_FldList_diff(ov_FldList* a, ov_FldList* b, int includeMissing) {
    if (!a)
        return NULL;
    ov_FldList* taken = NULL;
    for (ov_LnkNode* link = a->first; link; link = link->next) {
        const ov_FldNode* field = static_cast<const ov_FldNode*>(link->element);
        if (!field || !field->name)
            continue;
        const ov_FldNode* other = ov_FldList_find(b, field->name);
        // A field of a goes into the result when b has a different field of that name, or, with
        // includeMissing, when b has none.
        bool take = other ? ov_FldList_compareNode(field, other) != 0 : includeMissing != 0;
        if (!take)
            continue;
        // The result list does not exist yet when this fails, so nothing is left behind; the
        // answer is NULL.
        if (!taken && !(taken = ov_LnkList_create(nullptr)))
            return NULL;
        fldAppend(taken, copyNode(field));
    }
    a->current = NULL;
    // When every copy failed the empty list is destroyed, so NULL means no differing field or no
    // memory.
    if (taken && ov_LnkList_length(taken) == 0) {
        ov_FldList_destroy(taken);
        taken = NULL;
    }
    return taken;
}
