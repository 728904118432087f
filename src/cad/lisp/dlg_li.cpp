/* dlg_li.cpp - Lisp-callable forms of the ready-made dialogs (see ov_dlg_li.h). */
#include <string>

#include "dlg_text.h"
#include "lisp_args.h"
#include "ed_api.h"
#include "lisp_app.h"
#include "ov_dlg.h"
#include "ov_dlg_li.h"
#include "ov_dlgbox.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_strlist.h"

namespace {

/* The alignment code of a Lisp alignment text. */
int alignment(const TCHAR* text) {
    // Only a one-letter text counts, matched case-sensitively: C, L, R, B, T give 1 to 5, so "R"
    // gives 3. A null, empty, longer or lowercase text, such as "r", gives 6.
    const TCHAR codes[] = _T("CLRBT");
    for (int i = 0; text && text[0] && !text[1] && codes[i]; ++i)
        if (text[0] == codes[i])
            return i + 1;
    return 6;
}

/* What the information-box forms read: the title, the lines and the optional arguments. */
struct BoxCall {
    const TCHAR* title = nullptr;
    // The only member owned by the call; answerBox destroys it on every path.
    ov_StrList* lines = nullptr;
    const TCHAR* ok = nullptr;
    const TCHAR* cancel = nullptr;
    const TCHAR* align = nullptr;
    const TCHAR* helpFile = nullptr;
    const TCHAR* helpTopic = nullptr;
    bool complete = false;
};

/* Reads title and lines, then the OK label, the Cancel label when withCancel, the alignment
 * and, when withHelp, the help file and topic (both required). Optional parts stop at the
 * first argument of another type; complete tells whether the required ones came. */
BoxCall readBox(bool withCancel, bool withHelp) {
    ovcad::LispArgs args;
    BoxCall call;
    // Without both a title and a string list nothing more is read, and complete stays false.
    if (!args.matchLentText(&call.title, true) || !(call.lines = args.matchStrList()))
        return call;
    bool more = args.matchLentText(&call.ok, true);
    // For the Cancel forms a missing OK label or Cancel label leaves the call incomplete; for the
    // others the OK label is optional.
    bool cancelRead = withCancel && more && args.matchLentText(&call.cancel, true);
    if (withCancel && !cancelRead)
        return call;
    more = more && args.matchLentText(&call.align, true);
    // The help forms need every part before the help file: OK, Cancel where asked, and alignment.
    if (withHelp)
        call.complete = more && args.matchLentText(&call.helpFile, false) &&
                        args.matchLentText(&call.helpTopic, false);
    else
        call.complete = true;
    return call;
}

int answerBox(BoxCall& call, int accepted) {
    ov_StrList_destroy(call.lines);
    // Answers T when the dialog reported acceptance, nil otherwise, including for incomplete
    // calls.
    return accepted ? acedRetT() : acedRetNil();
}

int showBox(bool withCancel, bool withHelp) {
    BoxCall call = readBox(withCancel, withHelp);
    if (!call.complete)
        return answerBox(call, 0);
    // A Cancel form whose Cancel label came as null gets the translated default label; the label
    // is copied into cancelText before the dialog is shown.
    const TCHAR* cancel = withCancel && !call.cancel ? ov_Msg("Cancel", "TOOL_84", 1) : call.cancel;
    std::basic_string<TCHAR> cancelText = cancel ? cancel : _T("");
    int accepted =
        ov_Dlg_info(call.title, call.lines, call.ok, withCancel ? cancelText.c_str() : nullptr,
                    alignment(call.align), withHelp ? call.helpFile : nullptr, call.helpTopic);
    return answerBox(call, accepted);
}

} // namespace

int ov_Dlg_alert_li(void) {
    const resbuf* args = acedGetArgs();
    // No argument, or a first argument that is not a string, prints a translated message and
    // answers nil.
    if (!args) {
        acutPrintf(_T("%s"),
                   ov_Msg("Insufficient args, function needs alert string(s)", "TOOL_1096", 7));
        return acedRetNil();
    }
    if (args->restype != RTSTR) {
        acutPrintf(_T("%s"), ov_Msg("The argument must be a string", "TOOL_1097", 7));
        return acedRetNil();
    }
    ov_StrList* lines = ov_StrList_create(nullptr);
    // Later arguments that are not strings are skipped, and the form answers nil whatever the
    // alert returns.
    for (; args && lines; args = args->rbnext)
        if (args->restype == RTSTR)
            ov_StrList_insEnd(lines, args->resval.rstring);
    ov_Dlg_alert_aux(lines);
    ov_StrList_destroy(lines);
    return acedRetNil();
}

int ov_Dlg_ok_only_li(void) {
    return showBox(false, false);
}

int ov_Dlg_ok_help_li(void) {
    return showBox(false, true);
}

int ov_Dlg_ok_cancel_li(void) {
    return showBox(true, false);
}

int ov_Dlg_ok_cancel_help_li(void) {
    return showBox(true, true);
}

int ov_DlgList_selectMultiple_li(void) {
    ovcad::LispArgs args;
    ov_StrList* items = args.matchStrList();
    // The preselection list is read only when the item list came; without it the form answers nil.
    ov_StrList* preselected = items ? args.matchStrList() : nullptr;
    if (!preselected) {
        ov_StrList_destroy(items);
        return acedRetNil();
    }
    // Up to three optional texts follow, each empty by default; reading stops at the first
    // argument that does not match.
    const TCHAR* texts[3] = {_T(""), _T(""), _T("")};
    for (const TCHAR*& text : texts)
        if (!args.matchLentText(&text, false))
            break;
    ov_StrList* chosen =
        ov_DlgList_selectMultiple(items, preselected, texts[0], texts[1], texts[2]);
    ov_StrList_destroy(items);
    ov_StrList_destroy(preselected);
    resbuf* chain = nullptr;
    // The chosen strings are answered as a list in their order in chosen.
    for (int i = 0; i < ov_StrList_length(chosen); ++i)
        ov_Rb_addStrToList(&chain, ovdlg::strAt(chosen, i));
    ov_StrList_destroy(chosen);
    return ov_Rb_returnList(chain);
}

int ov_Dlg_getHelp_li(void) {
    ovcad::LispArgs args;
    const TCHAR* file = nullptr;
    const TCHAR* topic = nullptr;
    // Both the help file and the topic are required; otherwise a translated message is printed and
    // nothing is shown.
    if (args.matchLentText(&file, false) && args.matchLentText(&topic, false))
        ov_Dlg_help(file, topic);
    else
        acutPrintf(_T("%s"),
                   ov_Msg("Insufficient or incorrent arguments to ov_Dlg_help", "TOOL_1098", 7));
    return acedRetVoid();
}
