/* basic_error.h - the engine's error numbers and texts, and the exceptions that carry them
 * inside the engine (none leaves the library). */
#pragma once

#include <stdexcept>
#include <string>

namespace ov::basic {

enum ErrorNumber {
    kErrIllegalCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrArrayFixed = 10,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrUserInterrupt = 18,
    kErrOutOfStack = 28,
    kErrObjectRequired = 424,
    kErrArgumentCount = 450,
    kErrNotDefined = 35,
};

/* Text of a run-time error number ("Overflow"); "Application-defined error" for others. */
std::wstring errorText(int number);

/* A run-time error raised while a script runs. */
struct RuntimeError {
    int number;
    std::wstring text;
    explicit RuntimeError(int n) : number(n), text(errorText(n)) {}
    RuntimeError(int n, std::wstring t) : number(n), text(std::move(t)) {}
};

/* A compile error at a line and column (both from 1). */
struct CompileError {
    std::wstring text;
    int line;
    int column;
};

} // namespace ov::basic
