/* stretch_state.h - private: the state the group-aware stretch filter keeps for the process
 * (shared by all documents) and the operations on it that the selection filter, the editor
 * reactor and the tests use. Everything runs on the host's main thread. */
#pragma once

#include <vector>

#include "db_entity.h"
#include "ed_select.h"

namespace ovstretch {

/* One temporary point of a member: the point entity put on one 1011 item of the member's
 * extended data, with that item's place among the member's 1011 items (from 0). */
struct StretchPoint {
    int item = 0;
    AcDbObjectId point;
};

/* The temporary points made for one group member during a STRETCH. */
struct StretchRecord {
    AcDbObjectId member;
    std::vector<StretchPoint> points;
    bool windowFlag = false; // the batch that made it came from a window or polygon
    AcDbObjectId picked;     // the selected entity through whose group the member came
};

/* The module state of one running STRETCH. */
struct StretchState {
    bool windowFlag = false;              // the current batch came from a window or polygon
    std::vector<AcDbObjectId> pickedList; // entities picked one by one, in order, each once
    AcDbExtents lastExtents;              // of the last one picked, when it was picked
    std::vector<StretchRecord> records;
};

/* The one state of the process. */
StretchState& state();

/* True for the names of plant groups as this filter knows them: beginning "OV_" (case
 * counts), container and annotation groups included. Null is not a plant group name. */
bool isPlantGroupName(const TCHAR* name);
/* The groups the entity belongs to (its persistent reactors that open and are groups), in
 * reactor order; plantOnly keeps only plant groups. Empty when the entity does not open. */
std::vector<AcDbObjectId> groupsOf(AcDbObjectId entity, bool plantOnly);
/* The members of a group that are not erased, in group order; empty when it does not open. */
std::vector<AcDbObjectId> membersOf(AcDbObjectId group);
/* The first of the entity's persistent reactors that opens and is a group (null when none). */
AcDbObjectId owningGroup(AcDbObjectId entity);
/* True when the group opens and its name begins "OV_". */
bool isPlantGroup(AcDbObjectId group);
/* Adds one entity to the selection being made through the service, described as a program
 * selects it. The service's answer; eOk when the entity's selection set could not be made. */
Acad::ErrorStatus addToSelection(AcEdSelectionSetService& service, AcDbObjectId entity);

/* Adds every member of each plant group of each new entity to the selection. */
void expandPlantGroups(AcEdSelectionSetService& service, const AcDbObjectIdArray& added);
/* Notes the entities picked one by one (windowFlag false), and gives every member of every
 * group of the new entities a temporary point on each 1011 item, added to the selection. */
void collectStretchPoints(AcEdSelectionSetService& service, const AcDbObjectIdArray& added,
                          bool windowFlag);
/* Forgets the entities being removed from the STRETCH selection: they leave the picked list
 * and the records they brought in are dropped, their points erased; the indexes of those
 * points in the current selection are appended to removeIndexes. */
void dropRemoved(const AcDbObjectIdArray& selection, const std::vector<AcDbObjectId>& removed,
                 AcDbIntArray& removeIndexes);
/* Writes the positions of the temporary points into the 1011 items they stand on: each
 * item takes the position of its own point (moved by the displacement of the last picked
 * entity when its record did not come from a window); an item whose point is missing or
 * does not open keeps its value. */
void applyStretchPoints();
/* Erases every temporary point and empties the records and the picked list (the last
 * extents and the window flag stay). */
void resetStretchState();

} // namespace ovstretch
