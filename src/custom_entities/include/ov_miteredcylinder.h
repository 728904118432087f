/* ov_miteredcylinder.h - Ov_MiteredCylinder: the round pipe whose two ends are cut by planes
 * that need not be square to the axis. The start plane passes through the start point with
 * normal startVec, the end plane through the end point with normal endVec; a vector of either
 * sense describes the same plane, and a zero vector stands for a square cut. Everything not
 * overridden here (grips, snaps, stretch, extents, explode) is the round pipe's.
 *
 * Selection markers: 2 the wall, 4 the outline lines, 5 the start cut, 6 the end cut. */
#pragma once

#include "ov_cylinder.h"

class OV_CUSTDB_API Ov_MiteredCylinder : public Ov_Cylinder {
    OV_CUST_DECLARE_MEMBERS(Ov_MiteredCylinder)

    /* The round pipe's defaults and both vectors zero. */
    Ov_MiteredCylinder();
    /* The vectors are stored normalised (a zero vector stays zero). */
    Ov_MiteredCylinder(const AcGePoint3d& start, const AcGePoint3d& end, double radius,
                       const AcGeVector3d& startVec, const AcGeVector3d& endVec, short mDensity,
                       short nDensity, short drawStyle, short drawPersistant);

    AcGeVector3d startVec() const { return mStartVec; }
    AcGeVector3d endVec() const { return mEndVec; }

    /* The round pipe's record, then startVec and endVec: in DWG as two vectors, in DXF after
     * the subclass marker "Ov_MiteredCylinder" as groups 10 and 11. Nothing of the mitred
     * part is filed when the round pipe's part fails; the readers refuse non-finite vectors.
     * Each answers the filer's status. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* The round pipe's lines, then "Start Vector" and "End Vector" as directions in user
     * coordinates. */
    void list() const override;
    /* The round pipe's transformation, then both vectors by the same matrix (not normalised
     * again). eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The mitred mesh as proxy graphics when the working drawing saves them. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    /* Draws nothing, so that the host asks for viewportDraw; answers whether the
     * regeneration was aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* By the viewport's draw-mode word, regeneration type and render mode: centre line only,
     * clipped ends, mesh, wireframe, shell (the round pipe's broken pieces when the viewport
     * has breaks), centre lines. */
    void viewportDraw(AcGiViewportDraw* mode) override;

    /* A new solid of the pipe cut by both end planes (in no database, the caller owns it);
     * null for a pipe of no length or radius, or when the host refuses the solid. */
    AcDb3dSolid* asAcDb3dSolid() const;
    /* As above for a viewport window: null when the front clip plane of the current viewport
     * (of the viewport with the id) cuts the pipe, when the current viewport is not that
     * window (the user interface gives no id then), or when the pipe has breaks in the
     * window. Without the user interface the solid is made unless the pipe has breaks. */
    AcDb3dSolid* asAcDb3dSolid(int windowId) const;
    AcDb3dSolid* asAcDb3dSolid(int windowId, const AcDbObjectId& viewportId) const;

    /* The start plane's normal pointing away from the pipe body (against the axis), and the
     * end plane's normal pointing away from it (along the axis); a zero vector gives the
     * axis direction of a square cut. */
    AcGeVector3d outwardStartNormal() const;
    AcGeVector3d orientedEndNormal() const;

    /* The two mitred rings: n + 1 samples of the cross-section circle projected along the
     * axis onto the start plane, then the same onto the end plane (2(n + 1) points, each ring
     * closed by its last point). n is at least 3. */
    void getVertexList(AcGePoint3dArray& points, int n) const;
    /* The closed start and end outlines of 2n points each (n at least 2). Where the two cut
     * planes cross inside the pipe, the start outline keeps the arc on the pipe's side of
     * the end plane and is closed along the line where the planes meet. Each end point lies
     * on the end plane straight along the axis from its start point. With a clip plane, the
     * pairs of points on its side (signed distance 0 or more) are dropped, and a point on its
     * side whose partner is not is moved along the axis onto it; both rings keep the same
     * count. */
    void GetBoundPoints(int n, const AcGePlane* clipPlane, AcGePoint3dArray& startRing,
                        AcGePoint3dArray& endRing) const;
    /* The outline lines of the wall seen along the view direction, from the start cut to the
     * end cut; a line whose start lies beyond the end plane (the cuts cross before it) is
     * left out. Answers how many were set (0 when the pipe is seen along its axis). */
    int getOutlineLines(const AcGeVector3d& viewDir, AcGePoint3d (&lines)[2][2]) const;

    /* Conversions. */
    /* Appends the solid when there is one, then the round pipe's centre lines for hidden-line
     * output (new entities, the caller owns them). */
    void asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const;
    /* The wall between the cut outlines of GetBoundPoints (n, clipPlane) as a polyface mesh
     * of triangles in model space, the rim edges visible unless drawStyle makes that rim
     * invisible: its id, or the null id when it could not be added or the clip plane leaves
     * fewer than two generators. */
    AcDbObjectId MainPolyFaceMesh(int n, const AcGePlane* clipPlane) const;
    /* Nothing for a single-line pipe; else appends the id of the wall mesh of (n / 2, made
     * even, plus 2) outline points per half (no id when it could not be added). */
    void asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const;
    /* As above, the wall cut back to the front clip plane of the viewport with the id when
     * that plane is on; the view direction and viewport number are not used. */
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDir, const AcDbObjectId& viewportId,
                            int viewportNumber, int n, AcArray<AcDbObjectId>& ids) const;
    /* As above for the current viewport when its number is the viewport number. */
    void asAcDbPolyFaceMesh(const AcGeVector3d& viewDir, int viewportNumber, int n,
                            AcArray<AcDbObjectId>& ids) const;
    /* The outline seen along the view direction as new curves (the caller owns them): the two
     * cut outlines, then the outline lines. eOk. */
    Acad::ErrorStatus viewportDrawGetWireFrameEntities(const AcGeVector3d& viewDir,
                                                       AcArray<void*>& entities) const;
    /* Appends the outline projected onto the plane (new curves, the caller owns them). eOk.
     * The round pipe's copyAs2DView() adds it to model space with the centre lines. */
    Acad::ErrorStatus copyAs2DView(AcArray<void*>& curves, const AcGePlane& plane) override;
    using Ov_Cylinder::copyAs2DView;

protected:
    /* The mitred mesh: mDensity rows over the two rings of nDensity segments. */
    void viewportDrawMesh(AcGiViewportDraw* draw) const;
    void worldDrawMesh(AcGiWorldDraw* draw) const;
    /* The wall shell over the mitred rings, or the round pipe's broken pieces with these
     * cut planes when the viewport has breaks. */
    void viewportDrawShell(AcGiViewportDraw* draw) const;
    /* The two cut outlines (unless their rim is invisible) and the two outline lines seen
     * from the viewer, each left out where the cut planes cross before it ends. */
    void viewportDrawWireFrame(AcGiViewportDraw* draw) const;

private:
    /* The section symbol where the front plane cuts the pipe, as polyface meshes in model
     * space (ids appended): the cut circle carried along the axis onto the front plane, drawn
     * by the module's clipped-graphics type (0 baseball, 1 quadrants, others nothing), its
     * points beyond a mitre cut moved onto the line where the front plane meets that cut. */
    void clippedSymbolAsPolyFaceMesh(const AcGePlane& front, int n,
                                     AcArray<AcDbObjectId>& ids) const;
    /* The mitred pipe's own symbol figures on the cut ellipse (miteredcylinder_symbol.cpp). */
    void baseballAsPolyFaceMesh(AcGeEllipArc3d& ellipse, const AcGePlane& front,
                                AcArray<AcDbObjectId>& ids, int n) const;
    void quadsAsPolyFaceMesh(const AcGeEllipArc3d& ellipse, const AcGePlane& front,
                             AcArray<AcDbObjectId>& ids, int n) const;
    /* Moves the symbol points beyond a cut plane onto the line where the front plane meets
     * it. */
    void ModifyOutsidePoints(AcGePoint3dArray* lists[], int count, const AcGePlane& front) const;

    /* The mitred part's field table (groups 10 and 11). */
    std::array<OvCustField, 2> vectorFields() const;
    /* The plane through the point with the normal, or the plane square to the axis when the
     * normal is zero. */
    AcGePlane cutPlane(const AcGePoint3d& point, const AcGeVector3d& normal) const;

    AcGeVector3d mStartVec;
    AcGeVector3d mEndVec;
};

/* A new mitred pipe from the full constructor's arguments, the four arrays three doubles
 * each. Null when the allocation fails or an array is null. The caller owns it; it is in no
 * database. */
extern "C" OV_CUSTDB_API Ov_MiteredCylinder*
ov_MiteredCylinder_new(const double* start, const double* end, double radius,
                       const double* startVec, const double* endVec, short mDensity, short nDensity,
                       short drawStyle, short drawPersistant);
