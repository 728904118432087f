/* ed_space.h - private: the entities the editor works on (those of the current space, those
 * of every layout) and the entity at a point. */
#pragma once

#include <vector>

#include "AcGeMatrix3d.h"
#include "db_ids.h"
#include "ed_frames.h"

class AcDbEntity;

namespace hosted {

/* The entities of the current space of the working database, in the order they were made
 * (erased ones passed over). */
std::vector<AcDbObjectId> spaceEntities();
/* The block of the current space (model space, or paper space when TILEMODE is 0 and the
 * paper-space viewport is current); null without a working database. */
AcDbObjectId currentSpaceId();
/* Appends a new entity to the current space and closes it; false, leaving it to the caller,
 * when it cannot. */
bool appendToCurrentSpace(AcDbEntity* entity);
/* The main entities of every layout (model space first), in the order they were made. */
std::vector<AcDbObjectId> layoutEntities();
/* The entity of the current space at a world point within PICKBOX pixels: the closest hit,
 * the later-made one among equals. False when nothing is hit. */
bool entityAt(Vec pick, AcDbObjectId& found);
/* As entityAt, among the given entities whose coordinates toWorld takes to the world (the
 * entities of a block seen through a block reference). */
bool entityAmong(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& toWorld, Vec pick,
                 AcDbObjectId& found);
/* The entities of a block, in the order they were made (erased ones passed over). */
std::vector<AcDbObjectId> blockEntities(AcDbObjectId blockId);

/* The numbers of the floating viewports of paper space that are on, in the order they were
 * made. */
std::vector<int> floatingViewports();
/* True when the window number names a viewport of the current layout: 2 in model space; in
 * a layout 1 (paper space) or a floating viewport that is on. */
bool viewportExists(int number);

} // namespace hosted
