/* cmdutil.cpp - what the host's own commands share: lists typed as text, UCS answers in the world,
 * the selection a command asks for and what an editing command tells it left alone. */
#include "ed_cmdutil.h"

#include "db_entity.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "rx_host.h"

namespace hosted {

AcDbDatabase* workingDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

// Only ASCII a to z are raised; every other character, such as an accented letter, stays as it is,
// so "Wand ä" becomes "WAND ä".
tstring upperAscii(tstring text) {
    for (TCHAR& c : text)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    return text;
}

// Splits at each separator and trims blanks (not tabs) at both ends; items that are empty or all
// blanks are dropped. With ',' the text " a , ,b," gives {"a", "b"}, and an empty text gives none.
// The loop runs while at is at most the size, so the part after the last separator is read too.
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
    // The selection is copied before the set is freed. A set that findSelection does not know
    // gives an empty selection, and the set is freed either way.
    const Selection* selection = findSelection(set);
    Selection out = selection ? *selection : Selection();
    acedSSFree(set);
    return out;
}

// True when the entity lies on a locked layer.
bool onLockedLayer(AcDbObjectId id) {
    // An entity or layer that cannot be opened counts as not locked, so it stays editable. The
    // entity is closed before its layer is opened.
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    const AcDbObjectId layerId = entity->layerId();
    entity->close();
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool locked = layer->isLocked();
    layer->close();
    return locked;
}

} // namespace

Selection askedSelection(int& status) {
    ads_name set;
    // With all arguments null, acedSSGet asks the user. On any status but RTNORM no set was made,
    // so nothing is freed and the selection is empty.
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

// Keeps the members not on a locked layer, in their order, and tells how many were left out. With
// 5 members of which 2 are locked, 3 come back and "2 were on a locked layer." is printed.
Members editableMembers(const Members& members) {
    Members editable;
    editable.reserve(members.size());
    for (const Member& member : members)
        if (!onLockedLayer(member.id))
            editable.push_back(member);
    const size_t locked = members.size() - editable.size();
    if (locked) {
        TCHAR text[80];
        _sntprintf(text, 80,
                   locked == 1 ? _T("%d was on a locked layer.\n")
                               : _T("%d were on a locked layer.\n"),
                   int(locked));
        ovrx_print(text);
    }
    return editable;
}

std::vector<AcDbObjectId> editableEntities(int& status) {
    std::vector<AcDbObjectId> ids;
    for (const Member& member : editableMembers(selectedMembers(status)))
        ids.push_back(member.id);
    return ids;
}

// Counts each refusal by its kind; eOk is no refusal and is not counted.
void Refusals::add(Acad::ErrorStatus status) {
    if (status == Acad::eNotApplicable)
        ++m_records;
    else if (status == Acad::eOutOfRange)
        ++m_tooFar;
    else if (status != Acad::eOk)
        ++m_others;
}

// Prints one line for each kind that has a count, in the order records, too far, others, and
// prints nothing when none was counted. It returns RTNORM either way, so a command can end with
// its value.
int Refusals::finish() const {
    const struct {
        int count;
        const TCHAR* format;
    } lines[] = {
        {m_records, _T("%d object(s) could not be changed: kept as record(s).\n")},
        {m_tooFar,
         _T("%d object(s) could not be changed: they would lie too far from the origin.\n")},
        {m_others, _T("%d object(s) could not be changed.\n")},
    };
    for (const auto& line : lines) {
        if (line.count) {
            TCHAR text[96];
            _sntprintf(text, 96, line.format, line.count);
            ovrx_print(text);
        }
    }
    return RTNORM;
}

} // namespace hosted
