/* ov_cone.h - Ov_Cone: the reducer, a frustum of a circular cone between a start circle at
 * the base point and an end circle whose centre, the top point, is the apex point moved by the
 * offset (an eccentric reducer when the offset moves it sideways). Both circles lie in planes
 * normal to the axis from the base point to the apex point.
 *
 * Selection markers: 1 the centre line, 2 the wall (and the start rim circle of the
 * wireframe display), 3 the end rim circle of the wireframe display and the first outline
 * line, 3 + i the further outline lines, 5 the start cap, 6 the end cap. Grips: 0 the base
 * point, 1 the top point, 2 the centre point. */
#pragma once

#include <array>

#include "AcGeMatrix3d.h"
#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Cone : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Cone)

    /* The bits of drawStyle. */
    enum DrawBits {
        kStartRimOn = 0x1,
        kEndRimOn = 0x2,
        kIsStretchable = 0x4,
        kShowCenterlineOnHide = 0x8,
        kStartRimInvisible = 0x10,
        kEndRimInvisible = 0x20
    };

    /* Version 0, points, radii and offset zero, densities 2 and 16, the module's default
     * drawStyle. */
    Ov_Cone();
    Ov_Cone(const AcGePoint3d& base, double baseRadius, const AcGePoint3d& apex, double apexRadius,
            const AcGeVector3d& offset, short mDensity, short nDensity, short drawStyle,
            short drawPersistant);
    /* Copies take every filed field and start with no drawables of their own; an assignment
     * drops the target's. */
    Ov_Cone(const Ov_Cone& other) = default;
    Ov_Cone& operator=(const Ov_Cone& other) = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }
    AcGePoint3d basePoint() const {
        assertReadEnabled();
        return mBase;
    }
    void setBasePoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mBase = point;
    }
    double baseRadius() const {
        assertReadEnabled();
        return mBaseRadius;
    }
    void setBaseRadius(double radius) {
        assertWriteEnabled();
        mBaseRadius = radius;
    }
    AcGePoint3d apexPoint() const {
        assertReadEnabled();
        return mApex;
    }
    void setApexPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mApex = point;
    }
    double apexRadius() const {
        assertReadEnabled();
        return mApexRadius;
    }
    void setApexRadius(double radius) {
        assertWriteEnabled();
        mApexRadius = radius;
    }
    AcGeVector3d offset() const {
        assertReadEnabled();
        return mOffset;
    }
    void setOffset(const AcGeVector3d& offset) {
        assertWriteEnabled();
        mOffset = offset;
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
    /* The centre of the end circle: the apex point moved by the offset. */
    AcGePoint3d getTopPoint() const;
    /* The midpoint between the base point and the top point. */
    AcGePoint3d getCenterPoint() const;

    /* drawStyle readers, 0 or 1. rimsAreOn is 1 only when both cap bits are set. */
    int startRimIsOn() const;
    int endRimIsOn() const;
    int rimsAreOn() const;
    int isStretchable() const;
    int showCenterlineOnHide() const;
    int startRimIsInvisible() const;
    int endRimIsInvisible() const;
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

    /* Filing: the entity part, then version, base point, base radius, apex point, apex
     * radius, offset, mDensity, nDensity, drawStyle and drawPersistant. The readers refuse a
     * cut record and non-finite values; the DXF reader takes the groups in any order and
     * pushes back the first group of another code. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, then version, base point, base radius, apex point, apex radius,
     * offset (points and the offset in user coordinates), drawStyle and drawPersistant. */
    void list() const override;

    /* Each radius becomes the transformed length of a radius along one unit perpendicular of
     * the axis; the points are transformed as points, the offset as a vector, and the
     * extended data with them. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* By the module draw-mode word: 0x1 a centre line; 0x2 the two wall lines, then the start
     * and end circles (new entities in no database, the caller owns them); 0x10 a 2 by
     * nDensity polygon mesh added to model space on the current layer (not handed back).
     * eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    /* The world mesh with visible edges as proxy graphics when the working drawing saves
     * them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* base point, top point, centre point; eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One index: 0 moves the base point and 1 the apex point (never onto the other end), any
     * other translates the cone; two indices translate it; more do nothing. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* base point and top point; eOk. */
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
    /* The box of the two end circles; the status of setting it to the first. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    /* The 2n + 2 ring points of the outline for n segments: the start circle at n angles and
     * its first point again, then the end circle at the same angles and its first point
     * again, so that point k and point n + 1 + k lie on one generator line of the wall. n is
     * at least 3 and at most 1024. Answers the count used. */
    int getRingPoints(int n, AcGePoint3dArray& ring) const;
    /* The outline (silhouette) generators of the ring points (2n + 2, as getRingPoints makes
     * them) seen through the world-to-eye transform whose z axis points at the viewer: the
     * indices k at which the wall turns between facing the viewer and facing away, each
     * naming the line from ring point k to ring point n + 1 + k. Two for a cone seen from
     * the side, none seen along its axis. The ring is left unchanged. */
    void getWireFrameWallVertexArray(const AcGeMatrix3d& worldToEye, const AcGePoint3dArray& ring,
                                     int n, AcArray<int>& indices) const;

    /* Drawing. */
    /* The section variant while a section command runs; with the caching-graphics flag (the
     * host orbiting) the invisible-edged shell, the two circles and four generator lines
     * (true); otherwise false, so that the host asks for viewportDraw. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate: by the viewport's draw-mode word, the regeneration type and
     * the render mode the centre line, the rim circles and outline lines, the shells or the
     * mesh. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The host entities of the last section drawing, owned by the cone. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

    /* Surfaces. */
    /* The wall shell of 2n triangles (n from the draw's facet deviation, even) with every
     * edge at the visibility (rim edges visible in a hide regeneration unless the rim is
     * invisible), marker 2, then the caps that are on as meshes; DISPSILH on for the call. */
    void drawShell(AcGiViewportDraw* draw, AcGiVisibility visibility) const;
    void worldDrawShell(AcGiWorldDraw* draw, AcGiVisibility visibility) const;
    /* The hidden-display shell: edges shown as the edges bit of the module draw-mode word and
     * the radii say, the caps that are on as polygons. */
    void viewportDrawShell(AcGiViewportDraw* draw) const;
    /* The 2 by nDensity + 1 wall mesh (marker 2) and the caps that are on as polygons. */
    void viewportDrawMesh(AcGiViewportDraw* draw) const;
    /* The wall mesh with every edge at the visibility and the caps that are on as meshes. */
    void worldDrawMesh(AcGiWorldDraw* draw, AcGiVisibility visibility) const;
    /* A 2 by nDensity quadratic surface mesh closed round the circumference added to model
     * space: 1 when added with its vertices, else 0. */
    int copyAsMesh() const;
    /* Adds to model space the outline lines and the two rim circles projected onto the
     * current view plane, and the centre line when the module draws centre lines. Answers 1. */
    int copyAs2DView() const;

    /* Conversions. */
    /* A polyface mesh of the wall (2n + 2 vertices, 2n triangles) in model space; its id is
     * appended to ids (the null id when it could not be added). */
    void asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int n,
                            AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(AcGeVector3d, int, int n, AcArray<AcDbObjectId>& ids) const;
    /* A new solid of the cone (in no database, the caller owns it): the right frustum when
     * the end circle is not moved sideways, an oblique cylinder when the radii differ by less
     * than 0.01, else the oblique frustum cut from an elliptic cone, its radii 1e-05 smaller.
     * Null for a cone of no height or no base, or when the host refuses the solid. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;
    /* Appends the solid when there is one. */
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* When the module draws centre lines and drawStyle asks for them on hide: a centre line
     * from the base point to the top point moved towards the viewer by the larger radius /
     * sin(angle between view and axis), unmoved when seen along the axis (a new line, the
     * caller owns it). */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    /* Markers 2 and 3 the start and end circle, 4 the axis line; null for any other. A new
     * entity with the cone's properties, owned by the caller. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

private:
    std::array<OvCustField, 10> filedFields() const;
    /* The segment count of a ring from a density or a count read from a file. */
    static int ringSegments(int n);
    /* The viewport drawing by regeneration type, render mode and draw-mode word. */
    void drawViewport(AcGiViewportDraw* draw);
    /* The centre line from the base point to the top point, plain or moved towards the
     * camera. */
    void viewportDrawCenterLine(AcGiViewportDraw* draw) const;
    void viewportDrawCenterLineOnHide(AcGiViewportDraw* draw) const;
    /* The rim circles that are not invisible (markers 2 and 3). */
    void drawNonSilhItems(AcGiCommonDraw* draw) const;
    /* The outline lines seen from the viewport's camera (markers 3, 4, ...). */
    void viewportDrawSilh(AcGiViewportDraw* draw) const;
    /* The caps that are on as fan meshes (markers 5 and 6) or polygons. */
    void drawCapMeshes(AcGiGeometry& geometry, const AcGePoint3dArray& ring, int n,
                       AcGiSubEntityTraits& traits, AcGiVisibility visibility) const;
    void drawCapPolygons(AcGiViewportDraw* draw, const AcGePoint3dArray& ring, int n) const;
    /* The shell of the wall over the ring with per-edge visibilities (6n, null: none). */
    void drawWallShell(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                       const AcGePoint3dArray& ring, int n, const Adesk::UInt8* edges) const;
    /* The section variant: the cached hollow solid (and plain centre line), and the section
     * centre line moved away from the section view. */
    bool worldDrawADT(AcGiWorldDraw* mode);
    void getDrawables();
    void viewportDrawADT(AcGiViewportDraw* draw);
    /* The cut elliptic cone of an eccentric reducer whose radii differ. */
    AcDb3dSolid* obliqueFrustumSolid() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mBase;
    double mBaseRadius = 0.0;
    AcGePoint3d mApex;
    double mApexRadius = 0.0;
    AcGeVector3d mOffset;
    Adesk::Int16 mMDensity = 2;
    Adesk::Int16 mNDensity = 16;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new cone from the full constructor's arguments, the points and the offset as three
 * doubles each. Null when the allocation fails or an array is null. The caller owns it; it
 * is in no database. */
extern "C" OV_CUSTDB_API Ov_Cone* ov_Cone_new(const double* base, double baseRadius,
                                              const double* apex, double apexRadius,
                                              const double* offset, short mDensity, short nDensity,
                                              short drawStyle, short drawPersistant);
