/* rbfld_read.cpp - result-buffer chains in Lisp or xdata form read into field lists (see
 * ov_rbfld.h). */
#include "ov_rbfld.h"

#include <unordered_set>

#include "ov_str.h"
#include "rb_internal.h"

using ovcad::textOf;
using ovcad::traceReader;
using ovcad::tstring;

namespace {

const TCHAR* const kConverter = _T("ov_Rb_convertRbToFldList");

/* One value on its way into a field. */
struct FieldValue {
    TCHAR type = OV_FLDTYPE_UNKNOWN;
    int integer = 0;
    double real = 0.0;
    const TCHAR* text = nullptr;
    double xyz[3] = {0.0, 0.0, 0.0};
};

/* The two setters of one field type that take a value of type V: add a further value, or
 * set the field. */
template <typename V> struct Setters {
    TCHAR type;
    int (*add)(ov_FldList*, const TCHAR*, V);
    int (*mod)(ov_FldList*, const TCHAR*, V);
};

const Setters<const TCHAR*> kTextSetters[] = {
    {OV_FLDTYPE_CHAR, ov_FldList_addCharVal, ov_FldList_modChar},
    {OV_FLDTYPE_HANDLE, ov_FldList_addHandleVal, ov_FldList_modHandle},
};
const Setters<int> kIntegerSetters[] = {
    {OV_FLDTYPE_INT, ov_FldList_addIntVal, ov_FldList_modInt},
    {OV_FLDTYPE_LONG, ov_FldList_addLongVal, ov_FldList_modLong},
};
const Setters<double> kRealSetters[] = {
    {OV_FLDTYPE_REAL, ov_FldList_addRealVal, ov_FldList_modReal},
};
const Setters<const double*> kPointSetters[] = {
    {OV_FLDTYPE_POINT, ov_FldList_addPointVal, ov_FldList_modPoint},
    {OV_FLDTYPE_MPOINT, ov_FldList_addMpointVal, ov_FldList_modMpoint},
    {OV_FLDTYPE_DPOINT, ov_FldList_addDpointVal, ov_FldList_modDpoint},
    {OV_FLDTYPE_VECTOR, ov_FldList_addVectorVal, ov_FldList_modVector},
};

/* Stores value with the setter of the type from the table into *done; false when the table
 * has no setter of the type. */
template <typename V, size_t N>
bool putWith(const Setters<V> (&table)[N], TCHAR type, ov_FldList* list, const TCHAR* name, V value,
             bool add, int* done) {
    for (const Setters<V>& setters : table) {
        if (setters.type == type) {
            *done = (add ? setters.add : setters.mod)(list, name, value);
            return true;
        }
    }
    return false;
}

/* Sets the field to the value (add false) or adds the value as a further one (add true). */
bool putField(ov_FldList* list, const TCHAR* name, const FieldValue& v, bool add) {
    if (!list)
        return false;
    int done = 0;
    if (!putWith(kTextSetters, v.type, list, name, v.text, add, &done) &&
        !putWith(kIntegerSetters, v.type, list, name, v.integer, add, &done) &&
        !putWith(kRealSetters, v.type, list, name, v.real, add, &done) &&
        !putWith(kPointSetters, v.type, list, name, static_cast<const double*>(v.xyz), add, &done))
        done = add ? ov_FldList_addUnknownVal(list, name) : ov_FldList_modUnknown(list, name);
    return done == OV_FLD_DONE;
}

/* Where the reader puts the fields it reads. Each new field is built alone in a list of its
 * own and then appended to the whole list, so that the setters, which look a field up by
 * name, look through that one field and not through every field read before it: n fields
 * are read in about n log n steps. A name the whole list already holds (a field that comes
 * twice) goes to the whole list itself, as the setters would take it there. */
class FieldSink {
public:
    explicit FieldSink(ov_FldList* whole) : whole_(whole) {
        for (ov_LnkNode* node = whole->first; node; node = node->next)
            if (node->element)
                names_.insert(upper(static_cast<const ov_FldNode*>(node->element)->name));
    }
    FieldSink(const FieldSink&) = delete;
    FieldSink& operator=(const FieldSink&) = delete;
    ~FieldSink() { ov_FldList_destroy(single_); }

    /* The list that the values of the field name go to; null when no list can be made. */
    ov_FldList* listFor(const TCHAR* name) {
        tstring key = upper(name);
        if (single_ && key == singleName_)
            return single_;
        finish();
        if (names_.count(key))
            return whole_;
        single_ = ov_FldList_create(nullptr);
        singleName_ = key;
        return single_;
    }
    /* Appends the field built alone to the whole list. */
    void finish() {
        if (!single_)
            return;
        ov_LnkList_join(whole_, single_, 0);
        single_ = nullptr;
        names_.insert(singleName_);
    }

private:
    /* Field names as the field lookup compares them. */
    static tstring upper(const TCHAR* name) {
        tstring text = name ? name : _T("");
        ov_Str_toUpper(&text[0], text.c_str());
        return text;
    }
    ov_FldList* whole_;
    ov_FldList* single_ = nullptr;
    tstring singleName_;
    std::unordered_set<tstring> names_;
};

/* The point type of an xdata point code (1010-1013), or 0 for another code. */
TCHAR pointTypeOfCode(int code) {
    switch (code) {
    case 1010:
        return OV_FLDTYPE_POINT;
    case 1011:
        return OV_FLDTYPE_MPOINT;
    case 1012:
        return OV_FLDTYPE_DPOINT;
    case 1013:
        return OV_FLDTYPE_VECTOR;
    default:
        return 0;
    }
}

/* The point type a marker text gives by its first letter. */
TCHAR pointTypeOfMarker(const TCHAR* marker) {
    switch (marker[0]) {
    case _T('D'):
    case _T('d'):
        return OV_FLDTYPE_DPOINT;
    case _T('M'):
    case _T('m'):
        return OV_FLDTYPE_MPOINT;
    case _T('O'):
    case _T('o'):
        return OV_FLDTYPE_VECTOR;
    default:
        return OV_FLDTYPE_POINT;
    }
}

/* The word a trace uses for a misplaced value of the kind; null for kinds that are no
 * field value. */
const TCHAR* valueWord(int kind) {
    switch (kind) {
    case OV_RB_T:
        return _T("t");
    case OV_RB_NIL:
        return _T("nil");
    case OV_RB_HANDLE:
        return _T("handle");
    case OV_RB_POINT:
        return _T("point");
    case OV_RB_REAL:
        return _T("real");
    case OV_RB_LONG:
        return _T("long");
    case OV_RB_SHORT:
        return _T("int");
    default:
        return nullptr;
    }
}

/* A field value from a value buffer of the kind (text kinds, numbers, T and nil). */
FieldValue plainValue(const resbuf* node, int kind) {
    FieldValue v;
    switch (kind) {
    case OV_RB_T:
    case OV_RB_NIL:
        v.type = OV_FLDTYPE_INT;
        v.integer = kind == OV_RB_T;
        break;
    case OV_RB_HANDLE:
        v.type = OV_FLDTYPE_HANDLE;
        v.text = textOf(node);
        break;
    case OV_RB_TEXT:
        v.type = OV_FLDTYPE_CHAR;
        v.text = textOf(node);
        break;
    case OV_RB_REAL:
        v.type = OV_FLDTYPE_REAL;
        v.real = node->resval.rreal;
        break;
    case OV_RB_LONG:
        v.type = OV_FLDTYPE_LONG;
        v.integer = node->resval.rlong;
        break;
    case OV_RB_SHORT:
        v.type = OV_FLDTYPE_INT;
        v.integer = node->resval.rint;
        break;
    default:
        break;
    }
    return v;
}

/* Takes a name text; false (with a trace) when it is longer than a name may be. */
bool takeName(tstring& name, const TCHAR* text) {
    if (_tcslen(text) > size_t(OV_RBFLD_NAME_MAX)) {
        traceReader(_T("Field name too long in"), kConverter);
        return false;
    }
    name = text;
    ov_Str_toUpper(&name[0], name.c_str());
    return true;
}

} // namespace

int ov_Rb_convertRbNode(ov_FldList** list, const TCHAR* name, int code, resbuf** cursor,
                        int* position) {
    const TCHAR* converter = _T("ov_Rb_convertRbNode");
    if (!list || !*list || !name || !cursor || !*cursor || !position)
        return 0;
    resbuf* node = *cursor;
    resbuf* behind = node->rbnext;
    int codeKind = ov_Rb_type(code);
    int valueKind = ov_Rb_type(node->restype);
    FieldValue v;
    if (codeKind == OV_RB_POINT) {
        v.type = pointTypeOfCode(code);
        if (!v.type)
            return 0;
        if (valueKind == OV_RB_POINT) {
            for (int i = 0; i < 3; ++i)
                v.xyz[i] = node->resval.rpoint[i];
        } else {
            resbuf* numbers = node;
            if (!ov_Rb_getNextPoint(v.xyz, &numbers, nullptr, 0)) {
                traceReader(_T("Mismatched variable type passed to"), converter);
                return 0;
            }
            behind = numbers;
        }
    } else if (codeKind == valueKind || (codeKind == OV_RB_HANDLE && valueKind == OV_RB_TEXT)) {
        if (codeKind != OV_RB_HANDLE && codeKind != OV_RB_TEXT && codeKind != OV_RB_REAL &&
            codeKind != OV_RB_LONG && codeKind != OV_RB_SHORT) {
            traceReader(_T("Unsupport variable type passed to"), converter);
            return 0;
        }
        v = plainValue(node, codeKind);
    } else {
        traceReader(_T("Mismatched variable type passed to"), converter);
        return 0;
    }
    if (*position < 1 || !putField(*list, name, v, *position > 1))
        return 0;
    ++*position;
    *cursor = behind;
    return 1;
}

int ov_Rb_convertRbToFldList(ov_FldList** list, resbuf** cursor, int xdata) {
    if (!list || !cursor)
        return 0;
    if (!*list)
        *list = ov_FldList_create(nullptr);
    if (!*list)
        return 0;
    FieldSink sink(*list);
    int depth = 1, position = 0, saved = 0;
    tstring name;
    bool ok = true;
    resbuf* node = *cursor;
    while (node && depth > 0 && ok) {
        const int kind = ov_Rb_typeRb(node);
        if (kind == OV_RB_LISTBEGIN) {
            ++depth;
            saved = position;
            position = 0;
        } else if (kind == OV_RB_LISTEND) {
            if (position == 1) {
                ok = putField(sink.listFor(name.c_str()), name.c_str(), FieldValue(), false);
                ++position;
            }
            --depth;
        } else if (kind == OV_RB_TEXT) {
            if (depth == 1) {
                // A bare name: a field without value.
                ok = takeName(name, textOf(node)) &&
                     putField(sink.listFor(name.c_str()), name.c_str(), FieldValue(), false);
            } else if (position == 0) {
                ok = takeName(name, textOf(node));
                position = 1;
            } else {
                ok = putField(sink.listFor(name.c_str()), name.c_str(), plainValue(node, kind),
                              position > 1);
                ++position;
            }
        } else if (kind == OV_RB_SHORT && depth >= 2 && position == 0) {
            // A typed pair: the short is the code, the value follows.
            int code = node->resval.rint;
            resbuf* value = node->rbnext;
            int at = saved;
            ov_FldList* target = sink.listFor(name.c_str());
            if (!ov_Rb_convertRbNode(&target, name.c_str(), code, &value, &at)) {
                traceReader(_T("Unable to interpret resbuf node for Field list in"), kConverter);
                ok = false;
                break;
            }
            position = saved + 1;
            --depth;
            // The pair's own closing buffer is stepped over below.
            node = value;
            if (!node)
                break;
        } else if (const TCHAR* word = valueWord(kind)) {
            if (depth < 2 || position < 1) {
                ovcad::traceReader(
                    ovcad::format(_T("Improper use of %s value in Field list in"), word).c_str(),
                    kConverter);
                ok = false;
                break;
            }
            FieldValue v = plainValue(node, kind);
            if (kind == OV_RB_POINT) {
                for (int i = 0; i < 3; ++i)
                    v.xyz[i] = node->resval.rpoint[i];
                if (xdata) {
                    v.type = pointTypeOfCode(node->restype);
                } else {
                    v.type = OV_FLDTYPE_POINT;
                    const resbuf* marker = node->rbnext;
                    if (marker && ov_Rb_type(marker->restype) == OV_RB_TEXT) {
                        v.type = pointTypeOfMarker(textOf(marker));
                        node = node->rbnext;
                    }
                }
            }
            // A point of an xdata code without field type adds nothing.
            if (v.type)
                ok = putField(sink.listFor(name.c_str()), name.c_str(), v, position > 1);
            ++position;
        } else {
            traceReader(_T("Unsupport variable type passed to"), kConverter);
            ok = false;
            break;
        }
        node = node->rbnext;
    }
    *cursor = node;
    sink.finish();
    if (!ok) {
        ov_FldList_destroy(*list);
        *list = nullptr;
        return 0;
    }
    return 1;
}

ov_FldList* ov_FldList_fromRb(resbuf** cursor, int inside) {
    const TCHAR* converter = _T("ov_FldList_fromRb");
    if (!cursor || !*cursor)
        return nullptr;
    resbuf* node = *cursor;
    if (node->restype == RTLE) {
        *cursor = node->rbnext;
        return nullptr;
    }
    if (node->restype != RTLB) {
        traceReader(_T("Incorrect argument passed to"), converter);
        return nullptr;
    }
    if (!inside)
        node = node->rbnext;
    ov_FldList* list = nullptr;
    if (!ov_Rb_convertRbToFldList(&list, &node, 0)) {
        traceReader(_T("Argument error in"), converter);
        return nullptr;
    }
    *cursor = node;
    return list;
}

int ov_Rb_getNextFldList(ov_FldList** list, resbuf** cursor, int* missing, int optional) {
    const TCHAR* reader = _T("ov_Rb_getNextFldList");
    if (list)
        *list = nullptr;
    if (missing)
        *missing = 0;
    if (!cursor)
        return 0;
    resbuf* node = *cursor;
    if (!node || node->restype == RTNIL)
        return ovcad::takeMissing(reader, _T("Argument required in"), cursor, missing, optional);
    if (node->restype != RTLB) {
        traceReader(_T("Incorrect argument passed to"), reader);
        return 0;
    }
    resbuf* inside = node->rbnext;
    ov_FldList* read = nullptr;
    if (!ov_Rb_convertRbToFldList(&read, &inside, 0)) {
        traceReader(_T("Argument error in"), reader);
        return 0;
    }
    *cursor = inside;
    if (list)
        *list = read;
    else
        ov_FldList_destroy(read);
    return 1;
}
