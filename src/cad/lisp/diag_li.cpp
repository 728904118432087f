/* diag_li.cpp - the Lisp forms of the diagnostics log, messages and angle conversion (see
 * ov_diag_li.h). */
#include <algorithm>
#include <climits>

#include "lisp_args.h"
#include "ov_diag.h"
#include "ov_diag_li.h"
#include "ov_lnklist.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_str.h"
#include "tool_answers.h"

namespace {

using ovcad::kAnswered;
using ovcad::LispArgs;
using ovcad::Text;

/* The diagnostics modes that write to a log file. */
const int kFileMode = 2;
// ov_Diag_getOutputFile_li answers the log file name only in kFileMode or kFileAndConsoleMode; in
// every other mode it answers without a file name.
const int kFileAndConsoleMode = 3;

/* Prints the error line and the usage line of a diagnostics form. */
void printUsage(const char* error, const char* usage) {
    ovcad::printMessage(error, "TOOL", ovcad::kMsgOwnLine);
    ovcad::printMessage(usage, "TOOL", ovcad::kMsgAsItIs);
}

/* The longest message text the tools library translates (its translated-text buffer). */
const size_t kMessageMax = 256;

// Shared by the forms that print a usage line: the first when no argument came at all, the second
// when the first argument has the wrong type.
const char kInsufficient[] = "ERROR:  Insufficient arguments";
const char kIncorrect[] = "ERROR:  Incorrect arguments";

/* (form angle) -> convert of the angle; nil without one. */
int answerAngle(double (*convert)(double)) {
    // Only the first argument is read; any later ones are ignored.
    const resbuf* angle = acedGetArgs();
    if (!angle || angle->restype == RTNIL)
        return ovcad::answerNil();
    acedRetReal(convert(ov_Rb_getDouble(angle)));
    return kAnswered;
}

} // namespace

ov_MsgList* ov_MsgList_fromLisp(const resbuf* chain) {
    ov_MsgList* list = ov_LnkList_create(nullptr);
    if (!list)
        return nullptr;
    const resbuf* at = chain;
    // Entries are taken either spread as arguments or wrapped in one outer list: a chain that
    // opens with two RTLBs has its outer one stepped over.
    if (at && at->restype == RTLB && at->rbnext && at->rbnext->restype == RTLB)
        at = at->rbnext; // the entries as one list
    // depth keeps only the lists that open at the top level as entries. For ((k t i 1 2) (k2 t2
    // i2)), the outer RTLB is stepped over, each inner RTLB at depth 0 becomes an entry, and its
    // RTLE brings depth back to 0. The outer RTLE then drops it to -1, with nothing left to read.
    int depth = 0;
    for (; at; at = at->rbnext) {
        if (at->restype == RTLE || at->restype == RTDOTE) {
            --depth;
            continue;
        }
        if (at->restype != RTLB || depth++ != 0)
            continue;
        LispArgs entry(at->rbnext);
        Text key, text, id;
        int format = 0, width = 0;
        // Fields are matched in the order key, text, id, format, width, and matching stops at the
        // first one that fails. Width is tried only when the four before it matched; unmatched
        // texts stay empty and unmatched numbers 0. A node is created even from a partly matched
        // entry.
        if (entry.matchText(key) && entry.matchText(text) && entry.matchText(id) &&
            entry.matchShort(format))
            entry.matchShort(width);
        ov_MsgNode* node = ov_MsgNode_create(key.c_str(), text.c_str(), id.c_str(), format, width);
        // A node that cannot be linked into the list is freed here, its text first and then the
        // node itself.
        if (node && !ov_LnkList_insEnd(list, node)) {
            ov_Free(node->text);
            ov_Free(node);
        }
    }
    return list;
}

int ov_MsgList_returnList(ov_MsgList* list) {
    ovcad::ChainBuilder chain;
    for (int more = ov_LnkList_start(list); more; more = ov_LnkList_next(list)) {
        const ov_MsgNode* node = static_cast<const ov_MsgNode*>(list->current->element);
        // Each entry is answered as a dotted pair (id . text), in list order.
        chain.add(RTLB, nullptr);
        chain.addText(node->id);
        chain.addText(node->text);
        chain.add(RTDOTE, nullptr);
    }
    return ov_Rb_returnList(chain.release());
}

int ov_Cnv_dtor_li(void) {
    return answerAngle(ov_Cnv_dtor);
}

int ov_Cnv_rtod_li(void) {
    return answerAngle(ov_Cnv_rtod);
}

int ov_Diag_setOutput_li(void) {
    const char kUsage[] = "(ov_Diag_setOutput OptionCode [filename] )";
    LispArgs args;
    int mode;
    Text file;
    // With no argument the usage is printed under the insufficient message; a first argument that
    // is not a short gets the incorrect message. Both answer nil.
    if (!args.peek()) {
        printUsage(kInsufficient, kUsage);
        return ovcad::answerNil();
    }
    if (!args.matchShort(mode)) {
        printUsage(kIncorrect, kUsage);
        return ovcad::answerNil();
    }
    // The file name is optional and stays an empty text when it is absent or is not a text.
    args.matchText(file);
    return ovcad::answerTest(ov_Diag_setOutput(mode, file.c_str()));
}

int ov_Diag_getOutput_li(void) {
    acedRetInt(ov_Diag_getOutput(nullptr));
    return kAnswered;
}

int ov_Diag_getOutputFile_li(void) {
    int mode = ov_Diag_getOutput(nullptr);
    bool toFile = mode == kFileMode || mode == kFileAndConsoleMode;
    return ovcad::answerText(toFile ? ov_Diag_getFileName() : nullptr);
}

int ov_Diag_setLevel_li(void) {
    LispArgs args;
    // When no short argument is given, -1 is passed on, and ov_Diag_setLevel's answer is returned
    // as an integer.
    int level = -1;
    args.matchShort(level);
    acedRetInt(ov_Diag_setLevel(level));
    return kAnswered;
}

int ov_Diag_setCondition_li(void) {
    const resbuf* mask = acedGetArgs();
    // Without an argument, or with nil, the current mask is answered as a real and is left
    // unchanged.
    if (!mask || mask->restype == RTNIL) {
        acedRetReal(static_cast<double>(ov_Diag_getCondition()));
        return kAnswered;
    }
    double value;
    switch (mask->restype) {
    case RTREAL:
    case RTSHORT:
    case RTLONG:
    case RTSTR:
        value = ov_Rb_getDouble(mask);
        break;
    default:
        printUsage(kIncorrect, "(ov_Diag_setCondition CondCode)");
        return ovcad::answerNil();
    }
    // The mask is 32 bits wide: a number beyond them is held to them.
    const double kMaskRange = 4294967296.0;
    // Worked values: 5000000000 becomes UINT_MAX, 7.9 becomes 7, and -1 becomes 0xFFFFFFFF through
    // int. A value of -3e10 is first held at INT_MIN, giving 0x80000000.
    unsigned int bits = value >= 0.0
                            ? (value < kMaskRange ? static_cast<unsigned int>(value) : UINT_MAX)
                            : static_cast<unsigned int>(
                                  static_cast<int>(std::max(value, static_cast<double>(INT_MIN))));
    unsigned int before = ov_Diag_setCondition(bits);
    // The previous mask is answered as a real, so masks above INT_MAX come back as positive
    // numbers.
    acedRetReal(static_cast<double>(before));
    return kAnswered;
}

int ov_Diag_disable_li(void) {
    ov_Diag_disable();
    return ovcad::answerVoid();
}

int ov_Diag_putOutput_li(void) {
    const char kUsage[] = "(ov_Diag_putOutput   Message  [source_filename] )";
    LispArgs args;
    Text message, source = _T("<none>");
    if (!args.peek()) {
        printUsage(kInsufficient, kUsage);
        return ovcad::answerVoid();
    }
    if (!args.matchText(message)) {
        printUsage(kIncorrect, kUsage);
        return ovcad::answerVoid();
    }
    args.matchText(source);
    ov_Diag_putOutputMsg(message.c_str(), source.c_str(), 0);
    return ovcad::answerVoid();
}

int ov_Msg_li(void) {
    LispArgs args;
    Text text, key;
    int format = 0, width = 0;
    args.matchText(text);
    // Without a key the text is answered untranslated; if no text came either, the empty text is
    // answered.
    if (!args.matchText(key))
        return ovcad::answerText(text.c_str());
    args.matchInteger(format);
    args.matchInteger(width);
    /* a message holds at most kMessageMax characters: a longer one is refused, not cut */
    if (text.size() > kMessageMax || width > ovcad::kWidestText)
        return ovcad::answerNil();
    Text translated = ov_Msg_translate(text.c_str(), key.c_str(), ov_Msg_setFormat(format));
    // Padding only lengthens the text: "Yes" with width 6 becomes "Yes   ", while a translation
    // longer than width is answered whole.
    if (width > 0 && translated.size() < static_cast<size_t>(width))
        translated.append(static_cast<size_t>(width) - translated.size(), _T(' '));
    return ovcad::answerText(translated.c_str());
}

int ov_Msg_mlt_li(void) {
    // ov_Msg_multiple works on the list built from the arguments. The list is then answered as (id
    // . text) pairs and destroyed, so nothing of it outlives the call.
    ov_MsgList* list = ov_MsgList_fromLisp(acedGetArgs());
    ov_Msg_multiple(list);
    ov_MsgList_returnList(list);
    ov_MsgList_destroy(list);
    return kAnswered;
}
