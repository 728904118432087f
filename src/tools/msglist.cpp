/* msglist.cpp - message lists: several messages made and translated at once, found again
 * by their ids; and the splitting of a message key into its group and number (see
 * ov_msg.h). */
#include <stdarg.h>

#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

enum { kFoundSize = 256 }; /* 255 characters and the terminator */

/* Copies text (NULL gives empty) into a field of OV_MSG_ID_SIZE characters. */
static void copyField(TCHAR* field, const TCHAR* text) {
    ov_Str_ncpy(field, text ? text : _T(""), OV_MSG_ID_SIZE);
}

ov_MsgNode* ov_MsgNode_create(const TCHAR* id, const TCHAR* text, const TCHAR* key, int format,
                              int width) {
    ov_MsgNode* node = static_cast<ov_MsgNode*>(ov_Malloc(sizeof(ov_MsgNode)));
    if (!node)
        return NULL;
    node->text = NULL;
    if (text && !(node->text = ov_Str_dup(text))) {
        ov_Free(node);
        return NULL;
    }
    copyField(node->id, id);
    copyField(node->key, key);
    node->format = format;
    node->width = width;
    return node;
}

static void destroyNode(void* element) {
    ov_MsgNode* node = static_cast<ov_MsgNode*>(element);
    ov_Free(node->text);
    ov_Free(node);
}

/* The translation of a node, padded to its width, as a new text; NULL when the node keeps
 * its text ('^' in front) or memory runs out. */
static TCHAR* translatedTextOf(const ov_MsgNode* node) {
    const TCHAR* translation = ov_Msg_translate(node->text, node->key, node->format);
    if (translation[0] == _T('^'))
        return NULL;
    int length = static_cast<int>(_tcslen(translation));
    int places = (node->width > length ? node->width : length) + 1;
    TCHAR* text = static_cast<TCHAR*>(ov_Malloc(places * sizeof(TCHAR)));
    if (!text)
        return NULL;
    _tcscpy(text, translation);
    if (node->width >= 1)
        ov_Str_pad(text, node->width);
    return text;
}

int ov_Msg_multiple(ov_MsgList* list) {
    for (int more = ov_LnkList_start(list); more; more = ov_LnkList_next(list)) {
        ov_MsgNode* node = static_cast<ov_MsgNode*>(ov_LnkList_getCurr(list));
        if (!node || !node->text || !node->text[0] || !node->key[0])
            continue;
        TCHAR* text = translatedTextOf(node);
        if (text) {
            ov_Free(node->text);
            node->text = text;
        }
    }
    return 1;
}

/* Appends a new node to *list; false, with the list destroyed and *list NULL, when memory
 * runs out. */
static bool appendNode(ov_MsgList** list, const TCHAR* id, const TCHAR* text, const TCHAR* key,
                       int format) {
    ov_MsgNode* node = ov_MsgNode_create(id, text, key, format, 0);
    if (node && ov_LnkList_insEnd(*list, node))
        return true;
    if (node)
        destroyNode(node);
    ov_MsgList_destroy(*list);
    *list = NULL;
    return false;
}

ov_MsgList* ov_Msg_mlt(const TCHAR* id, ...) {
    ov_MsgList* list = ov_LnkList_create(NULL);
    va_list args;
    va_start(args, id);
    while (list && id) {
        const TCHAR* text = va_arg(args, const TCHAR*);
        if (!text)
            break;
        const TCHAR* key = va_arg(args, const TCHAR*);
        int format = va_arg(args, int);
        if (!appendNode(&list, id, text, key, format))
            break;
        id = va_arg(args, const TCHAR*);
    }
    va_end(args);
    if (list)
        ov_Msg_multiple(list);
    return list;
}

ov_MsgList* ov_Msg_mltReadArray(const ov_MsgDef* array) {
    ov_MsgList* list = array ? ov_LnkList_create(NULL) : NULL;
    for (const ov_MsgDef* def = array; list && def->id && def->id[0]; def++)
        appendNode(&list, def->id, def->text, def->key, def->format);
    if (list)
        ov_Msg_multiple(list);
    return list;
}

const TCHAR* ov_Msg_find(ov_MsgList* list, const TCHAR* id) {
    static TCHAR found[kFoundSize];
    if (!id)
        return _T("");
    for (int more = ov_LnkList_start(list); more; more = ov_LnkList_next(list)) {
        ov_MsgNode* node = static_cast<ov_MsgNode*>(ov_LnkList_getCurr(list));
        if (node && node->text && _tcscmp(node->id, id) == 0) {
            ov_Str_ncpy(found, node->text, kFoundSize - 1);
            return found;
        }
    }
    return id;
}

int ov_MsgList_destroy(ov_MsgList* list) {
    return ov_LnkList_destroy(list, destroyNode);
}

int ov_Msg_breakStr(const TCHAR* key, TCHAR* groupOut, TCHAR* numberOut) {
    if (!key || !groupOut || !numberOut)
        return 0;
    groupOut[0] = numberOut[0] = 0;
    const TCHAR* group = ov_Str_getNthToken(key, _T(" _"), 0, NULL);
    if (!group)
        return 0;
    _tcscpy(groupOut, group);
    ov_Str_delBlks(groupOut);
    if (!groupOut[0])
        return 0;
    const TCHAR* number = ov_Str_getNthToken(key, _T(" _"), 1, NULL);
    if (!number)
        return 0;
    _tcscpy(numberOut, number);
    ov_Str_delBlks(numberOut);
    return numberOut[0] != 0;
}
