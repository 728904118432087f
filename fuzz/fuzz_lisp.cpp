/* fuzz_lisp.cpp - fuzzes the Lisp reader and evaluator: the input is Lisp text (UTF-8),
 * read and evaluated in a fresh namespace with the interpreter's limits (nesting depth and
 * stack) and a short time bound, so that text that only loops is cancelled. */
#include "lisp_interp.h"
#include "os_interrupt.h"
#include "os_text.h"

// Seconds one input may run: text that loops is stopped, the rest runs to its end.
static const double kTimeBound = 0.05;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ov::os::setScriptTimeLimit(kTimeBound);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hostlisp::Interpreter in;
    in.setOutput([](const hostlisp::tstring&) {});
    in.evaluate(ov::os::fromDisk(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
