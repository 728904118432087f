/* custui_module.cpp - a stand-in of the user-interface module for the entity module's tests,
 * built as ov_custui.arx in a folder of its own. It exports only some of the call-backs, with
 * fixed answers or keys built from the drawing, and records every call in a log the tests read
 * (ovtestCustUi_log). It unlocks itself when loaded, so the tests can unload it again. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "AcGeVector3d.h"
#include "db_database.h"
#include "os_text.h"
#include "ov_custui_exports.h"
#include "rx_linker.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string callLog;
AcGeVector3d viewDirection(0.0, 0.0, 1.0);
bool viewDirectionMissing = false;
TCHAR commandNames[64] = _T("");
Adesk::UInt32 background = 0x00112233;

void note(const std::string& call) {
    callLog += callLog.empty() ? call : "|" + call;
}

std::string text(const TCHAR* value) {
    return value != nullptr ? ov::os::toDisk(value) : "(null)";
}

/* A flag byte as text (without std::to_string, whose table would keep the module loaded). */
std::string flag(unsigned char value) {
    char digits[4];
    snprintf(digits, sizeof digits, "%u", value);
    return digits;
}

} // namespace

TEST_EXPORT const char* ovtestCustUi_log() {
    return callLog.c_str();
}

/* The front clip plane of the current viewport: on or off, through the point with the normal
 * (the view direction). */
namespace {
bool frontClipOn = false;
AcGePlane frontClipPlane;
} // namespace

TEST_EXPORT void ovtestCustUi_setFrontClip(int on, const AcGePoint3d* point,
                                           const AcGeVector3d* normal) {
    frontClipOn = on != 0;
    if (point != nullptr && normal != nullptr)
        frontClipPlane = AcGePlane(*point, *normal);
}

/* Both forms answer for the one viewport the stand-in knows. */
int ov_AcCustUtil_is_Cylinder_Front_Clipped(void*, char* answer, AcGeLinearEnt3d* segment) {
    *answer = 0;
    AcGePoint3d cut;
    if (frontClipOn && segment != nullptr && segment->intersectWith(frontClipPlane, cut))
        *answer = 1;
    return 0;
}

int ov_AcCustUtil_is_Cylinder_Front_Clipped_VPObjId(const AcDbObjectId* viewport, char* answer,
                                                    AcGeLinearEnt3d* segment) {
    *answer = 0;
    if (viewport == nullptr)
        return 0;
    return ov_AcCustUtil_is_Cylinder_Front_Clipped(nullptr, answer, segment);
}

int ov_AcCustUtil_getClipPlanes_From_acadWindowId(void*, char* frontOn, char* backOn,
                                                  AcGePlane* front, AcGePlane* back) {
    *frontOn = frontClipOn ? 1 : 0;
    *backOn = 0;
    *front = frontClipPlane;
    *back = AcGePlane();
    return 1;
}

int ov_AcCustUtil_getClipPlanes_From_VPObjId(const AcDbObjectId* viewport, char* frontOn,
                                             char* backOn, AcGePlane* front, AcGePlane* back) {
    if (viewport == nullptr)
        return 0;
    return ov_AcCustUtil_getClipPlanes_From_acadWindowId(nullptr, frontOn, backOn, front, back);
}

/* The current viewport's object id and window number that ov_AcCustUtil_GetViewportId
 * answers. */
namespace {
AcDbObjectId currentViewportId;
int currentViewportNumber = 0;
} // namespace

TEST_EXPORT void ovtestCustUi_setCurrentViewport(const AcDbObjectId* id, int number) {
    currentViewportId = id != nullptr ? *id : AcDbObjectId();
    currentViewportNumber = number;
}

int ov_AcCustUtil_GetViewportId(const int* window, AcDbObjectId* viewportId) {
    *viewportId = *window == currentViewportNumber ? currentViewportId : AcDbObjectId();
    return 0;
}

/* A null id is clipped; else the front clip plane of the one viewport cuts the axis. */
unsigned char ov_AcCustUtil_MiteredCylinder_IsFrontClipped(const AcDbObjectId* viewport,
                                                           const AcGePoint3d* start,
                                                           const AcGeVector3d*,
                                                           const AcGePoint3d* end,
                                                           const AcGeVector3d*, const double*) {
    if (viewport == nullptr || viewport->isNull())
        return 1;
    AcGePoint3d cut;
    return frontClipOn && frontClipPlane.intersectWith(AcGeLineSeg3d(*start, *end), cut) ? 1 : 0;
}

TEST_EXPORT void ovtestCustUi_setViewDirMissing(int missing) {
    viewDirectionMissing = missing != 0;
}

/* The view direction of the architectural section being generated (zero: none). */
AcGeVector3d sectionViewDirection;
TEST_EXPORT void ovtestCustUi_setSectionViewDir(double x, double y, double z) {
    sectionViewDirection = AcGeVector3d(x, y, z);
}

/* The current view direction VIEWDIR gives. */
TEST_EXPORT void ovtestCustUi_setViewDir(double x, double y, double z) {
    viewDirection = AcGeVector3d(x, y, z);
}

/* The command names CMDNAMES reads (null: the variable cannot be read). */
TEST_EXPORT void ovtestCustUi_setCommandNames(const TCHAR* names) {
    if (names == nullptr)
        commandNames[0] = _T('\x1');
    else
        _sntprintf(commandNames, 64, _T("%s"), names);
}

TEST_EXPORT void ovtestCustUi_setBackground(Adesk::UInt32 colour) {
    background = colour;
}

const TCHAR* ov_AcCustUtil_getCenterLineType() {
    return _T("TESTLINE");
}

int ov_AcCustUtil_setCenterLineType(const TCHAR* name) {
    note("setCenterLineType " + text(name));
    return 1;
}

int ov_AcCustUtil_wc2uc(const ads_point point, ads_point result, int displacement) {
    /* A user coordinate system whose origin lies at world (10, 20, 30). */
    result[0] = point[0] - (displacement ? 0.0 : 10.0);
    result[1] = point[1] - (displacement ? 0.0 : 20.0);
    result[2] = point[2] - (displacement ? 0.0 : 30.0);
    return 1;
}

int ov_AcCustUtil_getVar(const TCHAR* name, resbuf* result) {
    if (_tcscmp(name, _T("CMDNAMES")) != 0 || commandNames[0] == _T('\x1'))
        return RTERROR;
    result->restype = RTSTR;
    size_t size = (_tcslen(commandNames) + 1) * sizeof(TCHAR);
    result->resval.rstring = static_cast<TCHAR*>(malloc(size));
    memcpy(result->resval.rstring, commandNames, size);
    return RTNORM;
}

AcGeVector3d* ov_AcCustUtil_getCurrViewDir() {
    return viewDirectionMissing ? nullptr : &viewDirection;
}

int ov_AcCustUtil_getADTSectionViewDir(AcGeVector3d* direction) {
    if (sectionViewDirection.isZeroLength())
        return 0;
    *direction = sectionViewDirection;
    return 1;
}

void ov_AcCustUtil_getViewportDrawModeKey(TCHAR* key, const int* viewport) {
    _sntprintf(key, OV_CUST_KEY_SIZE, _T("M%d_00"), viewport != nullptr ? *viewport : 2);
}

/* The entity's handle, "$", the viewport part as in the viewport key, "$", then the base name
 * of its drawing's file (the working drawing's for an entity in none) backwards, with ".",
 * "\\", ":" and blank as "_". Nothing without a file name. */
int ov_AcCustUtil_getCustKey(TCHAR* key, const AcDbEntity* entity, const int* viewport) {
    AcDbDatabase* database = entity != nullptr && entity->database() != nullptr
                                 ? entity->database()
                                 : acdbHostApplicationServices()->workingDatabase();
    const TCHAR* fileName = nullptr;
    if (database == nullptr || database->getFilename(fileName) != Acad::eOk ||
        fileName == nullptr || fileName[0] == 0)
        return 0;
    std::basic_string<TCHAR> name = fileName;
    name = name.substr(name.find_last_of(_T('\\')) + 1);
    std::basic_string<TCHAR> drawing(name.rbegin(), name.rend());
    for (TCHAR& c : drawing) {
        if (c == _T('.') || c == _T(':') || c == _T(' '))
            c = _T('_');
    }
    TCHAR handle[17] = _T("0");
    if (entity != nullptr)
        entity->objectId().handle().getIntoAsciiBuffer(handle);
    _sntprintf(key, OV_CUST_KEY_SIZE, _T("%s$M%d_00$%s"), handle,
               viewport != nullptr ? *viewport : 2, drawing.c_str());
    key[OV_CUST_KEY_LENGTH] = 0;
    return 1;
}

void ov_AcCustUtil_loadPrefs() {
    note("loadPrefs");
}

int ov_AcCustUtil_loadDisplayPrefs(ov_FldList* preferences) {
    note(preferences != nullptr ? "loadDisplayPrefs list" : "loadDisplayPrefs none");
    return 1;
}

int turnHighlightModeOn() {
    note("turnHighlightModeOn");
    return RTNORM;
}

void setHighlightSelectionConstraint(const TCHAR* constraint, unsigned char pipingOnly) {
    note("setHighlightSelectionConstraint " + text(constraint) + " " + flag(pipingOnly));
}

void getSelectionExtents(const TCHAR* constraint, double* minX, double* minY, double* maxX,
                         double* maxY, unsigned char pipingOnly) {
    note("getSelectionExtents " + text(constraint) + " " + flag(pipingOnly));
    *minX = 1.0;
    *minY = 2.0;
    *maxX = 3.0;
    *maxY = 4.0;
}

Adesk::UInt32 getBackgroundAcGsColor(Adesk::UInt32* colour) {
    *colour = background;
    return *colour;
}

TEST_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    // The user-interface service is registered while the module is loaded, as the module's own
    // framework registers it.
    if (message == AcRx::kInitAppMsg) {
        acrxUnlockApplication(appId);
        acrxRegisterService(_T("OV_CUSTUISERVICE"));
    } else if (message == AcRx::kUnloadAppMsg) {
        delete acrxServiceDictionary()->remove(_T("OV_CUSTUISERVICE"));
    }
    return AcRx::kRetOK;
}
