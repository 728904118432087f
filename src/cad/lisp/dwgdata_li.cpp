/* dwgdata_li.cpp - Lisp-callable forms of drawing data (ov_dwgdata_li.h). */
#include "ov_dwgdata_li.h"

#include "lisp_app.h"
#include "lisp_args.h"
#include "ov_cadobjid.h"
#include "ov_diag.h"
#include "ov_dwgdata.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "ov_str.h"
#include "rb_internal.h"

namespace {

/* A type letter given as a text: C or H only, the field types these forms can carry; else
 * the reading is refused with a trace. */
int readTextType(ovcad::LispArgs& args, const TCHAR* form) {
    const TCHAR* text = args.readTextCopy(0);
    // After a failed read no letter is inspected. Otherwise only the first character counts,
    // upper-cased, so "handle" gives H.
    if (!args.ok())
        return 0;
    TCHAR letter[2] = {text[0], 0};
    ov_Str_toUpper(letter, letter);
    if (letter[0] == OV_FLDTYPE_CHAR || letter[0] == OV_FLDTYPE_HANDLE)
        return letter[0];
    ovcad::traceReader(_T("Incorrect argument passed to"), form);
    // Refusing marks the arguments as not ok, so the calling form answers nil once all its reads
    // are done.
    args.refuse();
    return 0;
}

/* The optional drawing: null for the drawing being edited; a name that is not a live
 * drawing identifier refuses the reading with a trace. */
ov_CADDwgId* readDrawing(ovcad::LispArgs& args, const TCHAR* form) {
    ads_name name = {0, 0};
    int missing = 0;
    // An absent drawing, or a failed read, gives null.
    if (!args.readName(name, 1, &missing) || missing)
        return nullptr;
    ov_CADDwgId* dwg = ov_CADDwgId_fromADSName(name, 1);
    if (!dwg) {
        ovcad::traceReader(_T("Incorrect argument passed to"), form);
        args.refuse();
    }
    return dwg;
}

/* No value when done is 1, else nil. */
int answerVoid(int done) {
    // Only an answer of exactly 1 counts as done; any other value, even non-zero, answers nil.
    if (done == 1)
        acedRetVoid();
    else
        acedRetNil();
    return ovcad::kAnswered;
}

/* Answers the list in Lisp form and destroys it. */
int answerFields(ov_FldList* list) {
    // The list is answered first, then destroyed, so the answer never refers to it.
    ov_FldList_returnList(list);
    ov_FldList_destroy(list);
    return ovcad::kAnswered;
}

} // namespace

int ov_DwgData_getFldList_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_getFldList_li"));
    // Every argument is read before ok() is checked once, so a refusal anywhere in the chain
    // answers nil.
    if (!args.ok())
        return ovcad::answerNil();
    return answerFields(ov_DwgData_getFldList(dwg, app, record, nullptr));
}

int ov_DwgData_setFldList_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    ov_FldList* fields = args.readFields(0);
    int replace = args.readShort(1);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_setFldList_li"));
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_setFldList(dwg, app, record, fields, replace));
}

int ov_DwgData_deleteFldList_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_deleteFldList_li"));
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_deleteFldList(dwg, app, record));
}

int ov_DwgData_getFld_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    const TCHAR* fld = args.readTextCopy(1);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_getFld_li"));
    if (!args.ok())
        return ovcad::answerNil();
    // An absent or empty field name answers the whole record, just as ov_DwgData_getFldList_li
    // does.
    if (!fld || !*fld)
        return answerFields(ov_DwgData_getFldList(dwg, app, record, nullptr));
    return answerFields(ov_DwgData_getFld(dwg, app, record, fld));
}

int ov_DwgData_setFld_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    const TCHAR* fld = args.readTextCopy(0);
    // The type letter sits between the field name and the value, and must be C or H.
    int type = readTextType(args, _T("ov_DwgData_setFld_li"));
    const TCHAR* value = args.readTextCopy(0);
    // The last three arguments follow the field value in this order: replace, unique, drawing.
    int replace = args.readShort(1);
    int unique = args.readShort(1);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_setFld_li"));
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_setFld(dwg, app, record, fld, type, value, replace, unique));
}

int ov_DwgData_deleteFld_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    const TCHAR* fld = args.readTextCopy(0);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_deleteFld_li"));
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_deleteFld(dwg, app, record, fld));
}

int ov_DwgData_deleteFldValue_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(0);
    const TCHAR* record = args.readTextCopy(0);
    const TCHAR* fld = args.readTextCopy(0);
    int type = readTextType(args, _T("ov_DwgData_deleteFldValue_li"));
    const TCHAR* value = args.readTextCopy(0);
    int all = args.readShort(1);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_deleteFldValue_li"));
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_deleteFldValue(dwg, app, record, fld, type, value, all));
}

int ov_DwgData_getXGroups_li(void) {
    ovcad::LispArgs args;
    const TCHAR* app = args.readTextCopy(1);
    ov_CADDwgId* dwg = readDrawing(args, _T("ov_DwgData_getXGroups_li"));
    if (!args.ok())
        return ovcad::answerNil();
    // An absent or empty application name falls back to OV_DWGDATA_APP.
    ov_StrList* names = ov_DwgData_getXGroups(dwg, app && *app ? app : OV_DWGDATA_APP);
    resbuf* chain = nullptr;
    // The group names are walked node by node into a list of strings; with no list the chain stays
    // empty.
    for (ov_LnkNode* node = names ? names->first : nullptr; node; node = node->next)
        ov_Rb_addStrToList(&chain, static_cast<ov_StrListNode*>(node->element)->text);
    ov_StrList_destroy(names);
    ov_Rb_returnList(chain);
    return ovcad::kAnswered;
}
