/* ov_arc.h - Ov_Arc: a circular arc whose plane is tilted about a run vector towards the
 * viewer when it is drawn. */
#pragma once

#include <array>

#include "db_entity.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Arc : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Arc)

    /* Zero vectors, radius and angles, version 0, the module's default draw style. */
    Ov_Arc();
    Ov_Arc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
           const AcGeVector3d& runVec, const AcGeVector3d& startAxis, double startAngle,
           double sweepAngle, short drawStyle, short drawPersistant);
    /* The entity part as the host copies it, then every field. */
    Ov_Arc(const Ov_Arc& other) = default;
    Ov_Arc& operator=(const Ov_Arc& other) = default;
    ~Ov_Arc() override = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }
    AcGePoint3d centerPoint() const {
        assertReadEnabled();
        return mCenterPoint;
    }
    void setCenterPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mCenterPoint = point;
    }
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    AcGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    void setNormal(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mNormal = vector;
    }
    AcGeVector3d runVec() const {
        assertReadEnabled();
        return mRunVec;
    }
    void setRunVec(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mRunVec = vector;
    }
    AcGeVector3d startAxis() const {
        assertReadEnabled();
        return mStartAxis;
    }
    void setStartAxis(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mStartAxis = vector;
    }
    double startAngle() const {
        assertReadEnabled();
        return mStartAngle;
    }
    void setStartAngle(double angle) {
        assertWriteEnabled();
        mStartAngle = angle;
    }
    double sweepAngle() const {
        assertReadEnabled();
        return mSweepAngle;
    }
    void setSweepAngle(double angle) {
        assertWriteEnabled();
        mSweepAngle = angle;
    }
    int drawStyle() const {
        assertReadEnabled();
        return mDrawStyle;
    }
    void setDrawStyle(int word) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(word);
    }
    int drawPersistant() const {
        assertReadEnabled();
        return mDrawPersistant;
    }
    void setDrawPersistant(int word) {
        assertWriteEnabled();
        mDrawPersistant = static_cast<Adesk::Int16>(word);
    }
    /* Stores the six geometry fields (no open-state assertion); the run vector, version and
     * display words stay. */
    void set(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
             const AcGeVector3d& startAxis, double startAngle, double sweepAngle);

    /* The entity part; true only when the regeneration is aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The arc in its plane tilted towards the viewer, selection marker 1, in every mode. An
     * arc whose normal, run vector or start axis is zero draws nothing. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* The entity part, then the labelled fields (the centre and vectors only where
     * listed). */
    void list() const override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    /* A negative radius read is refused (eDwgCorrupt, eBadDxfSequence in DXF). */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    /* Leaves the extents as given; eOk. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Centre, start and end point. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Any grip moves the whole arc. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* End, mid, perpendicular and nearest snaps on the stored arc for marker 1; eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* The radius follows the transform's scale (the radius to the start point transformed as
     * a vector, exact under a move however far); the vectors are normalised. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;

private:
    AcGePoint3d turned(AcGePoint3d point, double angle) const;
    /* The radius from the centre to the start point: the unit start axis times the radius,
     * turned about the normal by the start angle (unturned while the normal is zero). */
    AcGeVector3d startRadial() const;
    AcGePoint3d getStartPoint() const;
    AcGePoint3d getMidPoint() const;
    AcGePoint3d getEndPoint() const;
    void viewportDrawArc(AcGiViewportDraw* mode);
    std::array<OvCustField, 10> filedFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mCenterPoint;
    double mRadius = 0.0;
    AcGeVector3d mNormal;
    AcGeVector3d mRunVec;
    AcGeVector3d mStartAxis;
    double mStartAngle = 0.0;
    double mSweepAngle = 0.0;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
};

/* A new arc from the full constructor's arguments, the point and vectors as three doubles;
 * null when the allocation fails or a point or vector is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Arc* ov_Arc_new(const double* center, double radius,
                                            const double* normal, const double* runVec,
                                            const double* startAxis, double startAngle,
                                            double sweepAngle, short drawStyle,
                                            short drawPersistant);
