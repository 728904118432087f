/* harness.h - runs scripts through the engine's C interface for the tests. Each harness
 * owns one instance with a "Probe" extension module whose Sub Report(text) collects what
 * a script reports (and whose Function NotANumber() answers a NaN, as an extension may), and
 * keeps the compile and run-time errors the callbacks saw. */
#pragma once

#include <string>
#include <vector>

#include "basic_npb.h"
#include "os_text.h"

/* A host text as the engine's wide text, character by character. */
inline std::wstring wide(const ov::os::tstring& t) {
    return std::wstring(t.begin(), t.end());
}

class Harness {
public:
    Harness();
    ~Harness();

    /* Compiles and runs a function of a script. Answers the reports joined by "|", or
     * "compile error: <text> at <line>:<column>" or, after the reports,
     * "runtime error <n>: <text> at <line>". */
    std::wstring run(const std::wstring& script, const char* function = "main");

    uint32_t instance = 0;
    std::vector<std::wstring> reports;
    std::wstring compileError, runtimeError;
    long errorLine = 0, errorColumn = 0;

    static Harness* current;
};

/* Script text of the build's width. */
std::basic_string<TCHAR> tText(const std::wstring& text);
