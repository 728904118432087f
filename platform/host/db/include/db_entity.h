/* db_entity.h - the entity base: the common properties (layer, colour, linetype and its
 * scale, visibility), the extents box and the virtual entity protocol with the host's
 * defaults, which classes override. An entity is a drawable: the drawing contexts draw it
 * through the drawable protocol. */
#pragma once

#include <string>
#include <vector>

#include "AcGePlane.h"
#include "AcGePoint3d.h"
#include "db_object.h"
#include "gi_drawable.h"

namespace AcDb {
enum Visibility { kVisible = 0, kInvisible = 1 };
enum OsnapMode {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIntersec = 6,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
};
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
enum SaveType { kR12Save = 0, kR13Save = 1 };
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
enum SubentType {
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
};
} // namespace AcDb

/* An entity colour: by layer, by block, an index of the 256-colour palette (1 to 255) or a
 * true colour (red, green, blue). */
class OV_HOST_API AcCmEntityColor {
public:
    enum ColorMethod { kByLayer = 0, kByBlock = 1, kByColor = 2, kByACI = 3, kNone = 4 };
    AcCmEntityColor() : m_method(kByLayer), m_value(0) {}
    AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    ColorMethod colorMethod() const { return (ColorMethod)m_method; }
    /* Index 0 is by block, 256 by layer, 1 to 255 the palette; other values leave the colour
     * and answer eInvalidInput. */
    Acad::ErrorStatus setColorIndex(Adesk::Int16 index);
    /* The index: 0 by block, 256 by layer, the palette index, or for a true colour the
     * nearest palette index. */
    Adesk::Int16 colorIndex() const;
    void setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    Adesk::UInt8 red() const;
    Adesk::UInt8 green() const;
    Adesk::UInt8 blue() const;
    bool isByLayer() const { return m_method == kByLayer; }
    bool isByBlock() const { return m_method == kByBlock; }
    bool isByColor() const { return m_method == kByColor; }
    bool isByACI() const { return m_method == kByACI; }
    /* The whole colour in one word (method in the top byte), for filing; setColor refuses
     * a word with an unknown method (eInvalidInput, colour unchanged). */
    Adesk::UInt32 color() const { return ((Adesk::UInt32)m_method << 24) | m_value; }
    Acad::ErrorStatus setColor(Adesk::UInt32 word);
    bool operator==(const AcCmEntityColor& other) const { return color() == other.color(); }
    bool operator!=(const AcCmEntityColor& other) const { return color() != other.color(); }
    /* The red, green and blue of a palette index (1 to 255; others give black), packed as
     * 0xRRGGBB. */
    static Adesk::UInt32 lookUpRGB(Adesk::UInt8 index);

private:
    // One word, as color() gives it: an entity's part stays small.
    Adesk::UInt32 m_method : 8;
    Adesk::UInt32 m_value : 24; // palette index or 0xRRGGBB
};

/* An axis-aligned box; an empty box (no point yet) has minimum above maximum. */
class OV_HOST_API AcDbExtents {
public:
    AcDbExtents();
    AcDbExtents(const AcGePoint3d& minimum, const AcGePoint3d& maximum);
    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    /* eOk, or eInvalidExtents (box unchanged) when a minimum coordinate is above the
     * maximum one. */
    Acad::ErrorStatus set(const AcGePoint3d& minimum, const AcGePoint3d& maximum);
    void addPoint(const AcGePoint3d& point);
    void addExt(const AcDbExtents& other);
    void expandBy(const AcGeVector3d& vector);
    /* The box of the transformed corners. */
    void transformBy(const AcGeMatrix3d& transform);
    bool isEmpty() const { return m_min.x > m_max.x; }

private:
    AcGePoint3d m_min;
    AcGePoint3d m_max;
};

class OV_HOST_API AcDbSubentId {
public:
    AcDbSubentId() = default;
    AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : m_type(type), m_index(index) {}
    AcDb::SubentType type() const { return m_type; }
    Adesk::GsMarker index() const { return m_index; }
    void setType(AcDb::SubentType type) { m_type = type; }
    void setIndex(Adesk::GsMarker index) { m_index = index; }
    bool operator==(const AcDbSubentId& other) const {
        return m_type == other.m_type && m_index == other.m_index;
    }

private:
    AcDb::SubentType m_type = AcDb::kNullSubentType;
    Adesk::GsMarker m_index = 0;
};

class OV_HOST_API AcDbFullSubentPath {
public:
    AcDbFullSubentPath() = default;
    AcDbFullSubentPath(const AcDbObjectIdArray& ids, AcDbSubentId subent)
        : m_ids(ids), m_subent(subent) {}
    AcDbFullSubentPath(AcDbObjectId id, AcDbSubentId subent) : m_subent(subent) {
        m_ids.append(id);
    }
    AcDbObjectIdArray& objectIds() { return m_ids; }
    const AcDbObjectIdArray& objectIds() const { return m_ids; }
    AcDbSubentId& subentId() { return m_subent; }
    const AcDbSubentId& subentId() const { return m_subent; }

private:
    AcDbObjectIdArray m_ids;
    AcDbSubentId m_subent;
};

/* The overrides of an entity class with geometry of its own: drawing, listing, extents,
 * transform and grips. */
#define OVDB_ENTITY_OVERRIDES                                                                      \
    bool worldDraw(AcGiWorldDraw* mode) override;                                                  \
    void list() const override;                                                                    \
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;                         \
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;                         \
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,            \
                                    AcDbIntArray& geomIds) const override;                         \
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)    \
        override;

/* The snap override of an entity class. */
#define OVDB_OSNAP_OVERRIDE                                                                        \
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,                 \
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,   \
                                     const AcGeMatrix3d& viewTransform, AcGePoint3dArray& snaps,   \
                                     AcDbIntArray& geomIds) const override;

/* The stretch overrides of an entity class whose stretch points are not its grips. */
#define OVDB_STRETCH_OVERRIDES                                                                     \
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;                   \
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) \
        override;

class OV_HOST_API AcDbEntity : public AcDbObject, public AcGiDrawable {
public:
    OV_RX_DECLARE_MEMBERS(AcDbEntity);
    ~AcDbEntity() override;

    /* The block (table record) that owns the entity. */
    AcDbObjectId blockId() const { return ownerId(); }

    AcCmEntityColor entityColor() const { return m_color; }
    Adesk::UInt16 colorIndex() const { return (Adesk::UInt16)m_color.colorIndex(); }
    /* 0 to 256 (eInvalidInput otherwise, colour unchanged). */
    virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);
    virtual Acad::ErrorStatus setColor(const AcCmEntityColor& color, bool doSubents = true);

    /* The layer's name as a new text (malloc; the caller frees it), or null without a
     * layer. */
    TCHAR* layer() const;
    AcDbObjectId layerId() const { return m_layer; }
    /* By name in the entity's database (the working database for an entity in none):
     * eKeyNotFound when the layer does not exist. */
    virtual Acad::ErrorStatus setLayer(const TCHAR* layerName, bool doSubents = true);
    virtual Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true);
    /* The linetype's name (malloc copy) or null; by name as for layers. */
    TCHAR* linetype() const;
    AcDbObjectId linetypeId() const { return m_linetype; }
    virtual Acad::ErrorStatus setLinetype(const TCHAR* linetypeName, bool doSubents = true);
    virtual Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const { return m_linetypeScale; }
    /* A scale of 0 or below answers eInvalidInput. */
    virtual Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
    AcDb::Visibility visibility() const { return m_visibility; }
    virtual Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);
    /* Takes colour, layer, linetype, linetype scale and visibility of another entity. */
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);
    /* The current layer, linetype and colour of the database (the working one for null):
     * its clayer, celtype, cecolor and celtscale. */
    void setDatabaseDefaults(AcDbDatabase* database = nullptr);

    /* The drawable protocol. setAttributes hands the entity's properties to the traits
     * (setupForEntity) and answers kDrawableIsAnEntity, with kDrawableIsInvisible for an
     * invisible entity. The base draws nothing: worldDraw answers true (nothing left for
     * viewportDraw), saveAs draws through worldDraw. */
    Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) override;
    bool worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The entity as the drawable that drawing contexts draw (AcGiGeometry::draw). */
    AcGiDrawable* drawable() { return this; }
    virtual void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType);

    /* Lists the common properties on the command line: class (DXF name), layer, space and
     * handle, then colour and linetype when not by layer. */
    virtual void list() const;

    /* The geometric protocol. The base has no geometry: these answer eNotApplicable (the
     * extents eInvalidExtents) and change nothing; the stretch points and their move answer
     * the grip points and their move; getTransformedCopy is a clone transformed. */
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    /* The entity coordinate system: the identity for the base (world coordinates). */
    virtual void getEcs(AcGeMatrix3d& matrix) const;
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform);
    virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& transform,
                                                 AcDbEntity*& copy) const;
    virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const;
    virtual Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset);
    virtual Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const;
    virtual Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                                  const AcGeVector3d& offset);
    virtual Acad::ErrorStatus
    getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker, const AcGePoint3d& pickPoint,
                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewTransform,
                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                            AcGePoint3dArray& points,
                                            Adesk::GsMarker thisMarker = 0,
                                            Adesk::GsMarker otherMarker = 0) const;
    virtual Acad::ErrorStatus
    getSubentPathsAtGsMarker(AcDb::SubentType type, Adesk::GsMarker marker,
                             const AcGePoint3d& pickPoint, const AcGeMatrix3d& viewTransform,
                             int& numPaths, AcDbFullSubentPath*& paths, int numInserts = 0,
                             AcDbObjectId* entityAndInsertStack = nullptr) const;
    /* Appends the selection markers that draw the sub-entity of the path; the base draws
     * none: eNotApplicable, nothing appended. */
    virtual Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                       AcDbIntArray& markers) const;
    /* A new entity for a sub-entity path (the caller owns it); the base has none (null). */
    virtual AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const;
    /* Highlighting is the editor's; the base answers eOk. */
    virtual Acad::ErrorStatus highlight(const AcDbFullSubentPath& path = AcDbFullSubentPath(),
                                        bool highlightAll = false) const;
    virtual Acad::ErrorStatus unhighlight(const AcDbFullSubentPath& path = AcDbFullSubentPath(),
                                          bool highlightAll = false) const;
    virtual bool cloneMeForDragging() { return true; }
    /* Whether the entity lies in one plane, and that plane. The base is not planar:
     * getPlane answers eNotApplicable and leaves its results unchanged. */
    virtual bool isPlanar() const { return false; }
    virtual Acad::ErrorStatus getPlane(AcGePlane&, AcDb::Planarity&) const {
        return Acad::eNotApplicable;
    }

    /* Filing of the common properties after the object part: DWG layer, linetype (hard
     * pointers), colour word, linetype scale, visibility; DXF 100 "AcDbEntity", 8 layer,
     * then 6 linetype, 62 colour index, 420 true colour, 48 scale, 60 visibility where not
     * the defaults. The DXF reader needs the subclass marker (eBadDxfSequence) and takes
     * these groups in any order up to the first other group, which it pushes back; without
     * a 6 group the linetype is "ByLayer". */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

protected:
    AcDbEntity();
    /* An entity on a locked layer refuses write access (eOnLockedLayer). */
    Acad::ErrorStatus writeAccessRefusal() const override;
    /* Joining a database, an entity without a layer or linetype takes the current ones. */
    void addedToDatabase(AcDbDatabase* database) override;

private:
    friend struct ObjectAccess;
    AcCmEntityColor m_color;
    AcDb::Visibility m_visibility = AcDb::kVisible;
    AcDbObjectId m_layer;
    AcDbObjectId m_linetype;
    double m_linetypeScale = 1.0;
    // The handle a DXF file gave a record of the entity that is no object of the drawing (a
    // vertex or attribute its own, their owner its SEQEND's: record_handles.h); null for none.
    // A field of its own, as a polyline's vertices are many.
    AcDbHandle m_recordHandle;
    // The entity keeps the groups of the shared part that DXF files carry and this host does
    // not use (lineweight, plot style, material, shadow, colour name, transparency, visual
    // style), read from DXF and written back there, as the object's kept groups.
};
