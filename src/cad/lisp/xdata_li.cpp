/* xdata_li.cpp - Lisp-callable forms of extended data (ov_xdata_li.h). */
#include "ov_xdata_li.h"

#include "db_proc.h"
#include "ed_api.h"
#include "fldchain.h"
#include "lisp_app.h"
#include "lisp_args.h"
#include "ov_diag.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "ov_xdata.h"

namespace {

/* The longest text argument read. */
const int kTextLimit = 256;

/* Prints the usage text and answers nil. */
int usage(const char* text) {
    acutPrintf(_T("%s"), ov_Msg(text, "TOOL", 7));
    return ovcad::answerNil();
}

/* The arguments of one call, read in order through the one reader; the entity comes first.
 * Once one is refused the form prints its usage. */
class XdataArgs : public ovcad::LispArgs {
public:
    explicit XdataArgs(const TCHAR* form) : form_(form) {}

    /* The entity: an entity name or a handle text. */
    bool readEntity() { return readName(ent_, 0); }
    /* The entity was named by something that names an entity; else a trace. */
    bool found() const {
        if (!acdbNameNil(ent_))
            return true;
        OV_DIAG(1, OV_DIAG_MSG, _T("Entity not found in %s."), form_);
        return false;
    }
    const intptr_t* ent() const { return ent_; }

    /* Text, value and field-list arguments hold texts of at most kTextLimit characters, as
     * extended data keeps them: an argument with a longer text refuses the reading instead
     * of being cut or stored whole. */
    void readText(TCHAR* out, int optional) {
        refuseLongTexts();
        LispArgs::readText(out, kTextLimit, optional);
    }
    const ov_FldList* readValue() {
        refuseLongTexts();
        return LispArgs::readValue();
    }
    ov_FldList* readFields(int optional) {
        refuseLongTexts();
        return LispArgs::readFields(optional);
    }
    /* The usage text when an argument was refused, nil when the entity was not found, else
     * what call answers. */
    template <typename Call> int answer(const char* usageText, Call call) const {
        if (!ok())
            return usage(usageText);
        if (!found())
            return ovcad::answerNil();
        return call();
    }

private:
    /* Refuses the reading when the next argument is, or is a list holding, a text longer
     * than kTextLimit. */
    void refuseLongTexts() {
        int depth = 0;
        for (const resbuf* item = peek(); item; item = item->rbnext) {
            if (item->restype == RTSTR && item->resval.rstring &&
                _tcslen(item->resval.rstring) > static_cast<size_t>(kTextLimit))
                refuse();
            depth += item->restype == RTLB ? 1 : (item->restype == RTLE ? -1 : 0);
            if (depth <= 0)
                break;
        }
    }
    const TCHAR* form_;
    ads_name ent_ = {0, 0};
};

/* The one field of a value read (LispArgs::readValue). */
const ov_FldNode* onlyNode(const ov_FldList* value) {
    return static_cast<const ov_FldNode*>(value->first->element);
}

/* (form ent fields app [clear]): the writer of the clear flag, or of the optional one. */
int writeForm(const TCHAR* form, const char* text, bool withFlag, int fixedClear) {
    XdataArgs args(form);
    TCHAR app[kTextLimit + 1];
    int clear = fixedClear;
    args.readEntity();
    ov_FldList* fields = args.readFields(0);
    args.readText(app, 0);
    if (withFlag)
        clear = args.readShort(1);
    return args.answer(text, [&] {
        return ovcad::answerTest(ov_XData_setFldList(args.ent(), fields, app, clear));
    });
}

int readForm(const TCHAR* form, const char* text) {
    XdataArgs args(form);
    TCHAR app[kTextLimit + 1];
    args.readEntity();
    ov_FldList* fields = args.readFields(1);
    args.readText(app, 0);
    return args.answer(text, [&] {
        // A template read fills the template itself, which the arguments own.
        ov_FldList* list = ov_XData_getFldList(args.ent(), fields, app);
        ov_FldList_returnList(list);
        if (list != fields)
            ov_FldList_destroy(list);
        return ovcad::kAnswered;
    });
}

/* The value of a handle form: a text (a handle or a character value). */
bool isText(const ov_FldNode* value) {
    return value->type == OV_FLDTYPE_CHAR || value->type == OV_FLDTYPE_HANDLE;
}

} // namespace

int ov_XData_initFldList_li(void) {
    return writeForm(_T("ov_XData_initFldList_li"),
                     "ERROR  (ov_XData_initFldList  { handle | entname }  (fldlst)  apname )",
                     false, 1);
}

int ov_XData_modFldList_li(void) {
    return writeForm(_T("ov_XData_modFldList_li"),
                     "ERROR  (ov_XData_modFldList  { handle | entname }  (fldlst)  apname)", false,
                     0);
}

int ov_XData_setFldList_li(void) {
    return writeForm(_T("ov_XData_setFldList_li"),
                     "ERROR  (ov_XData_setFldList  { handle | entname }  (fldlst)  apname  "
                     "[clearExisting] )",
                     true, 0);
}

int ov_XData_deleteFldList_li(void) {
    XdataArgs args(_T("ov_XData_deleteFldList_li"));
    TCHAR app[kTextLimit + 1];
    args.readEntity();
    args.readText(app, 0);
    return args.answer("ERROR  (ov_XData_deleteFldList  { handle | entname }  apname )",
                       [&] { return ovcad::answerTest(ov_XData_deleteFldList(args.ent(), app)); });
}

int ov_XData_getFldList_li(void) {
    return readForm(_T("ov_XData_getFldList_li"),
                    "ERROR  (ov_XData_getFldList  { handle | entname }  (fldlst)  apname )");
}

int ov_XData_getFldListAlways_li(void) {
    return readForm(_T("ov_XData_getFldListAlways_li"),
                    "ERROR  (ov_XData_getFldListAlways  { handle | entname }  (fldlst)  apname )");
}

int ov_XData_setFld_li(void) {
    XdataArgs args(_T("ov_XData_setFld_li"));
    TCHAR fld[kTextLimit + 1], app[kTextLimit + 1];
    int clear = 0, unique = 0;
    args.readEntity();
    const ov_FldList* valueList = args.readValue();
    args.readText(fld, 0);
    args.readText(app, 0);
    clear = args.readShort(1);
    unique = args.readShort(1);
    return args.answer("ERROR  (ov_XData_setFld  { handle | entname }  value  fldname  apname  "
                       "[clearExisting] [uniqueData] )",
                       [&] {
                           const ov_FldNode* value = onlyNode(valueList);
                           return ovcad::answerTest(ov_XData_setFld(args.ent(), value->type,
                                                                    ovcad::nodeValue(value), fld,
                                                                    app, clear, unique));
                       });
}

int ov_XData_getFld_li(void) {
    XdataArgs args(_T("ov_XData_getFld_li"));
    TCHAR fld[kTextLimit + 1], app[kTextLimit + 1];
    args.readEntity();
    args.readText(fld, 1);
    args.readText(app, 0);
    return args.answer("ERROR  (ov_XData_getFld  { handle | entname }  [fldname]  apname )", [&] {
        ov_FldList* list = ov_XData_getFld(args.ent(), fld, app);
        resbuf* values = nullptr;
        ov_FldList_start(list);
        if (list)
            ov_Rb_convertFldListToRbExt(&values, list, 0, 0, 0, 0, 0);
        if (!values)
            acedRetNil();
        else if (!values->rbnext)
            acedRetVal(values);
        else
            ov_ResBuf_returnList(values);
        ov_ResBuf_release(values);
        ov_FldList_destroy(list);
        return ovcad::kAnswered;
    });
}

int ov_XData_getHandle_li(void) {
    return ov_XData_getFld_li();
}

int ov_XData_deleteFld_li(void) {
    XdataArgs args(_T("ov_XData_deleteFld_li"));
    TCHAR fld[kTextLimit + 1], app[kTextLimit + 1];
    args.readEntity();
    args.readText(fld, 0);
    args.readText(app, 0);
    return args.answer("ERROR  (ov_XData_deleteFld  { handle | entname }  fldname  apname )",
                       [&] { return ovcad::answerTest(ov_XData_deleteFld(args.ent(), fld, app)); });
}

int ov_XData_deleteFldValue_li(void) {
    XdataArgs args(_T("ov_XData_deleteFldValue_li"));
    TCHAR fld[kTextLimit + 1], app[kTextLimit + 1];
    int all = 0;
    args.readEntity();
    const ov_FldList* valueList = args.readValue();
    args.readText(fld, 0);
    args.readText(app, 0);
    all = args.readShort(1);
    return args.answer("ERROR  (ov_XData_deleteFldValue  { handle | entname }  value  fldname  "
                       "apname  [clearAll] )",
                       [&] {
                           const ov_FldNode* value = onlyNode(valueList);
                           return ovcad::answerTest(ov_XData_deleteFldValue(
                               args.ent(), value->type, ovcad::nodeValue(value), fld, app, all));
                       });
}

int ov_XData_setHandle_li(void) {
    XdataArgs args(_T("ov_XData_setHandle_li"));
    TCHAR fld[kTextLimit + 1], app[kTextLimit + 1];
    int clear = 0;
    args.readEntity();
    const ov_FldList* valueList = args.readValue();
    args.readText(fld, 0);
    args.readText(app, 0);
    clear = args.readShort(1);
    if (!args.ok())
        return usage("ERROR  (ov_XData_setHandle  { handle | entname }  handle  fldname  apname  "
                     "[clearExisting] )");
    if (!isText(onlyNode(valueList))) {
        acutPrintf(_T("%s"), ov_Msg("ERROR  ov_XData_setHandleFld requires a handle for the "
                                    "second paramater.",
                                    "TOOL_208", 7));
        return ovcad::answerNil();
    }
    if (!args.found())
        return ovcad::answerNil();
    return ovcad::answerTest(
        ov_XData_setHandle(args.ent(), onlyNode(valueList)->value.text, fld, app, clear));
}

int ov_XData_deleteHandle_li(void) {
    XdataArgs args(_T("ov_XData_deleteHandle_li"));
    TCHAR fld[kTextLimit + 1], app[kTextLimit + 1];
    args.readEntity();
    const ov_FldList* valueList = args.readValue();
    args.readText(fld, 0);
    args.readText(app, 0);
    if (!args.ok())
        return usage("ERROR  (ov_XData_deleteHandle  { handle | entname }  handle  fldname  "
                     "apname )");
    if (!isText(onlyNode(valueList))) {
        acutPrintf(_T("%s"), ov_Msg("ERROR  ov_XData_deleteHandleFld requires a handle for the "
                                    "second paramater.",
                                    "TOOL_210", 7));
        return ovcad::answerNil();
    }
    if (!args.found())
        return ovcad::answerNil();
    return ovcad::answerTest(
        ov_XData_deleteHandle(args.ent(), onlyNode(valueList)->value.text, fld, app));
}
