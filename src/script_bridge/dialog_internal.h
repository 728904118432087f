/* dialog_internal.h - helpers shared by the template parser, the script builder and the
 * dialog run. */
#pragma once

#include <vector>

#include "basic_internal.h"
#include "ov_basic_dialog.h"

namespace ov_bsc {

/* Control type names compare without regard to case. */
bool sameType(const TCHAR* type, const TCHAR* name);
/* PushButton, GroupBox, OptionButton, Text, CheckBox, HelpButton. */
bool isCaptionType(const TCHAR* type);
/* OKButton, CancelButton and TextBox: no caption, the field after the size. */
bool isPlainButtonType(const TCHAR* type);
/* The template's lines (each ending at LF, without it). */
std::vector<tstring> templateLines(const TCHAR* text);
/* A line's first token (blanks and tabs separate). */
tstring firstToken(const tstring& line);
/* value as a BASIC string expression (see expand_basic_quotes). */
tstring basicLiteral(const tstring& value);

} // namespace ov_bsc
