/* ndg22.cpp - the dialog editor library OV_NDG22: its ordinal table over the dialog editor
 * of the run-time library (basic_windows.h). */
#include "basic_windows.h"

extern "C" void* OV_NDG22_ordinal(unsigned ordinal) {
    return ordinal == 4 ? reinterpret_cast<void*>(&ndg_openDialogEditor) : nullptr;
}
