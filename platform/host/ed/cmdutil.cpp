/* cmdutil.cpp - what the host's own commands share: UCS answers in the world and the
 * selection a command asks for. */
#include "ed_cmdutil.h"

#include "ed_api.h"

namespace hosted {

AcGePoint3d worldPoint(const ads_point ucs) {
    Vec w = currentUcs().toWorld(fromPoint(ucs), false);
    return AcGePoint3d(w.x, w.y, w.z);
}

AcGeVector3d ucsNormal() {
    Vec z = currentUcs().z;
    return AcGeVector3d(z.x, z.y, z.z);
}

Members selectedMembers(int& status) {
    ads_name set;
    status = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
    if (status != RTNORM)
        return Members();
    const Members* members = findSet(set);
    Members out = members ? *members : Members();
    acedSSFree(set);
    return out;
}

std::vector<AcDbObjectId> selectedEntities(int& status) {
    std::vector<AcDbObjectId> ids;
    for (const Member& member : selectedMembers(status))
        ids.push_back(member.id);
    return ids;
}

} // namespace hosted
