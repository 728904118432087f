/* screen.cpp - the screen as programs change it: the text or graphics screen (SCREENMODE)
 * and the redrawing, hiding and highlighting of entities (acedRedraw); its colours. */
#include <set>

#include "db_proc.h"
#include "ed_api.h"
#include "ed_host.h"
#include "gs_view.h"

namespace {

const short kTextScreen = 0, kGraphicsScreen = 1;
/* Layouts show white paper on a white background. */
const Adesk::UInt32 kLayoutColor = 0xFFFFFF;

// Holds the ids of entities that acedRedraw has hidden or highlighted; isHidden and isHighlighted
// read these sets.
struct Display {
    std::set<AcDbObjectId> hidden, highlighted;
};

// One instance, created on first use, shared by acedRedraw, the queries below and resetDisplay.
Display& display() {
    static Display state;
    return state;
}

// Returns whatever status the host's system-variable setter gives.
int showScreen(short mode) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = mode;
    return hosted::setSystemVariable(_T("SCREENMODE"), &value);
}

} // namespace

int acedTextScr() {
    return showScreen(kTextScreen);
}

int acedGraphScr() {
    return showScreen(kGraphicsScreen);
}

// A null or nil name means the whole drawing; any other name is redrawn in one of the modes from
// kRedrawShow through kRedrawUnhighlight.
int acedRedraw(const ads_name entity, int mode) {
    Display& state = display();
    if (entity == nullptr || acdbNameNil(entity)) {
        // The whole drawing: the hidden entities show again and the temporary graphics go.
        state.hidden.clear();
        acgsGetGsManager()->removeAnonymousGraphics(0);
        resbuf viewport{};
        // Only the current viewport's view is invalidated, and only when it has one.
        if (acedGetVar(_T("CVPORT"), &viewport) == RTNORM)
            if (AcGsView* view = acgsGetGsView(viewport.resval.rint, false))
                view->invalidate();
        return RTNORM;
    }
    AcDbObjectId id;
    AcDbEntity* object = nullptr;
    // A bad mode, a name without an object id or an object that won't open returns RTERROR before
    // either set changes.
    if (mode < kRedrawShow || mode > kRedrawUnhighlight ||
        acdbGetObjectId(id, entity) != Acad::eOk ||
        acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return RTERROR;
    switch (mode) {
    case kRedrawShow:
        state.hidden.erase(id);
        // Showing marks the entity's graphics as modified so the model draws it again.
        acgsGetGsManager()->getDBModel()->onGraphicsModified(id.asOldId());
        break;
    case kRedrawHide:
        // Hiding only records the id here.
        state.hidden.insert(id);
        break;
    case kRedrawHighlight:
        object->highlight();
        state.highlighted.insert(id);
        break;
    // Any other accepted mode unhighlights.
    default:
        object->unhighlight();
        state.highlighted.erase(id);
        break;
    }
    // Every switch branch ends here, so an opened object is always closed.
    object->close();
    return RTNORM;
}

namespace hosted {

bool isHidden(AcDbObjectId entity) {
    return display().hidden.count(entity) != 0;
}

bool isHighlighted(AcDbObjectId entity) {
    return display().highlighted.count(entity) != 0;
}

void resetDisplay() {
    // Assigning a fresh Display empties both sets at once.
    display() = Display();
}

} // namespace hosted

bool acedGetCurrentColors(AcColorSettings* settings) {
    // Only a null pointer fails; layout background and paper share one colour.
    if (settings == nullptr)
        return false;
    settings->modelBackground = acgsGetGsManager()->backgroundColor();
    settings->layoutBackground = kLayoutColor;
    settings->paperColor = kLayoutColor;
    return true;
}
