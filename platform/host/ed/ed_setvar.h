/* ed_setvar.h - private: system variables set at the command line, as SETVAR sets them and
 * as a variable's name typed as a command does. */
#pragma once

#include <vector>

#include "ed_host.h"

namespace hosted {

/* What the command line needs to know of a system variable. */
struct VariableTraits {
    int type = 0;            // RTSHORT, RTREAL, RTSTR, RTPOINT (two coordinates) or RT3DPOINT
    bool readOnly = false;   // only the host changes it
    double min = 0, max = 0; // the range of a number
};

/* The traits of the system variable of the name (any case), and its name in capitals in
 * key; false when no variable has the name (key and traits then unchanged). */
bool variableTraits(const tstring& name, tstring& key, VariableTraits& traits);
/* The names of the system variables, in alphabetical order. */
std::vector<tstring> variableNames();

/* Asks for a new value of the system variable (its name in capitals, as variableTraits gives
 * it): "Enter new value for NAME <current>: "; Enter keeps the value, a value the variable
 * refuses is told and asked again. A read-only variable shows "NAME = value (read only)" and
 * asks nothing. RTNORM, or RTCAN when the prompt was cancelled. */
int askVariable(const tstring& key);

} // namespace hosted
