/* ed_test_print.h - the print functions the tests give the host: capture keeps the printed
 * text in printed, quiet drops it. */
#pragma once

#include <string>

#include "os_text.h"

/* What the host printed through capture since the test last cleared it. */
inline std::string printed;

inline void capture(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

inline void quiet(const TCHAR*) {}
