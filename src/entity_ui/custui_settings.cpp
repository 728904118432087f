/* custui_settings.cpp - the module settings one process keeps for every drawing: the
 * centre-line linetype, the maintenance flags, the break style and its prompt, and the view
 * directions the entity module asks for. */
#include "AcGeVector3d.h"
#include "custui_module.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ov_str.h"

namespace {

/* The longest centre-line linetype name. */
const int kLineTypeLength = 255;

TCHAR centerLineType[kLineTypeLength + 1] = _T("PHANTOM");
int maintenanceFlags = 0;
int breakStyle = 0;
bool promptForBreakStyle = false;
AcGeVector3d currentViewDir;
AcGeVector3d sectionViewDir;

} // namespace

int ov_CustUi_getBreakStyle() {
    return breakStyle;
}

void ov_CustUi_setBreakStyle(int style) {
    breakStyle = style;
}

bool ov_CustUi_getPromptForBreakStyle() {
    return promptForBreakStyle;
}

void ov_CustUi_setPromptForBreakStyle(bool on) {
    promptForBreakStyle = on;
}

int ov_CustUi_getMaintenanceFlags() {
    return maintenanceFlags;
}

void ov_CustUi_setMaintenanceFlags(int flags) {
    maintenanceFlags = flags;
}

void ov_CustUi_setSectionViewDir(const AcGeVector3d& direction) {
    sectionViewDir = direction;
}

const TCHAR* ov_AcCustUtil_getCenterLineType() {
    return centerLineType;
}

void ov_CustUi_storeCenterLineType(const TCHAR* name) {
    ov_Str_ncpy(centerLineType, name, kLineTypeLength);
}

/* The name stays the module's in every case, also when the drawing cannot load it. */
int ov_AcCustUtil_setCenterLineType(const TCHAR* name) {
    if (name == nullptr)
        return 0;
    ov_CustUi_storeCenterLineType(name);
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbLinetypeTable* table = nullptr;
    if (database == nullptr)
        return Acad::eNullObjectPointer;
    Acad::ErrorStatus status = database->getLinetypeTable(table, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    const bool loaded = table->has(centerLineType);
    table->close();
    if (loaded)
        return 0;
    if (acedCommand(RTSTR, _T("._linetype"), RTSTR, _T("_load"), RTSTR, centerLineType, RTSTR,
                    _T("acad"), RTSTR, _T(""), RTNONE) == RTNORM)
        return RTNORM;
    return acutPrintf(_T("\n\nCustom Center linetype %s is not loaded.\n\n"), centerLineType);
}

int ov_AcCustUtil_getADTSectionViewDir(AcGeVector3d* direction) {
    if (direction == nullptr || sectionViewDir.isZeroLength())
        return 0;
    *direction = sectionViewDir;
    return 1;
}

AcGeVector3d* ov_AcCustUtil_getCurrViewDir() {
    currentViewDir = AcGeVector3d(0.0, 0.0, 0.0);
    resbuf value{};
    if (acedGetVar(_T("viewdir"), &value) == RTNORM && value.restype == RT3DPOINT)
        currentViewDir =
            AcGeVector3d(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
    return &currentViewDir;
}
