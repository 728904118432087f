/* db_blockreference.h - the host's block reference: a block's entities shown at a position,
 * scaled, rotated about the normal and set in the plane of the normal; and the iterator over
 * the references of a block. */
#pragma once

#include "AcGeScale3d.h"
#include "db_symtab.h"

/* The full path of the drawing file an external-reference database was read from (kept by
 * the database); null for a database that is not an external reference or has no file. */
OV_HOST_API const TCHAR* acdbOriginalXrefFullPathFor(const AcDbDatabase* database);

class OV_HOST_API AcDbBlockReference : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbBlockReference);
    /* A reference of no block at the origin, scale 1, no rotation, normal +z. */
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
    ~AcDbBlockReference() override;

    AcDbObjectId blockTableRecord() const;
    /* eNullObjectId, or eInvalidInput when the id is not a block record. */
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId blockId);
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeScale3d scaleFactors() const;
    /* A factor of 0 answers eInvalidInput (scale unchanged). */
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    /* Radians about the normal, from the x axis of the normal's plane. */
    double rotation() const;
    Acad::ErrorStatus setRotation(double rotation);
    AcGeVector3d normal() const;
    /* A zero normal answers eInvalidInput; others are stored as unit vectors. */
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    /* From the block's coordinates to the world: the block's origin to the position, then
     * scale, rotation about z and the normal's plane. */
    AcGeMatrix3d blockTransform() const;
    /* Takes position, normal, rotation and scale from a transform of the same form (the
     * images of the axes perpendicular to each other). eCannotScaleNonUniformly for a
     * skewing transform, eInvalidInput for a singular one; nothing changes then. */
    Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& transform);

    /* Draws the block's entities with the block transform as model transform. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void list() const override;
    /* The box of the block's entities placed by the block transform; eInvalidExtents for a
     * block without entities with extents. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Composes the transform with the block transform (setBlockTransform's statuses). */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* New entities in no database (the caller owns them): copies of the block's entities
     * placed by the block transform. Nothing is appended when one of them cannot be placed
     * (its status is answered); eNotApplicable for an external reference's block. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* The insertion snap: the position. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snaps,
                                     AcDbIntArray& geomIds) const override;
    /* One grip, the position. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;

    /* Filing after the entity part: DWG block (hard pointer), position, scale, rotation,
     * normal; DXF 100 "AcDbBlockReference", 2 block name, 10 position, 41 to 43 scale and
     * 50 rotation (when not the defaults), 210 normal (when not +z); angles are radians in
     * the filer, as for every angle group (the file holds degrees). The DXF
     * reader needs a block of that name in the filer's database and refuses a zero scale
     * factor or normal (eBadDxfSequence). */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    friend class AcDbBlockTableRecord;
    AcDbObjectId m_block;
    AcGePoint3d m_position;
    AcGeScale3d m_scale;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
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
