/* tool_args.cpp - argument tests of the Lisp forms of the tools library (see tool_args.h). */
#include "tool_args.h"

#include "ed_api.h"
#include "lisp_args.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_str.h"
#include "ov_str_li.h"

#include <climits>
#include <vector>

namespace ovcad {

void ToolArgs::skip() {
    if (cursor_)
        cursor_ = cursor_->rbnext;
}

// Only RTSTR is taken. Any other type leaves the cursor where it was, so the caller can try
// another take or fall back to its default. A null string pointer is read as an empty text.
bool ToolArgs::takeText(Text& out) {
    if (!cursor_ || cursor_->restype != RTSTR)
        return false;
    out = cursor_->resval.rstring ? cursor_->resval.rstring : _T("");
    skip();
    return true;
}

// Stops at the first argument that is not a text. Texts before it stay taken: with count 3 and
// ("a" 5 "c"), out[0] is "a" and the cursor rests on 5.
bool ToolArgs::takeTexts(Text* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!takeText(out[i]))
            return false;
    return true;
}

// RTLONG is refused here, unlike in takeNumber, so a value outside 16 bits never reaches an int
// taken this way.
bool ToolArgs::takeShort(int& out) {
    if (!cursor_ || cursor_->restype != RTSHORT)
        return false;
    out = cursor_->resval.rint;
    skip();
    return true;
}

// All three numeric types are accepted and converted by ov_Rb_num. For example, RTSHORT 2 gives
// 2.0.
bool ToolArgs::takeNumber(double& out) {
    if (!cursor_ ||
        (cursor_->restype != RTREAL && cursor_->restype != RTSHORT && cursor_->restype != RTLONG))
        return false;
    out = ov_Rb_num(cursor_);
    skip();
    return true;
}

bool ToolArgs::takeFlag() {
    // A missing argument counts as unset, and skip() at the end of the chain does nothing, so this
    // is safe to call past the last argument.
    bool set = cursor_ && cursor_->restype != RTNIL;
    skip();
    return set;
}

ChainBuilder::~ChainBuilder() {
    ov_ResBuf_release(head_);
}

void ChainBuilder::add(int code, const void* value) {
    if (failed_)
        return;
    resbuf* buffer = ov_Rb_create(code, value);
    if (!buffer) {
        failed_ = true;
        return;
    }
    (tail_ ? tail_->rbnext : head_) = buffer;
    tail_ = buffer;
}

void ChainBuilder::addText(const TCHAR* text) {
    add(RTSTR, text ? text : _T(""));
}

void ChainBuilder::addInteger(long value) {
    if (value >= SHRT_MIN && value <= SHRT_MAX) {
        short number = static_cast<short>(value);
        add(RTSHORT, &number);
    } else {
        int number = static_cast<int>(value);
        add(RTLONG, &number);
    }
}

resbuf* ChainBuilder::release() {
    // A failed builder keeps head_, so its destructor frees the buffers made before the failure.
    resbuf* chain = failed_ ? nullptr : head_;
    if (chain)
        head_ = nullptr;
    return chain;
}

Text upperText(const Text& text) {
    std::vector<TCHAR> out(text.size() + 1);
    ov_Str_toUpper(out.data(), text.c_str());
    return out.data();
}

Text lowerText(const Text& text) {
    std::vector<TCHAR> out(text.size() + 1);
    ov_Str_toLower(out.data(), text.c_str());
    return out.data();
}

void printMessage(const char* text, const char* key, int format) {
    acutPrintf(_T("%s"), ov_Msg(text, key, format));
}

int answerVoid() {
    acedRetVoid();
    return kAnswered;
}

// A null text answers nil, not an empty string.
int answerText(const TCHAR* text) {
    if (text)
        acedRetStr(text);
    else
        acedRetNil();
    return kAnswered;
}

} // namespace ovcad

namespace ovcad {

int answerStrList(ov_StrList* list) {
    // The list is destroyed after it is handed to Lisp, so the caller must not use it after this
    // call.
    ov_StrList_toLisp(list);
    ov_StrList_destroy(list);
    return kAnswered;
}

} // namespace ovcad
