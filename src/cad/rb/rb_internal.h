/* rb_internal.h - helpers shared by the result-buffer modules of the library. */
#pragma once

#include <string>

#include "ov_rb.h"

namespace ovcad {

typedef std::basic_string<TCHAR> tstring;

/* True when the host keeps a value of this kind under this code in the same form, so that
 * storing it leaves a buffer the host can release (a text only where the host frees one). */
bool hostStoresKind(int code, int kind);

/* The kind of a buffer as far as its value can be read: ov_Rb_type of its code, or
 * OV_RB_NOVALUE when the host keeps the value of that code in another form (group -3, a
 * number kind, is kept as a text). */
int storedKind(const resbuf* buffer);

/* Writes a reader's trace ("<text> <function>.") to the diagnostics log when the condition
 * mask holds OV_DIAG_MSG and the level is at least minimumLevel. */
void traceReader(const TCHAR* text, const TCHAR* function, int minimumLevel = 0);

/* What every argument reader does with a missing argument (node null, or nil): sets the
 * missing flag; when optional, steps the cursor over the nil and answers 1; otherwise
 * writes the trace "<requiredText> <reader>." and answers 0, the cursor unchanged. */
int takeMissing(const TCHAR* reader, const TCHAR* requiredText, resbuf** cursor, int* missing,
                int optional);

/* Formats into a growable text: the whole result, never cut. */
tstring format(const TCHAR* pattern, ...);

/* The text of a text-kind buffer (empty for a null text). */
const TCHAR* textOf(const resbuf* buffer);

} // namespace ovcad
