/* cadunits.cpp - distances and angles between numbers and texts in the drawing's units
 * (ov_cadsettings.h). */
#include <cmath>

#include "ed_units.h"
#include "ov_cadsettings.h"
#include "sysvar.h"

namespace {

/* Precision codes of ov_CAD_strFromDouble. */
const int kCurrentPrecision = -1;
// -2 asks for feet precision, which precisionOf turns into a digit count.
const int kFeetPrecision = -2;
/* Precision of -2 in engineering and architectural current units. */
const int kFeetDigits = 6;
/* Inches of a foot. */
const double kInchesPerFoot = 12.0;
/* Unit code of the current angular units / of the current linear units. */
const int kCurrentAngleUnits = -1;
// Linear unit code 0 means the current LUNITS; the angle functions use -1 for this instead and
// pass 0 through as an explicit code.
const int kCurrentUnits = 0;
/* Digits of a precision at most: a format keeps to what a double holds. */
const int kMaxDigits = 15;

// Result buffers shared by all callers; each call overwrites the last text of its kind. A distance
// text and an angle text can be held at once, but not two texts of the same kind.
TCHAR numberText[OV_CAD_NUMBER_TEXT_SIZE];
TCHAR angleText[OV_CAD_NUMBER_TEXT_SIZE];

// Accepts a null ok pointer, so every conversion can be called without a status.
void setOk(int* ok, bool value) {
    if (ok != nullptr)
        *ok = value ? 1 : 0;
}

// -2 gives 6 digits in engineering or architectural units and LUPREC in any other. -1 gives
// LUPREC, and every other value passes through unchanged, negatives included, for digitsOf to
// clamp.
int precisionOf(int precision) {
    if (precision == kFeetPrecision) {
        int units = ov_CAD_getUnits();
        return units == OV_CAD_UNITS_ENGINEERING || units == OV_CAD_UNITS_ARCHITECTURAL
                   ? kFeetDigits
                   : ov_CAD_getUnitsPrec();
    }
    return precision == kCurrentPrecision ? ov_CAD_getUnitsPrec() : precision;
}

// Clamps to the range 0 to 15: 20 gives 15 and -5 gives 0.
int digitsOf(int precision) {
    return precision < 0 ? 0 : (precision > kMaxDigits ? kMaxDigits : precision);
}

/* Feet and inches with one sign in front of a negative value: -15 gives -1'-3.00". */
void engineering(double value, int digits) {
    // Formats the magnitude so that only the leading sign marks a negative value. For example,
    // 30.5 with 1 digit gives floor(30.5/12) = 2 feet and 6.5 inches, written as 2'-6.5". The
    // result goes straight into numberText.
    double magnitude = std::fabs(value);
    double feet = std::floor(magnitude / kInchesPerFoot);
    double inches = magnitude - feet * kInchesPerFoot;
    _sntprintf(numberText, OV_CAD_NUMBER_TEXT_SIZE, _T("%s%.0f'-%.*f\""),
               value < 0 ? _T("-") : _T(""), feet, digits, inches);
}

} // namespace

// LUNITS, falling back to decimal when the variable gives a code outside the range decimal to
// fractional.
int ov_CAD_getUnits(void) {
    int units = ovcad::intVariableOr(_T("LUNITS"), OV_CAD_UNITS_DECIMAL);
    return units >= OV_CAD_UNITS_DECIMAL && units <= OV_CAD_UNITS_FRACTIONAL ? units
                                                                             : OV_CAD_UNITS_DECIMAL;
}

// 0 is the fallback value handed to intVariableOr.
int ov_CAD_getUnitsPrec(void) {
    return ovcad::intVariableOr(_T("LUPREC"), 0);
}

// ok starts true, and only the architectural and fractional branches can clear it, through
// acdbRToS. The returned pointer is numberText, which the next call overwrites.
const TCHAR* ov_CAD_strFromDouble(double value, int units, int precision, int* ok) {
    setOk(ok, true);
    numberText[0] = 0;
    int digits = digitsOf(precisionOf(precision));
    // A code matched by no case below falls to the default branch. That branch prints six decimals
    // and ignores the precision.
    int code = units == kCurrentUnits ? ov_CAD_getUnits() : units;
    switch (code) {
    case OV_CAD_UNITS_DECIMAL:
        _sntprintf(numberText, OV_CAD_NUMBER_TEXT_SIZE, _T("%.*f"), digits, value);
        break;
    case OV_CAD_UNITS_ENGINEERING:
        engineering(value, digits);
        break;
    case OV_CAD_UNITS_ARCHITECTURAL:
    case OV_CAD_UNITS_FRACTIONAL:
        // The OV_CAD_UNITS code is passed on as the host's unit number, and the clamped digit
        // count as its precision.
        if (acdbRToS(value, code, digits, numberText, OV_CAD_NUMBER_TEXT_SIZE) != RTNORM) {
            numberText[0] = 0;
            setOk(ok, false);
        }
        break;
    default:
        _sntprintf(numberText, OV_CAD_NUMBER_TEXT_SIZE, _T("%lf"), value);
        break;
    }
    // Forces a terminator, since _sntprintf leaves none when the text fills the buffer.
    numberText[OV_CAD_NUMBER_TEXT_SIZE - 1] = 0;
    return numberText;
}

// Returns 0.0 on failure as well as for a real zero, so only ok tells the two apart. Units 0
// selects LUNITS.
double ov_CAD_strToDouble(const TCHAR* text, int units, int* ok) {
    double value = 0.0;
    int code = units == kCurrentUnits ? ov_CAD_getUnits() : units;
    // The short-circuit keeps a null text from reaching acdbDisToF.
    setOk(ok, text != nullptr && acdbDisToF(text, code, &value) == RTNORM);
    return value;
}

// -1 selects AUNITS and AUPREC. Unlike distances, the precision is not clamped, and a failed
// conversion leaves an empty text with ok cleared.
const TCHAR* ov_CAD_strFromAngle(double value, int units, int precision, int* ok) {
    int code = units == kCurrentAngleUnits ? ovcad::intVariableOr(_T("AUNITS"), 0) : units;
    int digits = precision == kCurrentPrecision ? ovcad::intVariableOr(_T("AUPREC"), 0) : precision;
    bool done = acdbAngToS(value, code, digits, angleText, OV_CAD_NUMBER_TEXT_SIZE) == RTNORM;
    if (!done)
        angleText[0] = 0;
    setOk(ok, done);
    return angleText;
}

// Same rules as ov_CAD_strToDouble, with -1 selecting AUNITS.
double ov_CAD_strToAngle(const TCHAR* text, int units, int* ok) {
    double value = 0.0;
    int code = units == kCurrentAngleUnits ? ovcad::intVariableOr(_T("AUNITS"), 0) : units;
    setOk(ok, text != nullptr && acdbAngToF(text, code, &value) == RTNORM);
    return value;
}
