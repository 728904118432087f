/* ov_keyactions.h - keyword-action lists: the keywords a prompt accepts besides its value,
 * each calling a function of the caller with its own argument or answering a fixed code;
 * one of them may be the default an empty answer selects.
 *
 * The keyword string handed to the host's input set-up is every keyword in list order,
 * each followed by one blank, and holds at most OV_KEYACTIONS_STRING_MAX characters: a
 * keyword that would make it longer is refused when appended. Host main thread only. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tlc_export.h"
#include "tchar.h"

/* Characters of the keyword string at most (the host's input set-up takes 256 places). */
#define OV_KEYACTIONS_STRING_MAX 255
/* The answer of an action for a keyword the list lacks: the prompt asks again. */
#define OV_KEYACTIONS_INVALID (-3)
/* The answer of the default action when the list has no default. */
#define OV_KEYACTIONS_NO_DEFAULT (-5)

#ifdef __cplusplus
extern "C" {
#endif

/* An action: called with the prompt's context and the node's argument. */
typedef int (*ov_KeyAction)(void* context, void* argument);

typedef struct ov_KeyActionsNode {
    TCHAR* keyword;        /* own copy */
    ov_KeyAction function; /* or null: the node answers returnCode */
    void* argument;        /* not owned */
    int returnCode;
    int isDefault; /* 0 or 1 */
} ov_KeyActionsNode;

/* An ov_LnkList of nodes in the order of appending, owning them. */
typedef ov_LnkList ov_KeyActionsList;

/* A new node; null for a null keyword or when memory runs out. */
OV_TLC_API ov_KeyActionsNode* ov_KeyActionsNode_create(const TCHAR* keyword, ov_KeyAction function,
                                                       void* argument, int returnCode,
                                                       int isDefault);
OV_TLC_API void ov_KeyActionsNode_destroy(ov_KeyActionsNode* node);

OV_TLC_API ov_KeyActionsList* ov_KeyActionsList_create(void);
/* 1 when appended; 0 for a null list, a null or empty keyword, or one that would make the
 * keyword string longer than OV_KEYACTIONS_STRING_MAX characters. */
OV_TLC_API int ov_KeyActionsList_append(ov_KeyActionsList* list, const TCHAR* keyword,
                                        ov_KeyAction function, void* argument, int returnCode,
                                        int isDefault);
/* A new list with copies of every node (keywords copied, pointers shared); null for null. */
OV_TLC_API ov_KeyActionsList* ov_KeyActionsList_copy(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_destroy(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_delCurr(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_delAll(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_start(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_end(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_next(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_prev(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_eol(ov_KeyActionsList* list);
OV_TLC_API int ov_KeyActionsList_length(ov_KeyActionsList* list);
OV_TLC_API ov_KeyActionsNode* ov_KeyActionsList_getCurr(ov_KeyActionsList* list);
/* The current node's keyword / function / argument; null without a current node. */
OV_TLC_API const TCHAR* ov_KeyActionsList_getCurrKey(ov_KeyActionsList* list);
OV_TLC_API ov_KeyAction ov_KeyActionsList_getCurrFunc(ov_KeyActionsList* list);
OV_TLC_API void* ov_KeyActionsList_getCurrArgs(ov_KeyActionsList* list);
/* 0-based place of the first node whose keyword equals the text without regard to case;
 * -1 when absent or for a null list. */
OV_TLC_API int ov_KeyActionsList_search(ov_KeyActionsList* list, const TCHAR* keyword);
/* That node, the cursor left on it; null when absent. */
OV_TLC_API ov_KeyActionsNode* ov_KeyActionsList_find(ov_KeyActionsList* list, const TCHAR* keyword);
/* The first node marked default, or null. */
OV_TLC_API ov_KeyActionsNode* ov_KeyActionsList_getDefault(ov_KeyActionsList* list);
/* A new keyword string (the caller frees it with ov_Free); null for a null list or one
 * whose string would exceed OV_KEYACTIONS_STRING_MAX characters; "" for an empty list. */
OV_TLC_API TCHAR* ov_KeyActionsList_generateKeyString(ov_KeyActionsList* list);
/* Sets up the host's next input with the flags and the keyword string (empty for a null
 * list) and answers the host's status; RTERROR, nothing set up, for a list whose string
 * does not fit. */
OV_TLC_API int ov_KeyActionsList_initKeywords(ov_KeyActionsList* list, int flags);
/* The node's function(context, argument), or its return code without a function; a
 * keyword the list lacks prints "Invalid keyword." and answers OV_KEYACTIONS_INVALID. */
OV_TLC_API int ov_KeyActionsList_executeAction(ov_KeyActionsList* list, const TCHAR* keyword,
                                               void* context);
/* The same for the default node; OV_KEYACTIONS_NO_DEFAULT without one. */
OV_TLC_API int ov_KeyActionsList_executeDefaultAction(ov_KeyActionsList* list, void* context);

#ifdef __cplusplus
}
#endif
