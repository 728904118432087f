/* record.cpp - a drawing's model space drawn into a display list for a plot: every entity
 * through the recording drawing context, for a viewport looking along the plot's view. */
#include "render_internal.h"

#include "gs_view.h"

namespace ovrender {

PlotStatus recordModelSpace(AcDbDatabase* database, const PlotView& view, ovgi::DisplayList& list) {
    ViewPlane plane;
    if (database == nullptr || !plane.set(view.direction))
        return PlotStatus::kInvalidInput;
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (acdbOpenObject(modelSpace, database->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return PlotStatus::kInvalidInput;
    const AcDbObjectIdArray ids = modelSpace->entityIds();
    modelSpace->close();

    /* The viewport's eye system is the plot's view plane: its up axis is the plane's. A
     * shaded plot is a standard regeneration of a window whose graphics view shows shaded,
     * as a shaded viewport of the host is; the window's view is put back afterwards. */
    ovgi::DrawSettings settings;
    settings.regenType = kAcGiStandardDisplay;
    settings.view.target = AcGePoint3d::kOrigin;
    settings.view.camera = AcGePoint3d::kOrigin + plane.toViewer();
    settings.view.up = plane.up();
    settings.view.windowId = view.windowId;
    AcGsView* window = acgsGetGsView(settings.view.windowId, true);
    const AcGsView saved = *window;
    window->setMode(view.shaded ? AcGsView::kGouraudShaded : AcGsView::k2DOptimized);
    window->setView(settings.view.camera, settings.view.target);
    ovgi::Recorder recorder(list, settings);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        recorder.draw(entity->drawable());
        entity->close();
    }
    *window = saved;
    return PlotStatus::kOk;
}

} // namespace ovrender
