/* ed_diesel.h - private: the menus' string expression language, "$(function,argument,...)",
 * as menucmd "M=" evaluates it. */
#pragma once

#include "ed_host.h"

namespace hosted {

/* The text with each expression "$(name,argument,...)" replaced by its value; the text
 * around expressions is kept as it is. Expressions nest (inner ones are evaluated first), and
 * double quotes inside an expression keep commas and brackets as text ("" is one quote).
 * The functions: + - * / (numbers), eq, if, strlen, substr, upper, nth, index, eval, getvar
 * and edtime. Errors show in the value as the host shows them: "$?" for a malformed
 * expression (the rest of the text is dropped), "$(name)??" for an unknown function,
 * "$(name,??)" for wrong arguments. The work is bounded: nesting, eval's depth and the
 * number of calls are limited (past a limit the call is an error), and a value longer than
 * 4096 characters is cut there and ends in "$(++)". */
tstring evaluateMenuExpression(const tstring& text);

} // namespace hosted
