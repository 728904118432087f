/* binary_value.h - the values of the Visual FoxPro fields held as binary numbers: I (32-bit
 * integer), Y (currency: 64-bit integer of ten-thousandths), B (double) and T (date-time:
 * Julian day and milliseconds after midnight, 32 bits each), all little-endian; their text
 * forms and the way back. Internal to the engine. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ov::xbase {

/* The bytes of a date-time (T) value. */
const unsigned kDateTimeSize = 8;

/* True for I, Y, B (width 8) and T. */
bool isBinaryNumberType(char type, unsigned width);

/* The value as a number: I, Y, B their value; T the Julian day with the time of day as its
 * fraction (0 for an empty one). */
double binaryNumber(char type, const char* bytes);

/* The text form: I the integer; Y the amount with 4 decimals; B the shortest text that
 * reads back as the double; T "YYYYMMDDhhmmss", with ".fff" when there are milliseconds,
 * empty for an empty date-time (day 0). */
std::string binaryText(char type, const char* bytes);

/* Stores a number: I rounded, Y rounded to ten-thousandths, B as it is. false (nothing
 * stored) when it does not fit the type, or for T. */
bool storeBinaryNumber(char type, double value, char* bytes);
/* Stores a whole number exactly (I, Y, B); false when it does not fit, or for T. */
bool storeBinaryLong(char type, long value, char* bytes);
/* Stores text: blank text as zeros (an empty value); I and B read as numbers; Y read
 * exactly to 4 decimals; T read as "YYYYMMDD", optionally followed by "hhmmss" and ".fff"
 * (blanks, '-', ':', 'T' between the parts are skipped). false when it does not read. */
bool storeBinaryText(char type, const char* text, size_t length, char* bytes);

} // namespace ov::xbase
