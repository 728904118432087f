/* app_li.cpp - the Lisp forms of the products' entries and help (ov_product.h). Text arguments
 * longer than the forms' buffers are refused, not cut. */
#include "lisp_args.h"
#include "ov_product.h"
#include "ov_cfg.h"
#include "tool_answers.h"

namespace {

using ovcad::LispArgs;
using ovcad::Text;

/* The longest text of the loaded test and of the other forms. */
const size_t kShortTextMax = 255;
// One less than OV_APP_PATH_SIZE, so the longest accepted text still fits, with its terminator, in
// the OV_APP_PATH_SIZE buffers that the directory and name forms fill.
const size_t kPathTextMax = OV_APP_PATH_SIZE - 1;
/* The flags of a plain splash showing all its parts. */
const short kWholeSplash = 15;

/* A text argument that fits; false (nothing taken) otherwise. */
bool takeBounded(LispArgs& args, Text& out, size_t longest) {
    // The text lands in a local first, so out keeps its old contents when the argument is missing,
    // not a text, or longer than the limit.
    Text taken;
    if (!args.matchText(taken) || taken.size() > longest)
        return false;
    out = taken;
    return true;
}

/* ([product]) -> the directory. */
int answerDirectory(TCHAR* (*query)(TCHAR*, const TCHAR*)) {
    // The product is optional. Without it, product stays empty and its empty text goes to the
    // query. A product that is present but refused answers no value instead of querying.
    LispArgs args;
    Text product;
    if (args.peek() && !takeBounded(args, product, kPathTextMax))
        return ovcad::answerVoid();
    // A zeroed buffer of full path size for the query to fill. The query's own answer, not the
    // buffer, decides between the text and no value.
    TCHAR directory[OV_APP_PATH_SIZE] = {0};
    const TCHAR* found = query(directory, product.c_str());
    return found ? ovcad::answerText(found) : ovcad::answerVoid();
}

/* (file [product]) -> the file's path. */
int answerName(TCHAR* (*query)(TCHAR*, const TCHAR*, const TCHAR*)) {
    LispArgs args;
    Text file, product;
    // The file is required and the product optional. Either one being refused ends the form with
    // no value, before the query runs.
    if (!takeBounded(args, file, kPathTextMax) ||
        (args.peek() && !takeBounded(args, product, kPathTextMax)))
        return ovcad::answerVoid();
    TCHAR path[OV_APP_PATH_SIZE] = {0};
    const TCHAR* found = query(path, file.c_str(), product.c_str());
    return found ? ovcad::answerText(found) : ovcad::answerVoid();
}

/* Prints the usage text of a form on a line of its own and answers no value. */
int usage(const char* text) {
    // Every usage line is printed under the "TOOL" tag, as its own line, and the form then answers
    // no value rather than nil.
    ovcad::printMessage(text, "TOOL", ovcad::kMsgOwnLine);
    return ovcad::answerVoid();
}

/* A short, or a long, argument as a long. */
bool takeWhole(LispArgs& args, long& out) {
    // Only peeks. A real, a text or a missing argument answers false and leaves the cursor where
    // it was. Nothing is consumed unless the type is accepted.
    const resbuf* value = args.peek();
    if (!value || (value->restype != RTSHORT && value->restype != RTLONG))
        return false;
    out = value->restype == RTSHORT ? value->resval.rint : value->resval.rlong;
    // Steps past the argument only after it was accepted as a short or a long.
    args.skip();
    return true;
}

/* (name version) of the splash forms: calls show with them, or prints the usage. */
int splashForm(int (*show)(const TCHAR*, const TCHAR*), const char* usageText) {
    LispArgs args;
    Text name, version;
    // Both texts are needed and each is limited to 255 characters. A failure in either prints the
    // form's own usage text.
    if (!takeBounded(args, name, kShortTextMax) || !takeBounded(args, version, kShortTextMax))
        return usage(usageText);
    // The result of show is dropped, so the form answers no value whether or not the splash
    // appeared.
    show(name.c_str(), version.c_str());
    return ovcad::answerVoid();
}

// Fits ov_App_splashShow to the two-text shape that splashForm calls, always passing kWholeSplash
// as the flags.
int showWholeSplash(const TCHAR* name, const TCHAR* version) {
    return ov_App_splashShow(name, version, kWholeSplash);
}

/* Shows the help file at the context argument (a non-number counts as 0) or its contents. */
int showHelp(const TCHAR* helpFile, LispArgs& args) {
    // With no help file, nothing is shown and no value is answered.
    if (!helpFile)
        return ovcad::answerVoid();
    if (args.peek()) {
        const resbuf* context = args.peek();
        // A short or a long is used as the context number. Anything else, for example a text
        // "intro", becomes 0, which is still shown through the context call.
        const long number = context->restype == RTSHORT  ? context->resval.rint
                            : context->restype == RTLONG ? context->resval.rlong
                                                         : 0;
        ov_Help_DisplayContext(NULL, helpFile, _T(""), number);
    } else {
        ov_Help_DisplayTopic(NULL, helpFile, _T(""));
    }
    return ovcad::answerVoid();
}

} // namespace

int ov_App_getNetDir_li(void) {
    return answerDirectory(ov_App_getNetDir);
}

int ov_App_getLocalDir_li(void) {
    return answerDirectory(ov_App_getLocalDir);
}

int ov_App_getNetName_li(void) {
    return answerName(ov_App_getNetName);
}

int ov_App_getLocalName_li(void) {
    return answerName(ov_App_getLocalName);
}

int ov_App_getHelpFile_li(void) {
    LispArgs args;
    Text product;
    if (!takeBounded(args, product, kPathTextMax))
        return ovcad::answerVoid();
    return ovcad::answerText(ov_App_getHelpFile(product.c_str()));
}

int ov_App_getHelpFileFromSection_li(void) {
    LispArgs args;
    Text key;
    if (!takeBounded(args, key, kPathTextMax))
        return ovcad::answerVoid();
    const TCHAR* helpFile = ov_App_getHelpFileFromSection(key.c_str());
    return helpFile ? ovcad::answerText(helpFile) : ovcad::answerVoid();
}

int ov_App_showHelpFile_li(void) {
    LispArgs args;
    Text product;
    if (!takeBounded(args, product, kPathTextMax))
        return ovcad::answerVoid();
    const TCHAR* helpFile = ov_App_getHelpFile(product.c_str());
    // An empty help-file text counts as none, so showHelp answers without opening anything.
    return showHelp(*helpFile ? helpFile : nullptr, args);
}

int ov_App_showHelpFileFromSection_li(void) {
    LispArgs args;
    Text key;
    if (!takeBounded(args, key, kPathTextMax))
        return ovcad::answerVoid();
    return showHelp(ov_App_getHelpFileFromSection(key.c_str()), args);
}

int ov_App_isLoaded_li(void) {
    LispArgs args;
    Text product;
    // Only a call with no argument at all prints the usage. A non-text or overlong product answers
    // nil silently. Both cases answer nil, not the no-value answer of the other forms.
    if (!args.peek()) {
        ovcad::printMessage("Usage: (ov_App_isLoaded <Product Name>)", "TOOL", ovcad::kMsgOwnLine);
        return ovcad::answerNil();
    }
    if (!takeBounded(args, product, kShortTextMax))
        return ovcad::answerNil();
    return ovcad::answerTest(ov_App_isLoaded(product.c_str()));
}

int ov_App_select_li(void) {
    const TCHAR* chosen = ov_App_select();
    return chosen ? ovcad::answerText(chosen) : ovcad::answerVoid();
}

int ov_App_displayHelpAbout_li(void) {
    LispArgs args;
    Text name, version, description, textFile;
    int showSystemInfo = 0;
    long left = 0;
    // The argument order is three texts, a short flag, a short or long position, then an optional
    // text file. Any mismatch prints the usage and calls nothing.
    if (!takeBounded(args, name, kShortTextMax) || !takeBounded(args, version, kShortTextMax) ||
        !takeBounded(args, description, kShortTextMax) || !args.matchShort(showSystemInfo) ||
        !takeWhole(args, left) || (args.peek() && !takeBounded(args, textFile, kShortTextMax)))
        return usage("Usage: (ov_App_displayHelpAbout <Product Name> <Product Version> <Product "
                     "Description> <Show System Info Button> <Left Position of Product Name> "
                     "<Text File Path>)");
    ov_App_displayHelpAbout(name.c_str(), version.c_str(), description.c_str(),
                            static_cast<short>(showSystemInfo), left, textFile.c_str());
    return ovcad::answerVoid();
}

int ov_App_splashShow_li(void) {
    return splashForm(showWholeSplash,
                      "Usage: (ov_App_splash_show <Product Name> <Product Version>)");
}

int ov_App_statusSplash_show_li(void) {
    // ov_App_statusSplash_show already has the two-text shape, so it is passed directly, unlike
    // the plain splash, which needs the flag adapter.
    return splashForm(ov_App_statusSplash_show,
                      "Usage: (ov_App_splash_status_show <Product Name> <Product Version>)");
}

int ov_App_statusSplash_updateMsg_li(void) {
    LispArgs args;
    Text message;
    if (!takeBounded(args, message, kShortTextMax))
        return usage("Usage: (ov_App_splah_updateMessage <Updated message>)");
    ov_App_statusSplash_updateMsg(message.c_str());
    return ovcad::answerVoid();
}

int ov_App_statusSplash_hide_li(void) {
    ov_App_statusSplash_hide();
    return ovcad::answerVoid();
}
