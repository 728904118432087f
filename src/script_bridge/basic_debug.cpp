/* basic_debug.cpp - the script editor and debugger window: opening it on a script, its
 * callback, and writing the edited script back to its file. */
#include <cstring>

#include "basic_internal.h"
#include "basic_windows.h"
#include "ov_basic_editor.h"
#include "ov_basic_li.h"
#include "ov_cadwindow.h"
#include "ov_cfg.h"
#include "ov_diag.h"
#include "ov_mem.h"
#include "ov_msg.h"

using namespace ov_bsc;

namespace {

/* Debugger callback messages. */
constexpr unsigned kDebuggerInstanceReady = 256;
constexpr unsigned kDebuggerHelpRequest = 269;
constexpr unsigned kDebuggerContextHelp = 273;
/* Window answers. */
constexpr int kSaved = 1;
constexpr int kClosed = 2;

intptr_t debuggerCallback(void* window, unsigned message, intptr_t first, intptr_t second) {
    if (message == kDebuggerHelpRequest)
        ov_Basic_handleHelpMessage(static_cast<HWND>(window), static_cast<unsigned>(first), second);
    else if (message == kDebuggerContextHelp && second != 0)
        ov_Help_DisplayContext(static_cast<HWND>(window), reinterpret_cast<const TCHAR*>(second),
                               _T(""), static_cast<LONG>(first));
    if (message == kDebuggerInstanceReady && first != 0) {
        // The debugger runs on a thread of its own with an instance of its own, which gets
        // the stack size of every other run.
        const int size = ov_Basic_getStackSize();
        if (npb_setProperty(static_cast<uint32_t>(first), OV_BASIC_PROP_STACK_SIZE, size,
                            nullptr) == 0)
            printMessage("WARNING  Unable set stack to %i in debugger thread.", "TOOL_365", 3,
                         size);
    }
    return 0;
}

tstring lowerCase(const tstring& text) {
    tstring out(text);
    for (TCHAR& c : out)
        if (c >= _T('A') && c <= _T('Z'))
            c = static_cast<TCHAR>(c - _T('A') + _T('a'));
    return out;
}

/* The file name without folder and extension, lower case with the first letter upper;
 * "Untitled" when empty. */
tstring displayName(const tstring& file) {
    tstring name = file;
    const size_t cut = name.find_last_of(_T("\\/:"));
    if (cut != tstring::npos)
        name.erase(0, cut + 1);
    const size_t dot = name.find_last_of(_T('.'));
    if (dot != tstring::npos)
        name.erase(dot);
    if (name.empty())
        return _T("Untitled");
    name = lowerCase(name);
    if (name[0] >= _T('a') && name[0] <= _T('z'))
        name[0] = static_cast<TCHAR>(name[0] - _T('a') + _T('A'));
    return name;
}

} // namespace

int ov_Basic_debug(uint32_t instance, ov_basic_CompileBlock block, const TCHAR* text,
                   const TCHAR* file, const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_debug");
    const tstring path = lowerCase(file ? file : _T(""));
    const tstring shownName = displayName(file ? file : _T(""));
    int32_t placement[OV_BASIC_DBG_SETTINGS_SIZE / 4];
    dbgSettInitValues(placement);

    const std::string script = narrowChars(text);
    const std::string title = narrowChars(ov_Msg("Orvane Script Editor", "TOOL", 1));
    const std::string stopAt = narrowChars(function ? function : _T(""));

    ov_basic_DebuggerRequest request;
    std::memset(&request, 0, sizeof request);
    request.size = sizeof request;
    request.instance = instance;
    request.text = script.c_str();
    request.code = block.code;
    request.title = title.c_str();
    request.windowState = 0;
    request.left = placement[0];
    request.top = placement[1];
    request.width = placement[2];
    request.height = placement[3];
    request.mainWindow = ov_acad_WinHandle();
    std::strncpy(request.function, stopAt.c_str(), sizeof request.function - 1);
    ov_basic_FunctionInfo info;
    if (block.code != 0 && function && npb_findFunction(block.code, function, &info) &&
        info.number != 0) {
        request.number = info.number;
        request.line = info.line;
    }
    request.callback = debuggerCallback;
    request.path = path.c_str();
    request.displayName = shownName.c_str();

    ov_Basic_setUserReturnStatus(1);
    const int answer = ndd_openDebugger(&request);
    if (answer == kSaved && file && request.editedText) {
        // Each byte of the edited script becomes one character, so the file is written
        // back with exactly the bytes the editor handed out, in the file's line ends.
        const tstring edited = widenBytes(request.editedText, std::strlen(request.editedText));
        tstring saved;
        if (textToSave(file, edited.c_str(), &saved))
            ov_Basic_writeScript(file, saved.c_str());
    }
    dbgSaveInitValues(&request);
    npb_free(reinterpret_cast<uintptr_t>(request.editedText));
    if (request.out1 != 0)
        npb_free(request.out1);
    if (request.out2 != 0)
        npb_free(request.out2);
    npb_free(request.workCode);
    return answer == kSaved || answer == kClosed ? 1 : 0;
}

int ov_Basic_dbgexeScript(uint32_t instance, const TCHAR* text, const TCHAR* function,
                          const TCHAR* file) {
    ov_basic_CompileBlock block;
    // A script that does not compile still opens, so that it can be mended.
    if (!ov_Basic_compileScript(instance, &block, text))
        block.code = 0;
    ov_Basic_debug(instance, block, text, file, function);
    npb_free(block.code);
    return 1;
}

int ov_Basic_debugScript(const TCHAR* file, const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_debugScript");
    OV_DIAG(1, OV_DIAG_BASIC, _T("BasicScript debugging script '%s', func '%s'.."),
            file ? file : _T(""), function ? function : _T(""));
    if (!ov_Basic_init()) {
        printMessage("ERROR  Unable to initialize BasicScript engine.", "TOOL_364", 3);
        return 0;
    }
    const tstring path = withDefaultExt(file, _T("ebs"));
    TextFile script;
    if (!readScriptFile(path.c_str(), &script))
        return 0;
    if (script.hasNul) {
        // The editor's text would end at the NUL, and its Save would cut the file there.
        printMessage("ERROR  Script file %s holds a NUL byte: the editor cannot keep it.", "", 3,
                     path.c_str());
        return 0;
    }
    return ov_Basic_dbgexeScript(ov_BasicHInst, script.text.c_str(), function, path.c_str());
}
