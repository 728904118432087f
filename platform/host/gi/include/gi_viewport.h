/* gi_viewport.h - the viewport an entity is drawn in: its eye coordinate system, camera,
 * window, display-coordinate rectangle and clipping planes. */
#pragma once

#include "AcGeMatrix3d.h"
#include "AcGeVector2d.h"
#include "gi_types.h"

/* Eye coordinates have their origin at the camera target, the z axis toward the camera (the
 * viewer) and the y axis along the camera's up direction. */
class OV_HOST_API AcGiViewport {
public:
    virtual ~AcGiViewport() = default;
    virtual void getModelToEyeTransform(AcGeMatrix3d& transform) const = 0;
    virtual void getEyeToModelTransform(AcGeMatrix3d& transform) const = 0;
    virtual void getCameraLocation(AcGePoint3d& location) const = 0;
    virtual void getCameraTarget(AcGePoint3d& target) const = 0;
    virtual void getCameraUpVector(AcGeVector3d& upVector) const = 0;
    /* The unit vector from the target toward the camera. */
    virtual AcGeVector3d viewDir() const = 0;
    /* The number of the window showing the viewport. */
    virtual Adesk::UInt16 acadWindowId() const = 0;
    /* The viewport's rectangle in display coordinates (pixels). */
    virtual void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const = 0;
    /* Whether front and back clipping are on and their distances from the target along the
     * view direction; answers true when either is on. */
    virtual bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                           double& back) const = 0;
};
