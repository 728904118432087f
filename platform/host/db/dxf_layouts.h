/* dxf_layouts.h - the LAYOUT records of a DXF file, kept as they were read, pointed at the
 * block records the drawing has. */
#pragma once

#include <vector>

#include "db_database.h"

namespace ovdb {

/* A block record read from a DXF file and the handle of the layout it names (group 340). */
struct BlockLayout {
    AcDbObjectId block;
    AcDbHandle layout;
};

/* Points each LAYOUT record kept as it was read that a block record names at that block
 * record, when the layout's own pointer to its block record (group 330 of its AcDbLayout
 * part) names no object of the database: writers of files whose table records have no
 * handles give the layouts the handles their own block records would have, which the file
 * does not hold. Other layouts are left as they are. */
void pointLayoutsAtBlocks(AcDbDatabase* database, const std::vector<BlockLayout>& links);

} // namespace ovdb
