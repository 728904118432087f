/* ov_extruded.h - Ov_Extruded: a solid swept from a profile (one or more outlines of profile
 * curves) along a path (profile curves laid end to end), optionally tapered linearly from the
 * start of the path to its end. The entity owns its curves; each curve has a sampling density
 * (0: chosen by the sampler). Drawn from point rings swept along the sampled path; converts
 * into host meshes and solids. */
#pragma once

#include "AcGeCurve3d.h"
#include "ov_cust_entity.h"
#include "ov_profilecurves.h"

class AcDb3dSolid;
class AcDb2dPolyline;
class AcDbCurve;
class AcDbRegion;

class OV_CUSTDB_API Ov_Extruded : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Extruded)

    enum DrawBits { kStartRim = 0x1, kEndRim = 0x2, kSplined = 0x4 };
    /* The layout versions: 0 the legacy point lists, '1' new objects, '2' read and converted. */
    enum Versions { kLegacyVersion = 0, kNewVersion = '1', kConvertedVersion = '2' };

    /* Version '1', no curves, taper 0.0, the module's default draw style. */
    Ov_Extruded();
    /* Version '1'; the entity takes ownership of the curves of both arrays. */
    Ov_Extruded(const AcArray<AcGeCurve3d*>& curves, const AcArray<int>& meshDensities,
                const AcArray<AcGeCurve3d*>& pathCurves, const AcArray<int>& pathDensities,
                double taper, short drawStyle);
    /* Copies own copies of the curves. */
    Ov_Extruded(const Ov_Extruded& other);
    Ov_Extruded& operator=(const Ov_Extruded& other);
    /* Deletes the curves. */
    ~Ov_Extruded() override;

    int version() const {
        assertReadEnabled();
        return static_cast<unsigned char>(mVersion);
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<char>(version);
    }
    /* The arrays' getters answer copies whose curves stay the entity's. The curve setters
     * hand the curves of the array to the entity, which deletes the curves it held and that
     * the new array does not hold. */
    AcArray<AcGeCurve3d*> curveArray() const {
        assertReadEnabled();
        return mCurves;
    }
    void setCurveArray(const AcArray<AcGeCurve3d*>& curves);
    AcArray<int> meshDensityArray() const {
        assertReadEnabled();
        return mMeshDensities;
    }
    void setMeshDensityArray(const AcArray<int>& densities) {
        assertWriteEnabled();
        mMeshDensities = densities;
    }
    AcArray<AcGeCurve3d*> curvePathArray() const {
        assertReadEnabled();
        return mPathCurves;
    }
    void setCurvePathArray(const AcArray<AcGeCurve3d*>& curves);
    AcArray<int> pathDensityArray() const {
        assertReadEnabled();
        return mPathDensities;
    }
    void setPathDensityArray(const AcArray<int>& densities) {
        assertWriteEnabled();
        mPathDensities = densities;
    }
    double taper() const {
        assertReadEnabled();
        return mTaper;
    }
    void setTaper(double taper) {
        assertWriteEnabled();
        mTaper = taper;
    }
    int drawStyle() const {
        assertReadEnabled();
        return mDrawStyle;
    }
    void setDrawStyle(int style) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(style);
    }
    int startRimIsOn() const { return ov_Cust_flagIsSet(mDrawStyle, kStartRim); }
    int endRimIsOn() const { return ov_Cust_flagIsSet(mDrawStyle, kEndRim); }
    int rimsAreOn() const { return startRimIsOn() && endRimIsOn() ? 1 : 0; }
    int isSplined() const { return ov_Cust_flagIsSet(mDrawStyle, kSplined); }
    int setStartRimOn() { return ov_Cust_setFlag(this, mDrawStyle, kStartRim, true); }
    int setStartRimOff() { return ov_Cust_setFlag(this, mDrawStyle, kStartRim, false); }
    int setEndRimOn() { return ov_Cust_setFlag(this, mDrawStyle, kEndRim, true); }
    int setEndRimOff() { return ov_Cust_setFlag(this, mDrawStyle, kEndRim, false); }
    int setRimsOn() {
        assertWriteEnabled();
        const int old = mDrawStyle;
        setStartRimOn();
        setEndRimOn();
        return old;
    }
    int setRimsOff() {
        assertWriteEnabled();
        const int old = mDrawStyle;
        setStartRimOff();
        setEndRimOff();
        return old;
    }
    int setStartRim(int value) {
        return ov_Cust_setFlagChoice(this, mDrawStyle, value, &Ov_Extruded::setStartRimOff,
                                     &Ov_Extruded::setStartRimOn);
    }
    int setEndRim(int value) {
        return ov_Cust_setFlagChoice(this, mDrawStyle, value, &Ov_Extruded::setEndRimOff,
                                     &Ov_Extruded::setEndRimOn);
    }
    int setRims(int value) {
        return ov_Cust_setFlagChoice(this, mDrawStyle, value, &Ov_Extruded::setRimsOff,
                                     &Ov_Extruded::setRimsOn);
    }

    /* Filing. Readers replace the curves only when the whole record reads: a count that is
     * negative or larger than the data, a curve of an unknown type code or a cut record
     * refuses the record with an error status and leaves the object as it was. Writers file
     * only curves of the four kinds, with their densities. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* Version (its character code), a line per profile and path curve, taper, draw style. */
    void list() const override;

    /* Drawing: nothing in the world drawing (the shell in the alternate host); the viewport
     * drawing by regeneration type and shade mode, and the centre line when the draw mode
     * has it; a mesh for proxy graphics when the working drawing saves them. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* The box of the swept surface as its shells are drawn (the rings of every profile curve
     * swept into 2 or more); eInvalidExtents, the extents unchanged, when none sweeps. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    /* Editing. */
    /* Every curve and the extended data transformed; eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The profile curves, then the path curves, as new host curves; eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    /* The path's grips: per curve its control points (polyline), start, centre, end and
     * middle (arc), start, centre and end (ellipse), start and end (segment). eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& grips, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Moves the path curves' points at the grips by offset; when the path's first segment
     * turns, the profile turns with it about the path's start. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* End: the first and last path points; node: every path point; nothing for a marker of
     * 0 or other modes. eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* The path as a new curve lying where it lies (pathAsCurve) with the entity's
     * properties, whatever the path names; the caller owns it. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* Conversions. */
    /* A polygon mesh in model space per profile curve that sweeps into 2 or more rings;
     * answers whether the last one made was appended (1 when none was made). */
    int copyAsMesh();
    /* A polyface mesh in model space per profile curve that sweeps into 2 or more rings
     * (arcs and ellipses cut into density steps), its id appended to ids. */
    void asAcDbPolyFaceMesh(int density, AcArray<AcDbObjectId>& ids);
    void asAcDbPolyFaceMesh(const AcGeVector3d& view, const AcDbObjectId& id, int unused,
                            int density, AcArray<AcDbObjectId>& ids);
    void asAcDbPolyFaceMesh(const AcGeVector3d& view, int unused, int density,
                            AcArray<AcDbObjectId>& ids);
    /* A new solid (in no database; the caller owns it): the profile curves are gathered
     * into an outline while each touches the one before; the region of the last outline
     * that closes, extruded along the path (the solids of earlier outlines are released).
     * Null for a tapered object (taper other than 1.0), when no outline closes or when the
     * host refuses the sweep. */
    AcDb3dSolid* asAcDb3dSolid();
    AcDb3dSolid* asAcDb3dSolid(int);
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&);
    /* Appends the solid when there is one, then the centre-line entities. */
    void asAcDb3dSolid(const AcGeVector3d& view, AcArray<void*>& entities);
    /* The region swept along the path as it lies (pathAsCurve, added to model space for the
     * time of the sweep); the region is not changed and stays the caller's. A new solid or
     * null. */
    AcDb3dSolid* createExtrudeFromRegion(AcDbRegion* region);
    /* With the centre-line draw bit: the path curves as new host entities in the centre-line
     * linetype and colour, appended (the caller owns them). The vector is not used. */
    void getAcDbCenterlineForHide(const AcGeVector3d& view, AcArray<void*>& entities);
    void getAcDbCenterlineForHide(int, const AcGeVector3d& view, AcArray<void*>& entities);
    /* The path curves in their stored order and direction as a new simple 2D polyline in no
     * database (the caller owns it), in the plane the path lies in (normal +z for a plane
     * parallel to the world XY plane): straight segments (ellipses too), arcs as bulges. A
     * path that lies in no one plane is flattened onto the world XY plane. */
    AcDb2dPolyline* pathArrayAsPoly2d() const;

protected:
    /* The path sampled from its start to its end, the joints taken once; each curve is
     * oriented on a copy (the stored curves are not changed). The first curve starts at its
     * end nearer to startPoint when one is given. draw (or null) chooses the steps of arcs
     * of density 0. Answers 1. */
    int getPathPoints(const AcGiCommonDraw* draw, AcGePoint3dArray& points,
                      const AcGePoint3d* startPoint) const;
    /* Sweeps the profile points along the path: appends one ring of the profile's size per
     * path point (ring 0 the profile itself) when the path has 2 or more points. Answers the
     * number of path points. The curve is not consulted. */
    int getVertexList(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                      const AcGePoint3dArray& profile, AcGePoint3dArray& vertices) const;

    /* The path in the centre-line colour and linetype, selection marker 1. */
    void viewportDrawCenterLine(AcGiViewportDraw* draw) const;
    /* Lines along the path through the profile points (every fourth of an arc or ellipse
     * and its last), then the rims; selection marker 2. */
    void viewportDrawNonSilhItems(AcGiViewportDraw* draw) const;
    /* The first and the last ring of every swept profile curve; selection marker 2. */
    void viewportDrawRims(AcGiViewportDraw* draw) const;
    void worldDrawRims(AcGiWorldDraw* draw) const;
    /* The swept surface as shells, one per profile curve, sampled for the context. In flat
     * shading every edge has the visibility given; without it, ring and longitudinal edges
     * of straight profile curves show and the feature edges of arcs (silhouettes
     * otherwise). Other shade modes draw no edge data (and the rims when rendering). */
    void viewportDrawShell(AcGiViewportDraw* draw, Adesk::UInt8 visibility) const;
    void viewportDrawShell(AcGiViewportDraw* draw) const;
    /* The shells for the world drawing: arcs at the facet deviation; in a hide drawing with
     * the rims and edge data of the visibility given. */
    void worldDrawShell(AcGiWorldDraw* draw, Adesk::UInt8 visibility) const;
    /* A mesh per swept profile curve with every edge of the visibility given, and rims. */
    void worldDrawMesh(AcGiWorldDraw* draw, Adesk::UInt8 visibility) const;

    /* The grip points of the path curves in order. */
    void getPathGripPoints(AcGePoint3dArray& grips) const;
    /* Moves the points of the curve equal to grip by the translation; 1 when a polyline or
     * segment point moved (the profile may follow), else 0. */
    int moveCurveGripPoint(AcGeCurve3d* curve, const AcGePoint3d& grip,
                           const AcGeMatrix3d& transform);
    /* The taper angle of a path that starts with a line segment (height becomes its length);
     * 0.0 otherwise, height kept. */
    double getTaperAngle(double& height) const;

private:
    /* The path as a new curve in no database (the caller owns it), null when memory runs
     * out: pathArrayAsPoly2d for a path in one plane; otherwise a 3D polyline through the
     * same vertices, each arc cut into chords of at most 1/64 turn. */
    AcDbCurve* pathAsCurve() const;
    /* Density i of the array, 0 beyond its end. */
    static int densityAt(const AcArray<int>& densities, int index);
    /* The profile curve sampled without a context at its own density. */
    void sampleProfile(int index, AcGePoint3dArray& points) const;
    /* Draws polylines along the path through profile points (the longitudinal lines). */
    void drawLongitudinalLines(AcGiGeometry& geometry) const;
    /* Draws the start and end rim of every profile curve. */
    void drawRims(AcGiGeometry& geometry) const;
    /* viewportDrawShell with one visibility for every edge, or (null) chosen per curve. */
    void viewportShell(AcGiViewportDraw* draw, const Adesk::UInt8* visibility) const;
    /* The shell of one swept profile curve with the edge visibilities (null: none). */
    void drawShell(AcGiGeometry& geometry, const AcGePoint3dArray& vertices, int rings,
                   const AcArray<Adesk::UInt8>* visibility) const;

    char mVersion = kNewVersion;
    AcArray<AcGeCurve3d*> mCurves;
    AcArray<int> mMeshDensities;
    AcArray<AcGeCurve3d*> mPathCurves;
    AcArray<int> mPathDensities;
    double mTaper = 0.0;
    Adesk::Int16 mDrawStyle = 0;
};

/* The face list of the shell of rings x count vertices (ring after ring): two triangles per
 * quad, each as the count 3 and three vertex indices. */
OV_CUSTDB_API void ov_Cust_sweepShellFaces(int rings, int count, AcArray<Adesk::Int32>& faces);

/* A new extruded solid with one polyline through the profile points and one through the
 * path points (each count points given as x, y, z triples, at least 2), densities 1 per
 * segment; null for fewer points, a null pointer or when memory runs out. The caller owns
 * it. The second real is not used. */
extern "C" OV_CUSTDB_API Ov_Extruded* ov_Extruded_new(short profileCount, const double* profile,
                                                      short pathCount, const double* path,
                                                      double taper, double unused, short drawStyle);
/* A new extruded solid from the full constructor's arguments (the curves pass to it), or
 * null when memory runs out. The caller owns it. */
OV_CUSTDB_API void* ov_Improved_Extruded_new(AcArray<AcGeCurve3d*> curves,
                                             AcArray<int> meshDensities,
                                             AcArray<AcGeCurve3d*> pathCurves,
                                             AcArray<int> pathDensities, double taper,
                                             short drawStyle);
