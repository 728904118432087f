/* gs_view.h - the graphics system of the host's drawing windows: the views (the render mode
 * each window shows and its camera), the model of the drawing's graphics and the manager that
 * holds them, with the background colour and the temporary (anonymous) graphics.
 *
 * The full CAD host program exports acgsGetGsView from the program itself, under the
 * decorated name its compiler gives the function; applications find it there by that name
 * and so tell a full CAD host from a host without graphics. ovgs_exportGetGsView makes the
 * running program such a host (the console host does it at start-up; tests choose). */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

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
    /* Marks the window's picture out of date, so that the host draws it again. */
    void invalidate() { ++m_invalidations; }
    /* The host's record: how often the view was invalidated. */
    int invalidations() const { return m_invalidations; }

private:
    int m_invalidations = 0;
    RenderMode m_mode = k2DOptimized;
    AcGePoint3d m_position = AcGePoint3d(0.0, 0.0, 1.0);
    AcGePoint3d m_target;
};

/* The graphics cached for a drawing's database: invalidating it makes the host draw the
 * entities again from their worldDraw and viewportDraw. */
class OV_HOST_API AcGsModel {
public:
    enum InvalidationHint {
        kInvalidateAll = 0,
        kInvalidateIsolines = 1,
        kInvalidateViewportCache = 2,
        kInvalidateLinetypes = 3,
        kInvalidateFacets = 4,
        kInvalidateFills = 5,
    };
    void invalidate(InvalidationHint hint);
    /* The host's record: how often the model was invalidated, and the last hint. */
    int invalidations() const { return m_invalidations; }
    InvalidationHint lastHint() const { return m_lastHint; }
    /* Objects whose graphics changed (recordGraphicsModified, told when they close): the
     * host draws them again. The record holds the ids (AcDbObjectId::asOldId) in the order
     * told. */
    void onGraphicsModified(std::intptr_t objectId);
    const std::vector<std::intptr_t>& graphicsModified() const { return m_modified; }

private:
    int m_invalidations = 0;
    InvalidationHint m_lastHint = kInvalidateAll;
    std::vector<std::intptr_t> m_modified;
};

/* The graphics-system manager of the drawing windows. */
class OV_HOST_API AcGsManager {
public:
    /* The model of the drawing database's graphics; never null. */
    AcGsModel* getDBModel() { return &m_model; }
    /* The windows' background colour as 0x00RRGGBB (black by default). */
    Adesk::UInt32 backgroundColor() const { return m_background; }
    void setBackgroundColor(Adesk::UInt32 colour) { m_background = colour & 0xFFFFFF; }
    /* Temporary graphics that belong to no entity (drawn by the host's own tools): how many
     * the viewport of the number shows; the host adds them with addAnonymousGraphics. */
    int anonymousGraphics(int viewportNumber) const;
    void addAnonymousGraphics(int viewportNumber);
    /* Removes them from the viewport of the number, or from every viewport for 0. */
    void removeAnonymousGraphics(int viewportNumber);

private:
    AcGsModel m_model;
    Adesk::UInt32 m_background = 0;
    std::map<int, int> m_anonymous;
};

/* The graphics-system manager (one for the host's windows; the view is accepted for the
 * host's signature). Never null. */
OV_HOST_API AcGsManager* acgsGetGsManager(AcGsView* view = nullptr);
/* Removes the temporary graphics of the viewport of the number (0: of every viewport); true.
 */
OV_HOST_API bool acgsRemoveAnonymousGraphics(int viewportNumber);

/* The view of the window with that number, kept by the host until ovgs_resetViews; made
 * when missing and createIfNone is set, else null. */
OV_HOST_API AcGsView* acgsGetGsView(int windowId, bool createIfNone);
/* Whether the running program exports acgsGetGsView under OVGS_GETGSVIEW_EXPORT. */
OV_HOST_API void ovgs_exportGetGsView(bool exported);
/* Deletes every view and starts the manager afresh; earlier answers of acgsGetGsView become
 * invalid. */
OV_HOST_API void ovgs_resetViews();
