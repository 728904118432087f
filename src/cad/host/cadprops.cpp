/* cadprops.cpp - one entity's colour, layer, linetype, line weight and visibility
 * (ov_cadprops.h). */
#include <cstdlib>

#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "ov_cadlayer.h"
#include "ov_cadprops.h"
#include "ov_cadsettings.h"
#include "ov_diag.h"
#include "ov_str.h"
#include "props_entity.h"

using ovcad::OpenEntity;

namespace {

// 2D and 3D polylines are sent to the polyline helpers when colour or layer is set.
bool isPolyline(const AcDbEntity* entity) {
    return AcDb2dPolyline::cast(entity) != nullptr || AcDb3dPolyline::cast(entity) != nullptr;
}

bool empty(const TCHAR* text) {
    return text == nullptr || text[0] == 0;
}

/* A name the entity gives as a new host text (layer, linetype) into out. */
int nameOf(TCHAR* out, const ov_CADObjId* id, TCHAR* (AcDbEntity::*name)() const) {
    // The entity is opened even when out is null. The result is 0 when out is null, when the
    // entity doesn't open, or when the member gives a null name. The named member is called
    // through the member pointer, and its text is copied and released by takeHostText.
    OpenEntity entity(id, AcDb::kForRead);
    return out != nullptr && entity &&
                   ovcad::takeHostText((entity.get()->*name)(), out, OV_CAD_NAME_SIZE)
               ? 1
               : 0;
}

// The comparison ignores case. Each setter replaces this marker with the engine's current setting
// before applying it.
bool isDefault(const TCHAR* text) {
    return _tcsicmp(text, _T("USE_CADENGINE_DEFAULT")) == 0;
}

} // namespace

// On a null text the function returns false and leaves out untouched. Otherwise it copies at most
// size - 1 characters and releases text with free(), so text must come from malloc.
bool ovcad::takeHostText(TCHAR* text, TCHAR* out, std::size_t size) {
    if (text == nullptr)
        return false;
    ov_Str_ncpy(out, text, static_cast<int>(size) - 1);
    free(text);
    return true;
}

int ov_CADObjId_isVisible(const ov_CADObjId* id) {
    OpenEntity entity(id, AcDb::kForRead);
    // An entity that fails to open counts as invisible.
    return entity && entity->visibility() == AcDb::kVisible ? 1 : 0;
}

int ov_CADObjId_getVisibility(int* visible, const ov_CADObjId* id) {
    // Only a null id or a null output gives 0. An entity that fails to open still returns 1, with
    // *visible set to 0.
    if (visible == nullptr || ov_CADObjId_isNull(id))
        return 0;
    *visible = ov_CADObjId_isVisible(id);
    return 1;
}

int ov_CADObjId_setVisibility(const ov_CADObjId* id, int visible) {
    OpenEntity entity(id, AcDb::kForWrite);
    if (!entity)
        return 0;
    // The return value is the visibility before the change, not success. A failed open also gives
    // 0, the same as a previously invisible entity.
    int before = entity->visibility() == AcDb::kVisible ? 1 : 0;
    entity->setVisibility(visible ? AcDb::kVisible : AcDb::kInvisible, true);
    return before;
}

int ov_CADObjId_getColor(TCHAR* colour, const ov_CADObjId* id) {
    OpenEntity entity(id, AcDb::kForRead);
    if (colour == nullptr || !entity)
        return 0;
    // The colour index is written as decimal text; for example, index 7 gives "7".
    _sntprintf(colour, OV_CAD_COLOR_SIZE, _T("%d"), static_cast<int>(entity->colorIndex()));
    return 1;
}

int ov_CADObjId_getLayer(TCHAR* layer, const ov_CADObjId* id) {
    return nameOf(layer, id, &AcDbEntity::layer);
}

int ov_CADObjId_getLineStyle(TCHAR* lineStyle, const ov_CADObjId* id) {
    return nameOf(lineStyle, id, &AcDbEntity::linetype);
}

int ov_CADObjId_getLineStyleScale(double* scale, const ov_CADObjId* id) {
    OpenEntity entity(id, AcDb::kForRead);
    if (scale == nullptr || !entity)
        return 0;
    *scale = entity->linetypeScale();
    return 1;
}

int ov_CADObjId_getLineWeight(TCHAR* weight, const ov_CADObjId* id) {
    OpenEntity entity(id, AcDb::kForRead);
    if (weight == nullptr || !entity)
        return 0;
    // The weight is a 2D polyline's default start width. Any other entity reports 0.0, which %lf
    // prints as "0.000000".
    const AcDb2dPolyline* polyline = AcDb2dPolyline::cast(entity.get());
    _sntprintf(weight, OV_CAD_COLOR_SIZE, _T("%lf"),
               polyline != nullptr ? polyline->defaultStartWidth() : 0.0);
    return 1;
}

int ov_CADObjId_setColor(const ov_CADObjId* id, const TCHAR* colour) {
    if (empty(colour))
        return 0;
    TCHAR number[OV_CAD_COLOR_SIZE];
    // The colour text is translated first, and the translated text is then turned into a host
    // index that is cast to UInt16.
    ov_CAD_translateColor(number, colour);
    int index = ov_AcCAD_xlatedColorToACADColorIndex(number);
    OpenEntity entity(id, AcDb::kForWrite);
    if (!entity)
        return 0;
    if (isPolyline(entity.get()))
        return ov_AcCAD_setPolylineColor(entity.get(), index);
    return entity->setColorIndex(static_cast<Adesk::UInt16>(index), true) == Acad::eOk ? 1 : 0;
}

int ov_CADObjId_setLayer(const ov_CADObjId* id, const TCHAR* layer) {
    if (empty(layer))
        return 0;
    TCHAR current[OV_CAD_NAME_SIZE] = {0};
    // The marker is replaced only when the current-layer query returns 1. Otherwise the marker
    // text itself reaches setLayer.
    if (isDefault(layer) && ov_AcCADEngine_getCurrLayer(current, OV_CAD_NAME_SIZE) == 1)
        layer = current;
    OpenEntity entity(id, AcDb::kForWrite);
    if (!entity)
        return 0;
    if (isPolyline(entity.get()))
        return ov_AcCAD_setPolylineLayer(entity.get(), layer);
    return entity->setLayer(layer, true) == Acad::eOk ? 1 : 0;
}

int ov_CADObjId_setLineStyle(const ov_CADObjId* id, const TCHAR* lineStyle) {
    if (empty(lineStyle))
        return 0;
    TCHAR current[OV_CAD_NAME_SIZE] = {0};
    if (isDefault(lineStyle) && ov_AcCADEngine_getLineStyle(current, OV_CAD_NAME_SIZE) == 1)
        lineStyle = current;
    OpenEntity entity(id, AcDb::kForWrite);
    return entity && entity->setLinetype(lineStyle, true) == Acad::eOk ? 1 : 0;
}

int ov_CADObjId_setLineStyleScale(const ov_CADObjId* id, double scale) {
    // Only zero is refused; a negative scale is passed on to the host.
    if (scale == 0.0)
        return 0;
    OpenEntity entity(id, AcDb::kForWrite);
    return entity && entity->setLinetypeScale(scale, true) == Acad::eOk ? 1 : 0;
}

int ov_CADObjId_setLineWeight(const ov_CADObjId* id, const TCHAR* weight) {
    if (empty(weight))
        return 0;
    TCHAR current[OV_CAD_COLOR_SIZE] = {0};
    if (isDefault(weight) && ov_AcCADEngine_getLineWeight(current, OV_CAD_COLOR_SIZE) == 1)
        weight = current;
    // Text that isn't a number parses as 0.0, so it sets a width of zero.
    double width = _tcstod(weight, nullptr);
    OpenEntity entity(id, AcDb::kForWrite);
    // Only 2D polylines take a weight, and they get the same default start and end width. Any
    // other entity, or one that failed to open, returns 0.
    AcDb2dPolyline* polyline = AcDb2dPolyline::cast(entity.get());
    if (polyline == nullptr)
        return 0;
    polyline->setDefaultStartWidth(width);
    polyline->setDefaultEndWidth(width);
    return 1;
}

int ov_AcCAD_setPolylineColor(AcDbEntity* entity, int colourIndex) {
    if (entity == nullptr) {
        // A null entity is logged as a diagnostic before 0 is returned; the layer helper below
        // does the same for a null layer.
        OV_DIAG(1, OV_DIAG_CADLISP, _T("OV_Assertion failed: no polyline."));
        return 0;
    }
    return entity->setColorIndex(static_cast<Adesk::UInt16>(colourIndex), true) == Acad::eOk ? 1
                                                                                             : 0;
}

int ov_AcCAD_setPolylineLayer(AcDbEntity* entity, const TCHAR* layer) {
    if (entity == nullptr || layer == nullptr) {
        OV_DIAG(1, OV_DIAG_CADLISP, _T("OV_Assertion failed: no polyline."));
        return 0;
    }
    return entity->setLayer(layer, true) == Acad::eOk ? 1 : 0;
}
