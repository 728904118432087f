/* db_blockreference.h - the host's block reference: a block's entities shown at a position,
 * scaled, rotated about the normal and set in the plane of the normal; and the iterator over
 * the references of a block. */
#pragma once

#include <functional>
#include <vector>

#include "AcGeScale3d.h"
#include "db_entity_parts.h"
#include "db_symtab.h"

class AcDbAttribute;

/* The full path of the drawing file an external-reference database was read from (kept by
 * the database); null for a database that is not an external reference or has no file. */
OV_HOST_API const TCHAR* acdbOriginalXrefFullPathFor(const AcDbDatabase* database);

class OV_HOST_API AcDbBlockReference : public AcDbEntity,
                                       public ovdb::Positioned<AcDbBlockReference>,
                                       public ovdb::Oriented<AcDbBlockReference> {
public:
    OV_RX_DECLARE_MEMBERS(AcDbBlockReference);
    /* A reference of no block at the origin, scale 1, no rotation, normal +z. */
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
    ~AcDbBlockReference() override;

    /* position, normal and their setters: ovdb::Positioned and ovdb::Oriented. */

    AcDbObjectId blockTableRecord() const;
    /* eNullObjectId, or eInvalidInput when the id is not a block record. */
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId blockId);
    AcGeScale3d scaleFactors() const;
    /* A factor of 0 answers eInvalidInput (scale unchanged). */
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    /* Radians about the normal, from the x axis of the normal's plane. */
    double rotation() const;
    Acad::ErrorStatus setRotation(double rotation);

    /* The filed transform, from the block's coordinates to the world: the block's origin to
     * the position, then the scale factors as filed, rotation about z and the normal's plane.
     * Singular for a zero z scale a file gave (the block is drawn by the drawn transform). */
    AcGeMatrix3d blockTransform() const;
    /* Takes position, normal, rotation and scale from a transform of the same form (the
     * images of the axes perpendicular to each other). eCannotScaleNonUniformly for a
     * skewing transform, eInvalidInput for a singular one; nothing changes then. */
    Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& transform);

    /* The attributes the reference owns, in the order they were appended or read: its
     * AcDbAttribute objects, and attribute records of other programs' files kept as they
     * were read (drawn as nothing). They are drawn, moved, copied, erased and filed with the
     * reference. appendAttribute takes the attribute (the reference owns it from now on):
     * eInvalidInput for null or an attribute in a database (not taken). attributeAt answers
     * null outside 0 .. attributeCount() - 1. */
    Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
    int attributeCount() const;
    const AcDbEntity* attributeAt(int index) const;

    /* worldDraw: draws the block's entities with the drawn transform as model transform, then the
     * attributes. getGeomExtents: the box of the block's entities placed by the drawn transform;
     * eInvalidExtents for a block without entities with extents. transformBy: composes the
     * transform with the drawn transform (setBlockTransform's statuses), keeps a zero z scale
     * zero, and moves the attributes with it. One grip, the position. */
    OVDB_ENTITY_OVERRIDES
    /* New entities in no database (the caller owns them): copies of the block's entities
     * placed by the drawn transform. Nothing is appended when one of them cannot be placed
     * (its status is answered); eNotApplicable for an external reference's block. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* The insertion snap: the position. */
    OVDB_OSNAP_OVERRIDE

    /* Filing after the entity part: DWG block (hard pointer), position, scale, rotation, normal,
     * then the attributes (their count, and each with a flag telling a kept record; a reference of
     * a file without them, at the end of its data, has none); DXF 100 "AcDbBlockReference", 66 1
     * when it has attributes, 2 block name, 10 position (in the coordinates of the normal's
     * plane), 41 to 43 scale and 50 rotation (when not the defaults), 210 normal (when not +z);
     * angles are radians in the filer, as for every angle group (the file holds degrees). The DXF
     * reader needs a block of that name in the filer's database and refuses a zero x or y scale
     * factor or a zero normal (eBadDxfSequence; DWG eDwgCorrupt); a zero z scale is kept as read. A
     * reference of one column and one row reads its grid's spacing (44, 45) over. */
    OVDB_FILING_OVERRIDES

protected:
    /* The transforms that place the block's entities: the drawn transform; one per cell for
     * a grid of references. Drawing, extents and explode place them by each. */
    virtual std::vector<AcGeMatrix3d> placements() const;
    /* The drawn transform, the one the block is drawn and edited by: the filed one with a
     * zero z scale (which a file may give) taken as 1. */
    AcGeMatrix3d drawnTransform() const;
    /* The DXF record after the entity part under the subclass marker; reading hands the
     * groups of that subclass the reference does not take to more (false: not taken). */
    Acad::ErrorStatus dxfOutReference(AcDbDxfFiler* filer, const TCHAR* marker) const;
    Acad::ErrorStatus dxfInReference(AcDbDxfFiler* filer, const TCHAR* marker,
                                     const std::function<bool(const resbuf&)>& more);
    /* The DWG data of the reference itself, and of its attributes (written last). */
    Acad::ErrorStatus dwgOutReference(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInReference(AcDbDwgFiler* filer);
    Acad::ErrorStatus dwgOutAttributes(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInAttributes(AcDbDwgFiler* filer);

private:
    friend class AcDbBlockTableRecord;
    friend struct ObjectAccess;
    void clearAttributes();
    /* The block transform with these scale factors (the filed or the drawn ones). */
    AcGeMatrix3d transformWith(const AcGeScale3d& factors) const;
    std::vector<AcDbEntity*> m_attributes;
    AcDbObjectId m_block;
    AcGeScale3d m_scale;
    double m_rotation = 0.0;
};

/* A grid of references of one block (DXF "INSERT" with the subclass AcDbMInsertBlock): the
 * block is shown in columns and rows spaced along the reference's own x and y axes. */
class OV_HOST_API AcDbMInsertBlock : public AcDbBlockReference {
public:
    OV_RX_DECLARE_MEMBERS(AcDbMInsertBlock);
    /* One column and one row, spacing 0. */
    AcDbMInsertBlock();
    ~AcDbMInsertBlock() override;

    Adesk::UInt16 columns() const;
    /* Zero answers eInvalidInput. */
    Acad::ErrorStatus setColumns(Adesk::UInt16 columns);
    Adesk::UInt16 rows() const;
    /* Zero answers eInvalidInput. */
    Acad::ErrorStatus setRows(Adesk::UInt16 rows);
    double columnSpacing() const;
    Acad::ErrorStatus setColumnSpacing(double spacing);
    double rowSpacing() const;
    Acad::ErrorStatus setRowSpacing(double spacing);

    /* Filing after the reference's: DWG columns, rows, column and row spacing; DXF under the marker
     * "AcDbMInsertBlock" with 70 columns, 71 rows, 44 and 45 spacing (counts from 1 to 32767,
     * finite spacing, else eBadDxfSequence). */
    OVDB_FILING_OVERRIDES

protected:
    std::vector<AcGeMatrix3d> placements() const override;

private:
    Adesk::UInt16 m_columns = 1;
    Adesk::UInt16 m_rows = 1;
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
};

/* Walks the ids of the references of one block, in handle order, as they were when the
 * iterator was made (AcDbBlockTableRecord::newBlockReferenceIdIterator). */
class OV_HOST_API AcDbBlockReferenceIdIterator : public OvDbIdWalk {
public:
    /* eOk, or eInvalidInput when done. */
    Acad::ErrorStatus getBlockReferenceId(AcDbObjectId& id) const;
    Acad::ErrorStatus getBlockReference(AcDbBlockReference*& reference, AcDb::OpenMode mode,
                                        bool openErased = false) const;

private:
    friend class AcDbBlockTableRecord;
    explicit AcDbBlockReferenceIdIterator(const AcDbObjectIdArray& ids) : OvDbIdWalk(ids) {}
};
