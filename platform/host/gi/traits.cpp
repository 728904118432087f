/* traits.cpp - the recorder's traits and its viewport: the eye system built from the view. */
#include "gi_internal.h"

namespace ovgi {

void RecordingTraits::setColor(Adesk::UInt16 color) {
    // Indices 0 to 256 are accepted. Anything larger leaves the current colour untouched rather
    // than failing.
    if (color <= 256)
        values.color.setColorIndex((Adesk::Int16)color);
}

Adesk::UInt16 RecordingTraits::color() const {
    return (Adesk::UInt16)values.color.colorIndex();
}

// Copies only colour, layer, linetype and linetype scale from the entity; other traits keep their
// values. A null entity changes nothing.
void RecordingTraits::setupForEntity(AcDbEntity* entity) {
    if (entity == nullptr)
        return;
    values.color = entity->entityColor();
    values.layerId = entity->layerId();
    values.linetypeId = entity->linetypeId();
    values.linetypeScale = entity->linetypeScale();
}

RecordingViewport::RecordingViewport(const ViewSettings& view,
                                     const std::vector<AcGeMatrix3d>& modelStack)
    : m_view(view), m_modelStack(modelStack) {
    AcGeVector3d toCamera = m_view.camera - m_view.target;
    // When the camera sits on the target there is no view direction. Looking down +z is assumed,
    // and the camera is moved one unit along it so the two points differ again.
    if (toCamera.isZeroLength()) {
        toCamera = AcGeVector3d(0.0, 0.0, 1.0);
        m_view.camera = m_view.target + toCamera;
    }
    m_viewDir = toCamera.normal();
    // Removes from the up vector its part along the view direction. When up is parallel to the
    // view nothing remains, and an arbitrary perpendicular is used instead.
    const AcGeVector3d up = m_view.up - m_viewDir * m_view.up.dotProduct(m_viewDir);
    m_up = up.isZeroLength() ? m_viewDir.perpVector() : up.normal();
    // Eye space has its origin at the target, x = up × viewDir, y = up, and z pointing toward the
    // camera. With viewDir (0,-1,0) and up +z, x is (1,0,0).
    m_eyeToWorld.setCoordSystem(m_view.target, m_up.crossProduct(m_viewDir), m_up, m_viewDir);
}

void RecordingViewport::getModelToEyeTransform(AcGeMatrix3d& transform) const {
    // The top of the model stack is the current model-to-world transform. It is composed with
    // world-to-eye, so the stack must not be empty.
    transform = m_eyeToWorld.inverse() * m_modelStack.back();
}

void RecordingViewport::getEyeToModelTransform(AcGeMatrix3d& transform) const {
    transform = m_modelStack.back().inverse() * m_eyeToWorld;
}

void RecordingViewport::getViewportDcCorners(AcGePoint2d& lowerLeft,
                                             AcGePoint2d& upperRight) const {
    lowerLeft = m_view.lowerLeft;
    upperRight = m_view.upperRight;
}

bool RecordingViewport::getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                                  double& back) const {
    clipFront = m_view.clipFront;
    clipBack = m_view.clipBack;
    front = m_view.front;
    back = m_view.back;
    // Reports whether any clipping is on; the four values are filled either way.
    return clipFront || clipBack;
}

} // namespace ovgi
