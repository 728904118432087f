/* custui.cpp - the entity module's services that forward to the user-interface module's
 * call-backs, each bound by its exported name, with the fallback each answers when the
 * module or the function is missing. */
#include "cust_custui.h"

/* The user-interface module's function of that name, typed as ov_custui_exports.h declares
 * it, or null. Each use keeps its own binding. */
#define CUSTUI_FUNCTION(name)                                                                      \
    ([]() {                                                                                        \
        static CustUiBinding binding{#name};                                                       \
        return reinterpret_cast<decltype(&name)>(ov_Cust_bindCustUi(binding));                     \
    }())

// Asks the user-interface module for the centre line type and answers "PHANTOM" when the module is
// not loaded, the function is not exported or it answers null. CUSTUI_FUNCTION keeps one static
// binding for each use, and ov_Cust_bindCustUi looks the address up again after the module
// changes.
const TCHAR* ov_Cust_getCenterLineType(void) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getCenterLineType);
    const TCHAR* name = function != nullptr ? function() : nullptr;
    return name != nullptr ? name : _T("PHANTOM");
}

// Without the module or the function, the name is dropped and nothing is stored.
void ov_Cust_setCenterLineType(const TCHAR* name) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_setCenterLineType))
        function(name);
}

// Answers 0 when the function is missing, and then result is left as the caller passed it.
int ov_Cust_wc2uc(const ads_point point, ads_point result, int displacement) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_wc2uc);
    return function != nullptr ? function(point, result, displacement) : 0;
}

// Answers 0 and leaves direction unchanged when the function is missing.
int ov_Cust_getADTSectionViewDir(AcGeVector3d& direction) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getADTSectionViewDir);
    return function != nullptr ? function(&direction) : 0;
}

// Answers 0 without the function, and result is then not written. 0 is not RTNORM, so
// ov_Cust_isSectionCommandActive takes this as no section command.
int ov_Cust_getVar(const TCHAR* name, resbuf* result) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getVar);
    return function != nullptr ? function(name, result) : 0;
}

int ov_Cust_isCommandInProgress(const TCHAR* name) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_isCommandInProgress);
    return function != nullptr ? function(name) : 0;
}

// Writes the direction both to the argument and to the result. When the module, the function or
// its answer is missing, both get the zero vector.
AcGeVector3d ov_Cust_getCurrViewDir(AcGeVector3d& direction) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getCurrViewDir);
    const AcGeVector3d* current = function != nullptr ? function() : nullptr;
    direction = current != nullptr ? *current : AcGeVector3d(0.0, 0.0, 0.0);
    return direction;
}

// The key is made an empty string before the call, so the caller sees an empty key when the module
// is missing. A null key does nothing, and the buffer must be as large as the callee writes.
void ov_Cust_getViewportDrawModeKey(TCHAR* key, const int* viewport) {
    if (key == nullptr)
        return;
    key[0] = 0;
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getViewportDrawModeKey))
        function(key, viewport);
}

void ov_Cust_getCustKey(TCHAR* key, const AcDbEntity* entity, const int* viewport) {
    if (key == nullptr)
        return;
    key[0] = 0;
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getCustKey))
        function(key, entity, viewport);
}

// Like every void forwarder below, this does nothing at all when the module or the function is
// missing, and any out-parameters keep the values the caller gave them.
void ov_Cust_loadPrefs(void) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_loadPrefs))
        function();
}

void ov_Cust_savePrefs(void) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_savePrefs))
        function();
}

void ov_Cust_loadDisplayPrefs(ov_FldList* preferences) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_loadDisplayPrefs))
        function(preferences);
}

void ov_Cust_loadConfigDisplayPrefs(int ignored, ov_FldList* preferences, unsigned char force) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_loadConfigDisplayPrefs))
        function(ignored, preferences, force);
}

void ov_Cust_turnHighlightModeOn(void) {
    if (auto function = CUSTUI_FUNCTION(turnHighlightModeOn))
        function();
}

void ov_Cust_turnHighlightModeOff(void) {
    if (auto function = CUSTUI_FUNCTION(turnHighlightModeOff))
        function();
}

void ov_Cust_setHighlightLuminosity(void) {
    if (auto function = CUSTUI_FUNCTION(setHighlightLuminosity))
        function();
}

void ov_Cust_zoomToSelectionConstraint(const TCHAR* constraint) {
    if (auto function = CUSTUI_FUNCTION(zoomToSelectionConstraint))
        function(constraint);
}

void ov_Cust_setHighlightSelectionConstraint(const TCHAR* constraint, unsigned char pipingOnly) {
    if (auto function = CUSTUI_FUNCTION(setHighlightSelectionConstraint))
        function(constraint, pipingOnly);
}

// The four extents are written only by the callee, so the caller must set them first if the module
// may be missing.
void ov_Cust_getSelectionExtents(const TCHAR* constraint, double* minX, double* minY, double* maxX,
                                 double* maxY, unsigned char pipingOnly) {
    if (auto function = CUSTUI_FUNCTION(getSelectionExtents))
        function(constraint, minX, minY, maxX, maxY, pipingOnly);
}

void ov_Cust_getBackgroundAcGsColor(Adesk::UInt32* colour) {
    if (auto function = CUSTUI_FUNCTION(getBackgroundAcGsColor))
        function(colour);
}

// answer starts at 0, so the result is false when the function is missing. The const_cast is
// needed only because the callback takes a non-const segment. The first argument is passed as
// null.
bool ov_Cust_isCylinderFrontClipped(const AcGeLinearEnt3d& segment) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_is_Cylinder_Front_Clipped);
    char answer = 0;
    if (function != nullptr)
        function(nullptr, &answer, const_cast<AcGeLinearEnt3d*>(&segment));
    return answer != 0;
}

// Unlike the window form, the callback is not called for a null viewport id, and then the result
// is false.
bool ov_Cust_isCylinderFrontClippedVPObjId(const AcDbObjectId* viewportId,
                                           const AcGeLinearEnt3d& segment) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_is_Cylinder_Front_Clipped_VPObjId);
    char answer = 0;
    if (function != nullptr && viewportId != nullptr)
        function(viewportId, &answer, const_cast<AcGeLinearEnt3d*>(&segment));
    return answer != 0;
}

// Passes null where ov_Cust_getClipPlanesFromVPObjId passes a viewport id. The flags and planes
// are written only by the callee.
void ov_Cust_getClipPlanesFromAcadWindowId(char* frontOn, char* backOn, AcGePlane* front,
                                           AcGePlane* back) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getClipPlanes_From_acadWindowId))
        function(nullptr, frontOn, backOn, front, back);
}

// The viewport id is passed as given, null included.
void ov_Cust_getClipPlanesFromVPObjId(const AcDbObjectId* viewportId, char* frontOn, char* backOn,
                                      AcGePlane* front, AcGePlane* back) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_getClipPlanes_From_VPObjId))
        function(viewportId, frontOn, backOn, front, back);
}

// The && stops before the call when the function is missing, which gives false. Any nonzero answer
// gives true.
bool ov_Cust_isMiteredCylinderFrontClipped(const AcDbObjectId& viewportId, const AcGePoint3d& start,
                                           const AcGeVector3d& startNormal, const AcGePoint3d& end,
                                           const AcGeVector3d& endNormal, double radius) {
    auto function = CUSTUI_FUNCTION(ov_AcCustUtil_MiteredCylinder_IsFrontClipped);
    return function != nullptr &&
           function(&viewportId, &start, &startNormal, &end, &endNormal, &radius) != 0;
}

// The window is passed by address. viewportId keeps its value when the function is missing.
void ov_Cust_getViewportId(int window, AcDbObjectId& viewportId) {
    if (auto function = CUSTUI_FUNCTION(ov_AcCustUtil_GetViewportId))
        function(&window, &viewportId);
}
