/* ndd22.cpp - the script editor and debugger library OV_NDD22: its ordinal table over the
 * debugger of the run-time library (basic_windows.h). */
#include "basic_windows.h"

extern "C" void* OV_NDD22_ordinal(unsigned ordinal) {
    return ordinal == 7 ? reinterpret_cast<void*>(&ndd_openDebugger) : nullptr;
}
