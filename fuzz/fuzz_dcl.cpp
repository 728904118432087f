/* fuzz_dcl.cpp - fuzzes the dialog language reader: the input is loaded as a dialog file. */
#include "dcl_api.h"
#include "harness_input.h"
#include "os_answer.h"
#include "os_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ovfuzz::writeScratch("in.dcl", data, size);
    int id = -1;
    if (ads_load_dialog(ov::os::fromDisk(path).c_str(), &id) == RTNORM)
        ads_unload_dialog(id);
    // The answerer keeps every event (load errors, message boxes) for its transcript; a
    // fresh one for each input keeps the harness's memory flat.
    ov::os::resetAnswerer();
    return 0;
}
