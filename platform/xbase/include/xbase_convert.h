/* xbase_convert.h - the engine's conversions of 8-bit field text to numbers, and the
 * code page that a table's code-page mark names.
 *
 * The conversions read what xBase numeric text holds: leading blanks, an optional sign,
 * digits, an optional decimal point and digits (and, for doubles, an exponent). They stop
 * at the first other character, never depend on the process locale, and give 0 for text
 * without a number. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "xbase_export.h"

namespace ov::xbase {

/* The number at the start of text, looking at no more than length and no more than 49
 * bytes. NULL text gives 0. */
OV_XBASE_API double textToDouble(const char* text, size_t length);

/* The whole number at the start of text (digits after a decimal point are dropped),
 * looking at no more than length and no more than 127 bytes. Values beyond the range of
 * the result are clamped to it. NULL text gives 0. */
OV_XBASE_API long textToLong(const char* text, size_t length);
OV_XBASE_API int textToInt(const char* text, size_t length);

/* The Windows code page number named by a table's code-page mark (header byte 29), for
 * the layer that converts field text: 1252 for 0x03, 437 for 0x01 and so on. 0 for a mark
 * of no code page (0x00) or one this engine does not know. */
OV_XBASE_API unsigned codePageOfMark(uint8_t mark);

} // namespace ov::xbase
