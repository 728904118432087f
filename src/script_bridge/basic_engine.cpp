/* basic_engine.cpp - the engine's life: the process's single instance, its properties and
 * callbacks, the stack size of runs and the user return status. */
#include "basic_internal.h"
#include "ov_core.h"
#include "ov_cadwindow.h"
#include "ov_diag.h"
#include "ov_ini.h"
#include "ov_msg.h"

using namespace ov_bsc;

// Handle of the process's single engine instance; 0 while none exists. ov_Basic_init sets it and
// ov_Basic_terminate clears it.
uint32_t ov_BasicHInst = 0;
// Nonzero once ov_Basic_init has created the instance; later calls then return 1 at once instead
// of creating a second one.
int basic_initialized = 0;

namespace {

/* Arguments of the create operation. */
constexpr int kInstanceKind = 3;

// 0 means no usable StackSize setting was found, so ov_Basic_getStackSize answers
// OV_BASIC_DEFAULT_STACK.
int stackSize = 0;
// The StackSize setting is read at most once until ov_Basic_resetStackSize clears this flag.
bool stackSizeRead = false;
int userReturnStatus = 1;

// Answers nullptr for every name, so no object is supplied; the name only goes to the diagnostic
// log.
void* requestor(uint32_t, const TCHAR* name) {
    OV_DIAG(1, OV_DIAG_BASIC, _T("Requestor called for '%s'"), name ? name : _T(""));
    return nullptr;
}

void runtimeError(uint32_t, const TCHAR* text, long line) {
    // Only the low 16 bits of the line are shown, so a line of 65537 would appear as 1.
    const unsigned shownLine = static_cast<uint16_t>(line);
    const TCHAR* error = text ? text : _T("");
    tstring box = ov_Msg("Runtime Error...", "TOOL", 5);
    box += message("%s", "TOOL", 5, error);
    box += ov_Msg("Line:", "TOOL", 1);
    box += _T(" ") + message("%u", "", 1, shownLine);
    OV_DIAG(1, OV_DIAG_BASIC, _T("Runtime Error: %s, Line: %i"), error,
            static_cast<int>(shownLine));
    showErrorBox(box);
}

void compileError(uint32_t, const TCHAR* text, long line, long column) {
    const TCHAR* error = text ? text : _T("");
    tstring box = ov_Msg("Compile Error...", "TOOL", 5);
    box += error;
    const tstring lineWord = ov_Msg("Line:", "TOOL", 1);
    const tstring columnWord = ov_Msg("Column:", "TOOL", 1);
    box += message("\n%s %i", "", 1, lineWord.c_str(), static_cast<int>(line));
    box += message("\n%s %i", "", 1, columnWord.c_str(), static_cast<int>(column));
    OV_DIAG(1, OV_DIAG_BASIC, _T("Compile Error: %s, Line: %i, Column: %i"), error,
            static_cast<int>(line), static_cast<int>(column));
    showErrorBox(box);
}

} // namespace

int ov_Basic_init(void) {
    OV_BASIC_TRACE("ov_Basic_init");
    if (basic_initialized)
        return 1;
    int16_t error = 0;
    ov_BasicHInst = npb_createInstance(kInstanceKind, 0, &error, 0, 0);
    // A nonzero error code and a zero handle both count as failure; the handle is put back to 0 so
    // ov_Basic_getHandle reports no instance.
    if (error != 0 || ov_BasicHInst == 0) {
        ov_BasicHInst = 0;
        printMessage("ERROR  Unable to initialize the Basic Script Engine.", "TOOL_363", 3);
        printMessage(" (%i)", "", 1, static_cast<int>(error));
        return 0;
    }
    OV_DIAG(1, OV_DIAG_BASIC, _T("BasicScript Engine successfully initialized..."));
    basic_initialized = 1;
    // The results of these property calls are not checked; the instance counts as initialized even
    // if one of them fails.
    npb_setProperty(ov_BasicHInst, OV_BASIC_PROP_MAIN_WINDOW, 0, ov_acad_WinHandle());
    npb_setProperty(ov_BasicHInst, OV_BASIC_PROP_TEXT_LIMIT, static_cast<long>(kScriptFileLimit),
                    nullptr);
    npb_setProperty(ov_BasicHInst, OV_BASIC_PROP_REQUESTOR, 0, reinterpret_cast<void*>(&requestor));
    npb_setProperty(ov_BasicHInst, OV_BASIC_PROP_RUNTIME_ERROR, 0,
                    reinterpret_cast<void*>(&runtimeError));
    npb_setProperty(ov_BasicHInst, OV_BASIC_PROP_COMPILE_ERROR, 0,
                    reinterpret_cast<void*>(&compileError));
    ov_Core_registerExtensions(ov_BasicHInst);
    return 1;
}

void ov_Basic_terminate(void) {
    OV_BASIC_TRACE("ov_Basic_terminate");
    // Loaded scripts are unloaded before the instance is destroyed. The dialog editor's text is
    // freed whether or not this branch runs.
    if (ov_Basic_init() == 1) {
        ov_Basic_unloadAllScripts();
        npb_destroyInstance(ov_BasicHInst);
        ov_BasicHInst = 0;
        basic_initialized = 0;
    }
    ov_Basic_freeDialogEditorText();
}

int ov_Basic_reset(void) {
    if (basic_initialized)
        ov_Basic_terminate();
    // Any existing instance is destroyed first, so the result is 1 only when a fresh instance was
    // created.
    return ov_Basic_init();
}

uint32_t ov_Basic_getHandle(void) {
    return ov_BasicHInst;
}

int ov_Basic_getStackSize(void) {
    if (!stackSizeRead) {
        stackSizeRead = true;
        const TCHAR* value = ov_Env_getIni(_T("BasicScript Engine"), _T("StackSize"));
        // Parsed as decimal; text that is not a number gives 0. Zero or negative values are
        // ignored, so "abc" leads to the default, while "65536" gives 65536.
        const int size = value ? static_cast<int>(_tcstol(value, nullptr, 10)) : 0;
        if (size > 0)
            stackSize = size;
    }
    return stackSize > 0 ? stackSize : OV_BASIC_DEFAULT_STACK;
}

void ov_Basic_resetStackSize(void) {
    stackSizeRead = false;
    // The next ov_Basic_getStackSize reads the setting again.
    stackSize = 0;
}

int ov_Basic_setUserReturnStatus(int status) {
    userReturnStatus = status;
    return status;
}

int ov_Basic_getUserReturnStatus(void) {
    return userReturnStatus;
}
