/* xdata_entlist.cpp - setting an entity's extended data from its entity-get list as Lisp
 * hands it over (ov_xdata_li.h).
 *
 * In the argument chain the list is in Lisp form: each group a bracketed (code . value) or
 * (code x y z), the extended data one group (-3 ("APP" group ...) ...). It is read here into
 * the host's form (a -3 marker, then per application a 1001 buffer and one buffer per group,
 * typed by its code) before it reaches the entity. */
#include "lisp_app.h"
#include "lisp_args.h"
#include "ov_rb.h"
#include "ov_xdata.h"
#include "ov_xdata_li.h"

namespace {

const int kXdataMarker = -3;
const int kEntlistAppCode = 1001;
/* The longest application name read. */
const int kAppLimit = 256;

bool isNumber(const resbuf* buffer) {
    return buffer &&
           (buffer->restype == RTREAL || buffer->restype == RTSHORT || buffer->restype == RTLONG);
}

/* A chain built at its end; released unless taken. */
class Chain {
public:
    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() { ov_ResBuf_release(head_); }

    /* Appends the buffer; false for null (memory, or a value refused). */
    bool add(resbuf* buffer) {
        if (!buffer)
            return false;
        *tail_ = buffer;
        tail_ = &buffer->rbnext;
        return true;
    }
    resbuf* head() const { return head_; }

private:
    resbuf* head_ = nullptr;
    resbuf** tail_ = &head_;
};

/* The group opening at open (an RTLB) as a new buffer of its code holding its value, the
 * value's Lisp type checked against the kind of the code; null when it does not fit. *behind
 * is set to the buffer behind the group. */
resbuf* hostGroup(const resbuf* open, const resbuf** behind) {
    const resbuf* code = open->rbnext;
    if (!code || code->restype != RTSHORT || !code->rbnext)
        return nullptr;
    const int group = code->resval.rint;
    const resbuf* value = code->rbnext;
    if (ov_Rb_type(group) == OV_RB_POINT) {
        double xyz[3] = {0.0, 0.0, 0.0};
        for (double& coordinate : xyz) {
            if (!isNumber(value))
                return nullptr;
            coordinate = ov_Rb_num(value);
            value = value->rbnext;
        }
        if (!value || value->restype != RTLE)
            return nullptr;
        *behind = value->rbnext;
        return ov_Rb_create(group, xyz);
    }
    const resbuf* dot = value->rbnext;
    if (!dot || dot->restype != RTDOTE)
        return nullptr;
    *behind = dot->rbnext;
    switch (ov_Rb_type(group)) {
    case OV_RB_TEXT:
    case OV_RB_HANDLE:
    case OV_RB_CONTROL:
        return value->restype == RTSTR ? ov_Rb_create(group, value->resval.rstring) : nullptr;
    case OV_RB_REAL: {
        if (!isNumber(value))
            return nullptr;
        double real = ov_Rb_num(value);
        return ov_Rb_create(group, &real);
    }
    case OV_RB_LONG: {
        if (value->restype != RTLONG && value->restype != RTSHORT)
            return nullptr;
        int number =
            value->restype == RTLONG ? static_cast<int>(value->resval.rlong) : value->resval.rint;
        return ov_Rb_create(group, &number);
    }
    case OV_RB_SHORT: {
        if (value->restype != RTSHORT)
            return nullptr;
        short number = value->resval.rint;
        return ov_Rb_create(group, &number);
    }
    default:
        return nullptr;
    }
}

/* Appends the application list ("APP" group ...) opening at open; false when it is not
 * one. *behind is set to the buffer behind it. */
bool addApplication(Chain& chain, const resbuf* open, const resbuf** behind) {
    const resbuf* name = open->rbnext;
    if (!name || name->restype != RTSTR ||
        !chain.add(ov_Rb_create(kEntlistAppCode, name->resval.rstring)))
        return false;
    const resbuf* at = name->rbnext;
    while (at && at->restype == RTLB) {
        if (!chain.add(hostGroup(at, &at)))
            return false;
    }
    if (!at || at->restype != RTLE)
        return false;
    *behind = at->rbnext;
    return true;
}

/* Appends the -3 group among the groups of the list opening at list, in the host's form;
 * false when there is none or it is malformed. */
bool readXdata(Chain& chain, const resbuf* list) {
    int depth = 0;
    for (const resbuf* at = list; at; at = at->rbnext) {
        if (at->restype == RTLE || at->restype == RTDOTE) {
            if (--depth <= 0)
                return false;
            continue;
        }
        if (at->restype != RTLB)
            continue;
        const resbuf* code = at->rbnext;
        if (depth++ != 1 || !code || code->restype != RTSHORT || code->resval.rint != kXdataMarker)
            continue;
        if (!chain.add(ov_ResBuf_new(kXdataMarker)))
            return false;
        const resbuf* item = code->rbnext;
        while (item && item->restype == RTLB) {
            if (!addApplication(chain, item, &item))
                return false;
        }
        return item && item->restype == RTLE;
    }
    return false;
}

/* The first entity name from the cursor on, or null. */
const resbuf* firstEntityName(const resbuf* at) {
    while (at && at->restype != RTENAME)
        at = at->rbnext;
    return at;
}

} // namespace

int ov_Xdata_setFromEntList_li(void) {
    resbuf* cursor = acedGetArgs();
    TCHAR app[kAppLimit + 1] = {0};
    if (!ov_Rb_getNextString(app, kAppLimit, &cursor, nullptr, 0) || cursor == nullptr ||
        cursor->restype != RTLB)
        return ovcad::answerNil();
    const resbuf* entity = firstEntityName(cursor);
    Chain xdata;
    if (!entity || !readXdata(xdata, cursor))
        return ovcad::answerNil();
    const resbuf* block = ov_XData_getPointer(xdata.head(), app, 0);
    return ovcad::answerTest(block && ov_Xdata_setFromEnt(entity->resval.rlname, block) == 1 ? 1
                                                                                             : 0);
}
