/* trans.cpp - acedTrans: points and displacements between the world, the current UCS, the
 * display coordinate system of the current view and an entity coordinate system given by
 * its normal or by the entity. */
#include "db_proc.h"
#include "ed_api.h"
#include "ed_frames.h"

using hosted::Frame;
using hosted::Vec;

namespace {

// The entity coordinate system of an entity: by the normal in its data (group 210), the
// world's Z axis when it has none. False for a name that names no entity.
bool entityFrame(const ads_name name, Frame& frame) {
    resbuf* data = acdbEntGet(name);
    if (!data)
        return false;
    Vec normal{0, 0, 1};
    for (const resbuf* item = data; item; item = item->rbnext)
        if (item->restype == 210)
            normal = hosted::fromPoint(item->resval.rpoint);
    acutRelRb(data);
    return hosted::normalFrame(normal, frame);
}

// The frame a result buffer names: RTSHORT 0 world, 1 UCS, 2 display; RT3DPOINT the normal
// of an entity coordinate system; RTENAME an entity's coordinate system. False for anything
// else.
bool frameOf(const resbuf* system, Frame& frame) {
    if (!system)
        return false;
    if (system->restype == RTENAME)
        return entityFrame(system->resval.rlname, frame);
    if (system->restype == RT3DPOINT)
        return hosted::normalFrame(hosted::fromPoint(system->resval.rpoint), frame);
    if (system->restype != RTSHORT)
        return false;
    switch (system->resval.rint) {
    case 0:
        frame = Frame();
        return true;
    case 1:
        frame = hosted::currentUcs();
        return true;
    case 2:
        frame = hosted::displayFrame();
        return true;
    default:
        return false;
    }
}

} // namespace

int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement,
              ads_point result) {
    Frame source, target;
    if (!point || !result || !frameOf(from, source) || !frameOf(to, target))
        return RTERROR;
    Vec world = source.toWorld(hosted::fromPoint(point), displacement != 0);
    hosted::toPoint(target.fromWorld(world, displacement != 0), result);
    return RTNORM;
}
