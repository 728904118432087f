/* stretch_state.h - private: the state the group-aware stretch filter keeps for the process
 * (shared by all documents) and the operations on it that the selection filter, the editor
 * reactor and the tests use. Everything runs on the host's main thread. */
#pragma once

#include <vector>

#include "db_entity.h"
#include "ed_select.h"

namespace ovstretch {

/* One 1011 item of a member: its place among the member's 1011 items (from 0), its position
 * when the member came into the selection and the temporary point put on it (null when none
 * could be made, or the member lies on a locked layer, which the command leaves alone). */
struct StretchPoint {
    int item = 0;
    AcGePoint3d origin;
    AcDbObjectId point;
};

/* The 1011 items of one group member during a STRETCH, with the points that place the member
 * (its stretch points, then the corners of its extents) when it came into the selection. */
struct StretchRecord {
    AcDbObjectId member;
    std::vector<StretchPoint> points;
    std::vector<AcGePoint3d> place;
    AcDbObjectId picked; // the selected entity through whose group the member came
};

/* The module state of one running STRETCH. */
struct StretchState {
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
/* Gives every member of every group of the new entities a record of its 1011 items, and a
 * temporary point, added to the selection, on each of them. */
void collectStretchPoints(AcEdSelectionSetService& service, const AcDbObjectIdArray& added);
/* Drops the records that the entities being removed from the STRETCH selection brought in,
 * their points erased; the indexes of those points in the current selection are appended to
 * removeIndexes. */
void dropRemoved(const AcDbObjectIdArray& selection, const std::vector<AcDbObjectId>& removed,
                 AcDbIntArray& removeIndexes);
/* Makes each member's 1011 items lie where the command left the member: a member the command
 * moved whole carries them all by its displacement; of a member stretched in part, each item
 * takes its own point's position (moved where a crossing took it); a member left in place
 * keeps them. An item without a point, or whose point does not open, keeps its value in a
 * member stretched in part. */
void applyStretchPoints();
/* Erases every temporary point and empties the records. */
void resetStretchState();

} // namespace ovstretch
