/* ed_units.h - the host's conversions between numbers and texts in the drawing's linear and
 * angular units.
 *
 * Linear units (LUNITS): 1 scientific, 2 decimal, 3 engineering (feet and decimal inches),
 * 4 architectural (feet and fractional inches), 5 fractional; the value is in inches for 3
 * and 4. Angular units (AUNITS): 0 decimal degrees, 1 degrees/minutes/seconds, 2 grads,
 * 3 radians, 4 surveyor's units. A unit or precision of -1 means the current one (LUNITS,
 * LUPREC, AUNITS, AUPREC). Texts are written into the caller's buffer, cut to its length
 * (133 characters with the terminator when no length is given). */
#pragma once

#include <cstddef>

#include "ed_export.h"
#include "rx_resbuf.h"

/* A distance as text. RTNORM, or RTERROR for a unit or precision out of range, a value that
 * is not finite, or a null buffer. */
HOST_ED_API int acdbRToS(ads_real value, int unit, int precision, TCHAR* result, size_t length);
HOST_ED_API int acdbRToS(ads_real value, int unit, int precision, TCHAR* result);
/* A distance from text in any of the linear forms ("15.5", "1.55E+01", "1'-3.5\"",
 * "1'3-1/2\"", "15 1/2", "3/4"); a bare number counts in the unit's base (inches for 3 and
 * 4). RTNORM, or RTERROR for a text that is none of them. */
HOST_ED_API int acdbDisToF(const TCHAR* text, int unit, ads_real* value);
/* An angle in radians as text: "45.0000", "45d30'15\"", "50.0000g", "0.7854r",
 * "N 45d0' E". RTNORM, or RTERROR as for acdbRToS. */
HOST_ED_API int acdbAngToS(ads_real value, int unit, int precision, TCHAR* result, size_t length);
HOST_ED_API int acdbAngToS(ads_real value, int unit, int precision, TCHAR* result);
/* An angle from text in any of the angular forms; a bare number counts in the unit (degrees
 * for 0, 1 and 4). Answers radians. RTNORM, or RTERROR for a text that is none of them. */
HOST_ED_API int acdbAngToF(const TCHAR* text, int unit, ads_real* value);
