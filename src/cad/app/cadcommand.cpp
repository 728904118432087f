/* cadcommand.cpp - coordinate systems, zoom, view, undo marks, points and block insertion
 * through the host's commands (ov_cadcommand.h). */
#include <cstdio>
#include <string>

#include "ed_api.h"
#include "ed_commands.h"
#include "lisp_app.h"
#include "os_files.h"
#include "ov_cadcommand.h"
#include "ov_cfg.h"
#include "ov_point_rx.h"
#include "sysvar.h"

namespace {

typedef std::basic_string<TCHAR> Text;

/* The host's answer for a command that completed. */
int done(int status) {
    // Any status other than RTNORM, such as a cancel or an error, gives 0.
    return status == RTNORM ? 1 : 0;
}

/* Sends a command of text items only. */
int send(const TCHAR* first, const TCHAR* second = nullptr, const TCHAR* third = nullptr) {
    // Items after the first null are dropped, so a null second ignores any third.
    if (!second)
        return done(acedCommand(RTSTR, first, RTNONE));
    if (!third)
        return done(acedCommand(RTSTR, first, RTSTR, second, RTNONE));
    return done(acedCommand(RTSTR, first, RTSTR, second, RTSTR, third, RTNONE));
}

/* UNDOCTL bits: undo on, undo limited to one step, a group open. */
const int kUndoOn = 1;
const int kUndoOneStep = 2;
const int kUndoGroupOpen = 8;
/* Heights of ov_CAD_zoomCenter up to this keep the current one. */
const double kSmallestHeight = 0.00001;
/* The longest path the host takes, terminator included. */
const size_t kPathSize = 260;

/* Sends a point as a point item, or Enter for a null one, after the leading texts. */
int sendUcsPoints(const double* const points[3]) {
    // Six items are chained: three leading option texts, then one for each of the three prompted
    // points. They live on the stack for the single acedCmd call.
    resbuf items[6] = {};
    const TCHAR* leading[3] = {_T("_.ucs"), _T("_New"), _T("_3point")};
    for (int i = 0; i < 6; i++) {
        // Only the last item ends the chain with a null rbnext.
        items[i].rbnext = i < 5 ? &items[i + 1] : nullptr;
        if (i < 3) {
            items[i].restype = RTSTR;
            items[i].resval.rstring = const_cast<TCHAR*>(leading[i]);
        } else if (points[i - 3]) {
            items[i].restype = RT3DPOINT;
            for (int k = 0; k < 3; k++)
                items[i].resval.rpoint[k] = points[i - 3][k];
        } else {
            items[i].restype = RTSTR;
            // An empty text answers the prompt with Enter, taking the host's default for that
            // point.
            items[i].resval.rstring = const_cast<TCHAR*>(_T(""));
        }
    }
    return done(acedCmd(items));
}

/* Sets an integer system variable. */
void setShort(const TCHAR* name, int value) {
    resbuf buffer = {};
    buffer.restype = RTSHORT;
    // The value is narrowed to short, so integers outside the short range do not survive.
    buffer.resval.rint = static_cast<short>(value);
    acedSetVar(name, &buffer);
}

bool hasFolder(const Text& name) {
    // Any backslash, slash or colon counts as a folder, so both "c:door" and "lib/door" are
    // treated as paths.
    return name.find_first_of(_T("\\/:")) != Text::npos;
}

bool hasExtension(const Text& name) {
    size_t dot = name.rfind(_T('.'));
    // A dot counts only when no separator follows it: "lib.v2\door" has no extension, while
    // "lib\door.dwg" has one.
    return dot != Text::npos && name.find_first_of(_T("\\/:"), dot) == Text::npos;
}

} // namespace

// A type other than the three listed sends nothing and gives 0.
int ov_CADCommand_ucs(int type) {
    switch (type) {
    case OV_CAD_UCS_VIEW:
        return send(_T("_.ucs"), _T("_New"), _T("_View"));
    case OV_CAD_UCS_PREVIOUS:
        return send(_T("_.ucs"), _T("_prev"));
    case OV_CAD_UCS_WORLD:
        return send(_T("_.ucs"), _T("_world"));
    default:
        return 0;
    }
}

int ov_CADCommand_ucs3CADP(const ads_point first, const ads_point second, const ads_point third) {
    // Running object snap is turned off so that the three points are taken as given; the old value
    // is restored afterwards, and it is 0 if it could not be read.
    const int snapping = ovcad::intVariableOr(_T("OSMODE"), 0);
    setShort(_T("OSMODE"), 0);
    const double* const points[3] = {first, second, third};
    const int answer = sendUcsPoints(points);
    setShort(_T("OSMODE"), snapping);
    return answer;
}

int ov_CADCommand_ucs3P(const double* first, const double* second, const double* third) {
    ads_point converted[3];
    const double* given[3] = {first, second, third};
    const double* points[3] = {nullptr, nullptr, nullptr};
    // A null point, or one whose conversion fails, is left null and sent as Enter; the elements of
    // converted are read only when their conversion succeeded.
    for (int i = 0; i < 3; i++)
        if (given[i] && ov_Point_toADSPoint(converted[i], given[i]))
            points[i] = converted[i];
    return ov_CADCommand_ucs3CADP(points[0], points[1], points[2]);
}

int ov_CADCommand_zoom(int type) {
    if (type == OV_CAD_ZOOM_EXTENT)
        return send(_T("._zoom"), _T("_extent"));
    return type == OV_CAD_ZOOM_PREVIOUS ? send(_T("_.zoom"), _T("_prev")) : 0;
}

int ov_CADCommand_view(int type) {
    if (type == OV_CAD_VIEW_UCS)
        return send(_T("._view"), _T("_ucs"));
    return type == OV_CAD_VIEW_PREVIOUS ? send(_T("_.view"), _T("_prev")) : 0;
}

int ov_CADCommand_undo(int type) {
    // Indexed by type minus OV_CAD_UNDO_ONE, so the table needs one entry for each type in the
    // accepted range, in the same order.
    static const TCHAR* const options[] = {_T("1"), _T("_back"), _T("_group"), _T("_end"),
                                           _T("_all")};
    if (type < OV_CAD_UNDO_ONE || type > OV_CAD_UNDO_ALL)
        return 0;
    return send(_T("._undo"), options[type - OV_CAD_UNDO_ONE]);
}

int ov_CADCommand_point(double x, double y, double z) {
    ads_point point = {x, y, z};
    return done(acedCommand(RTSTR, _T("_.point"), RT3DPOINT, point, RTNONE));
}

int ov_CADCommand_insertBlock(const TCHAR* block, const ads_point point) {
    if (!block || !point)
        return 0;
    // The three empty texts accept the host's default X scale, Y scale and rotation.
    return done(acedCommand(RTSTR, _T("._insert"), RTSTR, block, RT3DPOINT, point, RTSTR, _T(""),
                            RTSTR, _T(""), RTSTR, _T(""), RTNONE));
}

int ov_CADCommand_insertScaledBlock(const TCHAR* block, const ads_point point, double xScale,
                                    double yScale, double rotation) {
    if (!block || !point)
        return 0;
    return done(acedCommand(RTSTR, _T("._insert"), RTSTR, block, RT3DPOINT, point, RTREAL, xScale,
                            RTREAL, yScale, RTREAL, rotation, RTNONE));
}

int ov_CADCommand_execute(const TCHAR* command) {
    return command ? send(command) : 0;
}

int ov_CADAPCommand_execute(const TCHAR* function) {
    if (!function)
        return 0;
    resbuf name = {};
    name.restype = RTSTR;
    name.resval.rstring = const_cast<TCHAR*>(function);
    resbuf* result = nullptr;
    // Calls a loaded function by its name with no arguments. The result list is released here and
    // never returned; only the status is reported.
    const int status = acedInvoke(&name, &result);
    acutRelRb(result);
    return done(status);
}

int ov_CAD_zoom(double factor) {
    TCHAR text[64];
    // A factor of 2 gives "2.000000x", which zooms relative to the current view.
    _sntprintf(text, 64, _T("%lfx"), factor);
    text[63] = 0;
    return send(_T("._zoom"), text);
}

int ov_CAD_zoomWindow(const ads_point first, const ads_point second) {
    if (!first || !second)
        return 0;
    return done(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_w"), RT3DPOINT, first, RT3DPOINT,
                            second, RTNONE));
}

int ov_CAD_zoomCenter(const ads_point centre, double height) {
    if (!centre)
        return 0;
    // Any height up to 0.00001, including zero and negatives, sends Enter instead of a height, so
    // the current height is kept.
    if (height > kSmallestHeight)
        return done(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_c"), RT3DPOINT, centre, RTREAL,
                                height, RTNONE));
    return done(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_c"), RT3DPOINT, centre, RTSTR, _T(""),
                            RTNONE));
}

int ov_CAD_zoomPrevious(void) {
    return send(_T("._zoom"), _T("_p"));
}

int ov_CAD_zoomExtents(void) {
    return send(_T("._zoom"), _T("_e"));
}

int ov_CAD_insertBlock(const TCHAR* block, const ads_point point, double xScale, double yScale,
                       double rotation) {
    if (!block || !point)
        return 0;
    Text name = block;
    // Only names with a folder get ".dwg" added and are checked on disk; plain names go to the
    // insert command as given.
    if (hasFolder(name)) {
        if (!hasExtension(name))
            name += _T(".dwg");
        // A path of 260 characters or more, or one that does not exist, gives 0 without sending a
        // command.
        if (name.size() >= kPathSize || !ov::os::fileAccess(name, ov::os::accessExists))
            return 0;
    }
    return done(acedCommand(RTSTR, _T("._insert"), RTSTR, name.c_str(), RT3DPOINT, point, RTREAL,
                            xScale, RTREAL, yScale, RTREAL, rotation, RTNONE));
}

int ov_CAD_isUndoControlEnabled(void) {
    int control = 0;
    // An UNDOCTL of 1 gives 1; 3 (limited to one step) or an unreadable variable gives 0.
    return ovcad::intVariable(_T("UNDOCTL"), control) && (control & kUndoOn) &&
                   !(control & kUndoOneStep)
               ? 1
               : 0;
}

int ov_CAD_isUndoGroupOpen(void) {
    return (ovcad::intVariableOr(_T("UNDOCTL"), 0) & kUndoGroupOpen) ? 1 : 0;
}

// Always answers 1; the group is opened only when undo control is enabled, and the host's answer
// is dropped.
int ov_CAD_undoGroup(void) {
    if (ov_CAD_isUndoControlEnabled())
        send(_T("._undo"), _T("_group"));
    return 1;
}

int ov_CAD_undoEnd(void) {
    if (ov_CAD_isUndoGroupOpen())
        send(_T("_.undo"), _T("_end"));
    return 1;
}

// Closes any open group first, so that the group opened next does not nest inside the previous
// one.
int ov_CAD_undoEndGroup(void) {
    ov_CAD_undoEnd();
    if (ov_CAD_isUndoControlEnabled())
        send(_T("_.undo"), _T("_group"));
    return 1;
}

int ov_CAD_undoEndBack(void) {
    if (ov_CAD_isUndoGroupOpen())
        acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_end"), RTSTR, _T("_.undo"), RTSTR, _T("1"),
                    RTNONE);
    return 1;
}

int ov_CAD_undoReset(void) {
    // Whichever branch is taken, the answer is always 1.
    if (ov_CAD_isUndoControlEnabled())
        acedCommand(RTSTR, _T("_.undo"), RTSTR, _T("_c"), RTSTR, _T("_n"), RTSTR, _T("_.undo"),
                    RTSTR, _T("_a"), RTNONE);
    else
        send(_T("_.undo"), _T("_a"));
    return 1;
}
