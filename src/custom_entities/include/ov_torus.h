/* ov_torus.h - Ov_Torus: the round elbow of a piping run, a segment of a torus whose tube is
 * swept along a circular bend, its tube radius changing linearly from the start of the bend to
 * its end (a reducing elbow). It draws its centre line, its outline as seen in the viewport, a
 * mesh or a shell; it converts into host meshes, a solid and the curves of a flat view.
 *
 * The bend frame: origin centerPoint, x the unit startAxis, z the unit normal, y = z x x.
 * The bend starts at startAngle from startAxis about normal and sweeps sweepAngle (radians).
 *
 * Counts: the densities (mDensity stations along the bend, nDensity segments round the tube)
 * and every count a drawing or a conversion derives from the view are held within 1 to 256
 * stations and 3 to 256 ring segments wherever a grid is built, so that file data never
 * makes an empty, negative or runaway grid.
 *
 * Selection markers: 1 centre line, 2 body (mesh, shell), 3 and 4 the two silhouette lines,
 * 5 start rim, 6 end rim. */
#pragma once

#include <array>
#include <vector>

#include "AcGePlane.h"
#include "AcGeVector3d.h"
#include "db_3dsolid.h"
#include "db_arc.h"
#include "db_polygonmesh.h"
#include "db_polyline3d.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Torus : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Torus)

    enum DrawBits {
        kStartRimOn = 0x1,
        kEndRimOn = 0x2,
        kShowCenterlineOnHide = 0x4,
        kStartRimInvisible = 0x8,
        kEndRimInvisible = 0x10,
    };

    /* Everything 0 (normal and startAxis the zero vector), densities 8 and 16, the module's
     * default drawStyle, drawPersistant 0, version 0. */
    Ov_Torus();
    /* Stores every argument as given; version 0. */
    Ov_Torus(const AcGePoint3d& centerPoint, double radius, const AcGeVector3d& normal,
             const AcGeVector3d& startAxis, double startAngle, double sweepAngle,
             double tubeStartRadius, double tubeEndRadius, Adesk::Int16 mDensity,
             Adesk::Int16 nDensity, Adesk::Int16 drawStyle, Adesk::Int16 drawPersistant);
    /* A copy takes every field and starts with no drawables of its own; an assignment empties
     * the target's drawables. */
    Ov_Torus(const Ov_Torus& other) = default;
    Ov_Torus& operator=(const Ov_Torus& other) = default;

    int version() const;
    void setVersion(int version); // keeps the low byte
    AcGePoint3d centerPoint() const;
    void setCenterPoint(const AcGePoint3d& centerPoint);
    double radius() const;
    void setRadius(double radius);
    AcGeVector3d normal() const;
    void setNormal(const AcGeVector3d& normal); // stored as given
    AcGeVector3d startAxis() const;
    void setStartAxis(const AcGeVector3d& startAxis); // stored as given
    double startAngle() const;
    void setStartAngle(double angle);
    double sweepAngle() const;
    void setSweepAngle(double angle);
    double tubeStartRadius() const;
    void setTubeStartRadius(double radius);
    double tubeEndRadius() const;
    void setTubeEndRadius(double radius);
    /* The 16-bit members, sign-extended; setters keep the low 16 bits. */
    int mDensity() const;
    void setMDensity(int density);
    int nDensity() const;
    void setNDensity(int density);
    int drawStyle() const;
    void setDrawStyle(int style);
    int drawPersistant() const;
    void setDrawPersistant(int value);

    /* The eight geometric members at once, without a write assertion (for temporaries
     * outside any database); densities and drawStyle unchanged. */
    void set(const AcGePoint3d& centerPoint, double radius, const AcGeVector3d& normal,
             const AcGeVector3d& startAxis, double startAngle, double sweepAngle,
             double tubeStartRadius, double tubeEndRadius);

    /* drawStyle tests: 1 when the bit is set, else 0 (rimsAreOn: both rim bits). */
    int startRimIsOn() const;
    int endRimIsOn() const;
    int rimsAreOn() const;
    int showCenterlineOnHide() const;
    int startRimIsInvisible() const;
    int endRimIsInvisible() const;
    /* drawStyle setters: each answers the word as it was before. The int forms take 0 for
     * off, 1 for on and leave the word for any other value. */
    int setStartRimOn();
    int setStartRimOff();
    int setEndRimOn();
    int setEndRimOff();
    int setRimsOn();
    int setRimsOff();
    int setStartRim(int on);
    int setEndRim(int on);
    int setRims(int on);
    int setShowCenterlineOnHide(int on);

    /* Geometry (no access assertion). The centre of the start section: centerPoint + radius x
     * unit(startAxis) turned by startAngle about normal. */
    AcGePoint3d getStartPoint() const;
    /* The centres of the end and the middle section: the start point turned by sweepAngle or
     * half of it about normal through centerPoint. */
    AcGePoint3d getEndPoint() const;
    AcGePoint3d getMidPoint() const;
    /* The corner where the start and the end tangent meet; the origin when they do not meet in
     * one point (a half or a full turn). */
    AcGePoint3d getOuterPoint() const;
    /* The same corner in corner: false (corner unchanged) when the tangents do not meet in one
     * point. */
    bool getOuterPoint(AcGePoint3d& corner) const;
    /* The point of the start (end) section on the outer side of the bend, and the point a
     * quarter of the start tube radius beyond the start section's outer side. */
    AcGePoint3d getStartRadiusPt1() const;
    AcGePoint3d getEndRadiusPt1() const;
    AcGePoint3d getRotatePt1() const;
    /* The vertex grid: rings of n + 1 points (the last repeating the first) round the tube at
     * m + 1 stations from the section at the lower angle to the one at the higher angle, the
     * tube radius changing linearly; point j of ring i at index i (n + 1) + j. An n or m of 0
     * takes the density; n is held within 3 to 256, m within 1 to 256. Replaces the points.
     * Answers 1. */
    int getVertexList(AcGePoint3dArray* points, Adesk::Int16 n, Adesk::Int16 m) const;
    /* Appends to the two arrays the tube's two silhouette lines seen along the current view
     * direction, one point per station (2 mDensity + 1 stations). Nothing without a view
     * direction or for an elbow without a tube. */
    void getEdgeArrays(AcGePoint3dArray* edge1, AcGePoint3dArray* edge2) const;

    /* The box of the vertex grid at the densities; the status of setting it. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* A polygon mesh of the vertex grid at the densities (mDensity + 1 by nDensity, closed
     * round the tube) appended to model space and closed; null (nothing left behind) when it
     * cannot be made or added. The drawing owns it. */
    virtual AcDbPolygonMesh* getMesh() const;

    /* Filing: version, centre, radius, normal, startAxis, startAngle, sweepAngle, the two
     * tube radii, mDensity, nDensity, drawStyle, drawPersistant (DXF 280, 10, 140, 11, 12,
     * 141 to 144, 170 to 173 after the subclass marker "Ov_Torus"). The readers answer the
     * filer's status: a failed read, or a non-finite real, point or vector (eDwgCorrupt,
     * eBadDxfSequence). */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, then one line per member; the vectors in user coordinates as
     * directions. */
    void list() const override;

    /* Editing. The tube radii follow the images of the section radii at the ends, the bend
     * radius the image of the radius to the start point, each transformed as a vector (exact
     * under a move however far); a reflection (negative determinant) reverses the normal so
     * that the bend lies on the mirrored path; normal and startAxis normalised; extended data
     * transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Outer-point grips (one; two, the corners of the quarters, for a half turn; none for a
     * full turn), then centre, start, end, mid point, start and end radius point. eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* The start and end radius grips set the tube radius (held within 0 to radius); two
     * indices also grow a tube radius of 0 from the start or end grips; any other grip moves
     * the elbow; three or more indices do nothing. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Snap points by mode and selection marker; nothing for marker 0. eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* An edge's index + 1, a vertex's index (1 for 0). eOk. */
    Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                               AcDbIntArray& markers) const override;
    /* Whatever the path, the bend arc (newBendArc) with the elbow's properties; the caller
     * owns it; null when it cannot be made. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;
    /* The mesh with visible edges as proxy graphics, when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* With the module's centre-line bit the bend arc, with its mesh bit a polygon mesh of the
     * grid in no database (the caller owns both). eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* Drawing. In a section command the drawables (solid, centre-line arc). Otherwise true
     * when the regeneration was aborted; while the module caches graphics, true after the
     * edgeless shell, the two end circles and four arcs along the tube; else false, so that
     * the viewport drawing follows. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* By the viewport draw mode, the regeneration type and the shade mode: mesh, centre line,
     * shell, outline; in a section command the centre line moved out of the body. */
    void viewportDraw(AcGiViewportDraw* mode) override;

    /* Centre lines by the module's torus centre-line mode. */
    /* With the module's centre-line bit and showCenterlineOnHide: centre-line 3D polylines
     * (new, no database, the caller owns them) moved out of the tube along the direction. */
    void getAcDbCenterlineForHide(const AcGeVector3d& direction, AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int, const AcGeVector3d& direction,
                                  AcArray<void*>& entities) const {
        getAcDbCenterlineForHide(direction, entities);
    }
    /* The centre-line entities (centre-line lines, or the bend arc in mode 1); new, in no
     * database, the caller owns them. The direction is not used. */
    void getAcDbCenterline(const AcGeVector3d& direction, AcArray<void*>& entities) const;
    /* Moves each point out of the tube toward the viewer along the direction: to 1.01 times
     * the distance of the first crossing of the tube surface, or, without one, by twice the
     * larger tube radius. */
    void adjustPointsForCenterlineHide(const AcGeVector3d& direction,
                                       AcGePoint3dArray* points) const;

    /* Conversions. */
    /* getMesh: 1 when a mesh was made, else 0. */
    int copyAsMesh();
    /* A polyface mesh in model space of the shell's triangles for n segments round the tube
     * (raised to even) and as many stations as n gives the sweep (raised to even); its id is
     * appended to ids when the mesh was added. The view forms pass n. */
    void asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids);
    void asAcDbPolyFaceMesh(AcGeVector3d, int, int n, AcArray<AcDbObjectId>& ids) {
        asAcDbPolyFaceMesh(n, ids);
    }
    void asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int n,
                            AcArray<AcDbObjectId>& ids) {
        asAcDbPolyFaceMesh(n, ids);
    }
    /* The solid of the elbow (a new one in no database; the caller owns it): null for a bend
     * radius of 0, for two tube radii of 0, for a reducing elbow (tube radii 0.0001 or more
     * apart), or when the modeller cannot make it. The integer forms ignore their arguments;
     * the view form appends the solid (null too) to entities. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const { return asAcDb3dSolid(); }
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const { return asAcDb3dSolid(); }
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* A solid (a new one, the caller owns it, through solid; null when the section makes no
     * region) revolved about the axis by the angle from the section circle at sectionCenter of
     * the radius, normal to referenceVector's perpendicular. The two reals between are not
     * used. The section circle is a temporary: nothing is left in the drawing. */
    void asACIS(AcDb3dSolid*& solid, const AcGePoint3d& sectionCenter, const AcGePoint3d& axisPoint,
                const AcGeVector3d& axisDirection, double sectionRadius,
                const AcGeVector3d& referenceVector, double, double, double angle) const;
    /* The replacement of an elbow by its solid is the command's own (it calls asAcDb3dSolid):
     * this member changes nothing and answers the null id. */
    AcDbObjectId replaceWithACIS() { return AcDbObjectId::kNull; }
    /* The outline (the two silhouette lines as segments, the start and the end circle)
     * projected onto the plane; new curves in no database appended to entities, a curve
     * without a projection left out. The status of the end circle's projection. */
    Acad::ErrorStatus copyAs2DView(AcArray<AcDbEntity*>& entities, const AcGePlane& plane) const;
    /* The same onto the user-coordinate plane normal to the view direction. */
    Acad::ErrorStatus copyAs2DView(AcArray<AcDbEntity*>* entities,
                                   const AcGeVector3d& viewDirection) const;
    /* The outline of the current view in model space, and with the module's centre-line bit
     * the projected centre lines on the current layer in the centre-line colour and linetype.
     * Answers 1. */
    int copyAs2DView();

    /* The host entities of the section drawing, owned by the elbow. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

    /* A new arc (no database, the caller owns it) along the bend: in the bend frame from
     * startAngle to startAngle + sweepAngle at the bend radius; null when it cannot be made. */
    AcDbArc* newBendArc() const;

protected:
    /* The back shell of a tube a quarter wider than the elbow's larger tube radius, behind the
     * elbow's bend (8 points per half ring). Answers 1. */
    int viewportDrawBackShell(AcGiViewportDraw* mode) const;
    /* The display routines of the dispatch. */
    int worldDrawADT(AcGiWorldDraw* mode);
    void viewportDrawADT(AcGiViewportDraw* mode);
    void getDrawables();
    void viewportDrawMesh(AcGiViewportDraw* mode, AcGiVisibility visibility) const;
    void worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) const;
    void worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility) const;
    void viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility visibility) const;
    void viewportDrawCenterLine(AcGiViewportDraw* mode) const;
    void viewportDrawCenterLineOnHide(AcGiViewportDraw* mode) const;
    void viewportDrawNonSilhItems(AcGiViewportDraw* mode) const;
    void viewportDrawSilhItems(AcGiViewportDraw* mode) const;
    void viewportDrawSilh(AcGiViewportDraw* mode) const;
    /* The end circles on the world drawing, as viewportDrawNonSilhItems. */
    void worldDrawNonSilhItems(AcGiWorldDraw* mode) const;
    /* The centre line on the world drawing, as viewportDrawCenterLine. */
    void worldDrawCenterLine(AcGiWorldDraw* mode) const;
    /* The shell with the caller's visibilities: shell edges, start and end ring (the rings
     * keep the shell's where the view looks along the bend there or the tube radius is 0). */
    void viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility shell, AcGiVisibility start,
                           AcGiVisibility end) const;
    /* The rims and the shell at a density by the shade mode: the view's in shade modes 3, 5
     * and 7, else the densities times twice FACETRES (at least once); silhouette edges with
     * visible rings in shade mode 3, no edge data otherwise. */
    void viewportDrawShell(AcGiViewportDraw* mode) const;
    /* The start and end rim of a grid of stations x segments (0: the densities) as
     * polygons, where on, not invisible and of a tube radius above 0. */
    void drawRims(AcGiViewportDraw* mode, const AcGePoint3dArray* grid, int stations,
                  int segments) const;
    /* The rims of such a grid as two-row meshes closing the tube at its ends, where on and of
     * a tube radius above 0. The visibility is not used. */
    void worldDrawRims(AcGiWorldDraw* mode, const AcGePoint3dArray* grid, int stations,
                       int segments, AcGiVisibility visibility) const;
    /* The mesh at the densities: on hide with silhouette edges numbered as markers, the first
     * ring and half the first bend lines visible, and the rims; otherwise without edge data
     * (the rims too when rendering). */
    void viewportDrawMesh(AcGiViewportDraw* mode) const;
    /* The wireframe: the end circles, the two silhouette lines and, at the first station seen
     * nearly end-on, the half section toward the viewer. */
    void viewportDrawWireFrame(AcGiViewportDraw* mode) const;
    /* Four lines along the tube and the circles through their ends, as a solid's edges. */
    void viewportDrawACIS(AcGiViewportDraw* mode) const;

private:
    /* The shell of either draw context at the view's density. Without rings the end rings
     * follow the rim bits on hide only; with rings (start, end) in every regeneration. */
    void commonDrawShell(AcGiCommonDraw* mode, AcGiVisibility visibility,
                         const AcGiVisibility* rings) const;
    /* The shell's edge visibilities at the end rings of a grid of stations x segments, where
     * the view does not look along the bend there and the tube radius is not 0. */
    void setRingEdges(std::vector<Adesk::UInt8>& edges, int stations, int segments,
                      AcGiVisibility start, AcGiVisibility end) const;
    /* The end circles of either draw context. */
    void commonDrawNonSilhItems(AcGiCommonDraw* mode) const;
    /* The centre line drawn; with toViewer, its points moved out of the tube along it for
     * hidden drawing. */
    void drawCenterLine(AcGiCommonDraw* mode, const AcGeVector3d* toViewer) const;
    /* The unit bend axis, the unit start axis, and the unit start tangent (normal x startAxis)
     * turned by startAngle; their bend frame as a matrix. */
    AcGeVector3d unitNormal() const;
    AcGeVector3d unitStartAxis() const;
    AcGeMatrix3d bendFrame() const;
    /* The direction from the centre to the section at the angle from startAxis. */
    AcGeVector3d radialAt(double angle) const;
    /* The unit start-section normal taken from the grid's first three ring points (or the end
     * ring's turned back); false for an elbow without a tube. */
    bool sectionNormal(AcGeVector3d& normal) const;
    /* Two silhouette lines for the stations along the bend, seen along eyeZ (a unit vector in
     * model coordinates); false when there is nothing to search. */
    bool silhouetteLines(const AcGeVector3d& eyeZ, int stations, AcGePoint3dArray& first,
                         AcGePoint3dArray& second) const;
    /* The (raised to even) view-dependent counts of the shells. */
    void shellCounts(AcGiCommonDraw* mode, int& stations, int& segments) const;
    std::array<OvCustField, 13> filedFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mCenter;
    double mRadius = 0.0;
    AcGeVector3d mNormal;
    AcGeVector3d mStartAxis;
    double mStartAngle = 0.0;
    double mSweepAngle = 0.0;
    double mTubeStartRadius = 0.0;
    double mTubeEndRadius = 0.0;
    Adesk::Int16 mMDensity = 8;
    Adesk::Int16 mNDensity = 16;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new elbow from the full constructor's arguments, points and vectors as three doubles;
 * null when the allocation fails or a pointer is null. In no database; the caller owns it. */
extern "C" OV_CUSTDB_API void* ov_Torus_new(const double centerPoint[3], double radius,
                                            const double normal[3], const double startAxis[3],
                                            double startAngle, double sweepAngle,
                                            double tubeStartRadius, double tubeEndRadius,
                                            Adesk::Int16 mDensity, Adesk::Int16 nDensity,
                                            Adesk::Int16 drawStyle, Adesk::Int16 drawPersistant);

/* A new open simple 3D polyline through the points (no database, the caller owns it) in the
 * centre-line linetype and colour; null when it cannot be made. */
OV_CUSTDB_API AcDb3dPolyline* ov_Torus_newCenterLinePolyline(const AcGePoint3dArray& points);
