/* ov_duct.h - Ov_Duct: a straight rectangular duct from a start point to an end point whose
 * section may change from the start size to the end size, the width along a reference
 * vector, either end optionally cut obliquely by a face normal. It draws as a centre line,
 * edges, a mesh or a shell of its side walls, and converts into host lines, meshes and
 * solids. */
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "db_3dsolid.h"
#include "db_polygonmesh.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Duct : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Duct)

    enum DrawBits { kTopIsOpen = 0x1, kShowCenterlineOnHide = 0x2, kIsStretchable = 0x4 };

    /* From (0, 0, 0) to (0, 1, 0), every size 1, reference vector (1, 0, 0), square ends,
     * the module's default draw style; three side faces when that style opens the top,
     * else four. */
    Ov_Duct();
    /* Every argument is stored except the densities: the mesh always has 2 rings, and 4
     * side faces, 3 when drawStyle opens the top. Version 0. */
    Ov_Duct(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint, double startWidth,
            double startHeight, double endWidth, double endHeight, const AcGeVector3d& refVec,
            const AcGeVector3d& startNormal, const AcGeVector3d& endNormal, short mDensity,
            short nDensity, short drawStyle, short drawPersistant);
    /* A copy takes every field and starts with an empty cache of its own. */
    Ov_Duct(const Ov_Duct& other) = default;
    Ov_Duct& operator=(const Ov_Duct& other) = default;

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
        return mStartPoint;
    }
    void setStartPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mStartPoint = point;
    }
    AcGePoint3d endPoint() const {
        assertReadEnabled();
        return mEndPoint;
    }
    void setEndPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mEndPoint = point;
    }
    double startWidth() const {
        assertReadEnabled();
        return mStartWidth;
    }
    void setStartWidth(double width) {
        assertWriteEnabled();
        mStartWidth = width;
    }
    double startHeight() const {
        assertReadEnabled();
        return mStartHeight;
    }
    void setStartHeight(double height) {
        assertWriteEnabled();
        mStartHeight = height;
    }
    double endWidth() const {
        assertReadEnabled();
        return mEndWidth;
    }
    void setEndWidth(double width) {
        assertWriteEnabled();
        mEndWidth = width;
    }
    double endHeight() const {
        assertReadEnabled();
        return mEndHeight;
    }
    void setEndHeight(double height) {
        assertWriteEnabled();
        mEndHeight = height;
    }
    /* The start width and the start height. */
    double width() const { return startWidth(); }
    double height() const { return startHeight(); }
    /* Both the start and the end width (height). */
    void setWidth(double width) {
        setStartWidth(width);
        setEndWidth(width);
    }
    void setHeight(double height) {
        setStartHeight(height);
        setEndHeight(height);
    }
    AcGeVector3d refVec() const {
        assertReadEnabled();
        return mRefVec;
    }
    void setRefVec(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mRefVec = vector;
    }
    int mDensity() const {
        assertReadEnabled();
        return mMDensity;
    }
    /* Always stores 2, the two end rings. */
    void setMDensity(int) {
        assertWriteEnabled();
        mMDensity = 2;
    }
    int nDensity() const {
        assertReadEnabled();
        return mNDensity;
    }
    /* Stored and filed as given; the drawing and the conversions count the side faces from
     * the open-top bit, never from this value. */
    void setNDensity(int density) {
        assertWriteEnabled();
        mNDensity = static_cast<Adesk::Int16>(density);
    }
    AcGeVector3d startNormal() const {
        assertReadEnabled();
        return mStartNormal;
    }
    void setStartNormal(const AcGeVector3d& normal) {
        assertWriteEnabled();
        mStartNormal = normal;
    }
    AcGeVector3d endNormal() const {
        assertReadEnabled();
        return mEndNormal;
    }
    void setEndNormal(const AcGeVector3d& normal) {
        assertWriteEnabled();
        mEndNormal = normal;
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
    int topIsOpen() const { return ov_Cust_flagIsSet(mDrawStyle, kTopIsOpen); }
    /* 0 clears, 1 sets, other values leave the word; the old word. The side-face count
     * (nDensity) is not changed. */
    int setTopIsOpen(int value) { return ov_Cust_setFlagInt(this, mDrawStyle, kTopIsOpen, value); }
    int showCenterlineOnHide() const {
        return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
    }
    int setShowCenterlineOnHide(int value) {
        return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, value);
    }
    int isStretchable() const { return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable); }
    /* Stores both points and the four sizes (no open-state assertion). */
    void set(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint, double startWidth,
             double startHeight, double endWidth, double endHeight);

    /* Appends the corners of the start section, then those of the end section, to points
     * (passed empty): 5 per section with the first repeated when the top is closed, 4 when
     * it is open; the height direction is the reference vector crossed with the axis, the
     * corners in the order +W+H, +W-H, -W-H, -W+H. A section whose face normal is neither
     * zero nor along the axis is projected along the axis onto its oblique face. */
    void getVertexList(AcGePoint3dArray& points) const;

    /* The index pairs of the edges in a vertex list of pointCount points (8 for an open
     * top, else 10): for each side the start ring's edge, the end ring's and the lengthwise
     * one, then for an open top the last lengthwise edge. */
    static std::vector<std::pair<int, int>> edgeIndices(int pointCount);

    /* In an architectural section command: draws the duct's hollowed solid and answers
     * true. Otherwise answers whether the regeneration was aborted, so that the host asks
     * for the viewport drawing. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate, by the viewport's draw-mode word, regeneration type and
     * render mode: the mesh, the centre line alone, or the edges and the shell of the side
     * walls, the centre line last. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The mesh with visible edges when the working drawing saves proxy graphics. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, then version, points, sizes, reference vector and display words. */
    void list() const override;

    /* None for selection marker 0; otherwise the ends for end point and node, the midpoint
     * for mid point, all three for centre, nothing for other modes. Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* Start (0), end (1) and the midpoint (2). */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One grip: 0 moves the start, 1 the end, another the whole duct; two grips move the
     * whole duct; none or three and more move nothing. Always eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* The duct's own stretch points, start and end; the host's stretching does not ask for
     * them. eOk. */
    virtual Acad::ErrorStatus getStretchPointsAt(AcGePoint3dArray& points) const;
    /* A duct that is not stretchable moves whole whatever the indices; a stretchable one
     * moves as the shared stretch move does. The status of the move made, else eOk. */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* Points and normals transformed; the sizes scaled by the change of length of the
     * reference vector (kept when it was zero); extended data transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The box of the vertex list; the second form also hands the vertex list back. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents, AcGePoint3dArray& points) const;
    /* Whatever the path, a new host line along the axis with the duct's properties (the
     * caller owns it); null when it cannot be allocated. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;
    /* By the module's draw-mode word: the axis as a line (centre line bit), the edges as
     * lines (wireframe bit), and a polygon mesh in no database (mesh bit). The caller owns
     * the new entities. eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* 1 when a polygon mesh of the duct was added to model space, else 0. */
    int copyAsMesh() const;
    /* Adds to model space a polyface mesh of the side walls, two triangles a wall with the
     * diagonal hidden, and appends its id to ids; nothing when model space cannot be
     * reached. The density is not used; the forms with a view direction pass their last
     * integer as it. */
    void asAcDbPolyFaceMesh(int density, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, const AcDbObjectId& id, int first,
                            int density, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, int first, int density,
                            AcArray<AcDbObjectId>& ids) const;
    /* A new solid (in no database, the caller owns it) of the closed duct with offset added
     * to its four sizes and, for an offset other than 0, reaching 1.1 beyond both ends:
     * an axis-parallel box cut by the four walls and the two end faces. Null when the
     * solid cannot be made (no memory, or a duct without extent in some direction). */
    AcDb3dSolid* asAcDb3dSolid(double offset) const;
    /* The duct's solid; an open-top duct is a tube of walls 0.05 thick, open at both ends,
     * that keeps its top wall. Null as for asAcDb3dSolid(double). The integer forms ignore
     * their arguments; the view-direction form appends the solid (null too) to entities. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* Adds to model space every edge projected onto the current view plane (edges seen
     * end-on have no projection and are skipped) and, when the module draws centre lines,
     * the projected centre line on the current layer. Answers 1. */
    int copyAs2DView() const;
    /* When the module draws centre lines and the duct shows its centre line on hide: appends
     * a new centre line (the caller owns it) along the axis, moved along the view direction
     * by the largest size over the sine of the angle between view and axis; unmoved when
     * they are parallel within 0.01 or either is zero. The integer is not used. */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;

    /* The host entities of the last section drawing (the hollowed solid), owned by the
     * duct. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

protected:
    /* The midpoint of start and end. */
    AcGePoint3d getCenterPoint() const;
    /* Rebuilds the cache of the section drawing: the duct's solid hollowed 0.001 thick;
     * nothing when the solid cannot be made. */
    void getDrawables();
    /* Draws the rebuilt cache through the world geometry. */
    void worldDrawADT(AcGiWorldDraw* mode);
    void viewportDrawCenterLine(AcGiViewportDraw* mode) const;
    /* The edges, selection marker 3: 12 for a closed duct, 10 for an open one. */
    void viewportDrawNonSilhItems(AcGiViewportDraw* mode) const;
    /* The mesh of 2 rings by the side faces + 1 points, every edge of the visibility,
     * selection marker 2. */
    void drawMesh(AcGiCommonDraw* mode, AcGiVisibility visibility) const;
    /* The side walls as triangles over the vertex list, selection marker 2: a closed duct
     * with its diagonals hidden and the other edges of the visibility, an open one with the
     * visible edges of its three walls whatever the visibility. */
    void drawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const;
    /* A new polygon mesh in no database from the vertex list, without vertices when
     * withVertices is false (the caller owns it). */
    AcDbPolygonMesh* newMesh(bool withVertices) const;
    /* Adds the polygon mesh to model space: its id, null when that failed (a partly built
     * mesh is erased). */
    AcDbObjectId getMesh() const;

private:
    /* The vertex list of a duct with these ends and sizes (start width, start height, end
     * width, end height) and this duct's reference vector and face normals. */
    void buildVertexList(const AcGePoint3d& start, const AcGePoint3d& end,
                         const std::array<double, 4>& sizes, bool open,
                         AcGePoint3dArray& points) const;
    std::array<OvCustField, 14> filedFields() const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mStartPoint;
    AcGePoint3d mEndPoint = AcGePoint3d(0.0, 1.0, 0.0);
    double mStartWidth = 1.0;
    double mStartHeight = 1.0;
    double mEndWidth = 1.0;
    double mEndHeight = 1.0;
    AcGeVector3d mRefVec = AcGeVector3d(1.0, 0.0, 0.0);
    Adesk::Int16 mMDensity = 2;
    Adesk::Int16 mNDensity = 4;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    AcGeVector3d mStartNormal;
    AcGeVector3d mEndNormal;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new duct from the full constructor's arguments, points and vectors as three doubles; the
 * densities are always 2 and 4 (3 for an open top). Null when the allocation fails or a
 * pointer is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Duct*
ov_Duct_new(const double* startPoint, const double* endPoint, double startWidth, double startHeight,
            double endWidth, double endHeight, const double* refVec, const double* startNormal,
            const double* endNormal, short mDensity, short nDensity, short drawStyle,
            short drawPersistant);
