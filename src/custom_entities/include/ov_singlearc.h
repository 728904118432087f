/* ov_singlearc.h - Ov_SingleArc: the single-line (schematic) bend, a circular arc along which a
 * piping run turns, shown as a thin tube of its line radius while the record keeps the radii
 * of the pipe it stands for. Like the single-line straight it may carry embedded host
 * entities (drawables), filed inline in its DWG record.
 *
 * Grips: 0 the centre, 1 the start, 2 the end. Stretch points: 0 the start, 1 the end. */
#pragma once

#include <array>

#include "AcGeCircArc3d.h"
#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_SingleArc : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_SingleArc)

    /* The bits of drawStyle. */
    enum DrawBits { kIsStretchable = 0x20, kUseDrawables = 0x80 };

    /* Version 0, the host's default arc, the radii 0, drawStyle 0, no drawables. */
    Ov_SingleArc();
    /* Version 0; the arc from centre, normal, reference vector, radius and angles. */
    Ov_SingleArc(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                 double radius, double startAngle, double endAngle, double startRadius,
                 double endRadius, double lineRadius, double hideRadius, double physRadius,
                 short drawStyle);
    /* Copies take every field and start without drawables of their own; an assignment drops
     * the target's. */
    Ov_SingleArc(const Ov_SingleArc& other) = default;
    Ov_SingleArc& operator=(const Ov_SingleArc& other) = default;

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
        return mArc.center();
    }
    AcGeVector3d normVec() const {
        assertReadEnabled();
        return mArc.normal();
    }
    AcGeVector3d refVec() const {
        assertReadEnabled();
        return mArc.refVec();
    }
    double radius() const {
        assertReadEnabled();
        return mArc.radius();
    }
    double startAngle() const {
        assertReadEnabled();
        return mArc.startAng();
    }
    double endAngle() const {
        assertReadEnabled();
        return mArc.endAng();
    }
    double lineRadius() const {
        assertReadEnabled();
        return mLineRadius;
    }
    double startRadius() const {
        assertReadEnabled();
        return mStartRadius;
    }
    double endRadius() const {
        assertReadEnabled();
        return mEndRadius;
    }
    double hideRadius() const {
        assertReadEnabled();
        return mHideRadius;
    }
    double physRadius() const {
        assertReadEnabled();
        return mPhysRadius;
    }
    int drawStyle() const {
        assertReadEnabled();
        return mDrawStyle;
    }
    void setDrawStyle(int style) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(style);
    }
    int isStretchable() const { return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable); }
    int useDrawables() const { return ov_Cust_flagIsSet(mDrawStyle, kUseDrawables); }
    /* The bend angle: from the start point to the end point about the normal, 0 to 2 pi. */
    double sweep() const;

    /* The embedded host entities, owned by the bend. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

    /* Filing. DWG: the entity part, version, the embedded entities, the arc, start, end, line,
     * hide and physical radius, drawStyle. DXF: subclass "Ov_SingleArc", 280 version, the
     * arc's groups, five groups 40 (start, end, line, hide, physical radius), 170 drawStyle;
     * read by position, each position of its own group code (another group is pushed back and
     * refused with eBadDxfSequence). The readers refuse a cut record, a bad embedded entity
     * and non-finite values with the filer's status. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part and the version line. */
    void list() const override;

    /* Transforms the arc, the drawables and the extended data; the radii stay. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* centre, start, end; eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* The first index: 0 moves the bend; 1 or 2 moves the start or the end and re-fits the arc
     * through it, the arc's midpoint and the other end (unchanged when the three points are
     * in line). The drawables are dropped. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* start, end; eOk. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* Without the stretchable bit a translation of the bend; with it, no index or a zero
     * offset changes nothing, one index moves that end as its grip, more translate. */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* End and node: start, end; nothing for other modes. eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* The box of the circles across the bend's ends: of the start radius at the start, of the
     * end radius at the end. eOk. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* A host arc of the bend's centre line with its properties, in no database, owned by the
     * caller; null when it cannot be made. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* A new solid of the round elbow of the line radius along the arc (in no database, the
     * caller owns it); null where the elbow gives none. The other forms ignore their
     * arguments. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;

    /* Drawing. */
    /* Proxy graphics: the round elbow of the line radius; otherwise false so that the host
     * asks for viewportDraw. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The world drawing as proxy graphics when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* Through the drawing gate: the drawables when drawStyle asks for them; in a shaded view
     * that is no host window the near half tube and the end circles, otherwise the tube mesh;
     * in shaded views the back shell in colour 0. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The mesh of the bent tube of the line radius (marker 2), rings from the start to the
     * end of the arc. */
    void viewportDrawColorMesh(AcGiViewportDraw* mode);
    /* The back shell of the hide radius behind the tube. Answers 1. */
    int viewportDrawBackShell(AcGiViewportDraw* mode) const;

    /* Hidden-line conversion along a view direction: three polyface meshes in model space,
     * n stations and n points per half ring: the two halves of the line-radius tube with
     * visible edges, then the back shell of the hide radius behind it with invisible edges.
     * Their ids are appended; the count and the viewport id are not read. */
    void asAcDbPolyFaceMesh(AcGeVector3d viewDir, int count, int n,
                            AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(AcGeVector3d viewDir, const AcDbObjectId& viewportId, int count, int n,
                            AcArray<AcDbObjectId>& ids) const;

private:
    /* One polyface mesh of the half-tube grid of radius r seen along viewDir; with test only
     * the triangles behind the tube. */
    void getShell(double r, AcGeVector3d viewDir, bool test, Adesk::UInt8 visibility, int n,
                  AcArray<AcDbObjectId>& ids) const;
    std::array<OvCustField, 6> radiusFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGeCircArc3d mArc;
    double mLineRadius = 0.0;
    double mStartRadius = 0.0;
    double mEndRadius = 0.0;
    double mHideRadius = 0.0;
    double mPhysRadius = 0.0;
    Adesk::Int16 mDrawStyle = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new bend from the full constructor's arguments, points and vectors as three doubles each,
 * in no database, owned by the caller; null when the allocation fails or an array is null. */
extern "C" OV_CUSTDB_API Ov_SingleArc*
ov_SingleArc_new(const double* center, const double* normal, const double* refVec, double radius,
                 double startAngle, double endAngle, double startRadius, double endRadius,
                 double lineRadius, double hideRadius, double physRadius, short drawStyle);
