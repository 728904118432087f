/* fldconvert.cpp - field lists from "name = value" strings and from database field lists,
 * the rotation and translation of geometric fields, and the text of a single field (see
 * ov_fldops.h). */
#include <string.h>

#include "fld_node.h"
#include "os_text.h"
#include "ov_fldops.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_point.h"
#include "ov_str.h"

enum { kDbTextLength = 511 };

ov_FldList* ov_FldList_fromEnvList(ov_StrList* strList) {
    if (!strList)
        return NULL;
    ov_FldList* list = NULL;
    for (ov_LnkNode* link = strList->first; link; link = link->next) {
        const ov_StrListNode* item = static_cast<const ov_StrListNode*>(link->element);
        if (!item || !item->text)
            continue;
        size_t size = _tcslen(item->text) + 1;
        // Both buffers are as long as the whole entry, so either part produced by ov_Ini_parse
        // fits.
        ov::os::tstring name(size, 0), value(size, 0);
        ov_Ini_parse(item->text, &name[0], &value[0]);
        // Entries with an empty name or an empty value are skipped.
        if (!name[0] || !value[0])
            continue;
        // The list is made only at the first usable entry, so a string list with none gives NULL.
        if (!list && !(list = ov_LnkList_create(nullptr)))
            return NULL;
        ov_FldList_appChar(list, name.c_str(), value.c_str());
    }
    // A list that ov_FldList_start does not accept is destroyed and NULL returned.
    if (list && !ov_FldList_start(list)) {
        ov_FldList_destroy(list);
        list = NULL;
    }
    return list;
}

ov_FldList* ov_FldList_fromDbFldList(ov_DbFldList* dbList) {
    ov_FldList* list = ov_LnkList_create(nullptr);
    if (!list)
        return NULL;
    // A NULL dbList gives an empty list rather than NULL; names and values longer than 511
    // characters are cut.
    for (ov_LnkNode* link = dbList ? dbList->first : NULL; link; link = link->next) {
        const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(link->element);
        if (!node || !node->name[0])
            continue;
        TCHAR name[kDbTextLength + 1], text[kDbTextLength + 1];
        ov_Str_ncpy(name, node->name, kDbTextLength);
        ov_Str_ncpy(text, node->value, kDbTextLength);
        if (node->type == _T('N') && node->decimals > 0) {
            TCHAR* comma = _tcschr(text, _T(','));
            if (comma)
                *comma = _T('.');
            ov_FldList_appReal(list, name, _tcstod(text, NULL));
        } else if (node->type == _T('N')) {
            ov_FldList_appInt(list, name, fldTextToInt(text));
        } else {
            ov_FldList_appChar(list, name, text);
        }
    }
    return list;
}

static bool isPosition(TCHAR type) {
    return type == OV_FLDTYPE_MPOINT || type == OV_FLDTYPE_POINT;
}

static bool isDirection(TCHAR type) {
    return type == OV_FLDTYPE_DPOINT || type == OV_FLDTYPE_VECTOR;
}

int ov_FldList_applyTransform(ov_FldList* list, const double* translation,
                              const ov_RotMatrix* rotation, const TCHAR* letters) {
    // Answers 0 when there is nothing to do; otherwise 1, or the result of the last rotation or
    // addition that did not answer 1.
    if (!list || !letters || (!translation && !rotation))
        return 0;
    int result = 1;
    for (ov_LnkNode* link = list->first; link; link = link->next) {
        ov_FldNode* field = static_cast<ov_FldNode*>(link->element);
        // Only triple fields whose type letter appears in letters are touched, and they are
        // changed in place.
        if (!field || !(isPosition(field->type) || isDirection(field->type)) ||
            !_tcschr(letters, field->type))
            continue;
        double* xyz = field->value.xyz;
        // Directions are rotated but never translated, since moving does not change a direction.
        if (isDirection(field->type)) {
            if (rotation) {
                int step = ov_RotMatrix_rotateVector(xyz, rotation);
                if (step != 1)
                    result = step;
            }
            continue;
        }
        // Positions are rotated first, then translated; when the rotation fails the translation is
        // skipped for that field.
        int step = rotation ? ov_RotMatrix_rotatePoint(xyz, rotation) : 1;
        if (step != 1)
            result = step;
        else if (translation && (step = ov_Point_add(xyz, xyz, translation)) != 1)
            result = step;
    }
    return result;
}

// Returns a new text, or NULL when memory runs out; an unknown type or a NULL node gives an empty
// text.
TCHAR* ov_FldNode_getFldValue(const ov_FldNode* node) {
    const TCHAR* format = NULL;
    TCHAR type = node ? node->type : 0;
    switch (type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE:
        return ov_Str_dup(node->value.text ? node->value.text : _T(""));
    case OV_FLDTYPE_INT:
    case OV_FLDTYPE_LONG:
        format = _T("%d");
        break;
    case OV_FLDTYPE_REAL:
        format = _T("%f");
        break;
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_VECTOR:
    case OV_FLDTYPE_POINT:
        // A triple prints its type letter and three coordinates to three decimals, e.g.
        // "<letter>:1.000 2.500 0.000".
        format = _T("%c:%.3f %.3f %.3f");
        break;
    default:
        return ov_Str_dup(_T(""));
    }
    /* Formats twice: first for the length ("%f" of a large number is long). */
    for (int pass = 0, size = 1;; pass++) {
        TCHAR* text = static_cast<TCHAR*>(ov_Malloc(static_cast<size_t>(size) * sizeof(TCHAR)));
        if (!text)
            return NULL;
        int length;
        if (type == OV_FLDTYPE_REAL)
            length = _sntprintf(text, static_cast<size_t>(size), format, node->value.real);
        else if (type == OV_FLDTYPE_INT || type == OV_FLDTYPE_LONG)
            length = _sntprintf(text, static_cast<size_t>(size), format, node->value.integer);
        else
            length = _sntprintf(text, static_cast<size_t>(size), format, type, node->value.xyz[0],
                                node->value.xyz[1], node->value.xyz[2]);
        if (pass > 0 || length < size)
            return text;
        ov_Free(text);
        // Example: I 12345 prints 5 characters into the one-place buffer, so size becomes 6 and
        // the second pass returns "12345"; the second pass always returns.
        size = length + 1;
    }
}

// Answers 1 when text was stored in the node's current type; 0 for a NULL node, a NULL number text
// or a non-scalar type, with the value unchanged. For C and H the copy is made before the old text
// is freed, so a failed copy keeps the old text; a NULL text stores NULL.
int ov_FldNode_updateFldValue(ov_FldNode* node, const TCHAR* text) {
    if (!node)
        return 0;
    switch (node->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE: {
        TCHAR* copy = ov_Str_dup(text);
        if (text && !copy)
            return 0;
        ov_Free(node->value.text);
        node->value.text = copy;
        return 1;
    }
    case OV_FLDTYPE_INT:
    case OV_FLDTYPE_LONG:
        if (!text)
            return 0;
        node->value.integer = fldTextToInt(text);
        return 1;
    case OV_FLDTYPE_REAL:
        if (!text)
            return 0;
        node->value.real = _tcstod(text, NULL);
        return 1;
    default:
        return 0;
    }
}
