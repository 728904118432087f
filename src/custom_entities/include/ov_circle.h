/* ov_circle.h - Ov_Circle: a flat circle that can be drawn filled and records an iso-plane.
 * An embedded host circle, in no database, answers its snaps, grips, intersections and
 * extents. */
#pragma once

#include <array>

#include "db_circle.h"
#include "ov_cust_entity.h"

/* The iso-plane a circle records; only stored, filed and copied. */
enum Ov_IsoPlane { kOvIsoPlane0 = 0, kOvIsoPlane1 = 1, kOvIsoPlane2 = 2, kOvIsoPlane3 = 3 };

class OV_CUSTDB_API Ov_Circle : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Circle)

    /* Centre at the origin, normal +z, radius 1, not filled, iso-plane 0, version 1. */
    Ov_Circle();
    /* Version 0; the embedded circle from centre, normal and radius. */
    Ov_Circle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, bool isFilled,
              Ov_IsoPlane isoPlane);
    /* The entity part as the host copies it, then every field; the copy has its own
     * embedded circle. */
    Ov_Circle(const Ov_Circle& other) = default;
    Ov_Circle& operator=(const Ov_Circle& other) = default;
    ~Ov_Circle() override = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }
    /* The centre, normal and radius setters change the circle's own fields only: the
     * embedded circle follows at the next read or transformation. */
    AcGePoint3d centerPoint() const {
        assertReadEnabled();
        return mCenterPoint;
    }
    void setCenterPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mCenterPoint = point;
    }
    AcGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    void setNormal(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mNormal = vector;
    }
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    bool isFilled() const {
        assertReadEnabled();
        return mIsFilled;
    }
    void setIsFilled(bool filled) {
        assertWriteEnabled();
        mIsFilled = filled;
    }
    Ov_IsoPlane isoPlane() const {
        assertReadEnabled();
        return static_cast<Ov_IsoPlane>(mIsoPlane);
    }
    void setIsoPlane(Ov_IsoPlane plane) {
        assertWriteEnabled();
        mIsoPlane = plane;
    }
    /* 0 to 3 stored as they are, any other value as 0. */
    void setIsoPlaneFromShort(short plane);

    /* The entity part; true only when the regeneration is aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The circle primitive from the own fields, filled when the flag is set. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* A zero normal or a negative radius read is refused (eDwgCorrupt, in DXF
     * eBadDxfSequence). */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The embedded circle's answers. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Version, centre, normal and radius, labels always translated. */
    void list() const override;
    /* The centre grip or several grips move the centre; a quadrant grip sets the radius to
     * its distance from the centre (1e-5 or less is ignored). Always eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* The grip points. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, Adesk::GsMarker thisMarker = 0,
                                    Adesk::GsMarker otherMarker = 0) const override;
    /* The embedded circle is transformed and its centre, radius and normal copied back;
     * always eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;

private:
    std::array<OvCustField, 6> filedFields() const;
    /* The embedded circle takes the own centre, normal and radius; false (nothing changed)
     * for a zero normal or a negative or non-finite radius. */
    bool updateEmbeddedCircle();

    Adesk::UInt8 mVersion = 1;
    AcGePoint3d mCenterPoint;
    AcGeVector3d mNormal = AcGeVector3d(0.0, 0.0, 1.0);
    double mRadius = 1.0;
    bool mIsFilled = false;
    AcDbCircle mCircle;
    int mIsoPlane = kOvIsoPlane0;
};

/* A new circle from the full constructor's arguments, centre and normal as three doubles;
 * null when the allocation fails or a point or vector is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Circle* ov_Circle_new(const double* center, const double* normal,
                                                  double radius, bool isFilled,
                                                  Ov_IsoPlane isoPlane);
