/* ssget.cpp - acedSSGet: selecting by mode (all, window, crossing, polygons, fence, last,
 * previous) and interactively from the input, with filter lists, the document's selection
 * filters and its input-context reactors. */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>

#include "db_proc.h"
#include "ed_api.h"
#include "ed_filter.h"
#include "ed_host.h"
#include "ed_sets.h"
#include "ed_shapes.h"
#include "ed_space.h"
#include "lisp_interp.h"
#include "rx_host.h"

using hosted::Frame;
using hosted::Member;
using hosted::Members;
using hosted::Method;
using hosted::Outline;
using hosted::Point2;
using hosted::Region;
using hosted::Selection;
using hosted::tstring;
using hosted::Vec;

namespace {

enum class Shape { kWindow, kCrossing, kFence };

Point2 toDisplay(const ads_point ucsPoint) {
    Vec world = hosted::currentUcs().toWorld(hosted::fromPoint(ucsPoint), false);
    Vec v = hosted::displayFrame().fromWorld(world, false);
    return Point2{v.x, v.y};
}

std::vector<Point2> rectangle(const ads_point a, const ads_point b) {
    Point2 p = toDisplay(a), q = toDisplay(b);
    return {{p.x, p.y}, {q.x, p.y}, {q.x, q.y}, {p.x, q.y}};
}

// A window or crossing between two corners (UCS), as a region of a selection.
Region cornerRegion(bool crossing, const ads_point a, const ads_point b) {
    Region region;
    region.crossing = crossing;
    region.given = {hosted::fromPoint(a), hosted::fromPoint(b)};
    region.outline = rectangle(a, b);
    return region;
}

// The points of a resbuf list of RTPOINT / RT3DPOINT items; false for another item.
bool pointList(const resbuf* list, std::vector<Point2>& points, std::vector<Vec>& ucs) {
    for (const resbuf* item = list; item; item = item->rbnext) {
        if (item->restype != RTPOINT && item->restype != RT3DPOINT)
            return false;
        points.push_back(toDisplay(item->resval.rpoint));
        ucs.push_back(hosted::fromPoint(item->resval.rpoint));
    }
    return true;
}

// The keys of the members' ids, for membership tests in constant time: a selection of many
// objects tested member by member against a list grew with the square of its size.
std::unordered_set<std::intptr_t> keysOf(const Members& members) {
    std::unordered_set<std::intptr_t> keys;
    keys.reserve(members.size());
    for (const Member& m : members)
        keys.insert(m.id.asOldId());
    return keys;
}

// The entities of the current space that the shape selects and the filter passes.
Members selectByShape(Shape shape, const std::vector<Point2>& points,
                      const hosted::SelectionFilter& filter, int region = -1) {
    Members members;
    Frame display = hosted::displayFrame();
    for (const AcDbObjectId& id : hosted::spaceEntities()) {
        Outline outline;
        if (!hosted::outlineOf(id, display, outline))
            continue;
        bool hit = shape == Shape::kWindow     ? hosted::insidePolygon(outline, points)
                   : shape == Shape::kCrossing ? hosted::crossesPolygon(outline, points)
                                               : hosted::crossesFence(outline, points);
        if (hit && filter.passes(id)) {
            Member member;
            member.id = id;
            member.method = shape == Shape::kWindow     ? Method::kWindow
                            : shape == Shape::kCrossing ? Method::kCrossing
                                                        : Method::kFence;
            member.region = region;
            members.push_back(member);
        }
    }
    return members;
}

// The entities a window or crossing region selects; the region joins the selection's.
Members selectByRegion(Region region, const hosted::SelectionFilter& filter, Selection& selection) {
    selection.regions.push_back(std::move(region));
    const Region& kept = selection.regions.back();
    return selectByShape(kept.crossing ? Shape::kCrossing : Shape::kWindow, kept.outline, filter,
                         int(selection.regions.size()) - 1);
}

bool usable(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    entity->close();
    return true;
}

Members byProgram(const std::vector<AcDbObjectId>& ids, const hosted::SelectionFilter& filter) {
    Members members;
    members.reserve(ids.size());
    for (const AcDbObjectId& id : ids)
        if (usable(id) && filter.passes(id)) {
            Member member;
            member.id = id;
            members.push_back(member);
        }
    return members;
}

// The last entity made in the current space, as the user sees it.
std::vector<AcDbObjectId> lastEntity() {
    const std::vector<AcDbObjectId> space = hosted::spaceEntities();
    if (space.empty())
        return {};
    return {space.back()};
}

// The previous selection's objects that are in the current space.
std::vector<AcDbObjectId> previousIds() {
    const AcDbObjectId space = hosted::currentSpaceId();
    std::vector<AcDbObjectId> ids;
    for (const Member& m : hosted::previousSelection()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, m.id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (entity->ownerId() == space)
            ids.push_back(m.id);
        entity->close();
    }
    return ids;
}

AcDbObjectIdArray idsOf(const Members& members) {
    AcDbObjectIdArray ids;
    for (const Member& m : members)
        ids.append(m.id);
    return ids;
}

// What a selection filter sees and changes of an interactive selection.
class Service : public AcEdSelectionSetService {
public:
    Service(Members& selection, Members& batch) : m_selection(selection), m_batch(batch) {}
    Acad::ErrorStatus ssNameX(bool subSelection, int index, resbuf*& result) override {
        Members& list = subSelection ? m_batch : m_selection;
        result = nullptr;
        if (index < 0 || size_t(index) >= list.size())
            return Acad::eInvalidInput;
        result = hosted::describe(list[size_t(index)]);
        return result ? Acad::eOk : Acad::eOutOfMemory;
    }
    Acad::ErrorStatus highlight(int index, const AcDbFullSubentPath& path) override {
        if (index < 0 || size_t(index) >= m_batch.size())
            return Acad::eInvalidInput;
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, m_batch[size_t(index)].id, AcDb::kForRead) == Acad::eOk) {
            entity->highlight(path);
            entity->close();
        }
        return Acad::eOk;
    }
    Acad::ErrorStatus add(resbuf* descriptions, const AcDbFullSubentPath*, bool) override {
        const resbuf* item = descriptions;
        Members added;
        while (item) {
            Member member;
            if (!hosted::memberOfDescription(item, member))
                return Acad::eInvalidInput;
            added.push_back(member);
        }
        m_batch.insert(m_batch.end(), added.begin(), added.end());
        return Acad::eOk;
    }
    Acad::ErrorStatus remove(int index) override {
        if (index < 0 || size_t(index) >= m_batch.size())
            return Acad::eInvalidInput;
        m_batch.erase(m_batch.begin() + index);
        return Acad::eOk;
    }

private:
    Members& m_selection;
    Members& m_batch;
};

// Offers a batch to the filters of the document, then adds it (or takes it out).
void applyBatch(Members& selection, Members batch, bool removing) {
    const void* document = hostlisp::currentDocument();
    std::vector<AcEdSSGetFilter*> filters = hosted::selectionFilters(document);
    if (!removing) {
        bool duplicates = hosted::duplicatesAllowed(document);
        std::unordered_set<std::intptr_t> selected = keysOf(selection), offered;
        offered.reserve(batch.size());
        Members fresh;
        fresh.reserve(batch.size());
        for (const Member& m : batch) {
            const std::intptr_t key = m.id.asOldId();
            if ((duplicates || !selected.count(key)) && offered.insert(key).second)
                fresh.push_back(m);
        }
        Service service(selection, fresh);
        for (AcEdSSGetFilter* filter : filters)
            filter->ssgetAddFilter(0, service, idsOf(selection), idsOf(fresh));
        selection.reserve(selection.size() + fresh.size());
        for (const Member& m : fresh)
            if (selected.insert(m.id.asOldId()).second)
                selection.push_back(m);
        return;
    }
    AcDbIntArray indexes;
    AcArray<AcDbFullSubentPath> paths;
    Service service(selection, batch);
    for (AcEdSSGetFilter* filter : filters)
        filter->ssgetRemoveFilter(0, service, idsOf(selection), idsOf(batch), indexes, paths);
    const std::unordered_set<std::intptr_t> removed = keysOf(batch);
    std::vector<bool> dropped(selection.size(), false);
    for (int i = 0; i < indexes.length(); ++i)
        if (indexes[i] >= 0 && size_t(indexes[i]) < selection.size())
            dropped[size_t(indexes[i])] = true;
    Members kept;
    for (size_t i = 0; i < selection.size(); ++i)
        if (!removed.count(selection[i].id.asOldId()) && !dropped[i])
            kept.push_back(selection[i]);
    selection = std::move(kept);
}

// The members an entity or selection-set name passed by a program stands for; false when
// the answer names neither.
bool namedAnswer(const tstring& answer, const hosted::SelectionFilter& filter, Members& batch) {
    bool isSet = false;
    ads_name name;
    if (!hosted::readNameAnswer(answer, isSet, name))
        return false;
    std::vector<AcDbObjectId> ids;
    if (isSet) {
        Members* members = hosted::findSet(name);
        if (!members)
            return false;
        for (const Member& m : *members)
            ids.push_back(m.id);
    } else {
        AcDbObjectId id;
        if (acdbGetObjectId(id, name) != Acad::eOk)
            return false;
        ids.push_back(id);
    }
    batch = byProgram(ids, filter);
    return true;
}

// The entity through a point (UCS) within the pick box, as a picked member when the filter
// passes it; false when no entity passes through the point.
bool pickAt(const ads_point pick, const hosted::SelectionFilter& filter, Members& batch) {
    AcDbObjectId hit;
    Vec world = hosted::currentUcs().toWorld(hosted::fromPoint(pick), false);
    if (!hosted::entityAt(world, hit))
        return false;
    if (filter.passes(hit)) {
        Member member;
        member.id = hit;
        member.method = Method::kPick;
        member.pick = hosted::fromPoint(pick);
        batch.push_back(member);
    }
    return true;
}

// Asks for polygon (or fence) points until Enter; false when cancelled.
bool askPolygon(std::vector<Point2>& points, std::vector<Vec>& given) {
    ads_point first, next;
    if (acedGetPoint(nullptr, _T("First polygon point: "), first) != RTNORM)
        return false;
    points.push_back(toDisplay(first));
    given.push_back(hosted::fromPoint(first));
    for (;;) {
        int status = acedGetPoint(first, _T("Specify endpoint of line or [Undo]: "), next);
        if (status == RTNONE)
            return true;
        if (status != RTNORM)
            return false;
        points.push_back(toDisplay(next));
        given.push_back(hosted::fromPoint(next));
        for (int i = 0; i < 3; ++i)
            first[i] = next[i];
    }
}

// The interactive selection: RTNORM with the members selected, or RTCAN. made is set once
// anything was selected: the set then exists, even when everything was removed again.
int selectInteractively(const hosted::SelectionFilter& filter, Selection& selection, bool& made) {
    bool removing = false;
    for (;;) {
        acedInitGet(RSG_OTHER,
                    _T("Window Crossing WPolygon CPolygon Fence ALL Last Previous Remove Add"));
        ads_point pick;
        int status =
            acedGetPoint(nullptr, removing ? _T("Remove objects: ") : _T("Select objects: "), pick);
        if (status == RTNONE)
            return RTNORM;
        Members batch;
        if (status == RTNORM) {
            if (!pickAt(pick, filter, batch)) {
                ads_point corner;
                if (acedGetCorner(pick, _T("Specify opposite corner: "), corner) != RTNORM)
                    return RTCAN;
                // Left to right is a window, right to left a crossing, as seen on screen.
                const bool crossing = toDisplay(corner).x < toDisplay(pick).x;
                batch = selectByRegion(cornerRegion(crossing, pick, corner), filter, selection);
            }
        } else if (status == RTKWORD) {
            TCHAR keyword[133];
            acedGetInput(keyword);
            tstring option = keyword;
            if (option == _T("Remove") || option == _T("Add")) {
                removing = option == _T("Remove");
                continue;
            }
            if (option == _T("Window") || option == _T("Crossing")) {
                ads_point a, b;
                if (acedGetPoint(nullptr, _T("Specify first corner: "), a) != RTNORM ||
                    acedGetCorner(a, _T("Specify opposite corner: "), b) != RTNORM)
                    return RTCAN;
                batch =
                    selectByRegion(cornerRegion(option == _T("Crossing"), a, b), filter, selection);
            } else if (option == _T("WPolygon") || option == _T("CPolygon") ||
                       option == _T("Fence")) {
                Region region;
                if (!askPolygon(region.outline, region.given))
                    return RTCAN;
                region.polygon = true;
                region.crossing = option == _T("CPolygon");
                batch = option == _T("Fence")
                            ? selectByShape(Shape::kFence, region.outline, filter)
                            : selectByRegion(std::move(region), filter, selection);
            } else if (option == _T("ALL")) {
                // The objects of the current space, as the user sees them; mode "X" takes
                // those of every layout.
                batch = byProgram(hosted::spaceEntities(), filter);
            } else if (option == _T("Last")) {
                batch = byProgram(lastEntity(), filter);
            } else if (option == _T("Previous")) {
                batch = byProgram(previousIds(), filter);
            } else if (!namedAnswer(option, filter, batch)) {
                ovrx_print(_T("*Invalid selection*\n"));
                continue;
            }
        } else {
            return RTCAN;
        }
        TCHAR found[64];
        _sntprintf(found, 64, _T("%d found\n"), int(batch.size()));
        ovrx_print(found);
        applyBatch(selection.members, std::move(batch), removing);
        made = made || !selection.members.empty();
    }
}

tstring modeText(const TCHAR* mode) {
    tstring text = mode ? mode : _T("");
    while (!text.empty() && text[0] == _T('_'))
        text.erase(0, 1);
    for (TCHAR& c : text)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    return text;
}

// Selects by mode; RTNORM with the members, RTERROR for a bad mode or points, RTCAN.
int selectByMode(const tstring& mode, const void* pt1, const void* pt2,
                 const hosted::SelectionFilter& filter, Selection& selection, bool& made) {
    Members& members = selection.members;
    if (mode.empty() && pt1 && !pt2) {
        // A point alone picks what passes through it, without asking.
        pickAt(static_cast<const double*>(pt1), filter, members);
        return RTNORM;
    }
    if (mode.empty() || mode == _T(":N"))
        return selectInteractively(filter, selection, made);
    if (mode == _T("X")) {
        members = byProgram(hosted::layoutEntities(), filter);
    } else if (mode == _T("L")) {
        members = byProgram(lastEntity(), filter);
    } else if (mode == _T("P")) {
        members = byProgram(previousIds(), filter);
    } else if (mode == _T("W") || mode == _T("C")) {
        if (!pt1 || !pt2)
            return RTERROR;
        members = selectByRegion(cornerRegion(mode == _T("C"), static_cast<const double*>(pt1),
                                              static_cast<const double*>(pt2)),
                                 filter, selection);
    } else if (mode == _T("WP") || mode == _T("CP") || mode == _T("F")) {
        Region region;
        if (!pt1 || !pointList(static_cast<const resbuf*>(pt1), region.outline, region.given) ||
            region.outline.size() < (mode == _T("F") ? 2u : 3u))
            return RTERROR;
        region.polygon = true;
        region.crossing = mode == _T("CP");
        members = mode == _T("F") ? selectByShape(Shape::kFence, region.outline, filter)
                                  : selectByRegion(std::move(region), filter, selection);
    } else {
        return RTERROR;
    }
    return RTNORM;
}

// The document's input-context reactors, then its selection filters that are not among
// them: both hear when a selection begins and ends.
std::vector<AcEdInputContextReactor*> selectionReactors(const void* document) {
    std::vector<AcEdInputContextReactor*> told = hosted::inputReactors(document);
    for (AcEdSSGetFilter* filter : hosted::selectionFilters(document))
        if (std::find(told.begin(), told.end(), filter) == told.end())
            told.push_back(filter);
    return told;
}

// Whether a selection can become a set; where the host has no set left, it says so (and no
// selection is asked for or reported).
bool roomForSet() {
    if (hosted::setAvailable())
        return true;
    ovrx_print(_T("*No selection set is left: free a set first*\n"));
    return false;
}

// Runs a selection as acedSSGet does: the document's reactors hear it begin and end, and
// a selection that selected anything becomes a new set and the previous selection.
int runSelection(const TCHAR* mode, const resbuf* filterList, ads_name set,
                 const std::function<int(Selection&, bool&)>& select) {
    if (!roomForSet())
        return RTERROR;
    const void* document = hostlisp::currentDocument();
    AcArray<AcGePoint3d> points;
    for (AcEdInputContextReactor* reactor : selectionReactors(document))
        reactor->beginSSGet(nullptr, 0, nullptr, mode, points, filterList);
    Selection selection;
    bool made = false;
    int status = select(selection, made);
    if (status == RTNORM && selection.members.empty() && !made)
        status = RTERROR;
    if (status == RTNORM && !hosted::newSet(selection, set))
        status = RTERROR;
    if (status == RTNORM)
        hosted::previousSelection() = selection.members;
    AcDbObjectIdArray selected = idsOf(selection.members);
    for (AcEdInputContextReactor* reactor : selectionReactors(document))
        reactor->endSSGet(Acad::PromptStatus(status), selected);
    return status;
}

// Tells the input-context reactors how a region of a selection was given at a prompt: the
// opposite corner of a window or crossing, the keyword that began a polygon.
void tellRegionGiven(const Region& region) {
    ads_point point = {0.0, 0.0, 0.0};
    if (region.polygon) {
        hosted::beginPointPrompt(false, nullptr, _T("Select objects: "), hosted::PromptSettings());
        hosted::tellPointPromptEnded(false, RTKWORD, point,
                                     region.crossing ? _T("CPolygon") : _T("WPolygon"));
        return;
    }
    ads_point first;
    hosted::toPoint(region.given.front(), first);
    hosted::toPoint(region.given.back(), point);
    hosted::beginPointPrompt(true, first, _T("Specify opposite corner: "),
                             hosted::PromptSettings());
    hosted::tellPointPromptEnded(true, RTNORM, point, nullptr);
}

// The members of a selection that came by one of its regions (-1: by none).
Members membersOfRegion(const Members& members, int region) {
    Members of;
    for (const Member& member : members)
        if (member.region == region)
            of.push_back(member);
    return of;
}

} // namespace

int acedSSGet(const TCHAR* mode, const void* pt1, const void* pt2, const resbuf* filterList,
              ads_name set) {
    if (!set)
        return RTERROR;
    hosted::SelectionFilter filter;
    if (!filter.read(filterList))
        return RTERROR;
    const tstring text = modeText(mode);
    return runSelection(mode, filterList, set, [&](Selection& selection, bool& made) {
        return selectByMode(text, pt1, pt2, filter, selection, made);
    });
}

namespace hosted {

int selectPreselected(ads_name set) {
    // Without a set left the pre-selection stays for a later command.
    if (!set || pickfirstSet().empty() || !roomForSet())
        return RTERROR;
    const Selection taken = takePickfirst();
    return runSelection(_T("_I"), nullptr, set, [&taken](Selection& selection, bool& made) {
        selection.regions = taken.regions;
        for (int region = 0; region < int(taken.regions.size()); ++region) {
            Members batch = membersOfRegion(taken.members, region);
            if (batch.empty())
                continue;
            tellRegionGiven(taken.regions[size_t(region)]);
            applyBatch(selection.members, batch, false);
        }
        Members rest = membersOfRegion(taken.members, -1);
        if (!rest.empty())
            applyBatch(selection.members, rest, false);
        made = true;
        return RTNORM;
    });
}

} // namespace hosted
