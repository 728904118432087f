/* ov_cylinder.h - Ov_Cylinder: the round pipe, a straight circular pipe of one radius between a
 * start point and an end point, with rims (end discs), broken ends, and breaks stored per
 * viewport in the broken-pipe dictionary.
 *
 * Selection markers: 1 the centre line, 2 the wall (shell or mesh, and rims drawn as meshes),
 * 3 and 4 the two outline lines, 5 the start rim, 6 the end rim. Grips: 0 start, 1 end, 2 and
 * 3 the radius points beside start and end, 4 the centre. */
#pragma once

#include <array>
#include <vector>

#include "AcGeCylinder.h"
#include "AcGeEllipArc3d.h"
#include "AcGePlane.h"
#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Cylinder : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Cylinder)

    /* The bits of drawStyle. */
    enum DrawBits {
        kStartRimOn = 0x1,
        kEndRimOn = 0x2,
        kIsStretchable = 0x4,
        kShowCenterlineOnHide = 0x8,
        kShowClippedGraphics = 0x10,
        kStartRimInvisible = 0x20,
        kEndRimInvisible = 0x40,
        kStartIsBroken = 0x80,
        kEndIsBroken = 0x100,
        kSingleLineOnly = 0x200,
        kBreaksStraight = 0x400
    };

    /* Version 0, both points at the origin, radius 0, densities 2 and 16, the module's
     * default drawStyle. */
    Ov_Cylinder();
    Ov_Cylinder(const AcGePoint3d& start, const AcGePoint3d& end, double radius, short mDensity,
                short nDensity, short drawStyle, short drawPersistant);
    /* Copies take every filed field and the in-memory regen type and display id, and start
     * with no drawables of their own; an assignment drops the target's. */
    Ov_Cylinder(const Ov_Cylinder& other) = default;
    Ov_Cylinder& operator=(const Ov_Cylinder& other) = default;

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
    void setStartPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mStart = point;
    }
    AcGePoint3d endPoint() const {
        assertReadEnabled();
        return mEnd;
    }
    void setEndPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mEnd = point;
    }
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    /* The density setters store the low 16 bits without asserting. */
    int mDensity() const {
        assertReadEnabled();
        return mMDensity;
    }
    void setMDensity(int density) { mMDensity = static_cast<Adesk::Int16>(density); }
    int nDensity() const {
        assertReadEnabled();
        return mNDensity;
    }
    void setNDensity(int density) { mNDensity = static_cast<Adesk::Int16>(density); }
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
    /* The distance from the start point to the end point. */
    double length() const {
        assertReadEnabled();
        return mStart.distanceTo(mEnd);
    }
    /* Stores the points and the radius without asserting: for temporary pipes in no
     * database. */
    void set(const AcGePoint3d& start, const AcGePoint3d& end, double radius);

    /* drawStyle readers (0 or 1; the bool readers true or false). */
    int startRimIsOn() const;
    int endRimIsOn() const;
    /* 1 only when both rim bits are set. */
    int rimsAreOn() const;
    int isStretchable() const;
    int showCenterlineOnHide() const;
    int showClippedGraphics() const;
    bool startRimIsInvisible() const;
    bool endRimIsInvisible() const;
    bool startIsBroken() const;
    bool endIsBroken() const;
    int singleLineOnly() const;
    int breaksAreStraight() const;
    /* 1 when the straight-breaks bit is clear. */
    int breaksAreCurved() const;

    /* drawStyle writers: each asserts write and answers the whole word as it was. The int
     * forms clear the bit for 0, set it for 1 and leave it for any other value. */
    int setStartRimOn();
    int setStartRimOff();
    int setStartRim(int value);
    int setEndRimOn();
    int setEndRimOff();
    int setEndRim(int value);
    int setRimsOn();
    int setRimsOff();
    int setRims(int value);
    int setShowCenterlineOnHide(int value);
    int setShowClippedGraphics(int value);
    int setStartRimInvisible(bool invisible);
    int setEndRimInvisible(bool invisible);
    int setStartIsBroken(bool broken);
    int setEndIsBroken(bool broken);
    int setBreaksStraight(bool straight);
    /* True clears the straight-breaks bit. */
    int setBreaksCurved(bool curved);
    /* 1 sets the straight-breaks bit, any other value clears it. */
    int setBreakStyle(int style);

    /* Filing: the entity part, then version, start, end, radius, mDensity, nDensity,
     * drawStyle and drawPersistant. The readers refuse a cut record and non-finite values
     * with the filer's status; the DXF reader takes the groups in any order and pushes back
     * the first group of another code. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, eight labelled lines (points in user coordinates), then one flag line
     * for each of the bits 0x1, 0x2, 0x8, 0x10, 0x20 and 0x40 that is set. */
    void list() const override;

    /* The radius becomes the length of the transformed vector from the start point to radius
     * point 1 (exact under a move however far); the points and the extended data are transformed.
     * eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* By the module draw-mode word: 0x1 a centre line; 0x2 the two wall lines, then the start
     * and end circles (new entities in no database, the caller owns them); 0x10 a 2 by
     * nDensity polygon mesh added to model space on the current layer (not handed back).
     * eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* The mesh with visible edges as proxy graphics when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* Origin at the start point, x axis end - start (not normalised), y its perpVector, z
     * their cross product. */
    void getEcs(AcGeMatrix3d& matrix) const override;
    /* Replaces the pipe in the drawing by its solid: the solid takes the pipe's id (extended
     * data and extension dictionary go with it) and that id is answered; the pipe keeps the
     * new id. The pipe must be open for read in a drawing. Null id, nothing changed, when the
     * pipe has no solid or the solid cannot be added. */
    AcDbObjectId replaceWithACIS();
    /* Draws nothing; answers 1. */
    int drawAs2DView(AcGiWorldDraw* mode, AcGeVector3d& viewDirection);

    /* Editing. */
    /* start, end, radius point 1, radius point 2, centre; eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One index: 0 and 1 move the start or end point (not onto the other), 2 and 3 make the
     * radius the distance from the start or end point to the moved radius point (when not 0),
     * 4 translates the pipe; several indices translate it. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* start and end; eOk. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* The shared stretch move (one index a grip move, more a translation). */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* Snap points by mode (end, mid, centre, node, perpendicular, nearest) and selection
     * marker; nothing for marker 0 or other modes. eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* The box of the two end circles. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* The four corners of the wall outline seen along the current view direction: out[0] and
     * out[1] start and end of the first outline line, out[3] and out[2] of the second. */
    void getWireFrameWallVertexArray(AcGePoint3d out[4]) const;

    /* Conversions. */
    /* A new solid of the pipe (in no database, the caller owns it); null for a single-line
     * pipe, a pipe of no length or radius, or when the host refuses the solid. */
    AcDb3dSolid* asAcDb3dSolid() const;
    /* As above, or null when the front clip plane of the current viewport (of the viewport
     * with the id) cuts the axis or the pipe has breaks in the viewport window. */
    AcDb3dSolid* asAcDb3dSolid(int windowId) const;
    AcDb3dSolid* asAcDb3dSolid(int windowId, const AcDbObjectId& viewportId) const;
    /* Appends the solid to entities when there is one (the caller owns it). */
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* A 2 by nDensity quadratic surface mesh in model space: 1 when it was added with its
     * vertices, else 0 (a mesh that was not added is deleted). */
    int copyAsMesh() const;
    /* When the module draws centre lines: one centre line per piece between the breaks of the
     * viewport drawn last (new lines, the caller owns them). */
    void getAcDbCenterline(AcArray<void*>& entities) const;
    /* When the module draws centre lines and drawStyle asks for them on hide: one line per
     * piece lifted just outside the wall towards the viewer (one unlifted line from start to
     * end when the pipe is seen end-on). The first form reads no breaks (window 0). */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int windowId, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    /* Appends the outline of each piece seen in the last drawn viewport, projected onto the
     * plane: two outline lines and the two end figures (rim circles or curved break symbols);
     * new curves, the caller owns them. eOk. Derived pipes give their own outline. */
    virtual Acad::ErrorStatus copyAs2DView(AcArray<void*>& curves, const AcGePlane& plane);
    /* Adds the centre lines and the outline projected onto the current view plane to model
     * space. Answers 1. */
    int copyAs2DView();
    /* When the pipe is not single-line only: per piece between the breaks of the viewport
     * drawn last, two polyface meshes in model space, the half of the wall facing the
     * current view (with fans closing the rims that are on, n / 2 samples per half rim, made
     * even, plus 2) and that half turned about the axis; their ids are appended to ids (a
     * mesh that could not be added adds no id). */
    void asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const;
    /* As above for the view direction given, the pieces of the viewport window and every
     * strip edge visible. Where the front clip plane of the current viewport (of the viewport
     * with the id) cuts a piece, its strip starts on the clip plane; where it cuts the whole
     * pipe and drawStyle asks for the section symbol, the symbol of the module's
     * clipped-graphics type caps the cut. The viewport-id form closes no rims with fans. */
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, int windowId, int n,
                            AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, const AcDbObjectId& viewportId, int,
                            int n, AcArray<AcDbObjectId>& ids) const;
    /* Markers 1 to 4 a line from start to end, 5 and 6 the rim circle; null for any other.
     * A new entity with the pipe's properties, owned by the caller. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* Breaks. Reads the entity's record in the broken-pipe dictionary for the viewport
     * window: 1 with the break parameters appended to params in ascending order and the
     * style set (0 when the record has none), else 0 with params unchanged and style 0.
     * Only the pairs of parameters are kept (an unpaired last value is dropped) and values
     * are limited to 0..1. The receiver is not used. */
    int getBrokenPipeInfo(const Ov_Cylinder* entity, const int* windowId, AcArray<double>* params,
                          int& style) const;
    /* True when the pipe has break parameters in the viewport window. */
    bool hasBreaksIn(int windowId) const;

    /* Drawing. */
    /* The orbit's cached graphics, the section variant, nothing for a pipe of no length or
     * radius, the proxy shell; otherwise false so that the host asks for viewportDraw. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate: the pieces between the viewport's breaks, each drawn by the
     * viewport's draw-mode word, the regeneration type and the render mode. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The centre line in the module's centre-line colour and linetype, on any context. */
    void commonDrawCenterLine(AcGiCommonDraw* draw) const;
    void viewportDrawCenterLine(AcGiViewportDraw* draw) const;
    /* The centre line lifted onto the wall that faces the viewer. */
    void viewportDrawCenterLineOnHide(AcGiViewportDraw* draw) const;
    /* The host entities of the last section drawing, owned by the pipe. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

protected:
    AcGePoint3d getCenterPoint() const;
    /* The radius along the axis's perpendicular: radius point 1 from the start point. */
    AcGeVector3d radialVector() const;
    AcGePoint3d getRadiusPoint1() const;
    AcGePoint3d getRadiusPoint2() const;

    /* Sets the rim, broken and break-style bits of the temporary piece that starts at index
     * i of the n-entry parameter list (0.0 and 1.0 included). */
    void setTmpCylBreakVals(int i, Ov_Cylinder& piece, int style, int n) const;
    /* Refills the drawables: the hollowed solid, and the axis line when the module draws
     * centre lines and drawStyle asks for them on hide. */
    void getDrawables();

    /* The wall shell of 2n triangles over the ring points (2n + 2), with silhouette edges in
     * shade mode 3; the edge form sets every edge to the visibility. */
    void drawShell(const AcGePoint3dArray& points, AcGiViewportDraw* draw, int n) const;
    void drawShell(const AcGePoint3dArray& points, AcGiViewportDraw* draw, int n,
                   AcGiVisibility edgeVisibility) const;
    /* The rims as polygons (markers 5 and 6), or as meshes with the edge visibility. */
    void drawRims(AcGiViewportDraw* draw, const AcGePoint3dArray& points, int n) const;
    void drawRims(AcGiViewportDraw* draw, const AcGePoint3dArray& points, int n,
                  AcGiVisibility edgeVisibility) const;
    void worldDrawRims(AcGiWorldDraw* draw, const AcGePoint3dArray& points, int n,
                       AcGiVisibility edgeVisibility) const;
    /* The wall mesh on the view-aligned rings, broken ends waved; the vectors are not used. */
    void viewportDrawMesh(AcGiViewportDraw* draw, AcGeVector3d*, AcGeVector3d*) const;
    /* The wall shell of the viewport: whole, or in pieces between the viewport's breaks whose
     * ends at the gaps are waved rings; the outer rings are projected along the axis onto the
     * cut planes through start and end with the normals given (either may be null). */
    void viewportDrawShell(AcGiViewportDraw* draw, const AcGeVector3d* startCutNormal,
                           const AcGeVector3d* endCutNormal) const;
    void worldDrawMesh(AcGiWorldDraw* draw, AcGiVisibility edgeVisibility) const;
    void worldDrawShell(AcGiWorldDraw* draw, AcGiVisibility edgeVisibility) const;

    /* The clipped ends of the viewport: the cut of each clip plane that is on (the module
     * values say which) through the axis. drawMode is not used; n is the ring count. */
    void drawClipGraphics(AcGiViewportDraw* draw, int drawMode, double frontDistance,
                          double backDistance, int n) const;
    /* One clip plane at the distance from the target along the view direction: 0 when it does
     * not cut the axis segment, else 1 (clipPoint the cut point, minorAxis the cut ellipse's
     * minor axis). A back plane draws the cut ellipse; a front plane the ellipse, or the
     * section symbol of the module's clipped-graphics type when drawStyle asks for it. */
    int drawFrontClipGraphics(AcGiViewportDraw* draw, AcGePoint3d target, AcGeVector3d viewDir,
                              double distance, double step, AcGePoint3d& clipPoint,
                              AcGeVector3d& minorAxis, int isBack) const;
    /* The drawings of a cut ellipse (marker 7): its points on the pipe as one polyline; the
     * baseball (half the face filled, an S-shaped seam); the four quarters, two opposite ones
     * filled. fill is 0 in the hide regeneration. Each answers its last geometry call. */
    int clippedEllipse(AcGiViewportDraw* draw, AcGeEllipArc3d* ellipse, double r,
                       AcGeVector3d majorAxis, int fill, const AcGeCylinder& surface, double step,
                       const AcGeTol& tol, AcGeVector3d viewDir, AcGePoint3d& clipPoint) const;
    int drawBaseball(AcGiViewportDraw* draw, AcGeEllipArc3d* ellipse, double r,
                     AcGeVector3d majorAxis, int fill, const AcGeCylinder& surface, double step,
                     const AcGeTol& tol, AcGeVector3d viewDir, AcGePoint3d& clipPoint) const;
    int drawQuads(AcGiViewportDraw* draw, AcGeEllipArc3d* ellipse, double r, AcGeVector3d majorAxis,
                  int fill, const AcGeCylinder& surface, double step, const AcGeTol& tol,
                  AcGeVector3d viewDir, AcGePoint3d& clipPoint) const;

    /* The section symbols as polyface meshes in model space on the cut ellipse, their ids
     * appended to ids: the four quarters (two with visible edges), or the baseball and its
     * half-turned copy. n is the ring count; the baseball leaves the ellipse changed. */
    void quadsAsPolyFaceMesh(AcGeEllipArc3d* ellipse, AcArray<AcDbObjectId>& ids, int n) const;
    void baseballAsPolyFaceMesh(AcGeEllipArc3d* ellipse, AcArray<AcDbObjectId>& ids, int n) const;

private:
    /* The polyface conversions of the three forms: the viewport window of the pieces, the
     * front clip test and planes (null: none), strip edges inner, rims closed by fans. */
    void polyFaceMeshes(int windowId, const AcDbObjectId* viewportId, int n, bool inner, bool fans,
                        AcArray<AcDbObjectId>& ids) const;
    /* The shell with the edge visibilities and every face visible, DISPSILH on for the call. */
    void drawShellWithEdges(const AcGePoint3dArray& points, AcGiViewportDraw* draw, int n,
                            const std::vector<Adesk::Int32>& faces,
                            const std::vector<Adesk::UInt8>& edges) const;
    int testFunc1(AcGiWorldDraw* mode);
    int worldDrawADT(AcGiWorldDraw* mode);
    void viewportDrawADT(AcGiViewportDraw* mode);
    int drawViewport(AcGiViewportDraw* draw, int s, int drawMode);
    int viewportDrawNonSilhItems(AcGiViewportDraw* draw, int s) const;
    int viewportDrawSilhItems(AcGiViewportDraw* draw) const;
    /* The two half shells of a piece for hide and render regenerations. */
    int testFunc6(AcGiViewportDraw* draw, int s) const;
    /* The two half rims of a piece, start then end (2s points). */
    void testFunc7(AcGePoint3dArray* points, int s) const;
    /* The s samples of the half rim at centre that faces the viewer; waved when broken. */
    bool testFunc11(const AcGePoint3d& center, int s, bool broken, AcGePoint3dArray& points) const;
    /* Waves the half rim once along the axis, by an eighth of the radius. */
    int testFunc3(AcGePoint3dArray& points) const;
    std::array<OvCustField, 8> filedFields() const;
    /* Walks the pieces between the breaks of the viewport window: the callback gets the
     * temporary piece, its rim and broken bits set, for each piece of some length. */
    template <class Visit> void forEachPiece(int windowId, bool withRecordStyle, Visit visit) const;
    /* The pipe's own id, or the id of the pipe it is a piece of; centre lines dim by it. */
    AcDbObjectId highlightId() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mStart;
    AcGePoint3d mEnd;
    double mRadius = 0.0;
    Adesk::Int16 mMDensity = 2;
    Adesk::Int16 mNDensity = 16;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    int regenTypeCache = 3;
    AcDbObjectId displayId;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* Sorts the break parameters ascending in place; equal values keep their order. */
OV_CUSTDB_API void ov_Cust_sortBreakParameters(AcArray<double>& params);
/* Reads the entity's record in the broken-pipe dictionary for the viewport window: 1 with the
 * break parameters appended to params (when not null) in ascending order and the style set (0
 * when the record has none), else 0 with params unchanged and style 0. Only the pairs of
 * parameters are kept (an unpaired last value is dropped) and values are limited to 0..1. */
OV_CUSTDB_API int ov_Cust_getBreakParameters(const AcDbEntity* entity, const int* windowId,
                                             AcArray<double>* params, int& style);

/* A new pipe from the full constructor's arguments, start and end as three doubles each.
 * Null when the allocation fails or a point is null. The caller owns it; it is in no
 * database. */
extern "C" OV_CUSTDB_API Ov_Cylinder* ov_Cylinder_new(const double* start, const double* end,
                                                      double radius, short mDensity, short nDensity,
                                                      short drawStyle, short drawPersistant);
