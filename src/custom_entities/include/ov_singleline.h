/* ov_singleline.h - Ov_SingleLine: the single-line (schematic) straight pipe run between a
 * start point and an end point. It is shown as a thin tube of its line radius while the record
 * keeps the radii of the pipe it stands for; the physical radius sizes its break symbols and
 * extents, the hide radius its back shell. It may carry embedded host entities (drawables),
 * filed inline in its DWG record. Breaks stored per viewport split its display.
 *
 * Selection markers: 1 the run and its break symbols, 2 the tube mesh and shells. Grips: 0
 * start, 1 end. */
#pragma once

#include <array>

#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_SingleLine : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_SingleLine)

    /* The bits of drawStyle. */
    enum DrawBits {
        kIgnoreShade = 0x1,
        kIgnoreHide = 0x2,
        kIgnoreRender = 0x4,
        kStartIsBroken = 0x8,
        kEndIsBroken = 0x10,
        kIsStretchable = 0x20,
        kUseDrawables = 0x80
    };

    /* Version 0, points and insertion point at the origin, direction (0, 1, 0), the radii
     * and the length 0, drawStyle 0, no drawables. */
    Ov_SingleLine();
    /* End = start + direction * length; direction and length are kept as given. */
    Ov_SingleLine(const AcGePoint3d& start, double startRadius, const AcGeVector3d& direction,
                  double length, double endRadius, double lineRadius, double hideRadius,
                  double physRadius, short drawStyle);
    /* Direction = end - start, length = its length. */
    Ov_SingleLine(const AcGePoint3d& start, double startRadius, const AcGePoint3d& end,
                  double endRadius, double lineRadius, double hideRadius, double physRadius,
                  short drawStyle);
    /* Copies take every field and start without drawables of their own; an assignment drops
     * the target's. */
    Ov_SingleLine(const Ov_SingleLine& other) = default;
    Ov_SingleLine& operator=(const Ov_SingleLine& other) = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }
    AcGePoint3d startPoint() const {
        assertReadEnabled();
        return mStart;
    }
    AcGePoint3d endPoint() const {
        assertReadEnabled();
        return mEnd;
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
    /* Stores the direction only: the length and the end point stay. */
    void setDirVec(const AcGeVector3d& direction) {
        assertWriteEnabled();
        mDirVec = direction;
    }
    double length() const {
        assertReadEnabled();
        return mLength;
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
    int isStretchable() const { return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable); }
    int useDrawables() const { return ov_Cust_flagIsSet(mDrawStyle, kUseDrawables); }
    bool startIsBroken() const { return (mDrawStyle & kStartIsBroken) != 0; }
    bool endIsBroken() const { return (mDrawStyle & kEndIsBroken) != 0; }
    /* Each sets or clears its bit and answers the word as it was. */
    int setStartIsBroken(bool broken);
    int setEndIsBroken(bool broken);

    /* Stores the points and the five radii (note the order: physical radius first), then
     * direction = end - start and length = its length. Asserts nothing and leaves drawStyle
     * and the drawables: for temporary runs in no database. */
    void set(const AcGePoint3d& start, const AcGePoint3d& end, double physRadius, double lineRadius,
             double hideRadius, double startRadius, double endRadius);

    /* The embedded host entities, owned by the run. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

    /* Filing. DWG: the entity part, version, the embedded entities, start, end, start radius,
     * direction, length, end radius, line, hide and physical radius, drawStyle. DXF: subclass
     * "Ov_SingleLine", groups 280, 10, 11, 140, 12, 141, 142, 143, 144, 145, 170 (no
     * drawables); read in any order, the first other group pushed back. The readers refuse a
     * cut record, a bad embedded entity and non-finite values with the filer's status. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part and the version line. */
    void list() const override;

    /* Transforms the points, the direction, the drawables and the extended data; the radii
     * and the length stay. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* start, end; eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* The first index moves the start (0) or the end (1); then direction and length follow
     * the points (a run of no length keeps its direction, length 0). The drawables are
     * dropped. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* start, end; eOk. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* The shared stretch move (one index a grip move, more a translation). */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* End and node: start, end; mid: the midpoint; nearest: the point of the run closest to
     * the pick point; nothing for other modes. eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* The box of the circles of the physical radius across the run at both ends. eOk. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* A line from start to end with the run's properties, in no database, owned by the
     * caller; null when it cannot be made. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* A new solid of the round pipe of the line radius along the run (in no database, the
     * caller owns it); null where the round pipe gives none. The other forms ignore their
     * arguments. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;

    /* Reads the entity's break record for the viewport window: 1 with the break parameters
     * appended (pairs, ascending, within 0..1) and the style set, else 0. The receiver is
     * not used. */
    int getBrokenPipeInfo(const AcDbEntity* entity, const int* windowId, AcArray<double>* params,
                          int& style) const;

    /* Drawing. */
    /* Proxy graphics: the round pipe of the line radius; otherwise false so that the host
     * asks for viewportDraw. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate: the drawables when drawStyle asks for them, then the pieces
     * between the viewport's breaks with break symbols at broken ends and in zero-length
     * gaps. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The world drawing as proxy graphics when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* One unbroken piece: in a shaded view that is not a host window, the back shell, the
     * near half tube and the two end circles; otherwise the back shell (shaded views), the
     * tube mesh and the break symbols of the broken ends. */
    void viewportDraw2(AcGiViewportDraw* mode);
    /* The break symbol at p of a run along dir, sized by r: two half loops on one side of the
     * run and one on the other, tilted nearly into the line of view. */
    void viewportDrawBreak(AcGiViewportDraw* mode, const AcGePoint3d& p, const AcGeVector3d& dir,
                           double r) const;
    /* The tube mesh of the line radius (marker 2). */
    void viewportDrawColorMesh(AcGiViewportDraw* mode);
    /* The tube shell of radius r seen in the viewport: the far half when back, the near half
     * when front. Answers 1. */
    int viewportDrawShell(AcGiViewportDraw* mode, double r, bool front, bool back) const;
    /* The far half of the hide-radius tube. Answers 1. */
    int viewportDrawBackShell(AcGiViewportDraw* mode) const;

    /* Hidden-line conversions for a view direction. */
    /* The polyface meshes of the tube of radius r seen along viewDir, n samples per ring: the
     * far half when back, then the near half when front; their ids are appended. */
    void getViewportShell(AcGeVector3d viewDir, int n, double r, bool front, bool back,
                          AcArray<AcDbObjectId>& ids) const;
    /* The meshes of one unbroken piece: far and near half of the line-radius tube with visible
     * edges, then the far half of the hide-radius tube with invisible edges. Nothing for a run
     * of no length. */
    void viewportDraw2HLR(AcGeVector3d viewDir, int n, AcArray<AcDbObjectId>& ids) const;
    /* The break symbol at p of a run along dir, sized by r, as a circle and an arc appended to
     * model space (closed; one that cannot be made is left out). */
    void drawBreakHLR(AcGeVector3d viewDir, const AcGePoint3d& p, const AcGeVector3d& dir,
                      double r) const;
    /* The same two entities with the run's properties, in no database, appended to entities
     * (the caller owns them; the arc is left out with a circle that cannot be made). */
    void drawBreakHLR(AcGeVector3d viewDir, const AcGePoint3d& p, const AcGeVector3d& dir, double r,
                      AcArray<void*>& entities) const;
    /* The meshes of every visible piece between the breaks of the viewport window (window 0
     * reads no breaks) and the break symbols of the zero-length pieces in model space. The
     * viewport id is not read. */
    void asAcDbPolyFaceMesh(AcGeVector3d viewDir, int windowId, int n,
                            AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(AcGeVector3d viewDir, const AcDbObjectId& viewportId, int windowId,
                            int n, AcArray<AcDbObjectId>& ids) const;
    /* The break symbols of the run in the viewport window as new entities appended to
     * entities (the caller owns them); nothing without breaks. The first form reads no breaks
     * and so adds nothing. */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDir, AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int windowId, const AcGeVector3d& viewDir,
                                  AcArray<void*>& entities) const;

private:
    template <class Piece, class Gap>
    void walkPieces(AcArray<double> params, Piece onPiece, Gap onGap) const;
    std::array<OvCustField, 11> filedFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mStart;
    AcGePoint3d mEnd;
    double mLineRadius = 0.0;
    double mStartRadius = 0.0;
    double mEndRadius = 0.0;
    double mHideRadius = 0.0;
    double mPhysRadius = 0.0;
    AcGePoint3d mInsPt;
    AcGeVector3d mDirVec = AcGeVector3d(0.0, 1.0, 0.0);
    double mLength = 0.0;
    Adesk::Int16 mDrawStyle = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new run made from two points (three doubles each), in no database, owned by the caller;
 * null when the allocation fails or a point is null. */
extern "C" OV_CUSTDB_API Ov_SingleLine* ov_SingleLine_new(const double* start, double startRadius,
                                                          const double* end, double endRadius,
                                                          double lineRadius, double hideRadius,
                                                          double physRadius, short drawStyle);
