/* fldprint.cpp - listings of field lists on the console and in the diagnostics log (see
 * ov_fldops.h). Both build the same line: a name column, the type letter and the value. */
#include "ov_diag.h"
#include "ov_fldops.h"

enum {
    kLineSize = 1024,  /* a diagnostics line: name column, letter and value, cut to fit */
    kColumnWidth = 17, /* "%-16s " */
    kIndentStep = 3,
};

/* The name column of a field at depth: its name left-justified in 16 characters and a
 * blank at depth 0; deeper, blanks only (nested fields repeat their parent's name). */
static void nameColumn(TCHAR* column, size_t size, const ov_FldNode* field, int depth) {
    if (depth <= 0) {
        _sntprintf(column, size, _T("%-16s "), field->name);
        return;
    }
    size_t blanks = kColumnWidth + kIndentStep * static_cast<size_t>(depth - 1);
    size_t i = 0;
    for (; i < blanks && i + 1 < size; i++)
        column[i] = _T(' ');
    column[i] = 0;
}

/* The line of a field that is not V: name column, letter and value, cut to size. */
static void fieldLine(TCHAR* line, size_t size, const TCHAR* column, const ov_FldNode* field) {
    const double* xyz = field->value.xyz;
    switch (field->type) {
    case OV_FLDTYPE_CHAR:
    case OV_FLDTYPE_HANDLE:
        _sntprintf(line, size, _T("%s%c:%s"), column, field->type,
                   field->value.text ? field->value.text : _T(""));
        break;
    case OV_FLDTYPE_DPOINT:
    case OV_FLDTYPE_MPOINT:
    case OV_FLDTYPE_VECTOR:
    case OV_FLDTYPE_POINT:
        _sntprintf(line, size, _T("%s%c:%.3f %.3f %.3f"), column, field->type, xyz[0], xyz[1],
                   xyz[2]);
        break;
    case OV_FLDTYPE_INT:
    case OV_FLDTYPE_LONG:
        _sntprintf(line, size, _T("%s%c:%d"), column, field->type, field->value.integer);
        break;
    case OV_FLDTYPE_REAL:
        _sntprintf(line, size, _T("%s%c:%f"), column, field->type, field->value.real);
        break;
    default:
        _sntprintf(line, size, _T("%s%s"), column, _T("<undefined>"));
        break;
    }
}

/* Walks the fields with a name at depth, handing each line to write; V fields give their
 * name column alone and their nested fields follow one level deeper. */
template <typename Write> static void walk(ov_FldList* list, int depth, Write write) {
    for (ov_LnkNode* link = list ? list->first : NULL; link; link = link->next) {
        const ov_FldNode* field = static_cast<const ov_FldNode*>(link->element);
        if (!field || !field->name)
            continue;
        TCHAR column[kLineSize];
        nameColumn(column, kLineSize, field, depth);
        if (field->type == OV_FLDTYPE_LIST) {
            write(column);
            walk(field->value.fldList, depth + 1, write);
            continue;
        }
        TCHAR line[kLineSize];
        fieldLine(line, kLineSize, column, field);
        write(line);
    }
}

void ov_FldList_printLevelList(ov_FldList* list, int depth) {
    walk(list, depth, [](const TCHAR* line) { _tprintf(_T("%s\n"), line); });
}

void ov_FldList_printList(ov_FldList* list) {
    ov_FldList_printLevelList(list, 0);
}

void ov_FldList_printLevelListDiag(ov_FldList* list, int depth, int diagLevel, unsigned int mask) {
    walk(list, depth, [diagLevel, mask](const TCHAR* line) {
        if (ov_Diag_getLevel() >= diagLevel && (ov_Diag_getCondition() & mask) != 0)
            ov_Diag_putOutputMsg(line, _T(__FILE__), __LINE__);
    });
}

void ov_FldList_printListDiag(ov_FldList* list, int diagLevel, unsigned int mask) {
    ov_FldList_printLevelListDiag(list, 0, diagLevel, mask);
}
