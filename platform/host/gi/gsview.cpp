/* gsview.cpp - the graphics views of the drawing windows, kept by window number, the program
 * export through which applications find them, and the graphics-system manager with the
 * model of the drawing's graphics (see gs_view.h). */
#include "gs_view.h"

#include <map>
#include <memory>

#include "os_module.h"

namespace {

std::map<int, std::unique_ptr<AcGsView>> views;
std::unique_ptr<AcGsManager> manager;

} // namespace

void AcGsModel::invalidate(InvalidationHint hint) {
    ++m_invalidations;
    m_lastHint = hint;
}

void AcGsModel::onGraphicsModified(std::intptr_t objectId) {
    m_modified.push_back(objectId);
}

int AcGsManager::anonymousGraphics(int viewportNumber) const {
    auto found = m_anonymous.find(viewportNumber);
    return found == m_anonymous.end() ? 0 : found->second;
}

void AcGsManager::addAnonymousGraphics(int viewportNumber) {
    ++m_anonymous[viewportNumber];
}

void AcGsManager::removeAnonymousGraphics(int viewportNumber) {
    if (viewportNumber == 0)
        m_anonymous.clear();
    else
        m_anonymous.erase(viewportNumber);
}

AcGsManager* acgsGetGsManager(AcGsView*) {
    if (!manager)
        manager = std::make_unique<AcGsManager>();
    return manager.get();
}

bool acgsRemoveAnonymousGraphics(int viewportNumber) {
    acgsGetGsManager()->removeAnonymousGraphics(viewportNumber);
    return true;
}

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
    manager.reset();
}
