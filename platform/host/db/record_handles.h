/* record_handles.h - the handles a DXF file gave the records that are no objects of the
 * drawing here: the VERTEX and ATTRIB records an entity owns and the SEQEND that ends them.
 * The entity records keep them (a vertex or attribute its own, the owner its SEQEND's) in a
 * field of their own, which copies take along and drawing files keep (as a group 5 among the
 * entity's kept DXF groups: entity_kept_groups.h); the DXF writer gives them back where no
 * other record of the file has them. The owner keeps the groups of its SEQEND's entity part
 * too (entity_kept_groups.h: isSequenceEndCode), written back in the SEQEND record. The block
 * of an attached drawing, and each block a bind or an insert brings, takes the handles of its
 * BLOCK and ENDBLK records as it is made. */
#pragma once

#include <vector>

#include "db_entity.h"
#include "db_symtab.h"

namespace ovdb {

/* Keeps the handle (nothing for the null handle) with the record, replacing one it kept. */
void keepRecordHandle(AcDbEntity* record, AcDbHandle handle);
/* The same with the owner of vertex or attribute records, for their SEQEND: the owner is
 * opened for write as a read builds it (a locked layer does not refuse it), and left as it
 * was when it cannot be. */
void keepSequenceEndHandle(AcDbObjectId owner, AcDbHandle handle);
/* Keeps the groups of the SEQEND record (those isSequenceEndCode takes) with the owner of the
 * records it ends, replacing those it kept; the owner is opened for write as for the handle,
 * and left as it was when it cannot be. */
void keepSequenceEndGroups(AcDbObjectId owner, std::vector<KeptDxfGroup> groups);
/* The SEQEND groups the owner keeps. */
const std::vector<KeptDxfGroup>& sequenceEndGroups(const AcDbEntity* owner);
/* The handle kept with the record, or the null handle. */
AcDbHandle keptRecordHandle(const AcDbEntity* record);
/* Gives a block of a database (open for write) the handles of its BLOCK and ENDBLK records
 * where it has none: the database's next handles, which no object takes after them. A block
 * made so keeps them through every save, and its undo and redo states hold them. */
void giveMarkerHandles(AcDbBlockTableRecord* block);

} // namespace ovdb
