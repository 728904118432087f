/* dlg_box_util.h - what the ready-made dialogs share: adding items to a chain and running
 * a chain as the dialog "eda". */
#pragma once

#include <string>

#include "ov_dlg.h"

namespace ovdlg {

/* The reserved flag every item of the library carries. */
const int kReserved = 1;
/* The alignment code that writes none. */
const int kNoAlignment = 6;
const int kCentered = 1;

/* What an item takes besides its kind, set in a chain of calls; unset lists are none. */
struct Item {
    explicit Item(const TCHAR* itemKind) : kind(itemKind) {}
    Item& key(const TCHAR* text);
    Item& label(const TCHAR* text);
    Item& labelList(ov_StrList* list) {
        labels = list;
        return *this;
    }
    Item& vals(ov_StrList* list) {
        values = list;
        return *this;
    }
    Item& size(double h, double w) {
        height = h;
        width = w;
        return *this;
    }
    Item& align(int code) {
        alignment = code;
        return *this;
    }
    Item& fixed(int w, int h) {
        fixedWidth = w;
        fixedHeight = h;
        return *this;
    }
    Item& slides(ov_StrList* list) {
        listItems = list;
        return *this;
    }
    Item& flags(ov_Dlg_enabled_flags_list* list) {
        enabled = list;
        return *this;
    }
    Item& action(ov_Dlg_callback function, void* data) {
        callback = function;
        userData = data;
        return *this;
    }
    Item& accepting() {
        allowAccept = 1;
        return *this;
    }

    const TCHAR* kind;
    ov_StrList* keys = nullptr;
    ov_StrList* labels = nullptr;
    ov_StrList* values = nullptr;
    double height = 0;
    double width = 0;
    int alignment = kNoAlignment;
    int fixedWidth = 0;
    int fixedHeight = 0;
    ov_StrList* listItems = nullptr;
    ov_Dlg_enabled_flags_list* enabled = nullptr;
    ov_Dlg_callback callback = nullptr;
    void* userData = nullptr;
    int allowAccept = 0;
};

/* A copy of a text that may be null, for texts that stand in a message buffer the next
 * message call fills. */
class Kept {
public:
    explicit Kept(const TCHAR* text) : null_(!text), text_(text ? text : _T("")) {}
    const TCHAR* get() const { return null_ ? nullptr : text_.c_str(); }

private:
    bool null_;
    std::basic_string<TCHAR> text_;
};

/* Appends the item to the chain (started when *chain is null). False when memory ran out. */
bool add(ov_Dlg_dialog_item** chain, const Item& item);

/* A string list of one text, or null for a null text. */
ov_StrList* one(const TCHAR* text);

/* Writes and runs the chain, then frees it; *out receives the returns list (null when none).
 * False when the dialog could not be written or started. */
bool run(ov_Dlg_dialog_item* chain, const TCHAR* title, const TCHAR* focus,
         ov_Dlg_returns_list** out, const TCHAR* helpFile = nullptr,
         const TCHAR* helpTopic = nullptr);

/* The title, or the alert prompt for null. */
const TCHAR* titleOr(const TCHAR* title);

} // namespace ovdlg
