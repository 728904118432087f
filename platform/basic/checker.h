/* checker.h - settles what each name of a parsed program stands for (variable, routine,
 * language function, extension routine or constant), resolves declared types, and reports
 * calls of missing routines and wrong argument counts as compile errors. */
#pragma once

#include "ast.h"

namespace ov::basic {

/* Checks the program against its extension modules (program.modules). Throws
 * CompileError at the first fault. */
void checkProgram(Program& program);

} // namespace ov::basic
