/* cmdline.cpp - the process's command line as Windows gives it (see os_process.h). */
#include <fstream>
#include <iterator>

#include "os_process.h"

namespace ov::os {

namespace {

// Empty arguments and arguments containing whitespace or a double quote are quoted; any other
// argument is copied as it is.
bool needsQuotes(const tstring& argument) {
    return argument.empty() || argument.find_first_of(_T(" \t\r\n\v\"")) != tstring::npos;
}

/* The arguments the process was started with, from the kernel's record of them. */
std::vector<tstring> processArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<tstring> arguments;
    // Each NUL ends one argument. Consecutive NULs give empty arguments, and the final NUL adds
    // none.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        arguments.push_back(fromCodePage(bytes.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return arguments;
}

} // namespace

tstring joinCommandLine(const std::vector<tstring>& arguments) {
    tstring line;
    for (const tstring& argument : arguments) {
        if (!line.empty())
            line += _T(' ');
        if (!needsQuotes(argument)) {
            line += argument;
            continue;
        }
        size_t body = argument.find_last_not_of(_T('\\')) + 1;
        line += _T('"');
        size_t slashes = 0;
        for (size_t i = 0; i < body; i++) {
            // The backslashes just before a quote were already written, so n more plus one are
            // added, giving 2n+1 in all. For example, a "x" becomes "a \"x\"".
            if (argument[i] == _T('"'))
                line.append(slashes + 1, _T('\\'));
            slashes = argument[i] == _T('\\') ? slashes + 1 : 0;
            line += argument[i];
        }
        line += _T('"');
        line.append(argument.size() - body, _T('\\'));
    }
    return line;
}

} // namespace ov::os

// Built once on the first call; every call returns the same buffer.
LPTSTR GetCommandLine(void) {
    static ov::os::tstring line = ov::os::joinCommandLine(ov::os::processArguments());
    return &line[0];
}
