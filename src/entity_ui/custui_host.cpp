/* custui_host.cpp - the call-backs through which the entity module reads host state it cannot
 * reach itself: coordinate conversion, system variables, the running command and the
 * background colours. */
#include <cstdlib>

#include "custui_module.h"
#include "ed_api.h"
#include "gs_view.h"

// Converts a point from world (code 0) to user coordinates (code 1) through acedTrans; a nonzero
// displacement moves it as a vector, without the origin shift. Answers 1 on RTNORM, else 0.
int ov_AcCustUtil_wc2uc(const ads_point point, ads_point result, int displacement) {
    resbuf world{}, user{};
    world.restype = RTSHORT;
    world.resval.rint = 0;
    user.restype = RTSHORT;
    user.resval.rint = 1;
    return acedTrans(point, &world, &user, displacement, result) == RTNORM ? 1 : 0;
}

int ov_AcCustUtil_getVar(const TCHAR* name, resbuf* result) {
    return acedGetVar(name, result);
}

// Answers 1 only when CMDNAMES, read as a string, equals the name exactly and case-sensitively; a
// null name or an unreadable variable gives 0.
int ov_AcCustUtil_isCommandInProgress(const TCHAR* name) {
    resbuf names{};
    if (name == nullptr || acedGetVar(_T("CMDNAMES"), &names) != RTNORM)
        return 0;
    if (names.restype != RTSTR)
        return 0;
    const int same =
        names.resval.rstring != nullptr && _tcscmp(names.resval.rstring, name) == 0 ? 1 : 0;
    // A string result of acedGetVar is the caller's to free.
    free(names.resval.rstring);
    return same;
}

int ov_AcCustUtil_shadeInProgress() {
    return ov_AcCustUtil_isCommandInProgress(_T("SHADE")) != 0 ||
                   ov_AcCustUtil_isCommandInProgress(_T("SHADEALLSHADE")) != 0
               ? 1
               : 0;
}

// Answers 0 when there is no graphics-system manager; *colour takes the same value when given.
Adesk::UInt32 getBackgroundAcGsColor(Adesk::UInt32* colour) {
    AcGsManager* manager = acgsGetGsManager();
    const Adesk::UInt32 background = manager != nullptr ? manager->backgroundColor() : 0;
    if (colour != nullptr)
        *colour = background;
    return background;
}

// Outputs stay untouched when the colours cannot be read; null outputs are skipped.
int getBackgroundColors(Adesk::UInt32* model, Adesk::UInt32* layout, Adesk::UInt32* third) {
    AcColorSettings settings{};
    const bool read = acedGetCurrentColors(&settings);
    if (read) {
        const struct {
            Adesk::UInt32* out;
            Adesk::UInt32 colour;
        } copies[] = {{model, settings.modelBackground},
                      {layout, settings.layoutBackground},
                      {third, settings.paperColor}};
        for (const auto& copy : copies)
            if (copy.out != nullptr)
                *copy.out = copy.colour;
    }
    return read ? 1 : 0;
}
