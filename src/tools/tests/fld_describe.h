/* fld_describe.h - a field list written as one line of text, for tests that compare whole
 * lists: NAME:TYPE(value) per field, nested lists in brackets, the current field starred. */
#pragma once

#include "os_text.h"
#include "ov_fld.h"

namespace fld_describe {

using ov::os::tstring;

inline tstring number(double value) {
    TCHAR text[64];
    _sntprintf(text, 64, _T("%g"), value);
    return text;
}

/* The fields in order as NAME:TYPE(value), nested lists in brackets, and the current field
 * marked with a star, e.g. "POS:P(1,2,3) *N:I(0) X:U". */
inline tstring describe(ov_FldList* list) {
    tstring out;
    if (!list)
        return _T("null");
    for (ov_LnkNode* link = list->first; link; link = link->next) {
        const ov_FldNode* node = static_cast<const ov_FldNode*>(link->element);
        if (!out.empty())
            out += _T(' ');
        if (link == list->current)
            out += _T('*');
        out += node->name ? node->name : _T("(null)");
        out += _T(':');
        out += node->type;
        switch (node->type) {
        case OV_FLDTYPE_CHAR:
        case OV_FLDTYPE_HANDLE:
            out += node->value.text ? tstring(_T("(")) + node->value.text + _T(")") : _T("()");
            break;
        case OV_FLDTYPE_INT:
        case OV_FLDTYPE_LONG:
            out += _T("(") + number(node->value.integer) + _T(")");
            break;
        case OV_FLDTYPE_REAL:
            out += _T("(") + number(node->value.real) + _T(")");
            break;
        case OV_FLDTYPE_DPOINT:
        case OV_FLDTYPE_MPOINT:
        case OV_FLDTYPE_VECTOR:
        case OV_FLDTYPE_POINT:
            out += _T("(") + number(node->value.xyz[0]) + _T(",") + number(node->value.xyz[1]) +
                   _T(",") + number(node->value.xyz[2]) + _T(")");
            break;
        case OV_FLDTYPE_LIST:
            out += _T("[") + describe(node->value.fldList) + _T("]");
            break;
        case OV_FLDTYPE_STRLIST:
            out += _T("[") + number(ov_LnkList_length(node->value.strList)) + _T(" strings]");
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace fld_describe
