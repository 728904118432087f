/* dlg_box.cpp - the alert prompt, the alert box, the information boxes and the single-choice
 * list (see ov_dlgbox.h). */
#include <stdarg.h>

#include <string>

#include "dlg_box_util.h"
#include "dlg_text.h"
#include "ov_dlgbox.h"
#include "os_text.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

// Holds OV_DLG_ALERT_PROMPT_SIZE characters plus the terminator. It stays empty until it is set or
// first read.
TCHAR alertPrompt[OV_DLG_ALERT_PROMPT_SIZE + 1] = {0};
/* Alert texts are wrapped at this width. */
const int kAlertWidth = 40;

// Declared here because ov_Dlg_info, outside this namespace, calls it before its definition
// further down.
int showInfo(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel, const TCHAR* cancelLabel,
             int alignment, const TCHAR* helpFile, const TCHAR* helpTopic);

// Falls back to the localized OK text, which may itself sit in the message buffer the next ov_Msg
// call reuses.
const TCHAR* okOr(const TCHAR* label) {
    return label ? label : ov_Msg("OK", "TOOL_53", 1);
}

/* The buttons row of the boxes: OK, Cancel when cancelLabel is set, Help when helpFile is. */
bool addButtons(ov_Dlg_dialog_item** chain, const TCHAR* okLabel, const TCHAR* cancelText,
                const TCHAR* helpFile) {
    using ovdlg::Item;
    // The labels may stand in the message buffer that the next message call fills.
    ov_StrList* cancelLabel = cancelText ? ovdlg::one(cancelText) : nullptr;
    // The "r+" item opens the row and the final "r-" closes it, so all buttons share one centred
    // row. Each later add runs only while every earlier one succeeded.
    bool ok =
        ovdlg::add(chain, Item(_T("r+")).align(ovdlg::kCentered).fixed(1, 0)) &&
        ovdlg::add(chain, Item(_T("retirement_ok_button")).key(_T("accept")).label(okOr(okLabel)));
    // The spacer between OK and Cancel is added only when a Cancel button follows.
    if (ok && cancelLabel)
        ok = ovdlg::add(chain, Item(_T("spacer")).size(0, 2));
    if (ok && cancelLabel) {
        ok = ovdlg::add(
            chain, Item(_T("retirement_cancel_button")).key(_T("cancel")).labelList(cancelLabel));
        cancelLabel = nullptr; /* the item owns it, or freed it */
    }
    // Non-null here only when the cancel item was never added, for example because an earlier add
    // failed.
    ov_StrList_destroy(cancelLabel);
    // The Help button, keyed "help", is shown only when a help file is given. Its label is fetched
    // after the cancel text was copied.
    if (ok && helpFile)
        ok = ovdlg::add(chain, Item(_T("spacer")).size(0, 2)) &&
             ovdlg::add(chain,
                        Item(_T("button")).key(_T("help")).label(ov_Msg("Help...", "TOOL_186", 1)));
    return ok && ovdlg::add(chain, Item(_T("r-")));
}

} // namespace

namespace ovdlg {

// Every item gets a two-value sizes list of height and width. The first item starts the chain and
// succeeds when one is built; later items are appended and succeed on a return of 1.
bool add(ov_Dlg_dialog_item** chain, const Item& item) {
    ov_Dlg_sizes_list* sizes = ov_Dlg_new_sizes_list(2, item.height, item.width);
    if (!*chain) {
        *chain = ov_Dlg_build_items_list(item.kind, item.keys, item.labels, item.values, sizes,
                                         item.listItems, item.enabled, item.callback, item.userData,
                                         item.alignment, item.fixedWidth, item.fixedHeight,
                                         kReserved, item.allowAccept);
        return *chain != nullptr;
    }
    return ov_Dlg_ins_items_end(*chain, item.kind, item.keys, item.labels, item.values, sizes,
                                item.listItems, item.enabled, item.callback, item.userData,
                                item.alignment, item.fixedWidth, item.fixedHeight, kReserved,
                                item.allowAccept) == 1;
}

// Replaces any earlier key list instead of adding to it; label does the same for labels.
Item& Item::key(const TCHAR* text) {
    keys = one(text);
    return *this;
}

Item& Item::label(const TCHAR* text) {
    labels = one(text);
    return *this;
}

// A null text gives a null list, so the item then passes no key or label.
ov_StrList* one(const TCHAR* text) {
    return text ? ov_StrList_create(text, nullptr) : nullptr;
}

// Clears *out first, so callers may free it even when the dialog never ran.
bool run(ov_Dlg_dialog_item* chain, const TCHAR* title, const TCHAR* focus,
         ov_Dlg_returns_list** out, const TCHAR* helpFile, const TCHAR* helpTopic) {
    *out = nullptr;
    bool ran = chain && ov_Dlg_gen_dlg(title, focus, chain, OV_DLG_DCL_NAME) &&
               ov_Dlg_handle_dialog(out, chain, OV_DLG_DCL_NAME, helpFile, helpTopic, -1, -1);
    // Freed whether or not the dialog ran, so callers must not use the chain after run.
    ov_Dlg_free_dialog_items(chain);
    return ran;
}

const TCHAR* titleOr(const TCHAR* title) {
    return title ? title : ov_Dlg_get_alert_prompt();
}

} // namespace ovdlg

// A null text leaves the current prompt. Longer texts are cut to OV_DLG_ALERT_PROMPT_SIZE
// characters.
void ov_Dlg_set_alert_prompt(const TCHAR* text) {
    if (text)
        ov_Str_ncpy(alertPrompt, text, OV_DLG_ALERT_PROMPT_SIZE);
}

const TCHAR* ov_Dlg_get_alert_prompt(void) {
    // An empty prompt, whether never set or set to an empty text, is filled with the localized
    // default on first read.
    if (!alertPrompt[0])
        ov_Str_ncpy(alertPrompt, ov_Msg("Orvane Alert", "TOOL_185", 1), OV_DLG_ALERT_PROMPT_SIZE);
    return alertPrompt;
}

// Further texts follow, ended by a null pointer. The first extra argument is always read, so even
// a single text needs the null. With only one text, it is wrapped at 40 characters. Otherwise each
// argument becomes one unwrapped line: ov_Dlg_alert(a, b, NULL) shows two lines.
void ov_Dlg_alert(const TCHAR* text, ...) {
    va_list args;
    va_start(args, text);
    const TCHAR* next = va_arg(args, const TCHAR*);
    ov_StrList* lines = nullptr;
    if (!next) {
        lines = ov_Str_wrapText(text, kAlertWidth);
    } else {
        lines = ov_StrList_create(text, nullptr);
        // Stops at the null terminator. A failed create leaves lines null, and nothing is added.
        for (; next && lines; next = va_arg(args, const TCHAR*))
            ov_StrList_insEnd(lines, next);
    }
    va_end(args);
    ov_Dlg_alert_aux(lines);
    // The lines are freed here after the box closes; ov_Dlg_alert_aux does not free its argument.
    ov_StrList_destroy(lines);
}

// Builds a spacer, an opened paragraph, one text_part per line, the closing "c-", another spacer
// and an OK-only button. Null lines show nothing.
void ov_Dlg_alert_aux(ov_StrList* lines) {
    using ovdlg::Item;
    if (!lines)
        return;
    int count = ov_StrList_length(lines);
    // A single line is centred; several lines keep no alignment, so wrapped text reads as a block.
    int alignment = count == 1 ? ovdlg::kCentered : ovdlg::kNoAlignment;
    ov_Dlg_dialog_item* chain = nullptr;
    bool ok = ovdlg::add(&chain, Item(_T("spacer")).size(1, 0)) &&
              ovdlg::add(&chain, Item(_T("paragraph")));
    for (int i = 0; ok && i < count; ++i) {
        // Keys run dtext, dtext1, dtext2 and so on, giving each line's item its own key.
        std::basic_string<TCHAR> key = _T("dtext");
        if (i > 0)
            key += ov::os::fromCodePage(std::to_string(i).c_str());
        ok = ovdlg::add(&chain, Item(_T("text_part"))
                                    .key(key.c_str())
                                    .vals(ovdlg::one(ovdlg::strAt(lines, i)))
                                    .size(0, kAlertWidth)
                                    .align(alignment));
    }
    ok = ok && ovdlg::add(&chain, Item(_T("c-"))) &&
         ovdlg::add(&chain, Item(_T("spacer")).size(1, 0)) &&
         ovdlg::add(&chain, Item(_T("ok_only")).key(_T("accept")));
    ov_Dlg_returns_list* out = nullptr;
    // On a failed build the partial chain is freed here, since run, which would free it, is
    // skipped.
    if (ok)
        ovdlg::run(chain, ov_Dlg_get_alert_prompt(), nullptr, &out);
    else
        ov_Dlg_free_dialog_items(chain);
    // Still null when the dialog did not run or returned nothing.
    ov_Dlg_free_returns_list(out);
}

int ov_Dlg_info(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                const TCHAR* cancelLabel, int alignment, const TCHAR* helpFile,
                const TCHAR* helpTopic) {
    // Null lines return 0 and show nothing.
    if (!lines)
        return 0;
    // Copies the title and labels first, since the ov_Msg calls inside addButtons may overwrite
    // the buffer they sit in.
    ovdlg::Kept keptTitle(title), keptOk(okLabel), keptCancel(cancelLabel);
    return showInfo(keptTitle.get(), lines, keptOk.get(), keptCancel.get(), alignment, helpFile,
                    helpTopic);
}

namespace {

int showInfo(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel, const TCHAR* cancelLabel,
             int alignment, const TCHAR* helpFile, const TCHAR* helpTopic) {
    using ovdlg::Item;
    ov_Dlg_dialog_item* chain = nullptr;
    // The paragraph gets a copy of the lines, so the caller keeps and frees its own list.
    bool ok =
        ovdlg::add(&chain, Item(_T("spacer")).size(1, 0)) &&
        ovdlg::add(
            &chain,
            Item(_T("paragraph")).vals(ov_StrList_copy(lines)).align(alignment).fixed(1, 0)) &&
        ovdlg::add(&chain, Item(_T("spacer")).size(1, 0)) &&
        addButtons(&chain, okLabel, cancelLabel, helpFile);
    ov_Dlg_returns_list* out = nullptr;
    if (!ok) {
        ov_Dlg_free_dialog_items(chain);
        return 0;
    }
    ovdlg::run(chain, ovdlg::titleOr(title), nullptr, &out, helpFile, helpTopic);
    // 1 when the dialog handed back a returns list, 0 otherwise.
    int accepted = out != nullptr;
    ov_Dlg_free_returns_list(out);
    return accepted;
}

} // namespace

// No Cancel and no Help button, so OK is the only button.
int ov_Dlg_ok_only(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel, int alignment) {
    return ov_Dlg_info(title, lines, okLabel, nullptr, alignment, nullptr, nullptr);
}

int ov_Dlg_ok_help(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel, int alignment,
                   const TCHAR* helpFile, const TCHAR* helpTopic) {
    return ov_Dlg_info(title, lines, okLabel, nullptr, alignment, helpFile, helpTopic);
}

int ov_Dlg_ok_cancel(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                     const TCHAR* cancelLabel, int alignment) {
    // A null cancel label gets the localized default, so a Cancel button is always shown.
    return ov_Dlg_info(title, lines, okLabel,
                       cancelLabel ? cancelLabel : ov_Msg("Cancel", "TOOL_84", 1), alignment,
                       nullptr, nullptr);
}

int ov_Dlg_ok_cancel_help(const TCHAR* title, ov_StrList* lines, const TCHAR* okLabel,
                          const TCHAR* cancelLabel, int alignment, const TCHAR* helpFile,
                          const TCHAR* helpTopic) {
    return ov_Dlg_info(title, lines, okLabel,
                       cancelLabel ? cancelLabel : ov_Msg("Cancel", "TOOL_84", 1), alignment,
                       helpFile, helpTopic);
}

int ov_Dlg_selectList(TCHAR* outText, int* outIndex, const TCHAR* title, const TCHAR* label,
                      ov_StrList* items, double height, double width, int alignment,
                      const TCHAR* okLabel, const TCHAR* cancelLabel, const TCHAR* helpFile,
                      const TCHAR* helpTopic) {
    using ovdlg::Item;
    if (!items)
        return 0;
    ovdlg::Kept keptTitle(title), keptOk(okLabel), keptCancel(cancelLabel);
    title = keptTitle.get();
    okLabel = keptOk.get();
    cancelLabel = keptCancel.get();
    // Two "0" entries lead the values, followed by each item's text in order. A failed create
    // leaves values null, and the loop adds nothing.
    ov_StrList* values = ov_StrList_create(_T("0"), _T("0"), nullptr);
    for (int i = 0; values && i < ov_StrList_length(items); ++i)
        ov_StrList_insEnd(values, ovdlg::strAt(items, i));
    ov_Dlg_dialog_item* chain = nullptr;
    // Width and height are fixed only when given above zero, so a 0 lets the dialog size the list
    // box.
    bool ok = ovdlg::add(&chain, Item(_T("list_box"))
                                     .key(_T("list"))
                                     .label(label)
                                     .vals(values)
                                     .size(height, width)
                                     .align(alignment)
                                     .fixed(width > 0, height > 0)) &&
              addButtons(&chain, okLabel,
                         cancelLabel ? cancelLabel : ov_Msg("Cancel", "TOOL_84", 1), helpFile);
    if (!ok) {
        ov_Dlg_free_dialog_items(chain);
        return 0;
    }
    ov_Dlg_returns_list* out = nullptr;
    // Focus starts on the list box.
    ovdlg::run(chain, ovdlg::titleOr(title), _T("list"), &out, helpFile, helpTopic);
    int accepted = 0;
    // Only the second entry of the returns list is read, and only when its key is "list". Its
    // value is the zero-based index as decimal text.
    if (out && out->next && _tcscmp(out->next->key, _T("list")) == 0) {
        int index = int(_tcstol(out->next->value, nullptr, 10));
        // An out-of-range index, such as -1 or the item count, leaves both outputs untouched and
        // the result 0.
        const TCHAR* chosen =
            index >= 0 && index < ov_StrList_length(items) ? ovdlg::strAt(items, index) : nullptr;
        if (chosen) {
            if (outIndex)
                *outIndex = index;
            if (outText)
                ov_Str_ncpy(outText, chosen, OV_DLG_CHOICE_SIZE - 1);
            accepted = 1;
        }
    }
    ov_Dlg_free_returns_list(out);
    return accepted;
}
