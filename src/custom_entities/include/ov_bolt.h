/* ov_bolt.h - Ov_Bolt: the bolt symbol, a stem from the insertion point at right angles to
 * both the view and the bolt's direction, with a circular head on its far end that faces
 * the viewer or lies across the bolt's direction. */
#pragma once

#include <array>

#include "db_3dsolid.h"
#include "gi_geometry.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Bolt : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Bolt)

    enum DrawBits { kIgnoreShade = 0x1, kIgnoreHide = 0x2, kIgnoreRender = 0x4 };

    /* Insertion at the origin, direction (0, 1, 0), stem length and radius 0. */
    Ov_Bolt();
    /* Version 0. */
    Ov_Bolt(const AcGePoint3d& insPt, const AcGeVector3d& dirVec, double stemLength, double radius,
            short drawStyle);
    /* A copy starts with an empty cache of its own. */
    Ov_Bolt(const Ov_Bolt& other) = default;
    Ov_Bolt& operator=(const Ov_Bolt& other) = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    AcGePoint3d insPt() const {
        assertReadEnabled();
        return mInsPt;
    }
    void setInsPt(const AcGePoint3d& point) {
        assertWriteEnabled();
        mInsPt = point;
    }
    AcGeVector3d dirVec() const {
        assertReadEnabled();
        return mDirVec;
    }
    void setDirVec(const AcGeVector3d& direction) {
        assertWriteEnabled();
        mDirVec = direction;
    }
    double stemLength() const {
        assertReadEnabled();
        return mStemLength;
    }
    void setStemLength(double length) {
        assertWriteEnabled();
        mStemLength = length;
    }
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    int drawStyle() const {
        assertReadEnabled();
        return mDrawStyle;
    }
    void setDrawStyle(int style) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(style);
    }
    int ignoreShade() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreShade); }
    int ignoreHide() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreHide); }
    int ignoreRender() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreRender); }

    /* Rebuilds the cache: a host line for the stem and a host circle for the head facing
     * the viewport's view direction. */
    void getDrawables(AcGiViewportDraw* mode);
    /* The host entities of the last getDrawables. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }
    /* A coloured frustum solid from p1 (radius r1) to p2 (radius r2); the caller owns it;
     * null when it cannot be allocated. */
    AcDb3dSolid* getFrustumSolid(AcGePoint3d p1, AcGePoint3d p2, double r1, double r2,
                                 int color) const;

    /* The entity's traits; is an entity, view-independent viewport drawing, regeneration-
     * dependent geometry, and invisible when the bolt is. */
    Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) override;
    /* Draws the symbol seen from +z only for proxy graphics (answering true); otherwise
     * nothing, false. True when the regeneration is aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The symbol for the view, through the drawing gate; nothing in a hide regeneration
     * with the ignore-hide bit. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The proxy symbol when the working drawing saves proxy graphics. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The stem and head for the user interface's current view direction; always eOk. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* A new host point at the insertion point with the bolt's properties (caller owns it). */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;
    /* The insertion point, for every mode. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* The insertion point moves by offset, whatever the indices. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* Insertion point, direction and extended data transformed; stem length and radius
     * kept. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The entity part and the version. */
    void list() const override;

private:
    /* The symbol for a view direction: stem start and end, head centre and head normal. */
    struct Symbol {
        AcGePoint3d start, end, center;
        AcGeVector3d normal;
    };
    Symbol symbolFor(const AcGeVector3d& view) const;
    std::array<OvCustField, 6> filedFields() const;
    void drawSymbol(AcGiGeometry& geometry, const AcGeVector3d& view) const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mInsPt;
    AcGeVector3d mDirVec = AcGeVector3d(0.0, 1.0, 0.0);
    double mStemLength = 0.0;
    double mRadius = 0.0;
    Adesk::Int16 mDrawStyle = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new bolt, insertion point and direction as three doubles; null when the allocation
 * fails or a pointer is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Bolt* ov_Bolt_new(const double* insPt, const double* dirVec,
                                              double stemLength, double radius, short drawStyle);
