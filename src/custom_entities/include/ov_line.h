/* ov_line.h - Ov_Line: a segment between a start and an end point that is drawn turned
 * about its run vector, through its centre point, towards the viewer. */
#pragma once

#include <array>

#include "db_entity.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Line : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Line)

    /* Zero points and vectors, version 0, the module's default draw style. */
    Ov_Line();
    Ov_Line(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& runVec,
            const AcGePoint3d& start, const AcGePoint3d& end, short drawStyle,
            short drawPersistant);
    /* The entity part as the host copies it, then every field. */
    Ov_Line(const Ov_Line& other) = default;
    Ov_Line& operator=(const Ov_Line& other) = default;
    ~Ov_Line() override = default;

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
    AcGePoint3d startPoint() const {
        assertReadEnabled();
        return mStartPoint;
    }
    void setStartPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mStartPoint = point;
    }
    AcGePoint3d endPoint() const {
        assertReadEnabled();
        return mEndPoint;
    }
    void setEndPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mEndPoint = point;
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
    /* Stores both end points (no open-state assertion). */
    void set(const AcGePoint3d& start, const AcGePoint3d& end);

    /* false: the line is drawn per viewport. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The segment turned towards the viewer, selection marker 1, in every draw mode. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* The entity part, then the labelled fields (the centre and vectors only where
     * listed). */
    void list() const override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    /* Adds the end points. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Moves the points and turns the vectors (normalised); always eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* One new host line from start to end with the host's default properties. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* Start, end and the segment's midpoint. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One end grip moves that end (not onto the other); the midpoint grip or several grips
     * move the whole line. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* End, middle, perpendicular and nearest snaps for marker 1; always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;

private:
    AcGePoint3d getCenterPoint() const;
    std::array<OvCustField, 8> filedFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mCenterPoint;
    AcGeVector3d mNormal;
    AcGeVector3d mRunVec;
    AcGePoint3d mStartPoint;
    AcGePoint3d mEndPoint;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
};

/* A new line from the full constructor's arguments, points and vectors as three doubles;
 * null when the allocation fails or a point or vector is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Line* ov_Line_new(const double* center, const double* normal,
                                              const double* runVec, const double* start,
                                              const double* end, short drawStyle,
                                              short drawPersistant);
