/* gs_view.h - the graphics views of the host's drawing windows: the render mode each window
 * shows and its camera.
 *
 * The full CAD host program exports acgsGetGsView from the program itself, under the
 * decorated name its compiler gives the function; applications find it there by that name
 * and so tell a full CAD host from a host without graphics. ovgs_exportGetGsView makes the
 * running program such a host (the console host does it at start-up; tests choose). */
#pragma once

#include "AcGePoint3d.h"
#include "gi_types.h"

/* The name under which the host program exports acgsGetGsView. */
#define OVGS_GETGSVIEW_EXPORT "?acgsGetGsView@@YAPAVAcGsView@@H_N@Z"

class OV_HOST_API AcGsView {
public:
    enum RenderMode {
        k2DOptimized = 0,
        kWireframe = 1,
        kHiddenLine = 2,
        kFlatShaded = 3,
        kGouraudShaded = 4,
        kFlatShadedWithWireframe = 5,
        kGouraudShadedWithWireframe = 6,
        kNone = 7,
    };

    /* A new view shows 2D optimised, from (0, 0, 1) towards the origin. */
    RenderMode mode() const { return m_mode; }
    void setMode(RenderMode mode) { m_mode = mode; }
    AcGePoint3d position() const { return m_position; }
    AcGePoint3d target() const { return m_target; }
    void setView(const AcGePoint3d& position, const AcGePoint3d& target) {
        m_position = position;
        m_target = target;
    }

private:
    RenderMode m_mode = k2DOptimized;
    AcGePoint3d m_position = AcGePoint3d(0.0, 0.0, 1.0);
    AcGePoint3d m_target;
};

/* The view of the window with that number, kept by the host until ovgs_resetViews; made
 * when missing and createIfNone is set, else null. */
OV_HOST_API AcGsView* acgsGetGsView(int windowId, bool createIfNone);
/* Whether the running program exports acgsGetGsView under OVGS_GETGSVIEW_EXPORT. */
OV_HOST_API void ovgs_exportGetGsView(bool exported);
/* Deletes every view; earlier answers of acgsGetGsView become invalid. */
OV_HOST_API void ovgs_resetViews();
