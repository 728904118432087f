/* parser.h - turns the tokens of a script into a program: routines, record and dialog
 * types, module-level declarations. Names are settled afterwards by the checker. */
#pragma once

#include <memory>
#include <vector>

#include "ast.h"
#include "lexer.h"

namespace ov::basic {

/* The program of a script's tokens. Throws CompileError at the first syntax error. */
std::unique_ptr<Program> parseProgram(const std::vector<Token>& tokens);

} // namespace ov::basic
