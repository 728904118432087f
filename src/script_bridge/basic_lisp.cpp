/* basic_lisp.cpp - the bridge's Lisp-callable forms: running, debugging, loading and
 * unloading scripts, template dialogs and dialog-file editing, the engine's state. */
#include "ap_dialogs.h"
#include "basic_internal.h"
#include "lisp_app.h"
#include "ov_basic_dialog.h"
#include "ov_basic_editor.h"
#include "ov_basic_li.h"
#include "ov_cadprompt.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "ov_rbfld.h"

using namespace ov_bsc;

namespace {

/* Flags of the host's file dialog for an existing file. */
constexpr int kFileDialogFlags = 4;
/* Characters of a name asked at the command line. */
constexpr int kNameSize = 256;
// The version text printed by ov_Basic_displayStatus_li.
constexpr const TCHAR* kVersion = _T("2.25c");

/* The form's arguments in order. */
class Arguments {
public:
    // The cursor starts on the first argument of the current Lisp call, and each reader below
    // moves it forward, so the forms must read their arguments in the order they are passed.
    Arguments() : cursor_(acedGetArgs()) {}

    /* The next argument when it is a string (and steps over it); else NULL. */
    const TCHAR* string() {
        // A missing argument or a non-string one gives NULL without moving the cursor, so the same
        // argument can still be read as something else.
        if (!cursor_ || cursor_->restype != RTSTR)
            return nullptr;
        const TCHAR* text = cursor_->resval.rstring;
        cursor_ = cursor_->rbnext;
        return text;
    }
    /* The first argument as a file: a string, else (stepping over a non-string) the file
     * dialog; empty when cancelled. */
    tstring file(const char* title, const char* key, const TCHAR* extension) {
        // A string argument is taken as it stands, with no dialog shown.
        if (const TCHAR* text = string())
            return text;
        // A non-string in the first place, such as nil, is stepped over so that the following
        // arguments still line up; with no argument at all nothing is skipped and the dialog is
        // still shown.
        if (cursor_)
            cursor_ = cursor_->rbnext;
        // acedGetFileD writes the chosen name into this buffer, which is set up as an empty
        // string.
        resbuf* result = ov_Rb_create(RTSTR, _T(""));
        const tstring shownTitle = ov_Msg(title, key, 1);
        tstring chosen;
        // Only an RTNORM answer holding a string result is taken; a cancel or any other result
        // leaves chosen empty, which every caller treats as no file.
        if (acedGetFileD(shownTitle.c_str(), _T(""), extension, kFileDialogFlags, result) ==
                RTNORM &&
            result && result->restype == RTSTR && result->resval.rstring)
            chosen = result->resval.rstring;
        // The buffer is freed on every path, whether or not a file was chosen.
        ov_Rb_free(result);
        return chosen;
    }
    /* The next argument as a field list: nil gives none. */
    ov_FldList* fieldList() {
        // With no argument left, the answer is NULL and the cursor does not move.
        if (!cursor_)
            return nullptr;
        // nil is stepped over and means no field list, so the help arguments after it still line
        // up.
        if (cursor_->restype == RTNIL) {
            cursor_ = cursor_->rbnext;
            return nullptr;
        }
        // The list reader is given the cursor by address, so the arguments read after the field
        // list start wherever it leaves the cursor.
        return ov_FldList_fromRb(&cursor_, 0);
    }

private:
    resbuf* cursor_;
};

// Maps an engine result to Lisp: only 1 gives T, and any other value, including 0 or a negative
// one, gives nil.
int answer(int done) {
    return done == 1 ? acedRetT() : acedRetNil();
}

/* (form ["file" ["function"]]) over run(file, function). */
int scriptForm(int (*run)(const TCHAR*, const TCHAR*)) {
    Arguments args;
    // The file is read before the function name because it is the first argument. For example,
    // (form nil "draw") asks for the file and then runs draw.
    const tstring file = args.file("Select script", "TOOL_1306", _T("ebs"));
    const TCHAR* function = args.string();
    // A cancelled dialog or an empty string argument returns nil without running anything.
    if (file.empty())
        return acedRetNil();
    // With no second string the function run is main. For example, (form "a.ebs") runs main in
    // a.ebs.
    return answer(run(file.c_str(), function ? function : _T("main")));
}

/* (form "name"): a string argument, else asked; an empty name prints the usage. */
int nameForm(const char* prompt, const char* usage, const char* usageKey,
             int (*operation)(const TCHAR*), bool answers) {
    Arguments args;
    // The buffer is zero-filled, so if nothing is entered at the prompt the name is empty and the
    // usage is printed.
    TCHAR asked[kNameSize + 1] = {};
    const TCHAR* name = args.string();
    if (!name) {
        const tstring shownPrompt = ov_Msg(prompt, "TOOL", 3);
        ov_CAD_getStringWithLength(asked, kNameSize, shownPrompt.c_str(), nullptr, 1);
        name = asked;
    }
    // An empty name, given as "" or entered as nothing, prints the usage and returns nil without
    // calling the operation.
    if (!*name) {
        printMessage(usage, usageKey, 1);
        return acedRetNil();
    }
    const int done = operation(name);
    // When answers is false the form always returns nil, even after the operation succeeds.
    return answers ? answer(done) : acedRetNil();
}

int unloadScript(const TCHAR* name) {
    return ov_Basic_UnLoadScript(name);
}

} // namespace

int ov_Basic_displayStatus_li(void) {
    // Only a result of 1 from ov_Basic_init counts as active; this is the same call that loading
    // makes before it compiles.
    const bool active = ov_Basic_init() == 1;
    printMessage("Orvane BasicScript Engine version %s is %sactive.", "TOOL_369", 7, kVersion,
                 active ? _T("") : _T("not "));
    // The form prints its message and returns no value to Lisp.
    return acedRetVoid();
}

int ov_Basic_reset_li(void) {
    return answer(ov_Basic_reset());
}

int ov_Basic_executeScript_li(void) {
    return scriptForm(ov_Basic_executeScript);
}

int ov_Basic_debugScript_li(void) {
    return scriptForm(ov_Basic_debugScript);
}

int ov_Basic_loadScript_li(void) {
    Arguments args;
    // Loading takes only the file argument, and a cancel or an empty name returns nil.
    const tstring file = args.file("Select script", "TOOL_1306", _T("ebs"));
    return file.empty() ? acedRetNil() : answer(ov_Basic_loadScript(file.c_str()));
}

int ov_Basic_executeDialog_li(void) {
    Arguments args;
    // The arguments in order are the dialog file, the default field list or nil, the help file and
    // the help topic; the last two are optional strings.
    const tstring dialog = args.file("Select dialog file", "TOOL", _T("dlg"));
    ov_FldList* values = args.fieldList();
    const TCHAR* helpFile = args.string();
    const TCHAR* helpTopic = args.string();
    if (dialog.empty()) {
        // The field list already read is destroyed before the usage is printed, so an early return
        // does not leave it behind.
        ov_FldList_destroy(values);
        printMessage("ERROR  (ov_Basic_executeDialog  [\"dialogname\"  [def_list  "
                     "[\"help_file\"  \"help_topic\"]]] )",
                     "TOOL", 1);
        return acedRetNil();
    }
    ov_FldList* results = nullptr;
    const int ran = ov_Basic_executeDialog(dialog.c_str(), values, &results, helpFile, helpTopic);
    // The input list is no longer needed once the dialog has run, whatever the outcome.
    ov_FldList_destroy(values);
    // The result list becomes the Lisp return value only when the dialog ran with result 1; it is
    // destroyed straight after, so the returned list must already stand on its own.
    const int answered = ran == 1 ? ov_FldList_returnList(results) : acedRetNil();
    ov_FldList_destroy(results);
    return answered;
}

int ov_Basic_executeDlgEdit_li(void) {
    Arguments args;
    const tstring dialog = args.file("Select dialog file", "TOOL", _T("dlg"));
    if (dialog.empty())
        printMessage("ERROR  (ov_Basic_executeDlgEdit  [\"dialogname\"] )", "TOOL", 1);
    else
        ov_Basic_editDialogFile(dialog.c_str());
    // Editing always returns nil, whether it ran or the usage was printed.
    return acedRetNil();
}

int ov_Basic_exeLoadedFunc_li(void) {
    return nameForm("Enter function name:", "ERROR  (ov_Basic_exeLoadedFunc  \"function_name\")",
                    "TOOL_7", ov_Basic_exeLoadedFunc, true);
}

int ov_Basic_dbgLoadedFunc_li(void) {
    return nameForm("Enter function name:", "ERROR  (ov_Basic_dbgLoadedFunc  \"function_name\")",
                    "TOOL_9", ov_Basic_dbgLoadedFunc, true);
}

int ov_Basic_UnLoadScript_li(void) {
    // Unloading passes answers as false, so this form returns nil even when a script was removed.
    return nameForm("Enter script name:", "ERROR  (ov_Basic_UnLoadScript  \"script_name\" )",
                    "TOOL_10", unloadScript, false);
}

int ov_Basic_unloadAllScripts_li(void) {
    return answer(ov_Basic_unloadAllScripts());
}

// Only a stored status of 1 comes back as T.
int ov_Basic_getUserReturnStatus_li(void) {
    return answer(ov_Basic_getUserReturnStatus());
}
