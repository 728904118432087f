/* curve.cpp - the curve base: the host's defaults of the curve protocol. */
#include "db_curve.h"
#include "rx_define.h"

// Registers AcDbCurve as a runtime class derived from AcDbEntity.
OV_RX_DEFINE_MEMBERS(AcDbCurve, AcDbEntity, nullptr, nullptr)

AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;

// The base curve has no parameter range. This query and the point queries below return
// eNotApplicable and leave their output untouched until a derived curve overrides them.
Acad::ErrorStatus AcDbCurve::getStartParam(double&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d&, double&) const {
    return Acad::eNotApplicable;
}

// Sets the result to null before failing, so a caller never holds a stale pointer.
Acad::ErrorStatus AcDbCurve::getProjectedCurve(const AcGePlane&, const AcGeVector3d&,
                                               AcDbCurve*& projected) const {
    projected = nullptr;
    return Acad::eNotApplicable;
}

// The orthographic projection is the general one along the plane's own normal. A subclass that
// overrides getProjectedCurve therefore gets this for free.
Acad::ErrorStatus AcDbCurve::getOrthoProjectedCurve(const AcGePlane& plane,
                                                    AcDbCurve*& projected) const {
    return getProjectedCurve(plane, plane.normal(), projected);
}
