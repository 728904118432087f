/* cad_objects.cpp - the CAD service's object-identifier lists of a drawing: the model-space
 * entities of a colour, of a layer, or of a set of properties. */
#include <functional>
#include <vector>

#include "cad_drawings.h"
#include "db_database.h"
#include "db_symtab.h"
#include "service_export.h"
#include "system_lists.h"

namespace {

using ov::os::tstring;

enum { kByBlock = 0, kByLayer = 256, kNotAColour = -1 };

/* The colour texts of the product: a name of the table or a number text. */
int colourIndex(const tstring& text) {
    static const struct {
        const TCHAR* name;
        int index;
    } names[] = {{_T("BYBLOCK"), kByBlock}, {_T("RED"), 1},           {_T("YELLOW"), 2},
                 {_T("GREEN"), 3},          {_T("CYAN"), 4},          {_T("BLUE"), 5},
                 {_T("MAGENTA"), 6},        {_T("WHITE"), 7},         {_T("DKGRAY"), 8},
                 {_T("LTGRAY"), 9},         {_T("BYLAYER"), kByLayer}};
    for (const auto& entry : names) {
        if (_tcsicmp(entry.name, text.c_str()) == 0)
            return entry.index;
    }
    TCHAR* end = nullptr;
    long value = _tcstol(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == 0 && value >= kByBlock && value <= kByLayer
               ? static_cast<int>(value)
               : kNotAColour;
}

/* A text property of an entity (a malloc copy the host hands out) compared without regard
 * to case. */
bool sameText(TCHAR* owned, const tstring& wanted) {
    bool same = owned != nullptr && _tcsicmp(owned, wanted.c_str()) == 0;
    free(owned);
    return same;
}

/* One property test of the attribute text: "LAYER=x", "COLOR=x" or "LINETYPE=x". */
bool hasProperty(const AcDbEntity* entity, const tstring& key, const tstring& value) {
    if (_tcsicmp(key.c_str(), _T("LAYER")) == 0)
        return sameText(entity->layer(), value);
    if (_tcsicmp(key.c_str(), _T("LINETYPE")) == 0)
        return sameText(entity->linetype(), value);
    if (_tcsicmp(key.c_str(), _T("COLOR")) == 0)
        return colourIndex(value) == entity->colorIndex();
    return false;
}

/* A new object-identifier list of the model-space entities of the drawing that the test
 * accepts, or 0 when the drawing is bad or none is accepted. */
ov_LnkList* entitiesWhere(OvCadDwgRecord* drawingId,
                          const std::function<bool(const AcDbEntity*)>& accept) {
    AcDbDatabase* database = ov::outside::cad::databaseOf(drawingId);
    AcDbBlockTableRecord* space = nullptr;
    if (database == nullptr ||
        acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectIdArray found;
    const AcDbObjectIdArray& entities = space->entityIds();
    for (int i = 0; i < entities.length(); ++i) {
        AcDbObjectId id = entities[i];
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (accept(entity))
            found.append(id);
        entity->close();
    }
    space->close();
    return found.isEmpty() ? nullptr : ov::outside::newCADObjIdList(found);
}

} // namespace

/* A new ov_CADObjIdList of the model-space entities whose colour is the colour text (a
 * name of the colour table or a number from 0 to 256), or 0. */
OV_SERVICE_API ov_LnkList* ov_CADDwgId_getCADObjIdListFromColor(OvCadDwgRecord* drawingId,
                                                                const TCHAR* colour) {
    int index = colour != nullptr ? colourIndex(colour) : kNotAColour;
    if (index == kNotAColour)
        return nullptr;
    return entitiesWhere(drawingId,
                         [&](const AcDbEntity* entity) { return entity->colorIndex() == index; });
}

/* A new ov_CADObjIdList of the model-space entities on the layer (no regard to case), or 0. */
OV_SERVICE_API ov_LnkList* ov_CADDwgId_getCADObjIdListFromLayer(OvCadDwgRecord* drawingId,
                                                                const TCHAR* layer) {
    if (layer == nullptr || layer[0] == 0)
        return nullptr;
    tstring wanted = layer;
    return entitiesWhere(
        drawingId, [&](const AcDbEntity* entity) { return sameText(entity->layer(), wanted); });
}

/* A new ov_CADObjIdList of the model-space entities that have the properties of the text
 * "KEY=value;KEY=value..." (keys LAYER, COLOR, LINETYPE): all of them for mode 0, any of
 * them otherwise; 0 for a null or empty text, a pair without "=" or when none qualifies. */
OV_SERVICE_API ov_LnkList* ov_CADDwgId_getCADObjIdListFromAttributes(OvCadDwgRecord* drawingId,
                                                                     const TCHAR* attributes,
                                                                     int mode) {
    if (attributes == nullptr || attributes[0] == 0)
        return nullptr;
    std::vector<std::pair<tstring, tstring>> pairs;
    tstring text = attributes;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(_T(';'), start);
        if (end == tstring::npos)
            end = text.size();
        tstring pair = text.substr(start, end - start);
        size_t equals = pair.find(_T('='));
        if (!pair.empty()) {
            if (equals == tstring::npos)
                return nullptr;
            pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        }
        start = end + 1;
    }
    if (pairs.empty())
        return nullptr;
    return entitiesWhere(drawingId, [&](const AcDbEntity* entity) {
        for (const auto& pair : pairs) {
            bool has = hasProperty(entity, pair.first, pair.second);
            if (mode == 0 && !has)
                return false;
            if (mode != 0 && has)
                return true;
        }
        return mode == 0;
    });
}
