/* fuzz_basic.cpp - fuzzes the BASIC engine: the input is compiled as a script and, when it
 * compiles, its Main is run with the engine's stack limit and a short time bound, so that
 * a script that only loops is interrupted. */
#include <string>

#include "basic_npb.h"
#include "os_interrupt.h"
#include "os_answer.h"
#include "os_text.h"

// Seconds one run may take.
static const double kTimeBound = 0.05;

static uint32_t instance = 0;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ov::os::setScriptTimeLimit(kTimeBound);
    int16_t error = 0;
    instance = npb_createInstance(3, 0, &error, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::os::tstring text = ov::os::fromDisk(std::string(reinterpret_cast<const char*>(data), size));
    ov_basic_CompileBlock compile{};
    compile.kind = 1;
    compile.text = text.c_str();
    compile.instance = instance;
    if (npb_compile(&compile) != 0)
        return 0;
    ov_basic_RunBlock run{};
    run.kind = 1;
    run.instance = instance;
    std::string main = "Main";
    main.copy(run.function.name, sizeof run.function.name - 1);
    run.code = compile.code;
    npb_run(&run);
    npb_free(compile.code);
    // The answerer keeps every event (load errors, message boxes) for its transcript; a
    // fresh one for each input keeps the harness's memory flat.
    ov::os::resetAnswerer();
    return 0;
}
