/* sysvar.h - reading the host's system variables for the drawing-settings functions. */
#pragma once

#include <cstddef>
#include <string>

#include "tchar.h"

namespace ovcad {

/* The integer value of the variable (short or long); false when unreadable or not an
 * integer. */
bool intVariable(const TCHAR* name, int& value);
/* The integer value, or fallback. */
int intVariableOr(const TCHAR* name, int fallback);
/* A real value (real or integer); false when unreadable or of another kind. */
bool realVariable(const TCHAR* name, double& value);
/* A point value; false when unreadable or of another kind. */
bool pointVariable(const TCHAR* name, double* xyz);
/* A text value; false when unreadable (reported: see ov_cadsettings.h) or not a text. */
bool textVariable(const TCHAR* name, std::basic_string<TCHAR>& value);
/* Copies the text into the buffer of size characters, cut to fit; false for a null or empty
 * buffer. */
bool copyOut(const std::basic_string<TCHAR>& text, TCHAR* buffer, std::size_t size);

/* A text variable copied into the buffer of size characters; 1 when read and copied, else
 * 0 (also for a null buffer). */
int textVariableOut(const TCHAR* name, TCHAR* buffer, std::size_t size);

} // namespace ovcad
