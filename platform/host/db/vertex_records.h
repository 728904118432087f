/* vertex_records.h - the records of the DXF file that follow an entity's record and a
 * SEQEND record ends: the VERTEX records of a polyline or mesh, the ATTRIB records of a
 * block reference; written from and read back into their owner. */
#pragma once

#include <vector>

#include "db_entity.h"

namespace ovdb {

/* The records that follow the entity's record in a DXF file (a polyface mesh's vertices,
 * then its face records; a block reference's attributes); empty for entities without them.
 * The records stay the entity's. */
std::vector<const AcDbEntity*> vertexRecordsOf(const AcDbEntity* entity);
/* Whether the entity's record is followed by such records and a SEQEND record: always for
 * polylines and meshes, for a block reference when it has attributes. */
bool hasVertexRecords(const AcDbEntity* entity);
/* Whether the records of the class's entities are always followed by such records: the
 * polylines and meshes (false for null). */
bool isVertexOwnerClass(const AcRxClass* entityClass);
/* Hands a record read from a DXF file to the entity whose record came before it (open for
 * write): a vertex to a polyline or mesh, an attribute (or an ATTRIB record kept as it was
 * read) to a block reference. eOk and the owner keeps it, or eBadDxfSequence when the
 * record is not of the owner's kind, or the owner's refusal; the caller keeps the record on
 * failure. */
Acad::ErrorStatus appendVertexRecord(AcDbEntity* owner, AcDbEntity* vertex);

} // namespace ovdb
