/* plot.cpp - the console host's PLOT command: the model space of the current drawing drawn
 * into a PNG or SVG file (by the name's extension; a name in double quotes taken without them)
 * along a view direction, as wireframe or shaded (by default as the current viewport shows).
 * A file that cannot be written ends the command before the view is asked for. */
#include <cerrno>
#include <cstring>

#include "ap_host.h"
#include "ed_api.h"
#include "ed_host.h"
#include "gs_view.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "ovhost.h"
#include "render_plot.h"
#include "rx_host.h"

namespace ovhost {

namespace {

// The plot file's name (the whole line); a name ending in neither .png nor .svg is asked
// again. RTNORM, or RTCAN.
int askPlotName(tstring& fileName) {
    for (;;) {
        if (hosted::askFileName(_T("Enter plot file name (.png or .svg): "), fileName) != RTNORM)
            return RTCAN;
        if (endsWith(fileName, _T(".png")) || endsWith(fileName, _T(".svg")))
            return RTNORM;
        ovrx_print(_T("A plot file is named .png or .svg.\n"));
    }
}

// The view direction, looking from that point to the origin (0,0,1 for Enter); a zero
// direction shows nothing and is asked again. RTNORM, or RTCAN.
int askDirection(ads_point direction) {
    for (;;) {
        int status = acedGetPoint(nullptr, _T("Enter view direction <0,0,1>: "), direction);
        if (status == RTNONE) {
            direction[0] = direction[1] = 0.0;
            direction[2] = 1.0;
            return RTNORM;
        }
        if (status != RTNORM)
            return RTCAN;
        if (!AcGeVector3d(direction[0], direction[1], direction[2]).isZeroLength())
            return RTNORM;
        ovrx_print(_T("The view direction cannot be 0,0,0.\n"));
    }
}

// The window number of the current viewport (CVPORT), 0 when it cannot be read.
int currentWindow() {
    resbuf window{};
    return acedGetVar(_T("CVPORT"), &window) == RTNORM ? window.resval.rint : 0;
}

// Whether the graphics view of the current viewport shows shaded.
bool currentViewShaded() {
    const int window = currentWindow();
    if (window == 0)
        return false;
    const AcGsView* view = acgsGetGsView(window, false);
    return view && view->mode() >= AcGsView::kFlatShaded && view->mode() != AcGsView::kNone;
}

// Prints why a plot file cannot be written: the reason an errno gives, or none for 0.
void complainPlot(const tstring& fileName, int reason) {
    tstring message = _T("Cannot plot to \"") + fileName + _T("\"");
    if (reason != 0)
        message += _T(": cannot be written (") + ov::os::fromDisk(std::strerror(reason)) + _T(")");
    ovrx_print((message + _T(".\n")).c_str());
}

// Whether the plot file can be written, tried as the plot writes it (a file in its folder that
// would replace it, taken away again); false with the reason printed.
bool writable(const tstring& fileName) {
    const ov::os::FileReplacement trial(ov::os::nativePath(fileName));
    if (!trial.ready())
        complainPlot(fileName, trial.error());
    return trial.ready();
}

int plotCommand() {
    hosted::noStepOfUndo(); // as a save, it writes a file of the drawing and changes nothing
    AcApDocument* document = curDoc();
    tstring fileName;
    if (!document || askPlotName(fileName) != RTNORM || !writable(fileName))
        return RTCAN;
    const bool svg = endsWith(fileName, _T(".svg"));
    ads_point direction;
    if (askDirection(direction) != RTNORM)
        return RTCAN;
    // Enter plots as the current viewport shows (SHADE shades it).
    bool shaded = currentViewShaded();
    TCHAR mode[133] = _T("");
    acedInitGet(0, _T("Wireframe Shaded"));
    int status = acedGetKword(shaded ? _T("Enter draw mode [Wireframe/Shaded] <Shaded>: ")
                                     : _T("Enter draw mode [Wireframe/Shaded] <Wireframe>: "),
                              mode);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    ovrender::PlotView view;
    view.direction = AcGeVector3d(direction[0], direction[1], direction[2]);
    view.shaded = status == RTNORM ? tstring(mode) == _T("Shaded") : shaded;
    view.database = document->database();
    if (currentWindow() > 0)
        view.windowId = Adesk::UInt16(currentWindow());
    ovgi::DisplayList list;
    ovrender::PlotStatus plotted = ovrender::recordModelSpace(view.database, view, list);
    if (plotted == ovrender::PlotStatus::kOk)
        plotted = svg ? ovrender::plotSvg(list, view, ovrender::PlotSize(), fileName.c_str())
                      : ovrender::plotPng(list, view, ovrender::PlotSize(), fileName.c_str());
    if (plotted != ovrender::PlotStatus::kOk) {
        complainPlot(fileName, plotted == ovrender::PlotStatus::kWriteFailed ? errno : 0);
        return RTCAN;
    }
    ovrx_print((_T("Plotted to \"") + fileName + _T("\".\n")).c_str());
    return RTNORM;
}

} // namespace

void addPlotCommand() {
    hosted::addHostCommand(_T("PLOT"), plotCommand);
}

} // namespace ovhost
