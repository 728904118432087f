/* highlight.cpp - the highlight set and switches, the filter the drawing gate asks, and the
 * dimming of colours towards the background. */
#include <cmath>

#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_highlight.h"
#include "db_database.h"

namespace {

/* The state of highlight mode for the whole process. */
struct HighlightState {
    // The ids of the highlighted objects, starting empty and growing by 8.
    AcDbObjectIdArray set = AcDbObjectIdArray(0, 8);
    unsigned char on = 0;
    unsigned char materials = 1;
    unsigned char noDisplay = 0;
    unsigned char autoZoom = 0;
    // Luminance is the fraction of the way from the background to the colour used in blend.
    // Transparency becomes the opacity of the dimmed material.
    double luminance = 0.25;
    double transparency = 0.5;
};

// One state shared by every function of this file and read by the materials code through the
// getters.
HighlightState state;

struct Rgb {
    double red, green, blue;
};

// Unpacks 0x00RRGGBB into three doubles; for example, 0x00FF8000 gives 255, 128 and 0.
Rgb fromPacked(Adesk::UInt32 packed) {
    return {double((packed >> 16) & 0xFF), double((packed >> 8) & 0xFF), double(packed & 0xFF)};
}

/* The background colour of the host's graphics system (black without the user interface). */
Rgb background() {
    Adesk::UInt32 packed = 0;
    ov_Cust_getBackgroundAcGsColor(&packed);
    return fromPacked(packed);
}

/* The colour a quarter (the luminance) of the way from the background to the colour; a
 * colour equal to the background is first made darker, or for index 7 the opposite of a
 * black or white background. */
AcCmEntityColor blend(Rgb colour, short colorIndex) {
    Rgb back = background();
    // A colour identical to the background would vanish. For any index but 7 it is scaled by 0.8.
    // For index 7 it becomes white on a black background or black on a white one, and stays as it
    // is on any other background.
    if (colour.red == back.red && colour.green == back.green && colour.blue == back.blue) {
        if (colorIndex != 7) {
            colour = {colour.red * 0.8, colour.green * 0.8, colour.blue * 0.8};
        } else if (back.red == 0.0 && back.green == 0.0 && back.blue == 0.0) {
            colour = {255.0, 255.0, 255.0};
        } else if (back.red == 255.0 && back.green == 255.0 && back.blue == 255.0) {
            colour = {0.0, 0.0, 0.0};
        }
    }
    // The value is truncated to an integer. For example, a background of 0, a colour of 200 and a
    // luminance of 0.25 give 0 + 200 × 0.25 = 50.
    auto mix = [](double from, double to) {
        return static_cast<Adesk::UInt8>(static_cast<int>(from + (to - from) * state.luminance));
    };
    return AcCmEntityColor(mix(back.red, colour.red), mix(back.green, colour.green),
                           mix(back.blue, colour.blue));
}

/* The red, green and blue the entity is drawn in: its true colour, its palette colour, or
 * its layer's palette colour (index 7 of a layer counts as white). */
Rgb entityRgb(const AcDbEntity* entity) {
    AcCmEntityColor colour = entity->entityColor();
    if (colour.isByColor())
        return {double(colour.red()), double(colour.green()), double(colour.blue())};
    // A colour index of 256 also means by-layer, so it is handled like isByLayer.
    if (colour.isByLayer() || entity->colorIndex() == 256) {
        AcDbLayerTableRecord* layer = nullptr;
        Adesk::Int16 layerIndex = 7;
        if (acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) == Acad::eOk) {
            layerIndex = layer->colorIndex();
            layer->close();
        }
        // A layer that cannot be opened keeps index 7 and therefore yields white.
        if (layerIndex == 7)
            return {255.0, 255.0, 255.0};
        return fromPacked(AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(layerIndex)));
    }
    return fromPacked(AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(entity->colorIndex())));
}

void dimTraitsColor(AcGiCommonDraw* draw, const AcDbEntity* entity) {
    draw->subEntityTraits().setTrueColor(
        blend(entityRgb(entity), static_cast<short>(entity->colorIndex())));
}

/* Stores a value of 0 to 1 (not a number is refused) and remakes the materials. */
void setUnitValue(double& stored, const double* value) {
    // A NaN fails both comparisons and is refused like any value outside 0 to 1; a refused value
    // is ignored silently. The materials are rebuilt only while they are enabled.
    if (value == nullptr || !(*value >= 0.0 && *value <= 1.0))
        return;
    stored = *value;
    if (state.materials)
        ov_Cust_rebuildHighlightMaterials();
}

} // namespace

// Keeps the set free of duplicates.
void ov_Cust_HighlightArrayAppend(AcDbObjectId id) {
    if (!state.set.contains(id))
        state.set.append(id);
}

void ov_Cust_HighlightArrayRemove(AcDbObjectId id) {
    state.set.remove(id);
}

void ov_Cust_getHighlightArray(AcDbObjectIdArray& ids) {
    ids = state.set;
}

// Replaces the whole set, then calls ov_Cust_turnHighlightModeOn.
void ov_Cust_setHighlightArray(const AcDbObjectIdArray& ids) {
    state.set = ids;
    ov_Cust_turnHighlightModeOn();
}

void ov_Cust_HighlightModeOn(void) {
    state.on = 1;
}

void ov_Cust_HighlightModeOff(void) {
    state.on = 0;
}

unsigned char ov_Cust_HighlightModeIsOn(void) {
    return state.on;
}

// The negation of the on switch, returned as an int.
int ov_Cust_HighlightModeIsOff(void) {
    return state.on == 0 ? 1 : 0;
}

void ov_Cust_setLuminance(const double* luminance) {
    setUnitValue(state.luminance, luminance);
}

void ov_Cust_setTransparency(const double* transparency) {
    setUnitValue(state.transparency, transparency);
}

double ov_Cust_getLuminance(void) {
    return state.luminance;
}

double ov_Cust_getTransparency(void) {
    return state.transparency;
}

unsigned char ov_Cust_HighlightMaterialsEnabled(void) {
    return state.materials;
}

// Returns the value just stored, as do the other setters below.
unsigned char ov_Cust_HighlightMaterialsEnabledSet(unsigned char enabled) {
    return state.materials = enabled;
}

unsigned char ov_Cust_HighlightNoDisplayNonSelected(void) {
    return state.noDisplay;
}

unsigned char ov_Cust_Set_HighlightNoDisplayNonSelected(unsigned char noDisplay) {
    return state.noDisplay = noDisplay;
}

unsigned char ov_Cust_HighlightAutoZoomSelection(void) {
    return state.autoZoom;
}

unsigned char ov_Cust_Set_HighlightAutoZoomSelection(unsigned char autoZoom) {
    return state.autoZoom = autoZoom;
}

bool ov_Cust_isInHighlightSet(AcDbObjectId id) {
    return state.set.contains(id);
}

// Returning false keeps the entity from being drawn. While the mode is off or the set is empty,
// everything is drawn unchanged. Set members get the highlight material, except during a hide or
// shade command or in 2D optimized mode. Other entities are hidden when noDisplay is set, and are
// otherwise dimmed, except in wireframe.
bool ov_Cust_highlightFilter(AcGiViewportDraw* draw, const AcDbEntity* entity) {
    if (!state.on || state.set.isEmpty())
        return true;
    // An entity outside any database is served with the working database's materials.
    AcDbDatabase* database = entity->database() != nullptr
                                 ? entity->database()
                                 : acdbHostApplicationServices()->workingDatabase();
    if (!ov_Cust_highlightMaterialsAreSetUp(database))
        ov_Cust_setUpHighlightMaterials(database);
    const AcGiRegenType standard = kAcGiStandardDisplay;
    int shadeMode = ov_Cust_getShadeMode(draw, &standard);
    if (ov_Cust_isInHighlightSet(entity->objectId())) {
        if (draw->regenType() != kAcGiHideOrShadeCommand && shadeMode != AcGsView::k2DOptimized)
            draw->subEntityTraits().setMaterial(ov_Cust_getHighlightMaterial());
        return true;
    }
    if (state.noDisplay)
        return false;
    // Shade modes not listed, such as the rendered ones, get the dimmed colour and also the dimmed
    // material while materials are enabled.
    switch (shadeMode) {
    case AcGsView::k2DOptimized:
    case AcGsView::kHiddenLine:
    case AcGsView::kFlatShaded:
        dimTraitsColor(draw, entity);
        break;
    case AcGsView::kWireframe:
        break;
    default:
        dimTraitsColor(draw, entity);
        if (state.materials)
            draw->subEntityTraits().setMaterial(ov_Cust_getDimmedMaterial());
        break;
    }
    return true;
}

// Returns true without touching the colour when the set is empty. Returns false when the mode is
// off or the entity is highlighted. Otherwise it returns true after setting a dimmed true colour.
// Index 7 is looked up and blended as 255.
bool ov_Cust_setDimmedColor(AcDbObjectId entityId, AcGiCommonDraw* draw, short colorIndex) {
    if (state.set.isEmpty())
        return true;
    if (!state.on || ov_Cust_isInHighlightSet(entityId))
        return false;
    short index = colorIndex == 7 ? 255 : colorIndex;
    Rgb colour = fromPacked(AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index)));
    draw->subEntityTraits().setTrueColor(blend(colour, index));
    return true;
}

// Empties the set and forgets the material ids; the switches and the luminance and transparency
// values are kept.
void ov_Cust_resetHighlightState() {
    state.set.removeAll();
    ov_Cust_forgetHighlightMaterials();
}
