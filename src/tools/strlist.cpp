/* strlist.cpp - the list of texts (see ov_strlist.h). */
#include "ov_strlist.h"

#include <stdarg.h>

#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "str_token.h"

#define TRACE(name) OV_TRACE_EXITING(OV_DIAG_STRLIST, name)
// Texts handed out through the shared buffers are cut to this many characters; each buffer has one
// more place for the terminator.
#define READ_MAX 512

// Shared by every list. Each call of ov_StrList_getCurr or ov_StrList_getNth overwrites the text
// that an earlier call returned. ov_StrList_getCurrPtr returns its own copy instead.
static TCHAR currentBuffer[READ_MAX + 1];
// Kept apart from currentBuffer, so a found text stays intact while the caller reads other entries
// with ov_StrList_getCurr.
static TCHAR foundBuffer[READ_MAX + 1];

// Returns NULL for a NULL text or when memory runs out. A node owns a duplicate of its text, and
// ov_StrListNode_destroy releases that duplicate.
ov_StrListNode* ov_StrListNode_create(const TCHAR* text) {
    TRACE("ov_StrListNode_create");
    if (!text)
        return NULL;
    ov_StrListNode* node = static_cast<ov_StrListNode*>(ov_Malloc(sizeof(ov_StrListNode)));
    if (!node)
        return NULL;
    node->text = ov_Str_dup(text);
    if (!node->text) {
        ov_Free(node);
        return NULL;
    }
    return node;
}

// Returns 1 when a node was released and 0 for NULL.
int ov_StrListNode_destroy(ov_StrListNode* node) {
    TRACE("ov_StrListNode_destroy");
    if (!node)
        return 0;
    ov_Free(node->text);
    ov_Free(node);
    return 1;
}

// Lets the linked-list functions release a string node together with its text.
static void destroyElement(void* element) {
    ov_StrListNode_destroy(static_cast<ov_StrListNode*>(element));
}

static const TCHAR* textOf(const ov_LnkNode* node) {
    return static_cast<const ov_StrListNode*>(node->element)->text;
}

static bool sameText(const TCHAR* a, const TCHAR* b, int ignoreCase) {
    return (ignoreCase ? ov_Str_cmpi(a, b) : _tcscmp(a, b)) == 0;
}

/* Makes a node for text and hands it to the list operation; the node is released again
 * when the operation fails. */
static int insertWith(ov_StrList* list, const TCHAR* text, int (*insert)(ov_LnkList*, void*)) {
    if (!list)
        return 0;
    ov_StrListNode* node = ov_StrListNode_create(text);
    if (!node)
        return 0;
    if (insert(list, node))
        return 1;
    ov_StrListNode_destroy(node);
    return 0;
}

/* ---- creation and whole-list operations ---- */

ov_StrList* ov_StrList_create(const TCHAR* text, ...) {
    // The arguments end at the first NULL, so ov_StrList_create(NULL) gives an empty list. If any
    // insertion fails, the whole list is destroyed and NULL is returned.
    ov_StrList* list = ov_LnkList_create(NULL);
    va_list args;
    va_start(args, text);
    for (const TCHAR* next = text; list && next; next = va_arg(args, const TCHAR*)) {
        if (!ov_StrList_insEnd(list, next)) {
            ov_StrList_destroy(list);
            list = NULL;
        }
    }
    va_end(args);
    // Starts the current position at the first string, which is NULL for an empty list.
    if (list)
        list->current = list->first;
    return list;
}

/* A new list with copies of list's strings (none for NULL); NULL when memory runs out. */
static ov_StrList* copyStrings(const ov_StrList* list) {
    ov_StrList* copy = ov_StrList_create(NULL);
    for (const ov_LnkNode* node = list ? list->first : NULL; copy && node; node = node->next) {
        if (!ov_StrList_insEnd(copy, textOf(node))) {
            ov_StrList_destroy(copy);
            copy = NULL;
        }
    }
    return copy;
}

ov_StrList* ov_StrList_copy(ov_StrList* list) {
    TRACE("ov_StrList_copy");
    ov_StrList* copy = copyStrings(list);
    // After a successful copy, the source list has no current position, just as
    // ov_StrList_concatenate leaves src.
    if (list && copy)
        list->current = NULL;
    return copy;
}

int ov_StrList_concatenate(ov_StrList* dst, ov_StrList* src) {
    TRACE("ov_StrList_concatenate");
    if (!dst || !src)
        return 0;
    // dst is given copies of src's strings, so src keeps its own nodes.
    ov_StrList* copy = copyStrings(src);
    if (!copy)
        return 0;
    src->current = NULL;
    return ov_LnkList_join(dst, copy, 0);
}

int ov_StrList_delAll(ov_StrList* list) {
    return ov_LnkList_delAll(list, destroyElement);
}

int ov_StrList_destroy(ov_StrList* list) {
    return ov_LnkList_destroy(list, destroyElement);
}

static int compareTexts(const void* a, const void* b) {
    return _tcscmp(static_cast<const ov_StrListNode*>(a)->text,
                   static_cast<const ov_StrListNode*>(b)->text);
}

void ov_StrList_sort(ov_StrList* list) {
    ov_LnkList_qSort(list, compareTexts);
}

// Keeps the first occurrence of each text and deletes later ones. Case is ignored when ignoreCase
// is set. For example, "a","B","b" with ignoreCase loses the third entry and becomes "a","B". Each
// node is compared with all earlier ones.
ov_StrList* ov_StrList_removeDuplicates(ov_StrList* list, int ignoreCase) {
    if (!list || list->count < 2)
        return list;
    for (ov_LnkNode* node = list->first; node;) {
        // The next node is taken first because deleting the current node releases it.
        ov_LnkNode* next = node->next;
        const ov_LnkNode* earlier = list->first;
        while (earlier != node && !sameText(textOf(earlier), textOf(node), ignoreCase))
            earlier = earlier->next;
        if (earlier != node) {
            // ov_LnkList_delCurr removes the current node, so the duplicate is made current first.
            list->current = node;
            ov_LnkList_delCurr(list, destroyElement);
        }
        node = next;
    }
    list->current = NULL;
    return list;
}

/* ---- insertion ---- */

int ov_StrList_insStart(ov_StrList* list, const TCHAR* text) {
    TRACE("ov_StrList_insStart");
    return insertWith(list, text, ov_LnkList_insStart);
}

int ov_StrList_insEnd(ov_StrList* list, const TCHAR* text) {
    return insertWith(list, text, ov_LnkList_insEnd);
}

int ov_StrList_insBefore(ov_StrList* list, const TCHAR* text) {
    TRACE("ov_StrList_insBefore");
    return insertWith(list, text, ov_LnkList_insBefore);
}

int ov_StrList_insAfter(ov_StrList* list, const TCHAR* text) {
    TRACE("ov_StrList_insAfter");
    return insertWith(list, text, ov_LnkList_insAfter);
}

int ov_StrList_insNth(ov_StrList* list, int n, const TCHAR* text) {
    TRACE("ov_StrList_insNth");
    if (!list)
        return 0;
    ov_StrListNode* node = ov_StrListNode_create(text);
    if (!node)
        return 0;
    // The current position is saved so it can be restored if the insertion fails.
    ov_LnkNode* current = list->current;
    if (ov_LnkList_insNth(list, n, node))
        return 1;
    list->current = current;
    ov_StrListNode_destroy(node);
    return 0;
}

int ov_StrList_insSorted(ov_StrList* list, const TCHAR* text) {
    TRACE("ov_StrList_insSorted");
    if (!list)
        return 0;
    ov_StrListNode* node = ov_StrListNode_create(text);
    if (!node)
        return 0;
    // Finds the first string that compares greater, case-sensitive as in ov_StrList_sort. Equal
    // texts therefore go after the existing ones. Example: inserting "b" into "a","c" stops at "c"
    // and inserts before it. Inserting "c" finds no greater string and appends at the end.
    ov_LnkNode* greater = list->first;
    while (greater && _tcscmp(textOf(greater), text) <= 0)
        greater = greater->next;
    ov_LnkNode* current = list->current;
    // ov_LnkList_insBefore inserts before the current node, so the greater node is made current.
    // The old position is restored only on failure.
    list->current = greater;
    if (greater ? ov_LnkList_insBefore(list, node) : ov_LnkList_insEnd(list, node))
        return 1;
    list->current = current;
    ov_StrListNode_destroy(node);
    return 0;
}

/* ---- reading ---- */

TCHAR* ov_StrList_getCurr(ov_StrList* list) {
    if (!list || !list->current)
        return NULL;
    // The text is copied into the shared buffer and cut at READ_MAX characters.
    ov_Str_ncpy(currentBuffer, textOf(list->current), READ_MAX);
    return currentBuffer;
}

TCHAR* ov_StrList_getCurrPtr(ov_StrList* list) {
    if (!list || !list->current)
        return NULL;
    // Returns an uncut copy that the caller owns and releases with ov_Free, as the node texts are
    // released here.
    return ov_Str_dup(textOf(list->current));
}

TCHAR* ov_StrList_getNth(ov_StrList* list, int n) {
    // ov_LnkList_getNth leaves the n-th node current, and ov_StrList_getCurr then reads it.
    if (!ov_LnkList_getNth(list, n))
        return NULL;
    return ov_StrList_getCurr(list);
}

/* ---- changing and deleting ---- */

int ov_StrList_modCurr(ov_StrList* list, const TCHAR* text) {
    TRACE("ov_StrList_modCurr");
    if (!list || !list->current || !text)
        return 0;
    // The new text is duplicated before the old one is released, so a failed duplicate leaves the
    // entry unchanged.
    TCHAR* copy = ov_Str_dup(text);
    if (!copy)
        return 0;
    ov_StrListNode* node = static_cast<ov_StrListNode*>(list->current->element);
    ov_Free(node->text);
    node->text = copy;
    return 1;
}

int ov_StrList_modNth(ov_StrList* list, int n, const TCHAR* text) {
    TRACE("ov_StrList_modNth");
    if (!list || !text)
        return 0;
    // On failure, the position from before the call is restored, whether the node lookup or the
    // change failed.
    ov_LnkNode* current = list->current;
    if (ov_LnkList_getNth(list, n) && ov_StrList_modCurr(list, text))
        return 1;
    list->current = current;
    return 0;
}

int ov_StrList_delCurr(ov_StrList* list) {
    return ov_LnkList_delCurr(list, destroyElement);
}

int ov_StrList_delNth(ov_StrList* list, int n) {
    return ov_LnkList_delNth(list, n, destroyElement);
}

/* ---- searching ---- */

int ov_StrList_search(ov_StrList* list, const TCHAR* text, int ignoreCase) {
    TRACE("ov_StrList_search");
    // Returns the 0-based index of the first equal text and leaves that node current. When nothing
    // matches, or when text is NULL, it returns -1 and the current position is NULL.
    if (!list)
        return -1;
    int index = 0;
    for (list->current = text ? list->first : NULL; list->current;
         list->current = list->current->next, index++)
        if (sameText(textOf(list->current), text, ignoreCase))
            return index;
    return -1;
}

TCHAR* ov_StrList_searchForString(ov_StrList* list, const TCHAR* part, int ignoreCase) {
    TRACE("ov_StrList_searchForString");
    if (!list)
        return NULL;
    // Same walk as ov_StrList_search, but a string matches when ov_Str_index finds part inside it.
    // The match is returned through foundBuffer, cut at READ_MAX characters.
    for (list->current = part ? list->first : NULL; list->current;
         list->current = list->current->next) {
        if (ov_Str_index(textOf(list->current), part, ignoreCase) >= 0) {
            ov_Str_ncpy(foundBuffer, textOf(list->current), READ_MAX);
            return foundBuffer;
        }
    }
    return NULL;
}

/* ---- delimited strings ---- */

ov_StrList* ov_StrList_fromDelimitedString(const TCHAR* text, const TCHAR* delimiters) {
    if (!text || !delimiters)
        return NULL;
    /* items are cut out of a work copy, at the places the tokenizer finds in text */
    TCHAR* work = ov_Str_dup(text);
    // The tokenizer scans text, while terminators are written into the work copy. The scan
    // therefore never meets the zeros that cut earlier items. Example: "a, b,,c" with "," gives
    // the tokens "a", " b" and "c". Each one is cleaned by ov_Str_delBlks before it is stored.
    ov_StrList* list = work ? ov_StrList_create(NULL) : NULL;
    size_t pos = 0, start, length;
    while (list && ovNextToken(text, delimiters, &pos, &start, &length)) {
        TCHAR* item = work + start;
        item[length] = 0;
        ov_Str_delBlks(item);
        if (!ov_StrList_insEnd(list, item)) {
            ov_StrList_destroy(list);
            list = NULL;
        }
    }
    ov_Free(work);
    // A text made only of delimiters gives NULL rather than an empty list.
    if (list && !list->first) {
        ov_StrList_destroy(list);
        return NULL;
    }
    if (list)
        list->current = list->first;
    return list;
}

/* count strings from first on, each between single quotes when quote is set, joined with
 * delimiter, as a new text from ov_Malloc; NULL when memory runs out. */
static TCHAR* joinStrings(const ov_LnkNode* first, size_t count, const TCHAR* delimiter,
                          bool quote) {
    // Works in two passes: the first measures the result and the second copies into it. Example:
    // "a","bc" with ", " and quotes needs 3+2+4 = 9 characters, giving 'a', 'bc'. count must not
    // exceed the nodes that follow first.
    size_t delimiterLength = _tcslen(delimiter);
    size_t total = 0;
    const ov_LnkNode* node = first;
    for (size_t i = 0; i < count; i++, node = node->next)
        total += _tcslen(textOf(node)) + (quote ? 2 : 0) + (i > 0 ? delimiterLength : 0);
    TCHAR* joined = static_cast<TCHAR*>(ov_Malloc((total + 1) * sizeof(TCHAR)));
    if (!joined)
        return NULL;
    TCHAR* out = joined;
    node = first;
    for (size_t i = 0; i < count; i++, node = node->next) {
        if (i > 0) {
            memcpy(out, delimiter, delimiterLength * sizeof(TCHAR));
            out += delimiterLength;
        }
        size_t length = _tcslen(textOf(node));
        if (quote)
            *out++ = _T('\'');
        memcpy(out, textOf(node), length * sizeof(TCHAR));
        out += length;
        if (quote)
            *out++ = _T('\'');
    }
    *out = 0;
    return joined;
}

TCHAR* ov_StrList_toDelimitedString(ov_StrList* list, const TCHAR* delimiter) {
    if (!list || !list->first)
        return NULL;
    // A NULL delimiter joins the strings with nothing between them.
    return joinStrings(list->first, list->count, delimiter ? delimiter : _T(""), false);
}

ov_StrList* ov_StrList_toDelimitedStringList(ov_StrList* list, const TCHAR* delimiter, int perLine,
                                             int quote) {
    if (!list || !list->first)
        return NULL;
    // A perLine of 0 or less puts all strings on one line. Otherwise, 5 strings with perLine 2
    // give lines of 2, 2 and 1 strings.
    size_t groupSize = perLine > 0 ? static_cast<size_t>(perLine) : list->count;
    ov_StrList* lines = ov_StrList_create(NULL);
    const ov_LnkNode* node = list->first;
    size_t left = list->count;
    while (lines && left > 0) {
        size_t count = left < groupSize ? left : groupSize;
        TCHAR* joined = joinStrings(node, count, delimiter ? delimiter : _T(""), quote != 0);
        if (!joined || !ov_StrList_insEnd(lines, joined)) {
            ov_StrList_destroy(lines);
            lines = NULL;
        }
        // The list stores its own copy of each line, so the joined text is released on every path.
        ov_Free(joined);
        for (size_t i = 0; i < count; i++)
            node = node->next;
        left -= count;
    }
    return lines;
}

#undef TRACE
