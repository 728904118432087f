/* torus_edit.cpp - Ov_Torus's editing protocol: transformation, grips and their moves, object
 * snaps by selection marker, sub-entity markers and the sub-entity copy. */
#include <cmath>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_settings.h"
#include "ov_torus.h"
#include "torus_shared.h"

namespace {

// ov_Torus_outerGripCount and ov_Torus_isHalfTurn match a sweep against kHalfTurn within
// kTurnTolerance. quarterBends starts its second bend kQuarterTurn after the start angle.
const double kHalfTurn = 3.1415926535892;
const double kQuarterTurn = 1.5707963267946;

// getOsnapPoints reads the selection marker against these values. Values 3 to 6 equal the
// silhouette and rim markers in torus_shared.h, which the drawing code sets.
enum Marker {
    kCenterLine = 1,
    kBody = 2,
    kFirstSilhouette = 3,
    kSecondSilhouette = 4,
    kStartRim = 5,
    kEndRim = 6
};

/* The ordinary grip layout: 0 outer point, 1 centre, 2 start, 3 end, 4 mid point, 5 start
 * radius point, 6 end radius point. */
enum TorusGrip {
    // These numbers apply after moveGripPointsAt folds the outer-point grips onto 0. Grips 0 and 4
    // have no name here and always move the whole bend.
    kCenterGrip = 1,
    kStartGrip = 2,
    kEndGrip = 3,
    kStartRadiusGrip = 5,
    kEndRadiusGrip = 6
};

/* A new tube radius from a dragged radius point: the distance d to the section centre, held at
 * the bend radius; d = 0 gives the bend radius when the other tube radius is 0 too (an elbow
 * keeps a tube), else 0. */
double draggedTubeRadius(double d, double bendRadius, double otherTubeRadius) {
    // With a bend radius of 10: d = 12 gives 10 and d = 4 gives 4. d = 0 gives 10 when the other
    // tube radius is 0, but 0 when it is 3.
    if (d > bendRadius)
        return bendRadius;
    if (d == 0.0)
        return otherTubeRadius == 0.0 ? bendRadius : 0.0;
    return d;
}

/* The half turn's two quarter bends, as its grips, snaps and centre lines see them. */
void quarterBends(const Ov_Torus& torus, Ov_Torus& first, Ov_Torus& second) {
    // Both quarters keep the bend's centre, radius, normal and start axis, and each takes half the
    // sweep. The second starts a quarter turn later, so it joins the first only for a sweep near
    // kHalfTurn.
    first.set(torus.centerPoint(), torus.radius(), torus.normal(), torus.startAxis(),
              torus.startAngle(), torus.sweepAngle() / 2.0, 1.0, 1.0);
    second.set(torus.centerPoint(), torus.radius(), torus.normal(), torus.startAxis(),
               torus.startAngle() + kQuarterTurn, torus.sweepAngle() / 2.0, 1.0, 1.0);
}

} // namespace

// The full turn is tested first. A sweep of 3.1416 lies within 0.0001 of kHalfTurn and gives 2,
// and 1.5708 gives 1. A negative sweep matches neither test and gives 1.
int ov_Torus_outerGripCount(double sweep) {
    if (std::fabs(sweep - kFullTurn) < kTurnTolerance)
        return 0;
    return std::fabs(sweep - kHalfTurn) < kTurnTolerance ? 2 : 1;
}

bool ov_Torus_isHalfTurn(double sweep) {
    return std::fabs(sweep - kHalfTurn) < kTurnTolerance;
}

// Appends to points without clearing it: start, outer and end of the first quarter, then of the
// second. For a half turn the first's end and the second's start lie together.
void ov_Torus_quarterLegs(const Ov_Torus& torus, AcGePoint3dArray& points) {
    Ov_Torus first, second;
    quarterBends(torus, first, second);
    for (const Ov_Torus* quarter : {&first, &second}) {
        points.append(quarter->getStartPoint());
        points.append(quarter->getOuterPoint());
        points.append(quarter->getEndPoint());
    }
}

Acad::ErrorStatus Ov_Torus::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // radialAt reads mNormal and mStartAxis, so all three lengths are measured before those two
    // change. Each length comes from a transformed vector, which carries no translation. A uniform
    // scale by 2 turns a radius of 10 into 20, while a non-uniform scale can change the two tube
    // radii differently.
    const AcGeVector3d startRadial = radialAt(mStartAngle);
    mTubeStartRadius = (transform * (startRadial * mTubeStartRadius)).length();
    mTubeEndRadius = (transform * (radialAt(mStartAngle + mSweepAngle) * mTubeEndRadius)).length();
    mRadius = (transform * (startRadial * mRadius)).length();
    mCenter.transformBy(transform);
    /* A reflection turns the sense of rotation: the reversed normal keeps the bend on the
     * mirror image of its path. */
    if (transform.det() < 0.0)
        mNormal = -mNormal;
    // The start axis may leave the plane normal to mNormal; unitStartAxis squares it up on each
    // use.
    mNormal.transformBy(transform);
    mNormal.normalize();
    mStartAxis.transformBy(transform);
    mStartAxis.normalize();
    xDataTransformBy(transform);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Torus::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    // The list holds 6 points plus the outer grips. A half turn gives 8, with the quarter corners
    // at 0 and 1 and the centre at 2; a full turn starts with the centre at 0. moveGripPointsAt
    // decodes indices by this order.
    const int outer = ov_Torus_outerGripCount(mSweepAngle);
    if (outer == 1) {
        points.append(getOuterPoint());
    } else if (outer == 2) {
        Ov_Torus first, second;
        quarterBends(*this, first, second);
        points.append(first.getOuterPoint());
        points.append(second.getOuterPoint());
    }
    points.append(mCenter);
    points.append(getStartPoint());
    points.append(getEndPoint());
    points.append(getMidPoint());
    points.append(getStartRadiusPt1());
    points.append(getEndRadiusPt1());
    return Acad::eOk;
}

/* Grip numbers are read in the layout getGripPoints gave, so that the radius grips change the
 * tube radii also in the half-turn and full-turn layouts. */
Acad::ErrorStatus Ov_Torus::moveGripPointsAt(const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) {
    assertWriteEnabled();
    // An empty list or more than two indices leaves the bend unchanged; with two, only the first
    // index is read.
    if (indices.isEmpty() || indices.length() > 2)
        return Acad::eOk;
    const int outer = ov_Torus_outerGripCount(mSweepAngle);
    // Maps an index onto the ordinary layout. With 2 outer grips, indices 0 and 1 become 0, index
    // 2 the centre and index 7 the end radius grip. With none, index 0 is the centre and index 5
    // the end radius grip.
    const int grip = indices[0] < outer ? 0 : indices[0] - outer + 1;
    // The moved radius point's distance from its section centre is the proposed tube radius for
    // that end. Both distances are computed for any grip, but only the radius branches read them.
    const double startD = (getStartRadiusPt1() + offset).distanceTo(getStartPoint());
    const double endD = (getEndRadiusPt1() + offset).distanceTo(getEndPoint());
    if (indices.length() == 1) {
        if (grip == kStartRadiusGrip)
            mTubeStartRadius = draggedTubeRadius(startD, mRadius, mTubeEndRadius);
        else if (grip == kEndRadiusGrip)
            mTubeEndRadius = draggedTubeRadius(endD, mRadius, mTubeStartRadius);
        else
            transformBy(AcGeMatrix3d::translation(offset));
        return Acad::eOk;
    }
    // A pair led by the centre or start radius grip gives a zero start tube a radius. Unlike
    // draggedTubeRadius, a zero end radius always yields the full bend radius: with radius 10 and
    // distance 4, the result is 10 when the end radius is 0 and 4 when it is 3.
    if ((grip == kStartRadiusGrip || grip == kCenterGrip) && mTubeStartRadius == 0.0) {
        mTubeStartRadius = startD > mRadius || mTubeEndRadius == 0.0 ? mRadius : startD;
    } else if ((grip == kEndRadiusGrip || grip == kStartGrip) && mTubeEndRadius == 0.0) {
        mTubeEndRadius = draggedTubeRadius(endD, mRadius, mTubeStartRadius);
    } else {
        transformBy(AcGeMatrix3d::translation(offset));
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Torus::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                           const AcGePoint3d& pickPoint,
                                           const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewTransform,
                                           AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // A zero marker gives no snap points in any mode.
    if (marker == 0)
        return Acad::eOk;
    // The third row of the view transform serves as the direction along which Near projects the
    // pick point.
    const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
    const AcGePoint3d start = getStartPoint(), end = getEndPoint();
    // Recomputes both silhouette lines for the current view and keeps the picked one: first for
    // marker 3, second otherwise.
    const auto silhouette = [this, marker](AcGePoint3dArray& line) {
        AcGePoint3dArray first, second;
        getEdgeArrays(&first, &second);
        line = marker == kFirstSilhouette ? first : second;
    };
    switch (mode) {
    case AcDb::kOsModeEnd:
        if (marker == kCenterLine) {
            AcArray<AcGePoint3dArray> legs;
            // Form 1 snaps to the arc's two ends. Any other form appends every point of each list
            // it filled; for a half turn these are the six quarter-bend points.
            const int form = ov_Torus_centerLineForm(*this, legs);
            if (form == 1) {
                snapPoints.append(start);
                snapPoints.append(end);
            } else {
                for (int i = 0; i < legs.length(); ++i)
                    snapPoints.append(legs[i]);
            }
        } else if (marker == kBody) {
            snapPoints.append(start);
            snapPoints.append(end);
        } else if (marker == kFirstSilhouette || marker == kSecondSilhouette) {
            AcGePoint3dArray line;
            silhouette(line);
            if (!line.isEmpty()) {
                snapPoints.append(line.first());
                snapPoints.append(line.last());
            }
        } else if (marker == kStartRim) {
            snapPoints.append(start);
        } else if (marker == kEndRim) {
            snapPoints.append(end);
        }
        break;
    case AcDb::kOsModeMid:
        // Every marker except the silhouettes snaps to the midpoint of the bend arc.
        if (marker != kFirstSilhouette && marker != kSecondSilhouette)
            snapPoints.append(getMidPoint());
        break;
    case AcDb::kOsModeCen:
        // The rims are circles centred on the start and end points, so those points are their
        // centres.
        if (marker == kCenterLine || marker == kFirstSilhouette || marker == kSecondSilhouette) {
            snapPoints.append(mCenter);
        } else if (marker == kBody) {
            snapPoints.append(start);
            snapPoints.append(mCenter);
            snapPoints.append(end);
        } else if (marker == kStartRim) {
            snapPoints.append(start);
        } else if (marker == kEndRim) {
            snapPoints.append(end);
        }
        break;
    case AcDb::kOsModeNode: {
        // Node mode ignores the marker; the corner is added only when the start and end tangent
        // lines intersect.
        snapPoints.append(start);
        snapPoints.append(end);
        AcGePoint3d corner;
        if (getOuterPoint(corner))
            snapPoints.append(corner);
        break;
    }
    case AcDb::kOsModePerp:
        // The foot is taken on the whole bend circle, so it can fall outside the swept arc.
        snapPoints.append(AcGeCircArc3d(mCenter, unitNormal(), mRadius).closestPointTo(lastPoint));
        break;
    case AcDb::kOsModeNear:
        if (marker == kCenterLine) {
            // The arc is built with rising angles from its lower end, measured from unitStartAxis
            // as radialAt measures them. For example, start 1 and sweep -0.5 give the range 0.5 to
            // 1.
            const double from = mSweepAngle < 0.0 ? mStartAngle + mSweepAngle : mStartAngle;
            const AcGeCircArc3d arc(mCenter, unitNormal(), unitStartAxis(), mRadius, from,
                                    from + std::fabs(mSweepAngle));
            snapPoints.append(arc.projClosestPointTo(pickPoint, view));
        } else if (marker == kFirstSilhouette || marker == kSecondSilhouette) {
            AcGePoint3dArray line;
            silhouette(line);
            for (int i = 0; i + 1 < line.length(); ++i)
                snapPoints.append(
                    AcGeLine3d(line[i], line[i + 1]).projClosestPointTo(pickPoint, view));
        } else if (marker == kStartRim || marker == kEndRim) {
            // The rim circle sits at the chosen end, with its normal along the bend's tangent
            // there and the tube radius of that end.
            const double angle = mStartAngle + (marker == kEndRim ? mSweepAngle : 0.0);
            const AcGeCircArc3d rim(marker == kEndRim ? end : start,
                                    radialAt(angle).crossProduct(unitNormal()),
                                    marker == kEndRim ? mTubeEndRadius : mTubeStartRadius);
            snapPoints.append(rim.projClosestPointTo(pickPoint, view));
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Torus::getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                     AcDbIntArray& markers) const {
    // Edge index k gives marker k + 1, so edge 0 maps to the centre line. Vertex index k gives
    // marker k, and vertex 0 also gives 1. Other sub-entity types add no marker.
    const AcDbSubentId& id = path.subentId();
    if (id.type() == AcDb::kEdgeSubentType)
        markers.append(static_cast<int>(id.index() + 1));
    else if (id.type() == AcDb::kVertexSubentType)
        markers.append(id.index() != 0 ? static_cast<int>(id.index()) : 1);
    return Acad::eOk;
}

AcDbEntity* Ov_Torus::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    // Any path yields a new arc along the bend, owned by the caller. It is null when allocation
    // fails and otherwise takes this entity's properties.
    AcDbArc* arc = newBendArc();
    if (arc != nullptr)
        arc->setPropertiesFrom(this, true);
    return arc;
}
