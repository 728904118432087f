/* colors.cpp - the colours primitives are plotted in: palette indices and true colours, by
 * layer through the layer table of the view's database, and the layers a plot leaves out. */
#include "render_internal.h"

namespace ovrender {

namespace {

/* Palette colour 7 is white on a dark screen; on the white plot it is drawn black. */
const int kForegroundIndex = 7;

Rgb fromPacked(Adesk::UInt32 rgb) {
    return Rgb{(rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

/* The colour of an entity colour that names one (palette or true colour); the fallback for
 * by layer, by block and none. */
Rgb concreteColor(const AcCmEntityColor& color, const Rgb& fallback) {
    if (color.isByColor())
        return Rgb{color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0};
    if (color.isByACI())
        return paletteColor(color.colorIndex(), fallback);
    return fallback;
}

} // namespace

Rgb paletteColor(int index, const Rgb& fallback) {
    if (index == kForegroundIndex)
        return Rgb();
    if (index < 1 || index > 255)
        return fallback;
    return fromPacked(AcCmEntityColor::lookUpRGB((Adesk::UInt8)index));
}

bool resolveColor(const ovgi::Traits& traits, AcDbDatabase* database, Rgb& color) {
    const Rgb foreground;
    Rgb layerColor = foreground;
    if (database != nullptr && traits.layerId.database() == database) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, traits.layerId, AcDb::kForRead) == Acad::eOk) {
            const bool hidden = layer->isOff() || layer->isFrozen() || !layer->isPlottable();
            layerColor = concreteColor(layer->color(), foreground);
            layer->close();
            if (hidden)
                return false;
        }
    }
    color = traits.color.isByLayer() ? layerColor : concreteColor(traits.color, foreground);
    return true;
}

} // namespace ovrender
