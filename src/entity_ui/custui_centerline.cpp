/* custui_centerline.cpp - the colour and linetype of the custom entities' centre lines:
 * SETCENTERLINECOLORNUM and SETCENTERLINETYPENAME ask for them on the command line,
 * SETCENTERLINECOLOR and SETCENTERLINETYPE through the host's dialogs; a change draws the
 * custom entities again. The Options tab picks them through the same dialogs. */
#include <cstdlib>

#include "ap_dialogs.h"
#include "custui_module.h"
#include "db_database.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "lisp_app.h"
#include "ov_cust_settings.h"
#include "ov_str.h"

namespace {

/* Room for a linetype name typed or read from CELTYPE. */
/* Room for a linetype name picked for the Options tab (99 characters and the end). */
const size_t kPickedNameSize = 100;

const TCHAR* const kCancelled = _T(" *Cancel*");

/* The colour numbers an entity takes: 0 by block, 1 to 255, 256 by layer. */
const int kFirstColor = 0;
const int kLastColor = 256;

const TCHAR* colorPrompt() {
    return ov_CustUi_text(_T("\nEnter color for Velko custom object centerlines: "),
                          "Enter color for Velko custom object centerlines:", "CAD_891", 3);
}

/* Shows the host's colour dialog starting from the colour; the invoke status, with *chosen set
 * when the user chose a colour. 0 when the call cannot be built. */
int colorDialog(short color, short* chosen, bool* answered) {
    resbuf* call = acutBuildList(RTSTR, _T("acad_colordlg"), RTSHORT, static_cast<int>(color), 0);
    *answered = false;
    if (call == nullptr)
        return 0;
    acutPrintf(_T("%s"), colorPrompt());
    resbuf* answer = nullptr;
    const int status = acedInvoke(call, &answer);
    acutRelRb(call);
    if (status == RTNORM && answer != nullptr && answer->restype == RTSHORT) {
        *chosen = answer->resval.rint;
        *answered = true;
    }
    acutRelRb(answer);
    return status;
}

/* The text of CELTYPE; false when it does not read as a text. */
bool readCurrentLinetype(CustUiText& name) {
    resbuf value{};
    if (acedGetVar(_T("CELTYPE"), &value) != RTNORM || value.restype != RTSTR)
        return false;
    name = value.resval.rstring != nullptr ? value.resval.rstring : _T("");
    std::free(value.resval.rstring);
    return true;
}

void setCurrentLinetype(const CustUiText& name) {
    resbuf value{};
    value.restype = RTSTR;
    CustUiText copy = name;
    value.resval.rstring = copy.data();
    acedSetVar(_T("CELTYPE"), &value);
}

} // namespace

void ov_CustUi_setCenterLineColorNumCommand() {
    acutPrintf(_T("%s"), colorPrompt());
    int color = 0;
    const int status = acedGetInt(nullptr, &color);
    if (status == RTNORM && (color < kFirstColor || color > kLastColor)) {
        acutPrintf(_T("\n** %d is no colour number (%d to %d): the colour is not changed.\n"),
                   color, kFirstColor, kLastColor);
    } else if (status == RTNORM) {
        ov_Cust_setCenterLineColor(static_cast<short>(color));
        ov_CustUi_regenCustomEntities();
    } else if (status != RTCAN) {
        acutPrintf(_T("%s"), kCancelled);
    }
}

void ov_CustUi_setCenterLineColorCommand() {
    short chosen = 0;
    bool answered = false;
    if (colorDialog(static_cast<short>(ov_Cust_getCenterLineColor()), &chosen, &answered) != RTNORM)
        return;
    if (!answered) {
        acutPrintf(_T("%s"), kCancelled);
        return;
    }
    ov_Cust_setCenterLineColor(chosen);
    ov_CustUi_regenCustomEntities();
}

int ov_CustUi_pickCenterLineColor(short* color) {
    short chosen = 0;
    bool answered = false;
    const int status =
        colorDialog(static_cast<short>(ov_Cust_getCenterLineColor()), &chosen, &answered);
    if (answered && color != nullptr)
        *color = chosen;
    return status;
}

void ov_CustUi_setCenterLineTypeNameCommand() {
    TCHAR name[kNameSize] = _T("");
    const int status = acedGetString(
        0,
        ov_CustUi_text(_T("\nEnter linetype for Velko custom object centerlines: "),
                       "Enter linetype for Velko custom object centerlines: ", "CAD", 3),
        name, kNameSize);
    if (status == RTNORM) {
        ov_AcCustUtil_setCenterLineType(name);
        ov_CustUi_regenCustomEntities();
    } else if (status != RTCAN) {
        acutPrintf(_T("%s"), kCancelled);
    }
}

/* The host's LINETYPE dialog chooses a linetype as the current one: it starts from the
 * centre-line linetype, and the current one is given back afterwards. A cancelled LINETYPE changes
 * nothing (CELTYPE may then still be the drawing's own linetype, not one the user chose). */
void ov_CustUi_setCenterLineTypeCommand() {
    CustUiText kept;
    const bool keptRead = readCurrentLinetype(kept);
    setCurrentLinetype(ov_AcCustUtil_getCenterLineType());
    CustUiText chosen;
    acedInitDialog(1);
    if (acedCommand(RTSTR, _T("._LINETYPE"), RTNONE) == RTNORM && readCurrentLinetype(chosen)) {
        ov_AcCustUtil_setCenterLineType(chosen.c_str());
        ov_CustUi_regenCustomEntities();
    }
    if (keptRead)
        setCurrentLinetype(kept);
}

int ov_CustUi_pickLinetype(TCHAR* name) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr || name == nullptr)
        return 0;
    TCHAR* picked = nullptr;
    AcDbObjectId pickedId;
    if (!acedLinetypeDialog(database->celtype(), true, picked, pickedId))
        return 0;
    ov_Str_ncpy(name, picked, kPickedNameSize - 1);
    std::free(picked);
    return 1;
}
