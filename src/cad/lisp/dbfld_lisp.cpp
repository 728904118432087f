/* dbfld_lisp.cpp - database field lists and cursors to and from Lisp lists (see
 * ov_db_li.h). */
#include <climits>

#include "db_lisp.h"
#include "lisp_args.h"
#include "ov_db_li.h"
#include "ov_rb.h"
#include "tool_answers.h"

namespace {

using ovcad::ChainBuilder;
using ovcad::Text;

/* The buffer behind the element that opens at list (an RTLB): its matching RTLE or RTDOTE
 * is stepped over too. */
const resbuf* behindElement(const resbuf* list) {
    int depth = 0;
    for (const resbuf* at = list; at; at = at->rbnext) {
        if (at->restype == RTLB)
            ++depth;
        else if ((at->restype == RTLE || at->restype == RTDOTE) && --depth == 0)
            return at->rbnext;
    }
    return nullptr;
}

bool isElementEnd(const resbuf* buffer) {
    return buffer && (buffer->restype == RTLE || buffer->restype == RTDOTE);
}

/* True when the list opening at list is one field: (name), (name value) or (name . value)
 * with a value that is not itself a list. */
bool isOneField(const resbuf* list) {
    const resbuf* name = list->rbnext;
    if (!name || name->restype != RTSTR)
        return false;
    const resbuf* value = name->rbnext;
    return isElementEnd(value) || (value && value->restype != RTLB && isElementEnd(value->rbnext));
}

/* The value of a Lisp field as text. */
Text valueText(const resbuf* value) {
    if (!value)
        return Text();
    switch (value->restype) {
    case RTREAL:
    case RTSHORT:
    case RTLONG:
    case RTSTR:
        return ov_Rb_getString(value);
    default:
        return Text();
    }
}

/* Appends the value of a numeric field as a number: an integer (short, else long, else real
 * when it needs more than 32 bits) without decimals, a real with them. */
void addNumber(ChainBuilder& chain, const TCHAR* text, unsigned int decimals) {
    if (decimals > 0) {
        double real = _tcstod(text, nullptr);
        chain.add(RTREAL, &real);
        return;
    }
    long whole = _tcstol(text, nullptr, 10);
    if (whole >= INT_MIN && whole <= INT_MAX) {
        chain.addInteger(whole);
    } else {
        double real = _tcstod(text, nullptr);
        chain.add(RTREAL, &real);
    }
}

/* Appends the fields of list as ov_DbFldList_toRb describes. */
void addFields(ChainBuilder& chain, ov_DbFldList* list, int asText, int closing) {
    for (int more = ov_DbFldList_start(list); more; more = ov_DbFldList_next(list)) {
        const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
        const TCHAR* text = node->value ? node->value : _T("");
        chain.add(RTLB, nullptr);
        chain.addText(node->name);
        if (asText || node->type != _T('N'))
            chain.addText(text);
        else
            addNumber(chain, text, node->decimals);
        chain.add(closing, nullptr);
    }
}

} // namespace

ov_DbFldList* ov_DbFldList_fromLisp(const resbuf* chain) {
    if (!chain || chain->restype == RTNIL)
        return nullptr;
    ov_DbFldList* list = ov_DbFldList_create(nullptr);
    if (!list)
        return nullptr;
    const resbuf* at = chain;
    if (at->restype == RTLB && !isOneField(at))
        at = at->rbnext; // one list of fields
    while (at) {
        if (at->restype == RTSTR) {
            Text name = ovcad::upperText(at->resval.rstring);
            ov_DbFldList_insEnd(list, name.c_str(), _T(""), 0, 0, _T('C'));
            at = at->rbnext;
        } else if (at->restype == RTLB) {
            const resbuf* name = at->rbnext;
            if (name && name->restype == RTSTR) {
                Text upper = ovcad::upperText(name->resval.rstring);
                const resbuf* value = isElementEnd(name->rbnext) ? nullptr : name->rbnext;
                ov_DbFldList_insEnd(list, upper.c_str(), valueText(value).c_str(), 0, 0, _T('C'));
            }
            at = behindElement(at);
        } else {
            at = at->rbnext;
        }
    }
    return list;
}

resbuf* ov_DbFldList_toRb(ov_DbFldList* list, int asText, int closing) {
    if (!list)
        return nullptr;
    ChainBuilder chain;
    addFields(chain, list, asText, closing);
    return chain.release();
}

int ov_DbFldList_toLispTyped(ov_DbFldList* list, int asText, int closing) {
    return ov_Rb_returnList(ov_DbFldList_toRb(list, asText, closing));
}

int ov_DbFldList_toLisp(ov_DbFldList* list, int asText) {
    return ov_DbFldList_toLispTyped(list, asText, RTDOTE);
}

int ov_DbFldList_toLispPairs(ov_DbFldList* list, int asText) {
    return ov_DbFldList_toLispTyped(list, asText, RTLE);
}

int ov_DbCursor_toLisp(ov_DbCursor* cursor, int asText, int closing) {
    ChainBuilder chain;
    for (int more = ov_DbCursor_start(cursor); more; more = ov_DbCursor_next(cursor)) {
        const ov_DbCursorNode* node = ov_DbCursor_getCurr(cursor);
        if (ov_DbFldList_length(node->row) == 0)
            continue;
        chain.add(RTLB, nullptr);
        chain.addText(node->tableName);
        chain.add(RTLB, nullptr);
        addFields(chain, node->row, asText, closing);
        chain.add(RTLE, nullptr);
        chain.add(RTLE, nullptr);
    }
    return ov_Rb_returnList(chain.release());
}

namespace ovcad {

int answerDbStructure(ov_DbFldList* list) {
    ChainBuilder chain;
    for (int more = ov_DbFldList_start(list); more; more = ov_DbFldList_next(list)) {
        const ov_DbFldNode* node = ov_DbFldList_getCurrFld(list);
        const TCHAR type[2] = {node->type, 0};
        chain.add(RTLB, nullptr);
        chain.addText(node->name);
        chain.addText(type);
        chain.addInteger(static_cast<long>(node->width));
        chain.addInteger(static_cast<long>(node->decimals));
        chain.add(RTLE, nullptr);
    }
    ov_DbFldList_destroy(list);
    ov_Rb_returnList(chain.release());
    return kAnswered;
}

} // namespace ovcad
