/* builtins.h - the language's own functions (Len, Mid$, InStr, MsgBox, Dialog ...): their
 * names, argument counts and bodies. */
#pragma once

#include <string>
#include <vector>

#include "value.h"

namespace ov::basic {

class Interpreter;

struct Builtin {
    const wchar_t* key; /* upper case, without type suffix */
    int least;
    int most;
    /* NULL for the functions the interpreter answers itself (Dialog, MsgBox). */
    Value (*body)(std::vector<Value>& args);
};

/* The function of that upper-case name, NULL when the language has none. */
const Builtin* findBuiltin(const std::wstring& key);

} // namespace ov::basic
