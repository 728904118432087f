/* fuzz_dialog_template.cpp - fuzzes the reader of dialog templates (module resources). */
#include "os_resource.h"

#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::os::DialogTemplate dialog;
    ov::os::tstring error;
    ov::os::parseDialogTemplate(std::string(reinterpret_cast<const char*>(data), size), &dialog,
                                &error);
    return 0;
}
