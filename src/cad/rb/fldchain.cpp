/* fldchain.cpp - the brace layout of fields shared by extended data and drawing data
 * (fldchain.h). */
#include "fldchain.h"

#include <cmath>
#include <map>

#include "ov_diag.h"
#include "ov_fldops.h"
#include "ov_rbfld.h"
#include "ov_xdata.h"
#include "rb_internal.h"

namespace ovcad {

namespace {

/* The "}" that ends the values behind a field's name; null when the chain ends, or the next
 * field opens, before one. */
resbuf* closingBrace(resbuf* values) {
    for (resbuf* item = values; item; item = item->rbnext) {
        if (item->restype != kBraceCode)
            continue;
        return textOf(item)[0] == _T('}') ? item : nullptr;
    }
    return nullptr;
}

/* Appends "{" and the name behind end, the chain's last buffer; the name's buffer. */
resbuf* appendFieldName(resbuf* end, const TCHAR* name) {
    if (!ov_Rb_insEnd(&end, kBraceCode, _T("{")) || !ov_Rb_insEnd(&end, kTextCode, name))
        return nullptr;
    return ov_Rb_getLast(end);
}

/* Orders names as the field lookup compares them: without regard to case. */
struct NoCase {
    bool operator()(const TCHAR* a, const TCHAR* b) const { return _tcsicmp(a, b) < 0; }
};

/* The fields of a chain by name and its last buffer, looked up once and kept as fields are
 * written, so that writing n fields does not walk the chain n times. A name stands for its
 * first field, as ov_Xdata_findField finds it. */
class FieldIndex {
public:
    explicit FieldIndex(resbuf* anchor) : end_(anchor) {
        for (resbuf* item = anchor->rbnext; item; item = item->rbnext) {
            if (resbuf* name = fieldNameAt(item))
                names_.emplace(textOf(name), name);
            end_ = item;
        }
    }
    /* The name buffer of the first field named name; null when there is none. */
    resbuf* find(const TCHAR* name) const {
        auto found = names_.find(name);
        return found == names_.end() ? nullptr : found->second;
    }
    /* Appends a field name behind the chain's end; its buffer, or null. */
    resbuf* append(const TCHAR* name) {
        resbuf* buffer = appendFieldName(end_, name);
        if (buffer) {
            names_.emplace(textOf(buffer), buffer);
            end_ = buffer;
        }
        return buffer;
    }
    /* Takes the end of the values behind name as the chain's end. */
    void endAfter(resbuf* name) { end_ = ov_Rb_getLast(name); }

private:
    std::map<const TCHAR*, resbuf*, NoCase> names_;
    resbuf* end_;
};

/* A new list holding one field of the name and the value; null when it cannot be made. */
ov_FldList* singleField(const TCHAR* fld, int type, const void* value) {
    ov_FldList* list = ov_FldList_create(nullptr);
    if (list && ov_FldList_addVal(list, fld, type, value) != OV_FLD_DONE) {
        ov_FldList_destroy(list);
        return nullptr;
    }
    return list;
}

/* Calls visit(node) for each value of the field: the elements of a nested list, else the
 * field itself. */
template <class Visit> void eachValue(ov_FldNode* field, Visit visit) {
    if (field->type != OV_FLDTYPE_LIST) {
        visit(field);
        return;
    }
    ov_FldList* values = field->value.fldList;
    for (ov_LnkNode* node = values ? values->first : nullptr; node; node = node->next)
        visit(static_cast<ov_FldNode*>(node->element));
}

/* 1 when the field's numbers are all finite (nested lists searched through): no drawing
 * holds NaN or an infinity. */
bool isStorable(const ov_FldNode* field) {
    switch (field->type) {
    case OV_FLDTYPE_REAL:
        return std::isfinite(field->value.real);
    case OV_FLDTYPE_POINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_VECTOR:
        return std::isfinite(field->value.xyz[0]) && std::isfinite(field->value.xyz[1]) &&
               std::isfinite(field->value.xyz[2]);
    case OV_FLDTYPE_LIST:
        for (ov_LnkNode* node = field->value.fldList ? field->value.fldList->first : nullptr; node;
             node = node->next)
            if (!isStorable(static_cast<const ov_FldNode*>(node->element)))
                return false;
        return true;
    default:
        return true;
    }
}

} // namespace

resbuf* fieldNameAt(resbuf* item) {
    resbuf* name = item->rbnext;
    return name && ov_Rb_typeRb(item) == OV_RB_LISTBEGIN && ov_Rb_typeRb(name) == OV_RB_TEXT
               ? name
               : nullptr;
}

int writeFields(resbuf* anchor, ov_FldList* list) {
    for (ov_FldList_start(list); !ov_FldList_eol(list); ov_FldList_next(list)) {
        const ov_FldNode* field = ov_FldList_curr(list);
        if (!isStorable(field)) {
            OV_DIAG(1, OV_DIAG_MSG,
                    _T("Field '%s' holds a number that is not finite; nothing written."),
                    field->name);
            return 0;
        }
    }
    FieldIndex fields(anchor);
    for (ov_FldList_start(list); !ov_FldList_eol(list); ov_FldList_next(list)) {
        const ov_FldNode* field = ov_FldList_curr(list);
        resbuf* kept = nullptr;
        resbuf* name = fields.find(field->name);
        if (name) {
            resbuf* close = closingBrace(name->rbnext);
            if (!close) {
                OV_DIAG(1, OV_DIAG_MSG, _T("Field '%s' has no closing brace; nothing written."),
                        field->name);
                return 0;
            }
            kept = close->rbnext;
            close->rbnext = nullptr;
            ov_ResBuf_release(name->rbnext);
            name->rbnext = nullptr;
        } else if (!(name = fields.append(field->name))) {
            return 0;
        }
        resbuf* values = nullptr;
        int written = ov_Rb_convertFldListToRb(&values, list, 1, 0, 1, 1);
        name->rbnext = values;
        ov_Rb_join(name, kept);
        if (written != 1)
            return 0;
        if (!kept) /* the field is the chain's last */
            fields.endAfter(name);
    }
    return 1;
}

ov_FldList* readFields(resbuf* first) {
    ov_FldList* list = nullptr;
    resbuf* cursor = first;
    if (!first || ov_Rb_convertRbToFldList(&list, &cursor, 1) != 1)
        return nullptr;
    if (ov_FldList_count(list) == 0) {
        ov_FldList_destroy(list);
        return nullptr;
    }
    return list;
}

void readTemplate(resbuf* first, ov_FldList* templ, const TCHAR* caller) {
    ov_FldList* stored = readFields(first);
    // Template fields not stored go; stored fields not asked for go; the rest is combined.
    ov_FldList_start(templ);
    while (!ov_FldList_eol(templ)) {
        const ov_FldNode* field = ov_FldList_curr(templ);
        if (stored && ov_FldList_find(stored, field->name)) {
            ov_FldList_next(templ);
            continue;
        }
        OV_DIAG(2, OV_DIAG_MSG, _T("%s - field '%s' not found."), caller, field->name);
        bool last = ov_FldList_curr(templ) == static_cast<ov_FldNode*>(templ->last->element);
        ov_FldList_delCurr(templ);
        if (last)
            break;
    }
    if (stored) {
        ov_FldList_start(stored);
        while (!ov_FldList_eol(stored)) {
            const TCHAR* name = ov_FldList_curr(stored)->name;
            if (ov_FldList_find(templ, name)) {
                ov_FldList_next(stored);
                continue;
            }
            bool last = ov_FldList_curr(stored) == static_cast<ov_FldNode*>(stored->last->element);
            ov_FldList_delCurr(stored);
            if (last)
                break;
        }
        ov_FldList_combine(templ, stored);
        ov_FldList_destroy(stored);
    }
    ov_FldList_start(templ);
}

const void* nodeValue(const ov_FldNode* node) {
    switch (node->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE:
        return node->value.text ? node->value.text : _T("");
    case OV_FLDTYPE_INT:
    case OV_FLDTYPE_LONG:
        return &node->value.integer;
    case OV_FLDTYPE_REAL:
        return &node->value.real;
    default:
        return node->value.xyz;
    }
}

ov_FldList* fieldWithValue(ov_FldList* current, const TCHAR* fld, int type, const void* value,
                           int replace, int unique, bool* present) {
    *present = false;
    ov_FldNode* field = current ? ov_FldList_find(current, fld) : nullptr;
    if (replace || !field) {
        ov_FldList_destroy(current);
        return singleField(fld, type, value);
    }
    if (unique) {
        ov_FldList* probe = singleField(fld, type, value);
        if (!probe) {
            ov_FldList_destroy(current);
            return nullptr;
        }
        const auto* given = static_cast<const ov_FldNode*>(probe->first->element);
        eachValue(field, [&](const ov_FldNode* stored) {
            if (ov_FldList_compareNode(stored, given) == 0)
                *present = true;
        });
        ov_FldList_destroy(probe);
        if (*present)
            return current;
    }
    if (ov_FldList_addVal(current, fld, type, value) != OV_FLD_DONE) {
        ov_FldList_destroy(current);
        return nullptr;
    }
    return current;
}

ov_FldList* fieldWithoutValue(ov_FldList* current, const TCHAR* fld, int type, const void* value,
                              int all, bool* removed) {
    *removed = false;
    ov_FldNode* field = current ? ov_FldList_find(current, fld) : nullptr;
    ov_FldList* probe = singleField(fld, type, value);
    ov_FldList* rest = ov_FldList_create(nullptr);
    if (!field || !probe || !rest) {
        ov_FldList_destroy(probe);
        ov_FldList_destroy(rest);
        return nullptr;
    }
    const auto* given = static_cast<const ov_FldNode*>(probe->first->element);
    bool kept = true;
    eachValue(field, [&](const ov_FldNode* stored) {
        if ((all || !*removed) && ov_FldList_compareNode(stored, given) == 0)
            *removed = true;
        else if (ov_FldList_addVal(rest, fld, stored->type, nodeValue(stored)) != OV_FLD_DONE &&
                 stored->type != OV_FLDTYPE_UNKNOWN)
            kept = false;
    });
    ov_FldList_destroy(probe);
    if (!kept) {
        ov_FldList_destroy(rest);
        return nullptr;
    }
    return rest;
}

} // namespace ovcad
