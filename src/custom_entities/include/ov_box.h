/* ov_box.h - Ov_Box: an equipment box, the rectangular frustum between a base rectangle centred
 * on the base point and a parallel top rectangle centred on the top point moved by the offset.
 *
 * Frame: Z the unit axis from base point to top point (zero when they coincide), X the
 * reference vector normalised, Y = unit(Z x X). Widths run along X, lengths along Y. Corners
 * B0..B3 of the base and T0..T3 of the top at (-w/2, -l/2), (+w/2, -l/2), (+w/2, +l/2),
 * (-w/2, +l/2). The vertex list of 18 points, read as 6 rows of 3, is the mesh grid of the six
 * faces (with four degenerate quadrilaterals):
 *   T1 B1 B1 | T0 B0 B0 | T3 B3 B0 | T2 B2 B1 | T2 T2 T1 | T3 T3 T0
 * Selection markers: 1 the centre line (base point to top point + offset), 2 the body. */
#pragma once

#include <array>

#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Box : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Box)

    enum DrawBits { kIsStretchable = 0x4 };
    /* Points of the vertex list, values of the face list (six faces of four). */
    enum { kVertexCount = 18, kFaceListSize = 30, kEdgeCount = 12 };

    /* Version 0, every point, size and vector zero, densities 6 and 3, the module's default
     * drawStyle. Such a box is still written as a version-1 record. */
    Ov_Box();
    /* Version 1; the reference vector is the perpendicular of the axis (perpVector) turned
     * by rotation (radians) about the axis. */
    Ov_Box(const AcGePoint3d& basePoint, double baseWidth, double baseLength,
           const AcGePoint3d& topPoint, double topWidth, double topLength,
           const AcGeVector3d& offset, double rotation, short mDensity, short nDensity,
           short drawStyle, short drawPersistant);
    /* Copies take every filed field, version included, and start with no drawables of their
     * own; an assignment drops the target's. */
    Ov_Box(const Ov_Box& other) = default;
    Ov_Box& operator=(const Ov_Box& other) = default;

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
        return mBasePoint;
    }
    void setBasePoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mBasePoint = point;
    }
    double baseWidth() const {
        assertReadEnabled();
        return mBaseWidth;
    }
    void setBaseWidth(double width) {
        assertWriteEnabled();
        mBaseWidth = width;
    }
    double baseLength() const {
        assertReadEnabled();
        return mBaseLength;
    }
    void setBaseLength(double length) {
        assertWriteEnabled();
        mBaseLength = length;
    }
    AcGePoint3d topPoint() const {
        assertReadEnabled();
        return mTopPoint;
    }
    void setTopPoint(const AcGePoint3d& point) {
        assertWriteEnabled();
        mTopPoint = point;
    }
    double topWidth() const {
        assertReadEnabled();
        return mTopWidth;
    }
    void setTopWidth(double width) {
        assertWriteEnabled();
        mTopWidth = width;
    }
    double topLength() const {
        assertReadEnabled();
        return mTopLength;
    }
    void setTopLength(double length) {
        assertWriteEnabled();
        mTopLength = length;
    }
    AcGeVector3d offset() const {
        assertReadEnabled();
        return mOffset;
    }
    void setOffset(const AcGeVector3d& offset) {
        assertWriteEnabled();
        mOffset = offset;
    }
    AcGeVector3d refVec() const {
        assertReadEnabled();
        return mRefVec;
    }
    void setRefVec(const AcGeVector3d& vector) {
        assertWriteEnabled();
        mRefVec = vector;
    }
    /* Filed and listed; the drawing and the meshes always use the 6 by 3 grid of the vertex
     * list, whatever these hold. */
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
    int isStretchable() const { return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable); }

    /* Geometry (no access assertion). */
    /* Sets points to the 18 points of the vertex list. Answers 0. */
    int getVertexList(AcGePoint3dArray* points) const;
    /* The unit vector from the base point to the top point; zero when they coincide. */
    AcGeVector3d getNormal() const;
    /* The frame's axes the widths (x, the unit reference vector) and lengths (y, the unit
     * normal x cross x) of the rectangles run along. */
    void frameAxes(AcGeVector3d& x, AcGeVector3d& y) const;
    /* The midpoint of the base point and the top point + offset. */
    AcGePoint3d getCenterPoint() const;
    /* Writes the 30 values of the face list into faces (room for 30): per face 4 and four
     * vertex-list indices, in the order front, top, back, base, right, left; each face is
     * wound so that its normal points out of the body. */
    static void setFaceData(Adesk::Int32* faces);
    /* The 12 edges as pairs of vertex-list indices: the top rectangle, the base rectangle,
     * then the four side edges. */
    static const int kEdges[kEdgeCount][2];

    /* In an architectural section command: draws the box's solid, hollowed 0.0001 thick
     * inside its surface, and answers true. Otherwise answers whether the regeneration was
     * aborted, so that the host asks for the viewport drawing. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate, by the module's draw-mode word, regeneration type and render
     * mode: the mesh, the centre line alone, the shell, or the six faces as polygons, with
     * the centre line last where the word asks for it. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The mesh with visible edges when the working drawing saves proxy graphics. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Filing. Both writers write a version-1 record whatever the version held. The DWG
     * reader brings a version-0 record (one old real where the reference vector now is) to
     * version 1 with the perpendicular of the axis as reference vector, and refuses any
     * other version (eDwgCorrupt), a cut record and non-finite values with the filer's
     * status. The DXF reader takes groups in any order (144, the old real, is skipped), then
     * brings a version-0 record to version 1 the same way. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, then eleven labelled lines; points in user coordinates, the offset
     * and the reference vector as directions. */
    void list() const override;

    /* Sizes become the lengths of the transformed edges of the rectangles, the edge vectors
     * along the frame's axes transformed as vectors (exact under a move however far); points,
     * offset and reference vector are transformed (the reference vector is not normalised);
     * extended data follows. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Nothing for selection marker 0 or modes other than end, middle, centre, node,
     * perpendicular and nearest. Marker 1 snaps to the axis, any other to the body's edges.
     * Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* The base point (0), the top point + offset (1) and the centre point (2). eOk. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One index: 0 moves the base point, 1 the top point, any other translates the box (the
     * centre grip, or a stretch that caught one lone corner). Two: 0 then 1 moves only the
     * base point, 1 then 0 only the top point, any other pair translates the box. None, or
     * three and more, change nothing. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* The 18 points of the vertex list; a stretch index is a vertex-list index. eOk. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* The shared stretch move: none or a zero offset changes nothing, one index is a grip
     * move, more translate the box. The status of the move made, else eOk. */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* The box of the 18 points. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Whatever the path, a new host line from the base point to the top point (without the
     * offset) with the box's properties; the caller owns it. Null when it cannot be
     * allocated. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* Conversions. */
    /* 1 when a 6 by 3 polygon mesh of the vertex list was added to model space, else 0 (a
     * mesh appended only in part is erased). */
    int copyAsMesh() const;
    /* Adds a polyface mesh of the six faces (18 vertices) to model space and appends its id
     * to ids; nothing when model space cannot be reached. The integers and the view
     * direction are not used. */
    void asAcDbPolyFaceMesh(int density, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, const AcDbObjectId& id, int first,
                            int density, AcArray<AcDbObjectId>& ids) const;
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, int first, int density,
                            AcArray<AcDbObjectId>& ids) const;
    /* Appends the orthographic projection onto the plane of each of the 12 edges (new
     * curves in no database, owned by the caller); an edge without a projection (seen
     * end-on) is left out. eOk. */
    Acad::ErrorStatus copyAs2DView(AcArray<void*>& curves, const AcGePlane& plane) const;
    /* Adds to model space the edges projected onto the current view plane and, when the
     * module draws centre lines, the projected centre line on the current layer. Answers 1. */
    int copyAs2DView() const;
    /* When the module's draw-mode word has the centre-line bit: appends a new centre line
     * from the base point to the top point + offset (the caller owns it). */
    void getAcDbCenterline(AcArray<void*>& curves) const;
    /* The box has no centre line of its own in hidden-line output: nothing is appended. */
    void getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const;
    /* A new solid of the frustum (in no database; the caller owns it): a block larger than
     * the box on every side cut by the planes of its six faces. Null when it cannot be
     * allocated or the box has no volume. The integer forms ignore their arguments; the
     * view-direction form appends the solid (null too) to entities. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const;
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const;
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;

    /* The host entities of the last section drawing (the hollowed solid), owned by the box. */
    const AcArray<AcDbEntity*>& drawables() const { return mDrawables; }

private:
    /* Rebuilds the drawables: the box's solid hollowed 0.0001 thick; none when the box has no
     * solid. */
    void getDrawables();
    /* Rebuilds the drawables and draws them through the world geometry; answers true. */
    bool worldDrawADT(AcGiWorldDraw* mode);
    void viewportDrawCenterLine(AcGiViewportDraw* mode) const;
    /* The six faces as polygons of four, selection marker 2. */
    void drawNonSilhItems(AcGiCommonDraw* mode) const;
    /* The 6 by 3 mesh of the vertex list, all 27 edges of the visibility, selection
     * marker 2. */
    void drawMesh(AcGiCommonDraw* mode, AcGiVisibility visibility) const;
    /* The shell of the six faces, all 24 edges of the visibility, selection marker 2. */
    void drawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const;
    /* The fields in record order; the version entry points at version, so that the
     * writers can file 1 whatever the box holds. */
    std::array<OvCustField, 13> filedFields(Adesk::UInt8* version) const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mBasePoint;
    double mBaseWidth = 0.0;
    double mBaseLength = 0.0;
    AcGePoint3d mTopPoint;
    double mTopWidth = 0.0;
    double mTopLength = 0.0;
    AcGeVector3d mOffset;
    AcGeVector3d mRefVec;
    Adesk::Int16 mMDensity = 6;
    Adesk::Int16 mNDensity = 3;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
    OvCustDrawables<AcDbEntity> mDrawables;
};

/* A new box from the full constructor's arguments, the base point, top point and offset as
 * three doubles each. Null when the allocation fails or a pointer is null. The caller owns
 * it; it is in no database. */
extern "C" OV_CUSTDB_API Ov_Box* ov_Box_new(const double* basePoint, double baseWidth,
                                            double baseLength, const double* topPoint,
                                            double topWidth, double topLength, const double* offset,
                                            double rotation, short mDensity, short nDensity,
                                            short drawStyle, short drawPersistant);
