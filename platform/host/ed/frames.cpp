/* frames.cpp - the current UCS (the working database's; the editor's own while there is no
 * database) and view, their histories and the system variables that show them (UCSORG,
 * UCSXDIR, UCSYDIR, VIEWCTR, VIEWSIZE, VIEWDIR: points given in the UCS). */
#include <vector>

#include "db_database.h"
#include "ed_frames.h"
#include "ed_api.h"
#include "ed_host.h"
#include "ed_notify.h"

namespace hosted {

namespace {

const size_t kHistory = 10; // earlier UCSs and views kept, as the host keeps them

struct View {
    Vec centre;
    double height = 9.0;
};

struct FrameState {
    Frame ucs;
    std::vector<Frame> earlierUcs;
    Vec viewDirection{0, 0, 1}; // world; from the target towards the viewer
    View view;
    std::vector<View> earlierViews;
};

FrameState& frameState() {
    static FrameState instance;
    return instance;
}

void setPoint(const TCHAR* name, Vec v) {
    resbuf value{};
    value.restype = RT3DPOINT;
    toPoint(v, value.resval.rpoint);
    setSystemVariable(name, &value);
}

// VIEWDIR: the editor's reactors are told when the view direction changes.
void publishViewDirection(Vec direction) {
    resbuf old{};
    acedGetVar(_T("VIEWDIR"), &old);
    Vec before{old.resval.rpoint[0], old.resval.rpoint[1], old.resval.rpoint[2]};
    if (length(before - direction) < 1e-12) {
        setPoint(_T("VIEWDIR"), direction);
        return;
    }
    notifySysVarWillChange(_T("VIEWDIR"));
    setPoint(_T("VIEWDIR"), direction);
    notifySysVarChanged(_T("VIEWDIR"), true);
}

// Writes the variables that show the UCS and the view.
void publish() {
    const FrameState& s = frameState();
    Frame ucs = currentUcs();
    setPoint(_T("UCSORG"), ucs.origin);
    setPoint(_T("UCSXDIR"), ucs.x);
    setPoint(_T("UCSYDIR"), ucs.y);
    publishViewDirection(ucs.fromWorld(s.viewDirection, true));
    setPoint(_T("VIEWCTR"), ucs.fromWorld(s.view.centre, false));
    resbuf size{};
    size.restype = RTREAL;
    size.resval.rreal = s.view.height;
    setSystemVariable(_T("VIEWSIZE"), &size);
}

template <typename T> void keep(std::vector<T>& history, const T& item) {
    history.push_back(item);
    if (history.size() > kHistory)
        history.erase(history.begin());
}

} // namespace

bool normalFrame(Vec normal, Frame& frame) {
    double n = length(normal);
    if (n < 1e-12)
        return false;
    Vec z = normal * (1.0 / n);
    Vec x = (std::fabs(z.x) < 1.0 / 64 && std::fabs(z.y) < 1.0 / 64) ? cross(Vec{0, 1, 0}, z)
                                                                     : cross(Vec{0, 0, 1}, z);
    x = x * (1.0 / length(x));
    frame = Frame{Vec{}, x, cross(z, x), z};
    return true;
}

Frame currentUcs() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return frameState().ucs;
    AcGePoint3d o = db->ucsorg();
    AcGeVector3d x = db->ucsxdir(), y = db->ucsydir();
    Frame ucs{Vec{o.x, o.y, o.z}, Vec{x.x, x.y, x.z}, Vec{y.x, y.y, y.z}, Vec{}};
    ucs.z = cross(ucs.x, ucs.y);
    return ucs;
}

// Makes a UCS current: the working database's, or the editor's own without a database.
static void applyUcs(const Frame& ucs) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db)
        db->setUcs(AcGePoint3d(ucs.origin.x, ucs.origin.y, ucs.origin.z),
                   AcGeVector3d(ucs.x.x, ucs.x.y, ucs.x.z),
                   AcGeVector3d(ucs.y.x, ucs.y.y, ucs.y.z));
    else
        frameState().ucs = ucs;
    publish();
}

void setUcs(const Frame& ucs) {
    keep(frameState().earlierUcs, currentUcs());
    applyUcs(ucs);
}

bool previousUcs() {
    FrameState& s = frameState();
    if (s.earlierUcs.empty())
        return false;
    Frame earlier = s.earlierUcs.back();
    s.earlierUcs.pop_back();
    applyUcs(earlier);
    return true;
}

Frame displayFrame() {
    Frame frame;
    normalFrame(frameState().viewDirection, frame);
    return frame;
}

void setView(Vec centre, double height) {
    keep(frameState().earlierViews, frameState().view);
    frameState().view = View{centre, height};
    publish();
}

Vec viewCentre() {
    return frameState().view.centre;
}

double viewHeight() {
    return frameState().view.height;
}

bool previousView() {
    FrameState& s = frameState();
    if (s.earlierViews.empty())
        return false;
    s.view = s.earlierViews.back();
    s.earlierViews.pop_back();
    publish();
    return true;
}

void resetFrames() {
    frameState() = FrameState();
    publish();
}

} // namespace hosted
