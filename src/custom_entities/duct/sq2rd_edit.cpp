/* sq2rd_edit.cpp - Ov_Sq2Rd in the host's editing: grip points and their moves, stretching,
 * transformation and object snaps by mode and by the selection marker the drawing put on each
 * item. */
#include "ov_sq2rd.h"

namespace {

// Each value is a position in the array getGripPoints builds. 2 and 3 are b1 and b3, and 6 to 9
// are q1 to q4. 10 is the centre point. Indices 4 and 5 (b2, b4) have no name here, so moveGrip
// changes nothing for them.
enum Sq2RdGrip {
    kStartGrip = 0,
    kEndGrip = 1,
    kCornerB1Grip = 2,
    kCornerB3Grip = 3,
    kFirstQuadrantGrip = 6,
    kLastQuadrantGrip = 9,
    kMiddleGrip = 10
};

} // namespace

Acad::ErrorStatus Ov_Sq2Rd::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    AcGePoint3d b1, b2, b3, b4, q1, q2, q3, q4;
    getBasePoints(b1, b2, b3, b4);
    getQuadPoints(q1, q2, q3, q4);
    // The order of this list fixes each grip's index, so it has to stay in step with Sq2RdGrip and
    // the branches of moveGrip.
    for (const AcGePoint3d& point :
         {getStartPoint(), getEndPoint(), b1, b3, b2, b4, q1, q2, q3, q4, getCenterPoint()})
        points.append(point);
    return Acad::eOk;
}

void Ov_Sq2Rd::moveGrip(int index, const AcGeVector3d& offset) {
    const AcGePoint3d s = getStartPoint(), e = getEndPoint();
    if (index == kStartGrip) {
        // A start moved onto the end is refused, so the axis keeps a nonzero length; the same
        // holds for the end below.
        if (s + offset != e)
            setStartPoint(s + offset);
    } else if (index == kEndGrip) {
        if (e + offset != s)
            setEndPoint(e + offset);
    } else if (index == kCornerB1Grip || index == kCornerB3Grip) {
        // b1 = s + baseVec and b3 = s - baseVec; b2 and b4 follow as their mirror images.
        const AcGeVector3d moved =
            index == kCornerB1Grip ? (s + mBaseVec + offset) - s : (s - mBaseVec + offset) - s;
        // moved is the corner's new offset from s: baseVec + offset for b1, offset − baseVec for
        // b3. For b3 the negation is stored, e.g. baseVec (1,0,0) and offset (0,1,0) give moved
        // (−1,1,0) and a new baseVec (1,−1,0). A zero result would put the corner on the start and
        // is ignored.
        if (moved != AcGeVector3d::kIdentity) {
            setBaseVec(index == kCornerB1Grip ? moved : -moved);
            // The base vector is set first, so takeSizeFromCorners runs on the moved corner.
            takeSizeFromCorners();
        }
    } else if (index >= kFirstQuadrantGrip && index <= kLastQuadrantGrip) {
        AcGePoint3d quadrants[4];
        getQuadPoints(quadrants[0], quadrants[1], quadrants[2], quadrants[3]);
        // index − 6 picks q1 to q4. The radius becomes the distance from the dragged quadrant
        // point to the end point e, so the round end stays centred there.
        setRadius((quadrants[index - kFirstQuadrantGrip] + offset).distanceTo(e));
    } else if (index >= kMiddleGrip) {
        // Every index from 10 up translates the whole entity.
        transformBy(AcGeMatrix3d::translation(offset));
    }
}

Acad::ErrorStatus Ov_Sq2Rd::moveGripPointsAt(const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) {
    assertWriteEnabled();
    // One grip edits the shape and two translate it; no grips, or three or more, leave it as it
    // was.
    if (indices.length() == 1)
        moveGrip(indices[0], offset);
    else if (indices.length() == 2)
        transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Sq2Rd::moveStretchPointsAt(const AcDbIntArray& indices,
                                                const AcGeVector3d& offset) {
    assertWriteEnabled();
    // When not stretchable, the whole entity is translated whatever indices are passed.
    if (isStretchable())
        return ov_Cust_moveStretchPointsAt(this, indices, offset);
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus Ov_Sq2Rd::getStretchPointsAt(AcGePoint3dArray& points) const {
    assertReadEnabled();
    // Start then end: stretch indices 0 and 1 refer to them in this order.
    points.append(getStartPoint());
    points.append(getEndPoint());
    return Acad::eOk;
}

/* End snaps by marker: the centre line (1) and the shell (2) give both axis ends, the round
 * end (3) its centre, the square end (4) its centre, the sides (5) the corners and the
 * quadrant points. */
Acad::ErrorStatus Ov_Sq2Rd::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                           const AcGePoint3d&, const AcGePoint3d&,
                                           const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray&) const {
    assertReadEnabled();
    // A zero marker yields no snap points in any mode.
    if (marker == 0)
        return Acad::eOk;
    const AcGePoint3d s = getStartPoint(), e = getEndPoint();
    AcGePoint3d b1, b2, b3, b4, q1, q2, q3, q4;
    getBasePoints(b1, b2, b3, b4);
    getQuadPoints(q1, q2, q3, q4);
    switch (mode) {
    case AcDb::kOsModeEnd:
        if (marker == 1 || marker == 2) {
            snapPoints.append(s);
            snapPoints.append(e);
        } else if (marker == 3) {
            snapPoints.append(e);
        } else if (marker == 4) {
            snapPoints.append(s);
        } else if (marker == 5) {
            for (const AcGePoint3d& point : {b1, b2, b3, b4, q1, q2, q3, q4})
                snapPoints.append(point);
        }
        break;
    // Mid snap ignores the marker and offers only the centre point.
    case AcDb::kOsModeMid:
        snapPoints.append(getCenterPoint());
        break;
    // Centre and node snaps both give the two axis ends, whatever the marker.
    case AcDb::kOsModeCen:
    case AcDb::kOsModeNode:
        snapPoints.append(s);
        snapPoints.append(e);
        break;
    case AcDb::kOsModeQuad:
        for (const AcGePoint3d& point : {q1, q2, q3, q4})
            snapPoints.append(point);
        break;
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Sq2Rd::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    mAxis.transformBy(transform);
    mBaseVec.transformBy(transform);
    mRefVec.transformBy(transform);
    // The radius is rescaled by the length the transform gives the circle's reference vector times
    // the radius. A matrix applied to a vector ignores translation, so moves keep the radius. If
    // refVec is a unit vector, a uniform scale of 2 turns radius 1 into 2.
    mRadius = (transform * (getCircle().refVec() * mRadius)).length();
    takeSizeFromCorners();
    xDataTransformBy(transform);
    return Acad::eOk;
}
