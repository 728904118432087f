/* harness.cpp - the test harness of the engine (see harness.h). */
#include "harness.h"

#include <cmath>
#include <cstring>

// The harness that the callbacks and the probe dispatcher write into. Both the constructor and run
// set it, so when several harnesses are alive, the one that last constructed or ran gets the
// reports and errors.
Harness* Harness::current = nullptr;

// Each wide character is cast to TCHAR on its own, with no encoding conversion, so characters
// wider than TCHAR lose their high bits.
std::basic_string<TCHAR> tText(const std::wstring& text) {
    std::basic_string<TCHAR> out;
    for (wchar_t c : text)
        out += static_cast<TCHAR>(c);
    return out;
}

// A null pointer stops the loop just as the terminator does, so a missing text becomes an empty
// string.
static std::wstring wide(const TCHAR* text) {
    std::wstring out;
    for (; text && *text; ++text)
        out += static_cast<wchar_t>(*text);
    return out;
}

// Keeps the message, line and column of a compile error so that run can format them into its
// answer.
static void onCompileError(uint32_t, const TCHAR* text, long line, long column) {
    Harness::current->compileError = wide(text);
    Harness::current->errorLine = line;
    Harness::current->errorColumn = column;
}

static void onRuntimeError(uint32_t, const TCHAR* text, long line) {
    Harness::current->runtimeError = wide(text);
    Harness::current->errorLine = line;
}

// Dispatcher of the Probe module. Routine 2 stores a NaN in slot 0, the result. Routine 1 with
// exactly one argument appends that string to reports. Any other routine or argument count is
// ignored.
static void probe(uint32_t instance, uint16_t routine, int argc, void* block) {
    if (routine == 2) { /* NotANumber */
        npb_setDouble(block, 0, std::nan(""));
        return;
    }
    if (routine != 1 || argc != 1)
        return;
    // The string is locked only while it is copied, then unlocked.
    uint16_t h = npb_getStringHandle(block, 1);
    Harness::current->reports.push_back(wide(npb_lockString(instance, h)));
    npb_unlockString(instance, h);
}

Harness::Harness() {
    current = this;
    int16_t error = 1;
    instance = npb_createInstance(3, 0, &error, 0, 0);
    npb_setProperty(instance, OV_BASIC_PROP_COMPILE_ERROR, 0,
                    reinterpret_cast<void*>(&onCompileError));
    npb_setProperty(instance, OV_BASIC_PROP_RUNTIME_ERROR, 0,
                    reinterpret_cast<void*>(&onRuntimeError));
    // The routine numbers 1 and 2 declared here are the numbers probe switches on.
    void* builder = npb_beginPrototypes();
    npb_protoSub(builder, 0, "Report", 1, 1, 1, OV_BASIC_TYPE_STRING);
    npb_protoFunction(builder, 0, "NotANumber", 2, OV_BASIC_TYPE_DOUBLE, 0, 0, 0);
    void* block = nullptr;
    npb_finishPrototypes(builder, &block, 0);
    npb_registerModule(instance, tText(L"Probe").c_str(), block, &probe);
    npb_free(reinterpret_cast<uintptr_t>(block));
}

Harness::~Harness() {
    npb_destroyInstance(instance);
    current = nullptr;
}

std::wstring Harness::run(const std::wstring& script, const char* function) {
    // Points current at this harness again and clears the texts, so a run never sees the reports
    // or errors of an earlier run.
    current = this;
    reports.clear();
    compileError.clear();
    runtimeError.clear();
    std::basic_string<TCHAR> text = tText(script);
    ov_basic_CompileBlock compile{};
    compile.kind = 1;
    compile.text = text.c_str();
    compile.instance = instance;
    // After a compile error nothing runs and no compiled code is freed.
    if (npb_compile(&compile) != 0)
        return L"compile error: " + compileError + L" at " + std::to_wstring(errorLine) + L":" +
               std::to_wstring(errorColumn);
    ov_basic_RunBlock run{};
    run.kind = 1;
    run.instance = instance;
    // strncpy copies at most size-1 bytes. The last byte stays zero from the value-initialised
    // RunBlock, so a long name is cut short but still terminated.
    std::strncpy(run.function.name, function, sizeof run.function.name - 1);
    run.code = compile.code;
    int started = npb_run(&run);
    // The compiled code is freed after the run, whether or not it started.
    npb_free(compile.code);
    std::wstring out;
    for (const std::wstring& r : reports)
        out += (out.empty() ? L"" : L"|") + r;
    // A run that did not start still answers the reports gathered so far, with "not started"
    // appended without a separator.
    if (started != 0)
        return out + L"not started";
    if (run.runtimeError)
        out += (out.empty() ? L"" : L"|") + std::wstring(L"runtime error ") +
               std::to_wstring(run.runtimeError) + L": " + runtimeError + L" at " +
               std::to_wstring(errorLine);
    return out;
}
