/* gsview.cpp - the graphics views of the drawing windows, kept by window number, and the
 * program export through which applications find them (see gs_view.h). */
#include "gs_view.h"

#include <map>
#include <memory>

#include "os_module.h"

namespace {

std::map<int, std::unique_ptr<AcGsView>> views;

} // namespace

AcGsView* acgsGetGsView(int windowId, bool createIfNone) {
    auto found = views.find(windowId);
    if (found != views.end())
        return found->second.get();
    if (!createIfNone)
        return nullptr;
    return (views[windowId] = std::make_unique<AcGsView>()).get();
}

void ovgs_exportGetGsView(bool exported) {
    ov::os::setProgramExport(OVGS_GETGSVIEW_EXPORT,
                             exported ? reinterpret_cast<FARPROC>(&acgsGetGsView) : nullptr);
}

void ovgs_resetViews() {
    views.clear();
}
