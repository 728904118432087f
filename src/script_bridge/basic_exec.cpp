/* basic_exec.cpp - compiling script text and running one function of it. */
#include <cstring>

#include "basic_internal.h"
#include "ov_cadprompt.h"
#include "ov_diag.h"
#include "ov_mem.h"

using namespace ov_bsc;

namespace {
/* Function run when the caller names none. */
const TCHAR* const kMainFunction = _T("main");
} // namespace

// All fields are zeroed first, so the function name starts empty and fields not set here are 0.
// The stack size is taken when the block is built.
ov_basic_RunBlock ov_bsc::runBlock(uint32_t instance, uint32_t code) {
    ov_basic_RunBlock block;
    std::memset(&block, 0, sizeof block);
    block.kind = 1;
    block.instance = instance;
    block.code = code;
    block.stackSize = static_cast<uint32_t>(ov_Basic_getStackSize());
    return block;
}

int ov_bsc::runAndReport(ov_basic_RunBlock& block, const tstring& notStarted) {
    // The status goes back to 1 before each run, so a value set during an earlier run does not
    // carry over.
    ov_Basic_setUserReturnStatus(1);
    // A nonzero answer means the run never started: the caller's message is printed and 0
    // returned.
    if (npb_run(&block) != 0) {
        ov_CAD_print(notStarted.c_str());
        return 0;
    }
    // The run started but ended in a run-time error; this is only logged here, and the answer is
    // 0.
    if (block.runtimeError != 0) {
        OV_DIAG(1, OV_DIAG_BASIC, _T("Script was executed but terminated with runtime error %i."),
                static_cast<int>(block.runtimeError));
        return 0;
    }
    OV_DIAG(2, OV_DIAG_BASIC, _T("Execution was successful..."));
    return 1;
}

int ov_Basic_compileScript(uint32_t instance, ov_basic_CompileBlock* block, const TCHAR* text) {
    OV_BASIC_TRACE("ov_Basic_compileScript");
    // Null text or a null block gives 0 without touching the block.
    if (!text || !block)
        return 0;
    std::memset(block, 0, sizeof *block);
    block->kind = 1;
    block->text = text;
    block->instance = instance;
    // Only an answer of 0 from npb_compile counts as success. Callers free block.code only after
    // success.
    return npb_compile(block) == 0 ? 1 : 0;
}

int ov_Basic_execute(uint32_t instance, ov_basic_CompileBlock* block, const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_execute");
    if (!block)
        return 0;
    // A null or empty function name runs "main".
    const tstring name = function && *function ? function : kMainFunction;
    ov_basic_RunBlock run = runBlock(instance, block->code);
    const std::string narrow = narrowChars(name.c_str());
    // Copying at most size - 1 bytes keeps the zero left by runBlock's memset in the last byte, so
    // a long name is cut short but stays terminated.
    std::strncpy(run.function.name, narrow.c_str(), sizeof run.function.name - 1);
    return runAndReport(run, message("ERROR  Unable to execute function '%s' within script.",
                                     "TOOL_366", 3, name.c_str()));
}

int ov_Basic_executeScriptString(uint32_t instance, const TCHAR* text, const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_executeScriptString");
    ov_basic_CompileBlock block;
    if (!ov_Basic_compileScript(instance, &block, text))
        return 0;
    const int result = ov_Basic_execute(instance, &block, function);
    // The compiled code is freed whatever the run's result.
    npb_free(block.code);
    return result;
}

int ov_Basic_compexeScript(uint32_t instance, const TCHAR* file, const TCHAR* function) {
    TextFile script;
    if (!readScriptFile(file, &script))
        return 0;
    // An empty file is rejected with its own message before any compile is tried.
    if (script.text.empty()) {
        printMessage("ERROR  Script file %s is empty.", "", 3, file);
        return 0;
    }
    return ov_Basic_executeScriptString(instance, script.text.c_str(), function);
}

int ov_Basic_executeScript(const TCHAR* file, const TCHAR* function) {
    OV_BASIC_TRACE("ov_Basic_executeScript");
    OV_DIAG(1, OV_DIAG_BASIC, _T("BasicScript executing script '%s', func '%s'.."),
            file ? file : _T(""), function ? function : _T(""));
    if (!ov_Basic_init()) {
        printMessage("ERROR  Unable to initialize BasicScript engine.", "TOOL_364", 3);
        return 0;
    }
    // A file named without an extension gets ".ebs".
    const tstring path = withDefaultExt(file, _T("ebs"));
    return ov_Basic_compexeScript(ov_BasicHInst, path.c_str(), function);
}
