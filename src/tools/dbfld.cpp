/* dbfld.cpp - database field lists: nodes, lists, the current node, nodes by position and
 * by name (see ov_dbfld.h). Field descriptions are in dbfld_desc.cpp, cursors in
 * dbcursor.cpp; the walking operations are the linked list's (lnklist.cpp). */
#include <stdarg.h>
#include <string.h>

#include "fld_node.h"
#include "ov_dbfld.h"
#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_str.h"

// Sizes of the static buffers that the value and name getters fill; valueInto copies at most size
// - 1 characters into them, so current values are cut at 512 characters, values by position at 259
// and values by name at 515.
enum {
    kCurrSize = 513,  /* 512 characters and the terminator */
    kNthSize = 260,   /* 259 characters and the terminator */
    kNamedSize = 516, /* 515 characters and the terminator */
};

// Each getter that returns text has its own buffer, so the pointer it returns stays valid only
// until the next call of that same getter. getCurrDouble and getCurrInt work in local buffers and
// so leave currValue alone.
static TCHAR currValue[kCurrSize];
static TCHAR currPadded[kCurrSize];
static TCHAR currName[kCurrSize];
static TCHAR nthValue[kNthSize];
static TCHAR nthPadded[kNthSize];
static TCHAR namedValue[kNamedSize];

// Only N and F values have ov_Str_rlb applied when set, in addition to the ov_Str_rtb that every
// value gets.
static bool isNumericType(TCHAR type) {
    return type == _T('N') || type == _T('F');
}

// Only ASCII a to z change: 'n' becomes 'N'. Any other character is returned as it is.
static TCHAR upperLetter(TCHAR c) {
    return (c >= _T('a') && c <= _T('z')) ? static_cast<TCHAR>(c - _T('a') + _T('A')) : c;
}

/* ---- nodes ---- */

ov_DbFldNode* ov_DbFldNode_new(const TCHAR* name, const TCHAR* value, unsigned int width,
                               unsigned int decimals, TCHAR type) {
    // The node is zeroed so that value is NULL before ov_DbFldNode_setValue frees it. The type is
    // set, in upper case, before the value, so a type given as 'n' still gets the numeric
    // trimming. A NULL value leaves the node with no value, and ov_DbFldList_fromTemplate relies
    // on that.
    ov_DbFldNode* node = static_cast<ov_DbFldNode*>(ov_Malloc(sizeof(ov_DbFldNode)));
    if (!node)
        return NULL;
    memset(node, 0, sizeof(ov_DbFldNode));
    ov_Str_ncpy(node->name, name, OV_DBFLD_NAME_SIZE);
    node->width = width;
    node->decimals = decimals;
    node->type = upperLetter(type);
    if (value && !ov_DbFldNode_setValue(node, value)) {
        ov_Free(node);
        return NULL;
    }
    return node;
}

// The old value is freed first, so a NULL value or a failed duplicate leaves the node with no
// value at all and returns 0.
int ov_DbFldNode_setValue(ov_DbFldNode* node, const TCHAR* value) {
    if (!node)
        return 0;
    ov_Free(node->value);
    node->value = NULL;
    if (!value)
        return 0;
    node->value = ov_Str_dup(value);
    if (!node->value)
        return 0;
    if (isNumericType(node->type))
        ov_Str_rlb(node->value);
    ov_Str_rtb(node->value);
    return 1;
}

int ov_DbFldNode_destroy(ov_DbFldNode* node) {
    if (!node)
        return 0;
    OV_DIAG(3, OV_DIAG_DBFLD, _T("Entering ov_DbFldNode_destroy."));
    ov_Free(node->value);
    ov_Free(node);
    return 1;
}

static void destroyFieldNode(void* node) {
    ov_DbFldNode_destroy(static_cast<ov_DbFldNode*>(node));
}

/* ---- lists ---- */

/* Inserts node first or last; destroys it when the list node cannot be made. */
static int insertNode(ov_DbFldList* list, ov_DbFldNode* node, bool atEnd) {
    // Takes ownership of node: on failure the node is destroyed here, so callers never free it. A
    // NULL node, from a failed ov_DbFldNode_new, simply gives 0.
    if (!node)
        return 0;
    if (atEnd ? ov_LnkList_insEnd(list, node) : ov_LnkList_insStart(list, node))
        return 1;
    ov_DbFldNode_destroy(node);
    return 0;
}

// Arguments come in name/value pairs ended by a NULL name; for example (_T("city"), _T("Oslo"),
// NULL) gives one node CITY = "Oslo". Names are cut to OV_DBFLD_NAME_SIZE and upper-cased, a NULL
// value becomes empty, and the type is 'C' with width 0. Any failed insertion destroys the whole
// list and returns NULL.
ov_DbFldList* ov_DbFldList_create(const TCHAR* name, ...) {
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    if (!list)
        return NULL;
    va_list args;
    va_start(args, name);
    // A value is read after every non-NULL name, so each name must have a value argument, even a
    // NULL one.
    for (; name; name = va_arg(args, const TCHAR*)) {
        const TCHAR* value = va_arg(args, const TCHAR*);
        TCHAR upper[OV_DBFLD_NAME_SIZE + 1];
        ov_Str_ncpy(upper, name, OV_DBFLD_NAME_SIZE);
        ov_Str_toUpper(upper, upper);
        if (!insertNode(list, ov_DbFldNode_new(upper, value ? value : _T(""), 0, 0, _T('C')),
                        true)) {
            ov_DbFldList_destroy(list);
            list = NULL;
            break;
        }
    }
    va_end(args);
    // Leaves no node current, whatever the insertions did.
    if (list)
        list->current = NULL;
    return list;
}

// Each node is rebuilt through ov_DbFldNode_new, keeping its width, decimals and type. Its value
// is set again, with the same trimming. NULL elements are skipped. A failure destroys the partial
// copy, and because copy is then NULL the loop stops.
ov_DbFldList* ov_DbFldList_copy(ov_DbFldList* list) {
    if (!list)
        return NULL;
    ov_DbFldList* copy = ov_LnkList_create(nullptr);
    for (ov_LnkNode* link = list->first; copy && link; link = link->next) {
        const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(link->element);
        if (!node)
            continue;
        if (!insertNode(
                copy,
                ov_DbFldNode_new(node->name, node->value, node->width, node->decimals, node->type),
                true)) {
            ov_DbFldList_destroy(copy);
            copy = NULL;
        }
    }
    if (copy)
        copy->current = NULL;
    return copy;
}

void ov_DbFldList_destroy(ov_DbFldList* list) {
    ov_LnkList_destroy(list, destroyFieldNode);
}

// Nodes, names, widths and types stay in place; only the values become NULL, and the string
// getters then answer "".
void ov_DbFldList_freeValues(ov_DbFldList* list) {
    for (ov_LnkNode* link = list ? list->first : NULL; link; link = link->next) {
        ov_DbFldNode* node = static_cast<ov_DbFldNode*>(link->element);
        if (node) {
            ov_Free(node->value);
            node->value = NULL;
        }
    }
}

// A NULL list is rejected before a node is built, so nothing is allocated that would need freeing.
int ov_DbFldList_insStart(ov_DbFldList* list, const TCHAR* name, const TCHAR* value,
                          unsigned int width, unsigned int decimals, TCHAR type) {
    if (!list)
        return 0;
    return insertNode(list, ov_DbFldNode_new(name, value, width, decimals, type), false);
}

int ov_DbFldList_insEnd(ov_DbFldList* list, const TCHAR* name, const TCHAR* value,
                        unsigned int width, unsigned int decimals, TCHAR type) {
    if (!list)
        return 0;
    return insertNode(list, ov_DbFldNode_new(name, value, width, decimals, type), true);
}

static int compareExact(const void* element, const void* name) {
    return _tcscmp(static_cast<const ov_DbFldNode*>(element)->name,
                   static_cast<const TCHAR*>(name));
}

static int compareIgnoringCase(const void* element, const void* name) {
    return ov_Str_cmpi(static_cast<const ov_DbFldNode*>(element)->name,
                       static_cast<const TCHAR*>(name));
}

// The query is upper-cased and then compared exactly, so a stored name that holds lower-case
// letters, as ov_DbFldList_insStart or insEnd may store one, is never found here.
// ov_DbFldList_findFld ignores case instead.
int ov_DbFldList_find(ov_DbFldList* list, const TCHAR* name) {
    if (!list || !name)
        return 0;
    TCHAR upper[OV_DBFLD_NAME_SIZE + 2];
    /* A longer name cannot equal a stored one: keep one character more to tell. */
    ov_Str_ncpy(upper, name, OV_DBFLD_NAME_SIZE + 1);
    ov_Str_toUpper(upper, upper);
    return ov_LnkList_search(list, upper, compareExact) ? 1 : 0;
}

// The name is used as given, without cutting; any difference in length simply fails to match.
ov_DbFldNode* ov_DbFldList_findFld(ov_DbFldList* list, const TCHAR* name) {
    if (!list || !name)
        return NULL;
    return static_cast<ov_DbFldNode*>(ov_LnkList_search(list, name, compareIgnoringCase));
}

/* ---- the current node ---- */

/* node's value into buffer (size places), padded with blanks to the node's width when
 * padded is set; empty for a NULL node or value. */
static const TCHAR* valueInto(TCHAR* buffer, int size, const ov_DbFldNode* node, bool padded) {
    // The buffer is emptied first, so a NULL node gives "". The padding width is limited to size -
    // 1: a width of 600 in a 513-place buffer pads to 512.
    buffer[0] = 0;
    if (!node)
        return buffer;
    ov_Str_ncpy(buffer, node->value, size - 1);
    if (padded) {
        int width = node->width < static_cast<unsigned>(size - 1) ? static_cast<int>(node->width)
                                                                  : size - 1;
        ov_Str_pad(buffer, width);
    }
    return buffer;
}

const TCHAR* ov_DbFldList_getCurrStr(ov_DbFldList* list) {
    return valueInto(currValue, kCurrSize, ov_DbFldList_getCurrFld(list), false);
}

const TCHAR* ov_DbFldList_getCurrStrPadded(ov_DbFldList* list) {
    return valueInto(currPadded, kCurrSize, ov_DbFldList_getCurrFld(list), true);
}

// An empty value, or no current node, gives 0.0, as _tcstod does for "".
double ov_DbFldList_getCurrDouble(ov_DbFldList* list) {
    TCHAR text[kCurrSize];
    return _tcstod(valueInto(text, kCurrSize, ov_DbFldList_getCurrFld(list), false), NULL);
}

int ov_DbFldList_getCurrInt(ov_DbFldList* list) {
    TCHAR text[kCurrSize];
    return fldTextToInt(valueInto(text, kCurrSize, ov_DbFldList_getCurrFld(list), false));
}

const TCHAR* ov_DbFldList_getCurrName(ov_DbFldList* list) {
    const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    ov_Str_ncpy(currName, node ? node->name : NULL, kCurrSize - 1);
    return currName;
}

// 'C' when there is no current node, the same type that ov_DbFldList_create gives.
TCHAR ov_DbFldList_getCurrType(ov_DbFldList* list) {
    const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    return node ? node->type : _T('C');
}

// 0 both for a zero width and for no current node; ov_DbFldList_getCurrPrec answers the same way
// for decimals.
unsigned int ov_DbFldList_getCurrWidth(ov_DbFldList* list) {
    const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    return node ? node->width : 0;
}

unsigned int ov_DbFldList_getCurrPrec(ov_DbFldList* list) {
    const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    return node ? node->decimals : 0;
}

// 0 when there is no current node. A NULL value still clears the current value and also gives 0.
int ov_DbFldList_modCurrVal(ov_DbFldList* list, const TCHAR* value) {
    ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    return node ? ov_DbFldNode_setValue(node, value) : 0;
}

// Returns the previous width. 0 also means no current node, so 0 alone does not show a failure.
unsigned int ov_DbFldList_modCurrWidth(ov_DbFldList* list, unsigned int width) {
    ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    if (!node)
        return 0;
    unsigned int previous = node->width;
    node->width = width;
    return previous;
}

unsigned int ov_DbFldList_modCurrPrec(ov_DbFldList* list, unsigned int decimals) {
    ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
    if (!node)
        return 0;
    unsigned int previous = node->decimals;
    node->decimals = decimals;
    return previous;
}

int ov_DbFldList_delCurr(ov_DbFldList* list) {
    return ov_LnkList_delCurr(list, destroyFieldNode);
}

/* ---- by position and by name ---- */

static ov_DbFldNode* nthNode(ov_DbFldList* list, int n) {
    return static_cast<ov_DbFldNode*>(ov_LnkList_getNth(list, n));
}

// The smaller kNthSize buffer cuts values read by position, padded or not, at 259 characters.
const TCHAR* ov_DbFldList_getNthStr(ov_DbFldList* list, int n) {
    return valueInto(nthValue, kNthSize, nthNode(list, n), false);
}

const TCHAR* ov_DbFldList_getNthStrPadded(ov_DbFldList* list, int n) {
    return valueInto(nthPadded, kNthSize, nthNode(list, n), true);
}

// Depends on ov_LnkList_getNth leaving node n current, because the change goes through
// ov_DbFldList_modCurrVal.
int ov_DbFldList_modNthVal(ov_DbFldList* list, int n, const TCHAR* value) {
    return nthNode(list, n) ? ov_DbFldList_modCurrVal(list, value) : 0;
}

const TCHAR* ov_DbFldList_getFldVal(ov_DbFldList* list, const TCHAR* name) {
    return valueInto(namedValue, kNamedSize, ov_DbFldList_findFld(list, name), false);
}

// The name is matched ignoring case, unlike ov_DbFldList_delFld, which matches the upper-cased
// name exactly.
int ov_DbFldList_modFldVal(ov_DbFldList* list, const TCHAR* name, const TCHAR* value) {
    ov_DbFldNode* node = ov_DbFldList_findFld(list, name);
    return node ? ov_DbFldNode_setValue(node, value) : 0;
}

// Depends on the search in ov_DbFldList_find leaving the match current, because the match is
// deleted through ov_DbFldList_delCurr.
int ov_DbFldList_delFld(ov_DbFldList* list, const TCHAR* name) {
    return ov_DbFldList_find(list, name) ? ov_DbFldList_delCurr(list) : 0;
}
