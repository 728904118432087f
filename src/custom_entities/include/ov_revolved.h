/* ov_revolved.h - Ov_Revolved: a solid of revolution. A profile of curves (3D polylines,
 * circular arcs, elliptical arcs and line segments in world coordinates, owned by the entity)
 * is turned about the line through the axis segment by the sweep angle (right-hand rule about
 * axis end minus axis start). Each curve has a mesh density (its segment count when meshed,
 * 0 chosen from the view); meshDensity is the number of angle steps of a mesh. Drawn as
 * shells or meshes per curve, converted into host solids, meshes and flat views. */
#pragma once

#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "db_3dsolid.h"
#include "db_polygonmesh.h"
#include "gi_draw.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Revolved : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Revolved)

    enum DrawBits { kStartRim = 0x1, kEndRim = 0x2 };

    /* No curves, the default axis segment, sweep 0, meshDensity 0, the module's default draw
     * style, version '1'. */
    Ov_Revolved();
    /* Takes ownership of the curves (the entity deletes them); copies the densities. */
    Ov_Revolved(const AcArray<AcGeCurve3d*>& curves, const AcArray<int>& meshDensities,
                const AcGeLineSeg3d& axis, double sweep, short meshDensity, short drawStyle,
                short drawPersistant);
    /* Copies own copies of the other's curves. */
    Ov_Revolved(const Ov_Revolved& other);
    Ov_Revolved& operator=(const Ov_Revolved& other);
    /* Deletes the curves. */
    ~Ov_Revolved() override;

    int version() const {
        assertReadEnabled();
        return static_cast<unsigned char>(mVersion);
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<char>(version);
    }
    /* A copy of the array; the curves stay the entity's. */
    AcArray<AcGeCurve3d*> curveArray() const {
        assertReadEnabled();
        return mCurves;
    }
    /* The entity takes ownership of the curves given; curves it held that are not among them
     * are deleted. */
    void setCurveArray(const AcArray<AcGeCurve3d*>& curves);
    AcArray<int> meshDensityArray() const {
        assertReadEnabled();
        return mDensities;
    }
    void setMeshDensityArray(const AcArray<int>& densities) {
        assertWriteEnabled();
        mDensities = densities;
    }
    AcGePoint3d axisStartPoint() const {
        assertReadEnabled();
        return mAxis.startPoint();
    }
    AcGePoint3d axisEndPoint() const {
        assertReadEnabled();
        return mAxis.endPoint();
    }
    void setAxisStartPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mAxis.set(point, mAxis.endPoint());
    }
    void setAxisEndPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mAxis.set(mAxis.startPoint(), point);
    }
    double sweep() const {
        assertReadEnabled();
        return mSweep;
    }
    void setSweep(double sweep) {
        assertWriteEnabled();
        mSweep = sweep;
    }
    int meshDensity() const {
        assertReadEnabled();
        return mMeshDensity;
    }
    void setMeshDensity(int density) {
        assertWriteEnabled();
        mMeshDensity = static_cast<Adesk::Int16>(density);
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
    int startRimIsOn() const { return ov_Cust_flagIsSet(mDrawStyle, kStartRim); }
    int endRimIsOn() const { return ov_Cust_flagIsSet(mDrawStyle, kEndRim); }
    int rimsAreOn() const { return startRimIsOn() && endRimIsOn() ? 1 : 0; }
    /* The rim setters answer the draw style as it was. */
    int setStartRimOn() { return ov_Cust_setFlag(this, mDrawStyle, kStartRim, true); }
    int setStartRimOff() { return ov_Cust_setFlag(this, mDrawStyle, kStartRim, false); }
    int setStartRim(int value) { return ov_Cust_setFlagInt(this, mDrawStyle, kStartRim, value); }
    int setEndRimOn() { return ov_Cust_setFlag(this, mDrawStyle, kEndRim, true); }
    int setEndRimOff() { return ov_Cust_setFlag(this, mDrawStyle, kEndRim, false); }
    int setEndRim(int value) { return ov_Cust_setFlagInt(this, mDrawStyle, kEndRim, value); }
    int setRimsOn() { return ov_Cust_setFlag(this, mDrawStyle, kStartRim | kEndRim, true); }
    int setRimsOff() { return ov_Cust_setFlag(this, mDrawStyle, kStartRim | kEndRim, false); }
    int setRims(int value) {
        return ov_Cust_setFlagInt(this, mDrawStyle, kStartRim | kEndRim, value);
    }
    /* The memory-only regeneration type of the last world drawing (3 until then). */
    int lastRegenType() const { return mLastRegenType; }

    /* Filing: version, curve count, densities, curves (type code and body), axis, sweep,
     * meshDensity and the display words. A legacy record (version 0: one point list) is read
     * into one polyline of density 2 and version '1'. Readers refuse counts larger than the
     * data, curve type codes of no kind and non-finite values (eDwgCorrupt, eInvalidCount or
     * eBadDxfSequence) and hold no curve then. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, version, axis points, sweep and the display words. */
    void list() const override;

    /* Stores the regeneration type; draws the world shell (answering true) in the alternate
     * host and for proxy graphics; otherwise false, so that the viewport drawing follows. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* By the viewport's draw-mode word, regeneration type and shade mode: shells, meshes, the
     * axis as centre line. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The world meshes as proxy graphics when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Every curve's defining points (polyline vertices; centre, start and end of arcs and
     * ellipses; segment ends), for every snap mode; eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Grips do not edit the solid: nothing changes; eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Curves, axis and extended data transformed; sweep and densities kept. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The box of the revolved surface as its meshes are drawn (the rings of every curve);
     * eInvalidExtents, the extents unchanged, when no curve gives a mesh. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* By the module's draw-mode word: the axis as a host line (centre-line bit), the curves
     * as host entities (wireframe bit), or, in mesh mode, one polygon mesh per curve added
     * straight to model space (nothing appended). eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* A new host line along the axis with the entity's properties, whatever the path. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* One polygon mesh per curve added to model space: 1 when the last was added (1 also
     * without curves), else 0. */
    int copyAsMesh();

    /* The union of every chain of touching curves made into a region (an open chain closed
     * by lines to and along the axis) and revolved; a new solid the caller owns. Null when a
     * chain cannot be made into a region or revolved. The int forms answer the same. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;
    /* Appends the solid when there is one; the hidden-line centre line adds nothing. */
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    /* A revolved entity has no polyface form: nothing is made, no id added. */
    void asAcDbPolyFaceMesh(int count, AcArray<AcDbObjectId>& ids);
    void asAcDbPolyFaceMesh(AcGeVector3d viewDirection, const AcDbObjectId& id, int flags,
                            int count, AcArray<AcDbObjectId>& ids);
    void asAcDbPolyFaceMesh(AcGeVector3d viewDirection, int flags, int count,
                            AcArray<AcDbObjectId>& ids);
    /* Appends new host entities (the caller owns them) in the plane: the silhouette lines
     * and the projected paths of the profile points, and for a partial sweep the profile at
     * both ends of the sweep. eOk. */
    Acad::ErrorStatus copyAs2DView(AcArray<void*>& entities, const AcGePlane& plane) const;
    /* The flat view for the current view direction added to model space, with the axis as a
     * centre line in centre-line mode. Answers 1. */
    int copyAs2DView();

    /* Sampling of the profile, start to end of each curve. */
    /* Appends the samples of the curve: a polyline's vertices; count equal parameter steps
     * of another curve, 0 choosing it (arcs and ellipses from the view's facet deviation,
     * scaled by their angle, at least 2 and even; segments 1). Answers 1. */
    static int getSweepList(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                            AcGePoint3dArray& points, int count);
    /* Replaces vertices by the rings of the sweep list turned by 0, sweep / rings, ..., sweep
     * about the axis (rings + 1 rings; one ring, the list itself, for 0 rings). Answers 0. */
    int getVertexList(const AcGePoint3dArray& sweepList, AcGePoint3dArray& vertices,
                      int rings) const;
    /* Moves every point on the axis line 1e-5 off it, towards the next point (the last one
     * away from the point before it). */
    void adjustForPointsOnAxis(AcGePoint3dArray& points) const;
    /* The sweep list of curve i without a drawing context (empty for an index out of
     * range). */
    AcGePoint3dArray getSweepPoints(int index) const;
    /* The first and last sweep point of every curve, in curve order; the second form also
     * replaces all by every curve's sweep list, one after another. */
    AcGePoint3dArray getEndSweepPts() const;
    AcGePoint3dArray getEndSweepPts(AcGePoint3dArray& all) const;
    /* Every curve's sweep list, one after another. */
    AcGePoint3dArray getAllSweepPts() const;

protected:
    void viewportDrawCenterLine(AcGiViewportDraw* mode);
    void viewportDrawMesh(AcGiViewportDraw* mode);
    void viewportDrawShell(AcGiViewportDraw* mode);
    void worldDrawMesh(AcGiWorldDraw* mode, int visibility);
    void worldDrawShell(AcGiWorldDraw* mode, int visibility);
    void worldDrawRims(AcGiWorldDraw* mode, int visibility);

private:
    /* The mesh of curve i: its rings and the count of sweep points; false when the curve
     * has no points or the mesh would be too large to build. */
    bool meshRings(const AcGiCommonDraw* draw, int index, AcGePoint3dArray& vertices,
                   int& columns) const;
    int meshRingCount() const;
    int densityAt(int index) const;
    bool isFullTurn() const;
    /* A new polygon mesh of curve i (rings and sizes set) with its vertices; null when it
     * cannot be built. */
    AcDbPolygonMesh* newCurveMesh(int index, AcGePoint3dArray& vertices) const;

    char mVersion = '1';
    AcArray<AcGeCurve3d*> mCurves;
    AcArray<int> mDensities;
    AcGeLineSeg3d mAxis;
    double mSweep = 0.0;
    Adesk::Int16 mMeshDensity = 0;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    int mLastRegenType = 3;
};

/* A new revolved solid of the curves (it owns them), densities and axis (two points as three
 * doubles each), draw style and second display word 0; null when the allocation fails. The
 * caller owns it. */
extern "C" OV_CUSTDB_API Ov_Revolved* ov_Revolved_new(AcArray<AcGeCurve3d*> curves,
                                                      AcArray<int> meshDensities, double startX,
                                                      double startY, double startZ, double endX,
                                                      double endY, double endZ, double sweep,
                                                      short meshDensity);
