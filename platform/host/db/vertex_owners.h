/* vertex_owners.h - entities whose sub-entities a DXF file keeps as records of their own
 * right after the owner's record (a POLYLINE record, its VERTEX records, then SEQEND). One
 * row per owner class says how the writer asks the owner for its sub-entities, which
 * class a POLYLINE record of given flags makes, which class each VERTEX record makes, and
 * how the reader hands a read sub-entity to its owner. */
#pragma once

#include "db_entity.h"

namespace ovdb {

struct VertexOwner {
    AcRxClass* (*ownerClass)();
    /* The kind bit of group 70 of the owner's record that selects this class (8 for a 3D
     * polyline), or 0 for the class of records with none of the kind bits. */
    int kindFlag;
    /* The sub-entities in file order: their count and each (read access, owned by the
     * owner, carrying the owner's properties). */
    int (*count)(const AcDbEntity* owner);
    const AcDbEntity* (*at)(const AcDbEntity* owner, int index);
    /* The class of a sub-entity record with the group 70 flags given. */
    AcRxClass* (*subClass)(int flags);
    /* Gives a read sub-entity (in no database) to the owner (open for write): eOk when the
     * owner took it, else the caller keeps it. */
    Acad::ErrorStatus (*take)(AcDbEntity* owner, AcDbEntity* sub);
};

/* The row of an object's class, or null when its class owns no sub-entity records. */
const VertexOwner* vertexOwnerOf(const AcDbObject* object);

/* For a record of the DXF name with the group 70 flags: whether records of that name own
 * sub-entity records (ownerRecord), and the row of the class it makes (null when no class
 * here takes records of those flags: the record and its sub-records are skipped). */
const VertexOwner* vertexOwnerOfRecord(const TCHAR* recordName, int flags, bool& ownerRecord);

} // namespace ovdb
