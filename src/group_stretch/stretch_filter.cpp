/* stretch_filter.cpp - the selection filter of each document: while MOVE, ROTATE, MIRROR,
 * SCALE, COPY or STRETCH selects, an entity brings every member of its plant groups along
 * and takes them out with it; in STRETCH the members' 1011 positions get temporary points. */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ed_api.h"
#include "stretch_filter.h"
#include "stretch_state.h"

namespace ovstretch {

namespace {

// kGroupWise covers the five commands whose selection takes plant groups along whole; kStretch
// does that too and also makes temporary points; kOther leaves the selection untouched.
enum class Command { kOther, kGroupWise, kStretch };

// The command whose selection is being made: the innermost command running.
Command activeCommand() {
    resbuf names{};
    // CMDNAMES holds the running commands joined by apostrophes, so the text after the last
    // apostrophe is the innermost: "STRETCH'ZOOM" gives "ZOOM", and that selection counts as
    // kOther.
    if (acedGetVar(_T("CMDNAMES"), &names) != RTNORM || names.restype != RTSTR)
        return Command::kOther;
    std::basic_string<TCHAR> all = names.resval.rstring ? names.resval.rstring : _T("");
    // The string is copied into all before free releases the buffer, so nothing below reads freed
    // memory.
    free(names.resval.rstring);
    const size_t quote = all.rfind(_T('\''));
    const std::basic_string<TCHAR> name = quote == all.npos ? all : all.substr(quote + 1);
    // The comparison is exact and case-sensitive; any other spelling falls through to kOther.
    if (name == _T("STRETCH"))
        return Command::kStretch;
    for (const TCHAR* groupWise : {_T("MOVE"), _T("ROTATE"), _T("MIRROR"), _T("SCALE"), _T("COPY")})
        if (name == groupWise)
            return Command::kGroupWise;
    return Command::kOther;
}

} // namespace

// Passing true follows only plant groups, and each member is offered to the service even when it
// is already selected.
void expandPlantGroups(AcEdSelectionSetService& service, const AcDbObjectIdArray& added) {
    for (int i = 0; i < added.length(); ++i)
        for (const AcDbObjectId& group : groupsOf(added[i], true))
            for (const AcDbObjectId& member : membersOf(group))
                addToSelection(service, member);
}

void CSubEntSelFilter::ssgetAddFilter(int, AcEdSelectionSetService& service,
                                      const AcDbObjectIdArray&, const AcDbObjectIdArray& added) {
    // The command is read once per batch, so every entity of one pick is treated alike.
    const Command command = activeCommand();
    if (command != Command::kOther)
        expandPlantGroups(service, added);
    // STRETCH has already pulled in the plant-group members above; collectStretchPoints then walks
    // every group of each added entity, plant or not.
    if (command == Command::kStretch)
        collectStretchPoints(service, added);
}

void CSubEntSelFilter::ssgetRemoveFilter(int, AcEdSelectionSetService&,
                                         const AcDbObjectIdArray& selection,
                                         const AcDbObjectIdArray& removing,
                                         AcDbIntArray& removeIndexes,
                                         AcArray<AcDbFullSubentPath>&) {
    // The removed ids are copied into a vector so that the group members taken along can be
    // appended before dropRemoved runs.
    std::vector<AcDbObjectId> removed;
    for (int i = 0; i < removing.length(); ++i)
        removed.push_back(removing[i]);
    std::vector<AcDbObjectId> alsoRemoved;
    for (const AcDbObjectId& id : removed) {
        // Only the entity's first group is checked; if that is not a plant group, any later plant
        // group it belongs to is not followed.
        const AcDbObjectId group = owningGroup(id);
        if (!isPlantGroup(group))
            continue;
        for (const AcDbObjectId& member : membersOf(group)) {
            // find returns a negative index for a member that is not in the selection, and such a
            // member is skipped.
            const int index = selection.find(member);
            if (index >= 0) {
                removeIndexes.append(index);
                alsoRemoved.push_back(member);
            }
        }
    }
    // Passing the members taken along as well makes dropRemoved also drop the records that were
    // picked through them.
    removed.insert(removed.end(), alsoRemoved.begin(), alsoRemoved.end());
    dropRemoved(selection, removed, removeIndexes);
}

} // namespace ovstretch
