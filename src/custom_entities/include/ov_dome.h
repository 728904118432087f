/* ov_dome.h - Ov_Dome: a vessel head, the surface of revolution that closes a round vessel
 * shell. It stands on the centre of its base circle, bulges along its normal and has one of
 * four shapes: hemispherical (0), elliptical (1), semi-elliptical (2, a crown and a knuckle
 * arc) or flat (3). It draws as a centre line, meridian profiles, a mesh or a shell, and
 * converts into host meshes, solids and view curves.
 *
 * Profiles lie in a profile plane whose y axis is the head's axis and whose x is the signed
 * distance from it; swept about the axis in mDensity steps they give the vertex list: rows of
 * nDensity + 1 points from the rim to the apex, the last row a copy of the first.
 *
 * Drawing selection markers: 1 centre line, 2 mesh and shell, 3 rim circle and profiles. */
#pragma once

#include "db_3dsolid.h"
#include "db_curve.h"
#include "gi_draw.h"
#include <array>

#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Dome : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Dome)

    enum DomeType { kHemispherical = 0, kElliptical = 1, kSemiElliptical = 2, kFlat = 3 };
    enum DrawBits { kOrthoIsolines = 0x1 };

    /* Version 0, centre at the origin, zero normal, radius and height 0, hemispherical,
     * densities 16 and 8, the module's default drawStyle. */
    Ov_Dome();
    /* Every argument stored unchanged; version 0. */
    Ov_Dome(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double height,
            Adesk::Int16 domeType, Adesk::Int16 mDensity, Adesk::Int16 nDensity,
            Adesk::Int16 drawStyle, Adesk::Int16 drawPersistant);
    Ov_Dome(const Ov_Dome& other) = default;
    Ov_Dome& operator=(const Ov_Dome& other) = default;
    ~Ov_Dome() override = default;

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
    /* The normal as stored (transformBy alone normalises it). */
    AcGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    void setNormal(const AcGeVector3d& normal) {
        assertWriteEnabled();
        mNormal = normal;
    }
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    double height() const {
        assertReadEnabled();
        return mHeight;
    }
    void setHeight(double height) {
        assertWriteEnabled();
        mHeight = height;
    }
    int domeType() const {
        assertReadEnabled();
        return mDomeType;
    }
    void setType(int type) {
        assertWriteEnabled();
        mDomeType = static_cast<Adesk::Int16>(type);
    }
    int mDensity() const {
        assertReadEnabled();
        return mMDensity;
    }
    void setMDensity(int density) {
        assertWriteEnabled();
        mMDensity = static_cast<Adesk::Int16>(density);
    }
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
    void setDrawPersistant(int word) {
        assertWriteEnabled();
        mDrawPersistant = static_cast<Adesk::Int16>(word);
    }
    /* 1 while drawStyle bit 0x1 is clear, 0 while it is set. */
    int showOrthoIsolines() const { return ov_Cust_flagIsSet(mDrawStyle, kOrthoIsolines) ^ 1; }
    /* 0 clears bit 0x1, 1 sets it, other values leave the word; the old word. */
    int setOrthoIsolines(int flag) {
        return ov_Cust_setFlagInt(this, mDrawStyle, kOrthoIsolines, flag);
    }

    /* The centre point moved along the unit normal by the height; for a semi-elliptical head
     * whose height is 0.0, by the height of its profile (the member is never written). */
    AcGePoint3d getDomeApexPt() const;
    /* The apex point from the centre point: the unit normal times the height getDomeApexPt
     * takes. */
    AcGeVector3d apexVector() const;

    /* The two arcs of the semi-elliptical profile for the head's radius, in the profile
     * plane: the crown about crownCenter with crownRadius from 90 to 120 degrees, the knuckle
     * about knuckleCenter with radius lineEnd.x - lineStart.x from 120 to 180 degrees.
     * Nothing of the head changes. Answers 0. */
    int getSemiEllipDomeArcParams(AcGePoint3d& crownCenter, AcGePoint3d& knuckleCenter,
                                  AcGePoint3d& lineStart, AcGePoint3d& lineEnd,
                                  double& crownRadius) const;

    /* Draws in the viewport drawing; answers whether the regeneration was aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate, by the viewport's draw mode, regeneration type and shade
     * mode: the mesh, the centre line, the rim circle and the profiles, or the shell. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The mesh with visible edges when the working drawing saves proxy graphics. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* The entity part, then version, centre, normal, radius, height, dome type, the two
     * densities and the two display words; the reader answers the filer's status. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    /* DXF groups 280, 10, 11, 140, 141, 170 to 174 after the subclass marker "Ov_Dome". */
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    void list() const override;

    /* Centre transformed; radius and height the lengths of the transformed vectors from it to
     * the rim reference point and the apex (exact under a move however far); the normal transformed
     * and made a unit vector; extended data transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* By mode and selection marker: the quadrant points (end snap on marker 3, quadrant),
     * centre and apex (end, node), the centre (centre), the axis midpoint (mid on marker 1),
     * the axis point nearest to the last or the picked point (perpendicular, nearest on
     * marker 1); nothing for marker 0. eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* Centre, apex and the four quadrant points of the base circle. eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Whatever the indices, moves the whole head by the offset. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Centre and apex. eOk. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* The box of the vertex list; eInvalidExtents (extents unchanged) when it is empty. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Whatever the path, a new host line (the caller owns it) from the centre to the apex
     * with the head's properties; null when it cannot be allocated. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* Adds a polygon mesh of the head to model space: 1 when done, 0 when model space cannot
     * be reached or the head has no vertex list. */
    int copyAsMesh() const;
    /* Adds a polyface mesh of triangles to model space, swept in n steps (n + 1 for odd n,
     * mDensity for 0), and appends its id to ids; nothing for a head without a vertex list
     * or when the mesh cannot be added. The view-direction forms pass their last integer. */
    void asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, const AcDbObjectId& id, int first,
                            int n, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, int first, int n,
                            AcArray<AcDbObjectId>& ids) const;
    /* A new solid (in no database; the caller owns it): the profile region revolved about
     * the axis, or a disc 0.00001 thick for the flat head; empty for another dome type or
     * when the region cannot be made; null when it cannot be allocated. The integer forms
     * ignore their arguments; the view-direction form appends the solid to entities. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* Adds to model space the base circle and the four meridians projected onto the current
     * view plane and, when the module draws centre lines, the projected centre line.
     * Answers 1. */
    int copyAs2DView() const;
    /* The head has no hidden-line centre line: both forms do nothing. */
    void getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>&) const {}
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const {
        getAcDbCenterlineForHide(viewDirection, entities);
    }

protected:
    /* Appends the vertex list to points (passed empty), swept in mOverride steps (mDensity
     * for 0). Empty for a dome type outside 0 to 3, fewer than 1 step (0 for the flat head),
     * an nDensity below 1 (2 for the semi-elliptical head), a profile the host refuses or
     * samples only in part, or a list of more than a million points. Answers 1 for a flat
     * head, else 0. */
    int getVertexList(AcGePoint3dArray& points, int mOverride) const;
    /* Appends nDensity + 1 samples of the curve, evenly spaced in its parameter, skipping
     * those the curve refuses; nothing for a semi-elliptical head or nDensity below 1.
     * Answers 0. */
    int getCurveArray(const AcDbCurve* curve, AcGePoint3dArray& points) const;
    /* Appends the flat head's two rings: count points of the rim at equal steps from the
     * base circle's parameter 0 and the first again, then count + 1 centre points. Answers
     * 1. */
    int getFlatDomeVertexList(AcGePoint3dArray& points, int count) const;
    /* Appends the nDensity + 1 points of the semi-elliptical profile, apex first: crown
     * samples, then knuckle samples, the join twice. Answers 0. */
    int getSemiEllipDomeVertexList(AcGePoint3dArray& points) const;

    /* The four meridian profiles (the one-argument form), or with four false two of them half
     * a turn apart; no selection marker of their own. */
    void drawNonSilhItems(AcGiCommonDraw* mode) const;
    void drawNonSilhItems(AcGiCommonDraw* mode, bool four) const;
    /* Selection marker 3, the rim circle and the four profiles, through the world geometry;
     * the viewport form sets the marker again before every primitive. */
    void worldDrawNonSilhItems(AcGiWorldDraw* mode) const;
    void viewportDrawWireFrame(AcGiViewportDraw* mode) const;
    /* The four profiles; a head seen exactly from the side with drawStyle bit 0x1 set draws
     * its outline in the plane through the centre normal to the view instead. */
    void viewportDrawNonSilhItems(AcGiViewportDraw* mode) const;
    /* The centre line from the centre to the apex: dimmed in highlight mode by the viewport
     * form, undimmed by the world and common forms. */
    void drawCenterLine(AcGiViewportDraw* mode) const;
    void viewportDrawCenterLine(AcGiViewportDraw* mode) const { drawCenterLine(mode); }
    void worldDrawCenterLine(AcGiWorldDraw* mode) const;
    void drawCenterLine(AcGiCommonDraw* mode) const;
    /* The mesh of the vertex list (swept in the view's facet count while the module draws
     * wireframes, else in mDensity steps), every edge of the visibility, selection marker 2. */
    void viewportDrawMesh(AcGiViewportDraw* mode, AcGiVisibility visibility) const;
    void worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) const;
    /* The shell of triangles swept in the view's facet count made even, one triangle where
     * a strip meets the apex, every edge of the visibility, selection marker 2. */
    void drawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const;
    void worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility) const;
    /* Two triangles for every quad, swept in the view's circle count, silhouette edges,
     * drawn while the drawing's DISPSILH is on (put back afterwards). */
    void viewportDrawShell(AcGiViewportDraw* mode) const;
    /* Draws nothing. */
    void worldDrawPlan(AcGiWorldDraw*) const {}

private:
    std::array<OvCustField, 10> filedFields() const;
    /* The rim circle with selection marker 3. */
    void drawRimCircle(AcGiGeometry& geometry, AcGiSubEntityTraits& traits) const;
    /* The profiles; the marker, when not 0, is set before every primitive. */
    void drawProfiles(AcGiGeometry& geometry, AcGiSubEntityTraits& traits, bool four,
                      Adesk::GsMarker marker) const;
    void drawMesh(AcGiGeometry& geometry, AcGiSubEntityTraits& traits, const AcGiCommonDraw* mode,
                  AcGiVisibility visibility) const;
    void drawShellInto(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                       const AcGiCommonDraw* mode, AcGiVisibility visibility) const;
    /* Appends the faces over the vertex list of steps swept profiles: two triangles in every
     * segment of every strip between neighbouring profiles; the flat head's fan from rim to
     * centre. */
    void getStripFaces(int steps, AcArray<Adesk::Int32>& faces) const;
    /* The profile of a curved head in the profile plane, rim first; empty when it cannot be
     * built whole. */
    void getProfile(AcGePoint3dArray& profile) const;
    /* The profile points of the elliptical head from the apex down to the rim, in the
     * profile plane. */
    void getEllipticalProfileFromApex(AcGePoint3dArray& points) const;
    /* The quadrant points of the base circle. */
    void getQuadrantPoints(AcGePoint3d (&points)[4]) const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mCenterPoint;
    AcGeVector3d mNormal;
    double mRadius = 0.0;
    double mHeight = 0.0;
    Adesk::Int16 mDomeType = kHemispherical;
    Adesk::Int16 mMDensity = 16;
    Adesk::Int16 mNDensity = 8;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
};

/* A new head from the full constructor's arguments, centre and normal as three doubles. Null
 * when the allocation fails or a pointer is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Dome* ov_Dome_new(const double centre[3], const double normal[3],
                                              double radius, double height, short domeType,
                                              short mDensity, short nDensity, short drawStyle,
                                              short drawPersistant);
