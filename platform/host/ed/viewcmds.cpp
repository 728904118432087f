/* viewcmds.cpp - the host's own display commands: REGEN draws the current space again for
 * the current viewport, HIDE and SHADE set the render mode of the viewport's graphics view
 * (which plots and the entities' drawings read) and draw it as a hide or shade command,
 * MSPACE and PSPACE move between paper space and the floating viewports of a layout, and
 * VIEW saves, restores and deletes named views of the drawing being edited. */
#include <map>

#include "db_database.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_frames.h"
#include "ed_host.h"
#include "ed_perdrawing.h"
#include "ed_space.h"
#include "gi_displaylist.h"
#include "gs_view.h"
#include "rx_host.h"
#include "ed_cmdutil.h"

using hosted::tstring;
using hosted::Vec;

namespace {

int shortVariable(const TCHAR* name, int fallback) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint
                                                                          : fallback;
}

void setShortVariable(const TCHAR* name, int number) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = short(number);
    acedSetVar(name, &value);
}

// The window number of the current viewport (CVPORT).
int currentWindow() {
    return shortVariable(_T("CVPORT"), 2);
}

// Draws every entity of the current space for the current viewport, as a regeneration of
// the given type.
void regenerate(AcGiRegenType type) {
    hosted::Frame display = hosted::displayFrame();
    Vec centre = hosted::viewCentre();
    ovgi::DrawSettings settings;
    settings.regenType = type;
    settings.view.windowId = Adesk::UInt16(currentWindow());
    settings.view.target = AcGePoint3d(centre.x, centre.y, centre.z);
    settings.view.camera =
        settings.view.target + AcGeVector3d(display.z.x, display.z.y, display.z.z);
    settings.view.up = AcGeVector3d(display.y.x, display.y.y, display.y.z);
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, settings);
    for (const AcDbObjectId& id : hosted::spaceEntities()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        recorder.draw(entity->drawable());
        entity->close();
    }
}

int regenCommand() {
    regenerate(kAcGiStandardDisplay);
    return RTNORM;
}

// HIDE and SHADE: the viewport's view shows hidden lines or flat shading from now on.
int renderIn(AcGsView::RenderMode mode) {
    acgsGetGsView(currentWindow(), true)->setMode(mode);
    regenerate(kAcGiHideOrShadeCommand);
    return RTNORM;
}

int hideCommand() {
    return renderIn(AcGsView::kHiddenLine);
}

int shadeCommand() {
    return renderIn(AcGsView::kFlatShaded);
}

const int kPaperWindow = 1;

// A layout is shown (TILEMODE 0); otherwise the host's complaint.
bool inLayout() {
    if (shortVariable(_T("TILEMODE"), 1) == 0)
        return true;
    ovrx_print(_T("** Command not allowed unless TILEMODE is set to 0 **\n"));
    return false;
}

int mspaceCommand() {
    if (!inLayout())
        return RTNORM;
    if (currentWindow() != kPaperWindow)
        return RTNORM; // a floating viewport is current already
    const std::vector<int> floating = hosted::floatingViewports();
    if (floating.empty())
        ovrx_print(_T("There are no active model space viewports.\n"));
    else
        setShortVariable(_T("CVPORT"), floating.front());
    return RTNORM;
}

int pspaceCommand() {
    if (!inLayout())
        return RTNORM;
    if (currentWindow() == kPaperWindow)
        ovrx_print(_T("** Already in paper space **\n"));
    else
        setShortVariable(_T("CVPORT"), kPaperWindow);
    return RTNORM;
}

// Named views: the view centre and height, per drawing, by upper-case name. A drawing's
// views go with it.
struct NamedView {
    Vec centre;
    double height = 0.0;
};

typedef std::map<tstring, NamedView> Views;

hosted::PerDrawing<Views> allViews;

Views* drawingViews() {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database)
        return nullptr;
    return &allViews.of(database);
}

int askViewName(const TCHAR* prompt, tstring& name) {
    TCHAR text[256];
    if (acedGetString(0, prompt, text, 256) != RTNORM || !*text)
        return RTCAN;
    name = text;
    return RTNORM;
}

void listViews(const Views& views) {
    ovrx_print(_T("Saved views:\n"));
    for (const auto& view : views)
        ovrx_print((_T("  ") + view.first + _T("\n")).c_str());
}

int viewCommand() {
    Views* views = drawingViews();
    if (!views)
        return RTCAN;
    TCHAR option[133];
    acedInitGet(0, _T("? Delete Restore Save"));
    if (acedGetKword(_T("Enter an option [?/Delete/Restore/Save]: "), option) != RTNORM)
        return RTCAN;
    tstring chosen = option;
    if (chosen == _T("?")) {
        listViews(*views);
        return RTNORM;
    }
    tstring name;
    const TCHAR* prompt = chosen == _T("Save")      ? _T("Enter view name to save: ")
                          : chosen == _T("Restore") ? _T("Enter view name to restore: ")
                                                    : _T("Enter view name to delete: ");
    if (askViewName(prompt, name) != RTNORM)
        return RTCAN;
    tstring key = hosted::upperAscii(name.c_str());
    if (chosen == _T("Save")) {
        if (acdbSNValid(name.c_str(), 1) != RTNORM) {
            ovrx_print(_T("Invalid view name.\n"));
            return RTCAN;
        }
        (*views)[key] = NamedView{hosted::viewCentre(), hosted::viewHeight()};
        return RTNORM;
    }
    auto found = views->find(key);
    if (found == views->end()) {
        ovrx_print((_T("View \"") + name + _T("\" not found.\n")).c_str());
        return RTNORM;
    }
    if (chosen == _T("Restore"))
        hosted::setView(found->second.centre, found->second.height);
    else
        views->erase(found);
    return RTNORM;
}

const bool viewCommandsAdded = [] {
    hosted::addHostCommand(_T("REGEN"), regenCommand);
    hosted::addHostCommand(_T("HIDE"), hideCommand);
    hosted::addHostCommand(_T("SHADE"), shadeCommand);
    hosted::addHostCommand(_T("MSPACE"), mspaceCommand);
    hosted::addHostCommand(_T("PSPACE"), pspaceCommand);
    hosted::addHostCommand(_T("VIEW"), viewCommand);
    return true;
}();

} // namespace
