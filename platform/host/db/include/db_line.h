/* db_line.h - the host's line entity: a segment between two points, with a thickness along
 * its normal. Its parameter is the distance from the start point. */
#pragma once

#include "db_curve.h"

class OV_HOST_API AcDbLine : public AcDbCurve {
public:
    OV_RX_DECLARE_MEMBERS(AcDbLine);
    /* A line from the origin to the origin, normal +z, no thickness. */
    AcDbLine();
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    ~AcDbLine() override;

    AcGePoint3d startPoint() const;
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
    AcGePoint3d endPoint() const;
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    /* The unit normal; setNormal stores the unit vector of a non-zero normal (a zero one
     * answers eInvalidInput, the normal unchanged). */
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    /* Draws the segment; with a thickness, the face swept by it along the normal. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Lists the common properties, then the points, the length and the thickness. */
    void list() const override;

    /* The box of the end points (and of their copies moved by the thickness). */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Moves the points; the normal follows the transform and the thickness scales with it.
     * Extended-data points follow too. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Grips: start (end snap), middle (mid snap, moves the whole line), end (end snap). */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* Indices outside 0 to 2 are ignored. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Stretch points: start (0) and end (1). */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;

    /* Snaps: end (the two points), middle, nearest to the pick point, perpendicular (the
     * foot from the last point on the segment). */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snaps,
                                     AcDbIntArray& geomIds) const override;
    /* Points where it meets a line, circle, arc, ellipse, polyline or spline: exact for
     * lines, circles and arcs, within a millionth of the size for ellipses and splines;
     * eNotApplicable for other entities. kExtendThis and kExtendArg extend lines, arcs and
     * ellipses to their full lines and turns. */
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, Adesk::GsMarker thisMarker = 0,
                                    Adesk::GsMarker otherMarker = 0) const override;
    /* Parameters run from 0 at the start point to the length at the end point. */
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    /* A line between the projected end points, normal the plane's, no thickness. */
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;

    /* Filing after the entity part: DWG start, end, thickness, normal; DXF 100 "AcDbLine",
     * 39 thickness (when not 0), 10 start, 11 end, 210 normal (when not +z). The DXF reader
     * takes these groups in any order; a zero normal is refused (eBadDxfSequence, the DWG
     * reader eDwgCorrupt). */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    AcGePoint3d m_start;
    AcGePoint3d m_end;
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
};
