/* custui_prefs.cpp - the display preferences a drawing keeps in the drawing data of the
 * product's application ("OV_VELKO_APP", record "OV_VELKO_CUST_PREF"), applied through the
 * entity module's setters at every drawing load and stored from its getters at every save
 * (the record is written only when a value changed) and by the commands that set a value,
 * and the display preferences a configuration gives as a field list. */
#include "custui_module.h"
#include "ov_cust_custui.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"
#include "ov_dwgdata.h"
#include "ov_fld.h"
#include "ov_fldops.h"

namespace {

const TCHAR* const kApplication = _T("OV_VELKO_APP");
const TCHAR* const kPreferences = _T("OV_VELKO_CUST_PREF");
const TCHAR* const kConfigDisplay = _T("OV_VELKO_CONFIG_DISPLAY");
const TCHAR* const kConfigInitialised = _T("OV_CONFIG_SETTINGS_INITIALIZED");

const TCHAR* const kDrawMode = _T("OV_VELKO_CUST_PREF_DRAWMODE");
const TCHAR* const kCenterLineType = _T("OV_VELKO_CUST_PREF_CENTERLINETYPE");
const TCHAR* const kCenterLineColor = _T("OV_VELKO_CUST_PREF_CENTERLINECOLOR");
const TCHAR* const kTorusMode = _T("OV_VELKO_CUST_PREF_TORUSCENTERLINEMODE");
const TCHAR* const kMaintenance = _T("OV_VELKO_CUST_PREF_MAINTENANCEFLAGS");
const TCHAR* const kClipType = _T("OV_VELKO_CUST_PREF_CLIPPEDGRAPHICSTYPE");
const TCHAR* const kSphereSize = _T("OV_VELKO_CUST_PREF_SPHERERELATIVESIZEPERCENT");
const TCHAR* const kBreakStyle = _T("OV_VELKO_CUST_PREF_BREAKSTYLE");
const TCHAR* const kPromptForStyle = _T("OV_VELKO_CUST_PREF_PROMPTFORBREAKSTYLE");

/* Linetype names are read with this limit. */
const int kNameLimit = 256;
/* Maintenance bit: the broken-pipe keys of the drawing were brought up to date. */
const int kBrokenPipeKeysUpdated = 1;
const int kLastBreakStyle = 2;
const int kLastColour = 256;
const int kLastTorusMode = 2;

bool isFound(int status) {
    return status == 1;
}

/* A stored break style: 0 to 2 is the style, above 2 asks for it at every break, negative
 * changes nothing. */
void applyBreakStyle(int style) {
    if (style > kLastBreakStyle)
        ov_CustUi_setPromptForBreakStyle(true);
    else if (style >= 0)
        ov_CustUi_setBreakStyle(style);
}

} // namespace

namespace {

/* The record's values made the module's. The centre-line linetype is loaded into the drawing
 * where asked (as a drawing loads); otherwise only its name is taken, as the drawing holds
 * what it held when the record was written. */
void applyPrefs(ov_FldList* list, bool loadLinetype) {
    int value = 0;
    double real = 0.0;
    TCHAR name[kNameLimit + 1];
    if (isFound(ov_FldList_getInt(list, kDrawMode, &value)))
        ov_CustomDrawMode_set(value);
    if (isFound(ov_FldList_getChar(list, kCenterLineType, name, kNameLimit))) {
        if (loadLinetype)
            ov_Cust_setCenterLineType(name);
        else
            ov_CustUi_storeCenterLineType(name);
    }
    if (isFound(ov_FldList_getInt(list, kCenterLineColor, &value)))
        ov_Cust_setCenterLineColor(static_cast<short>(value));
    if (isFound(ov_FldList_getInt(list, kTorusMode, &value)))
        ov_Cust_setTorusCenterlineMode(value);
    if (isFound(ov_FldList_getInt(list, kClipType, &value)))
        ov_Cust_setClipType(static_cast<short>(value));
    if (isFound(ov_FldList_getReal(list, kSphereSize, &real)))
        ov_Cust_setSphereRelativeSizePercent(real);
    if (isFound(ov_FldList_getInt(list, kPromptForStyle, &value)))
        ov_CustUi_setPromptForBreakStyle(value == 1);
    if (isFound(ov_FldList_getInt(list, kBreakStyle, &value)))
        applyBreakStyle(value);
}

} // namespace

void ov_AcCustUtil_loadPrefs() {
    ov_FldList* list = ov_DwgData_getFldList(nullptr, kApplication, kPreferences, nullptr);
    if (list == nullptr)
        return;
    applyPrefs(list, true);
    int value = 0;
    ov_CustUi_setMaintenanceFlags(0);
    if (isFound(ov_FldList_getInt(list, kMaintenance, &value)))
        ov_CustUi_setMaintenanceFlags(value);
    if ((ov_CustUi_getMaintenanceFlags() & kBrokenPipeKeysUpdated) == 0) {
        ov_Cust_updateBrokenPipeDictionary();
        ov_CustUi_setMaintenanceFlags(ov_CustUi_getMaintenanceFlags() | kBrokenPipeKeysUpdated);
    }
    ov_FldList_destroy(list);
}

namespace {

/* The record's fields with the module's values now (a new list when the drawing has none);
 * null when memory runs out. */
ov_FldList* preferencesNow() {
    ov_FldList* list = ov_DwgData_getFldList(nullptr, kApplication, kPreferences, nullptr);
    if (list == nullptr)
        list = ov_FldList_create(nullptr);
    if (list == nullptr)
        return nullptr;
    ov_FldList_modInt(list, kDrawMode, ov_CustomDrawMode_get());
    ov_FldList_modChar(list, kCenterLineType, ov_AcCustUtil_getCenterLineType());
    ov_FldList_modInt(list, kCenterLineColor, ov_Cust_getCenterLineColor());
    ov_FldList_modInt(list, kTorusMode, ov_Cust_getTorusCenterlineMode());
    ov_FldList_modInt(list, kMaintenance, ov_CustUi_getMaintenanceFlags());
    ov_FldList_modInt(list, kClipType, ov_Cust_getClipType());
    ov_FldList_modReal(list, kSphereSize, ov_Cust_getSphereRelativeSizePercent());
    ov_FldList_modInt(list, kBreakStyle, ov_CustUi_getBreakStyle());
    ov_FldList_modInt(list, kPromptForStyle, ov_CustUi_getPromptForBreakStyle() ? 1 : 0);
    return list;
}

} // namespace

void ov_AcCustUtil_savePrefs() {
    ov_FldList* list = preferencesNow();
    if (list == nullptr)
        return;
    /* A record that already holds these values is left alone, so that a save does not
     * leave the drawing modified. */
    ov_FldList* stored = ov_DwgData_getFldList(nullptr, kApplication, kPreferences, nullptr);
    ov_FldList* changed = stored != nullptr ? ov_FldList_diff(list, stored, 1) : nullptr;
    if (stored == nullptr || changed != nullptr)
        ov_DwgData_setFldList(nullptr, kApplication, kPreferences, list, 1);
    ov_FldList_destroy(changed);
    ov_FldList_destroy(stored);
    ov_FldList_destroy(list);
}

void ov_CustUi_runSettingCommand(void (*command)()) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database != nullptr) {
        const bool recording = database->undoRecording();
        database->disableUndoRecording(true);
        ov_AcCustUtil_savePrefs();
        database->disableUndoRecording(!recording);
    }
    command();
    if (database != nullptr)
        ov_AcCustUtil_savePrefs();
}

void ov_CustUi_takePrefsFromDrawing() {
    ov_FldList* stored = ov_DwgData_getFldList(nullptr, kApplication, kPreferences, nullptr);
    ov_FldList* now = stored != nullptr ? preferencesNow() : nullptr;
    ov_FldList* changed = now != nullptr ? ov_FldList_diff(now, stored, 1) : nullptr;
    if (changed != nullptr) {
        applyPrefs(stored, false);
        ov_CustUi_invalidateGraphics();
    }
    ov_FldList_destroy(changed);
    ov_FldList_destroy(now);
    ov_FldList_destroy(stored);
}

int ov_AcCustUtil_loadDisplayPrefs(ov_FldList* preferences) {
    int value = -1;
    ov_FldList_getInt(preferences, _T("DisplayMode"), &value);
    switch (value) {
    case -1:
        break;
    case 1:
        ov_CustomDrawMode_setWireFrame();
        break;
    case 2:
        ov_CustomDrawMode_setCenterLine();
        break;
    case 3:
        ov_CustomDrawMode_setMesh();
        break;
    default:
        ov_CustomDrawMode_setCenterWireFrame();
        break;
    }
    TCHAR name[kNameLimit + 1];
    if (isFound(ov_FldList_getChar(preferences, _T("CenterlineType"), name, kNameLimit)))
        ov_Cust_setCenterLineType(name);
    value = -1;
    ov_FldList_getInt(preferences, _T("CenterlineColor"), &value);
    if (value >= 0 && value <= kLastColour)
        ov_Cust_setCenterLineColor(static_cast<short>(value));
    value = -1;
    ov_FldList_getInt(preferences, _T("TorusType"), &value);
    if (value >= 0 && value <= kLastTorusMode)
        ov_Cust_setTorusCenterlineMode(value);
    value = -1;
    const int status = ov_FldList_getInt(preferences, _T("Pipe_Break_Style"), &value);
    applyBreakStyle(value);
    return status;
}

int ov_AcCustUtil_loadConfigDisplayPrefs(int, ov_FldList* preferences, unsigned char force) {
    if (force == 0) {
        if (ov_FldList* done =
                ov_DwgData_getFldList(nullptr, kApplication, kConfigDisplay, nullptr)) {
            ov_FldList_destroy(done);
            return 1;
        }
        if (ov_FldList* mark = ov_FldList_create(nullptr)) {
            ov_FldList_appInt(mark, kConfigInitialised, 1);
            ov_DwgData_setFldList(nullptr, kApplication, kConfigDisplay, mark, 1);
            ov_FldList_destroy(mark);
        }
    }
    return ov_AcCustUtil_loadDisplayPrefs(preferences);
}
