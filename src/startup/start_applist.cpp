/* start_applist.cpp - the application list: the names of the product's Lisp applications
 * announced since the last drawing load, the names announced before it, and the choice of
 * which of those to load again. */
#include <vector>

#include "ov_dlgbox.h"
#include "ov_ini.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "start_module.h"

namespace {

/* The setting's values (any other value, or none, reloads every application). */
constexpr long kReloadNone = 1;
constexpr long kReloadAsk = 2;
constexpr int kIgnoreCase = 1;

ov_StrList* loaded = nullptr;
ov_StrList* reload = nullptr;

/* The name upper-cased. */
std::vector<TCHAR> upperCased(const TCHAR* name) {
    std::vector<TCHAR> upper(_tcslen(name) + 1);
    ov_Str_toUpper(upper.data(), name);
    return upper;
}

void destroy(ov_StrList*& list) {
    ov_StrList_destroy(list);
    list = nullptr;
}

/* APP_RELOAD_FLAG of the main ini file's group GENERAL; 0 when it is not set. */
long reloadSetting() {
    const TCHAR* value = ov_Env_getIni(_T("GENERAL"), _T("APP_RELOAD_FLAG"));
    return value ? _tcstol(value, nullptr, 10) : 0;
}

/* The names the user keeps in the two-list dialog, all offered and preselected; none when
 * cancelled. */
ov_StrList* askedSelection(ov_StrList* names) {
    const tstring title = ov_Msg("Select Applications to Reload", "STRT", 1);
    const tstring left = ov_Msg("Loaded Applications", "STRT", 1);
    const tstring right = ov_Msg("Selected Applications", "STRT", 1);
    return ov_DlgList_selectMultiple(names, names, title.c_str(), left.c_str(), right.c_str());
}

} // namespace

int ov_AppList_addApp(const TCHAR* name) {
    if (!name)
        return 0;
    if (!loaded && !(loaded = ov_StrList_create(nullptr)))
        return 0;
    const std::vector<TCHAR> upper = upperCased(name);
    if (ov_StrList_search(loaded, upper.data(), kIgnoreCase) >= 0)
        return 1;
    return ov_StrList_insEnd(loaded, upper.data());
}

int ov_AppList_delApp(const TCHAR* name) {
    if (!name || !loaded)
        return 0;
    const int index = ov_StrList_search(loaded, upperCased(name).data(), kIgnoreCase);
    return index < 0 ? 1 : ov_StrList_delNth(loaded, index);
}

ov_StrList* ov_AppList_getLoadedApps(void) {
    return loaded ? ov_StrList_copy(loaded) : nullptr;
}

void ov_AppList_reset(void) {
    destroy(reload);
    if (loaded) {
        reload = ov_StrList_copy(loaded);
        destroy(loaded);
    }
}

void ov_AppList_clearLoadedApps(void) {
    destroy(loaded);
}

void ov_AppList_clearReloadApps(void) {
    destroy(reload);
}

ov_FldList* ov_AppList_getReloadChoice(void) {
    if (!reload)
        return nullptr;
    ov_StrList* names = ov_StrList_copy(reload);
    if (!names)
        return nullptr;
    const long setting = reloadSetting();
    ov_StrList* selection = nullptr;
    if (setting == kReloadAsk)
        selection = askedSelection(names);
    else if (setting != kReloadNone)
        selection = ov_StrList_copy(names);
    ov_FldList* choice = ov_FldList_create(nullptr);
    const int count = ov_StrList_count(names);
    for (int i = 0; choice && i < count; ++i) {
        const tstring name = ov_StrList_getNth(names, i);
        const bool chosen =
            selection && ov_StrList_search(selection, name.c_str(), kIgnoreCase) >= 0;
        if (ov_FldList_appInt(choice, name.c_str(), chosen ? 1 : 0) != 1) {
            ov_FldList_destroy(choice);
            choice = nullptr;
        }
    }
    ov_StrList_destroy(selection);
    ov_StrList_destroy(names);
    return choice;
}
