/* ov_sphere.h - Ov_Sphere: a spherical vessel or equipment part given by its centre, its pole
 * axis (normal) and its radius. It draws as a wireframe, a mesh, a shell or its centre line,
 * or stands in the drawing as a view-facing marker (a filled disc, a crossed circle or a
 * starburst); it converts into host meshes, a solid and the curves of a flat view.
 *
 * Poles: north = centre + radius x unit(normal), south = centre - radius x unit(normal); a
 * zero normal puts both at the centre. Where a drawing or a conversion needs an axis, a zero
 * normal stands for the world z axis.
 *
 * Densities: mDensity is the number of meridians of the polygon meshes (copyAsMesh,
 * explode), nDensity the density of the vertex lists. Both are stored and filed as given; the
 * drawing and the conversions hold them (and any count they are given) within the sizes that
 * make a closed sphere and keep the host's meshes within their limits (see the vertex lists).
 *
 * Selection markers: 1 centre line, 2 mesh and shell, 3 wireframe circles. */
#pragma once

#include <array>

#include "AcGeVector3d.h"
#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Sphere : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Sphere)

    enum DrawBits {
        kAsFilledCircle = 0x01,
        kIgnoreShade = 0x02,
        kIgnoreHide = 0x04,
        kIgnoreRender = 0x08,
        kCrossedCircle = 0x20,
        kStarburst = 0x40,    // drawn as a starburst; no solid and no polyface mesh
        kViewRelative = 0x80, // the starburst and the filled disc sized by the viewport
    };

    /* Centre at the origin, zero normal, radius 0, densities 16 and 16, the module's default
     * drawStyle, drawPersistant 0, version 0. */
    Ov_Sphere();
    /* Stores every argument as given; version 0. */
    Ov_Sphere(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, short mDensity,
              short nDensity, short drawStyle, short drawPersistant);
    /* A copy takes every field and starts with no drawables of its own; an assignment
     * empties the target's drawables. */
    Ov_Sphere(const Ov_Sphere& other) = default;
    Ov_Sphere& operator=(const Ov_Sphere& other) = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    /* Keeps the low byte. */
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }
    AcGePoint3d centerPoint() const {
        assertReadEnabled();
        return mCenter;
    }
    void setCenterPoint(const AcGePoint3d& center) {
        assertWriteEnabled();
        mCenter = center;
    }
    AcGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    /* Stored as given, not normalised. */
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
    void setDrawPersistant(int value) {
        assertWriteEnabled();
        mDrawPersistant = static_cast<Adesk::Int16>(value);
    }
    int asFilledCircle() const { return ov_Cust_flagIsSet(mDrawStyle, kAsFilledCircle); }
    int ignoreShade() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreShade); }
    int ignoreHide() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreHide); }
    int ignoreRender() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreRender); }

    /* The poles (no access assertion). */
    AcGePoint3d getNorthPole() const;
    AcGePoint3d getSouthPole() const;

    /* n rounded up to even and held within 4 to 128: the count c of the first vertex list
     * for n (4 is the fewest meridians that close a body, 128 keeps the host's meshes within
     * their vertex numbers). */
    static int vertexListCount(int n);
    /* The first vertex list: with n' = vertexListCount(n), n' + 1
     * meridians of n' + 1 points from the north to the south pole, at steps of 360/n'
     * degrees, the last meridian repeating the first; point i of meridian j at index
     * j (n' + 1) + i. Replaces out. Answers 0. */
    int getSphereVertexList(AcGePoint3dArray* out, int n) const;
    /* m held within 3 to 128 and n within 2 to 128: the meridians and the segments of a
     * meridian of the second vertex list (the fewest that close a body; the host's limit). */
    static int meridianCount(int m);
    static int segmentCount(int n);
    /* The second vertex list: meridianCount(m) meridians of segmentCount(n) + 1 points from the
     * north to the south pole, the first in the plane of the axis and normal.perpVector(), each
     * next turned by 360/m degrees about the axis; no meridian repeated. Replaces out. Answers 0.
     */
    int getSphereVertexList(short m, short n, AcGePoint3dArray& out) const;
    /* The triangles of a shell over the first vertex list of count c (even): per face 3 and
     * three indices, 2 c^2 faces. */
    static void getSphereFaceList(int c, AcArray<Adesk::Int32>& faces);

    /* Drawing. In an architectural section command: the hollowed solid (true). Otherwise
     * true when the regeneration was aborted; while the module caches graphics, true after
     * drawing the mesh with invisible edges and the wireframe (nothing at all when one of
     * the bits 0x02, 0x04, 0x08 is set); else false, so that the viewport drawing follows. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate: the starburst, the hatched or filled disc, the crossed
     * circle, or by the viewport's draw-mode word, regeneration type and shade mode the
     * mesh, the centre line, the wireframe or the shell. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The mesh with visible edges as proxy graphics, when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Filing: version, centre, normal, radius, mDensity, nDensity, drawStyle,
     * drawPersistant (DXF 280, 10, 11, 140, 170 to 173 after the subclass marker). The
     * readers answer the filer's status: a failed read, or a non-finite real, point or
     * vector (eDwgCorrupt, eBadDxfSequence). A DXF 280 value keeps its low byte. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, then version, centre, normal, radius, drawStyle and drawPersistant;
     * the normal is converted to user coordinates as a point is. */
    void list() const override;
    /* The centre transformed; the radius the length of the image of the radius along world
     * x, transformed as a vector (exact under a move however far); the normal transformed and
     * normalised; extended data transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;

    /* Editing. Snaps: none for marker 0; end the poles, mid and centre the centre, near (only
     * for marker 1) the point of the axis nearest the pick along the view; eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* Appends the centre, the north and the south pole. eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Any grip moves the whole sphere by the offset. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* As getGripPoints. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* More than one index moves the whole sphere; one or none nothing. eOk. */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* Whatever the path, a new host point at the centre with the sphere's properties (the
     * caller owns it); null when it cannot be allocated. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;
    /* The axis-aligned box of the sphere; the status of setting it. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* With the module's mesh bit: a new polygon mesh (in no database, the caller owns it)
     * of the second vertex list for mDensity and nDensity, closed round the axis, with the
     * sphere's properties on the current layer. Nothing without the bit. eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* Conversions. */
    /* Adds copyAsMesh(mDensity, nDensity) to model space; answers 1. */
    int copyAsMesh();
    /* Adds to model space a polyface mesh over the first vertex list for n, triangles as the
     * shell's, and appends its id to ids; nothing for a starburst or when the mesh cannot be
     * added. The forms with a view direction pass their last integer as n. */
    void asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids);
    void asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int n,
                            AcArray<AcDbObjectId>& ids) {
        asAcDbPolyFaceMesh(n, ids);
    }
    void asAcDbPolyFaceMesh(AcGeVector3d, int, int n, AcArray<AcDbObjectId>& ids) {
        asAcDbPolyFaceMesh(n, ids);
    }
    /* A new solid sphere (in no database, the caller owns it) about the axis of the normal,
     * centred at position; null when it cannot be made (a radius of 0 or below). */
    AcDb3dSolid* asACIS(const AcGePoint3d& position) const;
    /* The sphere's solid (caller owns it): null for a starburst or a radius of 0 or below.
     * The integer forms ignore their arguments; the view form appends the solid (null
     * too) to entities, then the centre line for hidden-line output (none). */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const { return asAcDb3dSolid(); }
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const { return asAcDb3dSolid(); }
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* A sphere has no centre line for hidden-line output: adds nothing. */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const {
        getAcDbCenterlineForHide(viewDirection, entities);
    }
    /* Adds to model space the projections onto the current view plane of the outline, the
     * two meridians, the equator and the latitudes at 45 degrees, and of the centre line
     * when the module draws centre lines; a curve without a projection is left out.
     * Answers 1. */
    int copyAs2DView();
    /* Draws the shell (nDensity) and the six circles of copyAs2DView projected along the
     * view direction onto the plane normal to it: circles that stay circles as circles,
     * circles seen edge-on as their segment, ellipses not at all. Answers 1. */
    int drawAs2DView(AcGiWorldDraw* mode, AcGeVector3d& viewDir);

    /* The host entities of the last section drawing (the hollowed solid), owned by the
     * sphere. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

protected:
    /* Adds to model space a polygon mesh of the second vertex list for m and n, M closed,
     * N open: 1, or 0 when it cannot be added. */
    int copyAsMesh(short m, short n);
    /* Refills the drawables and draws them; answers 1. */
    int worldDrawADT(AcGiWorldDraw* mode);
    /* The drawables emptied, then the solid hollowed to a shell 0.001 radius thick; none
     * for a sphere without a solid. */
    void getDrawables();
    void worldDrawWireFrame(AcGiWorldDraw* mode) const;
    /* The outline facing the viewer, then the wireframe circles. */
    void viewportDrawWireFrame(AcGiViewportDraw* mode) const;
    void drawCenterLine(AcGiCommonDraw* mode) const;
    /* The mesh of the first vertex list (nDensity, or the view's count while the module
     * draws wireframes), every edge of the visibility. */
    void worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) const;
    /* The mesh for nDensity: in shade mode 3 with visible (silhouette for the wireframe
     * bit of the viewport) edges and silhouettes displayed, else without edge data. */
    void viewportDrawMesh(AcGiViewportDraw* mode, int shadeMode, int viewportWord) const;
    /* The shell for the view's count, every edge of the visibility. */
    void commonDrawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const;

private:
    /* The unit normal; the world z axis for a zero normal. */
    AcGeVector3d axis() const;
    /* A new solid ball of the radius about the world origin, its axis along z (the caller
     * places it and owns it); null when it cannot be made. */
    AcDb3dSolid* newSolidAtOrigin() const;
    /* The wireframe circles: two meridians, the equator and the 45-degree latitudes. */
    void drawWireFrameCircles(AcGiGeometry& geometry, AcGiSubEntityTraits& traits) const;
    std::array<OvCustField, 8> filedFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mCenter;
    AcGeVector3d mNormal;
    double mRadius = 0.0;
    Adesk::Int16 mMDensity = 16;
    Adesk::Int16 mNDensity = 16;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new sphere from the full constructor's arguments, centre and normal as three doubles;
 * null when the allocation fails or a pointer is null. In no database; the caller owns it. */
extern "C" OV_CUSTDB_API void* ov_Sphere_new(const double center[3], const double normal[3],
                                             double radius, short mDensity, short nDensity,
                                             short drawStyle, short drawPersistant);
