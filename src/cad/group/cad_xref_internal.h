/* cad_xref_internal.h - what the files of attached drawings share: placement records. */
#pragma once

#include <functional>

#include "db_symtab.h"
#include "ov_cadxref.h"

/* Message formats (ov_Msg) of the attached drawings' texts: as it stands, and as a line of its
 * own; and the characters of such a line. */
const int kPlainFormat = 1;
const int kLineFormat = 7;
const int kLineSize = 512;

/* Prints the message of the key, as a line, with the name in its place. */
void printWithName(const char* text, const char* key, const TCHAR* name);

namespace ovcad {

/* A new placement record with copies of the point (origin when null), the rotation (none
 * when null) and the name (none when null); null when memory runs out. */
ov_CADBlockTransform* newBlockTransform(const double* point, const ov_RotMatrix* rotation,
                                        double angle, const TCHAR* name);
/* Frees a placement record with its name and rotation (a list element destructor). */
void destroyBlockTransform(void* element);
/* Appends the ids of the references of the open block; false when they cannot be walked. */
bool referenceIds(AcDbObjectIdArray& ids, const AcDbBlockTableRecord* block);
/* A new list of the unnamed placements of every reference of the open block, in the
 * working drawing; null when there is none or they cannot be read. */
ov_CADBlockTransformList* blockTransformsOf(AcDbBlockTableRecord* block);

/* Calls visit with every block record of the database, each open for reading; false when
 * the block table cannot be walked. */
bool forEachBlock(AcDbDatabase* db, const std::function<void(AcDbBlockTableRecord*)>& visit);

} // namespace ovcad
