/* ed_number.h - private: the one reading of a plain number that every prompt and unit
 * conversion shares. */
#pragma once

#include <string>

namespace hosted {

/* A whole ASCII text as a decimal number: an optional sign, digits with an optional decimal
 * point (at least one digit) and an optional exponent ("12", "-.5", "3.", "1.5E+3"). No blanks,
 * no hexadecimal ("0x10"), no "inf" or "nan": the forms the host's users type. False for
 * anything else or a value out of range. */
bool decimalNumber(const std::string& text, double& value);

} // namespace hosted
