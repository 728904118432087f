/* vertex_records.h - the VERTEX records of the DXF file: the vertices that follow a
 * polyline's or a mesh's record, written from and read back into their owner. */
#pragma once

#include <vector>

#include "db_entity.h"

namespace ovdb {

/* The vertex records that follow the entity's record in a DXF file (a polyface mesh's
 * vertices, then its face records); empty for entities without vertices. The vertices stay
 * the entity's. */
std::vector<const AcDbEntity*> vertexRecordsOf(const AcDbEntity* entity);
/* Whether the entity's record is followed by vertex records and a SEQEND record. */
bool hasVertexRecords(const AcDbEntity* entity);
/* Hands a vertex read from a DXF file to the polyline or mesh whose record came before it
 * (open for write): eOk and the owner keeps it, or eBadDxfSequence when the vertex is not
 * of the owner's kind, or the owner's refusal; the caller keeps the vertex on failure. */
Acad::ErrorStatus appendVertexRecord(AcDbEntity* owner, AcDbEntity* vertex);

} // namespace ovdb
