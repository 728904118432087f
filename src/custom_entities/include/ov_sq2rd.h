/* ov_sq2rd.h - Ov_Sq2Rd: the duct transition from a rectangular (or oval) end at the start of
 * its axis to a round end at the axis end.
 *
 * Geometry, with s and e the axis ends, a the unit axis direction, r the unit reference vector
 * (kept at right angles to the axis) and k = a x r: the corners b1 = s + baseVec and
 * b3 = s - baseVec, b2 and b4 their mirror images in the plane through s normal to r; the
 * round end is the circle of the radius about e with normal a, parameter 0 along r and
 * growing towards k; its quadrant points q1..q4 lie at 0, pi/2, pi and 3 pi/2. With the base
 * vector updateBaseVec computes, b1..b4 run round the W x H rectangle from s + W/2 r - H/2 k.
 *
 * Record versions: 0 keeps the base vector (width and height follow from the corners); 1
 * keeps width and height and rebuilds the base vector from them. Only these two exist: any
 * other version is refused by setVersion and by the readers.
 *
 * Drawing selection markers: 1 centre line, 2 shell, 3 round end (in the oval form all of the
 * outline), 4 square end, 5 sides. */
#pragma once

#include <array>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Sq2Rd : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Sq2Rd)

    enum DrawBits { kOval2Rd = 0x1, kShowCenterlineOnHide = 0x2, kStretchable = 0x4 };

    /* Version 0: axis (0,0,0)-(0,1,0), base vector (0.707, 0.707, 0), zero reference vector,
     * width, height and radius 0, nDensity 4, the module's default drawStyle. */
    Ov_Sq2Rd();
    /* Axis (0,0,0)-(0,1,0), nDensity 4, default drawStyle; version 0 with base vector
     * (0.707, 0.707, 0), radius 0 and a zero reference vector; version 1 with radius 1,
     * reference vector (1,0,0), width and height 1 (base vector (0.5, 0, 0.5)). Any other
     * value gives version 0 with a zero base vector. */
    explicit Ov_Sq2Rd(unsigned char version);
    /* Version 1 from a base vector: width and height are the corners' distances, then the
     * base vector is rebuilt from them. The reference vector is stored as given. */
    Ov_Sq2Rd(const AcGeLineSeg3d& axis, const AcGeVector3d& baseVec, double radius,
             const AcGeVector3d& refVec, short nDensity, short drawStyle, short drawPersistant);
    /* Version 1; the base vector is rebuilt from width and height when both are positive. */
    Ov_Sq2Rd(const AcGeLineSeg3d& axis, const AcGeVector3d& baseVec, double width, double height,
             double radius, const AcGeVector3d& refVec, short nDensity, short drawStyle,
             short drawPersistant);
    /* Copies hold every field but the cached drawables: a copy starts with an empty cache,
     * an assignment keeps the target's. */
    Ov_Sq2Rd(const Ov_Sq2Rd& other) = default;
    Ov_Sq2Rd& operator=(const Ov_Sq2Rd& other) = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    /* Stores 0 or 1; any other value is refused (nothing changes). */
    void setVersion(int version);
    AcGePoint3d startPoint() const {
        assertReadEnabled();
        return mAxis.startPoint();
    }
    AcGePoint3d endPoint() const {
        assertReadEnabled();
        return mAxis.endPoint();
    }
    /* Replace one end of the axis, keeping the other. */
    void setStartPoint(const AcGePoint3d& point);
    void setEndPoint(const AcGePoint3d& point);
    AcGeVector3d baseVec() const {
        assertReadEnabled();
        return mBaseVec;
    }
    void setBaseVec(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mBaseVec = vector;
    }
    /* Version 0: the corners' distances b1-b2 and b1-b4; version 1: the stored values. */
    double width() const;
    double height() const;
    /* Store the value (no write assertion of their own), then updateBaseVec. */
    void setWidth(double width);
    void setHeight(double height);
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    AcGeVector3d refVec() const {
        assertReadEnabled();
        return mRefVec;
    }
    /* Ignores the zero vector; otherwise stores the vector's part at right angles to the axis
     * (the vector itself when it is perpendicular already), then, in version 1,
     * updateBaseVec. */
    void setRefVec(const AcGeVector3d& vector);
    int nDensity() const {
        assertReadEnabled();
        return mNDensity;
    }
    void setNDensity(int density) {
        assertWriteEnabled();
        mNDensity = static_cast<Adesk::Int16>(density);
    }
    int drawStyle() const {
        assertReadEnabled();
        return mDrawStyle;
    }
    void setDrawStyle(int style) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(style);
    }
    int drawPersistant() const {
        assertReadEnabled();
        return mDrawPersistant;
    }
    void setDrawPersistant(int value) {
        assertWriteEnabled();
        mDrawPersistant = static_cast<Adesk::Int16>(value);
    }
    int isOval2Rd() const { return ov_Cust_flagIsSet(mDrawStyle, kOval2Rd); }
    int showCenterlineOnHide() const {
        return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
    }
    int isStretchable() const { return ov_Cust_flagIsSet(mDrawStyle, kStretchable); }
    /* 0 clears, 1 sets the bit, other values change nothing; the drawStyle as it was. */
    int setShowCenterlineOnHide(int on) {
        return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, on);
    }

    /* The derived geometry (no access assertion). */
    AcGePoint3d getStartPoint() const { return mAxis.startPoint(); }
    AcGePoint3d getEndPoint() const { return mAxis.endPoint(); }
    /* The unit axis direction; the zero vector for an axis of no length. */
    AcGeVector3d getNormal() const { return mAxis.direction(); }
    /* The corners; with a zero reference vector b2 = b1 and b4 = b3 (no mirror plane). */
    void getBasePoints(AcGePoint3d& b1, AcGePoint3d& b2, AcGePoint3d& b3, AcGePoint3d& b4) const;
    /* The round end: centre e, normal a, reference direction r, the radius. */
    AcGeCircArc3d getCircle() const;
    void getQuadPoints(AcGePoint3d& q1, AcGePoint3d& q2, AcGePoint3d& q3, AcGePoint3d& q4) const;
    /* b1, q4, b2, q3, b3, q2, b4, q1, b1: consecutive points are the edges of the sides. */
    void getVertexList(AcGePoint3dArray& points) const;
    /* When width and height are both positive, the base vector becomes
     * W/2 r + H/2 unit(-a x r); otherwise nothing changes. */
    void updateBaseVec();
    /* Sets the axis and the radius (the two middle values are not used); no assertion. */
    void set(const AcGePoint3d& start, const AcGePoint3d& end, double, double, double radius);

    /* Drawing. worldDraw draws the cached solid during an architectural section command
     * (true); otherwise nothing, true only when the regeneration was aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* By the viewport's draw-mode word, regeneration type and shade mode: outline, centre
     * line, or shell with visible, invisible or silhouette edges. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The shell with visible edges as proxy graphics, when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Filing: the layout of the object's version. The readers refuse an unknown version
     * (DWG eDwgCorrupt, DXF eBadDxfSequence) and non-finite values; each answers the
     * filer's status. A version-1 DWG record rebuilds the base vector; a DXF record keeps
     * the base vector it carries. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    /* The box of a circle of radius max(W, H) about s and the round end, both normal to the
     * axis; the status of setting the first. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* A new host line along the axis with the entity's properties, for any path (caller
     * owns it; null when it cannot be allocated). */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* Editing. Grips: s, e, b1, b3, b2, b4, q1..q4, the axis midpoint. Snaps by mode and
     * selection marker. Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One grip moves its point (the end grips unless they would meet the other end; the b1
     * and b3 grips change the base vector; b2 and b4 nothing; a quadrant grip sets the
     * radius; the midpoint moves the whole); two grips move the whole; more do nothing. In
     * version 1 a changed base vector also sets width and height from the corners. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Stretchable: as the module's shared stretch move; otherwise the whole moves. */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* Axis, base and reference vectors transformed; the radius scaled by the transform's
     * scale along the round end's reference direction; extended data transformed. In
     * version 1 width and height follow from the transformed corners (from the base vector,
     * exact under a move however far). eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* New host entities (caller owns them) by the module's draw-mode word: the axis line for
     * the centre-line bit; for the wireframe bit the 8 side edges, the 4 square edges and the
     * round end. eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* The entity part and nine lines: version, ends, width, height, radius, reference
     * vector, drawStyle, drawPersistant. */
    void list() const override;
    /* Appends s and e. eOk. */
    virtual Acad::ErrorStatus getStretchPointsAt(AcGePoint3dArray& points) const;

    /* Conversions. */
    /* A polyface mesh of the transition in model space (16 segments round): 1, or 0 when it
     * could not be made. */
    int copyAsMesh();
    /* The outline projected onto the current view plane, appended to model space (a curve
     * whose projection fails is left out); the centre line too for the draw-mode centre-line
     * bit. Answers 1. */
    int copyAs2DView();
    /* A new solid of the transition (caller owns it), or null when it cannot be made (an
     * axis of no length, no size, no reference vector to place it by). */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const { return asAcDb3dSolid(); }
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const { return asAcDb3dSolid(); }
    /* Appends the solid (when there is one) to entities. */
    void asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const;
    /* A polyface mesh in model space with the round end in segments (raised to a multiple of
     * 4, at least 4): 1 with its id appended to ids, or 0 with nothing appended when the
     * mesh could not be made. */
    int asAcDbPolyFaceMesh(int segments, AcArray<AcDbObjectId>& ids);
    int asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int segments,
                           AcArray<AcDbObjectId>& ids) {
        return asAcDbPolyFaceMesh(segments, ids);
    }
    int asAcDbPolyFaceMesh(AcGeVector3d, int, int segments, AcArray<AcDbObjectId>& ids) {
        return asAcDbPolyFaceMesh(segments, ids);
    }
    /* With the draw-mode centre-line bit and showCenterlineOnHide: appends a new centre line
     * (caller owns it) moved towards the viewer in front of the body. */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDir, AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDir,
                                  AcArray<void*>& entities) const {
        getAcDbCenterlineForHide(viewDir, entities);
    }

    /* The host entities cached for the section drawing. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

protected:
    /* The shell with every edge of the visibility: square form with marker 2, or the oval
     * form. */
    void viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility visibility);
    void worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility);
    /* The square-form shell for a viewport (segments by the view's deviation) or a world
     * drawing (nDensity); in a hide regeneration with silhouette edges, the ring and side
     * edges visible and the sides drawn on a viewport. Other objects are not drawn. */
    void drawShell(AcRxObject* draw);
    /* Round end, then the square end and sides, or the oval's sides, half circles and
     * outer lines. */
    void viewportDrawNonSilhItems(AcGiViewportDraw* mode);
    void worldDrawNonSilhItems(AcGiWorldDraw* mode);
    /* The square-form outline with markers 3, 4 and 5, whatever the form. */
    void viewportDrawWireFrame(AcGiViewportDraw* mode);
    /* The 9-point side polyline. */
    void viewportDrawSides(AcGiViewportDraw* mode);
    void viewportDrawCenterLine(AcGiViewportDraw* mode);
    void worldDrawCenterLine(AcGiWorldDraw* mode);
    /* The centre line moved towards the viewer in front of the body; unshifted when the view
     * runs along the axis. */
    void viewportDrawCenterLineOnHide(AcGiViewportDraw* mode);
    /* Draws the cached solid; true. */
    bool worldDrawADT(AcGiWorldDraw* mode);
    /* Refills the cache with a new solid of the transition. */
    void getDrawables();
    AcGePoint3d getCenterPoint() const { return mAxis.midPoint(); }

private:
    /* Segments of the round end as drawn: at least 4, raised to a multiple of 4. */
    static int segmentCount(int requested);
    /* The shell's vertices and faces (count and three indices per face) for the segments. */
    void shellGeometry(int segments, bool oval, AcGePoint3dArray& vertices,
                       AcArray<Adesk::Int32>& faces) const;
    /* The shell with every edge of the visibility. */
    void drawShellFaces(AcGiGeometry& geometry, int segments, bool oval,
                        AcGiVisibility visibility) const;
    void drawNonSilhItems(AcGiGeometry& geometry, AcGiSubEntityTraits& traits, bool oval) const;
    /* How far to move the hidden-line centre line towards the viewer. */
    AcGeVector3d hideLineOffset(const AcGeVector3d& view) const;
    /* The base vector mirrored in the plane normal to the reference vector (b2 and b4 from
     * the start point are it and its negative); the base vector itself for a zero reference
     * vector. */
    AcGeVector3d mirroredBaseVec() const;
    /* The distances b1 to b2 and b1 to b4, from the base vector and its mirror image (exact
     * however far the corners lie from the origin). */
    double cornerWidth() const;
    double cornerHeight() const;
    /* In version 1, width and height from the corners of the current base vector. */
    void takeSizeFromCorners();
    void moveGrip(int index, const AcGeVector3d& offset);
    /* The fields of a version-0 record after its version byte, with their DXF groups, in the
     * order the DWG filer and the DXF writer keep; the axis goes as its ends start and end. */
    std::array<OvCustField, 8> version0Fields(AcGePoint3d& start, AcGePoint3d& end) const;
    /* The fields of a version-1 record after its version byte and axis, in DWG order and in
     * DXF order. */
    std::array<OvCustField, 6> version1DwgFields() const;
    std::array<OvCustField, 7> version1DxfFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGeLineSeg3d mAxis = AcGeLineSeg3d(AcGePoint3d::kOrigin, AcGePoint3d(0.0, 1.0, 0.0));
    AcGeVector3d mBaseVec;
    double mHeight = 0.0;
    double mWidth = 0.0;
    double mRadius = 0.0;
    AcGeVector3d mRefVec;
    Adesk::Int16 mNDensity = 4;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    OvCustDrawables<AcDbEntity, OvCustAssignedDrawables::kKept> mDrawables;
};

/* A new version-1 transition from start to end (three doubles each) with the reference
 * vector; null when the allocation fails or a pointer is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Sq2Rd* ov_Sq2Rd_new(const double* start, const double* end,
                                                double width, double height, double radius,
                                                const double* refVec, short nDensity,
                                                short drawStyle, short drawPersistant);
