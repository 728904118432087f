/* scriptbuffer_lisp.cpp - the Lisp-callable forms of the script buffer. Each reads its
 * arguments in order and answers nil for a missing or wrongly typed one; puts answer T when
 * the buffer took the value. */
#include <climits>
#include <cmath>
#include <vector>

#include "lisp_app.h"
#include "ov_basic_li.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_scriptbuffer.h"
#include "ov_str_li.h"

namespace {

/* The form's arguments, read one after the other. */
class BufferArguments {
public:
    BufferArguments() : cursor_(acedGetArgs()) {}
    ~BufferArguments() {
        for (TCHAR* text : texts_)
            ov_Free(text);
    }
    BufferArguments(const BufferArguments&) = delete;
    BufferArguments& operator=(const BufferArguments&) = delete;

    /* The next argument as a text (valid while the reader lives); NULL when it is not one. */
    const TCHAR* text() {
        TCHAR* text = nullptr;
        if (ov_Rb_getNextStringPtr(&text, &cursor_, nullptr, 0) != 1 || !text)
            return nullptr;
        texts_.push_back(text);
        return text;
    }
    /* The next argument when it is a short, a long or a real. */
    bool number(double& out) {
        if (!cursor_)
            return false;
        switch (cursor_->restype) {
        case RTSHORT:
            out = cursor_->resval.rint;
            break;
        case RTLONG:
            out = cursor_->resval.rlong;
            break;
        case RTREAL:
            out = cursor_->resval.rreal;
            break;
        default:
            return false;
        }
        cursor_ = cursor_->rbnext;
        return true;
    }
    /* The next argument when it is a 3D point. */
    bool point(double* out) {
        if (!cursor_ || cursor_->restype != RT3DPOINT)
            return false;
        for (int i = 0; i < 3; ++i)
            out[i] = cursor_->resval.rpoint[i];
        cursor_ = cursor_->rbnext;
        return true;
    }
    /* The next argument as a new list of its strings when it is a list (nil the empty
     * list); NULL otherwise. The caller owns the list. */
    ov_StrList* strings() {
        if (cursor_ && cursor_->restype == RTNIL) {
            cursor_ = cursor_->rbnext;
            return ov_StrList_create(nullptr);
        }
        if (!cursor_ || cursor_->restype != RTLB)
            return nullptr;
        ov_StrList* list = ov_StrList_fromLisp(&cursor_);
        if (cursor_ && (cursor_->restype == RTLE || cursor_->restype == RTDOTE))
            cursor_ = cursor_->rbnext;
        return list;
    }

private:
    resbuf* cursor_;
    std::vector<TCHAR*> texts_;
};

int answerDone(int done) {
    return done == 1 ? acedRetT() : acedRetNil();
}

/* (form point "name") over a put of three doubles. */
int putPointForm(int (*put)(const double*, const TCHAR*)) {
    BufferArguments args;
    double point[3];
    if (!args.point(point))
        return acedRetNil();
    const TCHAR* name = args.text();
    return name ? answerDone(put(point, name)) : acedRetNil();
}

/* (form "name") over a get of one value, answered as the answer call makes it. */
template <typename Value, typename Answer>
int getForm(int (*get)(Value*, const TCHAR*), Answer answerValue) {
    BufferArguments args;
    const TCHAR* name = args.text();
    Value value{};
    return name && get(&value, name) == 1 ? answerValue(value) : acedRetNil();
}

/* (form "name") over a get of three doubles. */
int getPointForm(int (*get)(double*, const TCHAR*)) {
    BufferArguments args;
    const TCHAR* name = args.text();
    double point[3];
    return name && get(point, name) == 1 ? acedRetPoint(point) : acedRetNil();
}

/* (form number "name") over a put of a number. */
template <typename Put> int putNumberForm(Put put) {
    BufferArguments args;
    double value = 0.0;
    if (!args.number(value))
        return acedRetNil();
    const TCHAR* name = args.text();
    return name ? answerDone(put(value, name)) : acedRetNil();
}

int putTruncated(double value, const TCHAR* name) {
    /* A real outside the integer range has no integer to store. */
    if (!(value > double(INT_MIN) - 1.0 && value < double(INT_MAX) + 1.0))
        return 0;
    return ov_ScriptBuffer_putInteger(static_cast<int>(std::trunc(value)), name);
}

} // namespace

int ov_ScriptBuffer_clear_li(void) {
    ov_ScriptBuffer_clear();
    return acedRetVoid();
}

int ov_ScriptBuffer_getString_li(void) {
    BufferArguments args;
    const TCHAR* name = args.text();
    TCHAR text[OV_SCRIPTBUFFER_TEXT_SIZE + 1] = {};
    return name && ov_ScriptBuffer_getString(text, name) == 1 ? acedRetStr(text) : acedRetNil();
}

int ov_ScriptBuffer_putString_li(void) {
    BufferArguments args;
    const TCHAR* value = args.text();
    const TCHAR* name = value ? args.text() : nullptr;
    return name ? answerDone(ov_ScriptBuffer_putString(value, name)) : acedRetNil();
}

int ov_ScriptBuffer_getInteger_li(void) {
    return getForm(ov_ScriptBuffer_getInteger, acedRetInt);
}

int ov_ScriptBuffer_putInteger_li(void) {
    return putNumberForm(putTruncated);
}

int ov_ScriptBuffer_getReal_li(void) {
    return getForm(ov_ScriptBuffer_getReal, acedRetReal);
}

int ov_ScriptBuffer_putReal_li(void) {
    return putNumberForm(ov_ScriptBuffer_putReal);
}

int ov_ScriptBuffer_getPoint_li(void) {
    return getPointForm(ov_ScriptBuffer_getPoint);
}

int ov_ScriptBuffer_putPoint_li(void) {
    return putPointForm(ov_ScriptBuffer_putPoint);
}

int ov_ScriptBuffer_putMPoint_li(void) {
    return putPointForm(ov_ScriptBuffer_putMPoint);
}

int ov_ScriptBuffer_putDPoint_li(void) {
    return putPointForm(ov_ScriptBuffer_putDPoint);
}

int ov_ScriptBuffer_getVector_li(void) {
    return getPointForm(ov_ScriptBuffer_getVector);
}

int ov_ScriptBuffer_putVector_li(void) {
    return putPointForm(ov_ScriptBuffer_putVector);
}

int ov_ScriptBuffer_getStrList_li(void) {
    return getForm(ov_ScriptBuffer_getStrList, ov_StrList_toLisp);
}

int ov_ScriptBuffer_putStrList_li(void) {
    BufferArguments args;
    ov_StrList* list = args.strings();
    const TCHAR* name = list ? args.text() : nullptr;
    /* The buffer takes the list over only when it stored it. */
    const int stored = name ? ov_ScriptBuffer_putStrList(list, name) : 0;
    if (stored != 1)
        ov_StrList_destroy(list);
    return answerDone(stored);
}
