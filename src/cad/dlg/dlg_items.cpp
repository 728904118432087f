/* dlg_items.cpp - dialog item chains, sizes, flags and returns lists of the dialog generator
 * (see ov_dlg.h). */
#include <stdarg.h>

#include "dlg_text.h"
#include "ed_api.h"
#include "ov_dlg.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

// Allocates one node with ov_Malloc and zeroes every field by assigning a value-initialized Node,
// so next and any pointers start null. Returns null when allocation fails.
template <typename Node> Node* newNode() {
    auto* node = static_cast<Node*>(ov_Malloc(sizeof(Node)));
    if (node)
        *node = Node{};
    return node;
}

// Frees only the nodes of a chain, reading next before each node is released. Null is treated as
// an empty chain.
template <typename Node> void freeChain(Node* node) {
    while (node) {
        Node* next = node->next;
        ov_Free(node);
        node = next;
    }
}

} // namespace

// Reads count doubles in pairs, one node per pair, in argument order. An odd last value is never
// read, so count 5 gives two nodes. Each argument is read as a double and must be passed as one. A
// count of 0 or 1 gives a single zeroed node, so a successful call never returns null. On any
// allocation failure the partial chain is freed and null is returned.
ov_Dlg_sizes_list* ov_Dlg_new_sizes_list(int count, ...) {
    va_list args;
    va_start(args, count);
    ov_Dlg_sizes_list* head = nullptr;
    // tail always points at the link to fill next, so the first node and later ones are appended
    // the same way.
    ov_Dlg_sizes_list** tail = &head;
    bool failed = false;
    for (int i = 0; i + 1 < count && !failed; i += 2) {
        double first = va_arg(args, double);
        double second = va_arg(args, double);
        *tail = newNode<ov_Dlg_sizes_list>();
        failed = !*tail;
        if (*tail) {
            (*tail)->first = first;
            (*tail)->second = second;
            tail = &(*tail)->next;
        }
    }
    va_end(args);
    if (!head && !failed)
        head = newNode<ov_Dlg_sizes_list>();
    if (failed) {
        freeChain(head);
        head = nullptr;
    }
    return head;
}

// Makes one node per int flag, in argument order. A count of 0 or less gives one node with enabled
// set to 1. Any allocation failure frees what was built and returns null.
ov_Dlg_enabled_flags_list* ov_Dlg_new_enabled_flags_list(int count, ...) {
    va_list args;
    va_start(args, count);
    ov_Dlg_enabled_flags_list* head = nullptr;
    ov_Dlg_enabled_flags_list** tail = &head;
    bool failed = false;
    for (int i = 0; i < count && !failed; ++i) {
        int flag = va_arg(args, int);
        *tail = newNode<ov_Dlg_enabled_flags_list>();
        failed = !*tail;
        if (*tail) {
            (*tail)->enabled = flag;
            tail = &(*tail)->next;
        }
    }
    va_end(args);
    if (!head && !failed) {
        head = newNode<ov_Dlg_enabled_flags_list>();
        if (head)
            head->enabled = 1;
    }
    if (failed) {
        freeChain(head);
        head = nullptr;
    }
    return head;
}

/* Frees the lists an item owns. */
void freeItemLists(ov_Dlg_dialog_item* item) {
    ov_StrList_destroy(item->keys);
    ov_StrList_destroy(item->labels);
    ov_StrList_destroy(item->values);
    ov_StrList_destroy(item->listItems);
    // The sizes and enabled chains hold only plain nodes, so freeChain releases them. The item
    // node itself stays for the caller to free.
    freeChain(item->sizes);
    freeChain(item->enabled);
}

// Takes ownership of every list passed in. On success they belong to the item; on failure they are
// freed here, so the caller must not use them after the call either way. A null sizes or enabled
// is replaced by the default one-node chain (sizes 0 and 0, enabled 1).
ov_Dlg_dialog_item* ov_Dlg_new_dialog_item(const TCHAR* kind, ov_StrList* keys, ov_StrList* labels,
                                           ov_StrList* values, ov_Dlg_sizes_list* sizes,
                                           ov_StrList* listItems,
                                           ov_Dlg_enabled_flags_list* enabled,
                                           ov_Dlg_callback callback, void* userData, int alignment,
                                           int fixedWidth, int fixedHeight, int reserved,
                                           int allowAccept) {
    // The item is assembled on the stack first, so a failed allocation can free with freeItemLists
    // exactly the lists it would have owned. kind starts empty and next starts null.
    ov_Dlg_dialog_item taken{{0},
                             keys,
                             labels,
                             values,
                             sizes ? sizes : ov_Dlg_new_sizes_list(0),
                             listItems,
                             enabled ? enabled : ov_Dlg_new_enabled_flags_list(0),
                             callback,
                             userData,
                             alignment,
                             fixedWidth,
                             fixedHeight,
                             reserved,
                             allowAccept,
                             nullptr};
    auto* item = newNode<ov_Dlg_dialog_item>();
    if (!item || !taken.sizes || !taken.enabled) {
        freeItemLists(&taken);
        ov_Free(item);
        return nullptr;
    }
    *item = taken;
    // kind is copied into the fixed array and cut to OV_DLG_KIND_SIZE characters. A null kind
    // becomes the empty kind.
    ov_Str_ncpy(item->kind, kind ? kind : _T(""), OV_DLG_KIND_SIZE);
    return item;
}

/* The same body under the name that speaks of a chain of one item. */
extern "C" OV_TLC_API decltype(ov_Dlg_new_dialog_item) ov_Dlg_build_items_list
    __attribute__((alias("ov_Dlg_new_dialog_item")));

// Builds the item first, so the lists passed in are consumed even when chain is null. It then
// walks to the last item and links the new one there. Returns 1 on success, or 0 when chain is
// null or the item could not be built.
int ov_Dlg_ins_items_end(ov_Dlg_dialog_item* chain, const TCHAR* kind, ov_StrList* keys,
                         ov_StrList* labels, ov_StrList* values, ov_Dlg_sizes_list* sizes,
                         ov_StrList* listItems, ov_Dlg_enabled_flags_list* enabled,
                         ov_Dlg_callback callback, void* userData, int alignment, int fixedWidth,
                         int fixedHeight, int reserved, int allowAccept) {
    ov_Dlg_dialog_item* item =
        ov_Dlg_new_dialog_item(kind, keys, labels, values, sizes, listItems, enabled, callback,
                               userData, alignment, fixedWidth, fixedHeight, reserved, allowAccept);
    if (!chain || !item) {
        ov_Dlg_free_dialog_items(item);
        return 0;
    }
    while (chain->next)
        chain = chain->next;
    chain->next = item;
    return 1;
}

// Frees each item with all its lists, following next. Null is accepted, and the result is always
// 1.
int ov_Dlg_free_dialog_items(ov_Dlg_dialog_item* chain) {
    while (chain) {
        ov_Dlg_dialog_item* next = chain->next;
        freeItemLists(chain);
        ov_Free(chain);
        chain = next;
    }
    return 1;
}

// Walks next iteratively and nested recursively, freeing the key and value of each node. Always
// returns 1.
int ov_Dlg_free_returns_list(ov_Dlg_returns_list* list) {
    while (list) {
        ov_Dlg_returns_list* next = list->next;
        ov_Dlg_free_returns_list(list->nested);
        ov_Free(list->key);
        ov_Free(list->value);
        ov_Free(list);
        list = next;
    }
    return 1;
}

namespace {

// Prints depth first: each node's nested chain comes right after the node itself. A null key or
// value prints as empty text.
void printNodes(const ov_Dlg_returns_list* node) {
    for (; node; node = node->next) {
        acutPrintf(ov_Msg("The key = %s, value = %s", "TOOL_1092", 5),
                   node->key ? node->key : _T(""), node->value ? node->value : _T(""));
        printNodes(node->nested);
    }
}

} // namespace

// The head node is not printed, only what hangs under and after it. ov_Dlg_handle_dialog makes
// that head a placeholder with an empty key and value.
int ov_Dlg_print_return_list(ov_Dlg_returns_list* list) {
    if (list) {
        printNodes(list->nested);
        printNodes(list->next);
    }
    return 1;
}

// ads_end_list is called even when the start or an add failed, so each start is paired with an
// end. Adding stops at the first failure. Returns that first failure, or else the result of
// ads_end_list.
int ov_Dlg_change_list(ads_hdlg dialog, const TCHAR* key, ov_StrList* strings) {
    int result = ads_start_list(dialog, key, LIST_NEW, 0);
    for (int i = 0; result == RTNORM && i < ov_StrList_length(strings); ++i)
        result = ads_add_list(ovdlg::strAt(strings, i));
    int ended = ads_end_list();
    return result == RTNORM ? ended : result;
}

// Doubles each backslash, so C:\dlg\a.dcl becomes C:\\dlg\\a.dcl. The static pointer is
// overwritten on every call.
const TCHAR* ov_Dlg_fixPathString(const TCHAR* path) {
    static const TCHAR* fixed = nullptr;
    fixed = ov_Str_replaceChar(path, _T("\\"), _T("\\\\"));
    return fixed;
}
