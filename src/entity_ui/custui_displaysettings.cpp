/* custui_displaysettings.cpp - module-wide display settings of the entity module asked on the
 * command line: the torus centre-line mode, the pipes' clipped-graphics type and checks, and
 * the sphere's hatch factor and size relative to the screen. The entities show them the next
 * time they are drawn. */
#include <string>

#include "custui_module.h"
#include "ed_api.h"
#include "ed_units.h"
#include "ov_cust_settings.h"
#include "ov_msg.h"

namespace {

/* Room for a keyword answer and for a formatted number. */
/* The host's decimal units and the places the current hatch factor is shown with. */
const int kFactorPlaces = 2;

struct KeywordValue {
    const TCHAR* keyword;
    int value;
};

/* Asks for one of the keywords (the English words, whatever the prompt's language) and hands
 * its value to the setter; any other answer changes nothing. */
template <size_t Count>
void askKeyword(const TCHAR* keywords, const TCHAR* own, const char* defaultText,
                const KeywordValue (&choices)[Count], void (*store)(int)) {
    acedInitGet(0, keywords);
    TCHAR answer[kAnswerSize] = _T("");
    if (acedGetKword(ov_CustUi_text(own, defaultText, "CAD", 4), answer) != RTNORM)
        return;
    for (const KeywordValue& choice : choices) {
        if (_tcscmp(answer, choice.keyword) == 0) {
            store(choice.value);
            return;
        }
    }
}

} // namespace

void ov_CustUi_setTorusCenterlineModeCommand() {
    const KeywordValue choices[] = {{_T("True"), 1}, {_T("Modified"), 0}, {_T("Extended"), 2}};
    askKeyword(_T("True Modified Extended"),
               _T("\nSelect mode for displaying torus centerlines <True/Modified/Extended>:"),
               "Select mode for displaying torus centerlines <True/Modified/Extended>:", choices,
               [](int mode) { ov_Cust_setTorusCenterlineMode(mode); });
}

void ov_CustUi_setClippedGraphicsTypeCommand() {
    const KeywordValue choices[] = {{_T("Baseball"), 0}, {_T("Quadrants"), 1}};
    askKeyword(_T("Baseball Quadrants"),
               _T("\nSelect clipped graphics type for displaying cylinders <Baseball/Quadrants>:"),
               "Select clipped graphics type for displaying cylinders <Baseball/Quadrants>:",
               choices, [](int type) { ov_Cust_setClipType(static_cast<short>(type)); });
}

void ov_CustUi_setClippedGraphicsCheckCommand() {
    ov_Cust_setClipCheck(1);
}

void ov_CustUi_setBrokenGraphicsCheckCommand() {
    ov_Cust_setBrokenCheck(1);
}

void ov_CustUi_setCircHatchFactorCommand() {
    TCHAR current[kNumberSize] = _T("");
    acdbRToS(ov_CustomDrawMode_getSphereAsFilledCircHatchFactor(), kDecimalUnits, kFactorPlaces,
             current, kNumberSize);
    const std::basic_string<TCHAR> prompt =
        std::basic_string<TCHAR>(ov_Msg("Enter scale for hatch ", "CAD", 4)) + _T("<") + current +
        _T(">:");
    ads_real factor = 0.0;
    if (acedGetReal(prompt.c_str(), &factor) == RTNORM)
        ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(factor);
}

void ov_CustUi_setSphereRelativeSizeCommand() {
    ads_real percent = 0.0;
    if (acedGetReal(ov_CustUi_text(_T("\nSet Sphere size relative to screen :"),
                                   "Set Sphere size relative to screen :", "CAD", 4),
                    &percent) == RTNORM)
        ov_Cust_setSphereRelativeSizePercent(percent);
}
