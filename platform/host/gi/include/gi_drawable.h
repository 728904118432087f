/* gi_drawable.h - what can be drawn: the drawable protocol the host calls to draw a thing
 * (attributes first, then world drawing, then viewport drawing where asked for). */
#pragma once

#include "gi_types.h"

class AcGiDrawableTraits;
class AcGiWorldDraw;
class AcGiViewportDraw;

class OV_HOST_API AcGiDrawable {
public:
    /* The flags setAttributes answers. */
    enum SetAttributesFlags {
        kDrawableNone = 0,
        kDrawableIsAnEntity = 1,
        kDrawableUsesNesting = 2,
        kDrawableIsCompoundObject = 4,
        kDrawableViewIndependentViewportDraw = 8,
        kDrawableIsInvisible = 16,
        kDrawableHasAttributes = 32,
        kDrawableRegenTypeDependantGeometry = 64,
    };

    virtual ~AcGiDrawable() = default;
    /* Sets the traits the drawing starts with and answers SetAttributesFlags; a drawable
     * answering kDrawableIsInvisible is not drawn. */
    virtual Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) = 0;
    /* Draws what does not depend on the viewport; true when done, false to be asked for
     * viewportDraw in each viewport. */
    virtual bool worldDraw(AcGiWorldDraw* mode) = 0;
    virtual void viewportDraw(AcGiViewportDraw* mode) = 0;
};
