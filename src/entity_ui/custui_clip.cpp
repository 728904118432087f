/* custui_clip.cpp - the clip planes of viewports, as the entity module asks for them to cut
 * pipes back to the front clip plane and to draw the section symbol where a pipe is cut. */
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "custui_module.h"
#include "db_viewport.h"

namespace {

/* The clip planes lie this far inside the clip distances, so that a cut face is kept. */
const double kClipInset = 0.001;

/* The unit view direction of an open viewport. */
AcGeVector3d viewNormal(const AcDbViewport* viewport) {
    // The view direction is scaled to length 1, so a clip distance multiplied by it is a true
    // distance along the view.
    return viewport->viewDirection().normal();
}

/* The front clip plane of an open viewport, through its target moved by the distance. */
AcGePlane frontPlane(const AcDbViewport* viewport, double distance) {
    // The plane's normal is the unit view direction, and its point is the target moved along that
    // normal. For example, target (0,0,0), direction (0,0,5) and distance 2 give the plane z = 2
    // with normal (0,0,1).
    const AcGeVector3d n = viewNormal(viewport);
    return AcGePlane(viewport->viewTarget() + n * distance, n);
}

// Returns 0 for a null id, the open status when the viewport cannot be opened, and otherwise the
// close status, which is also 0 (eOk) on success; only *answer tells a crossing apart.
int frontClipped(const AcDbObjectId& viewportId, char* answer, const AcGeLinearEnt3d* segment) {
    *answer = 0;
    if (viewportId.isNull())
        return 0;
    AcDbViewport* viewport = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(viewport, viewportId, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d cut;
    // A crossing counts only while front clipping is on and a segment is given; the plane used is
    // the front clip distance without the inset.
    if (viewport->isFrontClipOn() && segment != nullptr &&
        frontPlane(viewport, viewport->frontClipDistance()).intersectWith(*segment, cut))
        *answer = 1;
    return viewport->close();
}

// Unlike frontClipped, success returns 1; a null id returns 0, and an open failure returns its
// error status with the outputs untouched.
int clipPlanes(const AcDbObjectId& viewportId, char* frontOn, char* backOn, AcGePlane* front,
               AcGePlane* back) {
    if (viewportId.isNull())
        return 0;
    AcDbViewport* viewport = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(viewport, viewportId, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    *frontOn = viewport->isFrontClipOn() ? 1 : 0;
    *backOn = viewport->isBackClipOn() ? 1 : 0;
    // Both distances are reduced by the inset, which pulls each plane toward the target. A front
    // distance of 10 puts the front plane 9.999 in front of the target; a back distance of 5 puts
    // the back plane 4.999 behind it.
    const double frontDistance = viewport->frontClipDistance() - kClipInset;
    const double backDistance = viewport->backClipDistance() - kClipInset;
    const AcGeVector3d n = viewNormal(viewport);
    const AcGePoint3d target = viewport->viewTarget();
    // The viewport is closed before the planes are built, because only the copied values are
    // needed.
    viewport->close();
    *front = AcGePlane(target + n * frontDistance, n);
    *back = AcGePlane(target - n * backDistance, n);
    return 1;
}

/* Whether the cut plane of one end (through point with the normal) meets the front plane in
 * a line that passes within the radius of the pipe's axis at that end. */
bool cutMeetsFrontNear(const AcGePlane& front, const AcGePoint3d& point, const AcGeVector3d& normal,
                       const AcGeVector3d& axis, double radius) {
    AcGeLine3d line;
    // When the end's cut plane is parallel to the front plane, there is no line of intersection
    // and the end is taken as not meeting it.
    if (!front.intersectWith(AcGePlane(point, normal), line))
        return false;
    // This plane holds the point and contains both the line's direction and the axis. The line is
    // therefore parallel to it, so one point on the line gives the same distance as any other.
    const AcGePlane across(point, line.direction().crossProduct(axis));
    return across.distanceTo(line.pointOnLine()) < radius;
}

} // namespace

int ov_AcCustUtil_is_Cylinder_Front_Clipped_VPObjId(const AcDbObjectId* viewportId, char* answer,
                                                    AcGeLinearEnt3d* segment) {
    // Without an answer slot the call fails with eInvalidInput; a null viewport id leaves *answer
    // at 0 and returns 0.
    if (answer == nullptr)
        return Acad::eInvalidInput;
    *answer = 0;
    return viewportId != nullptr ? frontClipped(*viewportId, answer, segment) : 0;
}

// The first argument is ignored; the viewport is always the current one.
int ov_AcCustUtil_is_Cylinder_Front_Clipped(void*, char* answer, AcGeLinearEnt3d* segment) {
    if (answer == nullptr)
        return Acad::eInvalidInput;
    return frontClipped(ov_CustUi_currentViewportId(), answer, segment);
}

int ov_AcCustUtil_getClipPlanes_From_VPObjId(const AcDbObjectId* viewportId, char* frontOn,
                                             char* backOn, AcGePlane* front, AcGePlane* back) {
    // Any missing output makes the call return 0 without opening the viewport.
    if (viewportId == nullptr || frontOn == nullptr || backOn == nullptr || front == nullptr ||
        back == nullptr)
        return 0;
    return clipPlanes(*viewportId, frontOn, backOn, front, back);
}

int ov_AcCustUtil_getClipPlanes_From_acadWindowId(void*, char* frontOn, char* backOn,
                                                  AcGePlane* front, AcGePlane* back) {
    const AcDbObjectId current = ov_CustUi_currentViewportId();
    return ov_AcCustUtil_getClipPlanes_From_VPObjId(&current, frontOn, backOn, front, back);
}

// Gives raw clip distances without the inset, and tests the crossing whether or not front clipping
// is on. When no current viewport opens, only *crosses is written (0).
void ov_AcCustUtil_getClipInfo_From_acadWindowId(void*, char* frontOn, double* front, char* backOn,
                                                 double* back, char* crosses,
                                                 AcGeLinearEnt3d* segment) {
    if (crosses == nullptr || frontOn == nullptr || front == nullptr || backOn == nullptr ||
        back == nullptr)
        return;
    *crosses = 0;
    const AcDbObjectId current = ov_CustUi_currentViewportId();
    AcDbViewport* viewport = nullptr;
    if (current.isNull() || acdbOpenObject(viewport, current, AcDb::kForRead) != Acad::eOk)
        return;
    *frontOn = viewport->isFrontClipOn() ? 1 : 0;
    *front = viewport->frontClipDistance();
    *backOn = viewport->isBackClipOn() ? 1 : 0;
    *back = viewport->backClipDistance();
    AcGePoint3d cut;
    if (segment != nullptr && frontPlane(viewport, *front).intersectWith(*segment, cut))
        *crosses = 1;
    viewport->close();
}

unsigned char ov_AcCustUtil_MiteredCylinder_IsFrontClipped(
    const AcDbObjectId* viewportId, const AcGePoint3d* start, const AcGeVector3d* startVec,
    const AcGePoint3d* end, const AcGeVector3d* endVec, const double* radius) {
    // With no viewport, the cylinder is reported as clipped (1); missing geometry reports not
    // clipped (0).
    if (viewportId == nullptr || viewportId->isNull())
        return 1;
    if (start == nullptr || startVec == nullptr || end == nullptr || endVec == nullptr ||
        radius == nullptr)
        return 0;
    AcDbViewport* viewport = nullptr;
    if (acdbOpenObject(viewport, *viewportId, AcDb::kForRead) != Acad::eOk)
        return 0;
    const bool on = viewport->isFrontClipOn();
    // The plane is built before closing, since the viewport pointer is not used afterwards.
    const AcGePlane front = frontPlane(viewport, viewport->frontClipDistance());
    viewport->close();
    if (!on)
        return 0;
    AcGePoint3d cut;
    // First the axis segment between the two ends is tested. If it stays clear, each mitered end
    // face is checked for meeting the front plane within the radius of the axis.
    if (front.intersectWith(AcGeLineSeg3d(*start, *end), cut))
        return 1;
    // Only the direction of the unnormalised axis matters, because it enters only a cross product.
    const AcGeVector3d axis = *end - *start;
    return cutMeetsFrontNear(front, *start, *startVec, axis, *radius) ||
                   cutMeetsFrontNear(front, *end, *endVec, axis, *radius)
               ? 1
               : 0;
}
