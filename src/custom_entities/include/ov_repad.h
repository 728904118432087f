/* ov_repad.h - Ov_RePad: a reinforcing pad, a plate of constant thickness lying on the outside
 * of a cylindrical vessel shell round the hole of a nozzle.
 *
 * Record: the centre Pc (where the nozzle axis meets the shell axis), the normal N (from the
 * shell axis along the nozzle axis; its length is the saddle collar's height and the olet's),
 * the shell radius R, the hole radius Rh, the axial vector A (along the shell axis; its length
 * is the half-length of the pad's outline), the radial length L (the half-extent across the
 * shell axis), the thickness T, the ring density and the drawStyle word. Forms by drawStyle:
 * 0x1 olet (a tapered boss from the outline to a flat ring at the hole), 0x2 saddle (the plain
 * pad with a collar round the hole), neither the plain pad.
 *
 * Geometry: up to six point rings (1 outline on the shell, 2 the outline raised by T, 3 the
 * hole on the top surface, 4 the hole on the shell, 5 and 6 the outer and inner top edges of
 * the saddle's collar), stacked olet 1 3; plain 1 2 3 4 1; saddle 1 2 3 5 6 4 1. A pad whose
 * construction lines miss the shell or whose sizes are degenerate (no shell radius, no axial
 * vector, no normal, no radial length, a hole wider than the shell) has no geometry: its ring
 * builders fail, and it draws and converts to nothing.
 *
 * Drawing selection markers: 1 centre line, 2 the pad. */
#pragma once

#include <array>

#include "AcGeMatrix3d.h"
#include "db_3dsolid.h"
#include "gi_draw.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_RePad : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_RePad)

    enum DrawBits { kOlet = 0x1, kSaddle = 0x2 };
    /* Number of rings a pad can have. */
    static const int kRingCount = 6;

    /* Version 48, everything zero but nDensity 16 and the module's default drawStyle. */
    Ov_RePad();
    /* Version 48; the fields as given, the axial vector then set through setAxialVec so the
     * stored normal is made perpendicular to it. */
    Ov_RePad(const AcGePoint3d& center, const AcGeVector3d& normal, double shellRadius,
             double holeRadius, const AcGeVector3d& axialVec, double radialLen, double thickness,
             Adesk::Int16 nDensity, Adesk::Int16 drawStyle);
    Ov_RePad(const Ov_RePad& other) = default;
    Ov_RePad& operator=(const Ov_RePad& other) = default;

    int version() const {
        assertReadEnabled();
        return mVersion;
    }
    void setVersion(int version) {
        assertWriteEnabled();
        mVersion = static_cast<Adesk::UInt8>(version);
    }
    AcGePoint3d center() const {
        assertReadEnabled();
        return mCenter;
    }
    void setCenter(const AcGePoint3d& center) {
        assertWriteEnabled();
        mCenter = center;
    }
    AcGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    /* Stores the normal, then makes the axial vector perpendicular to it (perpendicularTo). */
    void setNormal(const AcGeVector3d& normal);
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    void setRadius(double radius) {
        assertWriteEnabled();
        mRadius = radius;
    }
    double holeRadius() const {
        assertReadEnabled();
        return mHoleRadius;
    }
    void setHoleRadius(double radius) {
        assertWriteEnabled();
        mHoleRadius = radius;
    }
    AcGeVector3d axialVec() const {
        assertReadEnabled();
        return mAxialVec;
    }
    /* Stores the axial vector, then makes the normal perpendicular to it (perpendicularTo). */
    void setAxialVec(const AcGeVector3d& axialVec);
    double radialLen() const {
        assertReadEnabled();
        return mRadialLen;
    }
    void setRadialLen(double length) {
        assertWriteEnabled();
        mRadialLen = length;
    }
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    void setThickness(double thickness) {
        assertWriteEnabled();
        mThickness = thickness;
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
    int isOlet() const { return ov_Cust_flagIsSet(mDrawStyle, kOlet); }
    int isSaddle() const { return ov_Cust_flagIsSet(mDrawStyle, kSaddle); }
    /* true: the saddle bit cleared, then the olet bit set; false: the olet bit cleared. */
    void setAsOlet(bool on);
    /* true: the olet bit cleared, then the saddle bit set; false: the saddle bit cleared. */
    void setAsSaddle(bool on);

    /* The other vector of the pair made perpendicular to the reference: kept when it is
     * perpendicular already (global tolerance), the reference's perpVector when parallel,
     * else (reference x other) x reference (not normalised). */
    static AcGeVector3d perpendicularTo(const AcGeVector3d& reference, const AcGeVector3d& other);

    /* Geometry (no access assertion). Notation: N^ and A^ the unit normal and axial vector. */
    /* Pc + N^ R: where the nozzle axis meets the shell. */
    AcGePoint3d lowerHoleCenter() const;
    /* Saddle: Pc + N (the collar's top); olet and plain: Pc + N^ (R + T). */
    AcGePoint3d upperHoleCenter() const;
    /* Bands covered by face lists: olet 1, saddle 5, plain 3 (the bottom face on the shell is
     * left out). */
    int getRowCount() const;
    /* Rings drawn as a mesh or exploded: olet 2, saddle 6, plain 4. */
    int getMeshRingCount() const;
    /* The rings as open loops of n points, running clockwise seen from the nozzle (rings 3
     * to 6 reversed after building). Rings the form does not have are emptied. false, with
     * the rings emptied, when the pad has no geometry or n < 3. */
    bool getArrays(int n, AcGePoint3dArray (&rings)[kRingCount]) const;
    /* Appends to every ring of more than one point a copy of its first point. */
    static void closeArrays(AcGePoint3dArray (&rings)[kRingCount]);
    /* Appends the rings to out in the form's stacking order. */
    void assembleArrays(AcGePoint3dArray& out, const AcGePoint3dArray (&rings)[kRingCount]) const;
    /* Appends to list the triangles of triangleCount / 2 quads over consecutive open rings of
     * n points: per triangle 3 and three 0-based indices, two per quad, the last quad of each
     * ring closing back to its first point. */
    static void getFaceList(int n, int triangleCount, AcArray<Adesk::Int32>& list);
    /* The stacked open rings (appended to points when given) and the face list over
     * getRowCount() bands (appended when given). false (nothing appended) when the rings
     * cannot be built. */
    bool getShellData(int n, AcArray<Adesk::Int32>* faceList, AcGePoint3dArray* points) const;
    /* Empties the array and fills it with the form's rings closed (n + 1 points each, the last
     * equal to the first), all running counterclockwise seen from the nozzle and starting in
     * the direction of A, in the stacking order; n of 0 takes nDensity. The points per ring,
     * or 0 (array empty) when the pad has no geometry or n < 3. */
    virtual int getVertexList(AcGePoint3dArray* points, int n) const;

    /* Drawing: worldDraw leaves everything to viewportDraw (the module's shared world draw);
     * viewportDraw chooses by the viewport's draw mode, regeneration type and shade mode. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The ring polylines (marker 2), with the circle segment count of the shell radius. */
    virtual void worldDrawNonSilhItems(AcGiWorldDraw* mode);
    /* The edges where the shell's faces turn from facing the viewer to facing away. */
    virtual void viewportDrawSilhItems(AcGiViewportDraw* mode);
    /* Proxy graphics: the mesh with visible edges when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;

    /* Filing: version, centre, normal, R, Rh, A, L, T, nDensity, drawStyle (DXF 280 10 11 40
     * 41 12 42 43 170 171), read back as stored (the perpendicular rule is not applied). The
     * readers refuse non-finite values. Each answers the filer's status. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The entity part, then version, centre, normal, radius, hole radius, axial vector, radial
     * length, thickness and drawStyle. */
    void list() const override;

    /* Adds the points of getVertexList(nDensity) to the extents given (not reset); eOk. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* A new host line from Pc to the upper hole centre with the pad's properties, for any
     * path (caller owns it; null when it cannot be allocated). */
    AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const override;

    /* Editing. Snaps: end points, centres and nodes at the hole centres (Pc for an end point
     * of the centre line, marker 1). Grips: Pc + A, lower hole centre + A, lower hole centre +
     * A^ Rh, Pc + L (A^ turned -90 degrees about N), Pc, the lower and the upper hole centre.
     * Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Several grips translate the pad. One grip: 0 and 1 set the axial vector to the dragged
     * point's offset with its part along the normal removed, so the pad's frame stays square
     * (a drag that leaves no such part is ignored), 2 the hole radius (kept below |A|), 3 the
     * radial length (a drag onto Pc keeps it; capped at a quarter of the shell's circumference); 4
     * to 6 nothing. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* No stretch points; any stretch translates the pad (the status of transformBy). */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* The hole and shell radii follow the radii along the axial vector and the normal,
     * transformed as vectors (exact under a move however far); L and T scale with the shell
     * radius (kept when the old shell radius is 0); centre, normal and axial vector
     * transformed; extended data transformed. eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* New host entities outside any database (caller owns them), by the module's draw-mode
     * word: the centre line for 0x1; a 3D polyline per ring for 0x2; for 0x10 a polygon mesh
     * of the rings with the pad's properties on the current layer. Nothing but the centre line
     * for a pad without geometry. eOk. */
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

    /* Conversions. */
    /* A polygon mesh of the rings (nDensity steps) in model space: 1, or 0 when it could not
     * be made or appended. */
    int copyAsMesh();
    /* A polyface mesh of triangles over getRowCount() bands of n steps (n raised to even) in
     * model space: 1, or 0 when the pad has no geometry, the mesh has too many vertices for
     * its 16-bit face records, or the mesh could not be appended (nothing is left behind). */
    int copyAsPolyFaceMesh(int n);
    /* A polyface mesh through the module's builder, n used as given: 1 with its id appended
     * to ids, or 0 with nothing appended. */
    int asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids);
    int asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int n,
                           AcArray<AcDbObjectId>& ids) {
        return asAcDbPolyFaceMesh(n, ids);
    }
    int asAcDbPolyFaceMesh(AcGeVector3d, int, int n, AcArray<AcDbObjectId>& ids) {
        return asAcDbPolyFaceMesh(n, ids);
    }
    /* A new solid of the pad (caller owns it), or null for a pad without geometry or when
     * the modeller fails. */
    AcDb3dSolid* asAcDb3dSolid() const;
    AcDb3dSolid* asAcDb3dSolid(int) const { return asAcDb3dSolid(); }
    AcDb3dSolid* asAcDb3dSolid(int, const AcDbObjectId&) const { return asAcDb3dSolid(); }
    /* Appends the solid (when there is one); the pad has no hidden-line centre line. */
    void asAcDb3dSolid(const AcGeVector3d& viewDir, AcArray<void*>& entities) const;
    /* The pad has no centre line for hidden-line output: nothing is appended. */
    void getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>&) const {}
    void getAcDbCenterlineForHide(int, const AcGeVector3d&, AcArray<void*>&) const {}
    /* Every ring as a spline-fit 3D polyline projected onto the current view plane, and for
     * the draw-mode centre-line bit the projected centre line, appended to model space. 1, or
     * 0 for a pad without geometry. */
    int copyAs2DView();

protected:
    void viewportDrawCenterLine(AcGiViewportDraw* mode);
    void worldDrawCenterLine(AcGiWorldDraw* mode);
    void viewportDrawNonSilhItems(AcGiViewportDraw* mode);
    /* The mesh of the rings with every edge of the visibility: nDensity steps while the
     * module's draw-mode word has the mesh bit, else the view's segment count. */
    void viewportDrawMesh(AcGiViewportDraw* mode, AcGiVisibility visibility);
    void worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility);
    /* The mesh with nDensity steps; silhouette edges in a hide regeneration, else none. */
    void viewportDrawMesh(AcGiViewportDraw* mode);
    /* The shell over the face list (facet segment count made even), ring edges visible in a
     * hide regeneration and the other edges of the visibility. */
    void viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility visibility);
    void worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility);
    /* The shell over every band with its edges chosen by the view: the ring edges and, in a
     * standard display, the edges between faces turned to and away from the viewer. */
    void viewportDrawShell(AcGiViewportDraw* mode);
    void viewportDrawWireFrame(AcGiViewportDraw* mode);

private:
    std::array<OvCustField, 10> filedFields() const;
    /* The rings for the given segment count, open (getArrays) or closed (getVertexList). */
    bool buildRings(int n, bool closed, AcGePoint3dArray (&rings)[kRingCount]) const;
    void drawNonSilhItems(AcGiCommonDraw* draw, AcGiGeometry& geometry);
    void drawMesh(AcGiCommonDraw* draw, AcGiGeometry& geometry, AcGiVisibility visibility);
    void drawShell(AcGiCommonDraw* draw, AcGiGeometry& geometry, AcGiVisibility visibility);
    void moveGrip(int index, const AcGeVector3d& offset);

    Adesk::UInt8 mVersion = 48;
    AcGePoint3d mCenter;
    AcGeVector3d mNormal;
    double mRadius = 0.0;
    double mHoleRadius = 0.0;
    AcGeVector3d mAxialVec;
    double mRadialLen = 0.0;
    double mThickness = 0.0;
    Adesk::Int16 mNDensity = 16;
    Adesk::Int16 mDrawStyle = 0;
};

/* A new pad from the full constructor's arguments (points and vectors as three doubles);
 * null when the allocation fails or a pointer is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_RePad* ov_RePad_new(const double centre[3], const double normal[3],
                                                double shellRadius, double holeRadius,
                                                const double axialVec[3], double radialLen,
                                                double thickness, short nDensity, short drawStyle);
