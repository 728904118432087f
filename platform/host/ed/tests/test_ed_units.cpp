/* Tests of the unit conversions: distances and angles to and from text. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ed_host.h"
#include "ed_units.h"
#include "os_text.h"

namespace {
// Degrees to radians, used both to build angle inputs and to check parsed results.
const double kDeg = M_PI / 180.0;
}

TEST(Units, DistanceToText) {
    // Resets the system variables so that cases passing -1 for unit or precision read known
    // settings, as the 15.5 to "15.5000" case expects.
    hosted::resetSystemVariables();
    const struct {
        double value;
        int unit, precision;
        const char* text; // null: refused
    } cases[] = {
        {0.5, 2, 2, "0.50"},        {0.0, 2, 2, "0.00"},       {15.5, -1, -1, "15.5000"},
        {15.5, 4, 2, "1'-3 1/2\""}, {15.0, 3, 2, "1'-3.00\""}, {1.5, 1, 3, "1.500E+00"},
        {15.25, 5, 2, "15 1/4"},    {1.0, 6, 2, nullptr},      {1.0, 2, 9, nullptr},
        {NAN, 2, 2, nullptr},
    };
    for (const auto& c : cases) {
        TCHAR text[133];
        int status = acdbRToS(c.value, c.unit, c.precision, text);
        // A null expected text marks an input that must be refused with RTERROR: unit 6, precision
        // 9 and NaN in the table.
        if (!c.text) {
            EXPECT_EQ(status, RTERROR) << c.value << " " << c.unit;
            continue;
        }
        ASSERT_EQ(status, RTNORM) << c.text;
        // toDisk turns the TCHAR result into narrow text, so it compares with the char literals
        // whatever TCHAR is.
        EXPECT_EQ(ov::os::toDisk(text), c.text);
    }
    // The buffer-size form with room for 4: "15.50" is cut to three characters plus the
    // terminator, giving "15.", and the call still answers RTNORM.
    TCHAR small[4];
    ASSERT_EQ(acdbRToS(15.5, 2, 4, small, 4), RTNORM);
    EXPECT_EQ(ov::os::toDisk(small), "15.");
}

TEST(Units, DistanceFromText) {
    const struct {
        const TCHAR* text;
        int unit;
        int status;
        double value;
    } cases[] = {
        {_T("15.5"), 2, RTNORM, 15.5},     {_T(" 1.55E+01 "), -1, RTNORM, 15.5},
        {_T("1'-3.5\""), 4, RTNORM, 15.5}, {_T("1'3-1/2\""), 2, RTNORM, 15.5},
        {_T("15 1/2"), 5, RTNORM, 15.5},   {_T("3/4"), 5, RTNORM, 0.75},
        {_T("-1'-3\""), 3, RTNORM, -15.0}, {_T("2'"), 4, RTNORM, 24.0},
        {_T("abc"), 2, RTERROR, 0},        {_T("1/0"), 5, RTERROR, 0},
        {_T(""), 2, RTERROR, 0},           {_T("15"), 9, RTERROR, 0},
        {_T("1'x\""), 4, RTERROR, 0},
    };
    for (const auto& c : cases) {
        // Seeded with -99 so that a success which left the value untouched fails the equality
        // check.
        double value = -99.0;
        EXPECT_EQ(acdbDisToF(c.text, c.unit, &value), c.status) << ov::os::toDisk(c.text);
        if (c.status == RTNORM) {
            EXPECT_DOUBLE_EQ(value, c.value) << ov::os::toDisk(c.text);
        }
    }
    EXPECT_EQ(acdbDisToF(nullptr, 2, nullptr), RTERROR);
}

TEST(Units, AngleToTextAndBack) {
    hosted::resetSystemVariables();
    // 45 degrees 30 minutes 15 seconds as decimal degrees: 45 + 0.5 + 0.0041667, about 45.504167.
    double dms = 45.0 + 30.0 / 60 + 15.0 / 3600;
    const struct {
        double radians;
        int unit, precision;
        const char* text;
    } cases[] = {
        {45 * kDeg, 0, 4, "45.0000"},    {dms * kDeg, 1, 4, "45d30'15\""},
        {45 * kDeg, 1, 0, "45d"},        {45 * kDeg, 2, 2, "50.00g"},
        {45 * kDeg, 3, 4, "0.7854r"},    {45 * kDeg, 4, 0, "N 45d E"},
        {135 * kDeg, 4, 2, "N 45d0' W"}, {90 * kDeg, 4, 0, "N"},
        {-90 * kDeg, 0, 0, "270"},       {30 * kDeg, -1, -1, "30"},
    };
    for (const auto& c : cases) {
        TCHAR text[133];
        ASSERT_EQ(acdbAngToS(c.radians, c.unit, c.precision, text), RTNORM) << c.text;
        EXPECT_EQ(ov::os::toDisk(text), c.text);
        double back = 0.0;
        // The -1 case printed plain decimal degrees ("30"), so it is read back with an explicit
        // unit 0.
        ASSERT_EQ(acdbAngToF(text, c.unit == -1 ? 0 : c.unit, &back), RTNORM) << c.text;
        // Parsed angles lie in [0, 2π): -90 degrees becomes fmod(3π/2 + ... ) = 3π/2, matching the
        // "270" text.
        double expected = std::fmod(c.radians + 2 * M_PI, 2 * M_PI);
        EXPECT_NEAR(back, expected, 1e-4) << c.text;
    }
    TCHAR text[133];
    EXPECT_EQ(acdbAngToS(1.0, 5, 2, text), RTERROR);
    // "100" in unit 2 reads as grads, 90 degrees; "N 45d N" ends a bearing with a second north and
    // must be refused.
    const struct {
        const TCHAR* text;
        int unit;
        int status;
        double degrees;
    } parsed[] = {
        {_T("S 45d W"), 0, RTNORM, 225}, {_T("E"), 4, RTNORM, 0},        {_T("100"), 2, RTNORM, 90},
        {_T("x"), 0, RTERROR, 0},        {_T("N 45d N"), 0, RTERROR, 0}, {_T("45"), 7, RTERROR, 0},
    };
    for (const auto& p : parsed) {
        double value = 0.0;
        EXPECT_EQ(acdbAngToF(p.text, p.unit, &value), p.status) << ov::os::toDisk(p.text);
        if (p.status == RTNORM) {
            EXPECT_NEAR(value, p.degrees * kDeg, 1e-12);
        }
    }
}
