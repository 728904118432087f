/* Tests of the drawing settings: names in bounded buffers, and numbers and angles as texts
 * in the drawing's units, judged by an independent formatting in Python. */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cad_test_util.h"
#include "ovhost_run.h"
#include "ed_api.h"
#include "ov_cadsettings.h"

namespace {

// Sets a system variable as a 16-bit integer, with the value narrowed to short. A failed assert
// ends only this helper, not the calling test.
void setShort(const TCHAR* name, int value) {
    resbuf buffer = {};
    buffer.restype = RTSHORT;
    buffer.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &buffer), RTNORM) << cadtest::narrow(name);
}

/* The lines Python prints for the cases ("kind value units precision" a line). */
std::string pythonFormatting(const std::string& cases) {
    // Angles in units 0 print in degrees; other angle units print radians with an r suffix.
    // Distance units 2 print plain decimals, and units 3 print feet and inches with the sign in
    // front. For example, -15 at precision 2 gives divmod(15, 12) = (1, 3), which prints
    // -1'-3.00". Any other units print six digits and ignore the precision.
    const char* script =
        "import math, sys\n"
        "for line in open(sys.argv[1]):\n"
        "    kind, value, units, digits = line.split()\n"
        "    v, u, p = float(value), int(units), int(digits)\n"
        "    if kind == 'angle':\n"
        "        print(('%.*f' % (p, math.degrees(v))) if u == 0 else ('%.*fr' % (p, v)))\n"
        "    elif u == 2:\n"
        "        print('%.*f' % (p, v))\n"
        "    elif u == 3:\n"
        "        feet, inches = divmod(abs(v), 12.0)\n"
        "        print('%s%d\\'-%.*f\"' % ('-' if v < 0 else '', feet, p, inches))\n"
        "    else:\n"
        "        print('%f' % v)\n";
    // The script and the cases go to files in the working directory, removed once Python has run.
    std::ofstream("units.py") << script;
    std::ofstream("units.txt") << cases;
    // Starts at -1, so only a status actually written as zero passes the check.
    int status = -1;
    const std::string out =
        ovtest::outputOf("/usr/bin/python3", {"units.py", "units.txt"}, &status);
    EXPECT_EQ(status, 0) << out;
    std::remove("units.py");
    std::remove("units.txt");
    return out;
}

struct SettingsFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
};

} // namespace

TEST_F(SettingsFixture, NumbersAndAnglesMatchAnIndependentFormatting) {
    struct Case {
        const char* kind;
        double value;
        int units, precision;
    };
    // The distance case with units 1 reaches the six-digit branch, so 3.25 must print as 3.250000
    // whatever precision is given.
    const Case cases[] = {
        {"distance", 15, 3, 2},        {"distance", -15, 3, 2},     {"distance", -6.5, 3, 1},
        {"distance", 1234.5678, 3, 4}, {"distance", 0, 3, 0},       {"distance", 2.5, 2, 3},
        {"distance", -0.125, 2, 2},    {"distance", 1e6 / 7, 2, 8}, {"distance", 3.25, 1, 2},
        {"angle", 0.5, 0, 4},          {"angle", 1.0, 3, 3},
    };
    std::string input, ours;
    for (const Case& c : cases) {
        char line[128];
        // %.17g writes enough digits for Python to read back the same double, so both sides format
        // one value.
        std::snprintf(line, sizeof line, "%s %.17g %d %d\n", c.kind, c.value, c.units, c.precision);
        input += line;
        int ok = 0;
        const TCHAR* text = std::string(c.kind) == "angle"
                                ? ov_CAD_strFromAngle(c.value, c.units, c.precision, &ok)
                                : ov_CAD_strFromDouble(c.value, c.units, c.precision, &ok);
        EXPECT_EQ(ok, 1) << line;
        ours += cadtest::narrow(text) + "\n";
    }
    // The texts are compared as a whole, line for line, in case order.
    EXPECT_EQ(ours, pythonFormatting(input));
}

TEST_F(SettingsFixture, CurrentUnitsAndPrecisionsComeFromTheDrawing) {
    setShort(_T("LUNITS"), 1);
    EXPECT_EQ(ov_CAD_getUnits(), OV_CAD_UNITS_DECIMAL); // scientific counts as decimal
    setShort(_T("LUNITS"), 3);
    setShort(_T("LUPREC"), 2);
    // Units 0 takes the drawing's units (feet and inches here). Precision -1 takes LUPREC, so 2
    // digits; precision -2 gives six, so 30 prints as 2'-6.000000".
    EXPECT_EQ(cadtest::narrow(ov_CAD_strFromDouble(-15, 0, -1, nullptr)), "-1'-3.00\"");
    EXPECT_EQ(cadtest::narrow(ov_CAD_strFromDouble(30, 0, -2, nullptr)), "2'-6.000000\"");
    int ok = 0;
    // 1 foot and 3.5 inches is 12 + 3.5 = 15.5.
    EXPECT_DOUBLE_EQ(ov_CAD_strToDouble(_T("1'-3.5\""), 0, &ok), 15.5);
    EXPECT_EQ(ok, 1);
    // Text that does not parse sets ok to 0.
    ov_CAD_strToDouble(_T("a lot"), 0, &ok);
    EXPECT_EQ(ok, 0);
    // 90 is read in the current angle units as a quarter turn, pi/2.
    EXPECT_NEAR(ov_CAD_strToAngle(_T("90"), 0, &ok), 1.5707963267948966, 1e-12);
    EXPECT_EQ(ok, 1);
    setShort(_T("LUNITS"), 4);
    // Formatting still succeeds with LUNITS set to 4.
    ov_CAD_strFromDouble(30, 0, 2, &ok);
    EXPECT_EQ(ok, 1);
}

TEST_F(SettingsFixture, DrawingNamesFillBoundedBuffers) {
    TCHAR name[512];
    ASSERT_EQ(ov_CAD_getDrawingName(name, 512), 1);
    std::string full = cadtest::narrow(name);
    EXPECT_EQ(full.substr(full.size() - 4), ".dwg") << full;
    // With 0 the whole name is compared; the upper-case check below shows the case is ignored.
    EXPECT_EQ(ov_CAD_isCurrentDrawing(name, 0), 1);
    std::string upper = full;
    for (char& c : upper)
        c = static_cast<char>(toupper(c));
    EXPECT_EQ(ov_CAD_isCurrentDrawing(cadtest::wide(upper).c_str(), 0), 1);
    std::string bare = full.substr(0, full.size() - 4);
    // With 1, a name without the .dwg ending still matches, but a changed stem does not.
    EXPECT_EQ(ov_CAD_isCurrentDrawing(cadtest::wide(bare).c_str(), 1), 1);
    EXPECT_EQ(ov_CAD_isCurrentDrawing(cadtest::wide(bare + "x").c_str(), 1), 0);

    /* a short buffer holds the start of the name, terminated, and nothing beyond */
    TCHAR small[6];
    // A sentinel beyond the stated size of 5: four characters and the terminator fit, and index 5
    // must stay untouched.
    small[5] = _T('#');
    ASSERT_EQ(ov_CAD_getDrawingName(small, 5), 1);
    EXPECT_EQ(cadtest::narrow(small), full.substr(0, 4));
    EXPECT_EQ(small[5], _T('#'));

    // Judged by the file name, not by a folder of that name.
    EXPECT_EQ(ov_CAD_isUnnamedDwg(_T("C:\\work\\unnamed.dwg")), 1);
    EXPECT_EQ(ov_CAD_isUnnamedDwg(_T("C:\\unnamed\\plant.dwg")), 0);
    EXPECT_EQ(ov_CAD_getVersion(name, 512), 1);
    // A fresh drawing's current layer is 0, and its line weight prints as 0.000000.
    EXPECT_EQ(ov_AcCADEngine_getCurrLayer(name, 512), 1);
    EXPECT_EQ(cadtest::narrow(name), "0");
    EXPECT_EQ(ov_AcCADEngine_getLineWeight(name, 512), 1);
    EXPECT_EQ(cadtest::narrow(name), "0.000000");
}
