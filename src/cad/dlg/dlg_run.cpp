/* dlg_run.cpp - running a generated dialog and the actions of its tiles (see ov_dlg.h). */
#include <stdlib.h>

#include <string>

#include "ed_api.h"
#include "os_text.h"
#include "ov_cfg.h"
#include "dlg_text.h"
#include "ov_dlg.h"
#include "ov_dlgbox.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"

namespace {

const int kDialogFilePathSize = 1024;
/* Characters of a key read from a tile, and of a tile's value. */
const int kKeySize = 2036;
const int kValueSize = 256;
/* Characters of the help file and topic handed to the help tile. */
const int kHelpSize = 512;

// The help file and topic are copied into fixed buffers in ov_Dlg_handle_dialog's frame. This
// keeps the help tile's client data valid while the dialog runs there.
struct HelpInfo {
    TCHAR file[kHelpSize];
    TCHAR topic[kHelpSize];
};

bool isKind(const ov_Dlg_dialog_item* item, const TCHAR* kind) {
    return _tcscmp(item->kind, kind) == 0;
}

// Key and value are duplicated, so the node owns its texts. Returns null when the node or either
// copy cannot be allocated; a half-built node is freed first.
ov_Dlg_returns_list* newReturn(const TCHAR* key, const TCHAR* value) {
    auto* node = static_cast<ov_Dlg_returns_list*>(ov_Malloc(sizeof(ov_Dlg_returns_list)));
    if (!node)
        return nullptr;
    *node = ov_Dlg_returns_list{ov_Str_dup(key), ov_Str_dup(value), nullptr, nullptr};
    if (!node->key || !node->value) {
        ov_Dlg_free_returns_list(node);
        return nullptr;
    }
    return node;
}

// Walks to the last node and links the new one after it. When newReturn fails, the link stays null
// and the entry is dropped without notice. head must not be null.
void appendReturn(ov_Dlg_returns_list* head, const TCHAR* key, const TCHAR* value) {
    while (head->next)
        head = head->next;
    head->next = newReturn(key, value);
}

// The data is attached before the action, and the callbacks read it back as the packet's
// client_data.
void bindKey(ads_hdlg dialog, const TCHAR* key, void* data, CLIENTFUNC action) {
    ads_client_data_tile(dialog, key, data);
    ads_action_tile(dialog, key, action);
}

/* Fills a list box (values from the third) or popup (from the second) and sets its choice. */
void fillList(ads_hdlg dialog, const ov_Dlg_dialog_item* item) {
    const TCHAR* key = ovdlg::strAt(item->keys, 0);
    if (!key || ov_StrList_length(item->values) == 0)
        return;
    TCHAR* choice = ov_Str_dup(ovdlg::strAt(item->values, 0));
    int firstItem = isKind(item, _T("list_box")) ? 2 : 1;
    ads_start_list(dialog, key, LIST_NEW, 0);
    for (int i = firstItem; i < ov_StrList_length(item->values); ++i)
        ads_add_list(ovdlg::strAt(item->values, i));
    ads_end_list();
    if (choice && _tcstod(choice, nullptr) >= 0)
        ads_set_tile(dialog, key, choice);
    ov_Free(choice);
}

/* Fills every key's image with its colour and draws its slide over it. */
void fillImages(ads_hdlg dialog, const ov_Dlg_dialog_item* item) {
    for (int i = 0; i < ov_StrList_length(item->keys); ++i) {
        const TCHAR* key = ovdlg::strAt(item->keys, i);
        short cx = 0, cy = 0;
        if (ads_start_image(dialog, key) != RTNORM)
            continue;
        ads_dimensions_tile(dialog, key, &cx, &cy);
        const TCHAR* colour =
            i < ov_StrList_length(item->values) ? ovdlg::strAt(item->values, i) : nullptr;
        ads_fill_image(0, 0, cx, cy, colour ? int(_tcstol(colour, nullptr, 10)) : 0);
        if (i < ov_StrList_length(item->listItems))
            ads_slide_image(0, 0, cx, cy, ovdlg::strAt(item->listItems, i));
        ads_end_image();
    }
}

/* Rebuilds the returns list from the values of every keyed tile. */
void readValues(ads_hdlg dialog, ov_Dlg_dialogContext* context) {
    ov_Dlg_returns_list* head = *context->out;
    ov_Dlg_free_returns_list(head->next);
    head->next = nullptr;
    for (ov_Dlg_dialog_item* item = context->items; item; item = item->next) {
        for (int i = 0; i < ov_StrList_length(item->keys); ++i) {
            const TCHAR* key = ovdlg::strAt(item->keys, i);
            TCHAR value[kValueSize];
            if (key && ads_get_tile(dialog, key, value, kValueSize) == RTNORM)
                appendReturn(head, key, value);
        }
    }
}

// Returns the first item whose keys contain the key, or null.
ov_Dlg_dialog_item* itemOfKey(ov_Dlg_dialog_item* items, const TCHAR* key) {
    for (; items; items = items->next)
        if (ov_StrList_search(items->keys, key, 0) >= 0)
            return items;
    return nullptr;
}

ov::os::tstring numberText(int value) {
    return ov::os::fromCodePage(std::to_string(value).c_str());
}

} // namespace

// Tile actions arrive here with the dialog context as client data. While ignoreOnce is set, the
// next callback that is not a lost-focus event is swallowed and the flag is cleared. Accept reads
// every tile into the returns list before the item's own callback runs, so that callback sees
// current values; cancel drops all entries after the head. An item with its own callback takes
// over entirely, including closing. Otherwise only accept closes the dialog here.
void ov_Dlg_tileCallback(ads_callback_packet* packet) {
    auto* context = static_cast<ov_Dlg_dialogContext*>(packet->client_data);
    TCHAR key[kKeySize] = {0};
    if (!context || ads_get_attr_string(packet->tile, _T("key"), key, kKeySize) != RTNORM)
        return;
    if (context->ignoreOnce && packet->reason != CBR_LOST_FOCUS) {
        context->ignoreOnce = 0;
        return;
    }
    bool accept = _tcscmp(key, _T("accept")) == 0;
    if (accept)
        readValues(packet->dialog, context);
    else if (_tcscmp(key, _T("cancel")) == 0) {
        ov_Dlg_free_returns_list((*context->out)->next);
        (*context->out)->next = nullptr;
    }
    ov_Dlg_dialog_item* item = itemOfKey(context->items, key);
    if (item && item->callback) {
        item->callback(packet, item->userData);
        return;
    }
    if (accept) {
        int x = 0, y = 0;
        // The dialog's last position is read on closing and appended after the tile values as
        // dia_x_pos and dia_y_pos.
        ads_done_positioned_dialog(packet->dialog, DLGOK, &x, &y);
        appendReturn(*context->out, _T("dia_x_pos"), numberText(x).c_str());
        appendReturn(*context->out, _T("dia_y_pos"), numberText(y).c_str());
    }
}

// Makes the image buttons act as one choice. Among the returns entries whose key is in
// imageButtonKeys, the pressed key's value becomes 1 and every other becomes 0. A value that
// cannot be copied keeps its old text.
void ov_Dlg_imageButtonCallback(ads_callback_packet* packet) {
    auto* context = static_cast<ov_Dlg_dialogContext*>(packet->client_data);
    TCHAR key[kKeySize] = {0};
    if (!context || ads_get_attr_string(packet->tile, _T("key"), key, kKeySize) != RTNORM)
        return;
    for (ov_Dlg_returns_list* node = (*context->out)->next; node; node = node->next) {
        if (ov_StrList_search(context->imageButtonKeys, node->key, 0) < 0)
            continue;
        TCHAR* value = ov_Str_dup(_tcscmp(node->key, key) == 0 ? _T("1") : _T("0"));
        if (value) {
            ov_Free(node->value);
            node->value = value;
        }
    }
}

void ov_Dlg_helpCallback(ads_callback_packet* packet) {
    if (auto* help = static_cast<HelpInfo*>(packet->client_data))
        ov_Dlg_help(help->file, help->topic);
}

// Loads the file that ov_Sys_getTempName names for dclName, the same name ov_Dlg_gen_dlg writes,
// so the dialog must be generated first. A negative x or y opens the dialog at the default place.
// *out gets a placeholder head before the dialog starts, so the callbacks can reach it through the
// context. The context and help live on this frame while ads_start_dialog runs. Returns 0 only
// when loading or opening fails.
int ov_Dlg_handle_dialog(ov_Dlg_returns_list** out, ov_Dlg_dialog_item* items, const TCHAR* dclName,
                         const TCHAR* helpFile, const TCHAR* helpTopic, int x, int y) {
    TCHAR path[kDialogFilePathSize];
    ov_Sys_getTempName(path, dclName, 1);
    int id = -1;
    ads_hdlg dialog = nullptr;
    int started = ads_load_dialog(path, &id);
    if (started == RTNORM)
        started = x < 0 || y < 0 ? ads_new_dialog(_T("eda"), id, NULLCB, &dialog)
                                 : ads_new_positioned_dialog(_T("eda"), id, NULLCB, x, y, &dialog);
    ov_Dlg_returns_list* head = started == RTNORM ? newReturn(_T(""), _T("")) : nullptr;
    if (!head) {
        acutPrintf(ov_Msg("Unable to initialize dialog eda, in dcl file %s", "TOOL_1089", 7), path);
        if (dialog)
            ads_done_dialog(dialog, DLGCANCEL);
        // id keeps -1 when loading did not set it, and is then not unloaded.
        if (id > 0)
            ads_unload_dialog(id);
        return 0;
    }
    *out = head;
    ov_Dlg_dialogContext context{items, out, nullptr, 0};
    HelpInfo help{};
    ov_Str_ncpy(help.file, helpFile ? helpFile : _T(""), kHelpSize - 1);
    ov_Str_ncpy(help.topic, helpTopic ? helpTopic : _T(""), kHelpSize - 1);
    for (ov_Dlg_dialog_item* item = items; item; item = item->next) {
        bool imageButton = isKind(item, _T("image_button"));
        if (imageButton)
            context.imageButtonKeys = item->keys;
        for (int i = 0; i < ov_StrList_length(item->keys); ++i) {
            const TCHAR* key = ovdlg::strAt(item->keys, i);
            if (!key)
                continue;
            bindKey(dialog, key, &context,
                    imageButton ? ov_Dlg_imageButtonCallback : ov_Dlg_tileCallback);
            // Each image button key starts with an entry of 0, so ov_Dlg_imageButtonCallback has
            // entries to switch.
            if (imageButton)
                appendReturn(head, key, _T("0"));
        }
        if (!imageButton) {
            // accept, cancel and info go to the tile callback, and help goes to
            // ov_Dlg_helpCallback. They are bound while handling each item that is not an image
            // button.
            for (const TCHAR* key : {_T("accept"), _T("cancel"), _T("info")})
                bindKey(dialog, key, &context, ov_Dlg_tileCallback);
            bindKey(dialog, _T("help"), &help, ov_Dlg_helpCallback);
        }
        if (isKind(item, _T("list_box")) || isKind(item, _T("popup_list")))
            fillList(dialog, item);
        if (imageButton || isKind(item, _T("image")))
            fillImages(dialog, item);
    }
    int status = 0;
    ads_start_dialog(dialog, &status);
    ads_unload_dialog(id);
    // A returns list with nothing after the head, as after cancel, is freed and *out is set to
    // null. The result is still 1.
    if (!(*out)->next) {
        ov_Dlg_free_returns_list(*out);
        *out = nullptr;
    }
    return 1;
}

// A topic that reads as a nonzero number opens that help context, so "120" opens context 120. Any
// other topic, such as "intro" or "0", opens the file without a context. An empty file or a null
// topic does nothing. Always returns 1.
int ov_Dlg_help(const TCHAR* helpFile, const TCHAR* helpTopic) {
    if (!helpFile || !*helpFile || !helpTopic)
        return 1;
    long context = _tcstol(helpTopic, nullptr, 10);
    if (context != 0)
        ov_Help_DisplayContext(nullptr, helpFile, _T("Ov_Dlg"), context);
    else
        ov_Help_DisplayTopic(nullptr, helpFile, _T("Ov_Dlg"));
    return 1;
}

void ov_dia_no_help(const TCHAR* topic, const TCHAR* helpFile) {
    ov::os::tstring text = ov::os::tstring(_T("No help found for ")) + (topic ? topic : _T("")) +
                           _T(" in help file ") + (helpFile ? helpFile : _T(""));
    ov_Dlg_alert(text.c_str(), nullptr);
}
