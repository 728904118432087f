/* cadsettings_view.cpp - view, extents, modes, space and the current entity settings from
 * the host's system variables (ov_cadsettings.h). */
#include <cstdio>

#include "ed_api.h"
#include "ed_commands.h"
#include "ov_cadservice.h"
#include "ov_cadsettings.h"
#include "sysvar.h"

namespace {

/* CVPORT of the paper-space viewport. */
const int kPaperViewport = 1;

// The value is narrowed to short because the variable is set as RTSHORT.
int setInt(const TCHAR* name, int value) {
    resbuf buffer = {};
    buffer.restype = RTSHORT;
    buffer.resval.rint = static_cast<short>(value);
    return acedSetVar(name, &buffer) == RTNORM ? 1 : 0;
}

/* The point variable brought into the local system; answers the conversion's result. */
int localPoint(const TCHAR* name, double* point) {
    // If the variable cannot be read, the zeroed point is converted instead. The answer is that of
    // the UCS-to-local conversion.
    double host[3] = {0, 0, 0};
    if (point == nullptr)
        return 0;
    ovcad::pointVariable(name, host);
    return ov_CoordSys_transPointUCStoLocal(point, host);
}

} // namespace

int ov_CAD_getViewCenter(double* point) {
    int done = localPoint(_T("VIEWCTR"), point);
    // z is forced to 0 whenever a point buffer was given, even if the conversion failed.
    if (point != nullptr)
        point[2] = 0.0;
    return done;
}

int ov_CAD_getViewDir(double* vector) {
    double host[3] = {0, 0, 0};
    if (vector == nullptr)
        return 0;
    ovcad::pointVariable(_T("VIEWDIR"), host);
    // VIEWDIR is a direction, so it is only rotated and not translated.
    return ov_CoordSys_rotateVectorUCStoLocal(vector, host);
}

int ov_CAD_getDrawingExtentsMin(double* point) {
    return localPoint(_T("EXTMIN"), point);
}

int ov_CAD_getDrawingExtentsMax(double* point) {
    return localPoint(_T("EXTMAX"), point);
}

int ov_CAD_getOrthoMode(void) {
    return ovcad::intVariableOr(_T("ORTHOMODE"), 0);
}

int ov_CAD_getFeetInchSuppression(void) {
    return ovcad::intVariableOr(_T("DIMZIN"), 0);
}

int ov_CAD_getObjectSnapMode(void) {
    return ovcad::intVariableOr(_T("OSMODE"), 0);
}

int ov_CAD_setObjectSnapMode(int mode) {
    return setInt(_T("OSMODE"), mode);
}

int ov_CAD_getTileMode(void) {
    return ovcad::intVariableOr(_T("TILEMODE"), 0);
}

int ov_CAD_setTileMode(int mode) {
    return setInt(_T("TILEMODE"), mode);
}

int ov_CAD_getCurrViewPort(void) {
    return ovcad::intVariableOr(_T("CVPORT"), 0);
}

int ov_Diag_acadErrorNo(void) {
    return ovcad::intVariableOr(_T("ERRNO"), 0);
}

int ov_CAD_inPaperSpace(void) {
    // Paper space means TILEMODE 0 with the paper viewport current; every other case counts as
    // model space.
    return ov_CAD_getTileMode() == 0 && ov_CAD_getCurrViewPort() == kPaperViewport ? 1 : 0;
}

int ov_CAD_inModelSpace(void) {
    return ov_CAD_inPaperSpace() ? 0 : 1;
}

int ov_CAD_setPaperSpace(void) {
    // TILEMODE is turned off first. PSPACE is then run only if a viewport other than the paper one
    // is current. The answer is always 1.
    if (ov_CAD_getTileMode() == 1)
        ov_CAD_setTileMode(0);
    if (ov_CAD_getCurrViewPort() != kPaperViewport)
        acedCommand(RTSTR, _T("_.pspace"), RTNONE);
    return 1;
}

int ov_CAD_setModelSpace(void) {
    // With TILEMODE on, the drawing is already in model space. Otherwise MSPACE is run, and if the
    // paper viewport is still current, no viewport was entered and TILEMODE is switched on
    // instead.
    if (ov_CAD_getTileMode() != 0)
        return 1;
    acedCommand(RTSTR, _T("_.mspace"), RTNONE);
    if (ov_CAD_getCurrViewPort() == kPaperViewport)
        ov_CAD_setTileMode(1);
    return 1;
}

double ov_CAD_getPickBoxSizeInDwgUnits(void) {
    double pickBox = 0, viewSize = 0, screen[3] = {0, 0, 0};
    if (!ovcad::realVariable(_T("PICKBOX"), pickBox) ||
        !ovcad::realVariable(_T("VIEWSIZE"), viewSize) ||
        !ovcad::pointVariable(_T("SCREENSIZE"), screen) || screen[1] == 0.0)
        return 0.0;
    // PICKBOX times VIEWSIZE divided by the screen height from SCREENSIZE; for example, 3 × 100 /
    // 600 = 0.5. Any variable that cannot be read, or a zero height, gives 0.
    return pickBox * viewSize / screen[1];
}

int ov_CAD_isHlrAvailable(void) {
    return 1;
}

int ov_AcCADEngine_getPlineWid(double* width) {
    return width != nullptr && ovcad::realVariable(_T("PLINEWID"), *width) ? 1 : 0;
}

int ov_AcCADEngine_getLineWeight(TCHAR* text, size_t size) {
    double width = 0;
    // Reads PLINEWID, as ov_AcCADEngine_getPlineWid does, and writes it as text.
    if (text == nullptr || size == 0 || !ovcad::realVariable(_T("PLINEWID"), width))
        return 0;
    _sntprintf(text, size, _T("%lf"), width);
    // The terminator is forced at size-1 because _sntprintf leaves none when the text fills the
    // buffer.
    text[size - 1] = 0;
    return 1;
}

int ov_AcCADEngine_getCurrLayer(TCHAR* layer, size_t size) {
    return ovcad::textVariableOut(_T("CLAYER"), layer, size);
}

int ov_AcCADEngine_getColor(TCHAR* colour, size_t size) {
    return ovcad::textVariableOut(_T("CECOLOR"), colour, size);
}

int ov_AcCADEngine_getLineStyle(TCHAR* lineStyle, size_t size) {
    return ovcad::textVariableOut(_T("CELTYPE"), lineStyle, size);
}

int ov_AcCADEngine_getLineStyleScale(double* scale) {
    return scale != nullptr && ovcad::realVariable(_T("LTSCALE"), *scale) ? 1 : 0;
}
