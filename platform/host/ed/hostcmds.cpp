/* hostcmds.cpp - the host's own commands of the coordinate system and the view: UCS (New with
 * an origin, 3point or View; Prev; World; Save, Restore and Delete of named systems, which
 * live with the open drawing) and ZOOM (Extents/All, which first brings the
 * drawing's extents up to date, Previous, Window, Center, a scale nX). Their prompts read the
 * current input like any prompt. */
#include <algorithm>
#include <cstdlib>
#include <map>

#include "db_database.h"
#include "ed_api.h"
#include "ed_frames.h"
#include "ed_host.h"
#include "ed_number.h"
#include "ed_perdrawing.h"
#include "os_text.h"
#include "rx_host.h"

using hosted::Frame;
using hosted::tstring;
using hosted::Vec;

namespace {

// A point typed at a prompt, which is given in the UCS, turned into world coordinates.
Vec ucsToWorld(const ads_point p) {
    return hosted::currentUcs().toWorld(hosted::fromPoint(p), false);
}

// A point answer, or the default point (in the UCS) for Enter.
int pointOr(const TCHAR* prompt, Vec fallback, Vec& out) {
    ads_point p;
    int status = acedGetPoint(nullptr, prompt, p);
    // Enter gives the fallback with RTNORM so the caller goes on; any other status is passed back
    // as it is.
    if (status == RTNONE) {
        out = fallback;
        return RTNORM;
    }
    out = hosted::fromPoint(p);
    return status;
}

// Builds a UCS from three points given in the current UCS: X runs from the origin to the second
// point, and Z is X crossed with the direction to the third. With Enter at the last two prompts,
// the defaults keep the current axes and only move the origin.
int ucsThreePoint() {
    Frame ucs = hosted::currentUcs();
    Vec origin, onX, onY;
    if (pointOr(_T("Specify new origin point <0,0,0>: "), Vec{}, origin) != RTNORM ||
        pointOr(_T("Specify point on positive portion of X-axis: "), origin + Vec{1, 0, 0}, onX) !=
            RTNORM ||
        pointOr(_T("Specify point on positive-Y portion of the UCS XY plane: "),
                origin + Vec{0, 1, 0}, onY) != RTNORM)
        return RTCAN;
    Vec o = ucs.toWorld(origin, false);
    Vec x = ucs.toWorld(onX, false) - o, inPlane = ucs.toWorld(onY, false) - o;
    Vec z = cross(x, inPlane);
    // Coincident or collinear points leave X or Z of zero length, which cannot be normalised.
    if (length(x) < 1e-12 || length(z) < 1e-12) {
        ovrx_print(_T("Points are collinear.\n"));
        return RTCAN;
    }
    x = x * (1.0 / length(x));
    z = z * (1.0 / length(z));
    // Y is taken as Z cross X, not the third point's direction, so the axes stay perpendicular
    // when that point is not at a right angle.
    hosted::setUcs(Frame{o, x, cross(z, x), z});
    return RTNORM;
}

// Named coordinate systems, per drawing by upper-case name; a drawing's go with it.
typedef std::map<tstring, Frame> NamedUcss;

hosted::PerDrawing<NamedUcss> allNamedUcss;

// Save, Restore or Delete a named system of the working drawing.
int ucsNamed(const tstring& option) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    TCHAR text[256];
    // Needs a working drawing and a non-empty name; Escape or an empty answer cancels.
    if (!database || acedGetString(0, _T("Enter name of UCS: "), text, 256) != RTNORM || !*text)
        return RTCAN;
    NamedUcss& named = allNamedUcss.of(database);
    tstring key = text;
    // Only ASCII letters are folded, so 'front' and 'FRONT' are one entry.
    for (TCHAR& c : key)
        c = TCHAR(c >= _T('a') && c <= _T('z') ? c - _T('a') + _T('A') : c);
    if (option == _T("Save")) {
        // Save overwrites a system of the same name.
        named[key] = hosted::currentUcs();
        return RTNORM;
    }
    auto found = named.find(key);
    if (found == named.end()) {
        // A missing name is reported, but the command still ends normally.
        ovrx_print((_T("UCS \"") + tstring(text) + _T("\" not found.\n")).c_str());
        return RTNORM;
    }
    if (option == _T("Restore"))
        hosted::setUcs(found->second);
    else
        named.erase(found);
    return RTNORM;
}

int ucsCommand() {
    TCHAR option[133];
    acedInitGet(0, _T("New Prev World 3point Save Restore Delete"));
    int status = acedGetKword(
        _T("Enter an option [New/Prev/World/3point/Save/Restore/Delete] <World>: "), option);
    // Enter at the first prompt does what World does.
    if (status == RTNONE) {
        hosted::setUcs(Frame());
        return RTNORM;
    }
    if (status != RTNORM)
        return RTCAN;
    tstring chosen = option;
    if (chosen == _T("3point"))
        return ucsThreePoint();
    if (chosen == _T("Save") || chosen == _T("Restore") || chosen == _T("Delete"))
        return ucsNamed(chosen);
    if (chosen == _T("World")) {
        hosted::setUcs(Frame());
    } else if (chosen == _T("Prev")) {
        if (!hosted::previousUcs())
            ovrx_print(_T("No previous UCS.\n"));
    } else {
        // New: a point moves only the origin and keeps the axes; Enter leaves the UCS as it is; a
        // keyword leads to 3point or View.
        ads_point origin;
        acedInitGet(0, _T("3point View"));
        status = acedGetPoint(nullptr, _T("Specify origin of new UCS or [3point/View] <0,0,0>: "),
                              origin);
        if (status == RTNORM) {
            Frame moved = hosted::currentUcs();
            moved.origin = ucsToWorld(origin);
            hosted::setUcs(moved);
        } else if (status == RTKWORD) {
            // After RTKWORD the keyword is fetched with acedGetInput; any keyword but 3point is
            // View.
            acedGetInput(option);
            if (tstring(option) == _T("3point"))
                return ucsThreePoint();
            Frame view = hosted::displayFrame(); // the XY plane faces the viewer
            // View keeps the current origin and takes the display frame's axes.
            view.origin = hosted::currentUcs().origin;
            hosted::setUcs(view);
        } else if (status != RTNONE) {
            return RTCAN;
        }
    }
    return RTNORM;
}

// Height over width of the screen from SCREENSIZE; 0.75 when the variable cannot be read or its
// width is not positive.
double screenAspect() {
    resbuf size{};
    if (acedGetVar(_T("SCREENSIZE"), &size) != RTNORM || size.resval.rpoint[0] <= 0.0)
        return 0.75;
    return size.resval.rpoint[1] / size.resval.rpoint[0];
}

// Shows the box between two world points (seen along the view direction).
void zoomBox(Vec a, Vec b) {
    Frame display = hosted::displayFrame();
    Vec da = display.fromWorld(a, false), db = display.fromWorld(b, false);
    // The height must fit the box both ways: a box 40 wide and 10 high on a 0.75 screen needs
    // max(10, 30) = 30.
    double height = std::max(std::fabs(db.y - da.y), std::fabs(db.x - da.x) * screenAspect());
    // Two corners with no extent on the display plane keep the current height and only recentre
    // the view.
    if (height < 1e-9)
        height = hosted::viewHeight();
    hosted::setView((a + b) * 0.5, height);
}

int zoomCommand() {
    ads_point first, second;
    // RSG_OTHER makes any typed text come back as RTKWORD, which is how a scale such as 2X reaches
    // the last branch.
    acedInitGet(RSG_OTHER, _T("All Center Extents Previous Window"));
    int status = acedGetPoint(
        nullptr,
        _T("Specify corner of window, scale (nX) or [All/Center/Extents/Previous/Window]: "),
        first);
    // Enter leaves the view unchanged.
    if (status == RTNONE)
        return RTNORM;
    if (status == RTNORM) {
        if (acedGetCorner(first, _T("Specify opposite corner: "), second) != RTNORM)
            return RTCAN;
        zoomBox(ucsToWorld(first), ucsToWorld(second));
        return RTNORM;
    }
    if (status != RTKWORD)
        return RTCAN;
    TCHAR answer[133];
    acedGetInput(answer);
    tstring option = answer;
    if (option == _T("All") || option == _T("Extents")) {
        if (AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase())
            database->updateExt(true);
        resbuf low{}, high{};
        acedGetVar(_T("EXTMIN"), &low);
        acedGetVar(_T("EXTMAX"), &high);
        if (low.resval.rpoint[0] <= high.resval.rpoint[0]) // an empty drawing has no extents
            zoomBox(hosted::fromPoint(low.resval.rpoint), hosted::fromPoint(high.resval.rpoint));
    } else if (option == _T("Previous")) {
        if (!hosted::previousView())
            ovrx_print(_T("No previous view saved.\n"));
    } else if (option == _T("Window")) {
        if (acedGetPoint(nullptr, _T("Specify first corner: "), first) != RTNORM ||
            acedGetCorner(first, _T("Specify opposite corner: "), second) != RTNORM)
            return RTCAN;
        zoomBox(ucsToWorld(first), ucsToWorld(second));
    } else if (option == _T("Center")) {
        ads_real height = hosted::viewHeight();
        if (acedGetPoint(nullptr, _T("Specify center point: "), first) != RTNORM)
            return RTCAN;
        // The current height is the default; zero and negative answers are refused by the prompt.
        acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
        status = acedGetDist(first, _T("Enter height: "), &height);
        if (status != RTNORM && status != RTNONE)
            return RTCAN;
        hosted::setView(ucsToWorld(first), status == RTNONE ? hosted::viewHeight() : height);
    } else {
        // A scale: a number, "nX" relative to the current view.
        tstring number = option;
        // A trailing X or x is dropped, so '2X' and '2' both halve the height: 10 becomes 5.
        if (!number.empty() && (number.back() == _T('x') || number.back() == _T('X')))
            number.pop_back();
        double factor = 0.0;
        // !(factor > 0.0) also refuses a NaN factor, along with zero and negatives.
        if (!hosted::decimalNumber(ov::os::toDisk(number), factor) || !(factor > 0.0)) {
            ovrx_print(_T("Requires a scale factor, a point or an option keyword.\n"));
            return RTCAN;
        }
        hosted::setView(hosted::viewCentre(), hosted::viewHeight() / factor);
    }
    return RTNORM;
}

// Registers both commands when this file's statics are initialised.
const bool hostCommandsAdded = [] {
    hosted::addHostCommand(_T("UCS"), ucsCommand);
    hosted::addHostCommand(_T("ZOOM"), zoomCommand);
    return true;
}();

} // namespace
