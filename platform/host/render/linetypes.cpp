/* linetypes.cpp - the dash pattern a primitive is plotted with: its linetype's dashes (by
 * layer through the layer's linetype), at the entity's linetype scale times the drawing's
 * LTSCALE. */
#include <algorithm>
#include <cmath>

#include "render_internal.h"

namespace ovrender {

namespace {

/* The record's name without regard to case is the text. */
bool isNamed(AcDbLinetypeTableRecord* record, const TCHAR* text) {
    const TCHAR* name = nullptr;
    return record->getName(name) == Acad::eOk && name != nullptr && _tcsicmp(name, text) == 0;
}

/* The linetype of a layer; null when it cannot be read. */
AcDbObjectId layerLinetype(AcDbObjectId layerId) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId();
    const AcDbObjectId linetype = layer->linetypeObjectId();
    layer->close();
    return linetype;
}

} // namespace

std::vector<double> resolveDashes(const ovgi::Traits& traits, AcDbDatabase* database) {
    std::vector<double> dashes;
    if (database == nullptr || traits.linetypeId.isNull())
        return dashes;
    AcDbLinetypeTableRecord* record = nullptr;
    if (acdbOpenObject(record, traits.linetypeId, AcDb::kForRead) != Acad::eOk)
        return dashes;
    if (isNamed(record, _T("ByLayer"))) {
        record->close();
        const AcDbObjectId linetype = layerLinetype(traits.layerId);
        if (linetype.isNull() || acdbOpenObject(record, linetype, AcDb::kForRead) != Acad::eOk)
            return dashes;
    }
    /* By block draws as the block reference's linetype would; plots take it continuous. */
    if (!isNamed(record, _T("ByBlock")) && !isNamed(record, _T("ByLayer"))) {
        const double scale = traits.linetypeScale * database->ltscale();
        for (int i = 0; i < record->numDashes(); ++i)
            dashes.push_back(record->dashLengthAt(i) * scale);
    }
    record->close();
    if (!std::all_of(dashes.begin(), dashes.end(), [](double d) { return std::isfinite(d); }))
        dashes.clear();
    return dashes;
}

} // namespace ovrender
