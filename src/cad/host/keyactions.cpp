/* keyactions.cpp - keyword-action lists and their dispatch (ov_keyactions.h). */
#include <string>

#include "ed_api.h"
#include "ov_keyactions.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

/* Format code of "Invalid keyword.": a line break before the text. */
const int kActionMessageFormat = 3;

// Adapter with the void* signature the list routines take for freeing an element: each node
// removed by destroy, delCurr or delAll passes through here, so its keyword copy is freed with it.
void destroyActionNode(void* node) {
    ov_KeyActionsNode_destroy(static_cast<ov_KeyActionsNode*>(node));
}

// The element under the list's cursor, cast to a node. The getters, find, getDefault and keyString
// all read through this, so what they return depends on where the cursor was left.
ov_KeyActionsNode* nodeAt(ov_KeyActionsList* list) {
    return static_cast<ov_KeyActionsNode*>(ov_LnkList_getCurr(list));
}

/* The keyword string of the list: each keyword and one blank. */
std::basic_string<TCHAR> keyString(ov_KeyActionsList* list) {
    // Starts empty, so an empty list yields an empty string. For keywords "Yes" and "No" the
    // result is "Yes No ", with the trailing blank included.
    std::basic_string<TCHAR> text;
    // Walking the list moves its cursor: afterwards the cursor is past the end. Append and the
    // key-string functions therefore leave the cursor there too.
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        ov_KeyActionsNode* node = nodeAt(list);
        if (node != nullptr)
            text += std::basic_string<TCHAR>(node->keyword) + _T(" ");
    }
    return text;
}

// Compares the count of TCHAR characters, trailing blank included, with OV_KEYACTIONS_STRING_MAX.
// A string exactly that long still fits.
bool fits(const std::basic_string<TCHAR>& text) {
    return text.size() <= OV_KEYACTIONS_STRING_MAX;
}

// With a function, answers its result for the caller's context and the node's stored argument.
// Without one, the stored returnCode is the answer, so a node can stand for a fixed result.
int run(const ov_KeyActionsNode* node, void* context) {
    return node->function != nullptr ? node->function(context, node->argument) : node->returnCode;
}

} // namespace

// Null for a null keyword or a failed allocation. The keyword is duplicated, so the caller's
// string need not outlive the node, but argument is kept as the pointer given. isDefault is stored
// as 0 or 1, so 5 becomes 1.
ov_KeyActionsNode* ov_KeyActionsNode_create(const TCHAR* keyword, ov_KeyAction function,
                                            void* argument, int returnCode, int isDefault) {
    if (keyword == nullptr)
        return nullptr;
    auto* node = static_cast<ov_KeyActionsNode*>(ov_Malloc(sizeof(ov_KeyActionsNode)));
    if (node == nullptr)
        return nullptr;
    node->keyword = ov_Str_dup(keyword);
    // Frees the half-built node when the keyword copy fails, so nothing is left behind.
    if (node->keyword == nullptr) {
        ov_Free(node);
        return nullptr;
    }
    node->function = function;
    node->argument = argument;
    node->returnCode = returnCode;
    node->isDefault = isDefault != 0 ? 1 : 0;
    return node;
}

// Frees the keyword copy and then the node; argument is not freed here. A null node is ignored.
void ov_KeyActionsNode_destroy(ov_KeyActionsNode* node) {
    if (node == nullptr)
        return;
    ov_Free(node->keyword);
    ov_Free(node);
}

ov_KeyActionsList* ov_KeyActionsList_create(void) {
    return ov_LnkList_create(nullptr);
}

// Answers 0 for a null list, a null or empty keyword, or a full key string. For example, with
// "Yes" already held, appending "No" needs "Yes " plus "No " (7 characters) to fit. Duplicates are
// not checked: find compares without case and takes the first match, so a later "yes" would never
// be found.
int ov_KeyActionsList_append(ov_KeyActionsList* list, const TCHAR* keyword, ov_KeyAction function,
                             void* argument, int returnCode, int isDefault) {
    if (list == nullptr || keyword == nullptr || keyword[0] == 0)
        return 0;
    if (!fits(keyString(list) + keyword + _T(" ")))
        return 0;
    ov_KeyActionsNode* node =
        ov_KeyActionsNode_create(keyword, function, argument, returnCode, isDefault);
    if (node == nullptr)
        return 0;
    // The node is destroyed when insertion fails, so a failed append never leaks.
    if (ov_LnkList_insEnd(list, node) != 1) {
        ov_KeyActionsNode_destroy(node);
        return 0;
    }
    return 1;
}

// Rebuilds the list through append, so the copy keeps the order and the default flag. The argument
// pointers are then shared by both lists. On any failed append the partial copy is destroyed, and
// the loop stops because copy becomes null.
ov_KeyActionsList* ov_KeyActionsList_copy(ov_KeyActionsList* list) {
    if (list == nullptr)
        return nullptr;
    ov_KeyActionsList* copy = ov_KeyActionsList_create();
    for (ov_LnkList_start(list); copy != nullptr && !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        const ov_KeyActionsNode* node = nodeAt(list);
        if (ov_KeyActionsList_append(copy, node->keyword, node->function, node->argument,
                                     node->returnCode, node->isDefault) != 1) {
            ov_KeyActionsList_destroy(copy);
            copy = nullptr;
        }
    }
    return copy;
}

// Each node's keyword and the node itself are freed through destroyActionNode.
int ov_KeyActionsList_destroy(ov_KeyActionsList* list) {
    return ov_LnkList_destroy(list, destroyActionNode);
}

int ov_KeyActionsList_delCurr(ov_KeyActionsList* list) {
    return ov_LnkList_delCurr(list, destroyActionNode);
}

int ov_KeyActionsList_delAll(ov_KeyActionsList* list) {
    return ov_LnkList_delAll(list, destroyActionNode);
}

// The cursor functions below forward to the underlying list unchanged.
int ov_KeyActionsList_start(ov_KeyActionsList* list) {
    return ov_LnkList_start(list);
}

int ov_KeyActionsList_end(ov_KeyActionsList* list) {
    return ov_LnkList_end(list);
}

int ov_KeyActionsList_next(ov_KeyActionsList* list) {
    return ov_LnkList_next(list);
}

int ov_KeyActionsList_prev(ov_KeyActionsList* list) {
    return ov_LnkList_prev(list);
}

int ov_KeyActionsList_eol(ov_KeyActionsList* list) {
    return ov_LnkList_eol(list);
}

int ov_KeyActionsList_length(ov_KeyActionsList* list) {
    return ov_LnkList_length(list);
}

ov_KeyActionsNode* ov_KeyActionsList_getCurr(ov_KeyActionsList* list) {
    return nodeAt(list);
}

// Null when the cursor is on no element, as after a walk to the end.
const TCHAR* ov_KeyActionsList_getCurrKey(ov_KeyActionsList* list) {
    ov_KeyActionsNode* node = nodeAt(list);
    return node != nullptr ? node->keyword : nullptr;
}

ov_KeyAction ov_KeyActionsList_getCurrFunc(ov_KeyActionsList* list) {
    ov_KeyActionsNode* node = nodeAt(list);
    return node != nullptr ? node->function : nullptr;
}

void* ov_KeyActionsList_getCurrArgs(ov_KeyActionsList* list) {
    ov_KeyActionsNode* node = nodeAt(list);
    return node != nullptr ? node->argument : nullptr;
}

// Relies on find leaving the cursor on the match, so getPos reads the position of that node.
// Answers -1 when there is no match or an argument is null.
int ov_KeyActionsList_search(ov_KeyActionsList* list, const TCHAR* keyword) {
    return ov_KeyActionsList_find(list, keyword) != nullptr ? ov_LnkList_getPos(list) : -1;
}

// Case-insensitive (_tcsicmp), and the first match wins. The cursor stays on the matching node, or
// ends past the end when none matches.
ov_KeyActionsNode* ov_KeyActionsList_find(ov_KeyActionsList* list, const TCHAR* keyword) {
    if (list == nullptr || keyword == nullptr)
        return nullptr;
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        ov_KeyActionsNode* node = nodeAt(list);
        if (node != nullptr && _tcsicmp(node->keyword, keyword) == 0)
            return node;
    }
    return nullptr;
}

// The first node flagged as default; flags on later nodes are never reached.
ov_KeyActionsNode* ov_KeyActionsList_getDefault(ov_KeyActionsList* list) {
    if (list == nullptr)
        return nullptr;
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        ov_KeyActionsNode* node = nodeAt(list);
        if (node != nullptr && node->isDefault)
            return node;
    }
    return nullptr;
}

TCHAR* ov_KeyActionsList_generateKeyString(ov_KeyActionsList* list) {
    if (list == nullptr)
        return nullptr;
    std::basic_string<TCHAR> text = keyString(list);
    // The caller owns the returned copy. An empty list gives an empty string, and a string too
    // long gives null.
    return fits(text) ? ov_Str_dup(text.c_str()) : nullptr;
}

int ov_KeyActionsList_initKeywords(ov_KeyActionsList* list, int flags) {
    std::basic_string<TCHAR> text = list != nullptr ? keyString(list) : std::basic_string<TCHAR>();
    // A null list passes an empty keyword string to acedInitGet. A string too long answers RTERROR
    // without calling the host.
    return fits(text) ? acedInitGet(flags, text.c_str()) : RTERROR;
}

int ov_KeyActionsList_executeAction(ov_KeyActionsList* list, const TCHAR* keyword, void* context) {
    const ov_KeyActionsNode* node = ov_KeyActionsList_find(list, keyword);
    // Reached for an unknown keyword, and also for a null list or keyword, since find answers null
    // for those.
    if (node == nullptr) {
        acutPrintf(_T("%s"), ov_Msg("Invalid keyword.", "TOOL_1083", kActionMessageFormat));
        return OV_KEYACTIONS_INVALID;
    }
    return run(node, context);
}

int ov_KeyActionsList_executeDefaultAction(ov_KeyActionsList* list, void* context) {
    const ov_KeyActionsNode* node = ov_KeyActionsList_getDefault(list);
    // Without a default node nothing is printed; only OV_KEYACTIONS_NO_DEFAULT is returned.
    return node != nullptr ? run(node, context) : OV_KEYACTIONS_NO_DEFAULT;
}
