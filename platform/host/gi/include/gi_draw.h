/* gi_draw.h - the drawing contexts handed to a drawable: the common part (traits, raw
 * geometry, regeneration type, abort, drag and deviation), the world context and the viewport
 * context with its viewport. */
#pragma once

#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "rx_object.h"

class OV_HOST_API AcGiCommonDraw : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcGiCommonDraw);
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    /* The geometry of the context (world or viewport) as its common base. */
    virtual AcGiGeometry* rawGeometry() const = 0;
    virtual AcGiRegenType regenType() const = 0;
    /* True once the user or the host has stopped the regeneration. */
    virtual bool regenAbort() const = 0;
    /* True while the drawable is drawn for dragging. */
    virtual bool isDragging() const = 0;
    /* The largest distance a curve of the given kind may be drawn off its true shape at the
     * point, in drawing units; 0 or below when the context sets none. */
    virtual double deviation(AcGiDeviationType type, const AcGePoint3d& point) const = 0;
};

class OV_HOST_API AcGiWorldDraw : public AcGiCommonDraw {
public:
    OV_RX_DECLARE_MEMBERS(AcGiWorldDraw);
    virtual AcGiWorldGeometry& geometry() const = 0;
};

class OV_HOST_API AcGiViewportDraw : public AcGiCommonDraw {
public:
    OV_RX_DECLARE_MEMBERS(AcGiViewportDraw);
    virtual AcGiViewportGeometry& geometry() const = 0;
    virtual AcGiViewport& viewport() const = 0;
};
