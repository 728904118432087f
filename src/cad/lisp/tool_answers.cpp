/* tool_answers.cpp - what the Lisp forms of the tools library share (see tool_answers.h). */
#include "tool_answers.h"

#include "ed_api.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_str.h"
#include "ov_str_li.h"

#include <climits>
#include <vector>

namespace ovcad {

// Releases whatever chain head_ still holds: nothing after a successful release(), but the whole
// chain, including buffers built before a failure, when release() was refused or never called.
ChainBuilder::~ChainBuilder() {
    ov_ResBuf_release(head_);
}

void ChainBuilder::add(int code, const void* value) {
    if (failed_)
        return;
    resbuf* buffer = ov_Rb_create(code, value);
    // A failed create marks the builder failed, and every later add returns at once, so the chain
    // never has a gap and release() answers null.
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
    // Values in the short range become RTSHORT and others RTLONG: 300 gives RTSHORT 300, and 70000
    // gives RTLONG 70000. The RTLONG branch narrows to int, so the value must already fit in 32
    // bits.
    if (value >= SHRT_MIN && value <= SHRT_MAX) {
        short number = static_cast<short>(value);
        add(RTSHORT, &number);
    } else {
        int number = static_cast<int>(value);
        add(RTLONG, &number);
    }
}

resbuf* ChainBuilder::release() {
    // On failure head_ is kept, so the destructor frees the partial chain; on success head_ is
    // cleared and the caller owns the chain.
    resbuf* chain = failed_ ? nullptr : head_;
    if (chain)
        head_ = nullptr;
    return chain;
}

Text upperText(const Text& text) {
    // The buffer holds one TCHAR per input character plus the terminator, so the conversion must
    // not lengthen the text.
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
    // The message is passed as the argument of "%s", so any percent signs in it are printed as
    // they are and not read as a format.
    acutPrintf(_T("%s"), ov_Msg(text, key, format));
}

int answerStrList(ov_StrList* list) {
    ov_StrList_toLisp(list);
    ov_StrList_destroy(list);
    return kAnswered;
}

} // namespace ovcad
