/* cmdutil.cpp - what the host's own commands share: lists typed as text, UCS answers in the world
 * and the selection a command asks for. */
#include "ed_cmdutil.h"

#include "ed_api.h"

namespace hosted {

AcDbDatabase* workingDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

tstring upperAscii(tstring text) {
    for (TCHAR& c : text)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    return text;
}

std::vector<tstring> trimmedItems(const tstring& text, TCHAR separator) {
    std::vector<tstring> items;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(separator, at);
        if (end == tstring::npos)
            end = text.size();
        const tstring item = text.substr(at, end - at);
        const size_t first = item.find_first_not_of(_T(' '));
        if (first != tstring::npos)
            items.push_back(item.substr(first, item.find_last_not_of(_T(' ')) - first + 1));
        at = end + 1;
    }
    return items;
}

AcGePoint3d worldPoint(const ads_point ucs) {
    Vec w = currentUcs().toWorld(fromPoint(ucs), false);
    return AcGePoint3d(w.x, w.y, w.z);
}

AcGeVector3d ucsNormal() {
    Vec z = currentUcs().z;
    return AcGeVector3d(z.x, z.y, z.z);
}

namespace {

// The selection of a set made just now, which is freed.
Selection takenSet(ads_name set) {
    const Selection* selection = findSelection(set);
    Selection out = selection ? *selection : Selection();
    acedSSFree(set);
    return out;
}

} // namespace

Selection askedSelection(int& status) {
    ads_name set;
    status = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
    return status == RTNORM ? takenSet(set) : Selection();
}

bool preselectedSelection(Selection& selection) {
    ads_name set;
    if (selectPreselected(set) != RTNORM)
        return false;
    selection = takenSet(set);
    return true;
}

Members selectedMembers(int& status) {
    return askedSelection(status).members;
}

std::vector<AcDbObjectId> selectedEntities(int& status) {
    std::vector<AcDbObjectId> ids;
    for (const Member& member : selectedMembers(status))
        ids.push_back(member.id);
    return ids;
}

} // namespace hosted
