/* db_spline.h - the host's spline entity: a B-spline (degree, knots, control points), rational
 * when it has a weight for each control point (evaluated in homogeneous coordinates). A spline made
 * from fit points is the cubic (order 4) through them whose knots are the running chord lengths
 * between the fit points (so its parameter runs from 0 to the length of the fit-point polygon),
 * leaving an end along the end tangent given there at unit speed (as other readers fit through end
 * tangents), with zero curvature at an end without one; it keeps its fit points, which its grips
 * move (a refit keeps the end tangents). */
#pragma once

#include <vector>

#include "db_curve.h"

class OV_HOST_API AcDbSpline : public AcDbCurve {
public:
    OV_RX_DECLARE_MEMBERS(AcDbSpline);
    /* An empty spline (no control points). */
    AcDbSpline();
    /* The cubic through the fit points (coincident neighbours count once). Only order 4
     * is fitted: another order, or fewer than two distinct points, leaves the spline
     * empty. The fit tolerance is kept (the curve passes through the points). */
    AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
    ~AcDbSpline() override;

    int degree() const;
    int numControlPoints() const;
    /* eInvalidInput for an index out of range. */
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    int numFitPoints() const;
    Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
    /* Refits through the fit points with this one moved (eInvalidInput for an index out
     * of range or a spline without fit points). */
    Acad::ErrorStatus setFitPointAt(int index, const AcGePoint3d& point);
    double fitTolerance() const;

    /* worldDraw: draws the curve as a polyline of 16 points per knot span. getGeomExtents: the box
     * of the drawn points. eInvalidExtents for an empty spline. transformBy: any transform: control
     * and fit points follow it. Grips: the fit points (the control points when there are none);
     * moving them refits (moves the control points). */
    OVDB_ENTITY_OVERRIDES
    /* Snaps: end snaps at the ends; nearest and perpendicular on the drawn points. */
    OVDB_OSNAP_OVERRIDE

    /* The curve protocol answers eInvalidInput for an empty spline
     * and for parameters outside the knot range. getParamAtPoint finds the nearest parameter and
     * refuses a point farther than the global point tolerance from the curve. getProjectedCurve:
     * the spline with its control and fit points projected (a projection keeps a B-spline a
     * B-spline). */
    OVDB_CURVE_OVERRIDES

    /* Filing after the curve part: DWG degree, fit tolerance, knots, control points, fit points,
     * weights (each a count and its values; no weights: non-rational), flags, then start and
     * end tangents, normal, knot and control point tolerances, which end tangents a DXF read
     * gave as zero (drawing files before the format's kVertexFlagsAsRead: none); DXF 100
     * "AcDbSpline", 210 normal (when not +z; a zero normal, which some writers give, is none given:
     * kept and written back as read), 70 flags as read (4 for rational: a spline with weights need
     * not say so), 71 degree, 72 knot count, 73 control point count, 74 fit point count, 42 knot
     * and 43 control point tolerance, 44 fit tolerance, 12 start and 13 end tangent (when
     * not zero, or given as zero: a zero tangent read is none for the fit, written back), 40 each
     * knot, 41 each weight, 10 each control point, 11 each fit point. Readers refuse counts that do
     * not match (knots = control points + degree + 1; weights none or one per control point), a
     * degree outside 1 to 11, decreasing or non-finite knots, weights that are not finite and
     * positive, tangents and tolerances that are not finite (eBadDxfSequence; DWG eDwgCorrupt or
     * eInvalidCount); a DXF spline flagged rational without weights has weights 1; a DXF spline
     * given by fit points alone is fitted, through its end tangents where given (refused where the
     * fit overflows). Drawing files before the format's kDxfRoundTripGroups kept the flags closed,
     * periodic, planar and linear (rational: with weights), no tangents, normal or tolerances. */
    OVDB_FILING_OVERRIDES

private:
    /* Sets the cubic through the fit points (see the constructor), leaving each end along its
     * tangent where one is given (not zero); false leaves it empty. */
    bool fit(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
             const AcGeVector3d& endTangent);
    /* Takes a B-spline when it is valid (see the filing rules); weights empty: non-rational. */
    bool take(int degree, const std::vector<double>& knots,
              const std::vector<AcGePoint3d>& controls, const std::vector<AcGePoint3d>& fits,
              const std::vector<double>& weights = {});
    AcGePoint3d evaluate(double param) const;
    AcGePoint3dArray drawnPoints() const;

    int m_degree = 3;
    std::vector<double> m_knots;
    std::vector<AcGePoint3d> m_controls;
    std::vector<AcGePoint3d> m_fits;
    std::vector<double> m_weights; // one per control point, or none (non-rational)
    Adesk::Int16 m_flags = 0;      // the DXF flags as read
    double m_fitTolerance = 0.0;
    double m_knotTolerance = 1e-10;
    double m_controlTolerance = 1e-10;
    AcGeVector3d m_startTangent; // zero: none given
    AcGeVector3d m_endTangent;
    Adesk::Int16 m_zeroTangents = 0; // the end tangents a DXF read gave as zero: start 1, end 2
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
};
