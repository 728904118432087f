/* db_layouts.h - layouts by name: model space is the layout "Model"; each paper-space block is
 * the layout its LAYOUT record names (records are kept as a DXF file gave them), and
 * *Paper_Space, when no record names it, is "Layout1". Names compare without regard to
 * case. */
#pragma once

#include <string>

#include "db_ids.h"

class AcDbDatabase;

/* The name of the layout whose block is given; false (name emptied) for a block that is no
 * layout's: a block of its own, a paper-space block no record names but *Paper_Space, a null
 * or erased one. */
OV_HOST_API bool ovdb_layoutName(AcDbObjectId block, std::basic_string<TCHAR>& name);

/* The block of the database's layout of that name; null when it has none. */
OV_HOST_API AcDbObjectId ovdb_layoutBlock(AcDbDatabase* database, const TCHAR* name);
