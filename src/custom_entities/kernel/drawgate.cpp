/* drawgate.cpp - the drawing gate every entity's viewport drawing passes first, the world
 * drawing of the classes that draw in their viewports, the section-command test, the traits'
 * colour and the factories' coordinate conversions. */
#include <cstdlib>

#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_highlight.h"
#include "cust_settings.h"
#include "rx_resbuf.h"

namespace {

/* The commands of the architectural section tools during which entities draw their section
 * variant. */
const TCHAR* const kSectionCommands[] = {
    _T("AECBLDGSECTIONLINEGENERATE"),
    _T("AECBLDGSECTIONUPDATE"),
    _T("AEC2DSECTIONRESULTREFRESH"),
    _T("AEC2DSECTIONRESULTUPDATE"),
};

} // namespace

bool ov_Cust_prepareEntityDraw(AcGiViewportDraw* draw, const AcDbEntity* entity) {
    draw->subEntityTraits().setColor(entity->colorIndex());
    return ov_Cust_highlightFilter(draw, entity);
}

bool ov_Cust_isSectionCommandActive() {
    if (!ov_Cust_getSectionCommandSwitch())
        return false;
    resbuf value{};
    if (ov_Cust_getVar(_T("CMDNAMES"), &value) != RTNORM)
        return false;
    bool active = false;
    if (value.restype == RTSTR && value.resval.rstring != nullptr) {
        for (const TCHAR* command : kSectionCommands)
            active = active || _tcscmp(value.resval.rstring, command) == 0;
        free(value.resval.rstring);
    }
    return active;
}

Adesk::UInt16 ov_Cust_getTraitsColor(AcGiCommonDraw* draw) {
    return draw->subEntityTraits().color();
}

const TCHAR* ov_Cust_getByLayerLineTypeName() {
    return _T("BYLAYER");
}

AcGePoint3d ov_Cust_asPoint3d(double x, double y, double z) {
    return AcGePoint3d(x, y, z);
}

AcGeVector3d ov_Cust_asVector3d(double x, double y, double z) {
    return AcGeVector3d(x, y, z);
}
