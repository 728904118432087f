/* custui_highlight.cpp - highlight mode's switches: the exports through which the entity
 * module and other callers turn the mode on and off and ask for the luminosity of the dimmed
 * entities, and the commands OV_HIGHLIGHTON, OV_HIGHLIGHTOFF and OV_HIGHLIGHTLUMINOSITY. The
 * entity module keeps the mode, the set and the luminosity and draws with them. */
#include <string>

#include "custui_module.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_units.h"
#include "ov_cust_highlight.h"

namespace {

/* Decimal units for the luminosity in its prompt, shown with two places. */
const int kLuminosityPlaces = 2;
const TCHAR* const kRegen = _T("_.REGEN");

/* Shows the change and regenerates the drawing; the status of REGEN. */
int regenerate() {
    ov_CustUi_invalidateGraphics();
    return acedCommand(RTSTR, kRegen, RTNONE);
}

} // namespace

int turnHighlightModeOn() {
    if (!ov_Cust_HighlightModeIsOn()) {
        acutPrintf(_T("\n Highlight Mode is now ON."));
        acutPrintf(_T("\n Type OV_HIGHLIGHTOFF to turn Highlight Mode OFF."));
    }
    ov_Cust_HighlightModeOn();
    return regenerate();
}

int turnHighlightModeOff() {
    if (ov_Cust_HighlightModeIsOn()) {
        acutPrintf(_T("\n Highlight Mode is now OFF."));
        acutPrintf(_T("\n Type OV_HIGHLIGHTON to turn Highlight Mode ON,"));
        acutPrintf(_T("\n or type OV_HIGHLIGHTSET to make a new selection."));
    }
    ov_Cust_HighlightModeOff();
    return regenerate();
}

int setHighlightLuminosity() {
    TCHAR current[kNumberSize] = _T("");
    acdbRToS(ov_Cust_getLuminance(), kDecimalUnits, kLuminosityPlaces, current, kNumberSize);
    std::basic_string<TCHAR> prompt = ov_CustUi_text(
        _T("\nEnter a luminosity level  0.00 to 1.00 for non-selected components:"),
        "Enter a luminosity level 0.00 to 1.00 for non-selected components:", "CAD", 4);
    prompt += _T("<");
    prompt += current;
    prompt += _T(">:");
    ads_real luminosity = 0.0;
    const int status = acedGetReal(prompt.c_str(), &luminosity);
    if (status != RTNORM)
        return status;
    /* The entity module ignores a value outside 0 to 1; the drawing is regenerated anyway. */
    ov_Cust_setLuminance(&luminosity);
    return acedCommand(RTSTR, kRegen, RTNONE);
}

void ov_CustUi_highlightOnCommand() {
    turnHighlightModeOn();
}

void ov_CustUi_highlightOffCommand() {
    turnHighlightModeOff();
}

void ov_CustUi_highlightLuminosityCommand() {
    setHighlightLuminosity();
}
