/* ov_rtorus.h - Ov_RTorus: the rectangular-section elbow, a bend of a rectangular duct about
 * an axis whose section may change linearly in width and height from the start of the bend
 * to its end (a reducing elbow).
 *
 * Geometry: the bend turns about the normal through the centre; angles are measured about
 * the normal from the start axis (its part at right angles to the normal, normalised), the
 * start section at the start angle and the end section sweep further on. The section centre
 * runs at the radius; the width lies across the bend (radially), the height along the
 * normal, whose positive side is the section's top.
 *
 * drawStyle bits: 0x1 open section (the top side is left open); width alignment 0x2 keeps
 * the inner face, 0x4 the outer face at the start section's; height alignment 0x8 keeps the
 * bottom face, 0x10 the top face at the start section's level; 0x20 centre line on hide.
 *
 * Vertex list: stations evenly spaced in angle from the lower of the two bend angles to the
 * higher, each contributing its corners outer top, outer bottom, inner bottom, inner top and,
 * for a closed section, outer top again (5 points, 4 when open).
 *
 * Drawing selection markers: 1 for everything drawn but the mesh's edges, whose markers are
 * their edge numbers. */
#pragma once

#include <array>

#include "db_3dsolid.h"
#include "db_arc.h"
#include "db_polygonmesh.h"
#include "gi_draw.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_RTorus : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_RTorus)

    enum DrawBits {
        kOpenSection = 0x1,
        kAlignInner = 0x2,
        kAlignOuter = 0x4,
        kAlignBottom = 0x8,
        kAlignTop = 0x10,
        kShowCenterlineOnHide = 0x20
    };

    /* Version 0, zero geometry, mDensity 8, nDensity 4 (3 when the module's default
     * drawStyle opens the section), the default drawStyle, drawPersistant 0. */
    Ov_RTorus();
    /* Stores every argument as given (vectors are not normalised), version 0; nDensity is
     * lowered by one when drawStyle opens the section. */
    Ov_RTorus(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
              const AcGeVector3d& startAxis, double startAngle, double sweep, double startWidth,
              double startHeight, double endWidth, double endHeight, short mDensity, short nDensity,
              short drawStyle, short drawPersistant);
    /* Copies take every field. */
    Ov_RTorus(const Ov_RTorus& other) = default;
    Ov_RTorus& operator=(const Ov_RTorus& other) = default;
    ~Ov_RTorus() override = default;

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
        return mCenter;
    }
    void setCenterPoint(const AcGePoint3d& center) {
        assertWriteEnabled();
        mCenter = center;
    }
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    AcGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    void setNormal(const AcGeVector3d& normal) {
        assertWriteEnabled();
        mNormal = normal;
    }
    AcGeVector3d startAxis() const {
        assertReadEnabled();
        return mStartAxis;
    }
    void setStartAxis(const AcGeVector3d& axis) {
        assertWriteEnabled();
        mStartAxis = axis;
    }
    double startAngle() const {
        assertReadEnabled();
        return mStartAngle;
    }
    void setStartAngle(double angle) {
        assertWriteEnabled();
        mStartAngle = angle;
    }
    double sweepAngle() const {
        assertReadEnabled();
        return mSweep;
    }
    void setSweepAngle(double sweep) {
        assertWriteEnabled();
        mSweep = sweep;
    }
    double tubeStartWidth() const {
        assertReadEnabled();
        return mStartWidth;
    }
    void setTubeStartWidth(double width) {
        assertWriteEnabled();
        mStartWidth = width;
    }
    double tubeStartHeight() const {
        assertReadEnabled();
        return mStartHeight;
    }
    void setTubeStartHeight(double height) {
        assertWriteEnabled();
        mStartHeight = height;
    }
    double tubeEndWidth() const {
        assertReadEnabled();
        return mEndWidth;
    }
    void setTubeEndWidth(double width) {
        assertWriteEnabled();
        mEndWidth = width;
    }
    double tubeEndHeight() const {
        assertReadEnabled();
        return mEndHeight;
    }
    void setTubeEndHeight(double height) {
        assertWriteEnabled();
        mEndHeight = height;
    }
    int mDensity() const {
        assertReadEnabled();
        return mMDensity;
    }
    void setMDensity(int density) {
        assertWriteEnabled();
        mMDensity = static_cast<Adesk::Int16>(density);
    }
    /* Stored and filed as given; the drawing and the conversions count the corners of a
     * station from the open-section bit, never from this value. */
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
    int showCenterlineOnHide() const {
        return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
    }
    /* 0 clears, 1 sets the bit, other values change nothing; the drawStyle as it was. */
    int setShowCenterlineOnHide(int on) {
        return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, on);
    }
    /* Stores the ten geometry values; densities and drawStyle are kept. No assertion. */
    void set(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
             const AcGeVector3d& startAxis, double startAngle, double sweep, double startWidth,
             double startHeight, double endWidth, double endHeight);

    /* Corners per station of the vertex list: 4 for an open section, else 5. */
    int pointsPerStation() const { return (mDrawStyle & kOpenSection) != 0 ? 4 : 5; }
    /* Appends the vertex list of stations + 1 stations (0 takes mDensity) to points and
     * answers the number of stations appended: none when the count is below 1. Sizes change
     * linearly from the start section to the end section; the alignment bits keep the
     * chosen faces at the start section's. */
    int getVertexList(AcGePoint3dArray& points, int stations) const;
    /* The bend segments a drawing context asks for: a full circle's segment count at the
     * radius (8 to 128 by the view's deviation) scaled by the size of the sweep, raised to
     * an even number; 0 for no sweep. */
    int viewSegmentCount(const AcGiCommonDraw* draw) const;

    /* Points on the centre line, in world coordinates (no assertion). */
    AcGePoint3d getStartPoint() const;
    /* The start point turned by half the sweep (by all of it) about the normal. */
    AcGePoint3d getMidPoint() const;
    AcGePoint3d getEndPoint() const;
    /* Where the tangents at the start and end points meet; (0,0,0) when they do not (a half
     * turn, no sweep). */
    AcGePoint3d getOuterPoint() const;
    /* Half the start (end) width outwards from the start (end) point. */
    AcGePoint3d getStartRadiusPt1() const;
    AcGePoint3d getEndRadiusPt1() const;

    /* Drawing. worldDraw draws nothing of its own and answers whether the regeneration was
     * aborted, so that the host asks for the viewport drawing. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Through the drawing gate, by the viewport's draw-mode word, regeneration type and
     * render mode: the mesh, the centre line alone, the wireframe or the shell, the centre
     * line after them. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The mesh with visible edges as proxy graphics, when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Filing: the fields in declared order. The readers refuse non-finite values; each
     * answers the filer's status; the DXF reader needs the subclass marker. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part and thirteen lines, one per filed field. */
    void list() const override;

    /* The box of the vertex list (mDensity stations); eInvalidExtents, extents untouched,
     * when the list is empty (mDensity below 1). */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Nothing for selection marker 0; otherwise the start and end points for end point, the
     * mid point for mid point, start, end and centre for centre. Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* Centre, start point, end point, outer point, mid point, start and end radius
     * points. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Dragging a grip does not reshape the elbow: eOk, nothing changes. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Moves the whole elbow by the offset, whatever the indices; transformBy's status. */
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* An edge sub-entity of index i is drawn by marker i + 1, a vertex by 1 for index 0
     * and by i otherwise; other types by none. eOk. */
    Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                               AcDbIntArray& markers) const override;
    /* Whatever the path, a new host arc along the centre line with the elbow's properties
     * (the caller owns it); null when it cannot be made. */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;
    /* The sizes and the radius scaled by the change of length of the normal (kept for a
     * zero normal), the centre, normal and start axis transformed, the normal and start axis
     * normalised; a reflection turns the normal back (so the bend is swept the mirrored
     * way) and swaps the height-alignment bits. Extended data transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* By the module's draw-mode word: the centre-line arc (centre-line bit, handed back) and
     * a polygon mesh appended to model space (mesh bit, not handed back). eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* A new host arc along the centre line, from the start point to the end point (caller
     * owns it, in no database); null when it cannot be allocated. */
    AcDbArc* newCenterLineArc() const;
    /* A polygon mesh of the vertex grid (mDensity stations) appended to model space and
     * closed: its id, or null (nothing left in the drawing) when it could not be made (also
     * for more rows than the host's 16-bit mesh sizes hold). */
    AcDbObjectId getMesh() const;

    /* Conversions. */
    /* 1 when getMesh made a mesh, else 0. */
    int copyAsMesh() const;
    /* The edges of the vertex grid (mDensity stations), and for the draw-mode centre-line
     * bit the centre-line arc, projected onto the current view plane and appended to model
     * space; an edge seen end-on, which has no projection, is left out. Answers 1. */
    int copyAs2DView() const;
    /* A new solid (caller owns it, in no database): the full closed rectangle revolved
     * about the bend axis by the sweep; null for a reducing elbow (sections differ), or
     * when the solid cannot be made. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const { return asAcDb3dSolid(); }
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const { return asAcDb3dSolid(); }
    /* Appends the solid, when there is one, to entities. */
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* The elbow adds no centre line to hidden-line output. */
    void getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>&) const {}
    void getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                  AcArray<void*>& entities) const {
        getAcDbCenterlineForHide(viewDirection, entities);
    }
    /* A polyface mesh of stations + 1 stations (0 takes mDensity) in model space, two
     * triangles per face of the grid: 1 with its id appended to ids, or 0 with nothing
     * appended when it could not be made (also for more vertices than the host's 16-bit
     * vertex numbers reach). The forms with a view direction pass their last
     * integer as the stations. */
    int asAcDbPolyFaceMesh(int stations, AcArray<AcDbObjectId>& ids) const;
    int asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int stations,
                           AcArray<AcDbObjectId>& ids) const {
        return asAcDbPolyFaceMesh(stations, ids);
    }
    int asAcDbPolyFaceMesh(AcGeVector3d, int, int stations, AcArray<AcDbObjectId>& ids) const {
        return asAcDbPolyFaceMesh(stations, ids);
    }

protected:
    /* The wireframe: end outlines (left out for a full turn of constant section) and the
     * four longitudinal edges, stations by the view. */
    void viewportDrawNonSilhItems(AcGiViewportDraw* mode) const;
    /* The centre-line arc in the centre-line colour and linetype. */
    void viewportDrawCenterLine(AcGiViewportDraw* mode) const;
    /* The mesh of the vertex grid, stations by the view when the module's word has the
     * wireframe bit, else mDensity. Edges visible; the section edges between the end
     * sections take the visibility, in the shell form only the outer face's edge of each
     * station (the others hidden); the two end sections stay visible. A silhouette shell
     * switches the drawing's silhouettes on while it is drawn. */
    void drawMesh(AcGiCommonDraw* mode, AcGiVisibility visibility, bool shell) const;

private:
    /* The filed fields in file order; the DXF groups follow the same order. */
    std::array<OvCustField, 15> filedFields() const;
    /* The unit in-plane axis of angle 0 and the unit normal. */
    AcGeVector3d unitStartAxis() const;
    AcGeVector3d unitNormal() const;
    /* The centre-line direction at the angle from the start axis. */
    AcGeVector3d radialAt(double angle) const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mCenter;
    double mRadius = 0.0;
    AcGeVector3d mNormal;
    AcGeVector3d mStartAxis;
    double mStartAngle = 0.0;
    double mSweep = 0.0;
    double mStartWidth = 0.0;
    double mStartHeight = 0.0;
    double mEndWidth = 0.0;
    double mEndHeight = 0.0;
    Adesk::Int16 mMDensity = 8;
    Adesk::Int16 mNDensity = 4;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::Int16 mDrawPersistant = 0;
};

/* A new elbow from the full constructor's values given as coordinate triples (caller owns
 * it, in no database); null when an array is missing or the allocation fails. */
extern "C" OV_CUSTDB_API Ov_RTorus*
ov_RTorus_new(const double* center, double radius, const double* normal, const double* startAxis,
              double startAngle, double sweep, double startWidth, double startHeight,
              double endWidth, double endHeight, short mDensity, short nDensity, short drawStyle,
              short drawPersistant);
