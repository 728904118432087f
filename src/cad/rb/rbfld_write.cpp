/* rbfld_write.cpp - field lists written as result-buffer chains in Lisp or xdata form (see
 * ov_rbfld.h). */
#include <climits>

#include "lisp_app.h"
#include "ov_rbfld.h"
#include "rb_internal.h"

namespace {

/* The xdata code of a point type letter. */
int xdataPointCode(TCHAR type) {
    switch (type) {
    case OV_FLDTYPE_MPOINT:
        return 1011;
    case OV_FLDTYPE_DPOINT:
        return 1012;
    case OV_FLDTYPE_VECTOR:
        return 1013;
    default:
        return 1010;
    }
}

bool fitsShort(int value) {
    return value >= SHRT_MIN && value <= SHRT_MAX;
}

/* Appends the value(s) of one field. False for a type the xdata form refuses, a value it
 * cannot hold, or when memory runs out. */
bool appendValues(resbuf** chain, const ov_FldNode* field, bool xdata) {
    switch (field->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE: {
        const TCHAR* text = field->value.text ? field->value.text : _T("");
        int code = xdata ? (field->type == OV_FLDTYPE_CHAR ? 1000 : 1005) : RTSTR;
        return ov_Rb_insEnd(chain, code, text);
    }
    case OV_FLDTYPE_INT: {
        int value = field->value.integer;
        if (!fitsShort(value)) {
            // Lisp gets the whole integer; extended data has no room for it.
            return !xdata && ov_Rb_insEnd(chain, RTLONG, &value);
        }
        short small = short(value);
        return ov_Rb_insEnd(chain, xdata ? 1070 : RTSHORT, &small);
    }
    case OV_FLDTYPE_LONG: {
        int value = field->value.integer;
        return ov_Rb_insEnd(chain, xdata ? 1071 : RTLONG, &value);
    }
    case OV_FLDTYPE_REAL:
        return ov_Rb_insEnd(chain, xdata ? 1040 : RTREAL, &field->value.real);
    case OV_FLDTYPE_POINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_VECTOR:
        return ov_Rb_insEnd(chain, xdata ? xdataPointCode(field->type) : RT3DPOINT,
                            field->value.xyz);
    case OV_FLDTYPE_UNKNOWN:
        return true;
    case OV_FLDTYPE_LIST: {
        const ov_FldList* values = field->value.fldList;
        for (const ov_LnkNode* node = values ? values->first : nullptr; node; node = node->next)
            if (!appendValues(chain, static_cast<const ov_FldNode*>(node->element), xdata))
                return false;
        return true;
    }
    default:
        return !xdata && ov_Rb_insEnd(chain, RTNIL, nullptr);
    }
}

/* Appends one field, as ov_Rb_convertFldListToRbExt describes. */
bool appendField(resbuf** chain, const ov_FldNode* field, bool xdata, bool open, bool close,
                 bool group, bool lispBrackets) {
    const bool xdataBrackets = xdata && !lispBrackets;
    if (group && open) {
        bool opened =
            xdataBrackets ? ov_Rb_insEnd(chain, 1002, _T("{")) : ov_Rb_insEnd(chain, RTLB, nullptr);
        if (!opened)
            return false;
        if (field->name && field->name[0] &&
            !ov_Rb_insEnd(chain, xdata ? 1000 : RTSTR, field->name))
            return false;
    }
    if (!appendValues(chain, field, xdata))
        return false;
    if (group && close)
        return xdataBrackets ? ov_Rb_insEnd(chain, 1002, _T("}"))
                             : ov_Rb_insEnd(chain, RTLE, nullptr);
    return true;
}

/* The null link at the end of the chain that link leads into. */
resbuf** linkBehind(resbuf** link) {
    while (*link)
        link = &(*link)->rbnext;
    return link;
}

/* The chain of a whole list in Lisp form (see ov_FldList_toRb). */
resbuf* listToRb(ov_FldList* list, int pairs, int brackets, bool lispBrackets) {
    if (!list)
        return nullptr;
    resbuf* chain = nullptr;
    /* the link behind the last buffer: each field is appended there, so that appending walks
     * only the buffers of that field, not the whole chain */
    resbuf** end = &chain;
    bool ok = !brackets || ov_Rb_insEnd(end, RTLB, nullptr);
    for (const ov_LnkNode* node = list->first; node && ok; node = node->next) {
        const auto* field = static_cast<const ov_FldNode*>(node->element);
        const bool named = field->name && field->name[0];
        end = linkBehind(end);
        if (pairs)
            ok = appendField(end, field, false, true, true, true, lispBrackets);
        else if (named)
            ok = ov_Rb_insEnd(end, RTSTR, field->name);
    }
    if (ok && brackets)
        ok = ov_Rb_insEnd(linkBehind(end), RTLE, nullptr);
    if (!ok) {
        ov_ResBuf_release(chain);
        return nullptr;
    }
    return chain;
}

} // namespace

int ov_Rb_convertFldListToRbExt(resbuf** chain, ov_FldList* list, int xdata, int open, int close,
                                int group, int lispBrackets) {
    if (!chain)
        return 0;
    const ov_FldNode* field = ov_FldList_curr(list);
    if (!field)
        return 1;
    return appendField(chain, field, xdata != 0, open != 0, close != 0, group != 0,
                       lispBrackets != 0);
}

int ov_Rb_convertFldListToRb(resbuf** chain, ov_FldList* list, int xdata, int open, int close,
                             int group) {
    return ov_Rb_convertFldListToRbExt(chain, list, xdata, open, close, group, 0);
}

resbuf* ov_FldList_toRb(ov_FldList* list, int pairs, int brackets) {
    return listToRb(list, pairs, brackets, false);
}

resbuf* ov_FldList_toRbForInvoke(ov_FldList* list, int pairs, int brackets) {
    return listToRb(list, pairs, brackets, true);
}

int ov_FldList_returnList(ov_FldList* list) {
    return ov_Rb_returnList(ov_FldList_toRb(list, 1, 0));
}
