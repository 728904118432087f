/* db_curve.h - the curve base of the host's curve entities: parameters, points along the
 * curve and projection onto a plane, with the host's defaults for entities without a curve. */
#pragma once

#include "AcGePlane.h"
#include "db_entity.h"

/* The overrides of a curve class: intersections and the curve protocol of AcDbCurve, its
 * projection apart. intersectWith answers the points where the curve meets a line, circle, arc,
 * ellipse, polyline or spline: exact for lines, circles and arcs, within a millionth of the size
 * for ellipses and splines; eNotApplicable for other entities. kExtendThis and kExtendArg extend
 * lines, arcs and ellipses to their full lines and turns. */
#define OVDB_CURVE_PROTOCOL_OVERRIDES                                                              \
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,                 \
                                    AcGePoint3dArray& points, Adesk::GsMarker thisMarker = 0,      \
                                    Adesk::GsMarker otherMarker = 0) const override;               \
    Acad::ErrorStatus getStartParam(double& param) const override;                                 \
    Acad::ErrorStatus getEndParam(double& param) const override;                                   \
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;                            \
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;                              \
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;            \
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
/* Those and the projection. */
#define OVDB_CURVE_OVERRIDES                                                                       \
    OVDB_CURVE_PROTOCOL_OVERRIDES                                                                  \
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,     \
                                        AcDbCurve*& projected) const override;

class OV_HOST_API AcDbCurve : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbCurve);
    ~AcDbCurve() override;

    virtual bool isClosed() const { return false; }
    /* The curve protocol. The base has no curve: each answers eNotApplicable and leaves its
     * results unchanged. Classes answer eInvalidInput for a parameter or point off the
     * curve. */
    virtual Acad::ErrorStatus getStartParam(double& param) const;
    virtual Acad::ErrorStatus getEndParam(double& param) const;
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
    /* The curve projected onto the plane along the direction, as a new curve in no database
     * with this curve's properties; the caller owns it. eInvalidInput (null result) for a
     * direction parallel to the plane or of zero length, or when the projection has no
     * extent (a line seen end-on). */
    virtual Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane,
                                                const AcGeVector3d& direction,
                                                AcDbCurve*& projected) const;
    /* getProjectedCurve along the plane's normal. */
    virtual Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane,
                                                     AcDbCurve*& projected) const;

protected:
    AcDbCurve();
};
