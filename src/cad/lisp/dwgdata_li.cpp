/* dwgdata_li.cpp - Lisp-callable forms of drawing data (ov_dwgdata_li.h). */
#include "ov_dwgdata_li.h"

#include <memory>
#include <vector>

#include "lisp_app.h"
#include "lisp_args.h"
#include "ov_cadobjid.h"
#include "ov_diag.h"
#include "ov_dwgdata.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "ov_str.h"
#include "rb_internal.h"

namespace {

struct FreeText {
    void operator()(TCHAR* text) const { ov_Free(text); }
};
typedef std::unique_ptr<TCHAR, FreeText> Text;

/* The arguments of one call, read in order; once one is refused the others are not read and
 * the form answers nil. */
class DwgDataArgs {
public:
    explicit DwgDataArgs(const TCHAR* form) : form_(form), cursor_(acedGetArgs()) {}
    ~DwgDataArgs() { ov_FldList_destroy(fields_); }
    DwgDataArgs(const DwgDataArgs&) = delete;
    DwgDataArgs& operator=(const DwgDataArgs&) = delete;

    const TCHAR* takeText(int optional) {
        TCHAR* text = nullptr;
        ok_ = ok_ && ov_Rb_getNextStringPtr(&text, &cursor_, nullptr, optional);
        texts_.emplace_back(text);
        return text;
    }
    /* A type letter given as a text: C or H only, the field types these forms can carry. */
    int takeTextType() {
        const TCHAR* text = takeText(0);
        if (!ok_)
            return 0;
        TCHAR letter[2] = {text[0], 0};
        ov_Str_toUpper(letter, letter);
        if (letter[0] == OV_FLDTYPE_CHAR || letter[0] == OV_FLDTYPE_HANDLE)
            return letter[0];
        ovcad::traceReader(_T("Incorrect argument passed to"), form_);
        ok_ = false;
        return 0;
    }
    void takeFields() { ok_ = ok_ && ov_Rb_getNextFldList(&fields_, &cursor_, nullptr, 0); }
    int takeFlag() {
        short value = 0;
        ok_ = ok_ && ov_Rb_getNextInt(&value, &cursor_, nullptr, 1);
        return value;
    }
    /* The optional drawing: null for the drawing being edited. */
    ov_CADDwgId* takeDrawing() {
        ads_name name = {0, 0};
        int missing = 0;
        ok_ = ok_ && ov_Rb_getNextADSName(name, &cursor_, &missing, 1);
        if (!ok_ || missing)
            return nullptr;
        ov_CADDwgId* dwg = ov_CADDwgId_fromADSName(name, 1);
        if (!dwg) {
            ovcad::traceReader(_T("Incorrect argument passed to"), form_);
            ok_ = false;
        }
        return dwg;
    }
    bool ok() const { return ok_; }
    ov_FldList* fields() const { return fields_; }

private:
    const TCHAR* form_;
    resbuf* cursor_;
    bool ok_ = true;
    std::vector<Text> texts_;
    ov_FldList* fields_ = nullptr;
};

/* No value when done is 1, else nil. */
int answerVoid(int done) {
    if (done == 1)
        acedRetVoid();
    else
        acedRetNil();
    return ovcad::kAnswered;
}

/* Answers the list in Lisp form and destroys it. */
int answerFields(ov_FldList* list) {
    ov_FldList_returnList(list);
    ov_FldList_destroy(list);
    return ovcad::kAnswered;
}

} // namespace

int ov_DwgData_getFldList_li(void) {
    DwgDataArgs args(_T("ov_DwgData_getFldList_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    return answerFields(ov_DwgData_getFldList(dwg, app, record, nullptr));
}

int ov_DwgData_setFldList_li(void) {
    DwgDataArgs args(_T("ov_DwgData_setFldList_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    args.takeFields();
    int replace = args.takeFlag();
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_setFldList(dwg, app, record, args.fields(), replace));
}

int ov_DwgData_deleteFldList_li(void) {
    DwgDataArgs args(_T("ov_DwgData_deleteFldList_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_deleteFldList(dwg, app, record));
}

int ov_DwgData_getFld_li(void) {
    DwgDataArgs args(_T("ov_DwgData_getFld_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    const TCHAR* fld = args.takeText(1);
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    if (!fld || !*fld)
        return answerFields(ov_DwgData_getFldList(dwg, app, record, nullptr));
    return answerFields(ov_DwgData_getFld(dwg, app, record, fld));
}

int ov_DwgData_setFld_li(void) {
    DwgDataArgs args(_T("ov_DwgData_setFld_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    const TCHAR* fld = args.takeText(0);
    int type = args.takeTextType();
    const TCHAR* value = args.takeText(0);
    int replace = args.takeFlag();
    int unique = args.takeFlag();
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_setFld(dwg, app, record, fld, type, value, replace, unique));
}

int ov_DwgData_deleteFld_li(void) {
    DwgDataArgs args(_T("ov_DwgData_deleteFld_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    const TCHAR* fld = args.takeText(0);
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_deleteFld(dwg, app, record, fld));
}

int ov_DwgData_deleteFldValue_li(void) {
    DwgDataArgs args(_T("ov_DwgData_deleteFldValue_li"));
    const TCHAR* app = args.takeText(0);
    const TCHAR* record = args.takeText(0);
    const TCHAR* fld = args.takeText(0);
    int type = args.takeTextType();
    const TCHAR* value = args.takeText(0);
    int all = args.takeFlag();
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    return answerVoid(ov_DwgData_deleteFldValue(dwg, app, record, fld, type, value, all));
}

int ov_DwgData_getXGroups_li(void) {
    DwgDataArgs args(_T("ov_DwgData_getXGroups_li"));
    const TCHAR* app = args.takeText(1);
    ov_CADDwgId* dwg = args.takeDrawing();
    if (!args.ok())
        return ovcad::answerNil();
    ov_StrList* names = ov_DwgData_getXGroups(dwg, app && *app ? app : OV_DWGDATA_APP);
    resbuf* chain = nullptr;
    for (ov_LnkNode* node = names ? names->first : nullptr; node; node = node->next)
        ov_Rb_addStrToList(&chain, static_cast<ov_StrListNode*>(node->element)->text);
    ov_StrList_destroy(names);
    ov_Rb_returnList(chain);
    return ovcad::kAnswered;
}
