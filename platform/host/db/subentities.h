/* subentities.h - private: names of the records the host's entity walk (entnext) steps into
 * after a polyline or mesh (its vertex records) or a block reference (its attributes), then
 * the SEQEND record that ends them.
 *
 * Here the owner keeps these records; they are not objects of the database. Their names come
 * from a table of their own: the first word a key of the table, the second a mark that is
 * never a database key, so every function that takes an object's name refuses them. */
#pragma once

#include <cstdint>

#include "db_ids.h"

class AcDbEntity;

namespace ovdb {

/* A record after an owner: the vertex record at index (vertices first, then a polyface
 * mesh's face records; a reference's attributes), or the SEQEND when index is the number
 * of those records. */
struct SubEntity {
    AcDbObjectId owner;
    int index = 0;
};

/* The number of vertex records of an owner (0 for an entity without them); -1 when it
 * cannot be opened for read. */
int subEntityCount(AcDbObjectId owner);
/* The name of a sub-entity; the same one names it each time. Cleared when the table of names
 * is full. */
void subEntityName(const SubEntity& sub, std::intptr_t name[2]);
/* True when the name is a sub-entity's name, live or not. */
bool isSubEntityName(const std::intptr_t name[2]);
/* The sub-entity of a name: false when the name is none, or its owner is gone, erased or
 * no longer has that record. */
bool subEntityOf(const std::intptr_t name[2], SubEntity& sub);

} // namespace ovdb
