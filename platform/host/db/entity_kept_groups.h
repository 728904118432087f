/* entity_kept_groups.h - the DXF groups of the shared entity part that entities keep as a file
 * gave them without using them (db_object.h): which groups they are, and their filing in the
 * binary drawing file, where they follow the entity part. */
#pragma once

#include <vector>

#include "db_filer.h"
#include "db_object.h"

namespace ovdb {

/* True for the codes of the groups an entity keeps: the handle a DXF file gave a record that
 * is no object of the drawing (5, record_handles.h), a linetype name as spelled (6), shadow
 * mode (284), material (347), visual style (348), lineweight (370), plot style type (380),
 * plot style (390), colour name (430), transparency (440). */
bool isKeptEntityCode(int code);

/* Writes the groups: their count, then each one's code and its value as its code's type
 * has it (a text, an object as a soft pointer, a 32-bit or a 16-bit number). Answers the
 * filer's status. */
Acad::ErrorStatus dwgOutKeptGroups(AcDbDwgFiler* filer, const std::vector<KeptDxfGroup>& groups);
/* Reads groups that dwgOutKeptGroups wrote into groups (replaced on success only). A count
 * the data cannot hold, a code not kept or a number out of its type's range makes the
 * record corrupt (eDwgCorrupt). Answers the filer's status. */
Acad::ErrorStatus dwgInKeptGroups(AcDbDwgFiler* filer, std::vector<KeptDxfGroup>& groups);

} // namespace ovdb
