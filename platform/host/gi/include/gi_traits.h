/* gi_traits.h - the properties the next primitives are drawn with: colour (a palette index or a
 * true colour), layer, linetype, selection marker, fill type and material. */
#pragma once

#include "db_entity.h"
#include "gi_types.h"

/* The traits of a drawing context. A value set stays until it is set again or the next
 * drawable starts (which resets every trait and lets the drawable set its own). */
class OV_HOST_API AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;
    /* A palette index: 0 by block, 256 by layer, 1 to 255 the palette; other values leave
     * the colour unchanged. The true colour becomes that index. */
    virtual void setColor(Adesk::UInt16 color) = 0;
    /* The colour index (for a true colour the nearest palette index). */
    virtual Adesk::UInt16 color() const = 0;
    virtual void setTrueColor(const AcCmEntityColor& color) = 0;
    virtual AcCmEntityColor trueColor() const = 0;
    virtual void setLayer(AcDbObjectId layerId) = 0;
    virtual AcDbObjectId layerId() const = 0;
    virtual void setLineType(AcDbObjectId linetypeId) = 0;
    virtual AcDbObjectId lineTypeId() const = 0;
    virtual void setSelectionMarker(Adesk::GsMarker marker) = 0;
    virtual Adesk::GsMarker selectionMarker() const = 0;
    /* Whether polygons, shells, meshes and closed arcs are filled. */
    virtual void setFillType(AcGiFillType type) = 0;
    virtual AcGiFillType fillType() const = 0;
    virtual void setMaterial(AcDbObjectId materialId) = 0;
    virtual AcDbObjectId materialId() const = 0;
};

/* The traits handed to AcGiDrawable::setAttributes. */
class OV_HOST_API AcGiDrawableTraits : public AcGiSubEntityTraits {
public:
    /* Takes the entity's colour, layer and linetype (null does nothing). */
    virtual void setupForEntity(AcDbEntity* entity) = 0;
};
